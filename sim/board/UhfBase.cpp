/*
 * Parses the description of a simulated UHF base and decides which of the board's ports can hear
 * it. ParseUhfBase turns text into a type, channel and protocol digit. WhyNotHeard compares these
 * with one port's settings and the radio attached there, and PortHearingBase runs it over the
 * radio ports, taking an empty reason as reception.
 */
#include "sim/board/UhfBase.h"

#include "sim/common/Nmea.h"
#include "sim/common/Options.h"

namespace sim::board {
namespace {

struct ProtocolWord {
  std::string_view word;
  int digit;
};
constexpr ProtocolWord kProtocols[] = {{"TRANSPARENT", 0}, {"TRIMTALK", 1}, {"VRTP", 2}, {"SATEL", 3}};

// The protocol digits each radio type offers, as the program's lists offer them.
bool TypeTakesDigit(int type, int digit) {
  switch (type) {
    case 0:  // PDL
      return digit <= 2;
    case 1:  // ADL
      return digit <= 3;
    case 3:  // MDL
      return digit == 0 || digit == 2;
    default:
      return false;
  }
}

constexpr int kRadioPorts[] = {0, 1, 3, 5};

}  // namespace

// Type 1 counts its channels from 1 and the others from 0, so a channel number is not always an
// index into the list.
int FirstRadioChannel(int type) { return type == 1 ? 1 : 0; }

int RadioChannelCount(int type) {
  return type >= 0 && type < static_cast<int>(kRadioChannels.size())
             ? kRadioChannels[static_cast<size_t>(type)]
             : 0;
}

bool RadioHasProtocol(int type) { return type == 0 || type == 1 || type == 3; }

// Fills a local copy and assigns *base only at the end, so a failed parse leaves the caller's
// value unchanged.
bool ParseUhfBase(std::string_view text, UhfBase* base, std::string* error) {
  std::vector<std::string> parts = SplitText(text, ':');
  if (parts.size() < 2 || parts.size() > 3) {
    *error = "needs TYPE:CHANNEL[:PROTOCOL], e.g. PDL:5 or ADL:12:SATEL";
    return false;
  }
  UhfBase b;
  b.type = IndexOf(kRadioTypes, parts[0]);
  if (b.type < 0 || b.type >= kRadioNone) {
    *error = "the type is one of PDL, ADL, DQL, MDL, LFE, LFA";
    return false;
  }
  // The last channel is inclusive: with first = 1 and 32 channels it is 32, with first = 0 it is
  // 31.
  int first = FirstRadioChannel(b.type), last = first + RadioChannelCount(b.type) - 1;
  auto channel = ParseInteger(parts[1]);
  if (!channel || *channel < first || *channel > last) {
    *error = Format("a %s radio has channels %d to %d", parts[0].c_str(), first, last);
    return false;
  }
  b.channel = static_cast<int>(*channel);
  // Without a third part the protocol digit keeps the default of UhfBase.
  if (parts.size() == 3) {
    int digit = -1;
    for (const auto& p : kProtocols)
      if (p.word == parts[2]) digit = p.digit;
    if (digit < 0) {
      *error = "the protocol is one of TRANSPARENT, TRIMTALK, VRTP, SATEL";
      return false;
    }
    if (!TypeTakesDigit(b.type, digit)) {
      *error = Format("a %s radio does not speak %s", parts[0].c_str(), parts[2].c_str());
      return false;
    }
    b.protocolDigit = digit;
  }
  *base = b;
  return true;
}

// Returns the first obstacle found, or an empty string when the base is heard. port indexes
// six-element attachedRadios unchecked, so it must be 0 to 5.
std::string WhyNotHeard(const BoardState& state, const std::array<int, 6>& attachedRadios, int port,
                        const UhfBase& base) {
  const RadioSettings& r = state.radios[static_cast<size_t>(port)];
  if (!state.radioPower) return "the radio is off";
  if (attachedRadios[static_cast<size_t>(port)] != base.type) return "another radio is attached";
  if (r.type != base.type) return "the port is set to another radio type";
  if (r.channel != base.channel)
    return Format("tuned to channel %d, the base sends on %d", r.channel, base.channel);
  // Types without a protocol setting skip this test, so a differing digit doesn't matter for them.
  if (RadioHasProtocol(base.type) && r.protocolDigit != base.protocolDigit) return "another protocol";
  if (port == 0) {
    // Types 2 and 3 need RS-422 and the rest RS-232. The electrical setting is compared only for
    // port 0.
    int wanted = base.type == 2 || base.type == 3 ? 422 : 232;
    if (state.ports[0].electrical != wanted)
      return Format("port A is RS-%d, the radio needs RS-%d", state.ports[0].electrical, wanted);
  }
  return "";
}

// When several ports would hear the base, the first in kRadioPorts order wins; -1 means none does.
int PortHearingBase(const BoardState& state, const std::array<int, 6>& attachedRadios, const UhfBase& base) {
  for (int port : kRadioPorts)
    if (WhyNotHeard(state, attachedRadios, port, base).empty()) return port;
  return -1;
}

}  // namespace sim::board
