#include "link/PendingMessages.h"

#include "platform/MessageSink.h"

void PendingMessages::ShowAll() {
    std::vector<std::string> texts;
    texts.swap(texts_);
    for (const auto& text : texts) kalvio::platform::ShowMessage(text);
}
