#include "ToolTexts.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ui/ShownTexts.h"
#include "resources/Resources.h"

namespace kalvio::po {

namespace fs = std::filesystem;

namespace {

// What the tool writes into files, which keep their columns whatever the language
// (readers of a readings file or the service record find them by these names).
const std::set<std::string, std::less<>> kFileTexts = {
    "Время,Прибор,Связь,Процедура,До,После,Итог,Примечание\n",
    "Время,Прибор,Событие,Бит,Значение,Квитировал,Время события\n",
    "Время,Прибор,Связь,Процедура,До,После,Итог,Примечание",
    ",Исполнитель,Метка,Газ\n",
    "Линия,Прибор,Метка,Интервал калибровки (мес.)",
};
// Sources whose texts reach no window: the readings files' columns, and the command
// line of kalvio-scan, which prints in Russian.
const std::set<std::string, std::less<>> kFileOnlySources = {"readings/ReadingRows.cpp", "scan/ScanTool.cpp"};

// A word to translate has a Cyrillic letter (UTF-8 lead byte 0xD0 to 0xD3); dashes,
// ellipses and the like stand in every language.
bool HasCyrillic(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xD0 && byte <= 0xD3;
    });
}

class Collector {
public:
    void Add(const std::string& text, const std::string& place) {
        if (!HasCyrillic(text) || kFileTexts.count(text)) return;
        auto [it, added] = index_.emplace(text, texts_.size());
        if (added) texts_.push_back({text, {}});
        auto& places = texts_[it->second].places;
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    }
    std::vector<ToolText> Take() { return std::move(texts_); }

private:
    std::map<std::string, std::size_t> index_;
    std::vector<ToolText> texts_;
};

void AddMenuItems(const std::vector<ui::MenuItem>& items, const std::string& place, Collector& out) {
    for (const ui::MenuItem& item : items) {
        out.Add(item.text, place);
        AddMenuItems(item.items, place, out);
    }
}

void CollectResources(Collector& out) {
    std::set<int> menus;
    for (int id : resources::AllDialogTemplateIds()) {
        const ui::DialogTemplate& t = resources::DialogTemplateById(id);
        const std::string place = "template:" + std::to_string(id);
        out.Add(t.caption, place);
        for (const ui::ControlTemplate& c : t.controls)
            if (!ui::TakesTyping(c.kind, c.flags)) out.Add(c.text, place);
        if (t.menuId) menus.insert(t.menuId);
    }
    for (int id : menus) AddMenuItems(resources::MenuById(id).popups, "menu:" + std::to_string(id), out);
    for (int id = 0; id <= 0xFFFF; ++id) out.Add(resources::StringById(id), "string:" + std::to_string(id));
}

char Escape(char c) { return c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '0' ? '\0' : c; }

// The string literals of a C++ source, adjacent ones joined, comments and character
// literals skipped. Raw strings are formats and markup here, never words shown.
void CollectLiterals(const std::string& code, const std::string& place, Collector& out) {
    std::string joined;
    bool open = false;  // a run of adjacent literals is being joined
    const auto end = [&] {
        if (open) out.Add(joined, place);
        joined.clear();
        open = false;
    };
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            i = code.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            i = code.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == 'R' && i + 1 < code.size() && code[i + 1] == '"') {
            end();
            const std::size_t paren = code.find('(', i);
            const std::string close = ")" + code.substr(i + 2, paren - i - 2) + "\"";
            i = code.find(close, paren);
            if (i == std::string::npos) break;
            i += close.size() - 1;
        } else if (c == '\'') {
            end();
            for (++i; i < code.size() && code[i] != '\''; ++i)
                if (code[i] == '\\') ++i;
        } else if (c == '"') {
            open = true;
            for (++i; i < code.size() && code[i] != '"'; ++i) joined += code[i] == '\\' ? Escape(code[++i]) : code[i];
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            end();
        }
    }
    end();
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<ToolText> CollectToolTexts(const fs::path& sourceRoot) {
    Collector out;
    CollectResources(out);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string place = fs::relative(file, sourceRoot).generic_string();
        // The resources' texts are read above from what the templates hold.
        if (place.rfind("resources/", 0) == 0 || kFileOnlySources.count(place)) continue;
        CollectLiterals(ReadAll(file), place, out);
    }
    return out.Take();
}

}  // namespace kalvio::po
