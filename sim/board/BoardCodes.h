#pragma once
// The board's code words: port letters, baud codes, NMEA message names, radio and
// base-data words, modem states. Index = the code the program uses.
#include <array>
#include <cstdint>
#include <string_view>

namespace sim::board {

inline constexpr std::string_view kPortLetters = "ABCDEF";
// -1 for anything but A to F.
int PortIndex(std::string_view letter);
inline char PortLetter(int index) { return kPortLetters[static_cast<size_t>(index)]; }
// The port the handheld's program is wired to: F, as on the handheld whose "COM3" is the
// board's port F. Its NMEA table drives the output the program sees, its rate is the line's.
inline constexpr int kProgramPort = 5;

inline constexpr std::array<uint32_t, 10> kBaudRates = {300,  600,   1200,  2400,  4800,
                                                        9600, 19200, 38400, 57600, 115200};
int BaudCode(uint32_t rate);  // -1 when the rate has no code

enum NmeaMessage : int {
  kPos,
  kSat,
  kGga,
  kGll,
  kGsa,
  kGst,
  kGsv,
  kRmc,
  kRre,
  kVtg,
  kZda,
  kVec,
  kA2d,
  kObi,
  kWti,
  kNmeaCount
};
inline constexpr std::array<std::string_view, kNmeaCount> kNmeaNames = {
    "POS", "SAT", "GGA", "GLL", "GSA", "GST", "GSV", "RMC", "RRE", "VTG", "ZDA", "VEC", "A2D", "OBI", "WTI"};

inline constexpr std::array<std::string_view, 8> kRadioTypes = {"PDL", "ADL", "DQL",  "MDL",
                                                                "LFE", "LFA", "NONE", "UNKNOWN"};
inline constexpr int kRadioNone = 6;
inline constexpr int kRadioUnknown = 7;
inline constexpr std::array<int, 6> kRadioChannels = {16, 32, 16, 16, 3, 50};  // per type 0..5
inline constexpr std::array<std::string_view, 6> kRadioSpeeds = {"4800", "7600",  "8000",
                                                                 "9600", "16000", "19200"};
inline constexpr std::array<std::string_view, 4> kRadioSensitivities = {"LOW", "MED", "HIG", "OFF"};

// Base data formats: code 0 is "none".
inline constexpr std::array<std::string_view, 6> kBaseFormats = {"", "RT2", "RT3", "CMR", "CMP", "ATM"};

enum ModemState : int { kModemNone, kModemOff, kModemOn, kModemInit, kModemDialing, kModemOnline };
inline constexpr std::array<std::string_view, 6> kModemStates = {"NONE", "OFF",     "ON",
                                                                 "INIT", "DIALING", "ONLINE"};

// Index of word in a table, -1 when absent.
template <size_t N>
int IndexOf(const std::array<std::string_view, N>& table, std::string_view word) {
  for (size_t i = 0; i < N; ++i)
    if (!word.empty() && table[i] == word) return static_cast<int>(i);
  return -1;
}

}  // namespace sim::board
