#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/MessageSink.h"
#include "ui/Backend.h"
#include "ui/Dialog.h"

namespace kalvio::ui {

class ScriptedBackend;

// How long a script waits for something to happen before it calls the wait vain. Only a
// guard against a hang: a sanitizer build on a loaded machine runs many times slower.
inline constexpr std::chrono::milliseconds kScriptWaitBound = std::chrono::seconds(60);

// One dialog's scripted run, handed to every step on the window thread. Each input acts
// as a user would; input a user could not give (a disabled or hidden control, a greyed
// menu item, a timer that is not running) is refused and recorded as an error.
class ScriptRun {
public:
    ScriptRun(Dialog& dialog, ScriptedBackend& backend) : dialog_(dialog), backend_(backend) {}
    Dialog& Window() { return dialog_; }
    ScriptedBackend& Backend() { return backend_; }

    void Type(int id, std::string_view text);  // replaces an edit field's text; focuses it
    void Click(int id);                        // push button, radio button or check box; focuses it
    void Select(int id, int index);            // combo entry or list-view row
    void Menu(int command);
    void Enter();
    void Escape();
    void CloseBox();
    void FireTimer(int timerId);
    void DoubleClick(int x, int y);   // client pixels
    void DoubleClickControl(int id);  // at the control's centre
    void Scroll(int id, ScrollRequest request, int thumbPosition = 0);
    // Serves other threads until `done` holds; records an error when `bound` runs out.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = kScriptWaitBound);

private:
    bool Usable(int id, std::string_view what);
    bool Accepts(int id, std::string_view what, std::initializer_list<ControlKind> kinds);

    Dialog& dialog_;
    ScriptedBackend& backend_;
};

using Step = std::function<void(ScriptRun&)>;

// Steps for ScriptedBackend::OnOpen.
namespace script {
Step Type(int id, std::string text);
Step Click(int id);
Step Select(int id, int index);
Step Menu(int command);
Step Enter();
Step Escape();
Step CloseBox();
Step FireTimer(int timerId);
Step DoubleClick(int x, int y);
Step DoubleClickControl(int id);
Step Scroll(int id, ScrollRequest request, int thumbPosition = 0);
Step WaitUntil(std::function<bool(Dialog&)> done, std::chrono::milliseconds bound = kScriptWaitBound);
Step End(int result);
// Anything else: read controls, check state, start something.
Step Do(std::function<void(Dialog&)> action);
}  // namespace script

struct ShownMessage {
    std::string caption;
    std::string text;
    platform::MessageButtons buttons = platform::MessageButtons::Ok;
    platform::MessageKind kind = platform::MessageKind::Warning;
    platform::MessageAnswer answer = platform::MessageAnswer::Ok;
    std::thread::id thread;
    int dialogId = 0;  // template of the innermost open dialog, 0 for none
};

struct ClosedDialog {
    int templateId = 0;
    int result = 0;
};

// Runs dialogs without a screen. While it lives it is the installed backend and message
// sink. Each opening of a template runs the next script registered for it, then waits
// (serving other threads) until something ends the dialog. A dialog still open after its
// script and the idle bound is ended with kForcedEnd and recorded as an error, so a test
// never hangs. A message box asked on a worker thread while a dialog runs is answered by
// the window thread, so a window thread that blocks without serving shows up as an error
// after the message bound instead of passing unnoticed.
//
//   ui::ScriptedBackend backend;
//   backend.OnOpen(129, {script::Click(1000), script::Click(1002), script::Click(1000)});
//   EXPECT_EQ(CStartDlg().RunModal(), 5);
//   EXPECT_THAT(backend.MessageTexts(), ElementsAre("Выберите тип устройства"));
class ScriptedBackend : public Backend, private platform::MessageSink {
public:
    static constexpr int kForcedEnd = -1;

    explicit ScriptedBackend(bool install = true);
    ~ScriptedBackend() override;
    ScriptedBackend(const ScriptedBackend&) = delete;
    ScriptedBackend& operator=(const ScriptedBackend&) = delete;

    void OnOpen(int templateId, std::vector<Step> steps);
    // Steps the user takes in the innermost dialog while the window thread next waits
    // under an InputHold (an exchange a button started): input given mid-exchange.
    void DuringNextHold(std::vector<Step> steps);
    // Answers for the next message boxes, in order; OK when none is left.
    void AnswerNext(platform::MessageAnswer answer);
    // Answers for the next path choosers, in order (none: cancelled); cancelled when none is left.
    void ChooseNext(std::optional<std::filesystem::path> path);
    std::vector<PathRequest> PathRequests() const;
    // What WritePdf does from now on; none (the default): PDF is not offered.
    using PdfWriter = std::function<int(const std::string& html, const std::filesystem::path& file)>;
    void WritePdfWith(PdfWriter writer);
    void SetUnits(BaseUnits units);
    void SetIdleBound(std::chrono::milliseconds bound);
    void SetMessageBound(std::chrono::milliseconds bound);

    std::vector<ShownMessage> Messages() const;
    std::vector<std::string> MessageTexts() const;
    std::vector<int> Opened() const;
    std::vector<ClosedDialog> Closed() const;
    std::vector<std::string> Errors() const;
    // The errors so far, which are then forgotten.
    std::vector<std::string> TakeErrors();
    void RecordError(std::string error);

    // Backend
    BaseUnits UnitsFor(const DialogTemplate& dialogTemplate) override;
    int RunModal(Dialog& dialog) override;
    std::optional<std::filesystem::path> ChoosePath(const PathRequest& request) override;
    bool WritesPdf() const override;
    int WritePdf(const std::string& html, const std::filesystem::path& file) override;

private:
    bool PumpOnce(std::chrono::milliseconds upTo) override;
    platform::MessageAnswer Show(const std::string& text, platform::MessageButtons buttons,
                                 platform::MessageKind kind) override;
    platform::MessageAnswer Answer(const std::string& text, platform::MessageButtons buttons,
                                   platform::MessageKind kind, std::thread::id asker);
    bool ServeOnce(std::chrono::milliseconds wait);
    // Runs the steps kept for a hold, when one is on.
    void ActDuringHold();
    // From the window thread, once the handler or task that showed a box has returned.
    void RepaintAfterBox();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::map<int, std::deque<std::vector<Step>>> scripts_;
    std::vector<Step> duringHold_;
    std::deque<platform::MessageAnswer> answers_;
    std::deque<std::optional<std::filesystem::path>> paths_;
    std::vector<PathRequest> pathRequests_;
    PdfWriter pdfWriter_;
    std::vector<ShownMessage> messages_;
    std::vector<int> opened_;
    std::vector<ClosedDialog> closed_;
    std::vector<std::string> errors_;
    std::vector<Dialog*> open_;
    std::thread::id windowThread_;
    bool boxClosed_ = false;
    BaseUnits units_;
    std::chrono::milliseconds idleBound_{std::chrono::seconds(5)};
    std::chrono::milliseconds messageBound_{std::chrono::seconds(10)};
    const BackendInstallation installation_;
};

}  // namespace kalvio::ui
