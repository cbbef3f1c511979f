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

}  // namespace kalvio::platform
