/*
 * Prints the reply that the receiver has just decoded as one JSON line. The values come from the
 * receiver state, and the sentence text only helps to tell apart replies that share a type, so a
 * call belongs after the decoding and before a later reply replaces the values. AppendReplyJson
 * sends NTR and MDM to functions of their own and leaves the other types to the switch in
 * AppendRecord. ReplyKinds describes the same records for the help text and is kept in step by
 * hand.
 */
#include "tools/ReplyJson.h"

#include "receiver/Decoders.h"
#include "receiver/SentenceTypes.h"
#include "tools/JsonLine.h"

namespace tools {
namespace {

using receiver::ReplyFlag;

constexpr std::string_view kMasked = "***";

// An empty value stays empty, so the output still shows whether a secret is set. The mask has a
// fixed length and does not give away how long the secret is.
std::string_view Secret(std::string_view value) { return value.empty() ? value : kMasked; }
// The parameter is a reference because the view points at the caller's own character; with a copy
// it would dangle on return. A zero character stands for a field that is not set and prints as "".
std::string_view OneChar(const char& c) { return c == '\0' ? std::string_view() : std::string_view(&c, 1); }

// The size test comes first because substr throws when the start lies past the end. A text that
// ends inside the prefix simply compares unequal.
bool BeginsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.size() >= at && text.substr(at, prefix.size()) == prefix;
}

void Status(std::string& out, std::string_view reply, uint8_t status) {
  JsonLine line(out);
  line.Text("record", "status").Text("reply", reply).Integer("status", status);
  line.End();
}

// One sentence type covers several NTR replies, so this finds out which one arrived. The first
// match wins and prints a single line. With no match nothing is printed, as the test expects for a
// TBL reply without a table.
void Ntrip(std::string& out, const ReceiverState& s, std::string_view sentence) {
  // "$PQVRR,NTR," has 11 characters, so index 11 is where the outcome word starts. A parameter
  // reply has "ADD" there and goes on to the flags.
  if (BeginsWith(sentence, 11, "OK") || BeginsWith(sentence, 11, "FAIL"))
    return Status(out, "NTR", s.Status());
  if (s.ReplyArrived(ReplyFlag::kMountPoint)) {
    // The constructor already appends "{", so a JsonLine is made only inside a branch that is sure
    // to print. One made at the top would leave a stray brace when no branch matches.
    JsonLine line(out);
    line.Text("record", "mountPoint").Text("mountPoint", s.published.mountPoint.Get().View());
    return line.End();
  }
  if (s.ReplyArrived(ReplyFlag::kSourceTable)) {
    // The line is finished inside the callback, while the view of the table is in use. The length
    // counts the bytes of the table as received, before escapes make the printed text longer.
    s.WithSourceTable([&](std::string_view text) {
      JsonLine line(out);
      line.Text("record", "sourceTable")
          .Integer("length", static_cast<int64_t>(text.size()))
          .Text("text", text);
      line.End();
    });
    return;
  }
  if (s.ReplyArrived(ReplyFlag::kNtripParameters)) {
    // The local copy makes the fields come from one read of the published value, and it keeps the
    // views below pointing at live storage until they are written.
    const auto ntrip = s.published.ntripParameters.Get();
    JsonLine line(out);
    line.Text("record", "ntripParameters")
        .Text("address", ntrip.address.View())
        .Integer("port", ntrip.port)
        .Text("login", ntrip.login.View())
        .Text("password", Secret(ntrip.password.View()));
    line.End();
  }
}

void Modem(std::string& out, const ReceiverState& s, std::string_view sentence) {
  // The outcome is told from the sentence before any modem field is read. "MDM,INI,OK" prints a
  // status line with 1, whereas "MDM,INIT,PIN,1234,PTC,1" is a state reply and prints the modem
  // record with state 3.
  if (receiver::IsModemOutcomeReply(sentence)) return Status(out, "MDM", s.Status());
  // The record has the same keys whatever the reply carried: fields left out of it print as empty
  // strings. A PIN of 1234 prints as "***".
  const auto m = s.published.modem.Get();
  JsonLine line(out);
  line.Text("record", "modem")
      .Integer("state", m.state)
      .Text("power", m.power.View())
      .Text("pin", Secret(m.pin.View()))
      .Text("band", OneChar(m.band))
      .Text("protocol", OneChar(m.protocol))
      .Text("cbs", OneChar(m.cbs))
      .Text("apn", m.apn.View())
      .Text("login", m.login.View())
      .Text("password", Secret(m.password.View()))
      .Text("ipType", OneChar(m.ipType))
      .Text("phone", m.phone.View())
      .Text("autoDial", OneChar(m.autoDial))
      .Integer("rno", m.rno);
  line.End();
}

// The object is opened once before the switch and closed once after it, which works because each
// case, the default included, writes a "record" key. A new case must do the same and must not
// return early, or the line stays open.
void AppendRecord(std::string& out, const ReceiverState& s, int32_t type, std::string_view sentence) {
  const auto& p = s.published;
  JsonLine line(out);
  switch (type) {
    case receiver::kSentenceAck:
      line.Text("record", "ack");
      break;
    case receiver::kSentenceNak:
      line.Text("record", "nak");
      break;
    case receiver::kSentenceDip: {
      const auto dip = p.directIp.Get();
      line.Text("record", "directIp")
          .Text("address", dip.address.View())
          .Integer("port", dip.port)
          .Text("login", dip.login.View())
          .Text("password", Secret(dip.password.View()));
      break;
    }
    case receiver::kSentenceCpd: {
      const auto rtk = p.rtk.Get();
      line.Text("record", "rtk")
          .Integer("mode", rtk.mode)
          .Integer("second", rtk.second)
          .Number("baseLatitude", rtk.baseLatitude)
          .Number("baseLongitude", rtk.baseLongitude)
          .Number("baseHeight", rtk.baseHeight);
      break;
    }
    case receiver::kSentenceRdp: {
      const auto r = p.radio.Get();
      line.Text("record", "radio")
          .Integer("port", r.port)
          .Integer("type", r.type)
          .Integer("power", r.power)
          .Integer("speed", r.speed)
          .Integer("sensitivity", r.sensitivity)
          .Integer("protocol", r.protocol)
          .Integer("channelMode", r.channelMode)
          .Integer("channelCount", r.channelCount)
          .Integer("channel", r.channel);
      break;
    }
    case receiver::kSentencePrt: {
      const auto port = p.currentPort.Get();
      line.Text("record", "currentPort").Integer("port", port.port).Integer("baudCode", port.baudCode);
      break;
    }
    case receiver::kSentenceBth:
      // If Get returns a temporary, it lives until the end of this statement, and Text has copied
      // the bytes into the output by then. The other one-line cases that call View rely on the
      // same rule.
      line.Text("record", "bluetooth").Text("port", p.bluetooth.Get().View());
      break;
    case receiver::kSentenceNmo: {
      // The whole table is printed in its stored order with no entry filtered out, so a reader can
      // rely on a fixed number of entries.
      const auto table = p.nmeaOutput.Get();
      line.Text("record", "nmeaOutput").OpenArray("entries");
      for (const NmeaOutputEntry& entry : table)
        line.Element().Integer("message", entry.message).Number("interval", entry.interval).CloseElement();
      line.CloseArray();
      break;
    }
    case receiver::kSentenceSba:
      line.Text("record", "sbas").Integer("on", p.sbas.Get());
      break;
    case receiver::kSentenceGlo:
      line.Text("record", "glonass").Integer("on", p.glonass.Get());
      break;
    case receiver::kSentenceGnsCfg:
      line.Text("record", "gnssConfig").Integer("config", p.gnssConfig.Get());
      break;
    case receiver::kSentencePem:
      line.Text("record", "elevationMask").Integer("degrees", p.elevationMask.Get());
      break;
    case receiver::kSentenceAnh: {
      const auto anh = p.antennaHeight.Get();
      line.Text("record", "antennaHeight").Number("height", anh.height).Integer("mode", anh.mode);
      break;
    }
    case receiver::kSentenceAnr:
      line.Text("record", "antennaReduction").Integer("mode", p.antennaReduction.Get());
      break;
    case receiver::kSentenceAnpOwn:
      line.Text("record", "ownAntenna").Text("model", p.ownAntenna.Get().View());
      break;
    case receiver::kSentenceBas: {
      const auto bas = p.baseFormats.Get();
      line.Text("record", "baseFormats")
          .Integer("port1", bas.port1)
          .Integer("format1", bas.format1)
          .Integer("port2", bas.port2)
          .Integer("format2", bas.format2);
      break;
    }
    case receiver::kSentenceSti:
      line.Text("record", "stationId").Text("id", p.stationId.Get().View());
      break;
    case receiver::kSentenceDri:
      line.Text("record", "rawDataInterval").Number("seconds", p.rawDataInterval.Get());
      break;
    // This record joins two sources: the published recording value and the state's own answer on
    // whether recording has stopped, printed as 1 or 0.
    case receiver::kSentenceRec:
      line.Text("record", "recording")
          .Integer("recording", p.recording.Get())
          .Integer("stopped", s.RecordingStopped() ? 1 : 0);
      break;
    case receiver::kSentenceAtl: {
      const auto atl = p.debugRecording.Get();
      line.Text("record", "debugRecording")
          .Integer("on", atl.on)
          .Integer("value", atl.value)
          .Integer("flagR", atl.flagR);
      break;
    }
    case receiver::kSentenceMem:
      line.Text("record", "rawDataStorage").Integer("where", p.rawDataStorage.Get());
      break;
    case receiver::kSentenceFilCur:
      line.Text("record", "currentFile").Text("name", p.currentFile.Get().View());
      break;
    case receiver::kSentenceNpt: {
      const auto npt = p.npt.Get();
      line.Text("record", "npt").Integer("first", npt.first).Integer("second", npt.second);
      break;
    }
    case receiver::kSentenceBanner: {
      const auto v = p.version.Get();
      line.Text("record", "version")
          .Text("gnssFirmware", v.gnssFirmware.View())
          .Text("systemFirmware", v.systemFirmware.View())
          .Text("receiverVersion", v.receiverVersion.View());
      break;
    }
    case receiver::kSentenceObi: {
      const auto obi = p.observationInfo.Get();
      line.Text("record", "observationInfo")
          .Number("timeOfDay", obi.timeOfDay)
          .Number("value", obi.value)
          .Integer("count", obi.count);
      break;
    }
    case receiver::kSentenceA2d: {
      const auto a2d = p.a2d.Get();
      line.Text("record", "a2d")
          .Integer("valid", a2d.valid)
          .Integer("flag1", a2d.flag1)
          .Integer("flag2", a2d.flag2);
      break;
    }
    case receiver::kSentenceWti:
      line.Text("record", "timeToFix").Integer("seconds", p.timeToFix.Get());
      break;
    // A type without a case still gives a complete JSON line. It carries the name of the type, not
    // the text of the sentence, so nothing secret in the sentence can leak through here.
    default:
      line.Text("record", "unknown").Text("sentence", receiver::SentenceTypeName(type));
      break;
  }
  line.End();
  (void)sentence;
}

}  // namespace

// NTR and MDM must be caught before AppendRecord, which has no case for them and would print them
// as "unknown".
void AppendReplyJson(std::string& out, const ReceiverState& state, int32_t type, std::string_view sentence) {
  if (type == receiver::kSentenceNtr) return Ntrip(out, state, sentence);
  if (type == receiver::kSentenceMdm) return Modem(out, state, sentence);
  AppendRecord(out, state, type, sentence);
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of the help text. A key added to or renamed in the functions
// above has to be changed here too, since nothing ties the two together and the help test looks
// for only a few of the names.
const std::vector<ReplyKindHelp>& ReplyKinds() {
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
