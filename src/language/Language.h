#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace kalvio::language {

// The language the tool speaks to people. Russian is the tool's own: its texts are kept
// in Russian and every other language is a table of their translations.
enum class Language { Russian, English };

// Chosen once at start-up, before the first window; read from any thread.
void SetCurrent(Language language);
Language Current();

// The stored name of a language ("ru", "en") and back; an unknown name is Russian.
std::string_view CodeOf(Language language);
Language FromCode(std::string_view code);

// A text of the tool in the current language: its translation when there is one, else
// the text itself, unchanged. Texts the code puts together are translated piece by piece
// before they are joined; a whole text is translated where it is shown.
std::string Tr(std::string_view russian);
// The same, in place: nothing is copied while the language is Russian.
void Translate(std::string& text);
// A text the tool joined from `pieces` and numbers, stored so and read back later: each
// piece found in it translated, the rest kept. Pieces are tried in the order given.
std::string TrPieces(std::string text, std::initializer_list<const char*> pieces);

}  // namespace kalvio::language
