/*
 * Turns a percentage into text by printing it once in exponent form and rebuilding either form
 * from those digits and that exponent, so a value rounded up across a power of ten takes the form
 * of the rounded value. NaN and infinity return early, as their text has no digits to cut.
 */
#include "model/ConcentrationText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/Decode.h"

namespace kalvio::model {

namespace {

constexpr int kSignificantDigits = 4;

std::string DropTrailingZeros(std::string digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}

}  // namespace

std::string ConcentrationText(float percent) {
    const double value = percent;
    if (std::isnan(value) || std::isinf(value)) return std::to_string(value);
    // Round once to 4 significant digits; the exponent after rounding picks the form.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, std::fabs(value));
    const std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, kSignificantDigits - 1);
    // The exponent sits behind the first digit, the point, three digits and the "e": for 12.56 the
    // buffer is "1.256e+01", digits "1256" and exponent 1.
    const int exponent = std::atoi(buffer + kSignificantDigits + 2);
    const std::string sign = value < 0 ? "-" : "";

    if (exponent < -1 || exponent >= kSignificantDigits) {
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return sign + digits.substr(0, 1) + "." + DropTrailingZeros(digits.substr(1)) + tail;
    }
    if (exponent == -1) return sign + "0." + DropTrailingZeros(digits);
    // Exponent 1 puts two of the digits "1256" before the point: 12.56.
    return sign + digits.substr(0, exponent + 1) + "." + DropTrailingZeros(digits.substr(exponent + 1));
}

std::string RecordConcentrationText(std::uint16_t word) {
    return word == 0 ? "0.0" : ConcentrationText(Concentration(word));
}

}  // namespace kalvio::model
