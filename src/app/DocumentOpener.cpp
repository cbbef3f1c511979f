/*
 * Keeps one replaceable document opener for the whole program.
 */
#include "app/DocumentOpener.h"

#include <atomic>

namespace kalvio::app {

namespace {

DesktopOpener desktopOpener;
// Not owned: an installed opener must stay alive until it is replaced.
std::atomic<DocumentOpener*> installed{nullptr};

}  // namespace

DocumentOpener& CurrentDocumentOpener() {
    DocumentOpener* opener = installed.load();
    return opener != nullptr ? *opener : desktopOpener;
}

DocumentOpener* InstallDocumentOpener(DocumentOpener* opener) { return installed.exchange(opener); }

}  // namespace kalvio::app
