/*
 * Plays queued steps against Dialog objects on the thread that runs them, and answers message
 * boxes and path choosers from queues filled beforehand. RunModal takes the next script for the
 * template, runs its steps, then serves tasks from other threads until the dialog ends. Show
 * either answers on the asking thread or posts a task that ServeOnce runs on the window thread.
 * One mutex guards the queues, the records and the stack of open dialogs. It is not recursive, so
 * it is released before a step, a task or a dialog handler runs, as these may call back in.
 */
#include "ui/ScriptedBackend.h"

#include <future>
#include <utility>

#include "ui/InputHold.h"
#include "ui/ResourceProvider.h"

namespace kalvio::ui {

using namespace std::chrono_literals;
using platform::MessageAnswer;
using platform::MessageButtons;

// installation_ is declared last, so the mutex and the queues exist before it receives the two
// pointers to this object, and it is destroyed before they are.
ScriptedBackend::ScriptedBackend(bool install) : installation_(this, this, install) {}

ScriptedBackend::~ScriptedBackend() = default;

// Scripts for one template queue up: its first opening takes the first, the second the next, and
// an opening with none left runs no steps.
void ScriptedBackend::OnOpen(int templateId, std::vector<Step> steps) {
    std::lock_guard lock(mutex_);
    scripts_[templateId].push_back(std::move(steps));
}

// Replaces steps that were kept and not yet taken, where OnOpen adds to a queue.
void ScriptedBackend::DuringNextHold(std::vector<Step> steps) {
    std::lock_guard lock(mutex_);
    duringHold_ = std::move(steps);
}

void ScriptedBackend::ActDuringHold() {
    std::vector<Step> steps;
    Dialog* dialog = nullptr;
    {
        std::lock_guard lock(mutex_);
        // Until a dialog is open and a hold is on, the steps stay kept for a later turn of
        // PumpOnce.
        if (duringHold_.empty() || open_.empty() || !InputHeld()) return;
        // Emptied before the steps run, so a step that pumps again does not start the same steps a
        // second time.
        steps.swap(duringHold_);
        dialog = open_.back();
    }
    ScriptRun run(*dialog, *this);
    for (const Step& step : steps) step(run);
}

void ScriptedBackend::AnswerNext(MessageAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

void ScriptedBackend::ChooseNext(std::optional<std::filesystem::path> path) {
    std::lock_guard lock(mutex_);
    paths_.push_back(std::move(path));
}

std::vector<PathRequest> ScriptedBackend::PathRequests() const {
    std::lock_guard lock(mutex_);
    return pathRequests_;
}

// The request is recorded whatever the outcome. A queued nullopt cancels this one chooser and uses
// up its place in the queue.
std::optional<std::filesystem::path> ScriptedBackend::ChoosePath(const PathRequest& request) {
    std::lock_guard lock(mutex_);
    pathRequests_.push_back(request);
    if (paths_.empty()) return std::nullopt;
    auto path = std::move(paths_.front());
    paths_.pop_front();
    return path;
}

void ScriptedBackend::WritePdfWith(PdfWriter writer) {
    std::lock_guard lock(mutex_);
    pdfWriter_ = std::move(writer);
}

bool ScriptedBackend::WritesPdf() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(pdfWriter_);
}

int ScriptedBackend::WritePdf(const std::string& html, const std::filesystem::path& file) {
    PdfWriter writer;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the writer runs without the mutex and may use this backend itself.
        writer = pdfWriter_;
    }
    return writer ? writer(html, file) : Backend::WritePdf(html, file);
}

void ScriptedBackend::SetUnits(BaseUnits units) {
    std::lock_guard lock(mutex_);
    units_ = units;
}

void ScriptedBackend::SetIdleBound(std::chrono::milliseconds bound) {
    std::lock_guard lock(mutex_);
    idleBound_ = bound;
}

void ScriptedBackend::SetMessageBound(std::chrono::milliseconds bound) {
    std::lock_guard lock(mutex_);
    messageBound_ = bound;
}

// Hands out a copy made under the mutex, as the getters below do, since other threads may add
// records while the caller reads.
std::vector<ShownMessage> ScriptedBackend::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> ScriptedBackend::MessageTexts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const ShownMessage& m : messages_) texts.push_back(m.text);
    return texts;
}

std::vector<int> ScriptedBackend::Opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

std::vector<ClosedDialog> ScriptedBackend::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

std::vector<std::string> ScriptedBackend::Errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

std::vector<std::string> ScriptedBackend::TakeErrors() {
    std::lock_guard lock(mutex_);
    // Read and cleared under one lock, so an error recorded by another thread meanwhile is kept
    // for the next call.
    return std::exchange(errors_, {});
}

// Takes the mutex itself, so callers must have released it.
void ScriptedBackend::RecordError(std::string error) {
    std::lock_guard lock(mutex_);
    errors_.push_back(std::move(error));
}

BaseUnits ScriptedBackend::UnitsFor(const DialogTemplate&) {
    std::lock_guard lock(mutex_);
    return units_;
}

// Runs one task posted by another thread, waiting up to `wait` for one; false if none came.
bool ScriptedBackend::ServeOnce(std::chrono::milliseconds wait) {
    std::function<void()> task;
    {
        std::unique_lock lock(mutex_);
        // The condition is tested before waiting, so a task already posted is taken at once and a
        // wait of 0 ms is a plain poll.
        if (!wake_.wait_for(lock, wait, [this] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    // Runs unlocked: the tasks Show posts call Answer, which locks the mutex again.
    task();
    RepaintAfterBox();
    return true;
}

void ScriptedBackend::RepaintAfterBox() {
    Dialog* uncovered = nullptr;
    {
        std::lock_guard lock(mutex_);
        // The flag is taken even when no dialog is open, so it cannot cause a repaint in a later
        // one. Several boxes shown by one handler lead to a single repaint.
        if (!std::exchange(boxClosed_, false) || open_.empty()) return;
        uncovered = open_.back();
    }
    if (!uncovered->Ended()) uncovered->DeliverPaint();
}

// Kept steps go first, so they are played even when no task arrives. The result is true whether or
// not a task was served.
bool ScriptedBackend::PumpOnce(std::chrono::milliseconds upTo) {
    ActDuringHold();
    ServeOnce(upTo);
    return true;
}

int ScriptedBackend::RunModal(Dialog& dialog) {
    std::vector<Step> steps;
    std::chrono::milliseconds idleBound;
    {
        std::lock_guard lock(mutex_);
        // Set by the outermost dialog only; Show compares the asking thread with it to decide
        // whether to post a task.
        if (open_.empty()) windowThread_ = std::this_thread::get_id();
        open_.push_back(&dialog);
        opened_.push_back(dialog.TemplateId());
        auto it = scripts_.find(dialog.TemplateId());
        if (it != scripts_.end() && !it->second.empty()) {
            // Taken off the queue before any step runs, so a nested opening of the same template
            // gets the script after this one.
            steps = std::move(it->second.front());
            it->second.pop_front();
        }
        // Copied at opening: a bound set while this dialog runs counts for later openings only.
        idleBound = idleBound_;
    }
    const std::string name = "dialog " + std::to_string(dialog.TemplateId());

    dialog.BeginRun();
    dialog.DeliverInit();
    ScriptRun run(dialog, *this);
    std::size_t done = 0;
    // Stops as soon as the dialog has ended, be it in its init handler or in a step. If the second
    // of three steps ends it, done is 2 and one step is reported as left.
    for (; done < steps.size() && !dialog.Ended(); ++done) {
        // Serves whatever other threads have already posted, so the next step finds those boxes
        // answered.
        while (ServeOnce(0ms)) {
        }
        steps[done](run);
        RepaintAfterBox();
    }
    if (done < steps.size())
        RecordError(name + " ended with " + std::to_string(steps.size() - done) + " script steps left");
    // The idle bound is applied after the last step, so time spent inside the steps does not count
    // against it.
    if (!WaitServing([&] { return dialog.Ended(); }, idleBound)) {
        RecordError(name + " still open after its script");
        dialog.EndDialog(kForcedEnd);
    }
    dialog.FinishRun();

    bool outermost;
    {
        std::lock_guard lock(mutex_);
        // A nested run has removed its own entry before returning to the handler that opened it,
        // so the last entry here is this dialog.
        open_.pop_back();
        closed_.push_back({dialog.TemplateId(), dialog.Result()});
        // With no dialog open Show posts no more tasks, so the draining loop below comes to an
        // end.
        outermost = open_.empty();
        if (outermost) windowThread_ = {};
    }
    // Nobody is left to serve: answer what is still waiting.
    if (outermost)
        while (ServeOnce(0ms)) {
        }
    return dialog.Result();
}

// For a worker's box this runs on the window thread, so asker and the current thread differ. The
// record keeps the asker, while the repaint flag goes by the current thread: a worker's box served
// here covers the dialog too.
MessageAnswer ScriptedBackend::Answer(const std::string& text, MessageButtons buttons, platform::MessageKind kind,
                                      std::thread::id asker) {
    std::lock_guard lock(mutex_);
    ShownMessage shown{ApplicationTitle(),
                       text,
                       buttons,
                       kind,
                       MessageAnswer::Ok,
                       asker,
                       open_.empty() ? 0 : open_.back()->TemplateId()};
    if (!answers_.empty()) {
        shown.answer = answers_.front();
        // The queued answer is used up even by a box that has only OK, so a script must count such
        // boxes when it queues answers.
        answers_.pop_front();
    }
    // A box with only OK can answer nothing else.
    if (buttons == MessageButtons::Ok) shown.answer = MessageAnswer::Ok;
    messages_.push_back(shown);
    // The box covered the innermost dialog, which repaints when it closes.
    if (std::this_thread::get_id() == windowThread_ && !open_.empty()) boxClosed_ = true;
    return shown.answer;
}

MessageAnswer ScriptedBackend::Show(const std::string& text, MessageButtons buttons, platform::MessageKind kind) {
    const std::thread::id asker = std::this_thread::get_id();
    // Shared with the task, because this call may give up and return first; a task served later
    // can then still set its value.
    auto answered = std::make_shared<std::promise<MessageAnswer>>();
    std::chrono::milliseconds bound;
    {
        std::lock_guard lock(mutex_);
        // With no dialog running, or on the window thread, the box belongs to the asker alone.
        if (open_.empty() || asker == windowThread_) {
            bound = 0ms;
        } else {
            bound = messageBound_;
            tasks_.push_back([this, answered, text, buttons, kind, asker] {
                answered->set_value(Answer(text, buttons, kind, asker));
            });
        }
    }
    // Called after the lock is released, since Answer takes the mutex itself.
    if (bound == 0ms) return Answer(text, buttons, kind, asker);
    wake_.notify_all();
    // The window thread may have answered already; the future is then ready at once.
    auto future = answered->get_future();
    if (future.wait_for(bound) == std::future_status::ready) return future.get();
    // The task stays queued after this. When it is served at last, it still takes a queued answer
    // and records its message.
    RecordError("message box \"" + text + "\" of a worker was not served: the window thread is blocked");
    return MessageAnswer::Ok;
}

// ---- ScriptRun ----

namespace {

// An id the template does not list has no flags, so it counts as neither read-only nor a number
// field.
unsigned FlagsOf(const Dialog& dialog, int id) {
    for (const ControlTemplate& c : dialog.Template().controls)
        if (c.id == id) return c.flags;
    return 0;
}

bool IsReadOnly(const Dialog& dialog, int id) { return (FlagsOf(dialog, id) & kReadOnly) != 0; }
bool IsNumberField(const Dialog& dialog, int id) { return (FlagsOf(dialog, id) & kNumber) != 0; }

// A digits-only field refuses every other key.
std::string DigitsOf(std::string_view text) {
    std::string digits;
    // For example "12a-3" becomes "123". Text without digits becomes empty, and Type still
    // delivers it, which clears the field.
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

}  // namespace

// Existence is tested first, so visibility and enabling are asked only of a control that is there,
// and one error names the first obstacle found.
bool ScriptRun::Usable(int id, std::string_view what) {
    std::string problem;
    if (!dialog_.HasControl(id))
        problem = "has no control";
    else if (!dialog_.IsVisible(id))
        problem = "has a hidden control";
    else if (!dialog_.IsEnabled(id))
        problem = "has a disabled control";
    if (problem.empty()) return true;
    backend_.RecordError(std::string(what) + ": dialog " + std::to_string(dialog_.TemplateId()) + " " + problem + " " +
                         std::to_string(id));
    return false;
}

bool ScriptRun::Accepts(int id, std::string_view what, std::initializer_list<ControlKind> kinds) {
    if (!Usable(id, what)) return false;
    for (ControlKind kind : kinds)
        if (dialog_.KindOf(id) == kind) return true;
    backend_.RecordError(std::string(what) + ": control " + std::to_string(id) + " of dialog " +
                         std::to_string(dialog_.TemplateId()) + " does not take it");
    return false;
}

void ScriptRun::Type(int id, std::string_view text) {
    if (!Accepts(id, "type", {ControlKind::Edit, ControlKind::IpAddress, ControlKind::ComboEdit})) return;
    if (IsReadOnly(dialog_, id)) {
        backend_.RecordError("type: control " + std::to_string(id) + " of dialog " +
                             std::to_string(dialog_.TemplateId()) + " is read-only");
        return;
    }
    // The focus moves before the text arrives, as a user has to be in a field to type into it.
    dialog_.UserFocused(id);
    dialog_.UserTyped(id, IsNumberField(dialog_, id) ? DigitsOf(text) : std::string(text));
}

void ScriptRun::Click(int id) {
    if (!Accepts(id, "click",
                 {ControlKind::Button, ControlKind::DefaultButton, ControlKind::Radio, ControlKind::Check}))
        return;
    dialog_.UserFocused(id);
    dialog_.DeliverClick(id);
}

// Leaves the focus where it is, unlike Type and Click, and passes the index on without a range
// check.
void ScriptRun::Select(int id, int index) {
    if (!Accepts(id, "select", {ControlKind::ComboList, ControlKind::ComboEdit, ControlKind::ListView})) return;
    dialog_.UserPicked(id, index);
}

void ScriptRun::Menu(int command) {
    if (!dialog_.CanChooseMenuItem(command))
        backend_.RecordError("menu: dialog " + std::to_string(dialog_.TemplateId()) + " item " +
                             std::to_string(command) + (dialog_.HasMenuItem(command) ? " is greyed" : " is missing"));
    dialog_.DeliverMenu(command);
}

void ScriptRun::Enter() { dialog_.DeliverEnter(); }
void ScriptRun::Escape() { dialog_.DeliverEscape(); }

void ScriptRun::CloseBox() {
    if (!dialog_.HasCloseBox())
        backend_.RecordError("close box: dialog " + std::to_string(dialog_.TemplateId()) + " has none");
    dialog_.DeliverClose();
}

void ScriptRun::FireTimer(int timerId) {
    if (!dialog_.TimerActive(timerId)) {
        backend_.RecordError("timer " + std::to_string(timerId) + " of dialog " + std::to_string(dialog_.TemplateId()) +
                             " is not running");
        return;
    }
    // Delivered at once, whatever period the timer was started with.
    dialog_.DeliverTimer(timerId);
}

void ScriptRun::DoubleClick(int x, int y) { dialog_.DeliverDoubleClick(x, y); }

void ScriptRun::DoubleClickControl(int id) {
    if (!dialog_.HasControl(id)) {
        // Called only for the error it records; the result is known to be false.
        Usable(id, "double-click");
        return;
    }
    // A control from 10 to 50 across and 20 to 30 down is hit at (30, 25). Only existence is
    // checked, so a disabled control's place can be double-clicked as well.
    const Rect r = dialog_.ControlRect(id);
    dialog_.DeliverDoubleClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void ScriptRun::Scroll(int id, ScrollRequest request, int thumbPosition) {
    if (!Usable(id, "scroll")) return;
    dialog_.DeliverScroll(id, request, thumbPosition);
}

// A wait that runs out is recorded but does not stop the script: the following steps still run
// while the dialog is open.
bool ScriptRun::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    if (backend_.WaitServing(done, bound)) return true;
    backend_.RecordError("dialog " + std::to_string(dialog_.TemplateId()) + ": waited in vain");
    return false;
}

// ---- steps ----

namespace script {
Step Type(int id, std::string text) {
    // The step owns its text, as it runs long after the call that made it.
    return [id, text = std::move(text)](ScriptRun& r) { r.Type(id, text); };
}
Step Click(int id) {
    return [id](ScriptRun& r) { r.Click(id); };
}
Step Select(int id, int index) {
    return [id, index](ScriptRun& r) { r.Select(id, index); };
}
Step Menu(int command) {
    return [command](ScriptRun& r) { r.Menu(command); };
}
Step Enter() {
    return [](ScriptRun& r) { r.Enter(); };
}
Step Escape() {
    return [](ScriptRun& r) { r.Escape(); };
}
Step CloseBox() {
    return [](ScriptRun& r) { r.CloseBox(); };
}
Step FireTimer(int timerId) {
    return [timerId](ScriptRun& r) { r.FireTimer(timerId); };
}
Step DoubleClick(int x, int y) {
    return [x, y](ScriptRun& r) { r.DoubleClick(x, y); };
}
Step DoubleClickControl(int id) {
    return [id](ScriptRun& r) { r.DoubleClickControl(id); };
}
Step Scroll(int id, ScrollRequest request, int thumbPosition) {
    return [=](ScriptRun& r) { r.Scroll(id, request, thumbPosition); };
}
Step WaitUntil(std::function<bool(Dialog&)> done, std::chrono::milliseconds bound) {
    // The inner lambda may refer to done and r because WaitUntil returns before either goes away.
    return [done = std::move(done), bound](ScriptRun& r) { r.WaitUntil([&] { return done(r.Window()); }, bound); };
}
// Ends the dialog from within the script, so steps listed after it are reported as left over.
Step End(int result) {
    return [result](ScriptRun& r) { r.Window().EndDialog(result); };
}
Step Do(std::function<void(Dialog&)> action) {
    return [action = std::move(action)](ScriptRun& r) { action(r.Window()); };
}
}  // namespace script

}  // namespace kalvio::ui
