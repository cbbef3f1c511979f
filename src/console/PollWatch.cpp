/*
 * Words the link line of a polling console and waits for a lost port. A worker holds a Cycle
 * around its exchanges, then calls Succeeded or Failed, which share the times of the last good and
 * last failed cycle. Outside watch mode the line stays empty except for a lost port or a unit that
 * gives no reply.
 */
#include "console/PollWatch.h"

#include <cstdio>
#include <ctime>

#include "link/LinkMessages.h"
#include "platform/DeviceWatch.h"
#include "platform/LocalTime.h"
#include "platform/MessageSink.h"
#include "platform/SerialPortList.h"

namespace kalvio::console {

namespace {

constexpr const char* kWatchPrefix = "Наблюдение: ";
constexpr const char* kLive = "связь есть, последнее чтение в ";
constexpr const char* kStale = "значения устарели, последнее чтение в ";
constexpr const char* kNeverRead = "значения не прочитаны ни разу";
constexpr const char* kLastFailure = "; последний сбой в ";
constexpr const char* kFailureAt = ". Сбой в ";
constexpr const char* kEndWatchQuestion = "Идёт наблюдение. Прекратить опрос и закрыть окно?";
constexpr const char* kResumes = " Опрос возобновится сам, когда порт вернётся.";

std::string TimeText(PollWatch::Clock::time_point at) {
    const std::tm local = platform::ToLocalTime(PollWatch::Clock::to_time_t(at)).fields;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace

const char* const PollWatch::kSilentHint =
    "Прибор не отвечает: проверьте номер блока и скорость (\"Соединить...\") или \"Поиск устройств...\".";

PollWatch::Cycle::~Cycle() {
    // Runs before held_ is destroyed, so in watch mode the texts are already taken out when the
    // report ends. Why() has to be asked while the Cycle still exists.
    if (drop_) held_.TakeTexts();
}

std::string PollWatch::Cycle::Why() const { return held_.WhyOr(""); }

std::string PollWatch::Succeeded(Clock::time_point at) {
    stale_ = false;
    lastGood_ = at;
    if (!watch_) return {};
    std::string line = std::string(kWatchPrefix) + kLive + TimeText(at);
    // The last failure stays on the line after polling recovers, so one at 03:12:40 can still be
    // read in the morning.
    if (lastFailure_) line += kLastFailure + TimeText(*lastFailure_) + ": " + lastWhy_;
    return line;
}

std::string PollWatch::Failed(Clock::time_point at, const std::string& why, bool lost) {
    stale_ = true;
    lastFailure_ = at;
    lastWhy_ = why;
    std::string line;
    // kFailureAt brings the full stop that ends the part before it. In watch mode, before any good
    // reading, the line says that the values were never read.
    if (watch_) {
        line = std::string(kWatchPrefix) + (lastGood_ ? kStale + TimeText(*lastGood_) : kNeverRead) + kFailureAt +
               TimeText(at) + ": " + why;
    } else if (lost) {
        line = why;
    }
    // The failure's reason is a sentence of its own before what follows it.
    if (!line.empty() && line.back() != '.') line += '.';
    if (lost) return line + kResumes;
    // The line is empty here only outside watch mode, and then the hint stands alone.
    if (why == link::link_text::kNoReply) return line.empty() ? kSilentHint : line + " " + kSilentHint;
    return line;
}

bool MayEndWatch(bool watching) {
    return !watching ||
           platform::ShowMessage(kEndWatchQuestion, platform::MessageButtons::OkCancel) == platform::MessageAnswer::Ok;
}

bool WaitForPort(const link::PortPlace& place, const std::atomic<bool>& run, std::chrono::milliseconds recheck) {
    platform::DeviceWatch watch(platform::DeviceRoot());
    // The port is looked at before the first wait, so one already back returns at once. A cleared
    // run is noticed only when the wait ends, and gives false even if the port has returned by
    // then.
    while (run) {
        if (link::PortBack(place)) return true;
        watch.WaitForChange(recheck);
    }
    return false;
}

}  // namespace kalvio::console
