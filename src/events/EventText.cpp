/*
 * Converts events and acknowledgements to lines of the log and back. Both share one layout of
 * seven fields, and the last field, the time of the acknowledged event, tells them apart: it is
 * empty for an event. Parse is strict, and the log also runs it on lines about to be written, so
 * what it refuses never gets stored.
 */
#include "events/EventText.h"

#include <array>
#include <regex>
#include <vector>

#include "csv/QuotedFields.h"
#include "language/Language.h"
#include "model/SensorMap.h"
#include "model/StateBitText.h"

namespace kalvio::events::event_text {

namespace {

// Must match the number of names in Field, whose order is that of the columns in Header, EventLine
// and AcknowledgementLine.
constexpr std::size_t kFields = 7;
enum Field { kTime, kUnit, kKind, kBit, kValue, kEngineer, kAcknowledged };

struct KindName {
    EventKind kind;
    const char* text;
};

// These texts are stored in the files and KindOf looks them up exactly, so changing one makes
// lines already logged with it unreadable.
constexpr std::array<KindName, 10> kKinds = {{
    {EventKind::PollingStarted, "Опрос начат"},
    {EventKind::PollingStopped, "Опрос остановлен"},
    {EventKind::LinkLost, "Нет связи"},
    {EventKind::LinkBack, "Связь восстановлена"},
    {EventKind::Threshold1Exceeded, "Превышен порог 1"},
    {EventKind::Threshold1Cleared, "Ниже порога 1"},
    {EventKind::Threshold2Exceeded, "Превышен порог 2"},
    {EventKind::Threshold2Cleared, "Ниже порога 2"},
    {EventKind::StateBitSet, "Флаг установлен"},
    {EventKind::StateBitCleared, "Флаг снят"},
}};

bool HasBit(EventKind kind) { return kind == EventKind::StateBitSet || kind == EventKind::StateBitCleared; }

// The form csv::text::TimeStamp writes; the log takes the month from its first seven characters.
bool IsTime(const std::string& text) {
    static const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
    return std::regex_match(text, stamp);
}

std::optional<EventKind> KindOf(const std::string& text) {
    for (const KindName& k : kKinds)
        if (text == k.text) return k.kind;
    return std::nullopt;
}

std::optional<int> BitOf(EventKind kind, const std::string& text) {
    // Kinds without a bit must leave the field empty and get 0, the default in Event, so an
    // acknowledgement's key matches its event's.
    if (!HasBit(kind)) return text.empty() ? std::optional<int>(0) : std::nullopt;
    // Exactly one digit below kStateBitCount passes; "12" or "-1" fails on its length.
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + model::sensor::kStateBitCount) return std::nullopt;
    return text[0] - '0';
}

std::string BitField(const Event& e) { return HasBit(e.kind) ? std::to_string(e.bit) : std::string(); }

}  // namespace

// Readers skip the header only on an exact match. With other wording here, the header of an
// existing file would be counted as a damaged line.
std::string Header() { return "Время,Прибор,Событие,Бит,Значение,Квитировал,Время события\n"; }

const char* KindText(EventKind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.text;
    // Reached only for a kind missing from kKinds.
    return "";
}

std::string WhatText(const Event& event) {
    // Joined from pieces, so each is translated here; the stored kind stays Russian.
    std::string text = language::Tr(KindText(event.kind));
    if (!HasBit(event.kind)) return text;
    // The state line's texts keep blanks of their own; the window wants none.
    std::string bit = model::kStateBitTexts[static_cast<std::size_t>(event.bit)];
    // Trimmed before translation, so Tr gets the text without outer blanks. For a text of blanks
    // alone the first erase empties it, and the second starts at npos + 1, which is 0.
    bit.erase(0, bit.find_first_not_of(' '));
    bit.erase(bit.find_last_not_of(' ') + 1);
    return text + ": " + language::Tr(bit);
}

std::string EventLine(const Event& e) {
    return csv::quoted::Line({e.time, e.unit, KindText(e.kind), BitField(e), e.value, {}, {}});
}

std::string AcknowledgementLine(const Acknowledgement& a) {
    // The first field is when it was acknowledged, the last when the event happened. The value
    // stays empty, and Parse insists on that.
    return csv::quoted::Line(
        {a.time, a.event.unit, KindText(a.event.kind), BitField(a.event), {}, a.engineer, a.event.time});
}

std::optional<Line> Parse(std::string_view text) {
    const auto fields = csv::quoted::Fields(text);
    if (!fields || fields->size() != kFields) return std::nullopt;
    const std::vector<std::string>& f = *fields;
    const auto kind = KindOf(f[kKind]);
    if (!IsTime(f[kTime]) || !kind) return std::nullopt;
    const auto bit = BitOf(*kind, f[kBit]);
    if (!bit) return std::nullopt;
    Line line;
    if (f[kAcknowledged].empty()) {
        // An engineer without an event time is neither an event nor an acknowledgement.
        if (!f[kEngineer].empty()) return std::nullopt;
        line.event = Event{f[kTime], f[kUnit], *kind, *bit, f[kValue]};
    } else {
        if (!IsTime(f[kAcknowledged]) || !f[kValue].empty()) return std::nullopt;
        line.acknowledgement =
            Acknowledgement{f[kTime], f[kEngineer], Event{f[kAcknowledged], f[kUnit], *kind, *bit, {}}};
    }
    return line;
}

}  // namespace kalvio::events::event_text
