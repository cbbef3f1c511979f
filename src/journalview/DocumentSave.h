#pragma once
#include <functional>
#include <string>

#include "ui/Worker.h"

namespace kalvio::journalview {

// What a saved document is called and says.
struct DocumentTexts {
    const char* caption;
    const char* htmlCaption;  // where the renderer writes no PDF: says what it writes
    const char* stem;         // of the suggested file name
    const char* saved;
    const char* notSaved;
};

enum class DocumentFormat {
    Report,  // HTML, or PDF where the renderer lays documents out
    Csv,
};

// Asks where, has `make` lay the document out on `worker` (off the window), writes it
// and says how that went. The name suggested is the stem and today's day, in the folder
// the readings logs were last saved to; a file is named for what it holds.
void SaveDocument(ui::Worker& worker, DocumentFormat format, const DocumentTexts& texts,
                  const std::function<std::string()>& make);

}  // namespace kalvio::journalview
