#pragma once
// The board's sentences parsed into records (BoardRecords.h) without touching any
// receiver state. Each parser runs the checksum test first (except ACK, NAK and the
// banner) and gives false when it fails. The dispatch table (SentenceDispatch.cpp)
// chooses the parser by sentence type; the apply step comes after (Decoders.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "receiver/BoardRecords.h"

namespace receiver {

using BoardParser = bool (*)(std::string_view text, BoardRecord* out);

// The parser of a sentence type's text; false for a failed checksum or a type without
// a parser (*out is then std::monostate).
bool ParseBoardSentence(int32_t type, std::string_view text, BoardRecord* out);

// The standard NMEA sentences, by the shared NMEA parser (NmeaDecoders.cpp).
bool ParseBoardNmea(std::string_view text, BoardRecord* out);

// Periodic proprietary sentences (PeriodicDecoders.cpp).
bool ParseVec(std::string_view text, BoardRecord* out);
bool ParseObi(std::string_view text, BoardRecord* out);
bool ParseA2d(std::string_view text, BoardRecord* out);
bool ParseWti(std::string_view text, BoardRecord* out);

// Replies to commands (ReplyDecoders.cpp, LinkReplyDecoders.cpp, VersionBanner.cpp).
bool ParseAck(std::string_view text, BoardRecord* out);
bool ParseNak(std::string_view text, BoardRecord* out);
bool ParseNtr(std::string_view text, BoardRecord* out);
bool ParseMdm(std::string_view text, BoardRecord* out);
bool ParseDip(std::string_view text, BoardRecord* out);
bool ParseCpd(std::string_view text, BoardRecord* out);
bool ParseRdp(std::string_view text, BoardRecord* out);
bool ParsePrt(std::string_view text, BoardRecord* out);
bool ParseBth(std::string_view text, BoardRecord* out);
bool ParseNmo(std::string_view text, BoardRecord* out);
bool ParseSba(std::string_view text, BoardRecord* out);
bool ParseGlo(std::string_view text, BoardRecord* out);
bool ParseGnsCfg(std::string_view text, BoardRecord* out);
bool ParsePem(std::string_view text, BoardRecord* out);
bool ParseAnh(std::string_view text, BoardRecord* out);
bool ParseAnr(std::string_view text, BoardRecord* out);
bool ParseAnpOwn(std::string_view text, BoardRecord* out);
bool ParseBas(std::string_view text, BoardRecord* out);
bool ParseSti(std::string_view text, BoardRecord* out);
bool ParseDri(std::string_view text, BoardRecord* out);
bool ParseRec(std::string_view text, BoardRecord* out);
bool ParseAtl(std::string_view text, BoardRecord* out);
bool ParseMem(std::string_view text, BoardRecord* out);
bool ParseFilCur(std::string_view text, BoardRecord* out);
bool ParseNpt(std::string_view text, BoardRecord* out);
bool ParseVersionBanner(std::string_view text, BoardRecord* out);

// Positions in a reply: the first field after "$PQVRR,XXX," and the values after a
// second three-letter word ("$PQVRR,NTR,MTP,").
inline constexpr size_t kReplyFirstField = 11;
inline constexpr size_t kReplySecondWordValues = 15;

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
