// kalvio-po: brings a translation (po/<language>.po) up to date with the tool's texts.
// Every text the tool shows gets its entry, in the order the tool's tables and sources
// hold them; a translation already made is kept, a new text comes with an empty one for
// the translator (Poedit, Weblate) to fill, and a text the tool no longer has is dropped.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "ToolTexts.h"
#include "language/PoFile.h"

namespace {

using kalvio::language::PoEntry;

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The comments of an entry that are the translator's (notes, flags), not the tool's
// references, which are written anew.
std::vector<std::string> TranslatorComments(const PoEntry& entry) {
    std::vector<std::string> kept;
    for (const std::string& comment : entry.comments)
        if (comment.rfind("#:", 0) != 0 && comment.rfind("#.", 0) != 0) kept.push_back(comment);
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kalvio-po <source folder> <file.po>\n");
        return 2;
    }
    const kalvio::language::PoParse old = kalvio::language::ParsePo(ReadAll(argv[2]));
    if (!old.error.empty()) {
        std::fprintf(stderr, "kalvio-po: %s:%d: %s\n", argv[2], old.errorLine, old.error.c_str());
        return 1;
    }
    std::vector<PoEntry> entries;
    std::map<std::string, const PoEntry*> known;
    for (const PoEntry& entry : old.entries) {
        if (entry.id.empty())
            entries.push_back(entry);  // the header
        else
            known.emplace(entry.id, &entry);
    }
    int added = 0;
    for (const kalvio::po::ToolText& text : kalvio::po::CollectToolTexts(argv[1])) {
        PoEntry entry;
        entry.id = text.text;
        if (const auto it = known.find(text.text); it != known.end()) {
            entry.text = it->second->text;
            entry.comments = TranslatorComments(*it->second);
        } else {
            ++added;
        }
        std::string places = "#:";
        for (const std::string& place : text.places) places += " " + place;
        entry.comments.insert(entry.comments.begin(), places);
        entries.push_back(std::move(entry));
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << kalvio::language::WritePo(entries);
    if (!out.flush()) {
        std::fprintf(stderr, "kalvio-po: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu texts, %d new\n", argv[2], entries.size() - 1, added);
    return 0;
}
