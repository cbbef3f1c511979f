#pragma once
// The link's classes by name, for headers that only pass a link along.
namespace kalvio::link {
class CConnect;
class CComPort;
}  // namespace kalvio::link
