// The replies about the correction links: NTRIP (NTR), modem (MDM), Direct IP (DIP) and
// UHF radio (RDP), each parsed into its record, then applied.
#include "receiver/Checksum.h"
#include "receiver/Decoders.h"
#include "receiver/FieldCursor.h"
#include "receiver/ReplyFields.h"

namespace receiver {
namespace {

// substr cuts the prefix length down to what the text holds, so a text shorter than the prefix
// compares unequal instead of reading past its end.
bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The outcome word of a two-stage command's final reply: "OK", or "FAIL" that may name
// its cause in the next field ("FAIL,AUTH").
StatusWord StatusWordOf(std::string_view word) {
  StatusWord status;
  // The match is on the beginning only, since the word may come with the rest of the reply behind
  // it. For "FAIL,AUTH" the cursor skips to the comma, steps over it and looks up "AUTH"; a cause
  // the table does not list becomes kLinkFailureUnknown.
  if (BeginsWith(word, "FAIL")) {
    FieldCursor cause(word, 0);
    cause.SkipToFieldEnd();
    cause.Step();
    status = {StatusWord::Kind::kFail, CodeOr(kLinkFailureWords, cause.Field(), kLinkFailureUnknown)};
  }
  if (BeginsWith(word, "OK")) status = {StatusWord::Kind::kOk, kLinkFailureNone};
  return status;
}

// The status of the final reply: 1 after "OK", 0 after "FAIL". The cause is published
// before the reply event wakes the command, so the caller finds it when the command
// returns.
void StoreStatusWord(ReceiverState& state, const StatusWord& status) {
  // A reply with neither word changes nothing here: the status stays at the 0 its Apply has just
  // set, and linkFailure keeps the cause of an earlier reply. An "OK" does overwrite that cause,
  // with kLinkFailureNone.
  if (status.kind == StatusWord::Kind::kNone) return;
  state.published.linkFailure.Set(status.failure);
  state.SetStatus(status.kind == StatusWord::Kind::kOk ? 1 : 0);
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

// Sorts the reply by its first word into one of four kinds and fills only the members of that
// kind. On a failed checksum *out is left as it was.
bool ParseNtr(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  NtrReply ntr;
  // Runs from the first field to the end of the text, not just to the next comma: StatusWordOf
  // needs the cause behind "FAIL,", and a source table reply is kept from here on.
  const std::string_view first = TextFrom(text, kReplyFirstField);
  if (BeginsWith(first, "FAIL") || BeginsWith(first, "OK")) {
    ntr.kind = NtrReply::Kind::kStatus;
    ntr.status = StatusWordOf(first);
  } else if (BeginsWith(first, "MTP")) {
    ntr.kind = NtrReply::Kind::kMountPoint;
    ntr.mountPoint.Assign(FieldCursor(text, kReplySecondWordValues).Field());
  } else if (BeginsWith(first, "TBL")) {
    // Only a real table counts: the line after the reply line must open it.
    ntr.kind = NtrReply::Kind::kSourceTable;
    const size_t lineEnd = text.find('\n');
    // Without the npos test, lineEnd + 1 would wrap to 0 and the reply line itself would be
    // examined as the table's first line.
    ntr.tableFollows =
        lineEnd != std::string_view::npos && BeginsWith(text.substr(lineEnd + 1), kSourceTableStart);
    if (ntr.tableFollows) ntr.sourceTable = first;
  } else {
    // No kind is assigned on this path, so the reply keeps NtrReply's default kind. A key that is
    // absent leaves its optional empty, which Apply reads as "keep the old value"; a key listed
    // with an empty value does replace it.
    FieldCursor f(text, kReplyFirstField);
    ForEachKeyedField(f, [&](std::string_view key, std::string_view value) {
      if (key == "ADD") ntr.address.emplace(value);
      if (key == "PRT") ntr.port = IntegerOf(value);
      if (key == "LGN") ntr.login.emplace(value);
      if (key == "PWD") ntr.password.emplace(value);
    });
  }
  *out = ntr;
  return true;
}

DecodeResult Apply(ReceiverState& state, const NtrReply& ntr) {
  state.SetStatus(0);
  // All three flags go down first, so that after any NTR reply at most the one for its own content
  // is up and none is left over from an earlier reply.
  state.SetReplyFlag(ReplyFlag::kMountPoint, false);
  state.SetReplyFlag(ReplyFlag::kNtripParameters, false);
  state.SetReplyFlag(ReplyFlag::kSourceTable, false);
  switch (ntr.kind) {
    case NtrReply::Kind::kStatus:
      StoreStatusWord(state, ntr.status);
      break;
    case NtrReply::Kind::kMountPoint:
      state.published.mountPoint.Set(ntr.mountPoint);
      state.SetReplyFlag(ReplyFlag::kMountPoint, true);
      break;
    case NtrReply::Kind::kSourceTable:
      if (ntr.tableFollows) {
        state.StoreSourceTable(ntr.sourceTable);
        state.SetReplyFlag(ReplyFlag::kSourceTable, true);
      }
      break;
    case NtrReply::Kind::kParameters: {
      // The reply is merged into the working record, then the whole record is published. A reply
      // listing only ADD and PRT therefore publishes the login and password kept from before.
      NtripParametersRecord& ntrip = state.working.ntripParameters;
      if (ntr.address) ntrip.address = *ntr.address;
      if (ntr.port) ntrip.port = *ntr.port;
      if (ntr.login) ntrip.login = *ntr.login;
      if (ntr.password) ntrip.password = *ntr.password;
      state.published.ntripParameters.Set(ntrip);
      state.SetReplyFlag(ReplyFlag::kNtripParameters, true);
      break;
    }
  }
  return DecodeResult::kDecoded;
}

// Tells the final reply of a modem command ("INI" and an outcome word) from a state reply, whose
// first field is a modem state; ParseMdm branches on it.
bool IsModemOutcomeReply(std::string_view text) {
  return FieldCursor(text, kReplyFirstField).Field() == "INI";
}

bool ParseMdm(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  MdmReply mdm;
  if (IsModemOutcomeReply(text)) {
    mdm.outcome = true;
    mdm.status = StatusWordOf(TextFrom(text, kReplySecondWordValues));
    *out = mdm;
    return true;
  }
  FieldCursor f(text, kReplyFirstField);
  // The state is the one value without a key. The step over its comma puts the cursor on the first
  // key, where ForEachKeyedField has to start.
  mdm.state = CodeOr(kModemStateWords, f.Field(), kModemNone);
  f.Step();
  // Indexing an empty view is undefined, so an empty value gives '\0'. The optional is still set,
  // and Apply then overwrites the kept character with '\0'.
  auto firstChar = [](std::string_view value) { return value.empty() ? '\0' : value[0]; };
  ForEachKeyedField(f, [&](std::string_view key, std::string_view value) {
    if (key == "PWR") mdm.power.emplace(value);
    if (key == "PIN") mdm.pin.emplace(value);
    if (key == "APN") mdm.apn.emplace(value);
    if (key == "LGN") mdm.login.emplace(value);
    if (key == "PWD") mdm.password.emplace(value);
    if (key == "PHN") mdm.phone.emplace(value);
    if (key == "BND") mdm.band = firstChar(value);
    if (key == "PTC") mdm.protocol = firstChar(value);
    if (key == "CBS") mdm.cbs = firstChar(value);
    if (key == "IPT") mdm.ipType = firstChar(value);
    if (key == "ADL") mdm.autoDial = firstChar(value);
    if (key == "RNO") mdm.rno = true;  // its value is not read
    // The modem's last call result (BUSY, NOANSWER, NOCARRIER; empty after a good call).
    if (key == "RES") mdm.callResult = CodeOr(kLinkFailureWords, value, kLinkFailureNone);
  });
  *out = mdm;
  return true;
}

// The keys a state reply lists replace the kept values; the others stay.
DecodeResult Apply(ReceiverState& state, const MdmReply& mdm) {
  state.SetStatus(0);
  state.SetReplyFlag(ReplyFlag::kModem, false);
  // An outcome reply carries no modem values: the record is neither changed nor published, and
  // kModem stays down.
  if (mdm.outcome) {
    StoreStatusWord(state, mdm.status);
    return DecodeResult::kDecoded;
  }
  ModemRecord& modem = state.working.modem;
  // Assigned without a test, unlike the keyed values below, because each state reply has a state;
  // an unlisted word has already become kModemNone.
  modem.state = mdm.state;
  if (mdm.power) modem.power = *mdm.power;
  if (mdm.pin) modem.pin = *mdm.pin;
  if (mdm.apn) modem.apn = *mdm.apn;
  if (mdm.login) modem.login = *mdm.login;
  if (mdm.password) modem.password = *mdm.password;
  if (mdm.phone) modem.phone = *mdm.phone;
  if (mdm.band) modem.band = *mdm.band;
  if (mdm.protocol) modem.protocol = *mdm.protocol;
  if (mdm.cbs) modem.cbs = *mdm.cbs;
  if (mdm.ipType) modem.ipType = *mdm.ipType;
  if (mdm.autoDial) modem.autoDial = *mdm.autoDial;
  if (mdm.rno) modem.rno = 0;
  // Without RES the last published cause stands; an empty RES publishes kLinkFailureNone and so
  // clears it.
  if (mdm.callResult) state.published.linkFailure.Set(*mdm.callResult);
  state.published.modem.Set(modem);
  state.SetReplyFlag(ReplyFlag::kModem, true);
  return DecodeResult::kDecoded;
}

// Reads by position, not by key: the key names are stepped over unchecked, so the order address,
// PRT, LGN, PWD is a precondition.
bool ParseDip(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  DipReply dip;
  DirectIpRecord& directIp = dip.directIp;
  FieldCursor f(text, kReplySecondWordValues);
  directIp.address.Assign(f.Field());
  // Field leaves the cursor on the comma that ends the address. In "host,PRT,2101" five steps from
  // there skip ",PRT," and land on the "2" of the port.
  f.Step(5);  // ",PRT,"
  directIp.port = f.Unsigned();
  // Login and password are optional. Without this test the steps would run on beyond the port in a
  // reply that ends there.
  if (f.Rest().find("LGN") != std::string_view::npos) {
    f.Step(5);  // ",LGN,"
    directIp.login.Assign(f.Field());
    f.Step(5);  // ",PWD,"
    directIp.password.Assign(f.Field());
  }
  *out = dip;
  return true;
}

DecodeResult Apply(ReceiverState& state, const DipReply& dip) {
  state.SetReplyFlag(ReplyFlag::kDirectIp, false);
  // The record is replaced whole, not merged as for NTR and MDM: a reply without a login also
  // drops the login and password kept before. The flag goes up only once the new record is
  // published.
  state.working.directIp = dip.directIp;
  state.published.directIp.Set(dip.directIp);
  state.SetReplyFlag(ReplyFlag::kDirectIp, true);
  return DecodeResult::kDecoded;
}

bool ParseRdp(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  RdpReply rdp;
  FieldCursor f(text, kReplyFirstField);
  const std::string_view kind = f.Field();
  // Any other first word still parses successfully, with RdpReply's default kind and no further
  // field read.
  if (kind == "TYP" || kind == "PAR" || kind == "CHT") {
    rdp.kind = kind == "TYP"   ? RdpReply::Kind::kType
               : kind == "PAR" ? RdpReply::Kind::kParameters
                               : RdpReply::Kind::kChannels;
    // In "PAR,D,..." the first step passes the comma, Peek sees "D" (kPortD), and two more steps
    // pass the letter and its comma to reach the type word.
    f.Step();
    rdp.port = RadioPort(f.Peek());
    f.Step(2);
    const std::string_view typeWord = f.Field();
    rdp.type = CodeOr(kRadioTypeWords, typeWord, kRadioNone);
    // Only a channel reply turns kRadioUnknown into kRadioNone; TYP and PAR pass it on.
    if (kind == "CHT" && rdp.type == kRadioUnknown) rdp.type = kRadioNone;
    if (kind == "PAR") {
      f.Step();
      rdp.power = f.Field() == "ON" ? kRadioPowerOn : kRadioPowerOff;
      f.Step();
      rdp.channel = f.Unsigned();
      f.Step();
      rdp.channelMode = CodeOr(kRadioChannelModeWords, f.Field(), kRadioChannelAuto);
      f.Step();
      // The protocol code depends on the digit and the radio type together, so the type must be
      // settled before this line.
      rdp.protocol = RadioProtocolCodeOfDigit(f.Unsigned(), rdp.type);
      f.Step();
      // A word missing from its table is not refused but takes the fallback: 4800 here, automatic
      // for the channel mode, low for the sensitivity.
      rdp.speed = CodeOr(kRadioSpeedWords, f.Field(), kRadioSpeed4800);
      f.Step();
      rdp.sensitivity = CodeOr(kRadioSensitivityWords, f.Field(), kRadioSensitivityLow);
    } else if (kind == "CHT") {
      f.Step();
      rdp.channelCount = f.Unsigned();
    }
  }
  *out = rdp;
  return true;
}

// TYP, PAR and CHT replace the port and type and what they list; another reply
// publishes the kept record as it is.
DecodeResult Apply(ReceiverState& state, const RdpReply& rdp) {
  state.SetReplyFlag(ReplyFlag::kRadio, false);
  RadioRecord& radio = state.working.radio;
  if (rdp.kind != RdpReply::Kind::kOther) {
    radio.port = rdp.port;
    radio.type = rdp.type;
  }
  // A TYP reply matches neither branch, so power, channel, protocol and the rest keep the values
  // of earlier replies even when the type has just changed.
  if (rdp.kind == RdpReply::Kind::kParameters) {
    radio.power = rdp.power;
    radio.channel = rdp.channel;
    radio.channelMode = rdp.channelMode;
    radio.protocol = rdp.protocol;
    radio.speed = rdp.speed;
    radio.sensitivity = rdp.sensitivity;
  } else if (rdp.kind == RdpReply::Kind::kChannels) {
    radio.channelCount = rdp.channelCount;
  }
  state.published.radio.Set(radio);
  state.SetReplyFlag(ReplyFlag::kRadio, true);
  return DecodeResult::kDecoded;
}

}  // namespace receiver
