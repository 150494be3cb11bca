#pragma once
// Values shared by every wait and exit code in the platform layer.
#include <cstdint>

constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;
constexpr uint32_t kStillActive = 259;  // exit code of a thread or process still running
