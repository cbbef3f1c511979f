/*
 * Checks how the simulator takes requests apart and builds replies, on a serial line and over TCP.
 * ParsePdu turns the part common to both into a Request or an exception code. On a serial line a
 * frame is judged by its CRC over the bytes heard up to the silence, while over TCP the length in
 * the header tells where a request ends. Replies are built from a Request and a Response, and the
 * serial ones are also put through the link's own validation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NamedCase.h"
#include "link/Frame.h"
#include "sim/Pdu.h"
#include "sim/RtuFraming.h"
#include "sim/TcpFraming.h"
#include "sim/Wire.h"

namespace kalvio::test {

using namespace link;
namespace {

using namespace kalvio::sim;
using Bytes = std::vector<std::uint8_t>;

// The bytes start at the function code, without unit address or CRC. The fields after `exception`
// count only when it is kNoException.
struct PduCase : NamedCase {
    Bytes pdu;
    std::uint8_t exception;
    std::uint16_t first, count;
    std::vector<std::uint16_t> values;
};

class PduParsing : public ::testing::TestWithParam<PduCase> {};

TEST_P(PduParsing, AcceptsLegalSizesAndRefusesTheRest) {
    const auto& c = GetParam();
    Request r;
    EXPECT_EQ(ParsePdu(c.pdu.data(), c.pdu.size(), r), c.exception);
    // A refused request has no further fields to compare; the zeros in those cases are fillers.
    if (c.exception != kNoException) return;
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.values, c.values);
}

// Words go high byte first: 0x04B0 is register 1200 and 0x7D is 125 registers. A read may ask for
// 127 registers (0x7F) but not 128 (0x80). Two registers need four data bytes, so a write with a
// byte count of 3 is refused, and so is one that announces 4 bytes but brings 2.
INSTANTIATE_TEST_SUITE_P(
    Functions, PduParsing,
    ::testing::Values(
        PduCase{{"ReadOne"}, {0x03, 0x00, 0x00, 0x00, 0x01}, kNoException, 0, 1, {}},
        PduCase{{"ReadMost"}, {0x03, 0x04, 0xB0, 0x00, 0x7D}, kNoException, 1200, 125, {}},
        PduCase{{"ReadNone"}, {0x03, 0x00, 0x00, 0x00, 0x00}, kIllegalDataValue, 0, 0, {}},
        PduCase{{"ReadMostOfAnIndicatorUnit"}, {0x03, 0x00, 0x00, 0x00, 0x7F}, kNoException, 0, 127, {}},
        PduCase{{"ReadTooMany"}, {0x03, 0x00, 0x00, 0x00, 0x80}, kIllegalDataValue, 0, 0, {}},
        PduCase{{"ReadShort"}, {0x03, 0x00, 0x00, 0x00}, kIllegalDataValue, 0, 0, {}},
        PduCase{{"WriteSingle"}, {0x06, 0x00, 0x22, 0x01, 0x02}, kNoException, 34, 1, {0x0102}},
        PduCase{
            {"WriteTwo"}, {0x10, 0x00, 0x00, 0x00, 0x02, 0x04, 0x00, 0x14, 0x00, 0x28}, kNoException, 0, 2, {20, 40}},
        PduCase{{"WriteByteCountWrong"},
                {0x10, 0x00, 0x00, 0x00, 0x02, 0x03, 0x00, 0x14, 0x00},
                kIllegalDataValue,
                0,
                0,
                {}},
        PduCase{{"WriteDataMissing"}, {0x10, 0x00, 0x00, 0x00, 0x02, 0x04, 0x00, 0x14}, kIllegalDataValue, 0, 0, {}},
        PduCase{{"WriteNone"}, {0x10, 0x00, 0x00, 0x00, 0x00, 0x00}, kIllegalDataValue, 0, 0, {}},
        PduCase{{"ReadInputRegisters"}, {0x04, 0x00, 0x00, 0x00, 0x01}, kIllegalFunction, 0, 0, {}},
        PduCase{{"WriteCoil"}, {0x05, 0x00, 0x00, 0xFF, 0x00}, kIllegalFunction, 0, 0, {}},
        PduCase{{"Empty"}, {}, kIllegalFunction, 0, 0, {}}),
    kCaseName);

// Unit 1 is asked for 32 registers (0x20) from register 0; the last two bytes are the CRC.
const Bytes kRead{0x01, 0x03, 0x00, 0x00, 0x00, 0x20, 0x44, 0x12};
// One register, 32, is written with 0x0A0B.
const Bytes kWrite{0x01, 0x10, 0x00, 0x20, 0x00, 0x01, 0x02, 0x0A, 0x0B, 0xE6, 0x57};

Bytes Joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes AReadReply() {
    Request read;
    read.function = kReadHolding;
    read.count = 1;
    return BuildRtuReply(1, read, Response{kNoException, {7}});
}

// Flips one bit of the last byte, which in a serial frame belongs to the CRC. The frame must not
// be empty.
Bytes Damaged(Bytes a) {
    a.back() ^= 1;
    return a;
}

struct HeardCase : NamedCase {
    Bytes heard;  // what a receiver took in before the line fell silent
    bool sound;
};

class SilenceEndedFrame : public ::testing::TestWithParam<HeardCase> {};

// A receiver ends a frame at line silence, not at the length a function code implies:
// bytes that run on without the silence spoil the frame they follow.
TEST_P(SilenceEndedFrame, IsSoundOnlyWhenTheCrcHoldsOverEverythingHeard) {
    const auto& c = GetParam();
    EXPECT_EQ(RtuFrameSound(c.heard.data(), c.heard.size()), c.sound);
}

// In the joined cases each half is sound by itself; it is the CRC taken over both together that
// fails. Three bytes cannot hold an address, a function code and a two-byte CRC, so they are
// refused, as is nothing at all.
INSTANTIATE_TEST_SUITE_P(Frames, SilenceEndedFrame,
                         ::testing::Values(HeardCase{{"Read"}, kRead, true}, HeardCase{{"Write"}, kWrite, true},
                                           HeardCase{{"TwoRequestsWithoutSilence"}, Joined(kRead, kWrite), false},
                                           HeardCase{
                                               {"AReplyWithARequestRunningOn"}, Joined(AReadReply(), kRead), false},
                                           HeardCase{{"CutShort"}, Bytes(kRead.begin(), kRead.end() - 1), false},
                                           HeardCase{{"DamagedCrc"}, Damaged(kRead), false},
                                           HeardCase{{"TooShortForACrc"}, Bytes{0x01, 0x03, 0x00}, false},
                                           HeardCase{{"Nothing"}, Bytes{}, false}),
                         kCaseName);

TEST(RtuFraming, RepliesPassTheLinksValidation) {
    Request read;
    read.function = kReadHolding;
    read.count = 2;
    const Bytes reply = BuildRtuReply(7, read, Response{kNoException, {10, 20}});
    FrameBuffer buffer{};
    std::copy(reply.begin(), reply.end(), buffer.begin());
    // The buffer is larger than the reply, so the length is passed separately. The words are read
    // only after this holds, since they mean nothing in a reply that failed validation.
    ASSERT_TRUE(ValidateReadReply(buffer, 2, reply.size()));
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(ReplyWord(buffer, 0), 10);
    EXPECT_EQ(ReplyWord(buffer, 1), 20);

    Request write;
    write.function = kWriteMultiple;
    write.first = 32;
    write.count = 1;
    const Bytes ack = BuildRtuReply(1, write, Response{});
    // The acknowledgement repeats the first register and the count but carries no data, so it is 8
    // bytes however many registers were written.
    EXPECT_EQ(ack, (Bytes{0x01, 0x10, 0x00, 0x20, 0x00, 0x01, 0x00, 0x03}));
    // The previous reply was 9 bytes and this one is 8; clearing keeps the old last byte from
    // staying behind it.
    buffer.fill(0);
    std::copy(ack.begin(), ack.end(), buffer.begin());
    EXPECT_TRUE(ValidateWriteReply(buffer, ack.size()));

    const Bytes exception = BuildRtuReply(1, read, Response::Fail(kIllegalDataAddress));
    // Unit, function, code and two CRC bytes. The function comes back with its top bit set: 0x03
    // becomes 0x83.
    EXPECT_EQ(exception.size(), 5u);
    EXPECT_EQ(exception[1], 0x83);
    EXPECT_EQ(exception[2], kIllegalDataAddress);
    EXPECT_TRUE(RtuCrcHolds(exception.data(), exception.size()));
}

TEST(RtuFraming, CrcIsTheStandardOne) {
    const std::string digits = "123456789";
    // 0x4B37 is the published check value of the Modbus CRC for these nine digits. With no bytes
    // the result is the starting value, 0xFFFF.
    EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()), 0x4B37);
    EXPECT_EQ(Crc16(nullptr, 0), 0xFFFF);
}

// An indicator unit's reply to a read of 127 registers is longer than the 255 bytes
// of the usual limit: 259 on a serial line, 263 over TCP.
TEST(LongReads, RepliesCarryAll127Registers) {
    Request read;
    read.function = kReadHolding;
    read.count = 127;
    std::vector<std::uint16_t> values(127);
    // Each register gets its own value with a non-zero high byte, so lost, shifted or swapped
    // bytes would show in the last word.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(0x0100 + i);
    const Bytes rtu = BuildRtuReply(1, read, Response{kNoException, values});
    // Three leading bytes, 254 of data and two of CRC. The byte count is a single byte, and 127
    // registers are the most it can express: 128 would need 256.
    ASSERT_EQ(rtu.size(), 259u);
    EXPECT_EQ(rtu[2], 254);
    EXPECT_EQ(kalvio::sim::GetWord(&rtu[3 + 2 * 126]), 0x0100 + 126);
    EXPECT_TRUE(RtuCrcHolds(rtu.data(), rtu.size()));

    const TcpRequest request{3, 0, kNoException, read};
    const Bytes tcp = BuildTcpReply(request, 1, Response{kNoException, values});
    ASSERT_EQ(tcp.size(), 263u);
    // The length field counts what follows it, so it is 6 less than the whole reply: 263 - 6 =
    // 257.
    EXPECT_EQ(kalvio::sim::GetWord(&tcp[4]), 257);
    EXPECT_EQ(tcp[8], 254);
    EXPECT_EQ(kalvio::sim::GetWord(&tcp[9 + 2 * 126]), 0x0100 + 126);
}

TEST(TcpFraming, HeaderCarriesTheLength) {
    const Bytes request{0x00, 0x07, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x00, 0x00, 0x20};
    // The header announces 6 bytes after its first 6, so the request is complete at 12 bytes and
    // not at 11.
    EXPECT_EQ(TcpRequestSize(request.data(), 11).kind, TcpFrameSize::NeedMore);
    EXPECT_EQ(TcpRequestSize(request.data(), 12).length, 12u);
    const TcpRequest parsed = ParseTcpRequest(request.data(), request.size());
    EXPECT_EQ(parsed.transaction, 7);
    EXPECT_EQ(parsed.request.unit, 1);
    EXPECT_EQ(parsed.request.count, 32);
    const Bytes reply = BuildTcpReply(parsed, 1, Response{kNoException, {0x0A, 0x14}});
    // The transaction number 7 is returned unchanged, and the length is 7: unit, function, byte
    // count and four data bytes.
    EXPECT_EQ(reply, (Bytes{0x00, 0x07, 0x00, 0x00, 0x00, 0x07, 0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x14}));

    // Six bytes are enough to judge the length. Zero leaves no room for even a unit and a
    // function, and 0x1000 would have the receiver wait for 4096 more bytes, so both are reported
    // as broken, not as incomplete.
    const Bytes zeroLength{0, 0, 0, 0, 0, 0};
    EXPECT_EQ(TcpRequestSize(zeroLength.data(), 6).kind, TcpFrameSize::Broken);
    const Bytes huge{0, 0, 0, 0, 0x10, 0x00};
    EXPECT_EQ(TcpRequestSize(huge.data(), 6).kind, TcpFrameSize::Broken);
}

}  // namespace
}  // namespace kalvio::test
