#pragma once
// Message numbers of the SiRF binary protocol that this receiver sends or reads.
#include <cstdint>

namespace sirf {

// Output messages (chip to host).
constexpr uint8_t kMsgMeasuredNavigation = 2;
constexpr uint8_t kMsgMeasuredTracker = 4;
constexpr uint8_t kMsgSoftwareVersion = 6;
constexpr uint8_t kMsgClockStatus = 7;
constexpr uint8_t kMsgCommandAck = 11;
constexpr uint8_t kMsgCommandNak = 12;
constexpr uint8_t kMsgVisibleList = 13;
constexpr uint8_t kMsgEphemerisData = 15;
constexpr uint8_t kMsgOkToSend = 18;
constexpr uint8_t kMsgNavigationParameters = 19;
constexpr uint8_t kMsgNavigationLibrary = 28;
constexpr uint8_t kMsgGeodeticNavigation = 41;

// Input messages (host to chip).
constexpr uint8_t kMsgInitializeDataSource = 128;
constexpr uint8_t kMsgSwitchToNmea = 129;
constexpr uint8_t kMsgPollSoftwareVersion = 132;
constexpr uint8_t kMsgDgpsSource = 133;
constexpr uint8_t kMsgDgpsControl = 138;
constexpr uint8_t kMsgElevationMask = 139;
constexpr uint8_t kMsgStaticNavigation = 143;
constexpr uint8_t kMsgPollEphemeris = 147;
constexpr uint8_t kMsgPollNavigationParameters = 152;
constexpr uint8_t kMsgSetMessageRate = 166;
constexpr uint8_t kMsgInitializeGpsDr = 172;

}  // namespace sirf
