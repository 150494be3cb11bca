#pragma once
// What the user sees of a lost receiver link while the main menu runs: "The receiver link
// was lost" with the port and the word that the program keeps trying; that message closes
// by itself when the receiver is back, and a short "Receiver reconnected" notice follows.
#include <chrono>
#include <string>

#include "app/LinkWatch.h"

namespace app {

// How long the notice that the receiver is back stays up unless answered.
inline constexpr std::chrono::seconds kReconnectedNoticeLimit{4};

// "COM3: (/dev/ttyUSB0)": the port of the device type and the device it maps to.
std::wstring ReceiverPortDescription(int deviceType);

std::wstring LinkLostText(const std::wstring& port);
LinkWatchHooks LinkWatchMessages(const std::wstring& port);

}  // namespace app
