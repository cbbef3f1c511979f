/*
 * Keeps one process-wide table of lookup functions and the message box title behind one mutex.
 * Lookups copy the table and call its entry with the mutex released, so an entry may itself call
 * back into these functions.
 */
#include "ui/ResourceProvider.h"

#include <mutex>

namespace kalvio::ui {
namespace {
std::mutex mutex;
ResourceProvider provider;
std::string title = "Kalvio";
}  // namespace

void InstallResources(const ResourceProvider& p) {
    std::lock_guard lock(mutex);
    provider = p;
}

ResourceProvider Resources() {
    std::lock_guard lock(mutex);
    return provider;
}

const MenuTemplate* FindMenu(int id) {
    const ResourceProvider p = Resources();
    if (id == 0 || p.menu == nullptr) return nullptr;
    return &p.menu(id);
}

Image FindBitmap(int id) {
    const ResourceProvider p = Resources();
    if (id == 0 || p.bitmap == nullptr) return {};
    return p.bitmap(id);
}

Image FindIcon(int id) {
    const ResourceProvider p = Resources();
    if (id == 0) return {};
    // An icon entry that is set decides alone: an empty image from it is not looked up again as a
    // bitmap.
    if (p.icon != nullptr) return p.icon(id);
    return FindBitmap(id);
}

std::string ApplicationTitle() {
    std::lock_guard lock(mutex);
    return title;
}

void SetApplicationTitle(std::string t) {
    std::lock_guard lock(mutex);
    title = std::move(t);
}

}  // namespace kalvio::ui
