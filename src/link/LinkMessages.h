#pragma once
#include <string>

#include "platform/SerialPort.h"
#include "language/Language.h"

namespace kalvio::link {

// The link's own failure texts, shown exactly as the user knows them.
namespace link_text {
inline constexpr const char* kNoLink = "Нет связи с устройством";
inline constexpr const char* kNotConnected = "Устройство не подключено";
inline constexpr const char* kPortBusy = "Невозможно открыть порт, возможно он занят другим приложением";
inline constexpr const char* kPortSetup = "Не удалось настроить порт";
inline constexpr const char* kPortTimeouts = "Не удалось настроить таймауты порта";
inline constexpr const char* kNoSocket = "Невозможно создать сокет";
inline constexpr const char* kNoConnection = "Невозможно установить соединение";
inline constexpr const char* kNoRegistry = "Невозможно создать запись в реестре";
inline constexpr const char* kNotWritten = "Данные не записаны";
inline constexpr const char* kNotStored = "Данные не записаны в ПЗУ";

// Said after "Нет связи с устройством" when every reply of the exchange began with the
// request itself: the adapter hands back what the PC sends.
inline constexpr const char* kAdapterEchoes =
    "Адаптер RS-485 возвращает программе её собственные запросы (эхо). Включите «Эхо адаптера RS-485» в "
    "окне «Соединение» (команда «Соединить...»).";
// The driver would not switch the transceiver's direction; the line is used without it.
inline std::string Rs485Refused(const std::string& detail) {
    return "Драйвер порта не включил управление направлением RS-485 (" + detail +
           "). Большинство USB-адаптеров переключают направление сами: связь продолжается без этой настройки.";
}

// Why an exchange failed, as the service record keeps it beside a refused change.
inline constexpr const char* kNoReply = "Прибор не ответил";
inline constexpr const char* kBadReply = "Ответ прибора не распознан";
inline std::string Refusal(int exceptionCode) {
    return language::Tr("Прибор отклонил запрос, код исключения ") + std::to_string(exceptionCode);
}

// A port the system refused or does not have: the known text, and one more line that
// says what happened and what to do, since "busy" alone sends the user looking in the
// wrong place.
// `group` is the group that may open the port, where the system has one.
inline std::string PortDenied(const std::string& path, const std::string& group) {
    const std::string denied = language::Tr(kPortBusy) + language::Tr("\nНет прав на доступ к ") + path;
    if (group.empty()) return denied + ".";
    return denied + ": добавьте пользователя в группу " + group + " (sudo usermod -aG " + group +
           " $USER) и войдите в систему заново.";
}
// A port that is not there is not busy either: the one line says what is so.
inline std::string PortMissing(const std::string& path) {
    return language::Tr("Порт ") + path + language::Tr(" не найден: адаптер отключён или имя порта указано неверно.");
}
inline std::string PortOpenFailure(const kalvio::platform::SerialOpenError& error) {
    switch (error.failure) {
        case kalvio::platform::OpenFailure::Denied: return PortDenied(error.path, error.group);
        case kalvio::platform::OpenFailure::Missing: return PortMissing(error.path);
        default: return kPortBusy;
    }
}
}  // namespace link_text

}  // namespace kalvio::link
