#include "platform/MessageSink.h"

#include <atomic>
#include <cstdio>

namespace kalvio::platform {
namespace {
std::atomic<MessageSink*> installed{nullptr};
}

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) {
    if (MessageSink* sink = installed.load()) return sink->Show(text, buttons);
    std::fprintf(stderr, "kalvio: %s\n", text.c_str());
    return MessageAnswer::Ok;
}

MessageSink* InstallMessageSink(MessageSink* sink) { return installed.exchange(sink); }

}  // namespace kalvio::platform
