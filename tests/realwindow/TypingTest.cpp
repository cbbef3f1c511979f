// What a user does to the real windows of every dialog with more than one field or a
// drop-down list: a click into each field in turn, typing with real key presses, one
// mouse click on the button. The window must receive what was typed where it was typed,
// and send and store exactly what the same input gives through the scripted backend.
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "QtDriver.h"
#include "QtUser.h"
#include "SimTraffic.h"
#include "indicator/ConfCreateID.h"
#include "indicator/ConfgStart.h"
#include "journal/Journal.h"
#include "journalview/JournalDlg.h"
#include "model/IndicatorMap.h"
#include "options/ConnectDlg.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"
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
#include "resources/ids/UnitCountIds.h"
#include "resources/ids/UnitIdsIds.h"
#include "service/Bc25Dlg.h"
#include "service/InstalLevel.h"
#include "service/StartCalbADC.h"
#include "service/WritePassword.h"

namespace kalvio::test {
namespace {

using namespace ids;
namespace script = ui::script;
namespace ind = model::indicator;

struct Field {
    int id;
    std::string text;  // typed, or the entry picked from a drop-down list
};

// What the user does in one window, in the order the windows open.
struct Window {
    int templateId;
    std::vector<Field> fields;
    int button;  // clicked once
    // For a window that stays open: once `ready` holds, this button closes it.
    int closeWith = 0;
    std::function<bool(const ui::Dialog&)> ready = nullptr;
    // For a window that reads what it shows once open: the user acts once this holds.
    std::function<bool(const ui::Dialog&)> loaded = nullptr;
};

// The unit the dialog reaches, when it needs one.
using Session = SimulatedUnit;

struct TypingCase : NamedCase {
    std::function<std::unique_ptr<sim::Simulator>()> unit;  // none: the dialog needs no unit
    int deviceMode;
    std::vector<Window> windows;
    std::function<int(Session&)> open;
};

// What came of one run: the dialog's result, the field texts each window held before
// its button was clicked, the requests sent (a request repeated in a row counts once:
// retries and polling), the messages shown and the settings stored.
struct Outcome {
    int result = 0;
    std::vector<std::vector<std::string>> received;
    std::vector<Seen> sent;
    std::vector<std::string> messages;
    std::vector<std::string> stored;
};

std::vector<Seen> Requests(Session& session) {
    std::vector<Seen> out;
    if (!session.unit) return out;
    for (const Seen& s : session.Traffic())
        if (out.empty() || !(out.back() == s)) out.push_back(s);
    return out;
}

std::vector<std::string> StoredSettings(const std::string& line) {
    std::vector<std::string> out;
    const platform::RegistryKey key(link::kSettingsKeyName);
    for (const char* name :
         {"PortName", "BaudRate", "NumberDevice", "ScanRate", "TypeConnect", "AddressIP", "PortEthernet"}) {
        const auto value = key.Read(name, 200);
        out.push_back(std::string(name) + "=" + (!value ? "-" : *value == line && !line.empty() ? "<line>" : *value));
    }
    return out;
}

std::vector<std::string> Typed(const Window& window) {
    std::vector<std::string> out;
    for (const Field& f : window.fields) out.push_back(f.text);
    return out;
}

std::vector<std::string> Held(const ui::Dialog& dialog, const Window& window) {
    std::vector<std::string> out;
    for (const Field& f : window.fields) out.push_back(dialog.Text(f.id));
    return out;
}

class TypingInRealWindows : public ConsoleTest, public ::testing::WithParamInterface<TypingCase> {
protected:
    // Opens the dialog on a fresh unit and fresh settings; `drive` is in place first.
    Outcome RunOnce(const std::function<void(Outcome&)>& drive) {
        const TypingCase& c = GetParam();
        RemoveSettings();
        link::RegisterBase = 0;
        Session session;
        if (c.unit) session.Serve(c.unit(), false, c.deviceMode);
        const std::string line =
            session.unit ? *platform::RegistryKey(link::kSettingsKeyName).Read("PortName", 200) : "";
        if (session.unit) session.unit->Log().Clear();
        Outcome outcome;
        drive(outcome);
        outcome.result = c.open(session);
        outcome.sent = Requests(session);
        outcome.stored = StoredSettings(line);
        return outcome;
    }

    Outcome Scripted() {
        return RunOnce([&](Outcome& outcome) {
            for (const Window& w : GetParam().windows) {
                std::vector<ui::Step> steps;
                if (w.loaded) steps.push_back(script::WaitUntil([&w](ui::Dialog& d) { return w.loaded(d); }));
                for (const Field& f : w.fields) steps.push_back(TypeOrPick(f));
                steps.push_back(script::Do([&outcome, &w](ui::Dialog& d) { outcome.received.push_back(Held(d, w)); }));
                steps.push_back(script::Click(w.button));
                if (w.closeWith) {
                    steps.push_back(script::WaitUntil([&w](ui::Dialog& d) { return Ready(d, w); }));
                    steps.push_back(script::Click(w.closeWith));
                }
                backend.OnOpen(w.templateId, steps);
            }
        });
    }

    Outcome InQt() {
        qt::QtBackend qtBackend;
        BoxAnswerer answerer;
        // A window the user's steps never get to close fails the test instead of hanging it.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&qtBackend, &guard] {
            ADD_FAILURE() << "a window was still open after the user's steps";
            if (qt::DialogWindow* top = qtBackend.TopWindow()) top->Model().EndDialog(ui::ScriptedBackend::kForcedEnd);
            guard.start(100);
        });
        guard.start(200000);
        Outcome outcome = RunOnce([&](Outcome& run) { ActInWindow(qtBackend, run, 0, nullptr); });
        outcome.messages = answerer.texts;
        return outcome;
    }

private:
    static bool Ready(const ui::Dialog& d, const Window& w) {
        return (!w.ready || w.ready(d)) && d.IsEnabled(w.closeWith);
    }

    static ui::Step TypeOrPick(const Field& f) {
        return [f](ui::ScriptRun& run) {
            if (run.Window().KindOf(f.id) != ui::ControlKind::ComboList) return run.Type(f.id, f.text);
            const auto items = run.Window().Items(f.id);
            const auto at = std::find(items.begin(), items.end(), f.text);
            ASSERT_NE(at, items.end()) << f.text;
            run.Select(f.id, static_cast<int>(at - items.begin()));
        };
    }

    // Waits for window `index` to open (a window other than `previous`), then acts in it
    // as a user would.
    void ActInWindow(qt::QtBackend& qtBackend, Outcome& outcome, std::size_t index, qt::DialogWindow* previous) {
        const auto& windows = GetParam().windows;
        if (index >= windows.size()) return;
        auto* watch = new QTimer(qApp);
        QPointer<qt::DialogWindow> before(previous);
        QObject::connect(watch, &QTimer::timeout, watch, [=, this, &qtBackend, &outcome] {
            qt::DialogWindow* top = qtBackend.TopWindow();
            if (!top || top == before.data() || top->Model().TemplateId() != windows[index].templateId) return;
            if (windows[index].loaded && !windows[index].loaded(top->Model())) return;
            watch->stop();
            watch->deleteLater();
            Act(qtBackend, outcome, index, *top);
        });
        watch->start(10);
    }

    void Act(qt::QtBackend& qtBackend, Outcome& outcome, std::size_t index, qt::DialogWindow& window) {
        const Window& w = GetParam().windows[index];
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
        Settle();
        for (const Field& f : w.fields) {
            QWidget* widget = window.ControlWidget(f.id);
            ASSERT_NE(widget, nullptr) << f.id;
            auto* combo = qobject_cast<QComboBox*>(widget);
            if (combo && !combo->isEditable())
                EXPECT_TRUE(ClickAndPick(combo, f.text)) << f.text;
            else
                ClickAndType(widget, f.text);
        }
        outcome.received.push_back(Held(window.Model(), w));
        ActInWindow(qtBackend, outcome, index + 1, &window);
        QPointer<qt::DialogWindow> open(&window);
        QTest::mouseClick(window.ControlWidget(w.button), Qt::LeftButton);
        if (!w.closeWith) return;
        // Ready as the user sees it: the button itself is back, not only the model's state.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !open || (Ready(open->Model(), w) && open->ControlWidget(w.closeWith)->isEnabled()); },
            60000));
        if (open) QTest::mouseClick(open->ControlWidget(w.closeWith), Qt::LeftButton);
    }
};

TEST_P(TypingInRealWindows, EachFieldGetsItsOwnTextAndOneClickActs) {
    const Outcome scripted = Scripted();
    const Outcome real = InQt();
    std::vector<std::vector<std::string>> typed;
    for (const Window& w : GetParam().windows) typed.push_back(Typed(w));
    EXPECT_EQ(scripted.received, typed);
    EXPECT_EQ(real.received, typed);
    EXPECT_EQ(real.result, scripted.result);
    EXPECT_EQ(real.sent, scripted.sent);
    EXPECT_FALSE(real.sent.empty() && GetParam().unit) << "nothing was sent";
    EXPECT_EQ(real.messages, backend.MessageTexts());
    EXPECT_EQ(real.stored, scripted.stored);
}

std::unique_ptr<sim::Simulator> SensorUnit() { return sim::Simulator::Sensor(1); }
std::unique_ptr<sim::Simulator> IndicatorUnit() { return sim::Simulator::Indicator({5, 7, 9}); }

template <class D>
int RunWithLink(Session& s) {
    D dialog;
    dialog.link = s.link.get();
    return dialog.RunModal();
}

int RunAdcWizard(Session& s) {
    service::CStartCalbADC wizard;
    wizard.link = s.link.get();
    wizard.stopPolling = [] { return true; };
    return wizard.RunModal();
}

int RunPassword(Session&) {
    service::CWritePassword dialog;
    dialog.mode = 1;
    return dialog.RunModal();
}

// Through the indicator unit to the new unit at 25, routed as the indicator console does.
int RunNewUnitAddress(Session& s) {
    link::RegisterBase = 800;
    service::CBc25Dlg dialog;
    dialog.link = s.link.get();
    dialog.currentAddress = 25;
    dialog.selectUnit = [&s](int id) {
        const std::uint16_t unit = static_cast<std::uint16_t>(id), command = ind::kCommandRouteSerial;
        link::FrameBuffer reply{};
        return s.link->WriteRegisters(ind::kRouteId, 1, &unit) && s.link->WriteRegisters(ind::kCommand, 1, &command) &&
               s.link->ReadRegisters(ind::kRouteId, 1, reply);
    };
    return dialog.RunModal();
}

int RunReader(Session& s) {
    registers::CReadRegister reader(s.link.get(), link::kDirectMode);
    reader.nameFolders = {KALVIO_DATA_DIR};
    return reader.RunModal();
}

int RunConnection(Session&) {
    WriteLinkSettings("1", "COM1", 9600, 1, 3456);
    options::CConnectDlg dialog;
    return dialog.RunModal();
}

// The user's record, in the test's data folder, with two units over two months.
int RunServiceJournal(Session&) {
    const journal::Journal record;
    std::filesystem::remove_all(record.Folder());
    for (const auto& [time, unit] :
         {std::pair{"2026-11-30T12:00:00.000+03:00", "адрес 5"}, std::pair{"2026-12-01T12:00:00.000+03:00", "адрес 5"},
          std::pair{"2026-12-01T13:00:00.000+03:00", "адрес 6"}})
        EXPECT_EQ(record.Append({time, unit, "COM1, 9600", "Установка порогов", {}, {{"Порог 1", "30"}}}), 0);
    return journalview::CJournalDlg(record, "1.2.0").RunModal();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogs, TypingInRealWindows, ::testing::Values(
    TypingCase{{"Thresholds"}, SensorUnit, link::kDirectMode,
               {{thresholds::kTemplate, {{thresholds::kThreshold1Field, "30"}, {thresholds::kThreshold2Field, "45"}}, thresholds::kApply}},
               RunWithLink<service::CInstalLevel>},
    TypingCase{{"AdcQuestions"}, SensorUnit, link::kDirectMode,
               // The same window asks the next question once the unit took the start.
               {{adc_wizard::kTemplate, {{adc_wizard::kAnswerField, "2"}}, adc_wizard::kApply, adc_wizard::kExit,
                 [](const ui::Dialog& d) { return dynamic_cast<const service::CStartCalbADC&>(d).Step() == 1; }}},
               RunAdcWizard},
    TypingCase{{"SerialLineOptions"}, IndicatorUnit, link::kIndicatorMode,
               {{serial_options::kTemplate, {{serial_options::kNumberField, "500"}, {serial_options::kRateCombo, "19200"}}, serial_options::kApply}},
               [](Session& s) { return options::COptions(s.link.get(), serial_options::kLowerLineMode).RunModal(); }},
    TypingCase{{"EthernetOptions"}, IndicatorUnit, link::kIndicatorMode,
               {{ethernet_options::kTemplate, {{ethernet_options::kAddress, "10.0.0.7"}, {ethernet_options::kMask, "255.255.0.0"},
                                               {ethernet_options::kGateway, "10.0.0.1"}, {ethernet_options::kPortField, "502"}},
                 ethernet_options::kApply}},
               [](Session& s) { return options::COptionsEthernet(s.link.get()).RunModal(); }},
    TypingCase{{"DefaultSettings"}, IndicatorUnit, link::kIndicatorMode,
               {{default_settings::kTemplate, {}, default_settings::kAccept}},
               [](Session& s) { return options::COptionsDefault(s.link.get()).RunModal(); }},
    TypingCase{{"RegisterReader"}, SensorUnit, link::kDirectMode,
               {{register_reader::kTemplate, {{register_reader::kFirstField, "2"}, {register_reader::kCountField, "5"}}, register_reader::kRead,
                 register_reader::kExit, [](const ui::Dialog& d) { return d.RowCount(register_reader::kList) == 5 && !d.Cell(register_reader::kList, 4, 2).empty(); }}},
               RunReader},
    TypingCase{{"RegisterWriter"}, SensorUnit, link::kDirectMode,
               {{register_writer::kTemplate, {{register_writer::kRegisterField, "1"}, {register_writer::kValueField, "45"}}, register_writer::kWrite,
                 register_writer::kExit}},
               [](Session& s) { return registers::CWriteRegister(s.link.get(), link::kDirectMode).RunModal(); }},
    TypingCase{{"ConnectionDialog"}, nullptr, 0,
               {{connection::kTemplate, {{connection::kPortCombo, "COM7"}, {connection::kBaudCombo, "19200"}, {connection::kUnitField, "12"},
                                         {connection::kScanField, "700"}}, connection::kApply}},
               RunConnection},
    TypingCase{{"ServiceJournal"}, nullptr, 0,
               {{service_journal::kTemplate, {{service_journal::kUnit, "адрес 5"}, {service_journal::kFrom, "2026-12-01"},
                                              {service_journal::kTo, "2026-12-31"}}, service_journal::kShow, ui::kIdCancel,
                 [](const ui::Dialog& d) { return d.RowCount(service_journal::kList) == 1; },
                 [](const ui::Dialog& d) { return d.RowCount(service_journal::kList) == 3; }}},
               RunServiceJournal},
    TypingCase{{"Password"}, nullptr, 0,
               {{password::kTemplate, {{password::kPasswordField, "572"}}, password::kOkButton}},
               RunPassword},
    TypingCase{{"NewUnitAddress"}, IndicatorUnit, link::kIndicatorMode,
               {{new_unit_address::kTemplate, {{new_unit_address::kNewAddressField, "26"}}, new_unit_address::kWrite}},
               RunNewUnitAddress},
    TypingCase{{"ConfigurationWizard"}, IndicatorUnit, link::kIndicatorMode,
               {{unit_count::kTemplate, {{unit_count::kCountField, "3"}}, unit_count::kApply},
                {unit_ids::kTemplate, {{indicator::CConfCreateID::kFirstField, "5"}, {indicator::CConfCreateID::kFirstField + 1, "7"},
                                       {indicator::CConfCreateID::kFirstField + 2, "9"}}, unit_ids::kApply}},
               [](Session& s) { return indicator::CConfgStart(s.link.get()).RunModal(); }}),
    kCaseName);
// clang-format on

}  // namespace
}  // namespace kalvio::test
