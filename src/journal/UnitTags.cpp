#include "journal/UnitTags.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "csv/CsvText.h"
#include "csv/QuotedFields.h"
#include "journal/Recorder.h"
#include "platform/UserFolders.h"

namespace kalvio::journal {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "Линия,Прибор,Метка";

int ErrnoOf(const std::error_code& error) { return error.value() != 0 ? error.value() : EIO; }

}  // namespace

UnitTags::UnitTags(fs::path file) : file_(std::move(file)) {}

fs::path UnitTags::DefaultFile() { return platform::DataRoot() / "kalvio" / "units.csv"; }

std::vector<UnitTag> UnitTags::All() const {
    std::vector<UnitTag> tags;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    const std::string bom = csv::text::kByteOrderMark;
    while (std::getline(in, line)) {
        if (line.rfind(bom, 0) == 0) line.erase(0, bom.size());
        const auto fields = csv::quoted::Fields(line);
        // A damaged line names no unit; the others still do.
        if (!fields || fields->size() != 3 || (*fields)[2].empty()) continue;
        if (line == kHeader) continue;
        tags.push_back({(*fields)[0], (*fields)[1], (*fields)[2]});
    }
    return tags;
}

std::string UnitTags::TagOf(const std::string& line, const std::string& unit) const {
    for (const UnitTag& t : All())
        if (t.line == line && t.unit == unit) return t.tag;
    return {};
}

int UnitTags::Set(const std::string& line, const std::string& unit, const std::string& tag) const {
    std::vector<UnitTag> tags = All();
    std::erase_if(tags, [&](const UnitTag& t) { return t.line == line && t.unit == unit; });
    if (!tag.empty()) tags.push_back({line, unit, tag});
    return Write(tags);
}

int UnitTags::Move(const std::string& line, const std::string& from, const std::string& to) const {
    if (from == to) return 0;
    std::vector<UnitTag> tags = All();
    const std::string routedFrom = std::string(kThrough) + from;
    bool moved = false;
    // The unit at its new place takes the tag; one that stood there before loses it.
    std::erase_if(tags, [&](const UnitTag& t) { return t.line == line && t.unit == to; });
    for (UnitTag& t : tags) {
        if (t.line != line) continue;
        if (t.unit == from) {
            t.unit = to;
            moved = true;
        } else if (t.unit.size() > routedFrom.size() &&
                   t.unit.compare(t.unit.size() - routedFrom.size(), routedFrom.size(), routedFrom) == 0) {
            t.unit = t.unit.substr(0, t.unit.size() - routedFrom.size()) + kThrough + to;
            moved = true;
        }
    }
    return moved ? Write(tags) : 0;
}

int UnitTags::Write(const std::vector<UnitTag>& tags) const {
    std::string text = std::string(csv::text::kByteOrderMark) + kHeader + "\n";
    for (const UnitTag& t : tags) text += csv::quoted::Line({t.line, t.unit, t.tag});
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    if (error) return ErrnoOf(error);
    // Written aside and renamed over: a tool killed halfway leaves the old file whole.
    const fs::path aside = fs::path(file_).concat(".new");
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return errno != 0 ? errno : EIO;
    }
    fs::rename(aside, file_, error);
    return error ? ErrnoOf(error) : 0;
}

}  // namespace kalvio::journal
