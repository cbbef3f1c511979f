#pragma once
// A real template with no logic of its own, for the renderers' tests: it ends on its
// first push-button command, OK or Cancel, keeping what its fields held then.
#include <ostream>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "resources/Resources.h"

namespace kalvio::test::renderer {

struct Field {
    int id;
    std::string text;
};

// What the dialog saw: the command that ended it and its fields' texts at that moment.
struct Recorded {
    int result = 0;
    int command = 0;
    std::vector<std::string> texts;
    friend bool operator==(const Recorded&, const Recorded&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Recorded& r) {
        out << "result " << r.result << ", command " << r.command << ", texts";
        for (const auto& t : r.texts) out << " '" << t << "'";
        return out;
    }
};

class Recorder : public ui::Dialog {
public:
    Recorder(int templateId, std::vector<Field> fields)
        : Dialog(resources::DialogTemplateById(templateId)), fields_(std::move(fields)) {}
    Recorded seen;

protected:
    void OnCommand(int id) override {
        const ui::ControlKind kind = KindOf(id);
        if (kind == ui::ControlKind::Button || kind == ui::ControlKind::DefaultButton) Record(id);
    }
    void OnOK() override { Record(ui::kIdOk); }
    void OnCancel() override { Record(ui::kIdCancel); }

private:
    void Record(int command) {
        seen.command = command;
        for (const Field& f : fields_) seen.texts.push_back(Text(f.id));
        EndDialog(command);
    }
    std::vector<Field> fields_;
};

}  // namespace kalvio::test::renderer
