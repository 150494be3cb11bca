#pragma once
// A UHF base station on the air (--uhf-base TYPE:CHANNEL[:PROTOCOL]) and the rule by
// which one of the board's radio ports hears it: the radio is powered, the radio
// attached to the port is of the base's type, the board is set to that type on that
// port, to the base's channel and, for radios with a protocol, to its protocol; a
// radio on port A also needs the port's electrical mode (RS-422 for DQL and MDL radios,
// RS-232 for the others).
#include <array>
#include <string>
#include <string_view>

#include "sim/board/BoardState.h"

namespace sim::board {

struct UhfBase {
  int type = 0;           // radio type code (PDL 0 ... LFA 5)
  int channel = 0;        // as the set command carries it: ADL from 1, the others from 0
  int protocolDigit = 0;  // the digit of RDP,PAR: 0 transparent, 1 TRIMTALK, 2 VRTP, 3 SATEL
};

// Parses "PDL:5", "ADL:12:SATEL"; false with *error for anything the type cannot be.
bool ParseUhfBase(std::string_view text, UhfBase* base, std::string* error);

// The first channel number of a radio type in the set command (ADL radios count from 1)
// and how many channels the type has (0 for none and unknown).
int FirstRadioChannel(int type);
int RadioChannelCount(int type);

// Whether the radio of this type takes a protocol in RDP,PAR (PDL, ADL, MDL).
bool RadioHasProtocol(int type);

// Why the radio on `port` cannot hear the base (empty: it hears it).
std::string WhyNotHeard(const BoardState& state, const std::array<int, 6>& attachedRadios, int port,
                        const UhfBase& base);

// The first radio port (A, B, D, F) that hears the base; -1 when none does.
int PortHearingBase(const BoardState& state, const std::array<int, 6>& attachedRadios, const UhfBase& base);

}  // namespace sim::board
