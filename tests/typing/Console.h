#pragma once
// A console's template with no logic of its own, for the renderers' tests: it keeps the
// commands and double-clicks it is given, starts with "Стоп" greyed and a command of its
// own in the window menu; Escape and the close box do not end it, the test does.
#include <mutex>
#include <vector>

#include "ui/Dialog.h"
#include "resources/Resources.h"
#include "resources/ids/IndicatorConsoleIds.h"

namespace kalvio::test::renderer {

class Console : public ui::Dialog {
public:
    static constexpr int kAboutCommand = 16;  // a window-menu command, as the indicator console adds

    explicit Console(int templateId) : Dialog(resources::DialogTemplateById(templateId)) {}

    std::vector<int> Commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }
    std::vector<ui::Point> DoubleClicks() const {
        std::lock_guard lock(mutex_);
        return doubleClicks_;
    }

protected:
    void OnInitDialog() override {
        EnableMenuItem(ids::indicator_console::kStop, false);
        AppendSystemMenuItem(kAboutCommand, "О программе...");
    }
    void OnCommand(int id) override {
        std::lock_guard lock(mutex_);
        commands_.push_back(id);
    }
    void OnCancel() override {}
    void OnDoubleClick(int x, int y) override {
        std::lock_guard lock(mutex_);
        doubleClicks_.push_back({x, y});
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> commands_;
    std::vector<ui::Point> doubleClicks_;
};

}  // namespace kalvio::test::renderer
