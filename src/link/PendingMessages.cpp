/*
 * Hands the held texts to HeldReport in the order they were added.
 */
#include "link/PendingMessages.h"

#include "link/HeldReport.h"

namespace kalvio::link {

void PendingMessages::ShowAll() {
    std::vector<std::string> texts;
    // The list is emptied before anything is shown, so the destructor's call repeats nothing.
    texts.swap(texts_);
    for (const auto& text : texts) HeldReport::Tell(text);
}

}  // namespace kalvio::link
