/*
 * Sets an address or a polling period together with a line speed, in modes that share one dialog.
 * Apply checks the fields, packs them into two words and leaves the exchange to a task of
 * `traffic_`. A sensor unit gets the two words directly; the indicator's configuration is read,
 * changed and written back as a block by ApplyToIndicator. Attempted changes, confirmed or not, go
 * to the journal, for which Described turns the words back into texts.
 */
#include "options/Options.h"

#include "link/ConnectionSettings.h"
#include "link/HeldReport.h"
#include "link/LinkMessages.h"
#include "model/IndicatorMap.h"
#include "model/SensorMap.h"
#include "options/IndicatorBlocks.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/SerialOptionsIds.h"
#include "language/Language.h"

namespace kalvio::options {

using namespace ids::serial_options;
namespace indicator = model::indicator;
namespace sensor = model::sensor;

namespace {

constexpr std::size_t kFieldChars = 19;
constexpr int kMinPeriodMs = 100;
constexpr int kMaxPeriodMs = 5000;

template <std::size_t N>
std::vector<std::string> RateTexts(const std::array<int, N>& rates) {
    std::vector<std::string> texts;
    for (int rate : rates) texts.push_back(std::to_string(rate));
    return texts;
}

int IndexOf(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    return -1;
}

struct ModeTexts {
    const char* caption;
    const char* numberLabel;
    const char* rateLabel;
    const char* number;
};

// The number is a period in milliseconds in the lower line mode and an address otherwise, hence
// the starting 300 against 1. A mode not listed gets the sensor texts.
ModeTexts TextsOf(int mode) {
    switch (mode) {
        case kIndicatorComMode:
            return {"Опции подключения БИ к СОМ", "Номер  блока БИ", "Скорость обмена с COM портом", "1"};
        case kLowerLineMode:
            return {"Опции подключения БС к БИ", "Скорость опроса БС", "Скорость обмена БИ с БС", "300"};
        default: return {"Опции подключения БС / ДЕКТА05", "Номер  блока", "Скорость обмена с COM портом", "1"};
    }
}

bool InAddressRange(int number) { return number >= sensor::kMinAddress && number <= sensor::kMaxAddress; }

}  // namespace

COptions::COptions(link::CConnect* link, int mode)
    : Dialog(resources::DialogTemplateById(kTemplate)), link_(link), mode_(mode) {}

// A rate's place in this list is the index sent to the unit, so the order of the map's arrays
// matters. Each list is built once, on first use.
const std::vector<std::string>& COptions::Rates() const {
    static const std::vector<std::string> indicatorRates = RateTexts(indicator::kBaudRates);
    static const std::vector<std::string> sensorRates = RateTexts(sensor::kBaudRates);
    return mode_ == kSensorMode ? sensorRates : indicatorRates;
}

void COptions::OnInitDialog() {
    const ModeTexts texts = TextsOf(mode_);
    SetCaption(texts.caption);
    SetText(kNumberLabel, texts.numberLabel);
    SetText(kRateLabel, texts.rateLabel);
    SetText(kNumberField, texts.number);
    SetItems(kRateCombo, Rates());
    SetSelection(kRateCombo, IndexOf(Rates(), "9600"));
}

void COptions::OnPaint() { SetFocus(kNumberField); }

void COptions::OnCommand(int id) {
    // A press while an exchange is running is ignored, so a second one cannot start beside it.
    if (id == kApply && !traffic_.Running()) Apply();
}

void COptions::Apply() {
    // Numbers saturate rather than wrap, so "65537" is no address 1.
    const int number = FieldInteger(kNumberField, kFieldChars);
    const std::string rateText = FieldText(kRateCombo, kFieldChars);
    const int rateIndex = IndexOf(Rates(), rateText);
    const bool period = mode_ == kLowerLineMode;
    // The first failed check decides the message. The speed check stands last but still guards the
    // cast below: -1 from IndexOf never gets past it.
    const char* refusal = period && (number < kMinPeriodMs || number > kMaxPeriodMs)  ? kBadPeriod
                          : !period && !InAddressRange(number)                        ? kBadAddress
                          : mode_ == kSensorMode && number == sensor::kNewUnitAddress ? kAddress25
                          // A typed speed the unit has no index for is never sent.
                          : rateIndex < 0 ? kBadRate
                                          : nullptr;
    if (refusal) {
        platform::ShowMessage(refusal);
        return;
    }
    const auto index = static_cast<std::uint16_t>(rateIndex);
    if (mode_ == kSensorMode) {
        const Words words = {static_cast<std::uint16_t>(number), index};
        journal::Change change{TextsOf(mode_).caption, {}, Described(words)};
        if (asFound) change.before = Described({(*asFound)[sensor::kAddress], (*asFound)[sensor::kBaudIndex]});
        change.movedTo = words[0];
        if (link_)
            traffic_.Start([this, words, change] {
                // Made before the write, so that WhyOr can afterwards give the reason for a
                // failure, with kNotConfirmed as the fallback.
                const link::HeldReport report;
                const bool stored = link_->WriteAndStore(sensor::kAddress, 2, words.data());
                journal::RecordChange(record, change, stored, report.WhyOr(journal::kNotConfirmed));
            });
        return;
    }
    if (period && !link_) return;
    if (!link_) {
        platform::ShowMessage(link::link_text::kNotWritten);
        EndDialog(0);
        return;
    }
    if (period) {
        // The period goes out in tens of milliseconds: 300 is sent as 30. The speed comes first
        // here but second in the address pair, as the words lie in the block.
        const Words words = {index, static_cast<std::uint16_t>(number / 10)};
        traffic_.Start([this, words] {
            ApplyToIndicator(words, indicator::kWordLineBaud, indicator::kCommandApplyLowerLine);
            EndDialog(0);
        });
        return;
    }
    const Words words = {static_cast<std::uint16_t>(number), index};
    traffic_.Start([this, words] {
        if (!ApplyToIndicator(words, indicator::kWordAddress, indicator::kCommandApplyPcSide)) {
            EndDialog(0);
            return;
        }
        // The checked numbers, not the text as typed.
        link::CConnect::SaveSetting(std::to_string(words[0]).c_str(), "NumberDevice");
        link::CConnect::SaveSetting(Rates()[words[1]].c_str(), "BaudRate");
        // Result 1 means that the new address and speed were applied and the stored connection
        // type is COM; the other EndDialog calls here give 0.
        EndDialog(link::CConnect::ReadConnectionType() == link::kConnectionCom ? 1 : 0);
    });
}

// Undoes the packing done in Apply, so the two must change together: in the lower line mode {3,
// 30} gives 300 ms and the rate at index 3. An index read from the unit may lie outside the list
// and is then shown as a number.
std::vector<journal::Value> COptions::Described(const Words& words) const {
    const ModeTexts texts = TextsOf(mode_);
    const bool period = mode_ == kLowerLineMode;
    const int number = period ? words[1] * 10 : words[0];
    const std::size_t rate = period ? words[0] : words[1];
    const std::string rateText = rate < Rates().size() ? Rates()[rate] : language::Tr("индекс ") + std::to_string(rate);
    return {{texts.numberLabel, std::to_string(number)}, {texts.rateLabel, rateText}};
}

// False covers both a failed exchange and a unit that already held the values.
bool COptions::ApplyToIndicator(const Words& words, int position, std::uint16_t command) {
    const link::HeldReport report;
    journal::Change change{TextsOf(mode_).caption, {}, Described(words)};
    // In the lower line mode the first word is a speed index, not an address, so `movedTo` is left
    // alone.
    if (position == indicator::kWordAddress) change.movedTo = words[0];
    std::uint16_t block[indicator::kBlockWords] = {};
    const bool read = link_->ReadTenRegisters(indicator::kConfigFirst, block) != 0;
    if (read) {
        const auto at = static_cast<std::size_t>(position);
        change.before = Described({block[at], block[at + 1]});
        // Values the unit already holds are not sent, and so change nothing.
        if (!link::CConnect::CopyIfChanged(position, 2, words.data(), block)) return false;
    }
    // The whole block goes back with two words replaced, so the other settings keep the values
    // just read. After a failed read there are no such values to send back, so nothing is written.
    const bool applied = read && WriteBufferAndApply(*link_, block, indicator::kBlockWords,
                                                     {indicator::kCommandApplyParameters2,
                                                      indicator::kCommandApplyParameters1, command});
    journal::RecordChange(record, change, applied, report.WhyOr(journal::kNotConfirmed));
    return applied;
}

}  // namespace kalvio::options
