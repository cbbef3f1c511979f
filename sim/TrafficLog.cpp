#include "TrafficLog.h"

#include <algorithm>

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
    TrafficEntry e{Now(), channel, direction, std::move(bytes), std::move(note)};
    std::lock_guard lock(mutex_);
    if (echo_) {
        std::fprintf(echo_, "%s\n", FormatEntry(e).c_str());
        std::fflush(echo_);
    }
    entries_.push_back(std::move(e));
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

bool TrafficLog::WaitFor(Direction direction, std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const TrafficEntry& e) {
                   return e.direction == direction;
               })) >= count;
    });
}

void TrafficLog::Echo(std::FILE* stream) {
    std::lock_guard lock(mutex_);
    echo_ = stream;
}

}  // namespace kalvio::sim
