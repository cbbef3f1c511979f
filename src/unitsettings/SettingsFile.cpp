/*
 * Turns unit settings into the text of a settings file and back, and moves that text to and from
 * disk. `ParseSettings` goes through the lines in a fixed order of format, kind, fields and end,
 * checks each field as it comes, and then checks the set as a whole. The first failure ends the
 * parse with a message for the user, so a caller gets either a complete set or a reason.
 * `SettingsText` writes in the same order, and a change to one needs the other.
 */
#include "unitsettings/SettingsFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>

#include "language/Language.h"
#include "platform/FileErrorText.h"
#include "platform/ReplaceFile.h"
#include "unitsettings/SettingsFields.h"

namespace kalvio::unitsettings {

namespace {

// These words are part of the file format: changing one makes files already saved unreadable.
constexpr const char* kFormatKey = "format";
constexpr const char* kKindKey = "unit";
constexpr const char* kEnd = "end";
constexpr const char* kSensorKind = "sensor";
constexpr const char* kIndicatorKind = "indicator";

constexpr const char* kDamaged = "Файл настроек повреждён: ";
constexpr const char* kAtLine = ", строка ";

const char* KindWord(UnitKind kind) { return kind == UnitKind::Indicator ? kIndicatorKind : kSensorKind; }
const char* KindName(UnitKind kind) { return kind == UnitKind::Indicator ? "блок индикации" : "блок сигнализации"; }

// Also strips "\r", since files are read in binary mode and an editor may have left Windows line
// ends.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

ParsedSettings Refused(std::string why) { return {{}, std::move(why)}; }
ParsedSettings Damaged(const char* what, int line = 0) {
    std::string why = language::Tr(kDamaged) + language::Tr(what);
    if (line > 0) why += language::Tr(kAtLine) + std::to_string(line);
    return Refused(why);
}

}  // namespace

// Values are written unchecked. An unknown speed read as "#9" is saved that way, and
// `ParseSettings` later refuses it as no known rate.
std::string SettingsText(const UnitSettings& settings, const std::string& savedFrom, const std::string& savedAt) {
    // The comments are for whoever opens the file; a reader skips them.
    std::string text = "# Kalvio unit settings, one \"name = value\" a line\n";
    text += "# unit: " + savedFrom + "\n";
    text += "# read: " + savedAt + "\n";
    text += std::string(kFormatKey) + " = " + std::to_string(kFormatVersion) + "\n";
    text += std::string(kKindKey) + " = " + KindWord(settings.kind) + "\n";
    for (const Field& field : settings.fields) text += field.key + " = " + field.value + "\n";
    text += std::string(kEnd) + "\n";
    return text;
}

ParsedSettings ParseSettings(std::string_view text, UnitKind kind) {
    if (text.size() > kMaxFileBytes) return Damaged("файл слишком велик");
    ParsedSettings parsed;
    parsed.settings.kind = kind;
    // What the next meaningful line must be. It only moves forward, so a field before the kind
    // line is an error.
    enum class Expect { Format, Kind, Fields, Nothing } expect = Expect::Format;
    std::set<std::string> seen;
    int number = 0;
    for (std::size_t from = 0; from < text.size();) {
        // Without a final newline the line runs to the end of the text, so an "end" that closes
        // the file bare is still found.
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string line = Trimmed(text.substr(from, end - from));
        from = end + 1;
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // the one an editor shows.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (expect == Expect::Nothing) return Damaged("строки после конца", number);
        // Accepted only among the fields. An "end" any earlier has no "=" and is refused below as
        // a damaged line.
        if (expect == Expect::Fields && line == kEnd) {
            expect = Expect::Nothing;
            continue;
        }
        // The first "=" parts name and value; a later one stays in the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return Damaged("строка без знака \"=\"", number);
        const std::string key = Trimmed(std::string_view(line).substr(0, equals));
        const std::string value = Trimmed(std::string_view(line).substr(equals + 1));
        if (expect == Expect::Format) {
            const auto version = WholeNumber(value);
            if (key != kFormatKey || !version || *version == 0) return Damaged("нет строки формата", number);
            // Checked before anything else is read, so a newer file is reported as newer and not
            // as damaged by names this version does not know.
            if (*version > kFormatVersion)
                return Refused(language::Tr("Файл настроек записан более новой версией программы (формат ") + value +
                               language::Tr("); эта версия читает формат ") + std::to_string(kFormatVersion));
            expect = Expect::Kind;
            continue;
        }
        if (expect == Expect::Kind) {
            if (key != kKindKey || (value != kSensorKind && value != kIndicatorKind))
                return Damaged("нет строки типа прибора", number);
            // A known kind that is not the connected one gets a message of its own: the file is
            // sound but belongs to another unit.
            if (value != KindWord(kind))
                return Refused(
                    language::Tr("Файл содержит настройки другого типа прибора: в файле ") +
                    language::Tr(value == kSensorKind ? KindName(UnitKind::Sensor) : KindName(UnitKind::Indicator)) +
                    language::Tr(", подключён ") + language::Tr(KindName(kind)));
            expect = Expect::Fields;
            continue;
        }
        // Asked apart from `ValidValue`, which would also return false, so that an unknown name
        // and a bad value give different messages.
        if (!FindField(kind, key)) return Damaged("неизвестное имя", number);
        if (!seen.insert(key).second) return Damaged("имя повторяется", number);
        if (!ValidValue(kind, key, value)) return Damaged("недопустимое значение", number);
        parsed.settings.fields.push_back({key, value});
    }
    // Reaching the end of the text without "end" means it was cut short, even if each line so far
    // was valid.
    if (expect != Expect::Nothing) return Damaged("файл обрывается, нет строки \"end\"");
    // Kept in the kind's order, whatever order an engineer typed them in.
    UnitSettings ordered{kind, {}};
    for (const FieldSpec& spec : FieldsOf(kind)) {
        if (parsed.settings.Has(spec.key)) {
            ordered.fields.push_back({spec.key, parsed.settings.Value(spec.key)});
        } else if (!spec.optional && spec.block != Block::Reference) {
            return Refused(language::Tr(kDamaged) + language::Tr("нет значения ") + language::Tr(spec.label));
        }
    }
    // Comes last, once the required fields are known to be there, because it weighs values against
    // each other.
    if (const std::string why = Inconsistency(ordered); !why.empty())
        return Refused(language::Tr(kDamaged) + language::Tr(why));
    return {ordered, {}};
}

ParsedSettings LoadSettings(const std::filesystem::path& file, UnitKind kind) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refused(language::Tr("Файл настроек не прочитан: ") + platform::FileErrorText(errno));
    std::string text;
    // One byte over the limit is asked for, so a file that is too large arrives as 65537 bytes and
    // `ParseSettings` refuses it without the rest being read.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early, which is the normal case; the byte count tells how much
    // of the buffer is text.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ParseSettings(text, kind);
}

std::string SaveSettings(const std::filesystem::path& file, const std::string& text) {
    const platform::ReplaceOutcome outcome = platform::ReplaceFile(file, text, platform::FileAccess::Document);
    if (outcome.Replaced()) return {};
    return language::Tr("Настройки не сохранены в файл: ") + platform::FileErrorText(outcome.error);
}

}  // namespace kalvio::unitsettings
