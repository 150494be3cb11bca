// Decoders of the receiver's replies to queries and set commands, except the modem and
// network replies (LinkReplyDecoders.cpp) and the version banner (VersionBanner.cpp).
#include "receiver/Checksum.h"
#include "receiver/Decoders.h"
#include "receiver/FieldCursor.h"
#include "receiver/ReplyFields.h"

namespace receiver {
namespace {

// Equal to what a readable digit 5 yields, so baudCode 5 alone does not tell the two kinds of
// reply apart.
constexpr int32_t kPrtUnreadableBaudCode = 5;  // a PRT reply without a baud digit

// substr clamps to the text's length, so a shorter or empty text compares unequal instead of
// throwing.
bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The common frame of a one-record reply: checksum test, clear the flag, decode, set it.
template <class Decode>
DecodeResult DecodeReply(ReceiverState& state, std::string_view text, ReplyFlag flag, Decode decode) {
  // Tested before anything is touched: a damaged reply leaves both the flag and the published
  // record of an earlier one standing.
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  // Down while the record is rewritten and raised after decode has published it, so a raised flag
  // stands for a finished record.
  state.SetReplyFlag(flag, false);
  decode();
  state.SetReplyFlag(flag, true);
  return DecodeResult::kDecoded;
}

// A letter that names no port becomes port A, so kPortA in a record can also mean an unreadable
// letter: "PRT,G,x" gives port A.
int32_t PortOrA(char letter) { return PortOfLetter(letter).value_or(kPortA); }

}  // namespace

// Goes by the sentence type alone: no checksum test and no reply flag, just the acknowledgement
// value, 1 here and 0 in DecodeNak.
DecodeResult DecodeAck(ReceiverState& state, std::string_view) {
  state.SetAcknowledgement(1);
  return DecodeResult::kDecoded;
}

DecodeResult DecodeNak(ReceiverState& state, std::string_view) {
  state.SetAcknowledgement(0);
  return DecodeResult::kDecoded;
}

// MOD and POS replies each fill a part of one working record, which is then published whole. After
// "MOD,ROV,2" a POS reply changes the base position and still publishes rover mode and second 2,
// so the record must not be reset here.
DecodeResult DecodeCpd(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kRtk, [&] {
    RtkRecord& rtk = state.working.rtk;
    FieldCursor f(text, kReplyFirstField);
    const std::string_view kind = f.Field();
    f.Step();
    if (kind == "MOD") {
      // A word missing from the table keeps the earlier mode, as a character outside 0 to 3 keeps
      // the earlier second.
      if (auto mode = CodeOfWord(kRtkModeWords, f.Field())) rtk.mode = *mode;
      f.Step();
      const char second = f.Peek();
      if (second >= '0' && second <= '3') rtk.second = second - '0';
    } else if (kind == "POS") {
      rtk.baseLatitude = f.Latitude();
      f.Step();
      rtk.baseLongitude = f.Longitude();
      f.Step();
      rtk.baseHeight = f.Signed();
    }
    // Reached for any other kind too, which publishes the record unchanged and still raises the
    // flag.
    state.published.rtk.Set(rtk);
  });
}

// Both values are single characters at fixed places: in "C,7" the digit is two positions after the
// letter, past the comma.
DecodeResult DecodePrt(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kCurrentPort, [&] {
    CurrentPortRecord port;
    port.port = PortOrA(CharAt(text, kReplyFirstField));
    const char baud = CharAt(text, kReplyFirstField + 2);
    port.baudCode = baud >= '0' && baud <= '9' ? baud - '0' : kPrtUnreadableBaudCode;
    state.published.currentPort.Set(port);
  });
}

// "$PQVRR,BTH,PRT,<port>": the keyed field PRT carries the port the Bluetooth link is
// assigned to, as SetBluetoothPort sends it ("NONE" when unassigned). Other keyed
// fields are skipped; a reply without PRT reports no assignment (empty text).
DecodeResult DecodeBth(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kBluetooth, [&] {
    TextField<kBluetoothSize> port;
    FieldCursor f(text, kReplyFirstField);
    ForEachKeyedField(f, [&](std::string_view key, std::string_view value) {
      // The value is cut to the field's size: "BTPORT12" is kept as "BTPOR".
      if (key == "PRT") port.Assign(value);
    });
    state.published.bluetooth.Set(port);
  });
}

DecodeResult DecodeNmo(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kNmeaOutput, [&] {
    NmeaOutputTable& table = state.working.nmeaOutput;
    // The offset shared with DecodeGnsCfg fits because "A,5," takes the same four characters as
    // "CFG,".
    FieldCursor f(text, kReplySecondWordValues);
    f.Decimal();  // output rate, not kept
    f.Step();
    const int32_t count = f.Unsigned();
    f.Step();
    auto listEnds = [&] { return f.AtEnd() || f.Peek() == '*' || f.Peek() == '\r' || f.Peek() == '\n'; };
    size_t written = 0;
    // Both limits are needed: a count of 99 before a single pair stops at the "*", and the count
    // ends a list that has more pairs.
    for (int32_t pair = 0; pair < count && !listEnds(); ++pair) {
      const std::string_view name = f.Field();
      f.Step();
      // A name with no interval behind it is dropped, not stored with a made-up interval.
      if (listEnds()) break;
      const float interval = static_cast<float>(f.Decimal());
      f.Step();
      const auto message = CodeOfWord(kNmeaMessageWords, name);
      // Skipped pairs leave no gap, since written advances just for stored ones: VEC, RMC, XYZ,
      // GST fill slots 0 and 1. The table is not cleared first, so the slots after them keep what
      // earlier replies put there.
      if (message && *message != kNmeaVec && written < table.size()) table[written++] = {*message, interval};
    }
    state.published.nmeaOutput.Set(table);
  });
}

DecodeResult DecodeSba(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kSbas, [&] {
    // Any text but exactly "ON" reads as 0.
    state.published.sbas.Set(FieldCursor(text, kReplyFirstField).Field() == "ON" ? 1 : 0);
  });
}

DecodeResult DecodeGlo(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kGlonass, [&] {
    state.published.glonass.Set(FieldCursor(text, kReplyFirstField).Field() == "ON" ? 1 : 0);
  });
}

DecodeResult DecodeGnsCfg(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kGnssConfig, [&] {
    state.published.gnssConfig.Set(FieldCursor(text, kReplySecondWordValues).Unsigned());
  });
}

DecodeResult DecodePem(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kElevationMask, [&] {
    state.published.elevationMask.Set(FieldCursor(text, kReplyFirstField).Unsigned());
  });
}

DecodeResult DecodeAnh(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kAntennaHeight, [&] {
    FieldCursor f(text, kReplyFirstField);
    AntennaHeightRecord height;
    height.height = f.Decimal();
    f.Step();
    // Slant needs its exact word; anything else counts as vertical.
    height.mode = f.Field() == WordOfCode(kAntennaHeightModeWords, kAntennaHeightSlant)
                      ? kAntennaHeightSlant
                      : kAntennaHeightVertical;
    state.published.antennaHeight.Set(height);
  });
}

DecodeResult DecodeAnr(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kAntennaReduction, [&] {
    // An unknown word such as "XYZ" reads as kAntennaReductionOn, so that value does not prove the
    // receiver said so.
    state.published.antennaReduction.Set(
        CodeOr(kAntennaReductionWords, FieldCursor(text, kReplyFirstField).Field(), kAntennaReductionOn));
  });
}

DecodeResult DecodeAnpOwn(ReceiverState& state, std::string_view text) {
  // This reply's flag goes down even when its checksum fails.
  state.SetReplyFlag(ReplyFlag::kOwnAntenna, false);
  return DecodeReply(state, text, ReplyFlag::kOwnAntenna, [&] {
    state.published.ownAntenna.Set(
        TextField<kOwnAntennaSize>(FieldCursor(text, kReplySecondWordValues).Field()));
  });
}

DecodeResult DecodeBas(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kBaseFormats, [&] {
    BaseFormatsRecord formats;
    formats.port1 = PortOrA(CharAt(text, kReplyFirstField));
    FieldCursor f(text, kReplyFirstField + 2);
    formats.format1 = CodeOr(kBaseDataFormatWords, f.Field(), kBaseFormatNone);
    // The second pair is optional; without it port2 and format2 keep their defaults. In
    // "A,RT2,D,ATM" the cursor stands on the comma after RT2, the port letter is one further, and
    // Step(3) passes ",D," to reach ATM.
    if (f.Peek() == ',') {
      formats.port2 = PortOrA(CharAt(text, f.Position() + 1));
      f.Step(3);
      formats.format2 = CodeOr(kBaseDataFormatWords, f.Field(), kBaseFormatNone);
    }
    state.published.baseFormats.Set(formats);
  });
}

DecodeResult DecodeSti(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kStationId, [&] {
    // Cut to the field's size: "ABCDEF" is kept as "ABCD".
    state.published.stationId.Set(TextField<kStationIdSize>(FieldCursor(text, kReplyFirstField).Field()));
  });
}

DecodeResult DecodeDri(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kRawDataInterval, [&] {
    state.published.rawDataInterval.Set(FieldCursor(text, kReplyFirstField).Decimal());
  });
}

DecodeResult DecodeRec(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kRecording, [&] {
    const char answer = CharAt(text, kReplyFirstField);
    const bool recording = answer == 'Y' || answer == 'R';
    // N and S also set the stopped mark, which a later Y or R leaves set. An answer outside these
    // four letters publishes 0 without setting it.
    if (answer == 'N' || answer == 'S') state.SetRecordingStopped();
    state.published.recording.Set(recording ? 1 : 0);
  });
}

DecodeResult DecodeAtl(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kDebugRecording, [&] {
    FieldCursor f(text, kReplyFirstField);
    DebugRecordingRecord record;
    record.on = f.Field() == "ON" ? 1 : 0;
    f.Step();
    // Signed, unlike the numbers of most replies here: "-2" is kept as -2.
    record.value = f.Integer();
    f.Step();
    // The first letter decides, so "REC" gives 1 and "STOP" gives 0.
    record.flagR = BeginsWith(f.Field(), "R") ? 1 : 0;
    state.published.debugRecording.Set(record);
  });
}

DecodeResult DecodeMem(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kRawDataStorage, [&] {
    state.published.rawDataStorage.Set(FieldCursor(text, kReplyFirstField).Unsigned());
  });
}

DecodeResult DecodeFilCur(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kCurrentFile, [&] {
    state.published.currentFile.Set(
        TextField<kCurrentFileSize>(FieldCursor(text, kReplySecondWordValues).Field()));
  });
}

DecodeResult DecodeNpt(ReceiverState& state, std::string_view text) {
  return DecodeReply(state, text, ReplyFlag::kNpt, [&] {
    FieldCursor f(text, kReplyFirstField);
    const int32_t first = f.Integer();
    f.Step();
    const int32_t second = f.Integer();
    // Reduced to zero or not zero: "0,5" is stored as 0 and 1.
    state.published.npt.Set(NptRecord{static_cast<uint8_t>(first != 0), static_cast<uint8_t>(second != 0)});
  });
}

}  // namespace receiver
