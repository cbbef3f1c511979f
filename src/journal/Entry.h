#pragma once
#include <string>
#include <vector>

namespace kalvio::journal {

// What the unit said to a change: only a confirmed one is recorded as done.
enum class Outcome { Confirmed, Refused };

// One setting as it stood, or as it was set: "Порог 1" = "10.5".
struct Value {
    std::string name;
    std::string value;
    bool operator==(const Value&) const = default;
};

// One change a procedure made to a unit, or tried to make.
struct Entry {
    std::string time;           // local, with the offset: 2026-12-15T15:07:53.120+03:00
    std::string unit;           // "адрес 5", or the indicator unit and its ID
    std::string via;            // how it was reached: port and speed, or address and port
    std::string procedure;      // the procedure's title
    std::vector<Value> before;  // where the procedure reads them first
    std::vector<Value> after;   // what was set
    Outcome outcome = Outcome::Confirmed;
    std::string detail;      // why the unit refused, in the words shown to the user
    std::string engineer;    // who did it: the tool's setting at the time; empty in entries made before it
    std::string tag;         // the engineer's name for the unit, as its tag stood at the time
    std::vector<Value> gas;  // for a calibration: the gas applied, as the engineer typed it
    bool operator==(const Entry&) const = default;
};

}  // namespace kalvio::journal
