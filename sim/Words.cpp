/*
 * Splits command text into words and reads words as numbers, taking a word only when it is used up
 * to its last character. ParseNumber and ParseInt leave the output untouched on failure;
 * ParseIntList clears it first and may leave the pieces read so far.
 */
#include "Words.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace kalvio::sim {

std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ParseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(word.c_str(), &end);
    // strtod accepts "inf" and "nan", so finiteness is checked apart from errno, which reports a
    // value out of range.
    if (*end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ParseInt(const std::string& word, long& value) {
    if (word.empty()) return false;
    // Decimal, or hexadecimal after 0x; a leading zero never means octal.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, hex ? 16 : 10);
    // "0x" alone is too short to count as hexadecimal, so it is read as decimal, stops at the x
    // and fails here.
    if (*end != '\0' || errno != 0) return false;
    value = v;
    return true;
}

bool ParseIntList(const std::string& text, std::vector<long>& values) {
    values.clear();
    std::istringstream in(text);
    // "5,,7" fails on its empty middle piece, but "5,7," passes because getline yields nothing
    // after the last comma.
    for (std::string piece; std::getline(in, piece, ',');) {
        long v = 0;
        if (!ParseInt(piece, v)) return false;
        values.push_back(v);
    }
    return !values.empty();
}

}  // namespace kalvio::sim
