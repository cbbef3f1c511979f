#pragma once
#include <string>

#include "platform/RegistryKey.h"

namespace kalvio::platform {

// Why a file could not be written, in the user's words: what an engineer can act on
// (a full disk, a folder pulled away with its stick) rather than an error number.
// `error` is an errno value; the Win32 pieces translate their codes before they report.
std::string FileErrorText(int error);

// What kept settings from being stored, and where: "Настройки не сохранены: ...".
std::string SettingsNotSavedText(const WriteResult& result);

// The errno value of an exhausted disk quota, which the C runtime of Windows does not name.
int QuotaExceededError();

}  // namespace kalvio::platform
