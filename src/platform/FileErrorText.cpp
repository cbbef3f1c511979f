/*
 * Turns failed writes into translated messages, in two independent ways. FileErrorText maps an
 * errno value to a reason meant to be joined into a longer text. SettingsNotSavedText maps a
 * WriteFailure to a whole message with the path on its second line; it does not use result.error.
 */
#include "platform/FileErrorText.h"

#include <cerrno>

#include "language/Language.h"

namespace kalvio::platform {

// Always joined into a longer message, so each text is translated here.
std::string FileErrorText(int error) {
    using language::Tr;
    // Tested ahead of the switch because the quota value comes from a function call, which cannot
    // be a case label.
    if (error == QuotaExceededError()) return Tr("исчерпана дисковая квота");
    switch (error) {
        case ENOSPC: return Tr("на диске нет места");
        case ENOENT:
        case ENOTDIR: return Tr("папка не найдена (удалена или отключена)");
        case EACCES:
        case EPERM: return Tr("нет права на запись в эту папку");
        case EROFS: return Tr("диск доступен только для чтения");
        case EIO:
        case ENODEV:
        case ENXIO: return Tr("ошибка ввода-вывода (носитель отключён?)");
        default: return Tr("ошибка записи (код ") + std::to_string(error) + ")";
    }
}

std::string SettingsNotSavedText(const WriteResult& result) {
    const char* reason = "";
    switch (result.failure) {
        case WriteFailure::ReadOnlyFile: reason = "файл настроек доступен только для чтения"; break;
        case WriteFailure::ReadOnlyFolder: reason = "в папке настроек нельзя создать файл"; break;
        case WriteFailure::UnreadableFile: reason = "файл настроек не удаётся прочитать"; break;
        case WriteFailure::Locked: reason = "файл настроек занят другой программой"; break;
        case WriteFailure::TooLarge: reason = "файл настроек стал бы слишком большим"; break;
        // A successful result would also read as a write error, so test the result before asking
        // for its text.
        case WriteFailure::None:
        case WriteFailure::BadName:
        case WriteFailure::System: reason = "ошибка записи файла настроек"; break;
    }
    // The reason stays Russian until here, where it is translated once.
    return language::Tr("Настройки не сохранены: ") + language::Tr(reason) + ".\n" + result.path.string();
}

}  // namespace kalvio::platform
