#pragma once
// Talks to the service manager that started the program (systemd, a unit of Type=notify):
// readiness, the one-line status that `systemctl status` shows, and the start of the end.
// Outside a service ($NOTIFY_SOCKET unset) each call does nothing.
#include <string>

namespace app {

void NotifyServiceReady(const std::string& status);
void NotifyServiceStatus(const std::string& status);
void NotifyServiceStopping();

}  // namespace app
