#pragma once
// The decoder of each sentence type. Each runs the checksum test first (except ACK,
// NAK and the banner) and, when it fails, returns kRejected without changing anything.
// Dispatch (SentenceDispatch.cpp) chooses among them by sentence type.
#include <string_view>

#include "receiver/ReceiverState.h"

namespace receiver {

using Decoder = DecodeResult (*)(ReceiverState& state, std::string_view text);

// What a dispatched sentence signals after its decoder ran. Periodic output never wakes
// a waiting command; every reply but REC does, whether or not its checksum passed.
enum class BoardSignal : uint8_t { kNothing, kReply, kEpoch };
struct BoardDispatchEntry {
  Decoder decoder = nullptr;  // nullptr: the sentence is ignored
  BoardSignal signal = BoardSignal::kNothing;
};
// The entry of a sentence type (SentenceDispatch.cpp); an empty one for no decoder.
BoardDispatchEntry BoardDispatchEntryOf(int32_t type);

// NMEA sentences (NmeaDecoders.cpp).
DecodeResult DecodeGga(ReceiverState& state, std::string_view text);
DecodeResult DecodeGll(ReceiverState& state, std::string_view text);
DecodeResult DecodeGsa(ReceiverState& state, std::string_view text);
DecodeResult DecodeGsv(ReceiverState& state, std::string_view text);
DecodeResult DecodeGst(ReceiverState& state, std::string_view text);
DecodeResult DecodeVtg(ReceiverState& state, std::string_view text);
DecodeResult DecodeZda(ReceiverState& state, std::string_view text);

// Periodic proprietary sentences (PeriodicDecoders.cpp).
DecodeResult DecodeVec(ReceiverState& state, std::string_view text);
DecodeResult DecodeObi(ReceiverState& state, std::string_view text);
DecodeResult DecodeA2d(ReceiverState& state, std::string_view text);
DecodeResult DecodeWti(ReceiverState& state, std::string_view text);

// Replies to commands (ReplyDecoders.cpp, LinkReplyDecoders.cpp, VersionBanner.cpp).
DecodeResult DecodeAck(ReceiverState& state, std::string_view text);
DecodeResult DecodeNak(ReceiverState& state, std::string_view text);
DecodeResult DecodeNtr(ReceiverState& state, std::string_view text);
DecodeResult DecodeMdm(ReceiverState& state, std::string_view text);
DecodeResult DecodeDip(ReceiverState& state, std::string_view text);
DecodeResult DecodeCpd(ReceiverState& state, std::string_view text);
DecodeResult DecodeRdp(ReceiverState& state, std::string_view text);
DecodeResult DecodePrt(ReceiverState& state, std::string_view text);
DecodeResult DecodeBth(ReceiverState& state, std::string_view text);
DecodeResult DecodeNmo(ReceiverState& state, std::string_view text);
DecodeResult DecodeSba(ReceiverState& state, std::string_view text);
DecodeResult DecodeGlo(ReceiverState& state, std::string_view text);
DecodeResult DecodeGnsCfg(ReceiverState& state, std::string_view text);
DecodeResult DecodePem(ReceiverState& state, std::string_view text);
DecodeResult DecodeAnh(ReceiverState& state, std::string_view text);
DecodeResult DecodeAnr(ReceiverState& state, std::string_view text);
DecodeResult DecodeAnpOwn(ReceiverState& state, std::string_view text);
DecodeResult DecodeBas(ReceiverState& state, std::string_view text);
DecodeResult DecodeSti(ReceiverState& state, std::string_view text);
DecodeResult DecodeDri(ReceiverState& state, std::string_view text);
DecodeResult DecodeRec(ReceiverState& state, std::string_view text);
DecodeResult DecodeAtl(ReceiverState& state, std::string_view text);
DecodeResult DecodeMem(ReceiverState& state, std::string_view text);
DecodeResult DecodeFilCur(ReceiverState& state, std::string_view text);
DecodeResult DecodeNpt(ReceiverState& state, std::string_view text);
DecodeResult DecodeVersionBanner(ReceiverState& state, std::string_view text);

// Positions in a reply: the first field after "$PQVRR,XXX," and the values after a
// second three-letter word ("$PQVRR,NTR,MTP,").
inline constexpr size_t kReplyFirstField = 11;
inline constexpr size_t kReplySecondWordValues = 15;
// The first field of an NMEA sentence, after "$GPGGA,".
inline constexpr size_t kNmeaFirstField = 7;

// True for the modem outcome reply ("$PQVRR,MDM,INI,OK"): its first field is exactly
// "INI". The state reply "$PQVRR,MDM,INIT,..." begins with the same letters and is not one.
bool IsModemOutcomeReply(std::string_view text);

// The character at `position`, or '\0' beyond the text.
inline char CharAt(std::string_view text, size_t position) {
  return position < text.size() ? text[position] : '\0';
}
// The text from `position` on (empty beyond the text).
inline std::string_view TextFrom(std::string_view text, size_t position) {
  return position < text.size() ? text.substr(position) : std::string_view();
}

}  // namespace receiver
