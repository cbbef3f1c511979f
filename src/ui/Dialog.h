#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "ui/DialogModel.h"

namespace kalvio::ui {

// Modal results and the button ids that give them.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

enum class ScrollRequest {
    LineLeft,
    LineRight,
    PageLeft,
    PageRight,
    ThumbPosition,  // thumb released at a position
    ThumbTrack,     // thumb being dragged
    Left,           // Home
    Right,          // End
    EndScroll,
};

// A modal dialog built from a template. Consoles and dialogs subclass it and override the
// handlers; the handlers run on the window thread. The control operations inherited from
// DialogModel may be called from any thread.
//
//   class CStartDlg : public ui::Dialog {
//   public:
//       CStartDlg() : Dialog(resources::DialogTemplateById(ids::start::kTemplate)) {}
//   protected:
//       void OnCommand(int id) override { if (id == ids::start::kApply) EndDialog(3); }
//   };
//   int code = CStartDlg().RunModal();
class Dialog : public DialogModel {
public:
    explicit Dialog(const DialogTemplate& dialogTemplate);
    ~Dialog() override;

    // Shows the dialog and returns once it has ended, with the result given to
    // EndDialog. Runs on the window thread; runs nest.
    int RunModal();
    // Ends the running dialog with `result`; from any thread, never blocks.
    void EndDialog(int result);
    bool Ended() const { return ended_.load(); }
    int Result() const { return result_.load(); }
    bool Running() const { return running_.load(); }

    // From the window thread: waits until `done` holds while still serving message boxes
    // and control updates of other threads and the user's input, the commands of the
    // running dialogs refused meanwhile (InputHold). False when `bound` ran out first.
    bool WaitServing(const std::function<bool()>& done, std::chrono::milliseconds bound);

    // ---- input, delivered by the backend on the window thread ----
    // Commands (clicks, menu items, Enter, Escape, the close box, double-clicks) are
    // refused while an InputHold covers this run: dropped, never kept for later.
    void DeliverInit();
    // A push button, radio button or check box clicked (radio and check boxes change
    // state first), or a menu item chosen: ids 1 and 2 go to OnOK and OnCancel.
    void DeliverClick(int id);
    void DeliverCommand(int id);
    // An item of the menu bar or of the system menu: a greyed one is refused, even where
    // the menu shown lags behind the model.
    void DeliverMenu(int command);
    bool CanChooseMenuItem(int command) const;
    // Enter: the focused push button, else the enabled default button, else OK. A key
    // held down acts once: its repeats (`repeat`) are refused, so a key that closed a
    // message box and is still down never reaches the dialog behind it.
    void DeliverEnter(bool repeat = false);
    void DeliverEscape(bool repeat = false);
    // The caption's close box: only a running dialog's, and only with the system menu,
    // which is what gives a window its close box.
    void DeliverClose();
    bool HasCloseBox() const;
    void DeliverTimer(int timerId);
    void DeliverDoubleClick(int x, int y);
    void DeliverScroll(int id, ScrollRequest request, int thumbPosition);
    void DeliverPaint();
    // The backend's modal run starts or ends.
    void BeginRun();
    void FinishRun();

protected:
    virtual void OnInitDialog() {}
    virtual void OnCommand(int /*id*/) {}
    virtual void OnOK() { EndDialog(kIdOk); }
    virtual void OnCancel() { EndDialog(kIdCancel); }
    virtual void OnClose() { OnCancel(); }
    virtual void OnTimer(int /*timerId*/) {}
    // A left double-click in the client area that no control took, client pixels.
    virtual void OnDoubleClick(int /*x*/, int /*y*/) {}
    virtual void OnScroll(int /*id*/, ScrollRequest /*request*/, int /*thumbPosition*/) {}
    // The window repaints: when it opens, and when a message box that covered it closes
    // (once the handler that asked for the box has returned). Never while the user types
    // or clicks, so a handler may put the focus into a field here.
    virtual void OnPaint() {}

private:
    // Whether a command given now is refused (and traced).
    bool CommandRefused(const char* what) const;

    std::atomic<bool> ended_{false};
    std::atomic<int> result_{0};
    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> run_{0};  // this run's number (InputHold)
};

}  // namespace kalvio::ui
