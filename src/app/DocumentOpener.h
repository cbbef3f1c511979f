#pragma once
#include <filesystem>

namespace kalvio::app {

// Opens a document with the viewer the desktop has for it.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // False when no viewer could be started for it.
    virtual bool Open(const std::filesystem::path& document) = 0;
};

// The desktop's default opener: on Windows the shell's "open" of the document; elsewhere
// xdg-open, started directly with the path as its one argument, never through a shell,
// so no file name can turn into a command.
class DesktopOpener : public DocumentOpener {
public:
    bool Open(const std::filesystem::path& document) override;
};

// The opener in use; the desktop's unless another was installed.
DocumentOpener& CurrentDocumentOpener();
// Installs `opener` (nullptr restores the desktop's); returns the previous one.
DocumentOpener* InstallDocumentOpener(DocumentOpener* opener);

}  // namespace kalvio::app
