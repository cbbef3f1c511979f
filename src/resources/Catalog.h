/*
 * Declares functions that build dialogs, menus and images and return them by value, so each caller
 * owns its result. The number beside each one is its resource number. Dialogs, menus and images
 * draw on one common range of numbers: 146 is absent among the dialogs because it is a menu. A new
 * entry therefore needs a number free in all three groups.
 */
#pragma once
// The builders behind the resource table, one per numbered resource.
#include "platform/ui/Image.h"
#include "platform/ui/Template.h"

namespace kalvio::resources {

ui::DialogTemplate AboutTemplate();               // 100
ui::DialogTemplate IndicatorConsoleTemplate();    // 102
ui::DialogTemplate StartTemplate();               // 129
ui::DialogTemplate SensorConsoleTemplate();       // 130
ui::DialogTemplate ProgressTemplate();            // 132
ui::DialogTemplate UnitStateTemplate();           // 140
ui::DialogTemplate ConnectionTemplate();          // 141
ui::DialogTemplate UnitCountTemplate();           // 142
ui::DialogTemplate UnitIdsTemplate();             // 143
ui::DialogTemplate SerialOptionsTemplate();       // 144
ui::DialogTemplate EthernetOptionsTemplate();     // 145
ui::DialogTemplate PasswordTemplate();            // 147
ui::DialogTemplate AdcWizardTemplate();           // 148
ui::DialogTemplate AdcCodesTemplate();            // 149
ui::DialogTemplate DacCalibrationTemplate();      // 150
ui::DialogTemplate ThresholdsTemplate();          // 151
ui::DialogTemplate DiscreteOutputTestTemplate();  // 152
ui::DialogTemplate DacPercentTestTemplate();      // 153
ui::DialogTemplate RegisterReaderTemplate();      // 156
ui::DialogTemplate RegisterWriterTemplate();      // 157
ui::DialogTemplate DacCurrentTestTemplate();      // 168
ui::DialogTemplate DefaultSettingsTemplate();     // 170
ui::DialogTemplate NewUnitAddressTemplate();      // 171
ui::DialogTemplate TrafficMonitorTemplate();      // 180
ui::DialogTemplate LineScanTemplate();            // 181

ui::MenuTemplate IndicatorConsoleMenu();  // 139
ui::MenuTemplate SensorConsoleMenu();     // 146

// One drawing serves three numbers, which differ only in the colour passed in.
ui::Image LampBitmap(ui::Rgb color);    // 133..135
ui::Image EmptyBoxBitmap();             // 136
ui::Image TickBitmap();                 // 137
ui::Image CrossBitmap();                // 138
ui::Image ProgramPicture();             // 159
ui::Image LegendBitmap(ui::Rgb color);  // 165..167
// The side length in pixels is an argument, so the same icon can be drawn anew at each size needed
// instead of being scaled.
ui::Image ApplicationIcon(int size);    // 128

}  // namespace kalvio::resources
