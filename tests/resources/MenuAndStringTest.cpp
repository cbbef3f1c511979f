// Menus 139 and 146 and the string table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/ResourceProvider.h"
#include "resources/Resources.h"

namespace kalvio::test {

using namespace resources;
namespace {

struct Entry {
    std::string popup;
    std::string text;
};

// Command id -> where it sits, with separators counted per popup.
std::map<int, Entry> Commands(const ui::MenuTemplate& menu, std::vector<int>* separators = nullptr) {
    // Turns the menu into a lookup by command id. The order of items inside a popup is lost on the
    // way, so the tests built on this don't check it.
    std::map<int, Entry> commands;
    for (const ui::MenuItem& popup : menu.popups) {
        int count = 0;
        for (const ui::MenuItem& item : popup.items) {
            // An item with no text is a separator. It is counted and kept out of the map.
            if (item.text.empty()) {
                ++count;
                continue;
            }
            // emplace leaves an existing entry alone and returns false, so a command used twice in
            // one menu is reported here. The same id may well be in both menus: 32951 is under
            // "Команды" in 146 and under "Подключение" in 139.
            EXPECT_TRUE(commands.emplace(item.command, Entry{popup.text, item.text}).second) << item.command;
        }
        // Added for each popup, even when the count is 0, so that the positions match the order of
        // the popups.
        if (separators) separators->push_back(count);
    }
    return commands;
}

struct MenuRow {
    int command;
    const char* popup;
    const char* text;
};

// Compares a menu with its table in both directions: the counts must agree and each row must be
// found, so neither a missing nor an extra command passes. This relies on the rows having
// different ids.
void ExpectMenu(int id, const std::vector<MenuRow>& rows, const std::vector<std::string>& popups) {
    const ui::MenuTemplate& menu = MenuById(id);
    // Stops here for an id that is not known, which would otherwise produce one failure per row.
    // It leaves just this function: the separator check in the calling test still runs.
    ASSERT_EQ(menu.id, id);
    std::vector<std::string> actualPopups;
    for (const auto& popup : menu.popups) actualPopups.push_back(popup.text);
    // The popups, unlike the items in them, are compared in order from left to right.
    EXPECT_EQ(actualPopups, popups);
    const auto commands = Commands(menu);
    EXPECT_EQ(commands.size(), rows.size());
    for (const MenuRow& row : rows) {
        const auto it = commands.find(row.command);
        // Guards the use of `it` below. The message gives the id, as the row's texts don't get
        // printed at this point.
        ASSERT_NE(it, commands.end()) << row.command;
        EXPECT_EQ(it->second.popup, row.popup) << row.command;
        EXPECT_EQ(it->second.text, row.text) << row.command;
    }
}

// The texts are compared whole, so the dots at the end of an item that opens a dialog are part of
// what is checked.
TEST(SensorConsoleMenu, HasEveryCommandUnderItsPopup) {
    ExpectMenu(146,
               {{32796, "Команды", "Запустить"},
                {32797, "Команды", "Остановить"},
                {32799, "Команды", "Соединить..."},
                {32951, "Команды", "Поиск устройств..."},
                {32802, "Команды", "Чтение регистров"},
                {32950, "Команды", "Монитор обмена"},
                {32803, "Команды", "Выход"},
                {32783, "Настройка", "Установление порогов"},
                {32784, "Настройка", "Калибровка АЦП"},
                {32785, "Настройка", "Калибровка ЦАП"},
                {32786, "Настройка", "Тест ЦАП"},
                {32787, "Настройка", "Тест дискретных выходов"},
                {32985, "Настройка", "Проверка газом..."},
                {32800, "Настройка", "Пароль"},
                {32790, "Опции", "Запись настроек"},
                {32990, "Опции", "Сохранить настройки в файл..."},
                {32991, "Опции", "Настройки из файла..."},
                {32840, "Журнал", "Записывать показания в файл..."},
                {32841, "Журнал", "Остановить запись"},
                {32952, "Журнал", "Журнал работ..."},
                {32960, "Журнал", "События..."},
                {32961, "Журнал", "Тренды..."},
                {32970, "Журнал", "Метка прибора..."},
                {32995, "Журнал", "Интервал калибровки..."},
                {32842, "Журнал", "Сохранить график..."},
                {32806, "Помощь", "Помощь"},
                {32962, "Помощь", "Язык / Language..."},
                {32807, "Помощь", "О программе..."}},
               {"Команды", "Настройка", "Опции", "Журнал", "Помощь"});
    std::vector<int> separators;
    Commands(MenuById(146), &separators);
    // One number per popup in menu order: three separators in "Команды", two in "Журнал" and one
    // in each of the others.
    EXPECT_EQ(separators, (std::vector<int>{3, 1, 1, 2, 1}));
}

TEST(IndicatorConsoleMenu, HasEveryCommandUnderItsPopup) {
    ExpectMenu(139,
               {{32771, "Команды", "Запустить"},
                {32772, "Команды", "Остановить"},
                {32980, "Команды", "Обзор установки"},
                {32801, "Команды", "Чтение регистров"},
                {32950, "Команды", "Монитор обмена"},
                {32774, "Команды", "Выход"},
                {32773, "Конфигурирование", "Конфигурирование БИ"},
                {32775, "Подключение", "Соединить..."},
                {32951, "Подключение", "Поиск устройств..."},
                {32776, "Опции", "Опции подключения COM"},
                {32777, "Опции", "Опции подключения TCP/IP"},
                {32779, "Опции", "Опции сети нижнего уровня"},
                {32808, "Опции", "Настройки по умолчанию"},
                {32990, "Опции", "Сохранить настройки в файл..."},
                {32991, "Опции", "Настройки из файла..."},
                {32840, "Журнал", "Записывать показания в файл..."},
                {32841, "Журнал", "Остановить запись"},
                {32952, "Журнал", "Журнал работ..."},
                {32960, "Журнал", "События..."},
                {32961, "Журнал", "Тренды..."},
                {32970, "Журнал", "Метка прибора..."},
                {32995, "Журнал", "Интервал калибровки..."},
                {32804, "Помощь", "Помощь"},
                {32962, "Помощь", "Язык / Language..."},
                {32805, "Помощь", "О программе..."}},
               {"Команды", "Конфигурирование", "Подключение", "Опции", "Журнал", "Помощь"});
    std::vector<int> separators;
    Commands(MenuById(139), &separators);
    // The single separator is in the fifth popup, "Журнал".
    EXPECT_EQ(separators, (std::vector<int>{0, 0, 0, 0, 1, 0}));
}

// MenuById returns a usable menu for any id; that it has no popups is how a caller can tell an
// unknown one.
TEST(Menus, UnknownIdGivesAnEmptyMenu) { EXPECT_TRUE(MenuById(1).popups.empty()); }

TEST(StringTable, HoldsTheNumberedStrings) {
    // The ampersand is part of the stored text, and the table hands it out unchanged.
    EXPECT_EQ(StringById(101), "&About Kalvio...");
    EXPECT_EQ(StringById(103), "Windows sockets initialization failed.");
    EXPECT_EQ(StringById(102), "");
}

TEST(WindowLayer, FindsMenusPicturesAndTheIconOnceInstalled) {
    // The ui functions find resources through an installed provider, so this has to come before
    // the lookups. They must then return the same things as the resource functions called
    // directly.
    InstallResources();
    // FindMenu returns a pointer, which the next line follows.
    ASSERT_NE(ui::FindMenu(146), nullptr);
    EXPECT_EQ(ui::FindMenu(146)->id, 146);
    // Images are compared by their pixels, so it doesn't matter whether both calls return the same
    // object.
    EXPECT_EQ(ui::FindIcon(128).Pixels(), IconById(128).Pixels());
    EXPECT_EQ(ui::FindBitmap(165).Pixels(), BitmapById(165).Pixels());
    EXPECT_EQ(ui::Resources().string(101), "&About Kalvio...");
    // The provider is shared state that outlasts the test. Putting an empty one in its place keeps
    // the resources from leaking into tests that run later in the same process.
    ui::InstallResources({});
}

}  // namespace
}  // namespace kalvio::test
