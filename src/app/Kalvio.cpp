/*
 * Starts the sockets, asks for the device type and runs the matching console, in that order. Only
 * a socket failure gives a non-zero status; cancelling is a normal end.
 */
#include "app/Kalvio.h"

#include "app/StartDlg.h"
#include "platform/MessageSink.h"
#include "platform/TcpClient.h"
#include "resources/Resources.h"
#include "resources/ids/SharedIds.h"

namespace kalvio::app {

CKalvioApp::CKalvioApp(Consoles consoles) : consoles_(std::move(consoles)) {}

int CKalvioApp::InitInstance() {
    if (!platform::StartSockets()) {
        platform::ShowMessage(resources::StringById(ids::kSocketsFailedString));
        return 1;
    }
    CStartDlg start;
    const int code = start.RunModal();
    // Null for any code but the two units. The test below also skips an empty function, which
    // would throw when called.
    const std::function<void()>* console = code == kIndicatorUnit ? &consoles_.indicator
                                           : code == kSensorUnit  ? &consoles_.sensor
                                                                  : nullptr;
    if (console != nullptr && *console) (*console)();  // none when cancelled
    return 0;
}

}  // namespace kalvio::app
