#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The plant's units as the engineer names them ("Насосная 2, датчик 3"), and their own
// calibration intervals, in the tool's own file: a unit is keyed by how it is reached
// (the line, and the unit's address on it or its ID behind an indicator unit), so
// "адрес 1" of two plants stay apart.
namespace kalvio::journal {

struct UnitTag {
    std::string line;  // the port, or the indicator unit's network address and port
    std::string unit;  // the unit as the record names it on that line
    std::string tag;
    int intervalMonths = 0;  // the unit's own calibration interval; 0: the plant's
    bool operator==(const UnitTag&) const = default;
};

class UnitTags {
public:
    explicit UnitTags(std::filesystem::path file = DefaultFile());

    // <data root>/kalvio/units.csv.
    static std::filesystem::path DefaultFile();

    // Every unit kept, in the order first given; none when the file is missing.
    std::vector<UnitTag> All() const;
    const std::filesystem::path& File() const { return file_; }
    // The tag of the unit reached so; empty when it has none.
    std::string TagOf(const std::string& line, const std::string& unit) const;
    // Names the unit; an empty tag takes its name away. 0, else errno.
    int Set(const std::string& line, const std::string& unit, const std::string& tag) const;
    // The unit's own calibration interval; 0 when it follows the plant's.
    int IntervalOf(const std::string& line, const std::string& unit) const;
    // Gives the unit an interval of its own; 0 gives it the plant's again. 0, else errno.
    int SetInterval(const std::string& line, const std::string& unit, int months) const;
    // The unit `from` on `line` is now reached as `to` (its address was changed): its tag
    // follows it, and so do the tags of the units an indicator unit of that address
    // routes to. 0, else errno.
    int Move(const std::string& line, const std::string& from, const std::string& to) const;

private:
    // Changes the unit's row (made where missing); a row left with neither tag nor
    // interval goes.
    int Change(const std::string& line, const std::string& unit, const std::function<void(UnitTag&)>& change) const;
    int Write(const std::vector<UnitTag>& tags) const;

    std::filesystem::path file_;
};

// The months `unit` on `line` is calibrated every: its own interval, else the plant's.
int IntervalFor(const std::vector<UnitTag>& units, const std::string& line, const std::string& unit, int plantMonths);

}  // namespace kalvio::journal
