#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Pdu.h"

// Modbus TCP on the server side: the 7-byte header before every PDU.
namespace kalvio::sim {

constexpr std::size_t kMbapSize = 7;

// How much of a request the received bytes hold.
struct TcpFrameSize {
    enum Kind { NeedMore, Complete, Broken } kind = NeedMore;
    std::size_t length = 0;  // for Complete: header and PDU
};

// Broken when the header's length cannot describe a PDU: the stream cannot be resynchronised.
TcpFrameSize TcpRequestSize(const std::uint8_t* bytes, std::size_t have);

struct TcpRequest {
    std::uint16_t transaction = 0;
    std::uint16_t protocol = 0;  // anything but 0 is not Modbus and goes unanswered
    std::uint8_t exception = kNoException;
    Request request;
};

// Parses one complete frame as told by TcpRequestSize.
TcpRequest ParseTcpRequest(const std::uint8_t* bytes, std::size_t length);

// The reply: header with the request's transaction and `unit`, then the PDU.
std::vector<std::uint8_t> BuildTcpReply(const TcpRequest& request, std::uint8_t unit, const Response& response);

}  // namespace kalvio::sim
