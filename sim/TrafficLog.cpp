/*
 * Keeps a bounded list of time-stamped frames and notes, and copies new ones to a stream when one
 * is set. Entries come in through Add, which stamps, echoes and stores them and then wakes
 * WaitFor. One mutex covers the list and the echo settings, so threads can add while another reads
 * the list or switches the stream.
 */
#include "TrafficLog.h"

#include <algorithm>

#include "Capture.h"

namespace kalvio::sim {

namespace {
// Keeps a long run's memory bounded; tests read far fewer.
constexpr std::size_t kMaxEntries = 100000;
}  // namespace

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (auto b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A note is set off by # only when bytes stand before it: bytes 01 03 with the note late give
// "0.012345 rtu rx 01 03  # late", the note alone "0.012345 rtu -- late".
std::string FormatEntry(const TrafficEntry& e) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.6f", e.seconds);
    const char* dir = e.direction == Direction::Received ? "rx" : e.direction == Direction::Sent ? "tx" : "--";
    std::string line = std::string(stamp) + " " + e.channel + " " + dir;
    if (!e.bytes.empty()) line += " " + Hex(e.bytes);
    if (!e.note.empty()) line += (e.bytes.empty() ? " " : "  # ") + e.note;
    return line;
}

TrafficLog::TrafficLog() : start_(std::chrono::steady_clock::now()) {}

double TrafficLog::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void TrafficLog::Add(const std::string& channel, Direction direction, std::vector<std::uint8_t> bytes,
                     std::string note) {
    // Stamped before the lock is taken, so waiting for it does not shift the time; entries of two
    // threads may therefore be stored slightly out of time order.
    TrafficEntry e{Now(), channel, direction, std::move(bytes), std::move(note)};
    std::lock_guard lock(mutex_);
    if (echo_ && format_ == EchoFormat::Text) {
        std::fprintf(echo_, "%s\n", FormatEntry(e).c_str());
        std::fflush(echo_);
    } else if (echo_ && e.direction != Direction::Note && !e.bytes.empty()) {
        // Entry times count from start_, packets carry wall-clock time: 1.5 s becomes startMicros_
        // + 1500000. Notes and entries without bytes make no packet.
        const auto micros = startMicros_ + static_cast<std::int64_t>(e.seconds * 1e6);
        const std::string packet =
            CapturePacket(micros, e.channel.rfind("tcp", 0) == 0, e.direction == Direction::Received, e.bytes);
        std::fwrite(packet.data(), 1, packet.size(), echo_);
        std::fflush(echo_);
    }
    entries_.push_back(std::move(e));
    // The oldest entry makes room, so WaitFor counts only what is still held.
    if (entries_.size() > kMaxEntries) entries_.pop_front();
    added_.notify_all();
}

std::vector<TrafficEntry> TrafficLog::Entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

void TrafficLog::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// Entries already logged since the last Clear count too, so this may return at once. The wait
// releases the mutex, which lets Add go on.
bool TrafficLog::WaitFor(Direction direction, std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const TrafficEntry& e) {
                   return e.direction == direction;
               })) >= count;
    });
}

void TrafficLog::Echo(std::FILE* stream, EchoFormat format) {
    std::lock_guard lock(mutex_);
    echo_ = stream;
    format_ = format;
    if (!stream || format != EchoFormat::Capture) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Now() is taken off again because the stream may be set long after start_, while entry times
    // still count from there. The header goes out under the same lock, ahead of the first packet.
    startMicros_ =
        std::chrono::duration_cast<std::chrono::microseconds>(now).count() - static_cast<std::int64_t>(Now() * 1e6);
    const std::string header = CaptureHeader();
    std::fwrite(header.data(), 1, header.size(), stream);
    std::fflush(stream);
}

}  // namespace kalvio::sim
