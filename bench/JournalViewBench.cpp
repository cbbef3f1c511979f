// "Журнал работ" over a large record, in a real (offscreen) Qt window with real time: the
// window thread's longest stall and the program's resident memory while the window
// opens on the record (its list of units with each unit's due date), while the user
// saves the certificate of an entry with every entry listed, and while a user at the end
// of the list (End) narrows the period and clicks "Показать" after another console
// recorded a change; then the memory once the window has closed. The record is
// written into a folder of its own: a year of entries, several units and procedures,
// the calibrations dated.
//   KALVIO_BENCH_ENTRIES  how many entries (default 100000)
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "journal/EntryText.h"
#include "journal/Journal.h"
#include "journalview/JournalDlg.h"
#include "ui/qt/DialogWindow.h"
#include "ui/qt/QtBackend.h"
#include "resources/Resources.h"
#include "resources/ids/ServiceJournalIds.h"

using namespace kalvio;
namespace id = ids::service_journal;

namespace {

constexpr int kTickMs = 5;

double ResidentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A year of changes, each month's file written in one go, as the consoles would have
// left it entry by entry.
void WriteYear(const journal::Journal& record, int count) {
    std::filesystem::create_directories(record.Folder());
    const char* procedures[] = {"Установка порогов", "Калибровка АЦП", "Настройки последовательного порта",
                                "Запись регистра"};
    for (int month = 1, written = 0; month <= 12; ++month) {
        char name[8];
        std::snprintf(name, sizeof name, "2026-%02d", month);
        std::ofstream out(record.FileOf(name), std::ios::binary);
        out << journal::entry_text::Header();
        for (const int end = count * month / 12; written < end; ++written) {
            const int minute = (written - count * (month - 1) / 12) * (28 * 24 * 60) / std::max(1, count / 12);
            char time[64];
            std::snprintf(time, sizeof time, "%s-%02dT%02d:%02d:00.000+03:00", name, 1 + minute / (24 * 60) % 28,
                          minute / 60 % 24, minute % 60);
            const bool refused = written % 17 == 0;
            journal::Entry entry{time,
                                 "адрес " + std::to_string(1 + written % 12),
                                 "/dev/ttyUSB0, 9600",
                                 procedures[written / 12 % 4],
                                 {{"Порог 1", "10.5"}, {"Порог 2", "20"}},
                                 {{"Порог 1", std::to_string(written % 50)}, {"Порог 2", "25"}},
                                 refused ? journal::Outcome::Refused : journal::Outcome::Confirmed,
                                 refused ? "Прибор не подтвердил запись" : ""};
            // A calibration dates its record: the day it found, and its own.
            if (written / 12 % 4 == 1) {
                entry.before.push_back({"Дата калибровки", "2025-12-01"});
                entry.after.push_back({"Дата калибровки", std::string(time, 10)});
            }
            out << journal::entry_text::Line(entry);
        }
    }
}

struct Phase {
    qint64 longestStallMs = 0;
    qint64 tookMs = 0;
    double peakMb = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/kalvio-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    ::setenv("KALVIO_CONFIG_HOME", (dir / "settings").c_str(), 1);
    ::setenv("KALVIO_DATA_HOME", (dir / "data").c_str(), 1);
    const char* countText = std::getenv("KALVIO_BENCH_ENTRIES");
    const int count = countText && std::atoi(countText) > 0 ? std::atoi(countText) : 100000;
    const journal::Journal record(dir / "data" / "journal");
    WriteYear(record, count);

    QApplication app(argc, argv);
    resources::InstallResources();
    qt::QtBackend backend;
    // The program's own memory: Qt up, and the window shown once over an empty record
    // and closed again (its fonts, style and code loaded).
    {
        journalview::CJournalDlg empty(journal::Journal(dir / "empty"), "bench");
        QTimer::singleShot(300, [&empty] { empty.EndDialog(ui::kIdCancel); });
        empty.RunModal();
        QTest::qWait(100);
    }
    const double programMb = ResidentMb();

    Phase opening, certifying, filtering;
    const std::filesystem::path certificate = dir / "certificate.html";
    qint64 certificateAsked = 0;
    Phase* phase = &opening;
    QElapsedTimer clock;
    qint64 lastTick = 0, phaseStart = 0;
    auto dialog = std::make_unique<journalview::CJournalDlg>(record, "bench");
    const auto listed = [&](int rows) {
        return dialog->RowCount(id::kList) == rows && dialog->Text(id::kStatus).rfind("Показано", 0) == 0;
    };
    int narrowed = -1, unitsDue = 0, unitsListed = 0;
    std::function<void()> certify, next;
    QTimer heartbeat;
    heartbeat.setInterval(kTickMs);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (phase) {
            phase->longestStallMs = std::max(phase->longestStallMs, now - lastTick - kTickMs);
            phase->peakMb = std::max(phase->peakMb, ResidentMb());
        }
        lastTick = now;
        if (phase == &opening && listed(count)) {
            opening.tookMs = now - phaseStart;
            for (const std::string& unit : dialog->Items(id::kUnit)) {
                ++unitsListed;
                unitsDue += unit.find(" (калибровка ") != std::string::npos;
            }
            phase = nullptr;
            QTimer::singleShot(200, certify);
        } else if (phase == &certifying) {
            // The user names the file at once; the time counted is what the window does after.
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (chooser && !certificateAsked) {
                chooser->selectFile(QString::fromStdString(certificate.string()));
                certificateAsked = now;
                QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                       box && certificateAsked) {
                certifying.tookMs = now - certificateAsked;
                phase = nullptr;
                box->accept();
                QTimer::singleShot(200, next);
            }
        } else if (phase == &filtering && dialog->RowCount(id::kList) < count && listed(dialog->RowCount(id::kList))) {
            filtering.tookMs = now - phaseStart;
            narrowed = dialog->RowCount(id::kList);
            phase = nullptr;
            QTimer::singleShot(200, [&] { dialog->EndDialog(ui::kIdCancel); });
        }
    });
    // The certificate of an entry in the middle of the year, every entry listed.
    certify = [&] {
        qt::DialogWindow* window = backend.TopWindow();
        dialog->SetSelection(id::kList, count / 2);
        phase = &certifying;
        phaseStart = lastTick = clock.elapsed();
        qobject_cast<QPushButton*>(window->ControlWidget(id::kCertificate))->click();
    };
    next = [&] {
        qt::DialogWindow* window = backend.TopWindow();
        auto* list = qobject_cast<QAbstractItemView*>(window->ControlWidget(id::kList));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        dialog->SetText(id::kFrom, "2026-03-01");
        dialog->SetText(id::kTo, "2026-03-31");
        // Another console has recorded a change meanwhile: its month is read again.
        record.Append({"2026-12-28T10:00:00.000+03:00",
                       "адрес 1",
                       "/dev/ttyUSB0, 9600",
                       "Установка порогов",
                       {{"Порог 1", "10.5"}},
                       {{"Порог 1", "11"}},
                       journal::Outcome::Confirmed,
                       ""});
        phase = &filtering;
        phaseStart = lastTick = clock.elapsed();
        qobject_cast<QPushButton*>(window->ControlWidget(id::kShow))->click();
        // A click that does the work itself holds the window for all of it.
        filtering.longestStallMs = std::max(filtering.longestStallMs, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    };
    clock.start();
    heartbeat.start();
    dialog->RunModal();
    heartbeat.stop();
    dialog.reset();
    QTest::qWait(300);
    const double closedMb = ResidentMb();
    std::printf("\"Журнал работ\" over %d entries (offscreen Qt, real time; goals: stall < 50 ms, within 60 MB):\n",
                count);
    std::printf("  program before opening                    %6.1f MB resident\n", programMb);
    std::printf("  opening until the list shows every entry  %6lld ms, longest stall %4lld ms, peak %6.1f MB (+%.1f)\n",
                static_cast<long long>(opening.tookMs), static_cast<long long>(opening.longestStallMs), opening.peakMb,
                opening.peakMb - programMb);
    std::printf("  units listed with a due date              %6d of %d\n", unitsDue, unitsListed - 1);
    std::printf(
        "  certificate of an entry, all listed       %6lld ms, longest stall %4lld ms, peak %6.1f MB (+%.1f), %s\n",
        static_cast<long long>(certifying.tookMs), static_cast<long long>(certifying.longestStallMs), certifying.peakMb,
        certifying.peakMb - programMb, std::filesystem::exists(certificate) ? "written" : "NOT WRITTEN");
    std::printf("  End, then a month's period (%d rows)    %6lld ms, longest stall %4lld ms, peak %6.1f MB (+%.1f)\n",
                narrowed, static_cast<long long>(filtering.tookMs), static_cast<long long>(filtering.longestStallMs),
                filtering.peakMb, filtering.peakMb - programMb);
    std::printf("  after the window closed                   %6.1f MB resident (+%.1f)\n", closedMb,
                closedMb - programMb);
    std::filesystem::remove_all(dir);
    return 0;
}
