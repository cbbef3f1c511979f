#pragma once
// The Qt renderer (Linux), as the contract in ui/Backend.h asks. It offers:
// - PDF: a report's HTML laid out on printed pages by Qt's text document;
// - the system menu's extra items on the client area's context menu, as a desktop's
//   window menu is not a program's to extend;
// - no native IP-address control: a field that takes only a dotted address;
// - resolution: Qt's own scaling; the model's pixels are device-independent pixels, and
//   dialog units follow the font's metrics, widened where a template's text would not fit.
#include <vector>

#include "platform/MessageSink.h"
#include "ui/Backend.h"

class QWidget;

namespace kalvio::qt {

class DialogWindow;

// Shows dialogs as Qt windows (DialogWindow) and message boxes as QMessageBox with the
// application title. Needs a QApplication on the window thread; while it lives it is the
// installed backend and message sink. A message asked on another thread is shown by the
// window thread and blocks only the asking thread until the user answers.
class QtBackend : public ui::Backend, private platform::MessageSink {
public:
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    ui::BaseUnits UnitsFor(const ui::DialogTemplate& dialogTemplate) override;
    int RunModal(ui::Dialog& dialog) override;
    std::optional<std::filesystem::path> ChoosePath(const ui::PathRequest& request) override;
    bool WritesPdf() const override { return true; }
    int WritePdf(const std::string& html, const std::filesystem::path& file) override;

    // The innermost running dialog's window, or none.
    DialogWindow* TopWindow() const;

private:
    bool PumpOnce(std::chrono::milliseconds upTo) override;
    platform::MessageAnswer Show(const std::string& text, platform::MessageButtons buttons,
                                 platform::MessageKind kind) override;
    platform::MessageAnswer ShowHere(const std::string& text, platform::MessageButtons buttons,
                                     platform::MessageKind kind);

    std::vector<DialogWindow*> windows_;  // window thread only
    const ui::BackendInstallation installation_{this, this};
};

}  // namespace kalvio::qt
