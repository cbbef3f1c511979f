// The window thread's longest stall while the option dialogs and the register writer
// send their sequences to a slow unit, in real (offscreen) Qt windows with real time:
// from the click on the dialog's button until the sequence is over. The unit is the
// simulator's indicator unit on a pseudo-terminal, paced at 9600 baud, each reply held
// back a while; the register writer also meets a dead line (a unit that never answers).
//   KALVIO_BENCH_SLOW_MS  how long the unit holds each reply back (default 150)
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "link/ComPort.h"
#include "link/ConnectionSettings.h"
#include "link/UnitModes.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"
#include "platform/RegistryKey.h"
#include "ui/qt/DialogWindow.h"
#include "ui/qt/QtBackend.h"
#include "registers/WriteRegister.h"
#include "resources/Resources.h"
#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/EthernetOptionsIds.h"
#include "resources/ids/RegisterWriterIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "sim/Simulator.h"

using namespace kalvio;

namespace {

constexpr int kTickMs = 5;

bool BoxOpen() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

struct Sequence {
    const char* name;
    std::function<std::unique_ptr<ui::Dialog>(link::CConnect&)> make;
    std::function<void(ui::Dialog&)> fill;  // what the user typed
    int button;                             // the one clicked
    bool staysOpen;                         // the dialog stays for the next write
};

struct Stall {
    qint64 longestMs = 0;
    qint64 longestEndedMs = 0;  // after the click
    qint64 sequenceMs = 0;
    int boxes = 0;
};

// Opens the dialog, clicks its button once the window is up and keeps a 5 ms heartbeat
// on the window thread until the sequence is over: the dialog ended itself, or its
// button is back and the box that reports the outcome was answered.
Stall Measure(qt::QtBackend& backend, link::CConnect& link, const Sequence& sequence) {
    const auto dialog = sequence.make(link);
    Stall stall;
    QElapsedTimer clock;
    qint64 lastTick = -1, clickedAt = -1;
    bool over = false;
    QTimer heartbeat;
    heartbeat.setInterval(kTickMs);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (clickedAt >= 0 && !over && now - lastTick - kTickMs > stall.longestMs) {
            stall.longestMs = now - lastTick - kTickMs;
            stall.longestEndedMs = now - clickedAt;
        }
        lastTick = now;
        const bool done = dialog->Ended() ||
                          (sequence.staysOpen && stall.boxes > 0 && dialog->IsEnabled(sequence.button) && !BoxOpen());
        if (clickedAt >= 0 && !over && done) {
            over = true;
            stall.sequenceMs = now - clickedAt;
            if (!dialog->Ended()) dialog->EndDialog(0);
        }
    });
    // Whatever the sequence reports is read and answered at once, as by a quick user.
    QTimer boxes;
    boxes.setInterval(20);
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++stall.boxes;
            box->accept();
        }
    });
    QTimer::singleShot(0, [&] {
        sequence.fill(*dialog);
        clock.start();
        heartbeat.start();
        boxes.start();
        QTimer::singleShot(200, [&] {
            auto* button = qobject_cast<QAbstractButton*>(backend.TopWindow()->ControlWidget(sequence.button));
            clickedAt = clock.elapsed();
            lastTick = clickedAt;
            if (button) button->click();
            // A click that sends the sequence itself holds the window for all of it (the
            // heartbeat goes on only inside a modal loop the click may open).
            const qint64 back = clock.elapsed();
            if (back - lastTick > stall.longestMs) {
                stall.longestMs = back - lastTick;
                stall.longestEndedMs = back - clickedAt;
            }
            lastTick = back;
        });
    });
    dialog->RunModal();
    if (!over) stall.sequenceMs = clock.elapsed() - clickedAt;
    return stall;
}

void Report(const Sequence& sequence, const Stall& stall) {
    std::printf("  %-48s longest stall %4lld ms (ended %5.2f s after the click)   sequence %5.1f s   %d box(es)\n",
                sequence.name, static_cast<long long>(stall.longestMs), stall.longestEndedMs / 1000.0,
                stall.sequenceMs / 1000.0, stall.boxes);
}

auto NoTyping = [](ui::Dialog&) {};

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("KALVIO_LOOPBACK_ONLY", "1", 1);
    char pattern[] = "/tmp/kalvio-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    ::setenv("KALVIO_CONFIG_HOME", dir.c_str(), 1);
    const char* slowText = std::getenv("KALVIO_BENCH_SLOW_MS");
    const int slowMs = slowText && std::atoi(slowText) > 0 ? std::atoi(slowText) : 150;

    auto unit = sim::Simulator::Indicator({5, 7, 9});
    std::string error;
    const std::string path = unit->StartPty({}, 9600, &error);
    if (path.empty()) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    unit->Control("fault slow " + std::to_string(slowMs));
    platform::RegistryKey key(link::kSettingsKeyName);
    key.CreateParent();
    key.Write({{"PortName", path}, {"BaudRate", "9600"}, {"NumberDevice", "1"}, {"TypeConnect", "1"}});

    QApplication app(argc, argv);
    resources::InstallResources();
    qt::QtBackend backend;
    link::CComPort link;
    link.SetDeviceMode(link::kIndicatorMode);
    if (!link.Open()) return 1;

    namespace serial = ids::serial_options;
    namespace writer = ids::register_writer;
    const auto writeRegister = [](link::CConnect& l) {
        return std::make_unique<registers::CWriteRegister>(&l, link::kIndicatorMode);
    };
    const auto typeValue = [](ui::Dialog& d) {
        d.SetText(writer::kRegisterField, "31");
        d.SetText(writer::kValueField, "7");
    };
    const Sequence sequences[] = {
        {"serial-line options, PC-side line (mode 1)",
         [](link::CConnect& l) { return std::make_unique<options::COptions>(&l, serial::kIndicatorComMode); },
         [](ui::Dialog& d) { d.SetSelection(serial::kRateCombo, 4); }, serial::kApply, false},
        {"Ethernet options", [](link::CConnect& l) { return std::make_unique<options::COptionsEthernet>(&l); },
         NoTyping, ids::ethernet_options::kApply, false},
        {"default settings (21 entries, then both blocks)",
         [](link::CConnect& l) { return std::make_unique<options::COptionsDefault>(&l); }, NoTyping,
         ids::default_settings::kAccept, false},
        {"register writer", writeRegister, typeValue, writer::kWrite, true},
    };
    std::printf(
        "window thread's longest stall from the click to the end of the sequence (offscreen Qt, real time;\n"
        "unit at 9600 baud holding each reply %d ms; target <= 16 ms):\n",
        slowMs);
    qint64 worst = 0;
    for (const Sequence& sequence : sequences) {
        const Stall stall = Measure(backend, link, sequence);
        Report(sequence, stall);
        worst = std::max(worst, stall.longestMs);
    }
    unit->Control("fault silent");
    const Sequence dead{"register writer, dead line", writeRegister, typeValue, writer::kWrite, true};
    const Stall stall = Measure(backend, link, dead);
    Report(dead, stall);
    worst = std::max(worst, stall.longestMs);
    std::printf("  %-48s longest stall %4lld ms\n", "worst of all", static_cast<long long>(worst));

    link.Close();
    unit->Stop();
    std::filesystem::remove_all(dir);
    return 0;
}
