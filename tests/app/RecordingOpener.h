#pragma once
#include <filesystem>
#include <vector>

#include "app/DocumentOpener.h"

namespace kalvio::app {

// Stands in for the desktop while it lives: records what would be opened.
class RecordingOpener : public DocumentOpener {
public:
    explicit RecordingOpener(bool succeed) : succeed_(succeed) { previous_ = InstallDocumentOpener(this); }
    ~RecordingOpener() override { InstallDocumentOpener(previous_); }
    bool Open(const std::filesystem::path& document) override {
        opened.push_back(document);
        return succeed_;
    }
    std::vector<std::filesystem::path> opened;

private:
    bool succeed_;
    DocumentOpener* previous_ = nullptr;
};

}  // namespace kalvio::app
