#include "platform/FileErrorText.h"

#include <cerrno>

#include "language/Language.h"

namespace kalvio::platform {

// Always joined into a longer message, so each text is translated here.
std::string FileErrorText(int error) {
    using language::Tr;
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

}  // namespace kalvio::platform
