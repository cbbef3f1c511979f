#include "app/ServiceRecord.h"

#include "link/Connect1.h"
#include "link/ConnectionSettings.h"
#include "link/PendingMessages.h"

namespace kalvio::app {

journal::Where WhereFromSettings(bool throughIndicator, int routedId) {
    link::ConnectionSettings settings;
    {
        link::PendingMessages messages;
        link::LoadConnectionSettings(settings, messages);
    }
    const bool tcp = settings.TypeConnect == std::to_string(link::kConnectionTcp);
    journal::Where where;
    where.unit = journal::UnitName(settings.NumberDevice, throughIndicator, routedId);
    where.via = tcp ? settings.AddressIP + ":" + settings.PortEthernet : settings.PortName + ", " + settings.BaudRate;
    return where;
}

journal::Recorder& ServiceRecord() {
    static journal::JournalRecorder recorder(journal::Journal(), [] {
        return WhereFromSettings(link::RegisterBase.load() != 0, link::RoutedUnitId.load());
    });
    return recorder;
}

}  // namespace kalvio::app
