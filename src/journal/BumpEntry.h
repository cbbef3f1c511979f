#pragma once
#include <string>
#include <vector>

#include "journal/Entry.h"

// How the service record keeps a bump test: an entry that changes nothing, its outcome
// the verdict (a fail recorded as "Отказ" with its reason) and its values what the test
// found. The names are the record's, so the certificate finds them again.
namespace kalvio::journal::bump_entry {

inline constexpr const char* kProcedure = "Проверка газом";
inline constexpr const char* kAppliedName = "Газ, % НКПР";
inline constexpr const char* kPeakName = "Пик, % НКПР";
inline constexpr const char* kThreshold1Name = "Порог 1 сработал через, с";
inline constexpr const char* kThreshold2Name = "Порог 2 сработал через, с";
inline constexpr const char* kToleranceName = "Допуск, %";
inline constexpr const char* kTimeLimitName = "Время на проверку, с";
// In place of a threshold's time.
inline constexpr const char* kNotTripped = "не сработал";
inline constexpr const char* kNotNeeded = "не требуется";

// The certificate's line for the last bump test among `visit`, or that there was none.
std::string CertificateLine(const std::vector<Entry>& visit);

}  // namespace kalvio::journal::bump_entry
