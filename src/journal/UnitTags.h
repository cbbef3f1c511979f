#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The plant's units as the engineer names them ("Насосная 2, датчик 3"), in the tool's
// own file: a tag is keyed by how the unit is reached (the line, and the unit's address
// on it or its ID behind an indicator unit), so "адрес 1" of two plants stay apart.
namespace kalvio::journal {

struct UnitTag {
    std::string line;  // the port, or the indicator unit's network address and port
    std::string unit;  // the unit as the record names it on that line
    std::string tag;
    bool operator==(const UnitTag&) const = default;
};

class UnitTags {
public:
    explicit UnitTags(std::filesystem::path file = DefaultFile());

    // <data root>/kalvio/units.csv.
    static std::filesystem::path DefaultFile();

    // Every tag kept, in the order first given; none when the file is missing.
    std::vector<UnitTag> All() const;
    // The tag of the unit reached so; empty when it has none.
    std::string TagOf(const std::string& line, const std::string& unit) const;
    // Names the unit; an empty tag takes its name away. 0, else errno.
    int Set(const std::string& line, const std::string& unit, const std::string& tag) const;
    // The unit `from` on `line` is now reached as `to` (its address was changed): its tag
    // follows it, and so do the tags of the units an indicator unit of that address
    // routes to. 0, else errno.
    int Move(const std::string& line, const std::string& from, const std::string& to) const;

private:
    int Write(const std::vector<UnitTag>& tags) const;

    std::filesystem::path file_;
};

}  // namespace kalvio::journal
