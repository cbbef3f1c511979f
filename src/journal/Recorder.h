#pragma once
#include <functional>
#include <string>
#include <vector>

#include "journal/Entry.h"
#include "journal/Journal.h"
#include "journal/UnitTags.h"

namespace kalvio::journal {

// Why a change is recorded as refused when the unit answered a write with an error or
// not at all, and the user was told in the link's own words.
inline constexpr const char* kNotConfirmed = "Прибор не подтвердил запись";

// What a procedure knows of a change it made or tried.
struct Change {
    std::string procedure;
    std::vector<Value> before;  // empty where the procedure reads nothing first
    std::vector<Value> after;
    std::vector<Value> gas;  // for a calibration: the gas applied, where the engineer typed it
    int movedTo = 0;         // the unit's new bus address, for a change of it; else 0
};

// The unit changed and how it was reached, as the console knows them at the moment.
struct Where {
    std::string unit;
    std::string via;
    std::string line;  // the port or network address alone: with `unit`, what a tag is kept by
};

// The line of a place as an entry names it (`via`): a serial line's place names its speed
// too, and a unit keeps its tag and interval whatever speed it is reached at.
std::string LineOf(const std::string& via);

// Between a routed unit and the indicator unit in a unit's name.
inline constexpr const char* kThrough = " через ";

// The unit as the record names it: a unit on its own line, or the indicator unit, by
// its address; a unit the indicator unit routes to (`routedId` non-zero) by its ID there
// and the indicator unit's address.
std::string UnitName(const std::string& address, bool throughIndicator, int routedId);
// That name as a person reads it, in the tool's language; the stored one (filters, files)
// stays as UnitName made it.
std::string ShownUnitName(const std::string& stored);

// Where procedures report each change once its unit answered: the consoles hand one
// to every dialog that changes a unit, tests hand their own.
class Recorder {
public:
    virtual ~Recorder() = default;
    // `why` says why the unit did not confirm; empty for a confirmed change.
    virtual void Record(const Change& change, Outcome outcome, const std::string& why = {}) = 0;
};

// What every procedure does once its unit answered: a confirmed change, or one that
// was not, with why; nothing where no recorder was handed in.
void RecordChange(Recorder* recorder, const Change& change, bool confirmed, const std::string& why);

// Stamps each change with the local time, the place, the unit's tag and the engineer,
// and appends it to the record. A failed append is told to the user: an unrecorded
// change must not pass for a recorded one. A confirmed change of a unit's address moves
// its tag along.
class JournalRecorder : public Recorder {
public:
    static constexpr const char* kNotSaved = "Запись в журнал работ не сохранена: ";
    static constexpr const char* kTagNotMoved = "Метка прибора не перенесена на новый адрес: ";

    JournalRecorder(Journal journal, std::function<Where()> where, std::function<std::string()> engineer,
                    UnitTags tags = UnitTags());
    void Record(const Change& change, Outcome outcome, const std::string& why = {}) override;

private:
    const Journal journal_;
    const std::function<Where()> where_;
    const std::function<std::string()> engineer_;
    const UnitTags tags_;
};

}  // namespace kalvio::journal
