#include "app/ServiceManager.h"

#include <systemd/sd-daemon.h>

namespace app {
namespace {

// A status is one line: the manager's protocol separates assignments by newlines.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

void NotifyServiceReady(const std::string& status) {
  sd_notify(0, ("READY=1\nSTATUS=" + OneLine(status)).c_str());
}

void NotifyServiceStatus(const std::string& status) { sd_notify(0, ("STATUS=" + OneLine(status)).c_str()); }

void NotifyServiceStopping() { sd_notify(0, "STOPPING=1"); }

}  // namespace app
