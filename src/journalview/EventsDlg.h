#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/EventLog.h"
#include "events/EventScope.h"
#include "journalview/LogFilter.h"
#include "journalview/ShownEvents.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/EventLogIds.h"

namespace kalvio::journalview {

// "События": the event log, newest first, for one unit or all, one kind or all and a
// period of days. Alarms wait for an engineer: "Квитировать" acknowledges the chosen
// one, "Квитировать все" every listed one, naming who (asked once) and when. The log is
// read off the window, anew each time, since consoles append while it is open.
class CEventsDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kAllKinds = "Все события";
    static constexpr const char* kEmpty = "Событий нет";
    static constexpr const char* kReading = "Чтение журнала событий...";
    static constexpr const char* kShownOf = "Показано событий: ";         // and "N из M"
    static constexpr const char* kAwaiting = "; ожидают квитирования: ";  // and the count
    static constexpr const char* kChooseEvent = "Выберите событие, которое квитировать";
    static constexpr const char* kNeedsNone = "Это событие не требует квитирования";
    static constexpr const char* kNoneAwaiting = "Среди показанных событий нет тревог, ожидающих квитирования";
    static constexpr const char* kNotAcknowledged = "Квитирование не записано: ";
    static constexpr const char* kNothingToExport = "Нет показанных событий";
    static constexpr const char* kExportCaption = "Сохранить события";
    static constexpr const char* kExported = "События сохранены в файл ";
    static constexpr const char* kNotExported = "События не сохранены: ";

    explicit CEventsDlg(events::EventLog log);
    ~CEventsDlg() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override;

private:
    // Reads the log anew and lists the scope's events, the chosen one kept chosen.
    void Show(const events::EventScope& scope);
    // The scope the fields name; false (the user told) for a date that is none.
    bool ReadScope(events::EventScope& scope);
    void Acknowledge(const events::EventScope& scope, bool all);
    void Export();

    const events::EventLog log_;
    std::shared_ptr<const ShownEvents> shown_;
    UnitChoice units_{ids::event_log::kUnit};
    kalvio::ui::Worker reader_;
};

}  // namespace kalvio::journalview
