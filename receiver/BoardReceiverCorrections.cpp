// Corrections from the computer into the board's port: one frame a write, through the
// command channel's write lock, so replies and command lines are untouched by them.
#include <string_view>

#include "receiver/BoardReceiver.h"

int CBoardReceiver::WriteCorrections(const char* bytes, int count) {
  if (bytes == nullptr || count <= 0) return 0;
  return channel_.WriteRaw(std::string_view(bytes, static_cast<size_t>(count)));
}

int CBoardReceiver::GetLineBaudRate() {
  return port_ != nullptr && port_->IsOpen() ? static_cast<int>(port_->StoredBaudRate()) : 0;
}
