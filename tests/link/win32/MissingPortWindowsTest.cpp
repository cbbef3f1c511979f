// A port Windows does not have, as the user reads it: by the name they chose (COM200),
// never by the device path the link opens (\\.\COM200).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkSettings.h"
#include "SettingsFixture.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"

namespace kalvio::test {
namespace {

using namespace link;

class MissingPort : public Settings {};

TEST_F(MissingPort, IsNamedAsTheUserChoseIt) {
    UseSerialLink("COM200");
    CComPort link;
    EXPECT_EQ(link.Open(), 0);
    link.Close();
    const std::vector<std::string> shown = messages.TextsOfThisThread();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], link_text::PortMissing("COM200"));
    EXPECT_EQ(shown[0].find("\\\\.\\"), std::string::npos) << shown[0];
}

}  // namespace
}  // namespace kalvio::test
