// Whatever a unit sends, reply handling stays inside the frame buffer.
#include <cstddef>
#include <cstdint>

#include "link/Frame.h"
#include "link/TcpFrame.h"

using namespace kalvio::link;

// Every result below is summed and thrown away: only the memory accesses matter, so a run fails
// just when the fuzzer's own checks stop it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the count, 0 to 129 (255 gives 125).
    const int count = data[0] % 130;  // a few counts past the largest legal read
    ++data;
    --size;
    FrameBuffer reply{};
    // Copies no more than the input holds, and no more than kFrameLengthByte.
    const std::size_t copied = size < kFrameLengthByte ? size : kFrameLengthByte;
    std::copy(data, data + copied, reply.begin());
    volatile std::uint32_t sink = 0;
    sink = sink + ValidateReadReply(reply, count, copied);
    sink = sink + ValidateWriteReply(reply, copied);
    // Runs from -1 up to count itself, so even a count of 0 asks for two words.
    for (int k = -1; k <= count; ++k) sink = sink + ReplyWord(reply, k);

    FrameBuffer unwrapped{};
    const std::size_t placed = UnwrapTcpReply(data, size, unwrapped);
    // High byte first: 0x01 0x2C gives 300.
    const int first = size > 1 ? data[0] << 8 | data[1] : 0;
    sink = sink + TcpReplyLength(data, size) + IsTcpReadReply(unwrapped, placed, count) +
           IsTcpWriteReply(unwrapped, placed, first, count) + IsTcpException(unwrapped, placed, 3);
    return 0;
}
