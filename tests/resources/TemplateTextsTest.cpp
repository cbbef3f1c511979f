// The controls the code addresses: their kind, text and, where fixed, their position.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/Resources.h"

namespace kalvio::test {

using namespace resources;
namespace {

using ui::ControlKind;
using ui::ControlTemplate;

// Checks the dialog templates against tables of literal values: captions, control kinds, texts,
// flags and places. Find looks a control up by template id and control id and gives null when the
// template has none, while HasLabel serves the labels that share kStaticId and so can be told
// apart by text alone. The tests share no changing state and can run in any order. The pointer
// from Find leads into the template's own control list, so it must not outlive that list.
const ControlTemplate* Find(int templateId, int controlId) {
    const auto& controls = DialogTemplateById(templateId).controls;
    // The first control with the id wins, so a second one with the same id in a template would go
    // unseen by the tests that use Find.
    const auto it = std::find_if(controls.begin(), controls.end(), [&](auto& c) { return c.id == controlId; });
    return it == controls.end() ? nullptr : &*it;
}

// One match is enough, so a label that occurs twice passes just like one that occurs once. The
// whole text is compared, blanks included: "Порог 2 " does not match "Порог 2".
bool HasLabel(int templateId, const std::string& text) {
    const auto& controls = DialogTemplateById(templateId).controls;
    return std::any_of(controls.begin(), controls.end(),
                       [&](auto& c) { return c.id == ui::kStaticId && c.text == text; });
}

struct Captioned {
    int templateId;
    const char* caption;
};

TEST(TemplateCaptions, AreExactlyAsQuoted) {
    // Trailing, doubled and absent blanks are part of the expected caption, as in the row of 148
    // with two blanks before АЦП. Tidying a row here makes the test demand a different caption.
    const Captioned table[] = {
        {100, "About Kalvio "},
        {102, "ДЕКТА 03 - Kalvio"},
        {129, "Kalvio 1.1.4"},
        {130, "ДЕКТА 05 / БС-К4 - Kalvio 1.1.4"},
        {132, "Подключение "},
        {140, "Состояние устройства"},
        {141, "Соединение - Kalvio"},
        {142, "Конфигурация - Kalvio"},
        {143, "Конфигурация -Ввод ID- Kalvio"},
        {145, "Опции подключения БИ - Kalvio"},
        {147, "Ввод пароля"},
        {148, "Калибровка  АЦП - Kalvio"},
        {149, "Текущий код АЦП - Kalvio"},
        {150, "Калибровка ЦАП - Kalvio"},
        {151, "Установка порогов - Kalvio"},
        {152, "Тест дискретных выходов - Kalvio"},
        {153, "Тест ЦАП - Kalvio"},
        {156, "Чтение регистров  - Kalvio"},
        {157, "Запись - Kalvio"},
        {168, "Тест ЦАП - Kalvio"},
        {170, "Настройки по умолчанию - Kalvio 1.0"},
        {171, "Запись адреса 25 БС- Kalvio"},
    };
    // A wrong caption does not end the loop; the template id in the message tells which row
    // failed.
    for (const Captioned& row : table)
        EXPECT_EQ(DialogTemplateById(row.templateId).caption, row.caption) << row.templateId;
}

// The key is the pair of ids, because control ids recur across templates: 1033 occurs in 143, 145
// and 151, each time as another field.
struct Addressed {
    int templateId;
    int id;
    ControlKind kind;
    const char* text;
};

TEST(AddressedControls, HaveTheirKindAndText) {
    // An empty text is an expectation too: such a control must start without text. Digits are
    // compared as text, so " 0" of 171/1163 and "0" of 130/1052 are different values.
    const Addressed table[] = {
        {129, 1003, ControlKind::Radio, "БИ - К4"},
        {129, 1002, ControlKind::Radio, "ДЕКТА 05 / БС-К4"},
        {129, 1000, ControlKind::DefaultButton, "Применить"},
        {129, 1001, ControlKind::Button, "Отмена"},
        {100, 1, ControlKind::DefaultButton, "OK"},
        {130, 1088, ControlKind::Static, ""},
        {130, 1089, ControlKind::BlackFrame, ""},
        {130, 1090, ControlKind::ScrollBar, ""},
        {130, 1156, ControlKind::Button, "Корректировка нуля"},
        {130, 1052, ControlKind::Static, "0"},
        {130, 1049, ControlKind::Static, "1"},
        {130, 1079, ControlKind::Static, "24"},
        {130, 1053, ControlKind::Static, "10"},
        {130, 1059, ControlKind::Static, "50"},
        {132, 1037, ControlKind::Static, "Идет подключение к устройству"},
        {132, 1017, ControlKind::Progress, ""},
        {140, 1, ControlKind::DefaultButton, "OK"},
        {141, 1027, ControlKind::Radio, "COM порт"},
        {141, 1028, ControlKind::Radio, "IP адрес"},
        {141, 1021, ControlKind::ComboEdit, ""},
        {141, 1022, ControlKind::ComboEdit, ""},
        {141, 1023, ControlKind::Edit, ""},
        {141, 1029, ControlKind::IpAddress, ""},
        {141, 1025, ControlKind::Edit, ""},
        {141, 1024, ControlKind::Edit, ""},
        {141, 1020, ControlKind::DefaultButton, "Применить"},
        {141, 2, ControlKind::Button, "Выход"},
        {142, 1030, ControlKind::Edit, ""},
        {142, 1031, ControlKind::DefaultButton, "Применить"},
        {142, 2, ControlKind::Button, "Выход"},
        {143, 1035, ControlKind::Static, "1"},
        {143, 1033, ControlKind::Edit, ""},
        {143, 1032, ControlKind::DefaultButton, "Применить"},
        {143, 1036, ControlKind::Button, "Выход"},
        {144, 1048, ControlKind::Static, "Скорость передачи"},
        {144, 1047, ControlKind::Static, "Адрес устройства"},
        {144, 1040, ControlKind::ComboEdit, ""},
        {144, 1042, ControlKind::Edit, ""},
        {144, 1041, ControlKind::DefaultButton, "Применить"},
        {144, 2, ControlKind::Button, "Отменить"},
        {145, 1043, ControlKind::IpAddress, ""},
        {145, 1044, ControlKind::IpAddress, ""},
        {145, 1045, ControlKind::IpAddress, ""},
        {145, 1033, ControlKind::Edit, ""},
        {145, 1046, ControlKind::DefaultButton, "Применить"},
        {145, 2, ControlKind::Button, "Отменить"},
        {147, 1136, ControlKind::Static, "Введите пароль"},
        {147, 1117, ControlKind::Edit, ""},
        {147, 1118, ControlKind::DefaultButton, "OK"},
        {147, 2, ControlKind::Button, "Выход"},
        {148, 1119, ControlKind::Static, "Введите количество точек (от 1 до 4)"},
        {148, 1120, ControlKind::Edit, ""},
        {148, 1121, ControlKind::DefaultButton, "Применить"},
        {148, 1138, ControlKind::Button, "Выход"},
        {149, 1127, ControlKind::Static, "1"},
        {149, 1122, ControlKind::Static, "0"},
        {149, 1125, ControlKind::Static, "0"},
        {149, 1126, ControlKind::DefaultButton, "Применить"},
        {149, 1139, ControlKind::Button, "Выход"},
        {150, 1129, ControlKind::Static, "4 мА"},
        {150, 1132, ControlKind::Edit, ""},
        {150, 1131, ControlKind::DefaultButton, "->>"},
        {150, 1128, ControlKind::Button, "Применить"},
        {150, 2, ControlKind::Button, "Выход"},
        {151, 1135, ControlKind::Edit, ""},
        {151, 1133, ControlKind::Edit, ""},
        {151, 1134, ControlKind::DefaultButton, "Применить"},
        {151, 1137, ControlKind::Button, "Отменить"},
        {152, 1140, ControlKind::DefaultButton, "Тест"},
        {152, 1141, ControlKind::Button, "Выход"},
        {153, 1145, ControlKind::Static, "0"},
        {153, 1142, ControlKind::DefaultButton, "Тест"},
        {153, 1143, ControlKind::Button, "Выход"},
        {156, 1151, ControlKind::Edit, ""},
        {156, 1146, ControlKind::Edit, ""},
        {156, 1147, ControlKind::ListView, ""},
        {156, 1149, ControlKind::DefaultButton, "Чтение"},
        {156, 1148, ControlKind::Button, "Запись"},
        {156, 1150, ControlKind::Button, "Выход"},
        {157, 1155, ControlKind::Edit, ""},
        {157, 1152, ControlKind::Edit, ""},
        {157, 1153, ControlKind::DefaultButton, "Запись"},
        {157, 1154, ControlKind::Button, "Выход"},
        {168, 1158, ControlKind::Edit, ""},
        {168, 1157, ControlKind::DefaultButton, "Тест"},
        {168, 2, ControlKind::Button, "Отмена"},
        {170, 1159, ControlKind::DefaultButton, "Принять"},
        {170, 1160, ControlKind::Button, "Выход"},
        {171, 1163, ControlKind::Static, " 0"},
        {171, 1164, ControlKind::Edit, ""},
        {171, 1162, ControlKind::DefaultButton, "Записать"},
        {171, 2, ControlKind::Button, "Выход"},
    };
    for (const Addressed& row : table) {
        const ControlTemplate* c = Find(row.templateId, row.id);
        // A missing control ends the whole test here, since the lines below read through the
        // pointer. A wrong kind or text is only recorded, and the remaining rows are still
        // checked.
        ASSERT_NE(c, nullptr) << row.templateId << "/" << row.id;
        EXPECT_EQ(c->kind, row.kind) << row.templateId << "/" << row.id;
        EXPECT_EQ(c->text, row.text) << row.templateId << "/" << row.id;
    }
}

// Holds no control id, since these labels are sought by text within their template. A row
// therefore says that the label exists, and nothing about its place.
struct Labelled {
    int templateId;
    const char* text;
};

TEST(FixedLabels, AreExactlyAsQuotedBlanksIncluded) {
    const Labelled table[] = {
        {100, "Kalvio Version 1.1.4"},
        {129, "Введите тип устройства"},
        {130, "Концентрация "},
        {130, "(%  НКПР)"},
        {130, "время,  сек"},
        {130, "Порог 2 "},
        {130, "Код АЦП (1 канал)"},
        {140, "Не заданы пороги срабатывания сигнализации (Порог1 и Порог2 )"},
        {140, "Концентрация превышает 50% НКПР"},
        {142, "Введите количество БС"},
        {143, "Номер БС"},
        {143, "Введите ID БС"},
        {149, " точка"},
        {149, "Нажмите \"Принять\" после стабилизации кода"},
        {149, "Текущий код АЦП (2 канал)"},
        {150, "Выход ЦАП"},
        {150, "Задайте код ЦАП"},
        {152, "После нажатия кнопки \"Тест\" должны загореться все индикаторы устройства"},
        {153, "% шкалы"},
        {156, "Начальный регистр"},
        {156, "Количество регистров"},
        {157, "Регистр"},
        {157, "Значение"},
        {168, "Задайте ток от 4  до 20 мА"},
        {170, "После нажатия \"ОК\" будут установлены следующие настройки"},
        {170, "Скорость обмена БИ с  СОМ портом"},
        {170, "Скорость обмена БИ с  БС "},
        {170, "Скорость опроса  БС "},
        {170, "255.255.248.0"},
        {171, "Текущий адрес БС"},
        {171, "Новый адрес БС"},
    };
    // HasLabel gives only true or false, so the message carries the template id and the text
    // sought, in quotes that make blanks at its ends visible.
    for (const Labelled& row : table)
        EXPECT_TRUE(HasLabel(row.templateId, row.text)) << row.templateId << " \"" << row.text << '"';
}

struct Placed {
    int templateId;
    int id;
    int x, y, width, height;
};

TEST(FixedPositions, AreAsGiven) {
    // Some of these places depend on one another. In 130 the small texts lie in rows at y 19, 34
    // and 49, 15 apart, and control 1088 runs from x 43 to 43 + 370 = 413, where the column at 373
    // with width 40 ends as well. Moving one control alone breaks such an alignment.
    const Placed table[] = {
        {130, 1078, 143, 19, 31, 8},   {130, 1080, 143, 34, 25, 8},    {130, 1081, 143, 49, 25, 8},
        {130, 1082, 299, 19, 40, 8},   {130, 1083, 299, 34, 40, 8},    {130, 1084, 299, 49, 40, 8},
        {130, 1085, 373, 19, 40, 8},   {130, 1086, 373, 34, 40, 8},    {130, 1087, 373, 49, 40, 8},
        {130, 1088, 43, 89, 370, 23},  {130, 1089, 33, 127, 394, 128}, {130, 1090, 33, 268, 396, 8},
        {130, 1156, 347, 280, 82, 14}, {140, 1, 50, 146, 41, 14},      {102, 1116, 7, 6, 646, 355},
        {102, 1314, 601, 266, 11, 8},  {102, 1316, 614, 266, 20, 8},
    };
    for (const Placed& row : table) {
        const ControlTemplate* c = Find(row.templateId, row.id);
        ASSERT_NE(c, nullptr) << row.templateId << "/" << row.id;
        // Comparing the four numbers as one array reports place and size in a single failure. The
        // extra parentheses are needed because the preprocessor would take the commas inside the
        // braces as separators of macro arguments.
        EXPECT_EQ((std::array{c->x, c->y, c->width, c->height}), (std::array{row.x, row.y, row.width, row.height}))
            << row.templateId << "/" << row.id;
    }
}

TEST(SensorConsoleTemplate, HasItsSizeMenuIconAndHiddenScrollBar) {
    const auto& d = DialogTemplateById(130);
    EXPECT_EQ(d.width, 459);
    EXPECT_EQ(d.height, 326);  // a row more for the calibration line below the link line
    EXPECT_EQ(d.menuId, 146);
    EXPECT_EQ(d.iconId, 128);
    // Only the hidden bit is tested, so the scroll bar's other flags do not matter here; its kind
    // and place are covered by the tables above.
    EXPECT_TRUE(Find(130, 1090)->flags & ui::kHidden);
}

TEST(UnitStateTemplate, LampsAreFramedAndLevelWithTheirRows) {
    // The rows are listed because no fixed step gives them: the first five are 15 apart, but the
    // sixth is at 80 where 4 + 5 * 15 would give 79, and the later steps are 14, 16 and 16.
    const int rows[9] = {4, 19, 34, 49, 64, 80, 94, 110, 126};
    for (int lamp = 0; lamp < 9; ++lamp) {
        // The ids run on from 1019 for lamp 0 to 1027 for lamp 8, so an id decides which row its
        // lamp must have. In template 141 the same 1027 is a radio button.
        const ControlTemplate* c = Find(140, 1019 + lamp);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, ControlKind::BlackFrame);
        EXPECT_EQ(c->y, rows[lamp]);
        EXPECT_EQ(c->width, 12);
        EXPECT_EQ(c->height, 11);
    }
    EXPECT_EQ(DialogTemplateById(140).width, 147);
    // The last lamp ends at 126 + 11 = 137 and the OK button at 146 + 14 = 160, both within this
    // height.
    EXPECT_EQ(DialogTemplateById(140).height, 166);
}

// One cell with its expected ids and the top left corner of its frame. The size is not stored,
// because the test expects 84 by 74 for each row.
struct CellCase {
    int cell;
    ids::indicator_console::CellIds ids;
    int left, top;
};

TEST(IndicatorConsoleTemplate, CellsCarryTheirIdsAndPlaces) {
    // The first id of a row is 1086 + 10 * (cell - 1) for cells 1 and 3, and 1146 + 10 * (cell -
    // 4) from cell 4 on, so cell 12 gives 1226; cell 0 follows neither rule. Seven cells make a
    // row: cell 12 is in column 5, at 20 + 5 * 89 = 465. Column 6 would be at 554 but is expected
    // at 555 and 556, so the places are given as literals.
    const CellCase table[] = {
        {0, {1014, 1015, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013}, 20, 33},
        {1, {1086, 1095, 1094, 1090, 1087, 1088, 1089, 1093, 1091, 1092}, 109, 33},
        {3, {1106, 1115, 1114, 1110, 1107, 1108, 1109, 1113, 1111, 1112}, 287, 33},
        {4, {1146, 1155, 1154, 1150, 1147, 1148, 1149, 1153, 1151, 1152}, 376, 33},
        {12, {1226, 1235, 1234, 1230, 1227, 1228, 1229, 1233, 1231, 1232}, 465, 156},
        {13, {1236, 1245, 1244, 1240, 1237, 1238, 1239, 1243, 1241, 1242}, 555, 156},
        {20, {1306, 1315, 1314, 1310, 1307, 1308, 1309, 1313, 1311, 1312}, 556, 277},
    };
    for (const CellCase& row : table) {
        const ids::indicator_console::CellIds ids = ids::indicator_console::Cell(row.cell);
        // Both arrays list the fields in the same order, which lets std::equal compare two structs
        // field by field. A field added to one array must be added to the other at the same
        // position.
        const int expected[] = {row.ids.frame,
                                row.ids.lamp,
                                row.ids.number,
                                row.ids.unitLabel,
                                row.ids.threshold1Label,
                                row.ids.threshold2Label,
                                row.ids.concentrationLabel,
                                row.ids.threshold1,
                                row.ids.threshold2,
                                row.ids.concentration};
        const int actual[] = {ids.frame,
                              ids.lamp,
                              ids.number,
                              ids.unitLabel,
                              ids.threshold1Label,
                              ids.threshold2Label,
                              ids.concentrationLabel,
                              ids.threshold1,
                              ids.threshold2,
                              ids.concentration};
        // The result is a single yes or no, so a failure names the cell but not the field that
        // differs.
        EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(actual))) << "cell " << row.cell;

        // From here the ids that Cell returned are looked up in template 102, which ties the id
        // calculation to the controls that really stand there.
        const ControlTemplate* frame = Find(102, ids.frame);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->kind, ControlKind::GroupBox);
        EXPECT_EQ((std::array{frame->x, frame->y, frame->width, frame->height}),
                  (std::array{row.left, row.top, 84, 74}));
        EXPECT_EQ(Find(102, ids.lamp)->kind, ControlKind::BlackFrame);
        // Among the listed cells only cell 20 starts with "25" as its number; the others start
        // with "0".
        EXPECT_EQ(Find(102, ids.number)->text, row.cell == 20 ? "25" : "0");
        EXPECT_EQ(Find(102, ids.unitLabel)->text, "% НКПР");
        EXPECT_EQ(Find(102, ids.threshold1Label)->text, "Порог1");
        EXPECT_EQ(Find(102, ids.threshold2Label)->text, "Порог 2");
        EXPECT_EQ(Find(102, ids.concentrationLabel)->text, "Концентрация");
        for (int value : {ids.threshold1, ids.threshold2, ids.concentration}) {
            EXPECT_EQ(Find(102, value)->text, "0");
            EXPECT_TRUE(Find(102, value)->flags & ui::kCenter);
        }
    }
}

// The text stands just right of control 1314, which ends at 601 + 11 = 612, while this one starts
// at 614 in the position table.
TEST(IndicatorConsoleTemplate, FoundAddressTextStartsHidden) {
    const ControlTemplate* c = Find(102, 1316);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text, "( 0 )");
    EXPECT_TRUE(c->flags & ui::kHidden);
    EXPECT_EQ(DialogTemplateById(102).menuId, 139);
}

TEST(PasswordTemplate, MasksTheField) { EXPECT_TRUE(Find(147, 1117)->flags & ui::kPassword); }

// Masking leaves just the one bit, so the dialog's other flags have no say in the result.
TEST(ProgressTemplate, HasNoCloseBox) { EXPECT_EQ(DialogTemplateById(132).flags & ui::kSystemMenu, 0u); }

}  // namespace
}  // namespace kalvio::test
