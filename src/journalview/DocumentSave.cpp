/*
 * Asks for a path, has the caller's text made on a worker, then writes it: as PDF through the
 * backend, otherwise as the text itself. The final name and format are settled before the text is
 * made, so a cancelled dialog costs no layout work. The result of the write is then shown to the
 * user.
 */
#include "journalview/DocumentSave.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "language/Language.h"
#include "platform/Calendar.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"
#include "platform/ReplaceFile.h"
#include "readings/ConsoleLog.h"
#include "ui/Backend.h"

namespace kalvio::journalview {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHtmlFilter = "HTML (*.html)";
constexpr const char* kPdfFilter = "PDF (*.pdf)";
constexpr const char* kCsvFilter = "CSV (*.csv)";

// kalvio-report-2026-12-16.html.
fs::path SuggestedFile(const char* stem, const char* extension) {
    const platform::CalendarDate today = platform::Today();
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d-%02d-%02d%s", stem, today.year, today.month, today.day, extension);
    return readings::ConsoleLog::RememberedFolder() / name;
}

// Compares without regard to case, so "A.PDF" has ".pdf"; `extension` must be given in lower case
// and with its dot.
bool HasExtension(const fs::path& file, const std::string& extension) {
    std::string actual = file.extension().string();
    std::transform(actual.begin(), actual.end(), actual.begin(), [](unsigned char c) { return std::tolower(c); });
    return actual == extension;
}

}  // namespace

void SaveDocument(ui::Worker& worker, DocumentFormat format, const DocumentTexts& texts,
                  const std::function<std::string()>& make) {
    ui::Backend& backend = ui::CurrentBackend();
    const bool csv = format == DocumentFormat::Csv;
    const bool writesPdf = !csv && backend.WritesPdf();
    const std::string filter =
        csv ? kCsvFilter : (writesPdf ? std::string(kHtmlFilter) + ";;" + kPdfFilter : kHtmlFilter);
    const auto chosen =
        backend.ChoosePath({ui::PathRequest::Kind::SaveFile, writesPdf ? texts.caption : texts.htmlCaption,
                            SuggestedFile(texts.stem, csv ? ".csv" : ".html"), filter});
    if (!chosen) return;
    fs::path file = *chosen;
    // The typed name decides the format: PDF needs both a backend that writes it and a name ending
    // in .pdf.
    const bool pdf = writesPdf && HasExtension(file, ".pdf");
    if (csv) {
        // Appended, not replaced: "may.v2" becomes "may.v2.csv" and keeps the part after its own
        // dot.
        if (!HasExtension(file, ".csv")) file += ".csv";
    } else if (!pdf && HasExtension(file, ".pdf")) {
        // A PDF name where no PDF is written takes .html.
        file.replace_extension(".html");
    } else if (!pdf && !HasExtension(file, ".html") && !HasExtension(file, ".htm")) {
        file += ".html";
    }
    // Shared with the worker's closure, which fills it; it is read here after the run reports
    // success.
    auto text = std::make_shared<std::string>();
    const bool made = ui::RunOffWindow(worker, [&make, text] { *text = make(); });
    // Without a finished text nothing is written, so a file already at that path stays as it was.
    if (!made) return;
    const int error =
        pdf ? backend.WritePdf(*text, file) : platform::ReplaceFile(file, *text, platform::FileAccess::Document).error;
    if (error)
        platform::ShowMessage(readings::FileFailureMessage(texts.notSaved, file, error));
    else
        platform::ShowInformation(language::Tr(texts.saved) + platform::PathText(file));
}

}  // namespace kalvio::journalview
