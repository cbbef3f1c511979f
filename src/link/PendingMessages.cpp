#include "link/PendingMessages.h"

#include "platform/MessageSink.h"

namespace kalvio::link {

void PendingMessages::ShowAll() {
    std::vector<std::string> texts;
    texts.swap(texts_);
    for (const auto& text : texts) kalvio::platform::ShowMessage(text);
}

}  // namespace kalvio::link
