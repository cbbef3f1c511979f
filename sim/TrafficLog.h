#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Every request and reply the simulator sees or sends, time-stamped, for people (a
// text stream) and for tests (entries they read back).
namespace kalvio::sim {

enum class Direction { Received, Sent, Note };

// How Echo writes: a line of text per entry, or a pcapng capture of the frames.
enum class EchoFormat { Text, Capture };

struct TrafficEntry {
    double seconds = 0.0;  // since the simulator started
    std::string channel;   // "rtu", "tcp#1", ...
    Direction direction = Direction::Note;
    std::vector<std::uint8_t> bytes;
    std::string note;
};

// "0.012345 rtu rx 01 03 00 00 00 20 44 12"
std::string FormatEntry(const TrafficEntry& entry);
std::string Hex(const std::vector<std::uint8_t>& bytes);

class TrafficLog {
public:
    TrafficLog();

    void Add(const std::string& channel, Direction direction, std::vector<std::uint8_t> bytes, std::string note = {});
    void Note(const std::string& channel, std::string note) { Add(channel, Direction::Note, {}, std::move(note)); }

    std::vector<TrafficEntry> Entries() const;
    void Clear();
    // Waits until at least `count` entries of `direction` are logged; false on time-out.
    bool WaitFor(Direction direction, std::size_t count, std::chrono::milliseconds timeout) const;

    // Also writes each entry as a line to `stream` (not owned; null stops it), or with
    // EchoFormat::Capture each frame as a packet of a capture started there.
    void Echo(std::FILE* stream, EchoFormat format = EchoFormat::Text);
    double Now() const;

private:
    const std::chrono::steady_clock::time_point start_;
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::deque<TrafficEntry> entries_;
    std::FILE* echo_ = nullptr;
    EchoFormat format_ = EchoFormat::Text;
    std::int64_t startMicros_ = 0;  // wall clock at start_, for the capture's time stamps
};

}  // namespace kalvio::sim
