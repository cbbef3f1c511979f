// Looks numbered resources up; each is built once, on first use, from its builder.
#include <map>

#include "platform/ui/ResourceProvider.h"
#include "resources/Catalog.h"
#include "resources/Resources.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/SharedIds.h"

namespace kalvio::resources {

using namespace ids;

namespace {

const std::map<int, ui::DialogTemplate>& Templates() {
    static const std::map<int, ui::DialogTemplate> templates = [] {
        std::map<int, ui::DialogTemplate> all;
        for (ui::DialogTemplate (*build)() :
             {AboutTemplate,           IndicatorConsoleTemplate,   StartTemplate,
              SensorConsoleTemplate,   ProgressTemplate,           UnitStateTemplate,
              ConnectionTemplate,      UnitCountTemplate,          UnitIdsTemplate,
              SerialOptionsTemplate,   EthernetOptionsTemplate,    PasswordTemplate,
              AdcWizardTemplate,       AdcCodesTemplate,           DacCalibrationTemplate,
              ThresholdsTemplate,      DiscreteOutputTestTemplate, DacPercentTestTemplate,
              RegisterReaderTemplate,  RegisterWriterTemplate,     DacCurrentTestTemplate,
              DefaultSettingsTemplate, NewUnitAddressTemplate,     TrafficMonitorTemplate,
              LineScanTemplate}) {
            ui::DialogTemplate t = build();
            all.emplace(t.id, std::move(t));
        }
        return all;
    }();
    return templates;
}

const std::map<int, ui::MenuTemplate>& Menus() {
    static const std::map<int, ui::MenuTemplate> menus = {{indicator_console::kMenu, IndicatorConsoleMenu()},
                                                          {sensor_console::kMenu, SensorConsoleMenu()}};
    return menus;
}

const std::map<int, ui::Image>& Bitmaps() {
    static const std::map<int, ui::Image> bitmaps = {
        {kGreyLampBitmap, LampBitmap({150, 150, 150})},
        {kGreenLampBitmap, LampBitmap({0, 190, 0})},
        {kRedLampBitmap, LampBitmap({230, 0, 0})},
        {kEmptyBoxBitmap, EmptyBoxBitmap()},
        {kTickBitmap, TickBitmap()},
        {kCrossBitmap, CrossBitmap()},
        {kProgramPicture, ProgramPicture()},
        {kConcentrationLegendBitmap, LegendBitmap({0, 0, 0})},
        {kThreshold2LegendBitmap, LegendBitmap({255, 0, 0})},
        {kThreshold1LegendBitmap, LegendBitmap({255, 130, 6})},
    };
    return bitmaps;
}

template <typename Map>
const typename Map::mapped_type& Find(const Map& map, int id) {
    static const typename Map::mapped_type empty{};
    const auto it = map.find(id);
    return it == map.end() ? empty : it->second;
}

}  // namespace

const ui::DialogTemplate& DialogTemplateById(int id) { return Find(Templates(), id); }
const ui::MenuTemplate& MenuById(int id) { return Find(Menus(), id); }
ui::Image BitmapById(int id) { return Find(Bitmaps(), id); }

ui::Image IconById(int id) {
    static const ui::Image icon = ApplicationIcon(32);
    return id == kProgramIcon ? icon : ui::Image{};
}

std::vector<int> AllDialogTemplateIds() {
    std::vector<int> ids;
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
