/*
 * Turns values into the fields and words of a command line. FormatAngle prints both angles for
 * FormatPositionFields, TextArgument vets free text, and CommandLine merges finished fields into a
 * format and adds the line end. The word functions look a code up in its table and apply that
 * command's fallback, if it has one. An empty optional means the value cannot be sent, so a caller
 * has to test it before building a line. No state is kept between calls.
 */
#include "receiver/CommandCatalogue.h"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/Text.h"
#include "receiver/LineText.h"
#include "receiver/ReceiverCodes.h"

namespace receiver {
namespace {

// Whole degrees and minutes as printed: when the minutes would round up to "60", the
// degree is carried so that a value never reads as 48 degrees 60 minutes.
std::optional<std::string> FormatAngle(double degrees, double limit, char positive, char negative) {
  // A NaN compares false with any limit, so it needs its own test; exactly 90 or 180 passes.
  if (!std::isfinite(degrees) || std::fabs(degrees) > limit) return std::nullopt;
  const double magnitude = std::fabs(degrees);
  int whole = static_cast<int>(magnitude);
  char minutes[32];
  std::snprintf(minutes, sizeof minutes, "%010.7f", (magnitude - whole) * 60.0);
  // The printed text is tested because the rounding happens in snprintf: 48.99999999999 gives
  // minutes "60.0000000" and ends as "4900.0000000".
  if (std::strncmp(minutes, "60.", 3) == 0) {
    ++whole;
    std::snprintf(minutes, sizeof minutes, "%010.7f", 0.0);
  }
  char text[48];
  std::snprintf(text, sizeof text, "%d%s,%c", whole, minutes, degrees < 0 ? negative : positive);
  return std::string(text);
}

}  // namespace

char PortLetter(int port, PortLetterSet set) {
  switch (set) {
    case PortLetterSet::AtoF:
      return port >= 1 && port <= 5 ? static_cast<char>('A' + port) : 'A';
    case PortLetterSet::ABD:
      return port == 1 ? 'B' : port == 3 ? 'D' : 'A';
    case PortLetterSet::ABDF:
      return port == 1 ? 'B' : port == 3 ? 'D' : port == 5 ? 'F' : 'A';
  }
  return 'A';
}

std::optional<std::string> FormatLatitude(double degrees) { return FormatAngle(degrees, 90.0, 'N', 'S'); }

std::optional<std::string> FormatLongitude(double degrees) { return FormatAngle(degrees, 180.0, 'E', 'W'); }

std::optional<std::string> FormatPositionFields(double latitude, double longitude, double height) {
  const auto lat = FormatLatitude(latitude);
  const auto lon = FormatLongitude(longitude);
  if (!lat || !lon || !std::isfinite(height)) return std::nullopt;
  // The largest finite double has 309 digits before the point; with sign, point, six decimals and
  // end mark that makes 318 bytes.
  char heightText[400];
  std::snprintf(heightText, sizeof heightText, "%f", height);
  return *lat + "," + *lon + "," + heightText;
}

std::optional<std::string> TextArgument(const wchar_t* text, size_t maxBytes) {
  if (text == nullptr) return std::string();
  const std::string converted = platform::WideToUtf8(text);
  // The whole text is tested before the cut, so a forbidden character beyond maxBytes still
  // refuses it.
  if (converted.find_first_of(kLineShapeCharacters) != std::string::npos) return std::nullopt;
  return platform::CutUtf8(converted, maxBytes);
}

std::string CommandLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring call below uses up args, so the printing call needs its own copy.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line;
  if (length > 0) {
    // vsnprintf also writes an end mark, which needs one extra byte and is then trimmed off: ten
    // characters take eleven bytes, then ten again.
    line.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(line.data(), line.size(), format, again);
    line.resize(static_cast<size_t>(length));
  }
  va_end(again);
  line += "\r\n";
  return line;
}

std::string OnOffWord(bool on) { return on ? "ON" : "OFF"; }

std::string BaseFormatWord(int format) {
  const std::string_view word = WordOfCode(kBaseDataFormatWords, format);
  // A code outside the table yields an empty word, which is replaced by RT3 here.
  return std::string(word.empty() ? WordOfCode(kBaseDataFormatWords, kBaseFormatRt3) : word);
}

std::string RtkModeWord(int mode) { return std::string(WordOfCode(kRtkModeWords, mode)); }

std::string RadioTypeWord(int type) {
  if (type == kRadioUnknown) return {};  // only SetRadioTypeUnknown sends that word
  return std::string(WordOfCode(kRadioTypeWords, type));
}

std::string RadioSpeedWord(int speed) { return std::string(WordOfCode(kRadioSpeedWords, speed)); }

std::string RadioSensitivityWord(int code) {
  const std::string_view word = WordOfCode(kRadioSensitivityWords, code);
  return std::string(word.empty() ? WordOfCode(kRadioSensitivityWords, kRadioSensitivityLow) : word);
}

std::string RadioChannelModeWord(int mode) {
  return std::string(WordOfCode(kRadioChannelModeWords,
                                mode == kRadioChannelManual ? kRadioChannelManual : kRadioChannelAuto));
}

std::string AntennaReductionWord(int mode) {
  // Other codes are mapped to ON before the lookup, so this word does not come back empty for an
  // unknown mode.
  const int code = mode == kAntennaReductionOff || mode == kAntennaReductionArp ? mode : kAntennaReductionOn;
  return std::string(WordOfCode(kAntennaReductionWords, code));
}

std::string AntennaHeightModeWord(int mode) {
  return std::string(WordOfCode(kAntennaHeightModeWords,
                                mode == kAntennaHeightSlant ? kAntennaHeightSlant : kAntennaHeightVertical));
}

std::string KnownPointReferenceWord(int ref) {
  const int code = ref == kKnownPointPc1 || ref == kKnownPointArp ? ref : kKnownPointSpt;
  return std::string(WordOfCode(kKnownPointReferenceWords, code));
}

std::string NmeaMessageWord(int message) { return std::string(WordOfCode(kNmeaMessageWords, message)); }

}  // namespace receiver
