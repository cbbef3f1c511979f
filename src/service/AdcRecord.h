#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/PollSnapshot.h"
#include "model/SensorMap.h"
#include "platform/Calendar.h"

namespace kalvio::service {

// The ADC calibration record the wizard fills step by step: word i goes to the unit's
// register 6 + i; the stamp number follows the day and is not sent.
class AdcRecord {
public:
    static constexpr int kSentWords = model::sensor::kCalibrationCount;

    int Points() const { return words_[0]; }
    void SetPoints(int n) { words_[0] = Word(n); }
    int Concentration(int point) const { return words_[At(model::sensor::CalibrationConcentration(point))]; }
    void SetConcentration(int point, int percent) {
        words_[At(model::sensor::CalibrationConcentration(point))] = Word(percent);
    }
    int Code1(int point) const { return words_[At(model::sensor::CalibrationCode1(point))]; }
    int Code2(int point) const { return words_[At(model::sensor::CalibrationCode2(point))]; }
    int Stamp() const { return words_[kSentWords]; }
    void SetCodes(int point, std::uint16_t channel1, std::uint16_t channel2) {
        words_[At(model::sensor::CalibrationCode1(point))] = channel1;
        words_[At(model::sensor::CalibrationCode2(point))] = channel2;
    }
    // Clears the points above the count, dates the record and adds the stamp.
    void Complete(const platform::CalendarDate& date, int stamp) {
        for (int point = Points() + 1; point <= model::sensor::kMaxCalibrationPoints; ++point) {
            SetConcentration(point, 0);
            SetCodes(point, 0, 0);
        }
        words_[At(model::sensor::kCalibrationYear)] = Word(date.year);
        words_[At(model::sensor::kCalibrationMonth)] = Word(date.month);
        words_[At(model::sensor::kCalibrationDay)] = Word(date.day);
        words_[kSentWords] = Word(stamp);
    }
    // The record a unit holds, from its registers 0..31.
    static AdcRecord AsFound(const model::PollWords& words) {
        AdcRecord found;
        for (std::size_t i = 0; i < kSentWords; ++i)
            found.words_[i] = words[static_cast<std::size_t>(model::sensor::kCalibrationFirst) + i];
        return found;
    }
    // The record's date as the record keeps dates: 2026-12-19.
    std::string DateText() const {
        char text[24];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", words_[At(model::sensor::kCalibrationYear)],
                      words_[At(model::sensor::kCalibrationMonth)], words_[At(model::sensor::kCalibrationDay)]);
        return text;
    }
    // The words for registers 6..21.
    const std::uint16_t* Sent() const { return words_.data(); }

private:
    static std::size_t At(int reg) { return static_cast<std::size_t>(reg - model::sensor::kCalibrationFirst); }
    static std::uint16_t Word(int value) { return static_cast<std::uint16_t>(value); }

    std::array<std::uint16_t, kSentWords + 1> words_{};
};

}  // namespace kalvio::service
