/*
 * Translates between Modbus PDU bytes and the Request and Response structs. ParsePdu checks sizes
 * and counts before it reads the fields that depend on them. BuildReplyPdu answers with an
 * exception pair, the registers read, or a write's address and its value or count. Register
 * addresses are not range-checked at this level.
 */
#include "Pdu.h"

#include "Wire.h"

namespace kalvio::sim {

std::uint8_t ParsePdu(const std::uint8_t* pdu, std::size_t size, Request& request) {
    // Clears leftovers of an earlier request. `unit` goes back to 0 as well, so a caller has to
    // set it after parsing.
    request = Request{};
    if (size == 0) return kIllegalFunction;
    request.function = pdu[0];
    switch (request.function) {
        case kReadHolding: {
            if (size != 5) return kIllegalDataValue;
            request.first = GetWord(pdu + 1);
            request.count = GetWord(pdu + 3);
            // The bound is the longer limit of 127; a unit that keeps to 125 must refuse 126 and
            // 127 itself.
            if (request.count < 1 || request.count > kMaxLongReadRegisters) return kIllegalDataValue;
            return kNoException;
        }
        case kWriteSingle: {
            if (size != 5) return kIllegalDataValue;
            request.first = GetWord(pdu + 1);
            request.count = 1;
            request.values = {GetWord(pdu + 3)};
            return kNoException;
        }
        case kWriteMultiple: {
            if (size < 6) return kIllegalDataValue;
            request.first = GetWord(pdu + 1);
            request.count = GetWord(pdu + 3);
            const std::size_t bytes = pdu[5];
            // Byte count, register count and PDU size must agree, which keeps the reads below
            // inside the buffer: 2 registers need a byte count of 4 and a size of 10.
            if (request.count < 1 || request.count > kMaxWriteRegisters || bytes != std::size_t{2} * request.count ||
                size != 6 + bytes)
                return kIllegalDataValue;
            request.values.resize(request.count);
            for (std::size_t i = 0; i < request.count; ++i) request.values[i] = GetWord(pdu + 6 + 2 * i);
            return kNoException;
        }
        default: return kIllegalFunction;
    }
}

std::size_t BuildReplyPdu(const Request& request, const Response& response, std::uint8_t* out) {
    if (response.exception != kNoException) {
        // The high bit marks an exception, so a failed 0x03 is answered as 0x83.
        out[0] = static_cast<std::uint8_t>(request.function | 0x80);
        out[1] = response.exception;
        return 2;
    }
    out[0] = request.function;
    switch (request.function) {
        case kReadHolding: {
            // Capped so that the byte count fits its single byte: 127 registers make 254, while
            // 128 would wrap to 0.
            const std::size_t n =
                response.values.size() > kMaxLongReadRegisters ? kMaxLongReadRegisters : response.values.size();
            out[1] = static_cast<std::uint8_t>(2 * n);
            for (std::size_t i = 0; i < n; ++i) PutWord(out + 2 + 2 * i, response.values[i]);
            return 2 + 2 * n;
        }
        case kWriteSingle:
            PutWord(out + 1, request.first);
            PutWord(out + 3, request.values.empty() ? 0 : request.values[0]);
            return 5;
        default:
            PutWord(out + 1, request.first);
            PutWord(out + 3, request.count);
            return 5;
    }
}

}  // namespace kalvio::sim
