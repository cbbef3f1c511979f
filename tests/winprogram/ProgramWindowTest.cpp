// The Windows program itself, started as a user starts it and driven in its real windows
// against units the harness serves: the sensor console over a COM port linked to a
// pseudo-terminal, the indicator console over loopback TCP and a sensor console it routes
// into. What the units received is compared with Linux's by the harness.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HarnessUnits.h"
#include "LinkSettings.h"
#include "NativeUser.h"
#include "ProgramWindows.h"
#include "ScratchSettingsRoot.h"
#include "UnitProgram.h"
#include "platform/Process.h"
#include "resources/Resources.h"
#include "resources/ids/EngineerIds.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/StartIds.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;
namespace start_ids = kalvio::ids::start;
namespace sensor_ids = kalvio::ids::sensor_console;
namespace indicator_ids = kalvio::ids::indicator_console;
namespace engineer_ids = kalvio::ids::engineer;

// Wine starts a program in a second or two; a loaded machine takes longer.
constexpr auto kWindowBound = 60s;
// How long the console polls before it is stopped: enough polls for the harness to
// measure their period from the unit's log.
constexpr auto kPolling = 8s;

// The sensor console the indicator console's first cell routes into.
constexpr const char* kRoutedCaption = "Настройка БС №5";

// The program beside this test, or the one KALVIO_PROGRAM names (an installed copy).
std::string ProgramPath() {
    const char* named = std::getenv("KALVIO_PROGRAM");
    return named != nullptr && *named != '\0' ? named : (platform::ProgramDirectory() / "kalvio.exe").string();
}

std::string Caption(int templateId) { return resources::DialogTemplateById(templateId).caption; }

bool WaitForText(HWND window, int id, const std::string& text) {
    return WaitFor([&] { return ControlText(window, id) == text; }, kWindowBound);
}

bool WaitUntilGone(HWND window) {
    return WaitFor([&] { return WindowGone(window); }, kWindowBound);
}

// Chooses `command` from the console's menu bar with the keyboard, the console in front
// as the window a user works in is.
void Choose(HWND console, int menuId, int command) {
    SetForegroundWindow(console);
    NativeUser(console, resources::MenuById(menuId)).ChooseMenuItem(command);
}

// The window answers within a second all the while, as a window that never freezes does.
void StaysResponsiveFor(HWND window, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        DWORD_PTR answer = 0;
        ASSERT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0)
            << "the window did not answer within a second";
        std::this_thread::sleep_for(200ms);
    }
}

class ProgramUnderWine : public ::testing::Test {
protected:
    ProgramUnderWine(const char* variable, UnitProgram::Line line, const std::vector<std::string>& arguments)
        : unit_(variable, line, arguments), line_(line) {
        resources::InstallResources();
    }
    ~ProgramUnderWine() override {
        // A program a failed check left running is not left to the next test.
        if (!program_ || program_->Ended()) return;
        for (const std::string& caption : {Caption(start_ids::kTemplate), Caption(sensor_ids::kTemplate),
                                           Caption(indicator_ids::kTemplate), std::string(kRoutedCaption)})
            EndOwner(WaitForWindow(caption, 0ms));
    }

    void SetUp() override {
        ASSERT_TRUE(root_.Ready());
        if (unit_.Address().empty()) GTEST_SKIP() << unit_.Missing();
        if (line_ == UnitProgram::Line::Serial)
            UseSerialLink(unit_.Address());
        else
            UseTcpLink(std::stoi(unit_.Address()));
    }

    // Starts the program beside this test (it reads the settings this test wrote: the
    // settings root is inherited) and picks the kind of unit in its first window.
    HWND StartConsole(int choice, int consoleTemplate) {
        auto started = platform::ChildProcess::Start(ProgramPath(), {});
        if (started) program_.emplace(std::move(*started));
        if (!program_) {
            ADD_FAILURE() << "kalvio.exe did not start";
            return nullptr;
        }
        HWND start = WaitForWindow(Caption(start_ids::kTemplate), kWindowBound);
        if (start == nullptr) {
            ADD_FAILURE() << "no device-type choice appeared";
            return nullptr;
        }
        const NativeUser user(start);
        user.Click(choice);
        if (!Checked(start, choice)) {
            ADD_FAILURE() << "the click did not choose the kind of unit";
            return nullptr;
        }
        user.Click(start_ids::kApply);
        // A fresh settings root names no engineer: the program asks before its first console.
        HWND engineer = WaitForWindow(Caption(engineer_ids::kTemplate), kWindowBound);
        if (engineer == nullptr) {
            ADD_FAILURE() << "the engineer's name was not asked for";
            return nullptr;
        }
        const NativeUser named(engineer);
        named.Click(engineer_ids::kName);
        named.Type("Ivanov I. I.");
        named.Click(engineer_ids::kOk);
        HWND console = WaitForWindow(Caption(consoleTemplate), kWindowBound);
        if (console == nullptr) ADD_FAILURE() << "no console appeared after the choice";
        return console;
    }

    // The program, its last window closed, ends by itself and without a failure.
    void EndsCleanly() {
        WaitFor([&] { return program_->Ended(); }, kWindowBound);
        EXPECT_TRUE(program_->Succeeded());
    }

private:
    ScratchSettingsRoot root_;
    UnitProgram unit_;
    UnitProgram::Line line_;
    std::optional<platform::ChildProcess> program_;
};

class SensorProgram : public ProgramUnderWine {
protected:
    SensorProgram() : ProgramUnderWine("KALVIO_SIM_SERIAL", UnitProgram::Line::Serial, kSensorUnit) {}
};

TEST_F(SensorProgram, PollsTheUnitOnTheComPortAndShowsItsValues) {
    HWND console = StartConsole(start_ids::kSensorChoice, sensor_ids::kTemplate);
    ASSERT_NE(console, nullptr);
    Choose(console, sensor_ids::kMenu, sensor_ids::kStart);
    ASSERT_TRUE(WaitForText(console, sensor_ids::kConcentrationField, "19.51"))
        << "shown: '" << ControlText(console, sensor_ids::kConcentrationField) << "'";
    EXPECT_FALSE(ControlText(console, sensor_ids::kThreshold1Field).empty());
    StaysResponsiveFor(console, kPolling);
    Choose(console, sensor_ids::kMenu, sensor_ids::kStop);
    // The stop is over once the closed port is shown: a command chosen while the window
    // still waits for the poll's last cycle is refused, not kept for later.
    EXPECT_TRUE(
        WaitFor([&] { return ControlText(console, sensor_ids::kConcentrationField) != "19.51"; }, kWindowBound));
    Choose(console, sensor_ids::kMenu, sensor_ids::kExit);
    EXPECT_TRUE(WaitUntilGone(console));
    EndsCleanly();
}

class IndicatorProgram : public ProgramUnderWine {
protected:
    IndicatorProgram() : ProgramUnderWine("KALVIO_SIM_INDICATOR_TCP", UnitProgram::Line::Tcp, kIndicatorUnit) {}
};

TEST_F(IndicatorProgram, PollsOverTcpAndRoutesADoubleClickedCellIntoASensorConsole) {
    HWND console = StartConsole(start_ids::kIndicatorChoice, indicator_ids::kTemplate);
    ASSERT_NE(console, nullptr);
    Choose(console, indicator_ids::kMenu, indicator_ids::kStart);
    ASSERT_TRUE(WaitForText(console, indicator_ids::Cell(0).concentration, "13.57"));
    EXPECT_EQ(ControlText(console, indicator_ids::Cell(1).number), "7");
    const POINT cell = CentreInDialog(console, indicator_ids::Cell(0).frame);
    NativeUser(console).DoubleClickAt(cell.x, cell.y);
    HWND routed = WaitForWindow(kRoutedCaption, kWindowBound);
    POINT aimed = cell;
    ClientToScreen(console, &aimed);
    ASSERT_NE(routed, nullptr) << "the double-clicked cell opened no sensor console; aimed at " << aimed.x << ","
                               << aimed.y << "; " << ScreenSeen() << "; the first cell shows '"
                               << ControlText(console, indicator_ids::Cell(0).concentration) << "'";
    EXPECT_TRUE(WaitForText(routed, sensor_ids::kConcentrationField, "13.57"));
    StaysResponsiveFor(routed, 2s);
    Choose(routed, sensor_ids::kMenu, sensor_ids::kExit);
    EXPECT_TRUE(WaitUntilGone(routed));
    Choose(console, indicator_ids::kMenu, indicator_ids::kStop);
    // The stop is over once the panel is cleared: a command chosen while the window still
    // waits for the poll's last cycle is refused, not kept for later.
    EXPECT_TRUE(
        WaitFor([&] { return ControlText(console, indicator_ids::Cell(0).concentration) != "13.57"; }, kWindowBound));
    Choose(console, indicator_ids::kMenu, indicator_ids::kExit);
    EXPECT_TRUE(WaitUntilGone(console));
    EndsCleanly();
}

// The version a program's file carries, which Explorer's properties show: "major.minor.patch".
std::string FileVersion(const std::filesystem::path& program) {
    DWORD unused = 0;
    std::vector<char> info(GetFileVersionInfoSizeW(program.c_str(), &unused));
    if (info.empty() || !GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()))
        return "none";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) || size < sizeof *fixed)
        return "none";
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS));
}

// Both programs, as built or as installed, carry the project's version.
TEST(ProgramFiles, EachProgramCarriesTheProjectVersion) {
    const std::filesystem::path folder = std::filesystem::path(ProgramPath()).parent_path();
    for (const char* name : {"kalvio.exe", "kalvio-passwd.exe"})
        EXPECT_EQ(FileVersion(folder / name), KALVIO_VERSION) << name;
}

}  // namespace
}  // namespace kalvio::test
