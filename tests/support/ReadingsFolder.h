#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/WallClock.h"

namespace kalvio::test {

// A clock the test sets; installed for its lifetime. Each reading may step it on.
class SetClock : public platform::WallClock {
public:
    SetClock() : previous_(platform::InstallWallClock(this)) {}
    ~SetClock() override { platform::InstallWallClock(previous_); }
    void Set(std::chrono::system_clock::time_point time, std::chrono::milliseconds step = {}) {
        std::lock_guard lock(mutex_);
        time_ = time;
        step_ = step;
    }
    std::chrono::system_clock::time_point Now() override {
        std::lock_guard lock(mutex_);
        const auto now = time_;
        time_ += step_;
        return now;
    }

private:
    WallClock* previous_;
    std::mutex mutex_;
    std::chrono::system_clock::time_point time_{};
    std::chrono::milliseconds step_{};
};

// A local time in the zone the fixture sets (UTC+3, no summer time).
inline std::chrono::system_clock::time_point MoscowTime(int year, int month, int day, int hour, int minute, int second,
                                                        int millis = 0) {
    using namespace std::chrono;
    const auto date = sys_days{std::chrono::year{year} / month / day};
    return system_clock::time_point{date + hours{hour - 3} + minutes{minute} + seconds{second} + milliseconds{millis}};
}

// A scratch folder for the files, and a fixed time zone for their time stamps.
class ReadingsFolder {
public:
    ReadingsFolder() {
        ::setenv("TZ", "MSK-3", 1);
        ::tzset();
    }
    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> Lines(const std::filesystem::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    TempFolder scratch{"readings"};
    std::filesystem::path folder = scratch.Path();
};

class ReadingsFolderTest : public ::testing::Test, protected ReadingsFolder {};

}  // namespace kalvio::test
