// The receiver's replies to queries and set commands, except the modem and network
// replies (LinkReplyDecoders.cpp) and the version banner (VersionBanner.cpp): each parsed
// into its record, then applied. Every parser but ACK's and NAK's tests the checksum first.
#include "receiver/Checksum.h"
#include "receiver/Decoders.h"
#include "receiver/FieldCursor.h"
#include "receiver/ReplyFields.h"

namespace receiver {
namespace {

constexpr int32_t kPrtUnreadableBaudCode = 5;  // a PRT reply without a baud digit

// A text shorter than the prefix compares unequal, because substr at position 0 clamps the length
// instead of throwing.
bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A letter that PortOfLetter does not know becomes port A rather than failing the reply, so the
// caller cannot tell such a fallback from a real A.
int32_t PortOrA(char letter) { return PortOfLetter(letter).value_or(kPortA); }

// The common frame of a one-value reply: the checksum test, then its value.
template <class Reply, class Read>
bool ParseValueReply(std::string_view text, BoardRecord* out, Read read) {
  if (!ChecksumMatches(text)) return false;
  Reply reply;
  // The fields are read only after the checksum has matched, and *out is assigned last, so on
  // false the caller's record is as it was.
  reply.value = read();
  *out = reply;
  return true;
}

// Only the exact word ON gives 1; OFF, an empty field or another word gives 0.
uint8_t IsOn(std::string_view text) { return FieldCursor(text, kReplyFirstField).Field() == "ON" ? 1 : 0; }

}  // namespace

// ACK and NAK share one record type, 1 here and 0 in ParseNak, so a single Apply stores both. The
// text is not looked at and the parse cannot fail.
bool ParseAck(std::string_view, BoardRecord* out) {
  *out = AckReply{1};
  return true;
}

bool ParseNak(std::string_view, BoardRecord* out) {
  *out = AckReply{0};
  return true;
}

DecodeResult Apply(ReceiverState& state, const AckReply& ack) {
  state.SetAcknowledgement(ack.acknowledged);
  return DecodeResult::kDecoded;
}

// The first word selects the layout: MOD carries a mode word and a digit, POS a latitude,
// longitude and height. Another word still returns true with neither part filled in, and Apply
// then publishes the kept values again and raises the flag.
bool ParseCpd(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  CpdReply cpd;
  FieldCursor f(text, kReplyFirstField);
  const std::string_view kind = f.Field();
  f.Step();
  if (kind == "MOD") {
    cpd.kind = CpdReply::Kind::kMode;
    // An unknown mode word leaves the optional empty, which Apply takes as "keep the previous
    // mode".
    cpd.mode = CodeOfWord(kRtkModeWords, f.Field());
    f.Step();
    const char second = f.Peek();
    // Only the digits 0 to 3 are accepted. Otherwise cpd.second stays unset and the earlier value
    // survives in Apply.
    if (second >= '0' && second <= '3') cpd.second = second - '0';
  } else if (kind == "POS") {
    cpd.kind = CpdReply::Kind::kBasePosition;
    cpd.baseLatitude = f.Latitude();
    f.Step();
    cpd.baseLongitude = f.Longitude();
    f.Step();
    cpd.baseHeight = f.Signed();
  }
  *out = cpd;
  return true;
}

DecodeResult Apply(ReceiverState& state, const CpdReply& cpd) {
  // The flag goes down before the record changes and up only after it is published, so whoever
  // sees it raised finds the new values. Keep this order.
  state.SetReplyFlag(ReplyFlag::kRtk, false);
  RtkRecord& rtk = state.working.rtk;
  // A reply brings only part of the record, so it is merged into the working copy. A POS reply
  // after "MOD,ROV,2" sets the base position and leaves the mode and the 2 in place.
  if (cpd.mode) rtk.mode = *cpd.mode;
  if (cpd.second) rtk.second = *cpd.second;
  if (cpd.kind == CpdReply::Kind::kBasePosition) {
    rtk.baseLatitude = cpd.baseLatitude;
    rtk.baseLongitude = cpd.baseLongitude;
    rtk.baseHeight = cpd.baseHeight;
  }
  state.published.rtk.Set(rtk);
  state.SetReplyFlag(ReplyFlag::kRtk, true);
  return DecodeResult::kDecoded;
}

bool ParsePrt(std::string_view text, BoardRecord* out) {
  return ParseValueReply<PrtReply>(text, out, [&] {
    CurrentPortRecord port;
    // The port is one letter at a fixed place, so the baud digit stands two characters on: in
    // "C,7" the C is at the first field and the 7 at +2.
    port.port = PortOrA(CharAt(text, kReplyFirstField));
    const char baud = CharAt(text, kReplyFirstField + 2);
    port.baudCode = baud >= '0' && baud <= '9' ? baud - '0' : kPrtUnreadableBaudCode;
    return port;
  });
}

// "$PQVRR,BTH,PRT,<port>": the keyed field PRT carries the port the Bluetooth link is
// assigned to, as SetBluetoothPort sends it ("NONE" when unassigned). Other keyed
// fields are skipped; a reply without PRT reports no assignment (empty text).
bool ParseBth(std::string_view text, BoardRecord* out) {
  return ParseValueReply<BthReply>(text, out, [&] {
    TextField<kBluetoothSize> port;
    FieldCursor f(text, kReplyFirstField);
    ForEachKeyedField(f, [&](std::string_view key, std::string_view value) {
      // If PRT occurs twice, the later value replaces the earlier one.
      if (key == "PRT") port.Assign(value);
    });
    return port;
  });
}

bool ParseNmo(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  NmoReply nmo;
  // Reading starts at the rate: the "A,5," before it is as long as the second word and comma of
  // other replies, for example "OWN,".
  FieldCursor f(text, kReplySecondWordValues);
  f.Decimal();  // output rate, not kept
  f.Step();
  const int32_t count = f.Unsigned();
  f.Step();
  // The announced count is only an upper limit. The list also ends at the end of the text, the
  // checksum mark or a line end, so a count of 99 with one pair yields one pair.
  auto listEnds = [&] { return f.AtEnd() || f.Peek() == '*' || f.Peek() == '\r' || f.Peek() == '\n'; };
  for (int32_t pair = 0; pair < count && !listEnds(); ++pair) {
    const std::string_view name = f.Field();
    f.Step();
    // A name with no interval after it is dropped, not stored with a made-up interval.
    if (listEnds()) break;
    const float interval = static_cast<float>(f.Decimal());
    f.Step();
    const auto message = CodeOfWord(kNmeaMessageWords, name);
    // VEC and unknown names use up one of the counted pairs but take no entry, and pairs beyond
    // the array's size are read and dropped. With a count of 4,
    // "VEC,1.00,RMC,2.00,XYZ,1.00,GST,10.00" stores RMC and GST, so written is 2.
    if (message && *message != kNmeaVec && nmo.written < nmo.entries.size())
      nmo.entries[nmo.written++] = {*message, interval};
  }
  *out = nmo;
  return true;
}

// The entries the reply lists replace the first ones of the kept table; the others stay.
DecodeResult Apply(ReceiverState& state, const NmoReply& nmo) {
  state.SetReplyFlag(ReplyFlag::kNmeaOutput, false);
  NmeaOutputTable& table = state.working.nmeaOutput;
  // Rows are replaced by position, not by message: RMC and GST go into rows 0 and 1 whatever
  // messages stood there.
  for (size_t i = 0; i < nmo.written && i < table.size(); ++i) table[i] = nmo.entries[i];
  state.published.nmeaOutput.Set(table);
  state.SetReplyFlag(ReplyFlag::kNmeaOutput, true);
  return DecodeResult::kDecoded;
}

bool ParseSba(std::string_view text, BoardRecord* out) {
  return ParseValueReply<SbaReply>(text, out, [&] { return IsOn(text); });
}

bool ParseGlo(std::string_view text, BoardRecord* out) {
  return ParseValueReply<GloReply>(text, out, [&] { return IsOn(text); });
}

bool ParseGnsCfg(std::string_view text, BoardRecord* out) {
  return ParseValueReply<GnsCfgReply>(text, out,
                                      [&] { return FieldCursor(text, kReplySecondWordValues).Unsigned(); });
}

bool ParsePem(std::string_view text, BoardRecord* out) {
  return ParseValueReply<PemReply>(text, out, [&] { return FieldCursor(text, kReplyFirstField).Unsigned(); });
}

bool ParseAnh(std::string_view text, BoardRecord* out) {
  return ParseValueReply<AnhReply>(text, out, [&] {
    FieldCursor f(text, kReplyFirstField);
    AntennaHeightRecord height;
    height.height = f.Decimal();
    f.Step();
    // Only the exact slant word selects slant; an empty or unknown mode is taken as vertical.
    height.mode = f.Field() == WordOfCode(kAntennaHeightModeWords, kAntennaHeightSlant)
                      ? kAntennaHeightSlant
                      : kAntennaHeightVertical;
    return height;
  });
}

bool ParseAnr(std::string_view text, BoardRecord* out) {
  return ParseValueReply<AnrReply>(text, out, [&] {
    // An unknown reduction word counts as kAntennaReductionOn.
    return CodeOr(kAntennaReductionWords, FieldCursor(text, kReplyFirstField).Field(), kAntennaReductionOn);
  });
}

bool ParseAnpOwn(std::string_view text, BoardRecord* out) {
  return ParseValueReply<AnpOwnReply>(text, out, [&] {
    return TextField<kOwnAntennaSize>(FieldCursor(text, kReplySecondWordValues).Field());
  });
}

bool ParseBas(std::string_view text, BoardRecord* out) {
  return ParseValueReply<BasReply>(text, out, [&] {
    BaseFormatsRecord formats;
    formats.port1 = PortOrA(CharAt(text, kReplyFirstField));
    FieldCursor f(text, kReplyFirstField + 2);
    formats.format1 = CodeOr(kBaseDataFormatWords, f.Field(), kBaseFormatNone);
    // The second port and format are optional; without them port2 and format2 keep the record's
    // initial values. In "A,RT2,D,ATM" the cursor stands on the comma after RT2, so the letter is
    // one further, and a step of 3 passes ",D," to reach ATM.
    if (f.Peek() == ',') {
      formats.port2 = PortOrA(CharAt(text, f.Position() + 1));
      f.Step(3);
      formats.format2 = CodeOr(kBaseDataFormatWords, f.Field(), kBaseFormatNone);
    }
    return formats;
  });
}

bool ParseSti(std::string_view text, BoardRecord* out) {
  return ParseValueReply<StiReply>(
      text, out, [&] { return TextField<kStationIdSize>(FieldCursor(text, kReplyFirstField).Field()); });
}

bool ParseDri(std::string_view text, BoardRecord* out) {
  return ParseValueReply<DriReply>(text, out, [&] { return FieldCursor(text, kReplyFirstField).Decimal(); });
}

bool ParseRec(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  *out = RecReply{CharAt(text, kReplyFirstField)};
  return true;
}

DecodeResult Apply(ReceiverState& state, const RecReply& rec) {
  state.SetReplyFlag(ReplyFlag::kRecording, false);
  // Y and R mean recording; another letter publishes 0. Only N and S also set the stopped mark,
  // which is never cleared here, so a later Y leaves it standing. It is set before the flag goes
  // up, so it is in place for whoever waits for that flag.
  const bool recording = rec.answer == 'Y' || rec.answer == 'R';
  if (rec.answer == 'N' || rec.answer == 'S') state.SetRecordingStopped();
  state.published.recording.Set(recording ? 1 : 0);
  state.SetReplyFlag(ReplyFlag::kRecording, true);
  return DecodeResult::kDecoded;
}

bool ParseAtl(std::string_view text, BoardRecord* out) {
  return ParseValueReply<AtlReply>(text, out, [&] {
    FieldCursor f(text, kReplyFirstField);
    DebugRecordingRecord record;
    record.on = f.Field() == "ON" ? 1 : 0;
    f.Step();
    record.value = f.Integer();
    f.Step();
    // Only the first letter counts: REC gives 1, while STOP or an empty field gives 0.
    record.flagR = BeginsWith(f.Field(), "R") ? 1 : 0;
    return record;
  });
}

bool ParseMem(std::string_view text, BoardRecord* out) {
  return ParseValueReply<MemReply>(text, out, [&] { return FieldCursor(text, kReplyFirstField).Unsigned(); });
}

bool ParseFilCur(std::string_view text, BoardRecord* out) {
  return ParseValueReply<FilCurReply>(text, out, [&] {
    return TextField<kCurrentFileSize>(FieldCursor(text, kReplySecondWordValues).Field());
  });
}

bool ParseNpt(std::string_view text, BoardRecord* out) {
  return ParseValueReply<NptReply>(text, out, [&] {
    FieldCursor f(text, kReplyFirstField);
    const int32_t first = f.Integer();
    f.Step();
    const int32_t second = f.Integer();
    // Each number is reduced to zero or non-zero before the narrowing cast, so "0,5" becomes {0,
    // 1} and a value such as 256 cannot wrap to 0.
    return NptRecord{static_cast<uint8_t>(first != 0), static_cast<uint8_t>(second != 0)};
  });
}

}  // namespace receiver
