/*
 * Maps list positions on the NMEA output pages to receiver values and back, without shared state;
 * input outside a table yields nullopt or a fallback.
 */
#include "setup/NmeaOutputTables.h"

#include <cmath>

namespace setup {

int ReceiverPortOfListIndex(int listIndex) {
  switch (listIndex) {
    case 1:  // COM2
      return receiver::kPortA;
    case 4:  // COM5
      return receiver::kPortB;
    case 2:  // COM3
      return receiver::kPortF;
    default:
      return receiver::kPortC;
  }
}

int UsablePortListIndex(int storedIndex) {
  return storedIndex >= 0 && storedIndex < kPortListCount ? storedIndex : 0;
}

std::optional<int> BaudListIndexOfCode(int baudCode) {
  if (baudCode < receiver::kMinBaudCode || baudCode > receiver::kMaxBaudCode) return std::nullopt;
  return baudCode;
}

std::optional<int> SentenceRowOfMessage(int message) {
  for (size_t row = 0; row < kSentenceRowMessages.size(); ++row)
    if (kSentenceRowMessages[row] == message) return int(row);
  return std::nullopt;
}

std::optional<int> IntervalIndexOf(float seconds) {
  // The tolerance absorbs float rounding: 0.0505 lies 0.0005 from 0.05f and gives index 0. NaN
  // matches no item.
  for (size_t i = 0; i < kIntervalSeconds.size(); ++i)
    if (std::fabs(double(seconds) - double(kIntervalSeconds[i])) <= 0.001) return int(i);
  return std::nullopt;
}

float IntervalForUnchosenRow(float reportedSeconds) {
  // Infinity would pass the test against 0; isfinite turns it into one second.
  return std::isfinite(reportedSeconds) && reportedSeconds > 0 ? reportedSeconds : 1.0f;
}

}  // namespace setup
