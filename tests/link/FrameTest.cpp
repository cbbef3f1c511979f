/*
 * Pins down the bytes of RTU and TCP requests, the acceptance of RTU replies and the CRC behind
 * them, mostly against literal frames. In the request tests a builder fills a zeroed FrameBuffer
 * and returns a length, and Head cuts out that many bytes for comparison with the expected wire.
 * In the other direction Frame puts reply bytes into a zeroed buffer, a validator judges them, and
 * ReplyWord then takes registers out. The CRC tests compare the shared tables with known values
 * and with tables built on the spot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/Frame.h"
#include "link/SumCRC.h"
#include "link/TcpFrame.h"
#include "ModbusReplies.h"
#include "NamedCase.h"

namespace kalvio::test {

using namespace link;
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Head(const FrameBuffer& frame, std::size_t length) { return Bytes(frame.begin(), frame.begin() + length); }

// The bytes must fit in the buffer, as the copy has no bound of its own. What lies behind them
// stays zero and their number is lost, so the tests pass the received size to the validators
// separately.
FrameBuffer Frame(const Bytes& bytes) {
    FrameBuffer frame{};
    std::copy(bytes.begin(), bytes.end(), frame.begin());
    return frame;
}

struct RequestCase : NamedCase {
    int unit, first, count;
    std::vector<std::uint16_t> values;  // empty: a read
    Bytes wire;
};

class RequestFraming : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestFraming, BuildsTheExactBytes) {
    const auto& c = GetParam();
    FrameBuffer frame{};
    const std::size_t length = c.values.empty() ? BuildReadRequest(frame, c.unit, c.first, c.count)
                                                : BuildWriteRequest(frame, c.unit, c.first, c.count, c.values.data());
    EXPECT_EQ(Head(frame, length), c.wire);
    // The builder also records the length inside the buffer. A refused request returns 0, so Head
    // gives an empty vector that equals the empty wire, and this byte must be 0 too.
    EXPECT_EQ(frame[kFrameLengthByte], length);
}

// Addresses, counts and values go high byte first, the CRC low byte first. Unit 257 is 0x101,
// whose low byte 0x01 gives the same frame as ReadOneAtZero. A reply with 127 registers has 254
// data bytes, which its one-byte count can hold; 128 would need 256, so that request is refused.
INSTANTIATE_TEST_SUITE_P(
    Rtu, RequestFraming,
    ::testing::Values(
        RequestCase{{"ReadOneAtZero"}, 1, 0, 1, {}, {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}},
        RequestCase{{"ReadPollBlock"}, 1, 0, 32, {}, {0x01, 0x03, 0x00, 0x00, 0x00, 0x20, 0x44, 0x12}},
        RequestCase{{"ReadRegister25"}, 1, 25, 1, {}, {0x01, 0x03, 0x00, 0x19, 0x00, 0x01, 0x55, 0xCD}},
        RequestCase{{"WriteRegister32"},
                    1,
                    32,
                    1,
                    {0x0A0B},
                    {0x01, 0x10, 0x00, 0x20, 0x00, 0x01, 0x02, 0x0A, 0x0B, 0xE6, 0x57}},
        RequestCase{{"UnitAbove255SendsLowByte"}, 257, 0, 1, {}, {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}},
        RequestCase{{"ReadTheMost"}, 1, 0, 127, {}, {0x01, 0x03, 0x00, 0x00, 0x00, 0x7F, 0x04, 0x2A}},
        RequestCase{{"ReadBeyondTheMostIsNotBuilt"}, 1, 0, 128, {}, {}}),
    kCaseName);

// The usual check value is 0x4B37. Of returns it with its bytes swapped, so the high half is the
// byte sent first. For length 0 the null pointer must not be read, and the starting value 0xFFFF
// comes back.
TEST(Crc, PublishedCheckValueLowByteFirst) {
    const std::string digits = "123456789";
    EXPECT_EQ(CSumCRC::Of(reinterpret_cast<const std::uint8_t*>(digits.data()), 9), 0x374B);
    EXPECT_EQ(CSumCRC::Of(nullptr, 0), 0xFFFF);
}

// Reflection mirrors the lowest bits up to the width: in 8 bits, 0x01 moves from bit 0 to bit 7
// and gives 0x80. The low four bits of 0x1F0 are zero, so the result is 0 whatever stands above
// them.
TEST(Crc, ReflectDropsBitsAtAndAboveWidth) {
    EXPECT_EQ(CSumCRC::Reflect(0x8005, 16), 0xA001);
    EXPECT_EQ(CSumCRC::Reflect(0x01, 8), 0x80);
    EXPECT_EQ(CSumCRC::Reflect(0x1F0, 4), 0x0);
}

struct ReplyCase : NamedCase {
    Bytes bytes;
    int count;  // registers requested; -1: a write reply
    bool valid;
};

class ReplyValidation : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyValidation, AcceptsOnlyWhatTheRulesAccept) {
    const auto& c = GetParam();
    FrameBuffer reply = Frame(c.bytes);
    const bool valid =
        c.count < 0 ? ValidateWriteReply(reply, c.bytes.size()) : ValidateReadReply(reply, c.count, c.bytes.size());
    EXPECT_EQ(valid, c.valid);
}

// The register count, not the end of what arrived, places the CRC: the data of two registers ends
// at byte 6, the CRC fills bytes 7 and 8, and later bytes are ignored. An exception carries the
// function with its top bit set, 0x83 for 0x03 and 0x90 for 0x10.
INSTANTIATE_TEST_SUITE_P(
    Rtu, ReplyValidation,
    ::testing::Values(
        ReplyCase{{"ReadTwo"}, {0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x14, 0xDA, 0x3E}, 2, true},
        ReplyCase{{"OtherUnitAddressStillValid"}, {0x07, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x14, 0xBC, 0x3E}, 2, true},
        ReplyCase{{"ExtraBytesAfterCrc"}, {0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x14, 0xDA, 0x3E, 0x55, 0x66}, 2, true},
        ReplyCase{{"BadCrc"}, {0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x14, 0xDA, 0x3F}, 2, false},
        ReplyCase{{"ExceptionToRead"}, {0x01, 0x83, 0x02, 0xC0, 0xF1}, 2, false},
        ReplyCase{{"CutBeforeCrc"}, {0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x14, 0xDA}, 2, false},
        // The missing last CRC byte is 0x00, as the zeroed buffer behind the cut reads:
        // only the count of bytes received tells this reply from a whole one.
        ReplyCase{{"CutBeforeALastCrcByteOfZero"}, {0x01, 0x03, 0x02, 0x00, 0xF0, 0xB8}, 1, false},
        ReplyCase{{"WholeWithALastCrcByteOfZero"}, {0x01, 0x03, 0x02, 0x00, 0xF0, 0xB8, 0x00}, 1, true},
        ReplyCase{{"CountBeyondTheByteCount"}, {0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x14, 0xDA, 0x3E}, 128, false},
        ReplyCase{{"WriteEcho"}, {0x01, 0x10, 0x00, 0x20, 0x00, 0x01, 0x00, 0x03}, -1, true},
        ReplyCase{{"ExceptionToWrite"}, {0x01, 0x90, 0x02, 0xCD, 0xC1}, -1, false}),
    kCaseName);

TEST(ReplyValidation, WritesComputedCrcAndLengthBack) {
    FrameBuffer reply = Frame({0x01, 0x03, 0x02, 0x12, 0x34, 0xB5, 0x33});
    ASSERT_TRUE(ValidateReadReply(reply, 1, 7));
    // Three header bytes, two data bytes and two CRC bytes make 7.
    EXPECT_EQ(reply[kFrameLengthByte], 7);
    EXPECT_EQ(ReplyWord(reply, 0), 0x1234);
}

TEST(ReplyValidation, ReadOf127RegistersReachesPastWhatTheLengthByteDescribes) {
    std::vector<std::uint16_t> values(127);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(1000 + i);
    const Bytes wire = RtuReadReply(1, values);
    ASSERT_EQ(wire.size(), 259u);
    FrameBuffer reply = Frame(wire);
    ASSERT_TRUE(ValidateReadReply(reply, 127, wire.size()));
    EXPECT_EQ(ReplyWord(reply, 126), 1126);
    // 259 does not fit in a byte. The stored length stops at 255 instead of wrapping to 3, so it
    // cannot tell where such a reply ends.
    EXPECT_EQ(reply[kFrameLengthByte], 255);
    // Validation writes into the buffer, so the damaged reply starts from a fresh copy and differs
    // from the wire in one data bit.
    reply = Frame(wire);
    reply[200] ^= 1;
    EXPECT_FALSE(ValidateReadReply(reply, 127, wire.size()));
}

// Word n lies in bytes 3 + 2n and 4 + 2n. Word 509 ends at byte 1022, still inside the buffer;
// word 510 would need byte 1024.
TEST(ReplyWord, OutsideTheBufferReadsZero) {
    FrameBuffer reply{};
    reply.fill(0xFF);
    EXPECT_EQ(ReplyWord(reply, 509), 0xFFFF);
    EXPECT_EQ(ReplyWord(reply, 510), 0);
    EXPECT_EQ(ReplyWord(reply, -1), 0);
}

struct TcpCase : NamedCase {
    std::uint8_t function;
    int first;
    std::vector<std::uint16_t> values;
    int count;
    Bytes wire;
};

class TcpFraming : public ::testing::TestWithParam<TcpCase> {};

TEST_P(TcpFraming, BuildsTheExactBytes) {
    const auto& c = GetParam();
    FrameBuffer frame{};
    // For the read case values is empty, so its data pointer must not be dereferenced although
    // count is 32.
    const std::size_t length = BuildTcpRequest(frame, c.function, 1, c.first, c.count, c.values.data());
    EXPECT_EQ(Head(frame, length), c.wire);
}

// The sixth byte counts the bytes after it, and no CRC follows. A read has 6, a write 7 plus two
// for each register, so ten registers give 27, which is 0x1B.
INSTANTIATE_TEST_SUITE_P(
    Tcp, TcpFraming,
    ::testing::Values(
        TcpCase{{"ReadPollBlock"}, 3, 0, {}, 32, {0, 0, 0, 0, 0, 6, 1, 3, 0, 0, 0, 0x20}},
        TcpCase{{"WriteOne"}, 16, 32, {0x0A0B}, 1, {0, 0, 0, 0, 0, 9, 1, 0x10, 0, 0x20, 0, 1, 2, 0x0A, 0x0B}},
        TcpCase{{"WriteParameterBlock"},
                16,
                22,
                {1, 3, 3, 30, 21, 192, 168, 1, 100, 3456},
                10,
                {0x00, 0x00, 0x00, 0x00, 0x00, 0x1B, 0x01, 0x10, 0x00, 0x16, 0x00, 0x0A, 0x14, 0x00, 0x01, 0x00, 0x03,
                 0x00, 0x03, 0x00, 0x1E, 0x00, 0x15, 0x00, 0xC0, 0x00, 0xA8, 0x00, 0x01, 0x00, 0x64, 0x0D, 0x80}}),
    kCaseName);

}  // namespace

namespace {

TEST(Crc, SharedTablesEqualTablesBuiltPerFrame) {
    std::uint16_t table[256];
    std::uint8_t high[256], low[256];
    CSumCRC::BuildTable(table);
    CSumCRC::SplitTable(table, high, low);
    EXPECT_EQ(table[1], 0xC0C1);  // the standard reflected table
    EXPECT_EQ(table[255], 0x4040);
    std::uint8_t bytes[255];
    for (int i = 0; i < 255; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // The length parameter is one byte wide, so 255 is the longest input. Length 0 checks that
    // both ways start from the same value.
    for (int length : {0, 1, 8, 254, 255})
        EXPECT_EQ(CSumCRC::Of(bytes, static_cast<std::uint8_t>(length)),
                  CSumCRC::Compute(bytes, static_cast<std::uint8_t>(length), high, low));
}

}  // namespace
}  // namespace kalvio::test
