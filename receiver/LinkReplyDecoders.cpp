// Decoders of the replies about the correction links: NTRIP (NTR), modem (MDM),
// Direct IP (DIP) and UHF radio (RDP).
#include "receiver/Checksum.h"
#include "receiver/Decoders.h"
#include "receiver/FieldCursor.h"
#include "receiver/ReplyFields.h"

namespace receiver {
namespace {

bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The status of a two-stage command's final reply: 1 after "OK", 0 after "FAIL". A FAIL
// may name its cause in the next field ("FAIL,AUTH"); the cause is published before the
// reply event wakes the command, so the caller finds it when the command returns.
void StoreStatusWord(ReceiverState& state, std::string_view word) {
  if (BeginsWith(word, "FAIL")) {
    FieldCursor cause(word, 0);
    cause.SkipToFieldEnd();
    cause.Step();
    state.published.linkFailure.Set(CodeOr(kLinkFailureWords, cause.Field(), kLinkFailureUnknown));
    state.SetStatus(0);
  }
  if (BeginsWith(word, "OK")) {
    state.published.linkFailure.Set(kLinkFailureNone);
    state.SetStatus(1);
  }
}

// RDP port letters: A, B, D and F; any other letter is port A.
int32_t RadioPort(char letter) {
  switch (letter) {
    case 'B':
      return kPortB;
    case 'D':
      return kPortD;
    case 'F':
      return kPortF;
    default:
      return kPortA;
  }
}

constexpr std::string_view kSourceTableStart = "SOURCETABLE";

}  // namespace

DecodeResult DecodeNtr(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  state.SetStatus(0);
  state.SetReplyFlag(ReplyFlag::kMountPoint, false);
  state.SetReplyFlag(ReplyFlag::kNtripParameters, false);
  state.SetReplyFlag(ReplyFlag::kSourceTable, false);
  const std::string_view first = TextFrom(text, kReplyFirstField);
  if (BeginsWith(first, "FAIL") || BeginsWith(first, "OK")) {
    StoreStatusWord(state, first);
  } else if (BeginsWith(first, "MTP")) {
    state.published.mountPoint.Set(
        TextField<kMountPointSize>(FieldCursor(text, kReplySecondWordValues).Field()));
    state.SetReplyFlag(ReplyFlag::kMountPoint, true);
  } else if (BeginsWith(first, "TBL")) {
    // Only a real table counts: the line after the reply line must open it.
    const size_t lineEnd = text.find('\n');
    if (lineEnd != std::string_view::npos && BeginsWith(text.substr(lineEnd + 1), kSourceTableStart)) {
      state.StoreSourceTable(first);
      state.SetReplyFlag(ReplyFlag::kSourceTable, true);
    }
  } else {
    NtripParametersRecord& ntrip = state.working.ntripParameters;
    FieldCursor f(text, kReplyFirstField);
    ForEachKeyedField(f, [&](std::string_view key, std::string_view value) {
      if (key == "ADD") ntrip.address.Assign(value);
      if (key == "PRT") ntrip.port = IntegerOf(value);
      if (key == "LGN") ntrip.login.Assign(value);
      if (key == "PWD") ntrip.password.Assign(value);
    });
    state.published.ntripParameters.Set(ntrip);
    state.SetReplyFlag(ReplyFlag::kNtripParameters, true);
  }
  return DecodeResult::kDecoded;
}

bool IsModemOutcomeReply(std::string_view text) {
  return FieldCursor(text, kReplyFirstField).Field() == "INI";
}

DecodeResult DecodeMdm(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  state.SetStatus(0);
  state.SetReplyFlag(ReplyFlag::kModem, false);
  if (IsModemOutcomeReply(text)) {
    StoreStatusWord(state, TextFrom(text, kReplySecondWordValues));
    return DecodeResult::kDecoded;
  }
  ModemRecord& modem = state.working.modem;
  FieldCursor f(text, kReplyFirstField);
  modem.state = CodeOr(kModemStateWords, f.Field(), kModemNone);
  f.Step();
  auto firstChar = [](std::string_view value) { return value.empty() ? '\0' : value[0]; };
  ForEachKeyedField(f, [&](std::string_view key, std::string_view value) {
    if (key == "PWR") modem.power.Assign(value);
    if (key == "PIN") modem.pin.Assign(value);
    if (key == "APN") modem.apn.Assign(value);
    if (key == "LGN") modem.login.Assign(value);
    if (key == "PWD") modem.password.Assign(value);
    if (key == "PHN") modem.phone.Assign(value);
    if (key == "BND") modem.band = firstChar(value);
    if (key == "PTC") modem.protocol = firstChar(value);
    if (key == "CBS") modem.cbs = firstChar(value);
    if (key == "IPT") modem.ipType = firstChar(value);
    if (key == "ADL") modem.autoDial = firstChar(value);
    if (key == "RNO") modem.rno = 0;  // its value is not read
    // The modem's last call result (BUSY, NOANSWER, NOCARRIER; empty after a good call).
    if (key == "RES") state.published.linkFailure.Set(CodeOr(kLinkFailureWords, value, kLinkFailureNone));
  });
  state.published.modem.Set(modem);
  state.SetReplyFlag(ReplyFlag::kModem, true);
  return DecodeResult::kDecoded;
}

DecodeResult DecodeDip(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  state.SetReplyFlag(ReplyFlag::kDirectIp, false);
  DirectIpRecord& directIp = state.working.directIp;
  directIp = DirectIpRecord{};
  FieldCursor f(text, kReplySecondWordValues);
  directIp.address.Assign(f.Field());
  f.Step(5);  // ",PRT,"
  directIp.port = f.Unsigned();
  if (f.Rest().find("LGN") != std::string_view::npos) {
    f.Step(5);  // ",LGN,"
    directIp.login.Assign(f.Field());
    f.Step(5);  // ",PWD,"
    directIp.password.Assign(f.Field());
  }
  state.published.directIp.Set(directIp);
  state.SetReplyFlag(ReplyFlag::kDirectIp, true);
  return DecodeResult::kDecoded;
}

DecodeResult DecodeRdp(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  state.SetReplyFlag(ReplyFlag::kRadio, false);
  RadioRecord& radio = state.working.radio;
  FieldCursor f(text, kReplyFirstField);
  const std::string_view kind = f.Field();
  if (kind == "TYP" || kind == "PAR" || kind == "CHT") {
    f.Step();
    radio.port = RadioPort(f.Peek());
    f.Step(2);
    const std::string_view typeWord = f.Field();
    radio.type = CodeOr(kRadioTypeWords, typeWord, kRadioNone);
    if (kind == "CHT" && radio.type == kRadioUnknown) radio.type = kRadioNone;
    if (kind == "PAR") {
      f.Step();
      radio.power = f.Field() == "ON" ? kRadioPowerOn : kRadioPowerOff;
      f.Step();
      radio.channel = f.Unsigned();
      f.Step();
      radio.channelMode = CodeOr(kRadioChannelModeWords, f.Field(), kRadioChannelAuto);
      f.Step();
      radio.protocol = RadioProtocolCodeOfDigit(f.Unsigned(), radio.type);
      f.Step();
      radio.speed = CodeOr(kRadioSpeedWords, f.Field(), kRadioSpeed4800);
      f.Step();
      radio.sensitivity = CodeOr(kRadioSensitivityWords, f.Field(), kRadioSensitivityLow);
    } else if (kind == "CHT") {
      f.Step();
      radio.channelCount = f.Unsigned();
    }
  }
  state.published.radio.Set(radio);
  state.SetReplyFlag(ReplyFlag::kRadio, true);
  return DecodeResult::kDecoded;
}

}  // namespace receiver
