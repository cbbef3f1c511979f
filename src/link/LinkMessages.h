#pragma once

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
}  // namespace link_text

}  // namespace kalvio::link
