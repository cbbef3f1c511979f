// The addresses a TCP client may be given, checked before any connect: the same rule on
// every system, so the Windows transport under test reaches loopback only as well.
#include <gtest/gtest.h>

#include <string>

#include "NamedCase.h"
#include "platform/TcpClient.h"
#include "platform/TcpPeer.h"

namespace kalvio::test {
namespace {

struct PeerCase : NamedCase {
    const char* address;
    int port;
    bool accepted;
    const char* reason;  // the start of the error when refused
};

class TcpPeers : public ::testing::TestWithParam<PeerCase> {};

TEST_P(TcpPeers, AreCheckedBeforeAnyConnect) {
    ASSERT_TRUE(platform::LoopbackOnly()) << "the test main switches it on";
    const PeerCase& c = GetParam();
    std::string error;
    const auto peer = platform::CheckTcpPeer(c.address, c.port, &error);
    EXPECT_EQ(peer.has_value(), c.accepted) << error;
    if (!c.accepted) {
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TcpPeers, ::testing::Values(
    PeerCase{{"Loopback"}, "127.0.0.1", 502, true, ""},
    PeerCase{{"AnyLoopback"}, "127.255.0.9", 1502, true, ""},
    PeerCase{{"DefaultUnitAddress"}, "192.168.1.100", 502, false, "refused under test"},
    PeerCase{{"PrivateRange"}, "10.0.0.1", 502, false, "refused under test"},
    PeerCase{{"JustBelowLoopback"}, "126.255.255.255", 502, false, "refused under test"},
    PeerCase{{"Empty"}, "", 502, false, "not an IPv4 address"},
    PeerCase{{"ThreeParts"}, "127.0.1", 502, false, "not an IPv4 address"},
    PeerCase{{"PartTooLarge"}, "127.0.0.256", 502, false, "not an IPv4 address"},
    PeerCase{{"LeadingZero"}, "127.0.0.01", 502, false, "not an IPv4 address"},
    PeerCase{{"TrailingText"}, "127.0.0.1x", 502, false, "not an IPv4 address"},
    PeerCase{{"HostName"}, "localhost", 502, false, "not an IPv4 address"},
    PeerCase{{"NegativePort"}, "127.0.0.1", -1, false, "not an IPv4 address"},
    PeerCase{{"PortTooLarge"}, "127.0.0.1", 65536, false, "not an IPv4 address"}),
    kCaseName);
// clang-format on

TEST(TcpClientUnderTest, RefusesAnOutsideAddressWithoutConnecting) {
    platform::TcpClient client;
    ASSERT_TRUE(client.Create());
    std::string error;
    EXPECT_FALSE(client.Connect("192.168.1.100", 502, std::chrono::milliseconds(2000), &error));
    EXPECT_EQ(error.rfind("refused under test", 0), 0u) << error;
}

}  // namespace
}  // namespace kalvio::test
