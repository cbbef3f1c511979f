/*
 * Drives the sensor console window: a polling worker delivers events to Apply, which fills the
 * text fields, the log, the graph and the snapshot feed, while menu commands, scrolling and
 * painting come from the window. Both sides meet in the graph and its control, guarded by
 * displayMutex_; methods ending in Locked expect the caller to hold it. Stopping goes through
 * StopPolling, whose false result means the worker is still busy, so callers then leave the link
 * and the window as they are. Service dialogs come in as callbacks that may be empty and work on
 * session_.
 */
#include "sensor/Dekta.h"

#include <string>

#include "console/PollWatch.h"
#include "journal/CalibrationDue.h"
#include "link/Connect1.h"
#include "platform/Calendar.h"
#include "platform/WallClock.h"
#include "readings/ReadingRows.h"
#include "resources/Resources.h"
#include "resources/ids/ReadingsLogIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "resources/ids/SharedIds.h"
#include "sensor/DektaDisplay.h"
#include "sensor/GraphExport.h"
#include "sensor/GraphLayout.h"
#include "sensor/ServiceDialogs.h"
#include "sensor/ZeroCorrection.h"
#include "language/Language.h"

using kalvio::ui::Rect;

namespace kalvio::sensor {

// record_ and feed_ are built from session_, so session_ has to stay declared ahead of them.
// Either is null when its factory is absent, and feed_ also in routed mode, which is why feed_ is
// tested before use.
CDektaDlg::CDektaDlg(int consoleMode, SensorServiceDialogs dialogs, std::chrono::milliseconds stopBound)
    : Dialog(kalvio::resources::DialogTemplateById(ids::sensor_console::kTemplate)),
      dialogs_(std::move(dialogs)),
      log_(*this, {ids::readings_log::kStart, ids::readings_log::kStop}, "kalvio-sensor",
           readings::rows::SensorHeader(), stopBound),
      session_(consoleMode),
      record_(dialogs_.shared.recorder ? dialogs_.shared.recorder(session_) : nullptr),
      feed_(dialogs_.shared.eventFeed && consoleMode != link::kRoutedMode ? dialogs_.shared.eventFeed(session_)
                                                                          : nullptr),
      job_(stopBound),
      polling_(
          session_, [this](const PollEvent& event) { Apply(event); }, stopBound) {
    // polling_ gets a bare pointer while feed_ keeps ownership; feed_ is declared earlier and so
    // outlives polling_.
    polling_.SetEventFeed(feed_.get());
}

CDektaDlg::~CDektaDlg() { polling_.Stop(); }

void CDektaDlg::OnInitDialog() {
    // The graph has to be set up before StartPolling, whose worker may deliver a snapshot at once.
    SetUpGraph();
    log_.ShowMenuState();
    EnableMenuItem(ids::sensor_console::kSaveGraph, false);
    if (Mode() == link::kRoutedMode) {
        // Each routed unit keeps its own files beside the indicator console's.
        const std::string unit = std::to_string(session_.RoutedUnit());
        log_.SetStem("kalvio-sensor-unit" + unit);
        SetCaption(language::Tr("Настройка БС №") + unit);
        StartPolling();
        SetMenuState(MenuState::IndicatorLinked);
    } else {
        SetMenuState(MenuState::Stopped);
        console::ConsoleSession::SetRegisterBase(0);
    }
    SetIcon(kalvio::resources::IconById(ids::kProgramIcon));
    if (feed_) console::ShowAwaitingInCaption(*feed_, *this);
}

void CDektaDlg::AfterEventWindow() {
    // The recount runs on job_, so Close waits for it before the window goes.
    if (feed_) kalvio::ui::RunOffWindow(job_, [this] { feed_->Recount(); });
}

void CDektaDlg::SetUpGraph() {
    std::lock_guard lock(displayMutex_);
    const Rect area = ControlRect(ids::sensor_console::kGraphPlaceholder);
    graph_.Create(area, ids::sensor_console::kGraphWindow);
    // Samples are twice the percentage, so 0..100 covers 0 to 50 percent. This must follow Create,
    // since SetRange sizes the picture from the rectangle given there.
    graph_.SetRange(0, 100);
    // AddValue and Clear call this handler, and their callers here already hold displayMutex_.
    graph_.SetInvalidateHandler([this] { ShowGraphLocked(); });
    Show(ids::sensor_console::kGraphScrollBar, false);
    SetScrollInfo(ids::sensor_console::kGraphScrollBar, graph_layout::ScrollSetup(area.Width()));
    for (const auto& label : graph_layout::AxisLabels(area, ControlRect(graph_layout::kTimeLabelModel),
                                                      ControlRect(graph_layout::kValueLabelModel))) {
        MoveControl(label.id, label.rect);
        if (!label.text.empty()) SetText(label.id, label.text);
    }
}

void CDektaDlg::ShowGraphLocked() {
    // Recorded before SetImage: a repaint from inside that call then finds the offsets equal in
    // OnPaint and does not set the picture again.
    shownOffset_ = graph_.ViewOffset();
    SetImage(ids::sensor_console::kGraphPlaceholder, graph_.PaintWindow());
}

void CDektaDlg::OnPaint() {
    // The control already holds the last picture; only a scrolled view needs a new one.
    // Setting it unconditionally would repaint again, and again.
    std::lock_guard lock(displayMutex_);
    // shownOffset_ starts at -1, so it differs from a view at 0 and the first paint supplies a
    // picture before any sample has arrived.
    if (shownOffset_ != graph_.ViewOffset()) ShowGraphLocked();
}

int CDektaDlg::GraphViewOffset() {
    std::lock_guard lock(displayMutex_);
    return graph_.ViewOffset();
}

int CDektaDlg::GraphFull() {
    std::lock_guard lock(displayMutex_);
    return graph_.IsFull();
}

void CDektaDlg::Apply(const PollEvent& event) {
    std::lock_guard lock(displayMutex_);
    switch (event.kind) {
        case PollEvent::Kind::Snapshot: {
            const auto& s = event.snapshot;
            if (log_.Active()) {
                // One time serves the entry and its row, so the two cannot disagree.
                const auto now = platform::WallNow();
                log_.Add(now, {readings::rows::SensorRow(now, s)});
            }
            for (const auto& field : dekta_display::SnapshotFields(s)) SetText(field.id, field.text);
            SetText(ids::sensor_console::kCalibrationLine,
                    journal::CalibrationLine(model::CalibrationDay(s.words),
                                             calibrationInterval_.MonthsFor(session_.Where()), platform::Today()));
            // Thresholds are doubled like the sample to share its scale: a threshold of 20 draws
            // its line at 40, where a concentration of 20.0 also lands.
            graph_.AddValue(dekta_display::GraphSample(s.concentration), kGraphStep, 2 * s.threshold1,
                            2 * s.threshold2);
            // Until the graph is full no sample has moved beyond the visible width, so there is
            // nothing to scroll to.
            if (graph_.IsFull()) Show(ids::sensor_console::kGraphScrollBar, true);
            if (graph_.StepCount() == 1) EnableMenuItem(ids::sensor_console::kSaveGraph, true);
            snapshots_.Publish(s);
            break;
        }
        case PollEvent::Kind::PortClosed: ShowPortClosedLocked(); break;
        case PollEvent::Kind::CloseConsole: EndDialog(event.result); break;
        case PollEvent::Kind::LinkLine:
            // PortClosedFields serves below just for its ids, which include the state line; its
            // texts are not used.
            SetText(ids::sensor_console::kLinkLine, event.line);
            // Greyed values are old ones: the time of the last good reading is in the line.
            for (const auto& field : dekta_display::PortClosedFields()) Enable(field.id, !event.stale);
            break;
    }
}

void CDektaDlg::ShowPortClosed() {
    std::lock_guard lock(displayMutex_);
    ShowPortClosedLocked();
}

void CDektaDlg::ShowPortClosedLocked() {
    for (const auto& field : dekta_display::PortClosedFields()) SetText(field.id, field.text);
    graph_.Clear();
}

void CDektaDlg::SetMenuState(MenuState state) {
    state_ = state;
    console::ShowCommands(*this, Commands(), state);
}

void CDektaDlg::OnScroll(int id, kalvio::ui::ScrollRequest request, int thumbPosition) {
    if (id != ids::sensor_console::kGraphScrollBar) return;
    std::lock_guard lock(displayMutex_);
    const int offset = graph_layout::ViewOffsetAfter(request, thumbPosition, graph_.ViewOffset(),
                                                     GetScrollInfo(ids::sensor_console::kGraphScrollBar));
    graph_.SetViewOffset(offset);
    SetPosition(ids::sensor_console::kGraphScrollBar, offset);
    // The new view shows at the next repaint, which the next poll brings.
    graph_.SuppressNextErase();
}

bool CDektaDlg::StopPolling() {
    // A restart still pending from the ADC wizard would poll on a stopped console.
    KillTimer(kWizardRestartTimer);
    return polling_.Stop();
}

// Each step runs only if the one before succeeded. Polling goes first so that no new snapshot
// reaches the log while it stops; a failure at job_ or the log leaves the window open with polling
// already stopped.
void CDektaDlg::Close(int result) {
    // A worker stuck past its bound keeps the window open: the user has been told and
    // may close again once the line answers.
    if (!StopPolling() || !job_.Await() || !log_.Stop()) return;
    EndDialog(result);
}

void CDektaDlg::OnOK() {
    if (console::MayEndWatch(polling_.Watching())) Close(kalvio::ui::kIdOk);
}
void CDektaDlg::OnCancel() {
    if (console::MayEndWatch(polling_.Watching())) Close(kalvio::ui::kIdCancel);
}
void CDektaDlg::OnClose() { Close(kalvio::ui::kIdCancel); }

void CDektaDlg::OnStop() {
    // On failure the link stays open under the worker and state_ keeps its value, which
    // OnWriteOptions and OnRestoreSettings check before they start again.
    if (!StopPolling()) return;
    // A borrowed link goes back to the indicator console open.
    if (Link() && Mode() != link::kRoutedMode) Link()->Close();
    SetMenuState(MenuState::Stopped);
    ShowPortClosed();
}

void CDektaDlg::OnStart() {
    StartPolling();
    SetMenuState(MenuState::Running);
}

void CDektaDlg::OnPassword() {
    if (!dialogs_.password || !dialogs_.password()) return;
    SetMenuState(state_ == MenuState::IndicatorLinked ? MenuState::IndicatorAdjustment : MenuState::Adjustment);
}

void CDektaDlg::WithSession(const SensorServiceDialogs::ForSession& dialog) const {
    if (dialog) dialog(session_);
}

void CDektaDlg::OnAdcCalibration() {
    const auto& wizard = dialogs_.adcCalibration;
    if (!wizard) return;
    wizard(session_, polling_);
    // The unit settles before polling takes the line again; a timer keeps the window live.
    SetTimer(kWizardRestartTimer, kWizardRestartMs);
}

// Works once per wizard run: the first tick kills the timer, and a worker is started only if the
// run flag is down, so polling resumed in the meantime is not doubled.
void CDektaDlg::OnTimer(int timerId) {
    if (timerId != kWizardRestartTimer) return;
    KillTimer(kWizardRestartTimer);
    if (!polling_.RunFlag()) polling_.StartWorker();
}

void CDektaDlg::OnDacTest() {
    WithSession(Mode() == link::kDirectMode ? dialogs_.dacCurrentTest : dialogs_.dacPercentTest);
}

void CDektaDlg::OnWriteOptions() {
    const auto& options = dialogs_.shared.serialOptions;
    if (!options || options(session_, ids::serial_options::kSensorMode) != 1) return;
    // As a stop and a start by hand would: the new settings take effect at once.
    OnStop();
    // OnStop may give up on a stuck worker; a running console then keeps its state and no second
    // start follows.
    if (State() == MenuState::Stopped) OnStart();
}

void CDektaDlg::OnRestoreSettings() {
    const auto& restore = dialogs_.restoreSettings;
    if (!restore || !restore(session_)) return;
    OnStop();
    if (State() == MenuState::Stopped) OnStart();
}

void CDektaDlg::OnSaveGraph() {
    kalvio::ui::Image picture;
    {
        std::lock_guard lock(displayMutex_);
        // The picture is copied under the lock, which is released before Save waits for the user
        // to choose a file; holding it that long would stall Apply.
        picture = graph_.Paint();
    }
    graph_export::Save(picture);
}

void CDektaDlg::OnZeroCorrection() {
    // The recorder pointer may be null here. The traffic goes through job_, which Close awaits.
    zero_correction::Run(Link(), polling_.Concentration(), record_.get(),
                         [this](const std::function<void()>& traffic) { kalvio::ui::RunOffWindow(job_, traffic); });
}

void CDektaDlg::OnBumpTest() {
    // snapshots_ is the feed Apply publishes to, so the dialog can follow live polls.
    if (dialogs_.bumpTest) dialogs_.bumpTest(session_, snapshots_);
}

void CDektaDlg::OnCommand(int id) { console::RunConsoleCommand(*this, Commands(), id); }

}  // namespace kalvio::sensor
