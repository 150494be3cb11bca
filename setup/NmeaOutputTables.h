#pragma once
// The fixed tables of the NMEA output sheet: which receiver port each handheld port of
// the port list stands for, the baud list, the eight sentence rows of the messages page
// and the interval list every row offers.
#include <array>
#include <optional>
#include <string_view>

#include "receiver/ReceiverCodes.h"

namespace setup {

// Port list: "COM1" .. "COM9", index 0 to 8.
inline constexpr int kPortListCount = 9;
// The receiver port of a port list index: COM2 is A, COM5 is B, COM3 is F, every other
// item is C, the receiver's Bluetooth port.
int ReceiverPortOfListIndex(int listIndex);
// A stored port index that the list cannot show (a hand-edited setting) opens on COM1.
int UsablePortListIndex(int storedIndex);

// Baud list: index = the receiver's baud code 0 to 9.
inline constexpr int kDefaultBaudListIndex = 6;  // "19200"
// The list index that shows a baud code the receiver reported, or nullopt when the code
// has no item (0 to 9 only): the list then keeps what it showed, as after a failed query.
std::optional<int> BaudListIndexOfCode(int baudCode);

// Sentence rows of the messages page, in page order.
inline constexpr std::array<int, 8> kSentenceRowMessages = {
    receiver::kNmeaGga, receiver::kNmeaGll, receiver::kNmeaGsa, receiver::kNmeaGsv,
    receiver::kNmeaRmc, receiver::kNmeaRre, receiver::kNmeaVtg, receiver::kNmeaZda};
// The row of a message code, or nullopt for a code the page has no row for.
std::optional<int> SentenceRowOfMessage(int message);

// Interval list of every row, index 0 to 18, in seconds.
inline constexpr std::array<float, 19> kIntervalSeconds = {0.05f, 0.1f, 0.2f, 0.5f, 1,  2,  3,  4,  5, 6,
                                                           7,     8,    9,    10,   20, 30, 40, 50, 60};
// The first interval item within 0.001 s of `seconds`, or nullopt.
std::optional<int> IntervalIndexOf(float seconds);
// What a checked row with no interval chosen sends: the interval the receiver reported
// for it when it had one, else one second. (An interval of 0 would switch it off.)
float IntervalForUnchosenRow(float reportedSeconds);

}  // namespace setup
