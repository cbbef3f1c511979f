/*
 * Searches a serial line for units and stores the connection settings of the one chosen. Start
 * builds a plan of port, speeds and addresses and runs it on a worker; the scan reports through
 * Progress and Heard, and its result goes to Finished. Heard fills both found_ and the visible
 * list, and UseChosen later takes the selected row as an index into found_, so the two must stay
 * in step. foundMutex_ guards found_, which the worker and the window share.
 */
#include "options/ScanDlg.h"

#include <string>

#include "link/ConnectionSettings.h"
#include "link/PendingMessages.h"
#include "platform/LeadingInteger.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/LineScanIds.h"
#include "scan/ScanText.h"
#include "language/Language.h"

namespace kalvio::options {

using namespace ids::line_scan;

namespace {

// The bar has a fixed range, so it can be set up before the number of addresses to poll is known.
constexpr int kBarSteps = 1000;
// More rows than a line can hold units at all its speeds never come.
constexpr std::size_t kMaxRows = std::size_t{5} * 247;

std::string SpeedsText(const std::vector<int>& speeds) {
    std::string text;
    for (int baud : speeds) text += (text.empty() ? "" : ", ") + std::to_string(baud);
    return text;
}

}  // namespace

CScanDlg::CScanDlg(scan::UnitKind console)
    : Dialog(kalvio::resources::DialogTemplateById(kTemplate)), console_(console) {}

std::string CScanDlg::OtherKindQuestion(const scan::Found& chosen, scan::UnitKind console) {
    return language::Tr("Это устройство — ") + language::Tr(scan::scan_text::Kind(chosen)) + language::Tr(", а не ") +
           language::Tr(scan::scan_text::KindName(console)) + language::Tr(". Сохранить его настройки для связи?");
}

// Clears the run flag that the scan was handed, asking one still in progress to end.
CScanDlg::~CScanDlg() { worker_.ClearRunFlag(); }

void CScanDlg::OnInitDialog() {
    link::ConnectionSettings settings;
    {
        link::PendingMessages messages;
        link::LoadConnectionSettings(settings, messages);
    }
    SetText(kPortField, settings.PortName);
    storedBaud_ = kalvio::platform::LeadingInteger(settings.BaudRate);
    const int width = ControlRect(kList).Width();
    // Wide enough for "другое устройство Modbus" and the longest doubtful answer.
    const int address = width / 12, speed = width / 9, kind = width * 3 / 10;
    // The last column takes what is left, less a thirtieth of the width. A list 600 wide gives 50,
    // 66, 180 and 284, with 20 unused.
    SetColumns(kList, {{"Адрес", address},
                       {"Скорость", speed},
                       {"Устройство", kind},
                       {"Ответ", width - address - speed - kind - width / 30}});
    SetRange(kBar, 0, kBarSteps);
    SetText(kStatus, language::Tr("Адреса 1..247, скорости ") + SpeedsText(scan::SpeedOrder(storedBaud_)) +
                         language::Tr(" бод"));
    ShowRunning(false);
}

void CScanDlg::OnCommand(int id) {
    switch (id) {
        case kStart: Start(); break;
        case kStop: Stop(); break;
        case kUse: UseChosen(); break;
        default: break;
    }
}

void CScanDlg::OnCancel() {
    // When Stop returns false the dialog stays open, because the worker's callbacks still use its
    // controls and members.
    if (!worker_.Stop()) return;
    EndDialog(kalvio::ui::kIdCancel);
}

void CScanDlg::ShowRunning(bool running) {
    Enable(kStart, !running);
    Enable(kPortField, !running);
    // A unit can be chosen only between scans, when the list no longer grows.
    Enable(kUse, !running);
    Enable(kStop, running);
}

void CScanDlg::Start() {
    const std::string port = FieldText(kPortField, link::kPortNameChars);
    if (port.empty()) {
        kalvio::platform::ShowMessage(kNoPort);
        return;
    }
    // The earlier worker must be stopped before the list and found_ are cleared, or its late
    // answers would land among the new ones.
    if (!worker_.Stop()) return;
    DeleteAllRows(kList);
    {
        std::lock_guard lock(foundMutex_);
        found_.clear();
    }
    SetPosition(kBar, 0);
    // The port is kept as scanned, so editing the field afterwards does not change what UseChosen
    // stores.
    scannedPort_ = port;
    const scan::ScanPlan plan{scannedPort_, scan::SpeedOrder(storedBaud_), 1, 247};
    // The buttons are switched before the worker starts: a scan that fails at once calls
    // ShowRunning(false) from Finished, and a later call here would undo that.
    ShowRunning(true);
    if (!worker_.Start([this, plan](const std::atomic<bool>& run) { Finished(scan::ScanLine(plan, run, *this)); }))
        ShowRunning(false);
}

void CScanDlg::Stop() { worker_.Stop(); }

void CScanDlg::Progress(int done, int total, int baud) {
    // The product is taken in long long so that a large count cannot overflow int; 618 of 1235
    // gives position 500. A total of zero leaves the bar at its start.
    SetPosition(kBar, total > 0 ? static_cast<int>(static_cast<long long>(done) * kBarSteps / total) : 0);
    SetText(kStatus, language::Tr("Скорость ") + std::to_string(baud) + language::Tr(" бод, опрошено адресов ") +
                         std::to_string(done) + language::Tr(" из ") + std::to_string(total));
}

void CScanDlg::Heard(const scan::Found& found) {
    {
        // Rows are appended in the same order as found_ grows, which is what lets a row number
        // serve as an index.
        std::lock_guard lock(foundMutex_);
        found_.push_back(found);
    }
    AppendRows(kList,
               {{std::to_string(found.address), std::to_string(found.baud), scan::scan_text::Kind(found),
                 scan::scan_text::Answer(found)}},
               kMaxRows);
}

void CScanDlg::Finished(const scan::ScanResult& result) {
    int units = 0;
    // Doubtful answers are counted apart: five answers with two doubtful ones are reported as
    // three units and two doubtful.
    for (const scan::Found& f : result.found) units += f.Doubtful() ? 0 : 1;
    const int doubtful = static_cast<int>(result.found.size()) - units;
    std::string status = language::Tr(result.stopped ? "Поиск остановлен" : "Поиск завершён");
    status += language::Tr(": найдено устройств ") + std::to_string(units);
    if (doubtful > 0) status += language::Tr(", сомнительных ответов ") + std::to_string(doubtful);
    SetText(kStatus, result.error.empty() ? status : "Поиск не выполнен");
    ShowRunning(false);
    if (!result.error.empty()) kalvio::platform::ShowMessage(result.error);
}

void CScanDlg::UseChosen() {
    const int row = Selection(kList);
    // The entry is copied out under the lock, so the lock is not held while the message boxes
    // below wait for an answer.
    scan::Found chosen;
    {
        std::lock_guard lock(foundMutex_);
        if (row >= 0 && row < static_cast<int>(found_.size())) chosen = found_[static_cast<std::size_t>(row)];
    }
    // Address 0 stands for no selection; the scan begins at address 1, so no found unit has it.
    if (chosen.address == 0) {
        kalvio::platform::ShowMessage(kChooseUnit);
        return;
    }
    if (chosen.Doubtful()) {
        kalvio::platform::ShowMessage(kDoubtfulUnit);
        return;
    }
    // Stored, another kind's address leaves this console with a unit it cannot talk to.
    if (chosen.kind != console_ && kalvio::platform::ShowMessage(OtherKindQuestion(chosen, console_),
                                                                 kalvio::platform::MessageButtons::OkCancel) !=
                                       kalvio::platform::MessageAnswer::Ok)
        return;
    // Stored as "Соединение" stores them: the other values stay as they are.
    link::ConnectionSettings settings;
    {
        link::PendingMessages messages;
        link::LoadConnectionSettings(settings, messages);
    }
    settings.PortName = scannedPort_;
    settings.BaudRate = std::to_string(chosen.baud);
    settings.NumberDevice = std::to_string(chosen.address);
    settings.TypeConnect = std::to_string(link::kConnectionCom);
    bool saved = false;
    {
        link::PendingMessages messages;
        link::SaveConnectionSettings(settings, messages);
        // A message left by the save counts as a failure, and the dialog then stays open with the
        // list intact.
        saved = messages.Empty();
    }
    if (saved) EndDialog(kalvio::ui::kIdOk);
}

}  // namespace kalvio::options
