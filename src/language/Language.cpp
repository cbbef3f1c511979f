#include "language/Language.h"

#include <atomic>
#include <string>
#include <unordered_map>

#include "language/Catalogs.h"
#include "language/PoFile.h"

namespace kalvio::language {

namespace {

std::atomic<Language> current{Language::Russian};

bool IsFuzzy(const PoEntry& entry) {
    for (const std::string& comment : entry.comments)
        if (comment.rfind("#,", 0) == 0 && comment.find("fuzzy") != std::string::npos) return true;
    return false;
}

// The English table, read once from the catalog the build compiled in. A fuzzy or empty
// translation is no translation: the Russian text is shown instead of a guess.
const std::unordered_map<std::string, std::string>& English() {
    static const std::unordered_map<std::string, std::string> table = [] {
        std::unordered_map<std::string, std::string> texts;
        for (const PoEntry& entry : ParsePo(kEnglishCatalog).entries)
            if (!entry.id.empty() && !entry.text.empty() && !IsFuzzy(entry)) texts.emplace(entry.id, entry.text);
        return texts;
    }();
    return table;
}

bool HasNonAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

void SetCurrent(Language language) { current.store(language); }
Language Current() { return current.load(); }

std::string_view CodeOf(Language language) { return language == Language::English ? "en" : "ru"; }
Language FromCode(std::string_view code) { return code == "en" ? Language::English : Language::Russian; }

std::string Tr(std::string_view russian) {
    // Every text to translate has a Cyrillic letter; numbers and names pass untouched.
    if (current.load() == Language::Russian || !HasNonAscii(russian)) return std::string(russian);
    const auto& table = English();
    const auto found = table.find(std::string(russian));
    return found == table.end() ? std::string(russian) : found->second;
}

void Translate(std::string& text) {
    if (current.load() != Language::Russian && HasNonAscii(text)) text = Tr(text);
}

std::string TrPieces(std::string text, std::initializer_list<const char*> pieces) {
    if (current.load() == Language::Russian) return text;
    for (const std::string_view piece : pieces) {
        const std::string shown = Tr(piece);
        for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + shown.size()))
            text.replace(at, piece.size(), shown);
    }
    return text;
}

}  // namespace kalvio::language
