// Looks numbered resources up; each is built once, on first use, from its builder.
#include <functional>
#include <map>
#include <vector>

#include "ui/ResourceProvider.h"
#include "resources/Registration.h"
#include "resources/Resources.h"
#include "resources/ids/SharedIds.h"

namespace kalvio::resources {

using namespace ids;

namespace {

// Gathers builders while static objects are constructed, then builds each kind of resource into a
// map on its first lookup and answers by id from that map. The builder lists are function-local
// statics, so they exist whichever source file's registration runs first. InstallResources hands
// the lookup functions to the window layer.
std::vector<ui::DialogTemplate (*)()>& DialogBuilders() {
    static std::vector<ui::DialogTemplate (*)()> builders;
    return builders;
}
std::map<int, ui::MenuTemplate (*)()>& MenuBuilders() {
    static std::map<int, ui::MenuTemplate (*)()> builders;
    return builders;
}
std::map<int, std::function<ui::Image()>>& BitmapBuilders() {
    static std::map<int, std::function<ui::Image()>> builders;
    return builders;
}

// Every table is built whole on its first use, after all registrations (made before
// main) are in, and never changes after.
const std::map<int, ui::DialogTemplate>& Templates() {
    // The initialiser runs once, so a builder registered after the first lookup would never be
    // seen.
    static const std::map<int, ui::DialogTemplate> templates = [] {
        std::map<int, ui::DialogTemplate> all;
        for (const auto build : DialogBuilders()) {
            ui::DialogTemplate t = build();
            // The key comes from the built template, as dialog registrations carry no id. If two
            // share an id, emplace keeps the one registered first.
            all.emplace(t.id, std::move(t));
        }
        return all;
    }();
    return templates;
}

template <typename Item, typename Builders>
std::map<int, Item> BuildAll(const Builders& builders) {
    std::map<int, Item> all;
    for (const auto& [id, build] : builders) all.emplace(id, build());
    return all;
}

const std::map<int, ui::MenuTemplate>& Menus() {
    static const std::map<int, ui::MenuTemplate> menus = BuildAll<ui::MenuTemplate>(MenuBuilders());
    return menus;
}

const std::map<int, ui::Image>& Bitmaps() {
    static const std::map<int, ui::Image> bitmaps = BuildAll<ui::Image>(BitmapBuilders());
    return bitmaps;
}

template <typename Map>
const typename Map::mapped_type& Find(const Map& map, int id) {
    // One empty item per map type, static so that the returned reference stays valid.
    static const typename Map::mapped_type empty{};
    const auto it = map.find(id);
    return it == map.end() ? empty : it->second;
}

}  // namespace

DialogRegistration::DialogRegistration(ui::DialogTemplate (*build)()) { DialogBuilders().push_back(build); }
MenuRegistration::MenuRegistration(int id, ui::MenuTemplate (*build)()) { MenuBuilders().emplace(id, build); }
BitmapRegistration::BitmapRegistration(int id, std::function<ui::Image()> build) {
    BitmapBuilders().emplace(id, std::move(build));
}

const ui::DialogTemplate& DialogTemplateById(int id) { return Find(Templates(), id); }
const ui::MenuTemplate& MenuById(int id) { return Find(Menus(), id); }
// Returns a copy, where templates and menus are returned by reference.
ui::Image BitmapById(int id) { return Find(Bitmaps(), id); }

ui::Image IconById(int id) {
    // Drawn at 32 pixels on the first call, whatever id is asked for.
    static const ui::Image icon = ApplicationIcon(32);
    return id == kProgramIcon ? icon : ui::Image{};
}

std::vector<int> AllDialogTemplateIds() {
    std::vector<int> ids;
    // Builds the templates if needed; the map yields the ids in ascending order.
    for (const auto& entry : Templates()) ids.push_back(entry.first);
    return ids;
}

void InstallResources() {
    ui::ResourceProvider provider;
    provider.dialogTemplate = DialogTemplateById;
    provider.menu = MenuById;
    provider.string = StringById;
    provider.bitmap = BitmapById;
    provider.icon = IconById;
    provider.dialogIds = AllDialogTemplateIds;
    ui::InstallResources(provider);
}

}  // namespace kalvio::resources
