// Where the monitor's capture goes beside its text file: never over the text itself.
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "monitor/Capture.h"

namespace kalvio::test {
namespace {

struct PathCase : NamedCase {
    const char* text;
    const char* capture;
};

class CapturePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(CapturePath, IsBesideTheTextFile) { EXPECT_EQ(monitor::CapturePathBeside(GetParam().text), GetParam().capture); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CapturePath, ::testing::Values(
    PathCase{{"TextExtension"}, "/home/u/kalvio-traffic.txt", "/home/u/kalvio-traffic.pcapng"},
    PathCase{{"NoExtension"}, "/home/u/traffic", "/home/u/traffic.pcapng"},
    PathCase{{"DotInTheFolder"}, "/home/u/logs.d/traffic", "/home/u/logs.d/traffic.pcapng"},
    PathCase{{"TwoDots"}, "/home/u/unit.3.txt", "/home/u/unit.3.pcapng"},
    PathCase{{"TextNamedLikeACapture"}, "/home/u/traffic.pcapng", "/home/u/traffic.pcapng.pcapng"}),
    kCaseName);
// clang-format on

}  // namespace
}  // namespace kalvio::test
