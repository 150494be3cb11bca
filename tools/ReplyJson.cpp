/*
 * Turns one decoded sentence into a line of JSON, taking the values from the receiver state and
 * using the sentence text only to tell an outcome from data. AppendReplyJson picks the path by
 * type: Ntrip and Modem serve the two types that can stand for different records, and AppendRecord
 * handles the rest with one record per type. The sentence must therefore have been decoded into
 * the state before the call. Each path fills a JsonObject and hands it to AppendJsonLine together
 * with the caller's string. ReplyKinds stands apart and lists record names and fields as help
 * text.
 */
#include "tools/ReplyJson.h"

#include "receiver/Decoders.h"
#include "receiver/SentenceTypes.h"
#include "tools/JsonOutput.h"

namespace tools {
namespace {

using receiver::ReplyFlag;

// The mask has one fixed length, so the output does not show how long the real value is.
constexpr std::string_view kMasked = "***";

// An empty value stays empty, so the output still tells "not set" from "hidden"; 1234 becomes ***.
std::string_view Secret(std::string_view value) { return value.empty() ? value : kMasked; }
// Takes the character by reference because the view points at the caller's own storage; with a
// by-value parameter it would dangle on return. The character must outlive the view. A zero
// character gives an empty view, not one holding a NUL byte.
std::string_view OneChar(const char& c) { return c == '\0' ? std::string_view() : std::string_view(&c, 1); }

// The size test comes first because substr throws when at lies beyond the end. substr also clips
// to what is left, so a 12-character text tested at 11 for OK compares one character with two and
// gives false.
bool BeginsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.size() >= at && text.substr(at, prefix.size()) == prefix;
}

// Shared by Ntrip and Modem for replies that carry only an outcome; the reply field tells the two
// apart, since both give the same record kind.
void Status(std::string& out, std::string_view reply, uint8_t status) {
  JsonObject line;
  line["record"] = "status";
  line["reply"] = JsonText(reply);
  line["status"] = static_cast<int64_t>(status);
  AppendJsonLine(out, line);
}

// A call takes one branch at most. The tests run in a fixed order and the first match returns:
// outcome, mount point, source table, parameters.
void Ntrip(std::string& out, const ReceiverState& s, std::string_view sentence) {
  // Offset 11 is the twelfth character, so the word counts only when it starts exactly there; the
  // same letters further on do not make the reply an outcome. This runs before the flags are
  // looked at, so an outcome is not reported as a data record.
  if (BeginsWith(sentence, 11, "OK") || BeginsWith(sentence, 11, "FAIL"))
    return Status(out, "NTR", s.Status());
  // From here on the state's arrival flags decide, not the text. If several are set, the earliest
  // test wins and the others print nothing in this call.
  if (s.ReplyArrived(ReplyFlag::kMountPoint)) {
    JsonObject line;
    line["record"] = "mountPoint";
    line["mountPoint"] = JsonText(s.published.mountPoint.Get().View());
    return AppendJsonLine(out, line);
  }
  if (s.ReplyArrived(ReplyFlag::kSourceTable)) {
    // The table is reached through a callback, so the line is built and appended inside it, while
    // the view is in hand. The length field counts the bytes of the text as received by the
    // callback, before JsonText handles it.
    s.WithSourceTable([&](std::string_view text) {
      JsonObject line;
      line["record"] = "sourceTable";
      line["length"] = static_cast<int64_t>(text.size());
      line["text"] = JsonText(text);
      AppendJsonLine(out, line);
    });
    // Leaves here so that the parameters are not printed after, or in place of, the table.
    return;
  }
  if (s.ReplyArrived(ReplyFlag::kNtripParameters)) {
    const auto ntrip = s.published.ntripParameters.Get();
    JsonObject line;
    line["record"] = "ntripParameters";
    line["address"] = JsonText(ntrip.address.View());
    line["port"] = static_cast<int64_t>(ntrip.port);
    line["login"] = JsonText(ntrip.login.View());
    line["password"] = JsonText(Secret(ntrip.password.View()));
    AppendJsonLine(out, line);
  }
}

// An outcome reply leaves early with a status line; any other MDM sentence prints the whole modem
// record held in the state.
void Modem(std::string& out, const ReceiverState& s, std::string_view sentence) {
  if (receiver::IsModemOutcomeReply(sentence)) return Status(out, "MDM", s.Status());
  // This has to be a named local: OneChar and View give views into its fields, which must live
  // until JsonText has read them.
  const auto m = s.published.modem.Get();
  JsonObject line;
  line["record"] = "modem";
  line["state"] = static_cast<int64_t>(m.state);
  line["power"] = JsonText(m.power.View());
  line["pin"] = JsonText(Secret(m.pin.View()));
  // The character goes out as text, not as its code: '2' gives the text 2 rather than the number
  // 50.
  line["band"] = JsonText(OneChar(m.band));
  line["protocol"] = JsonText(OneChar(m.protocol));
  line["cbs"] = JsonText(OneChar(m.cbs));
  line["apn"] = JsonText(m.apn.View());
  line["login"] = JsonText(m.login.View());
  line["password"] = JsonText(Secret(m.password.View()));
  line["ipType"] = JsonText(OneChar(m.ipType));
  line["phone"] = JsonText(m.phone.View());
  line["autoDial"] = JsonText(OneChar(m.autoDial));
  line["rno"] = static_cast<int64_t>(m.rno);
  AppendJsonLine(out, line);
}

// Each case only fills line, and the single append after the switch writes it. A new case needs
// its own record name and a break; without the break it runs on into the next case, which replaces
// the record name and adds its own fields.
void AppendRecord(std::string& out, const ReceiverState& s, int32_t type, std::string_view sentence) {
  const auto& p = s.published;
  JsonObject line;
  switch (type) {
    // ACK and NAK carry the record name alone, so the line does not say which command was
    // answered.
    case receiver::kSentenceAck:
      line["record"] = "ack";
      break;
    case receiver::kSentenceNak:
      line["record"] = "nak";
      break;
    case receiver::kSentenceDip: {
      // The group is copied once, so all fields of the line come from the same value. The other
      // records with several fields follow this pattern.
      const auto dip = p.directIp.Get();
      line["record"] = "directIp";
      line["address"] = JsonText(dip.address.View());
      line["port"] = static_cast<int64_t>(dip.port);
      line["login"] = JsonText(dip.login.View());
      line["password"] = JsonText(Secret(dip.password.View()));
      break;
    }
    case receiver::kSentenceCpd: {
      const auto rtk = p.rtk.Get();
      line["record"] = "rtk";
      line["mode"] = static_cast<int64_t>(rtk.mode);
      line["second"] = static_cast<int64_t>(rtk.second);
      // Coordinates and height go through JsonNumber, whereas codes and counts are cast to
      // int64_t.
      line["baseLatitude"] = JsonNumber(rtk.baseLatitude);
      line["baseLongitude"] = JsonNumber(rtk.baseLongitude);
      line["baseHeight"] = JsonNumber(rtk.baseHeight);
      break;
    }
    case receiver::kSentenceRdp: {
      const auto r = p.radio.Get();
      line["record"] = "radio";
      line["port"] = static_cast<int64_t>(r.port);
      line["type"] = static_cast<int64_t>(r.type);
      line["power"] = static_cast<int64_t>(r.power);
      line["speed"] = static_cast<int64_t>(r.speed);
      line["sensitivity"] = static_cast<int64_t>(r.sensitivity);
      line["protocol"] = static_cast<int64_t>(r.protocol);
      line["channelMode"] = static_cast<int64_t>(r.channelMode);
      line["channelCount"] = static_cast<int64_t>(r.channelCount);
      line["channel"] = static_cast<int64_t>(r.channel);
      break;
    }
    case receiver::kSentencePrt: {
      const auto port = p.currentPort.Get();
      line["record"] = "currentPort";
      line["port"] = static_cast<int64_t>(port.port);
      line["baudCode"] = static_cast<int64_t>(port.baudCode);
      break;
    }
    case receiver::kSentenceBth:
      line["record"] = "bluetooth";
      line["port"] = JsonText(p.bluetooth.Get().View());
      break;
    case receiver::kSentenceNmo: {
      const auto table = p.nmeaOutput.Get();
      line["record"] = "nmeaOutput";
      // The reference points into line, so what is pushed lands in the record itself. Starting
      // from an explicit array keeps it a JSON list even if the loop adds nothing.
      JsonObject& entries = line["entries"] = JsonObject::array();
      // Table order is kept, and each entry becomes an object of its own with two keys.
      for (const NmeaOutputEntry& entry : table)
        entries.push_back(
            {{"message", static_cast<int64_t>(entry.message)}, {"interval", JsonNumber(entry.interval)}});
      break;
    }
    case receiver::kSentenceSba:
      line["record"] = "sbas";
      line["on"] = static_cast<int64_t>(p.sbas.Get());
      break;
    case receiver::kSentenceGlo:
      line["record"] = "glonass";
      line["on"] = static_cast<int64_t>(p.glonass.Get());
      break;
    case receiver::kSentenceGnsCfg:
      line["record"] = "gnssConfig";
      line["config"] = static_cast<int64_t>(p.gnssConfig.Get());
      break;
    case receiver::kSentencePem:
      line["record"] = "elevationMask";
      line["degrees"] = static_cast<int64_t>(p.elevationMask.Get());
      break;
    case receiver::kSentenceAnh: {
      const auto anh = p.antennaHeight.Get();
      line["record"] = "antennaHeight";
      line["height"] = JsonNumber(anh.height);
      line["mode"] = static_cast<int64_t>(anh.mode);
      break;
    }
    case receiver::kSentenceAnr:
      line["record"] = "antennaReduction";
      line["mode"] = static_cast<int64_t>(p.antennaReduction.Get());
      break;
    case receiver::kSentenceAnpOwn:
      line["record"] = "ownAntenna";
      line["model"] = JsonText(p.ownAntenna.Get().View());
      break;
    case receiver::kSentenceBas: {
      const auto bas = p.baseFormats.Get();
      line["record"] = "baseFormats";
      line["port1"] = static_cast<int64_t>(bas.port1);
      line["format1"] = static_cast<int64_t>(bas.format1);
      line["port2"] = static_cast<int64_t>(bas.port2);
      line["format2"] = static_cast<int64_t>(bas.format2);
      break;
    }
    case receiver::kSentenceSti:
      line["record"] = "stationId";
      line["id"] = JsonText(p.stationId.Get().View());
      break;
    case receiver::kSentenceDri:
      line["record"] = "rawDataInterval";
      line["seconds"] = JsonNumber(p.rawDataInterval.Get());
      break;
    case receiver::kSentenceRec:
      line["record"] = "recording";
      line["recording"] = static_cast<int64_t>(p.recording.Get());
      // Unlike the field before it, this one comes from the state object itself, not from
      // published. The bool becomes 1 or 0 to print as a number like the other flags.
      line["stopped"] = static_cast<int64_t>(s.RecordingStopped() ? 1 : 0);
      break;
    case receiver::kSentenceAtl: {
      const auto atl = p.debugRecording.Get();
      line["record"] = "debugRecording";
      line["on"] = static_cast<int64_t>(atl.on);
      line["value"] = static_cast<int64_t>(atl.value);
      line["flagR"] = static_cast<int64_t>(atl.flagR);
      break;
    }
    case receiver::kSentenceMem:
      line["record"] = "rawDataStorage";
      line["where"] = static_cast<int64_t>(p.rawDataStorage.Get());
      break;
    case receiver::kSentenceFilCur:
      line["record"] = "currentFile";
      line["name"] = JsonText(p.currentFile.Get().View());
      break;
    case receiver::kSentenceNpt: {
      const auto npt = p.npt.Get();
      line["record"] = "npt";
      line["first"] = static_cast<int64_t>(npt.first);
      line["second"] = static_cast<int64_t>(npt.second);
      break;
    }
    case receiver::kSentenceBanner: {
      const auto v = p.version.Get();
      line["record"] = "version";
      line["gnssFirmware"] = JsonText(v.gnssFirmware.View());
      line["systemFirmware"] = JsonText(v.systemFirmware.View());
      line["receiverVersion"] = JsonText(v.receiverVersion.View());
      break;
    }
    case receiver::kSentenceObi: {
      const auto obi = p.observationInfo.Get();
      line["record"] = "observationInfo";
      line["timeOfDay"] = JsonNumber(obi.timeOfDay);
      line["value"] = JsonNumber(obi.value);
      line["count"] = static_cast<int64_t>(obi.count);
      break;
    }
    case receiver::kSentenceA2d: {
      const auto a2d = p.a2d.Get();
      line["record"] = "a2d";
      line["valid"] = static_cast<int64_t>(a2d.valid);
      line["flag1"] = static_cast<int64_t>(a2d.flag1);
      line["flag2"] = static_cast<int64_t>(a2d.flag2);
      break;
    }
    case receiver::kSentenceWti:
      line["record"] = "timeToFix";
      line["seconds"] = static_cast<int64_t>(p.timeToFix.Get());
      break;
    // A type with no case still gives a line, with its name in place of values, so that it shows
    // in the output rather than vanishing.
    default:
      line["record"] = "unknown";
      line["sentence"] = JsonText(receiver::SentenceTypeName(type));
      break;
  }
  AppendJsonLine(out, line);
  (void)sentence;
}

}  // namespace

// NTR and MDM must branch off first: AppendRecord has no case for them and would print them as
// unknown.
void AppendReplyJson(std::string& out, const ReceiverState& state, int32_t type, std::string_view sentence) {
  if (type == receiver::kSentenceNtr) return Ntrip(out, state, sentence);
  if (type == receiver::kSentenceMdm) return Modem(out, state, sentence);
  AppendRecord(out, state, type, sentence);
}

// The list is built on the first call and kept for the rest of the program, so the returned
// reference stays valid. Its views point at string literals, which live as long.
const std::vector<ReplyKindHelp>& ReplyKinds() {
  // These texts are written by hand, so a field added or renamed in the functions above has to be
  // changed here too, or the help will differ from the output.
  static const std::vector<ReplyKindHelp> kinds = {
      {"ack", "(ACK of a set command)"},
      {"nak", "(NAK of a set command)"},
      {"status", "reply (NTR|MDM), status (1 OK, 0 FAIL)"},
      {"ntripParameters", "address, port, login, password"},
      {"mountPoint", "mountPoint"},
      {"sourceTable", "length, text"},
      {"modem", "state, power, pin, band, protocol, cbs, apn, login, password, ipType, phone, autoDial, rno"},
      {"directIp", "address, port, login, password"},
      {"rtk", "mode, second, baseLatitude, baseLongitude, baseHeight"},
      {"radio", "port, type, power, speed, sensitivity, protocol, channelMode, channelCount, channel"},
      {"currentPort", "port, baudCode"},
      {"bluetooth", "port"},
      {"nmeaOutput", "entries [{message, interval}] x 14"},
      {"sbas", "on"},
      {"glonass", "on"},
      {"gnssConfig", "config"},
      {"elevationMask", "degrees"},
      {"antennaHeight", "height, mode"},
      {"antennaReduction", "mode"},
      {"ownAntenna", "model"},
      {"baseFormats", "port1, format1, port2, format2"},
      {"stationId", "id"},
      {"rawDataInterval", "seconds"},
      {"recording", "recording, stopped"},
      {"debugRecording", "on, value, flagR"},
      {"rawDataStorage", "where"},
      {"currentFile", "name"},
      {"npt", "first, second"},
      {"version", "gnssFirmware, systemFirmware, receiverVersion"},
      {"observationInfo", "timeOfDay, value, count   (periodic OBI)"},
      {"a2d", "valid, flag1, flag2   (periodic A2D)"},
      {"timeToFix", "seconds   (periodic WTI)"},
  };
  return kinds;
}

}  // namespace tools
