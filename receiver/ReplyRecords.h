#pragma once
// The records that the board receiver's reply and periodic-sentence decoders fill.
// Text fields are byte strings of the system code page with the sizes below; a field of
// n bytes holds at most n - 1 bytes (see TextField.h).
#include <array>
#include <cstddef>
#include <cstdint>

#include "receiver/ReceiverRecords.h"
#include "receiver/TextField.h"

namespace receiver {

// Text field sizes in bytes (terminator included).
inline constexpr size_t kStationIdSize = 5;
inline constexpr size_t kModemPowerSize = 4;
inline constexpr size_t kModemPinSize = 9;
inline constexpr size_t kModemApnSize = 33;
inline constexpr size_t kModemLoginSize = 33;
inline constexpr size_t kModemPasswordSize = 33;
inline constexpr size_t kModemPhoneSize = 21;
inline constexpr size_t kDirectIpAddressSize = 36;
inline constexpr size_t kDirectIpLoginSize = 33;
inline constexpr size_t kDirectIpPasswordSize = 35;
inline constexpr size_t kNtripAddressSize = 33;
inline constexpr size_t kNtripLoginSize = 33;
inline constexpr size_t kNtripPasswordSize = 34;
inline constexpr size_t kMountPointSize = 101;
inline constexpr size_t kBluetoothSize = 6;
inline constexpr size_t kOwnAntennaSize = 32;
inline constexpr size_t kCurrentFileSize = 260;
inline constexpr size_t kVersionSize = 11;
// The longest source-table text the receiver keeps (reply line, table and end line).
// Public casters list thousands of stations (a few hundred bytes each), so the text
// grows as it arrives up to this bound instead of living in a fixed buffer.
inline constexpr size_t kSourceTableLimit = 16 * 1024 * 1024;

// RTK state (CPD replies).
struct RtkRecord {
  int32_t mode = 0;    // RtkMode
  int32_t second = 0;  // 0 to 3
  double baseLatitude = 0;
  double baseLongitude = 0;
  double baseHeight = 0;
  bool operator==(const RtkRecord&) const = default;
};

// Modem state and parameters (MDM replies). Single-character settings are kept as the
// character the receiver sent (0 before any).
struct ModemRecord {
  int32_t state = 0;  // ModemState
  TextField<kModemPowerSize> power;
  TextField<kModemPinSize> pin;
  char band = 0;      // BND
  char protocol = 0;  // PTC: '1' GPRS, '0' CSD
  char cbs = 0;       // CBS
  TextField<kModemApnSize> apn;
  TextField<kModemLoginSize> login;
  TextField<kModemPasswordSize> password;
  char ipType = 0;  // IPT
  TextField<kModemPhoneSize> phone;
  char autoDial = 0;  // ADL
  int32_t rno = 0;
  bool operator==(const ModemRecord&) const = default;
};

// Direct IP parameters (DIP replies).
struct DirectIpRecord {
  TextField<kDirectIpAddressSize> address;
  int32_t port = 0;
  TextField<kDirectIpLoginSize> login;
  TextField<kDirectIpPasswordSize> password;
  bool operator==(const DirectIpRecord&) const = default;
};

// NTRIP client parameters (NTR replies with keyed fields).
struct NtripParametersRecord {
  int32_t port = 0;
  TextField<kNtripAddressSize> address;
  TextField<kNtripLoginSize> login;
  TextField<kNtripPasswordSize> password;
  bool operator==(const NtripParametersRecord&) const = default;
};

// UHF radio (RDP replies); codes of ReceiverCodes.h.
struct RadioRecord {
  int32_t port = 0;
  int32_t type = 0;
  int32_t power = 0;
  int32_t speed = 0;
  int32_t sensitivity = 0;
  int32_t protocol = 0;
  int32_t channelMode = 0;
  int32_t channelCount = 0;
  int32_t channel = 0;
  bool operator==(const RadioRecord&) const = default;
};

// The receiver port the program is connected to (PRT replies).
struct CurrentPortRecord {
  int32_t port = 0;
  int32_t baudCode = 0;
  bool operator==(const CurrentPortRecord&) const = default;
};

// Antenna height (ANH replies).
struct AntennaHeightRecord {
  int32_t mode = 0;  // AntennaHeightMode
  double height = 0;
  bool operator==(const AntennaHeightRecord&) const = default;
};

// Base data formats of up to two ports (BAS replies).
struct BaseFormatsRecord {
  int32_t port1 = 0;
  int32_t format1 = 0;  // BaseDataFormat
  int32_t port2 = 0;
  int32_t format2 = 0;
  bool operator==(const BaseFormatsRecord&) const = default;
};

// NPT values.
struct NptRecord {
  uint8_t first = 0;
  uint8_t second = 0;
  bool operator==(const NptRecord&) const = default;
};

// Firmware versions (the version banner).
struct VersionRecord {
  TextField<kVersionSize> gnssFirmware;
  TextField<kVersionSize> systemFirmware;
  TextField<kVersionSize> receiverVersion;
  bool operator==(const VersionRecord&) const = default;
};

// Observation info (periodic OBI sentence).
struct ObservationInfoRecord {
  double timeOfDay = 0;  // seconds
  float value = 0;
  int32_t count = 0;
  bool operator==(const ObservationInfoRecord&) const = default;
};

// Antenna detection (periodic A2D sentence).
struct A2DRecord {
  uint8_t valid = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  bool operator==(const A2DRecord&) const = default;
};

// The published satellite table and its count.
struct SatelliteView {
  SatelliteTable satellites{};
  int32_t count = 0;
  bool operator==(const SatelliteView&) const = default;
};

}  // namespace receiver
