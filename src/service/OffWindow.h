#pragma once
#include <functional>

#include "platform/ui/Worker.h"

namespace kalvio::service {

// Runs a dialog's exchanges on `worker` and returns once they are done: a slow line
// queues them behind the console's poll while the window keeps painting and showing
// the link's messages. False when the worker is stuck past its bound (the user has been
// told); `traffic` then has not finished and its outcome is unknown.
inline bool RunOffWindow(kalvio::ui::Worker& worker, const std::function<void()>& traffic) {
    return worker.Start([traffic](const std::atomic<bool>&) { traffic(); }) && worker.Await();
}

}  // namespace kalvio::service
