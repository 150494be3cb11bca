#pragma once
// The code tables that receiver operations exchange with their callers, and the words
// that stand for them on the receiver line. Callers use these names instead of bare
// numbers; decoders and command formatting use the word tables.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace receiver {

// One entry of a code table: the number callers use and the word on the line.
struct CodeWord {
  int32_t code;
  std::string_view word;
};

// The code whose word equals `word`, or nullopt.
template <size_t N>
constexpr std::optional<int32_t> CodeOfWord(const std::array<CodeWord, N>& table, std::string_view word) {
  for (const CodeWord& entry : table)
    if (entry.word == word) return entry.code;
  return std::nullopt;
}

// The word of `code`, or an empty view when the table has no such code.
template <size_t N>
constexpr std::string_view WordOfCode(const std::array<CodeWord, N>& table, int32_t code) {
  for (const CodeWord& entry : table)
    if (entry.code == code) return entry.word;
  return {};
}

// Receiver ports: 0 to 5 stand for ports A to F; the letter travels on the line.
inline constexpr int32_t kPortA = 0, kPortB = 1, kPortC = 2, kPortD = 3, kPortE = 4, kPortF = 5;
inline constexpr int32_t kPortCount = 6;
inline constexpr std::string_view kPortLetters = "ABCDEF";
// The port number of a letter A to F, or nullopt for any other character.
constexpr std::optional<int32_t> PortOfLetter(char letter) {
  if (letter >= 'A' && letter <= 'F') return letter - 'A';
  return std::nullopt;
}

// Baud codes: the receiver's one-digit code, carried unchanged between pages and receiver.
inline constexpr int32_t kMinBaudCode = 0, kMaxBaudCode = 9;
// The line rate of each baud code, in bits per second.
inline constexpr std::array<uint32_t, 10> kBaudCodeRates = {300,  600,   1200,  2400,  4800,
                                                            9600, 19200, 38400, 57600, 115200};

// NMEA messages a receiver port can output.
enum NmeaMessage : int32_t {
  kNmeaPos = 0,
  kNmeaSat = 1,
  kNmeaGga = 2,
  kNmeaGll = 3,
  kNmeaGsa = 4,
  kNmeaGst = 5,
  kNmeaGsv = 6,
  kNmeaRmc = 7,
  kNmeaRre = 8,
  kNmeaVtg = 9,
  kNmeaZda = 10,
  kNmeaVec = 11,
  kNmeaA2d = 12,
  kNmeaObi = 13,
  kNmeaWti = 14,
};
inline constexpr std::array<CodeWord, 15> kNmeaMessageWords{{
    {kNmeaPos, "POS"},
    {kNmeaSat, "SAT"},
    {kNmeaGga, "GGA"},
    {kNmeaGll, "GLL"},
    {kNmeaGsa, "GSA"},
    {kNmeaGst, "GST"},
    {kNmeaGsv, "GSV"},
    {kNmeaRmc, "RMC"},
    {kNmeaRre, "RRE"},
    {kNmeaVtg, "VTG"},
    {kNmeaZda, "ZDA"},
    {kNmeaVec, "VEC"},
    {kNmeaA2d, "A2D"},
    {kNmeaObi, "OBI"},
    {kNmeaWti, "WTI"},
}};

// Modem states; "NONE" and any unrecognised word are kModemNone.
enum ModemState : int32_t {
  kModemNone = 0,
  kModemOff = 1,
  kModemOn = 2,
  kModemInit = 3,
  kModemDialing = 4,
  kModemOnline = 5,
};
inline constexpr std::array<CodeWord, 6> kModemStateWords{{
    {kModemNone, "NONE"},
    {kModemOff, "OFF"},
    {kModemOn, "ON"},
    {kModemInit, "INIT"},
    {kModemDialing, "DIALING"},
    {kModemOnline, "ONLINE"},
}};

// Why a link step failed, as the receiver reports it: the word after "FAIL" in an NTR or
// MDM,INI outcome ("$PQVRR,NTR,FAIL,AUTH"), or the modem's last call result (key RES of
// the MDM reply). A receiver that gives no word reports kLinkFailureUnknown.
enum LinkFailure : int32_t {
  kLinkFailureNone = 0,
  kLinkFailureUnknown = 1,
  kLinkLoginRefused = 2,       // AUTH: the caster refused the login (401)
  kLinkMountPointUnknown = 3,  // MOUNT: the caster has no such mount point
  kLinkHostUnreachable = 4,    // HOST: no connection to the host and port
  kLinkLineBusy = 5,           // BUSY
  kLinkNoAnswer = 6,           // NOANSWER
  kLinkNoCarrier = 7,          // NOCARRIER: the call was lost or never carried data
  kLinkPinRefused = 8,         // PIN: the SIM card refused the PIN
  // Steps the receiver refused (a NAK), named by the operation that met it.
  kLinkBluetoothPortRefused = 9,  // BTH,PRT
  kLinkPortSwitchRefused = 10,    // PRT,C after BTH,PRT
};
inline constexpr std::array<CodeWord, 7> kLinkFailureWords{{
    {kLinkLoginRefused, "AUTH"},
    {kLinkMountPointUnknown, "MOUNT"},
    {kLinkHostUnreachable, "HOST"},
    {kLinkLineBusy, "BUSY"},
    {kLinkNoAnswer, "NOANSWER"},
    {kLinkNoCarrier, "NOCARRIER"},
    {kLinkPinRefused, "PIN"},
}};

// UHF radio types; "NONE" and any unrecognised word are kRadioNone.
enum RadioType : int32_t {
  kRadioPdl = 0,
  kRadioAdl = 1,
  kRadioDql = 2,
  kRadioMdl = 3,
  kRadioLfe = 4,
  kRadioLfa = 5,
  kRadioNone = 6,
  kRadioUnknown = 7,
};
inline constexpr std::array<CodeWord, 8> kRadioTypeWords{{
    {kRadioPdl, "PDL"},
    {kRadioAdl, "ADL"},
    {kRadioDql, "DQL"},
    {kRadioMdl, "MDL"},
    {kRadioLfe, "LFE"},
    {kRadioLfa, "LFA"},
    {kRadioNone, "NONE"},
    {kRadioUnknown, "UNKNOWN"},
}};

// Radio air speeds.
enum RadioSpeed : int32_t {
  kRadioSpeed4800 = 0,
  kRadioSpeed7600 = 1,
  kRadioSpeed8000 = 2,
  kRadioSpeed9600 = 3,
  kRadioSpeed16000 = 4,
  kRadioSpeed19200 = 5,
};
inline constexpr std::array<CodeWord, 6> kRadioSpeedWords{{
    {kRadioSpeed4800, "4800"},
    {kRadioSpeed7600, "7600"},
    {kRadioSpeed8000, "8000"},
    {kRadioSpeed9600, "9600"},
    {kRadioSpeed16000, "16000"},
    {kRadioSpeed19200, "19200"},
}};

// Radio receive sensitivity.
enum RadioSensitivity : int32_t {
  kRadioSensitivityLow = 0,
  kRadioSensitivityMedium = 1,
  kRadioSensitivityHigh = 2,
  kRadioSensitivityOff = 3,
};
inline constexpr std::array<CodeWord, 4> kRadioSensitivityWords{{
    {kRadioSensitivityLow, "LOW"},
    {kRadioSensitivityMedium, "MED"},
    {kRadioSensitivityHigh, "HIG"},
    {kRadioSensitivityOff, "OFF"},
}};

// Radio protocol codes. On the line the protocol is one digit whose meaning depends on
// the radio type: digit 1 is code 0 for an MDL radio and code 2 for any other.
enum RadioProtocol : int32_t {
  kRadioProtocolMdlDigit1 = 0,
  kRadioProtocolDigit0 = 1,
  kRadioProtocolDigit1 = 2,
  kRadioProtocolDigit2 = 3,
  kRadioProtocolDigit3 = 4,
};
// The digit sent for a protocol code: 0 and 2 send 1, 3 sends 2, 4 sends 3, any other 0.
constexpr int32_t RadioProtocolDigitOfCode(int32_t code) {
  switch (code) {
    case kRadioProtocolMdlDigit1:
    case kRadioProtocolDigit1:
      return 1;
    case kRadioProtocolDigit2:
      return 2;
    case kRadioProtocolDigit3:
      return 3;
    default:
      return 0;
  }
}
// The protocol code of a received digit: 0 gives code 1; 1 gives code 0 for an MDL radio,
// else 2; 2 gives 3; 3 gives 4; any other digit gives 1.
constexpr int32_t RadioProtocolCodeOfDigit(int32_t digit, int32_t radioType) {
  switch (digit) {
    case 1:
      return radioType == kRadioMdl ? kRadioProtocolMdlDigit1 : kRadioProtocolDigit1;
    case 2:
      return kRadioProtocolDigit2;
    case 3:
      return kRadioProtocolDigit3;
    default:
      return kRadioProtocolDigit0;
  }
}

// Radio channel selection.
enum RadioChannelMode : int32_t { kRadioChannelAuto = 0, kRadioChannelManual = 1 };
inline constexpr std::array<CodeWord, 2> kRadioChannelModeWords{{
    {kRadioChannelAuto, "AUT"},
    {kRadioChannelManual, "MAN"},
}};

// Radio power state: 0 when the reply said "ON", 1 otherwise.
enum RadioPowerState : int32_t { kRadioPowerOn = 0, kRadioPowerOff = 1 };

// Base (correction output) data formats; kBaseFormatNone is sent as "RT3".
enum BaseDataFormat : int32_t {
  kBaseFormatNone = 0,
  kBaseFormatRt2 = 1,
  kBaseFormatRt3 = 2,
  kBaseFormatCmr = 3,
  kBaseFormatCmp = 4,
  kBaseFormatAtm = 5,
};
inline constexpr std::array<CodeWord, 5> kBaseDataFormatWords{{
    {kBaseFormatRt2, "RT2"},
    {kBaseFormatRt3, "RT3"},
    {kBaseFormatCmr, "CMR"},
    {kBaseFormatCmp, "CMP"},
    {kBaseFormatAtm, "ATM"},
}};

// RTK mode.
enum RtkMode : int32_t { kRtkBase = 0, kRtkRover = 1 };
inline constexpr std::array<CodeWord, 2> kRtkModeWords{{{kRtkBase, "BAS"}, {kRtkRover, "ROV"}}};

// Antenna height measurement.
enum AntennaHeightMode : int32_t { kAntennaHeightVertical = 0, kAntennaHeightSlant = 1 };
inline constexpr std::array<CodeWord, 2> kAntennaHeightModeWords{{
    {kAntennaHeightVertical, "V"},
    {kAntennaHeightSlant, "S"},
}};

// Antenna reduction.
enum AntennaReduction : int32_t {
  kAntennaReductionOff = 0,
  kAntennaReductionOn = 1,
  kAntennaReductionArp = 2
};
inline constexpr std::array<CodeWord, 3> kAntennaReductionWords{{
    {kAntennaReductionOff, "OFF"},
    {kAntennaReductionOn, "ON"},
    {kAntennaReductionArp, "ARP"},
}};

// Reference point of a known point.
enum KnownPointReference : int32_t { kKnownPointPc1 = 0, kKnownPointArp = 1, kKnownPointSpt = 2 };
inline constexpr std::array<CodeWord, 3> kKnownPointReferenceWords{{
    {kKnownPointPc1, "PC1"},
    {kKnownPointArp, "ARP"},
    {kKnownPointSpt, "SPT"},
}};

// Serial port electrical mode (SetPortMode).
enum PortMode : int32_t { kPortModeRs232 = 0, kPortModeRs422 = 1 };

// Device types: 0 and 1 are handhelds with the basic GPS chip, 2 the one with the board.
enum DeviceType : int32_t { kDeviceBasicGps0 = 0, kDeviceBasicGps1 = 1, kDeviceBoard = 2 };
constexpr bool IsBasicGpsDevice(int32_t type) { return type == kDeviceBasicGps0 || type == kDeviceBasicGps1; }

// Fix modes of PositionRecord::fixMode.
enum FixMode : int32_t {
  kFixNone = 0,
  kFixAutonomous = 1,
  kFixSbas = 2,
  kFixDifferential = 3,
  kFixRtkFloat = 4,
  kFixRtkFixed = 5,
  kFixEstimated = 6,  // dead reckoning or a manual position (plain NMEA receivers only)
};

// What a receiver kind can do (CGnssReceiver::Capabilities).
enum Capability : uint32_t {
  kCapabilityBoardProtocol = 1u << 0,  // the board's commands: its settings, links, outputs, reset, turn off
  kCapabilityChipSettings = 1u << 1,   // the few settings of the basic GPS chip (SBAS, mask, reset)
  kCapabilityPosition = 1u << 2,       // GetPosition, WaitForPositionUpdate
  kCapabilitySatellites = 1u << 3,     // GetSatellites
  kCapabilityLineRecording = 1u << 4,  // the troubleshooting page's recording of the raw line
};
inline constexpr uint32_t kAllCapabilities = 0x1Fu;

// Satellite id ranges of SatelliteRecord::id (a plain NMEA receiver adds QZSS 193-202,
// Galileo 301-336, BeiDou 401-463 and NavIC 501-514).
inline constexpr int32_t kFirstGpsId = 1, kLastGpsId = 32;
inline constexpr int32_t kFirstGlonassId = 65, kLastGlonassId = 96;
inline constexpr int32_t kFirstSbasId = 120, kLastSbasId = 151;
// NMEA reports SBAS satellites as 33 to 64; they are kept as that number plus 87.
inline constexpr int32_t kFirstNmeaSbasId = 33, kLastNmeaSbasId = 64, kNmeaSbasOffset = 87;

}  // namespace receiver
