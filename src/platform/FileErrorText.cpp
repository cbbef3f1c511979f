#include "platform/FileErrorText.h"

#include <cerrno>

namespace kalvio::platform {

std::string FileErrorText(int error) {
    if (error == QuotaExceededError()) return "исчерпана дисковая квота";
    switch (error) {
        case ENOSPC: return "на диске нет места";
        case ENOENT:
        case ENOTDIR: return "папка не найдена (удалена или отключена)";
        case EACCES:
        case EPERM: return "нет права на запись в эту папку";
        case EROFS: return "диск доступен только для чтения";
        case EIO:
        case ENODEV:
        case ENXIO: return "ошибка ввода-вывода (носитель отключён?)";
        default: return "ошибка записи (код " + std::to_string(error) + ")";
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
        case WriteFailure::None:
        case WriteFailure::BadName:
        case WriteFailure::System: reason = "ошибка записи файла настроек"; break;
    }
    return std::string("Настройки не сохранены: ") + reason + ".\n" + result.path.string();
}

}  // namespace kalvio::platform
