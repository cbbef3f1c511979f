/*
 * Drives each dialog case twice over the same steps, once on the scripted backend and once in a
 * real window, and compares what came of the two. Cases() holds the table; a case's opener
 * prepares data or link state and runs the dialog modal, so it returns only when the window has
 * closed. Run sets the user going first, opens the dialog, then collects the frames sent and the
 * settings stored. Script turns a case's windows into steps that fill `received` in the same
 * Outcome while the dialog is up. ExpectSame checks both runs against the typed texts and against
 * each other.
 */
#include "TypingCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "LinkSettings.h"
#include "indicator/ConfCreateID.h"
#include "indicator/ConfgStart.h"
#include "journal/Journal.h"
#include "journalview/JournalDlg.h"
#include "link/ConnectionSettings.h"
#include "link/TrafficTap.h"
#include "model/IndicatorMap.h"
#include "options/ConnectDlg.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"
#include "platform/RegistryKey.h"
#include "registers/ReadRegister.h"
#include "registers/WriteRegister.h"
#include "resources/ids/AdcWizardIds.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/EthernetOptionsIds.h"
#include "resources/ids/NewUnitAddressIds.h"
#include "resources/ids/PasswordIds.h"
#include "resources/ids/RegisterReaderIds.h"
#include "resources/ids/RegisterWriterIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/ThresholdsIds.h"
#include "resources/ids/CalibrationGasIds.h"
#include "resources/ids/TrendsIds.h"
#include "resources/ids/UnitCountIds.h"
#include "resources/ids/UnitIdsIds.h"
#include "service/Bc25Dlg.h"
#include "service/CalibrationGas.h"
#include "service/InstalLevel.h"
#include "service/StartCalbADC.h"
#include "service/WritePassword.h"
#include "trendview/TrendsDlg.h"
#include "csv/CsvText.h"
#include "readings/ReadingRows.h"

namespace kalvio::test::typing {
namespace {

using namespace ids;
namespace script = ui::script;
namespace ind = model::indicator;

// Fits dialogs that are default-constructed and take their link as a member. One that needs
// constructor arguments or other members set has an opener of its own.
template <class D>
int RunWithLink(link::CConnect* link) {
    D dialog;
    dialog.link = link;
    return dialog.RunModal();
}

int RunAdcWizard(link::CConnect* link) {
    service::CStartCalbADC wizard;
    wizard.link = link;
    // Answers yes at once, as no polling is started here that would have to be stopped first.
    wizard.stopPolling = [] { return true; };
    return wizard.RunModal();
}

// The parameter is there to match `TypingCase::open`; the case names no unit, so the link would be
// null.
int RunPassword(link::CConnect*) {
    service::CWritePassword dialog;
    dialog.mode = 1;
    return dialog.RunModal();
}

// Through the indicator unit to the new unit at 25, routed as the indicator console does.
int RunNewUnitAddress(link::CConnect* link) {
    // A namespace-wide setting rather than a member of the dialog, so it has to be in place before
    // the window opens and it outlasts this call.
    link::RegisterBase = 800;
    service::CBc25Dlg dialog;
    dialog.link = link;
    // Differs from the 26 the case types, so the dialog is given a real change of address.
    dialog.currentAddress = 25;
    // Holds the link pointer by value, and the link has to outlive the dialog. The id goes out as
    // one 16-bit register.
    dialog.selectUnit = [link](int id) {
        const std::uint16_t unit = static_cast<std::uint16_t>(id), command = ind::kCommandRouteSerial;
        link::FrameBuffer reply{};
        // The order matters: the unit id must be in its register before the command that routes to
        // it. `&&` stops at the first exchange that fails, so the answer is true only when both
        // writes and the read back succeed.
        return link->WriteRegisters(ind::kRouteId, 1, &unit) && link->WriteRegisters(ind::kCommand, 1, &command) &&
               link->ReadRegisters(ind::kRouteId, 1, reply);
    };
    return dialog.RunModal();
}

int RunReader(link::CConnect* link) {
    registers::CReadRegister reader(link, link::kDirectMode);
    reader.nameFolders = {KALVIO_DATA_DIR};
    return reader.RunModal();
}

int RunConnection(link::CConnect*) {
    // Known settings to start from, unlike what the case enters (COM1 and 9600 against COM7 and
    // 19200), so that the stored values show whether the dialog wrote its own.
    WriteLinkSettings("1", "COM1", 9600, 1, 3456);
    options::CConnectDlg dialog;
    return dialog.RunModal();
}

// The user's record, in the test's data folder, with two units over two months.
int RunServiceJournal(link::CConnect*) {
    const journal::Journal record;
    // The case waits for exactly three rows before it acts. An entry left from an earlier run
    // would make four, and the wait would never be met.
    std::filesystem::remove_all(record.Folder());
    // The case filters on "адрес 5" from 2026-12-01 to 2026-12-31. The November entry falls to the
    // dates and the 13:00 one to the unit, which leaves one row of three; each filter is thus
    // needed for the result.
    for (const auto& [time, unit] :
         {std::pair{"2026-11-30T12:00:00.000+03:00", "адрес 5"}, std::pair{"2026-12-01T12:00:00.000+03:00", "адрес 5"},
          std::pair{"2026-12-01T13:00:00.000+03:00", "адрес 6"}})
        EXPECT_EQ(record.Append({time, unit, "COM1, 9600", "Установка порогов", {}, {{"Порог 1", "30"}}}), 0);
    return journalview::CJournalDlg(record, "1.2.0").RunModal();
}

// Readings of two sensor units on 15 December, a row every ten minutes, in the test's
// data folder.
int RunTrends(link::CConnect*) {
    const auto folder = journal::Journal().Folder().parent_path() / "trend-readings";
    // Emptied first so that the window finds these two units and no others: the case expects a
    // status starting with "Приборов: 2".
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // One file per unit, with the day in its name. The stream is closed at the end of each pass,
    // so both files are complete before the window reads them.
    for (const char* stem : {"kalvio-sensor", "kalvio-sensor-7"}) {
        std::ofstream out(folder / (std::string(stem) + "-2026-12-15.csv"), std::ios::binary);
        out << csv::text::kByteOrderMark << readings::rows::SensorHeader();
        model::PollSnapshot reading;
        reading.threshold1 = 20;
        reading.threshold2 = 40;
        reading.concentration = 12;
        // Midnight UTC, as `sys_days` counts. Steps of 10 up to 1440 minutes give 144 rows, the
        // last at 23:50.
        const auto day = std::chrono::sys_days{std::chrono::year{2026} / 12 / 15};
        for (int minute = 0; minute < 24 * 60; minute += 10)
            out << readings::rows::SensorRow(std::chrono::system_clock::time_point(day + std::chrono::minutes(minute)),
                                             reading);
    }
    return trendview::CTrendsDlg(folder).RunModal();
}

// The requests the links sent since `next`, a request repeated in a row once.
std::vector<Seen> SentSince(std::uint64_t& next) {
    std::vector<Seen> out;
    for (const auto& f : link::Traffic().Take(next)) {
        // Replies and link events other than frames are left out; only requests are compared.
        if (f.event != link::TrafficFrame::Event::Frame || f.direction != link::TrafficFrame::Direction::Sent) continue;
        // Where the function code stands: after the 7-byte Modbus TCP header, or after the single
        // address byte on a serial line. From here on both transports read alike.
        const std::size_t pdu = f.transport == link::TrafficFrame::Transport::Tcp ? 7 : 1;
        // A function code and two words take 5 bytes. Shorter frames are skipped, which keeps the
        // reads below inside the frame.
        if (f.size < pdu + 5) continue;
        // Modbus words come high byte first: 0x01 0x2C reads as 300.
        const auto word = [&](std::size_t at) {
            return static_cast<std::uint16_t>(f.bytes[at] << 8 | f.bytes[at + 1]);
        };
        // The second word is a count for reads and for function 16, but for a single-register
        // write (function 6) it is the value itself, so that value is compared too.
        Seen r{f.bytes[pdu], word(pdu + 1), word(pdu + 3), {}};
        // In a write of several registers a byte count stands at pdu + 5 and the values begin at
        // pdu + 6. On a serial line that puts the first value in bytes 7 and 8, the next in 9 and
        // 10. The bound tests the low byte of each value, so a frame cut short yields fewer values
        // instead of a read past its end.
        if (r.function == 16)
            for (std::size_t i = 0; i < static_cast<std::size_t>(r.count) && pdu + 7 + 2 * i < f.size; ++i)
                r.values.push_back(word(pdu + 6 + 2 * i));
        // Compared only with the request just before, and with its values filled in: A A B A
        // becomes A B A, so a return to an earlier request still shows.
        if (out.empty() || !(out.back() == r)) out.push_back(r);
    }
    return out;
}

// Gives one "name=value" text per setting, in a fixed order, so that two runs compare as plain
// lists and a mismatch names its setting.
std::vector<std::string> StoredSettings(const std::string& line) {
    std::vector<std::string> out;
    const platform::RegistryKey key(link::kSettingsKeyName);
    for (const char* name :
         {"PortName", "BaudRate", "NumberDevice", "ScanRate", "TypeConnect", "AddressIP", "PortEthernet"}) {
        // A value that is absent reads as "-", distinct from one stored empty. The name of the
        // line itself becomes "<line>", since two runs may use differently named lines: with line
        // "COM5", PortName=COM5 turns into PortName=<line>. With no link the line is empty and
        // values stay as stored.
        const auto value = key.Read(name, 200);
        out.push_back(std::string(name) + "=" + (!value ? "-" : *value == line && !line.empty() ? "<line>" : *value));
    }
    return out;
}

// The same order as Held, field by field, which is what lets ExpectSame compare the two directly.
std::vector<std::string> Typed(const Window& window) {
    std::vector<std::string> out;
    for (const Field& f : window.fields) out.push_back(f.text);
    return out;
}

// The kind of control is looked up when the step runs, as there is no window yet when the step is
// made. The field is copied into the step for the same reason.
ui::Step TypeOrPick(const Field& f) {
    return [f](ui::ScriptRun& run) {
        // Anything but a pure drop-down list takes characters, so an editable combo is typed into.
        if (run.Window().KindOf(f.id) != ui::ControlKind::ComboList) return run.Type(f.id, f.text);
        const auto items = run.Window().Items(f.id);
        const auto at = std::find(items.begin(), items.end(), f.text);
        // A missing entry ends this step with a failure that names the text, before the end
        // iterator could be turned into an index.
        ASSERT_NE(at, items.end()) << f.text;
        run.Select(f.id, static_cast<int>(at - items.begin()));
    };
}

}  // namespace

// Reads the dialog's own state, not the script's, so it shows what the controls really accepted.
std::vector<std::string> Held(const ui::Dialog& dialog, const Window& w) {
    std::vector<std::string> out;
    for (const Field& f : w.fields) out.push_back(dialog.Text(f.id));
    return out;
}

// A window without a `ready` condition waits only for its closing button to be enabled, as the
// register writer does.
bool Ready(const ui::Dialog& dialog, const Window& w) {
    return (!w.ready || w.ready(dialog)) && dialog.IsEnabled(w.closeWith);
}

Outcome Run(const TypingCase& c, link::CConnect* link, const std::function<void(Outcome&)>& user) {
    // Read before the dialog runs, because a dialog may store another port. Afterwards the
    // original line name could no longer be told from a new one.
    const std::string line =
        link ? platform::RegistryKey(link::kSettingsKeyName).Read("PortName", 200).value_or("") : "";
    Outcome outcome;
    // Has to come before the dialog opens, since `open` blocks until it closes. The user keeps a
    // reference to `outcome` and must be done with it when this function returns.
    user(outcome);
    // Listening starts before the dialog opens, so a request sent while it opens is caught as
    // well.
    link::Traffic().Listen();
    outcome.result = c.open(link);
    std::uint64_t next = 0;
    // Taken before listening stops, counting from 0, the start of the traffic record.
    outcome.sent = SentSince(next);
    link::Traffic().Stop();
    outcome.stored = StoredSettings(line);
    return outcome;
}

// The steps keep references to the case's windows and to `outcome`, so both must outlive the
// dialog's run. Windows from Cases() do, as that table is static.
void Script(ui::ScriptedBackend& backend, const TypingCase& c, Outcome& outcome) {
    // A window working through a unit on a serial line (its progress window, say) stays
    // open as long as the line needs, which under Wine is longer than the default wait.
    backend.SetIdleBound(std::chrono::seconds(60));
    for (const Window& w : c.windows) {
        std::vector<ui::Step> steps;
        // Without this wait the user could click before the window has read its data; the journal
        // case would filter a list not yet filled.
        if (w.loaded) steps.push_back(script::WaitUntil([&w](ui::Dialog& d) { return w.loaded(d); }));
        for (const Field& f : w.fields) steps.push_back(TypeOrPick(f));
        // Recorded before the click, which may close the window or change its fields.
        steps.push_back(script::Do([&outcome, &w](ui::Dialog& d) { outcome.received.push_back(Held(d, w)); }));
        steps.push_back(script::Click(w.button));
        // Zero means the window closes by its own button and needs no further step. Otherwise the
        // answer is awaited first, since closing at once could cut off the exchange or leave its
        // result unchecked.
        if (w.closeWith) {
            steps.push_back(script::WaitUntil([&w](ui::Dialog& d) { return Ready(d, w); }));
            steps.push_back(script::Click(w.closeWith));
        }
        // Steps are tied to the template, so in the configuration wizard each window gets its own
        // set when it opens.
        backend.OnOpen(w.templateId, steps);
    }
}

// Failures are expectations rather than assertions, so one run reports every difference.
void ExpectSame(const TypingCase& c, const Outcome& scripted, const std::vector<std::string>& scriptedMessages,
                const Outcome& real) {
    // One list per window, even for a window without fields. The wizard gives {"3"} and {"5", "7",
    // "9"}, so a window that never opened or came out of order shows as a mismatch.
    std::vector<std::vector<std::string>> typed;
    for (const Window& w : c.windows) typed.push_back(Typed(w));
    // Both runs are held to the typed texts, not just to each other; otherwise two runs that lost
    // the same character would agree.
    EXPECT_EQ(scripted.received, typed);
    EXPECT_EQ(real.received, typed);
    EXPECT_EQ(real.result, scripted.result);
    EXPECT_EQ(real.sent, scripted.sent);
    // Two empty lists would pass as equal, so a case with a unit must also have sent something.
    EXPECT_FALSE(real.sent.empty() && c.unit != Unit::None) << "nothing was sent";
    EXPECT_EQ(real.messages, scriptedMessages);
    EXPECT_EQ(real.stored, scripted.stored);
}

// clang-format off
const std::vector<TypingCase>& Cases() {
    // Built on the first call and kept, which is what the references held by Script's steps rely
    // on. In a window's braces `ready` stands before `loaded`, although `loaded` is waited for
    // first: the journal case has 1 row for `ready`, after the filter, and 3 for `loaded`, before
    // it.
    static const std::vector<TypingCase> cases{
    TypingCase{{"Thresholds"}, Unit::Sensor, link::kDirectMode,
               {{thresholds::kTemplate, {{thresholds::kThreshold1Field, "30"}, {thresholds::kThreshold2Field, "45"}}, thresholds::kApply}},
               RunWithLink<service::CInstalLevel>},
    TypingCase{{"CalibrationGas"}, Unit::None, link::kDirectMode,
               {{calibration_gas::kTemplate, {{calibration_gas::kName, "CH4"}, {calibration_gas::kConcentration, "2.2 %"},
                                              {calibration_gas::kLot, "A-17"}, {calibration_gas::kExpiry, "2027-06-30"}}, calibration_gas::kNext}},
               [](link::CConnect*) { return service::CCalibrationGas().RunModal(); }},
    TypingCase{{"AdcQuestions"}, Unit::Sensor, link::kDirectMode,
               // The same window asks the next question once the unit took the start.
               {{adc_wizard::kTemplate, {{adc_wizard::kAnswerField, "2"}}, adc_wizard::kApply, adc_wizard::kExit,
                 [](const ui::Dialog& d) { return dynamic_cast<const service::CStartCalbADC&>(d).Step() == 1; }}},
               RunAdcWizard},
    TypingCase{{"SerialLineOptions"}, Unit::Indicator, link::kIndicatorMode,
               {{serial_options::kTemplate, {{serial_options::kNumberField, "500"}, {serial_options::kRateCombo, "19200"}}, serial_options::kApply}},
               [](link::CConnect* link) { return options::COptions(link, serial_options::kLowerLineMode).RunModal(); }},
    TypingCase{{"EthernetOptions"}, Unit::Indicator, link::kIndicatorMode,
               {{ethernet_options::kTemplate, {{ethernet_options::kAddress, "10.0.0.7"}, {ethernet_options::kMask, "255.255.0.0"},
                                               {ethernet_options::kGateway, "10.0.0.1"}, {ethernet_options::kPortField, "502"}},
                 ethernet_options::kApply}},
               [](link::CConnect* link) { return options::COptionsEthernet(link).RunModal(); }},
    TypingCase{{"DefaultSettings"}, Unit::Indicator, link::kIndicatorMode,
               {{default_settings::kTemplate, {}, default_settings::kAccept}},
               [](link::CConnect* link) { return options::COptionsDefault(link).RunModal(); }},
    TypingCase{{"RegisterReader"}, Unit::Sensor, link::kDirectMode,
               {{register_reader::kTemplate, {{register_reader::kFirstField, "2"}, {register_reader::kCountField, "5"}}, register_reader::kRead,
                 register_reader::kExit, [](const ui::Dialog& d) { return d.RowCount(register_reader::kList) == 5 && !d.Cell(register_reader::kList, 4, 2).empty(); }}},
               RunReader},
    TypingCase{{"RegisterWriter"}, Unit::Sensor, link::kDirectMode,
               {{register_writer::kTemplate, {{register_writer::kRegisterField, "1"}, {register_writer::kValueField, "45"}}, register_writer::kWrite,
                 register_writer::kExit}},
               [](link::CConnect* link) { return registers::CWriteRegister(link, link::kDirectMode).RunModal(); }},
    TypingCase{{"ConnectionDialog"}, Unit::None, 0,
               {{connection::kTemplate, {{connection::kPortCombo, "COM7"}, {connection::kBaudCombo, "19200"}, {connection::kUnitField, "12"},
                                         {connection::kScanField, "700"}}, connection::kApply}},
               RunConnection},
    TypingCase{{"ServiceJournal"}, Unit::None, 0,
               {{service_journal::kTemplate, {{service_journal::kUnit, "адрес 5"}, {service_journal::kFrom, "2026-12-01"},
                                              {service_journal::kTo, "2026-12-31"}}, service_journal::kShow, ui::kIdCancel,
                 [](const ui::Dialog& d) { return d.RowCount(service_journal::kList) == 1; },
                 [](const ui::Dialog& d) { return d.RowCount(service_journal::kList) == 3; }}},
               RunServiceJournal},
    TypingCase{{"Trends"}, Unit::None, 0,
               {{trends_window::kTemplate, {{trends_window::kFrom, "2026-12-15"}, {trends_window::kTo, "2026-12-15"}},
                 trends_window::kShow, ui::kIdCancel,
                 [](const ui::Dialog& d) { return d.Text(trends_window::kStatus).rfind("Приборов: 2", 0) == 0; },
                 // Once today's files have been read: the window reads them on opening.
                 [](const ui::Dialog& d) {
                     const std::string status = d.Text(trends_window::kStatus);
                     // `rfind` from position 0 matches only at the start, so this holds once there
                     // is a status that doesn't begin with the reading notice. The empty check
                     // covers the moment before any status is set.
                     return !status.empty() && status.rfind(trendview::CTrendsDlg::kReading, 0) != 0;
                 }}},
               RunTrends},
    TypingCase{{"Password"}, Unit::None, 0,
               {{password::kTemplate, {{password::kPasswordField, "572"}}, password::kOkButton}},
               RunPassword},
    TypingCase{{"NewUnitAddress"}, Unit::Indicator, link::kIndicatorMode,
               {{new_unit_address::kTemplate, {{new_unit_address::kNewAddressField, "26"}}, new_unit_address::kWrite}},
               RunNewUnitAddress},
    TypingCase{{"ConfigurationWizard"}, Unit::Indicator, link::kIndicatorMode,
               {{unit_count::kTemplate, {{unit_count::kCountField, "3"}}, unit_count::kApply},
                {unit_ids::kTemplate, {{indicator::CConfCreateID::kFirstField, "5"}, {indicator::CConfCreateID::kFirstField + 1, "7"},
                                       {indicator::CConfCreateID::kFirstField + 2, "9"}}, unit_ids::kApply}},
               [](link::CConnect* link) { return indicator::CConfgStart(link).RunModal(); }}};
    return cases;
}
// clang-format on

}  // namespace kalvio::test::typing
