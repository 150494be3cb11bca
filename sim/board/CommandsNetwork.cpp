// The network links over the modem's IP connection: the NTRIP client (parameters,
// source table, mount point) and Direct IP.
#include "sim/board/BoardFirmware.h"
#include "sim/board/LinkFailureWords.h"
#include "sim/common/Nmea.h"

namespace sim::board {
namespace {
// Bringing up the GPRS connection before a network request.
constexpr double kAttachMs = 2000;

bool Text(const std::string& s, size_t max) {
  // The limit is inclusive and counts bytes. An empty text passes, so callers that need a value
  // test for that separately.
  if (s.size() > max) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == '$' || c == '*' || c == 0x7F) return false;
  return true;
}
}  // namespace

// *why is written only when the result is false. Dialling and online count as ready too, so a
// second link can be opened beside a first.
bool BoardFirmware::ModemReadyForData(std::string* why) const {
  const ModemSettings& m = state_.modem;
  if (m.state < kModemInit) {
    *why = "the modem is not initialised (MDM,ON and MDM,INI first)";
    return false;
  }
  if (m.protocol != '1') {
    *why = "the modem is set up for data calls, not IP (MDM,PAR,PTC,1)";
    return false;
  }
  return true;
}

// Copies the caster settings, so a request waiting on a timer keeps the values it was made with
// even if NTR,PAR changes them meanwhile. LoadSourceTable passes an empty mount point.
NtripRequest BoardFirmware::NtripRequestFor(const std::string& mountPoint) const {
  const NtripSettings& n = state_.ntrip;
  NtripRequest r;
  r.host = n.address;
  r.port = n.port;
  r.login = n.login;
  r.password = n.password;
  r.version2 = n.type != 0;
  r.mountPoint = mountPoint;
  return r;
}

// Derives the modem state from the two link flags, so callers must update the flags first. If the
// caster stream ends while Direct IP is connected, the modem stays online; when neither is open,
// it falls back to initialised. Data calls are left alone.
void BoardFirmware::UpdateModemForLinks() {
  ModemSettings& m = state_.modem;
  if (m.state < kModemInit || m.protocol != '1') return;
  bool open = mountConnected_ || state_.directIp.connected;
  if (open)
    m.state = kModemOnline;
  else if (m.state == kModemOnline || m.state == kModemDialing)
    m.state = kModemInit;
}

void BoardFirmware::StopDataLinks(const std::string& why) {
  // A name other than "OFF" also counts as a link to close, even when the connected flag is
  // already false.
  if (mountConnected_ || state_.ntrip.mountPoint != "OFF") {
    links_.DisconnectMountPoint();
    output_.Note("mount point disconnected: " + why);
  }
  if (state_.directIp.connected) {
    links_.DisconnectDirect();
    output_.Note("Direct IP disconnected: " + why);
  }
  // Cleared whether or not anything was open, so the flags and the name agree afterwards. The
  // modem state is left to the caller, which may be hanging up, powering off or only closing
  // links.
  mountConnected_ = false;
  state_.ntrip.mountPoint = "OFF";
  state_.directIp.connected = false;
}

void BoardFirmware::SetNtripParameters(const Command& c, Answer& a) {
  // NTR,PAR then key,value pairs: ADD, PRT, LGN, PWD, TYP.
  if (c.Count() < 4 || c.Count() % 2 != 0) return Nak(a, "NTR,PAR,key,value,... expected");
  // Values go into the copy before their check is acted on; a refused pair returns early and the
  // copy is dropped.
  NtripSettings n = state_.ntrip;
  for (size_t i = 2; i + 1 < c.Count(); i += 2) {
    const std::string& key = c.Field(i);
    const std::string& v = c.Field(i + 1);
    bool ok = false;
    if (key == "ADD") {
      ok = Text(v, 32);
      n.address = v;
    } else if (key == "PRT") {
      // Port 0 is accepted here, but loading a table or connecting later treats it as no caster
      // set.
      auto port = IntField(v, 0, 65535);
      ok = port.has_value();
      n.port = port.value_or(0);
    } else if (key == "LGN") {
      ok = Text(v, 32);
      n.login = v;
    } else if (key == "PWD") {
      ok = Text(v, 33);
      n.password = v;
    } else if (key == "TYP") {
      auto type = IntField(v, 0, 9);
      ok = type.has_value();
      n.type = type.value_or(0);
    }
    if (!ok) return Nak(a, "NTRIP parameter " + key + " not understood");
  }
  // Only the five parameters are written back. A running stream and a loaded table are not
  // touched, and new values apply from the next request.
  state_.ntrip.address = n.address;
  state_.ntrip.port = n.port;
  state_.ntrip.login = n.login;
  state_.ntrip.password = n.password;
  state_.ntrip.type = n.type;
  Ack(a);
}

void BoardFirmware::QueryNtrip(const Command& c, Answer& a) {
  if (c.Count() != 1) return Nak(a, "NTR takes no value here");
  const NtripSettings& n = state_.ntrip;
  Reply(a, Format("PQVRR,NTR,ADD:%s,PRT:%d,LGN:%s,PWD:%s,TYP:%d", n.address.c_str(), n.port, n.login.c_str(),
                  n.password.c_str(), n.type));
}

void BoardFirmware::LoadSourceTable(const Command& c, Answer& a) {
  if (c.Count() != 2) return Nak(a, "NTR,LOD takes no value");
  if (state_.ntrip.address.empty() || state_.ntrip.port == 0) return Nak(a, "no caster set (NTR,PAR)");
  Ack(a);
  std::string why;
  if (!ModemReadyForData(&why)) {
    output_.Note("source table not loaded: " + why);
    return EmitLater(500, "PQVRR,NTR,FAIL");
  }
  bool attach = state_.modem.state == kModemInit;
  if (attach) state_.modem.state = kModemDialing;
  Later(attach ? kAttachMs : 0, [this, request = NtripRequestFor("")] {
    output_.Note("fetching the source table from " + request.host + ":" + std::to_string(request.port));
    links_.FetchSourceTable(request, [this](bool ok, std::string table, std::string why) {
      UpdateModemForLinks();
      if (state_.poweredOff) return;
      if (!ok) {
        output_.Note("source table not loaded: " + why);
        state_.ntrip.tableLoaded = false;
        state_.ntrip.sourceTable.clear();
        return Emit(NtripFailureReply(why));
      }
      output_.Note("source table loaded, " + std::to_string(table.size()) + " bytes");
      state_.ntrip.sourceTable = std::move(table);
      state_.ntrip.tableLoaded = true;
      Emit("PQVRR,NTR,OK");
    });
  });
}

void BoardFirmware::QuerySourceTable(const Command& c, Answer& a) {
  if (c.Count() != 2) return Nak(a, "NTR,TBL takes no value");
  if (!state_.ntrip.tableLoaded) return Nak(a, "no source table loaded (NTR,LOD)");
  // The reply line, then the table as the caster gave it, in one piece so that
  // nothing else is sent in between.
  Reply(a, "PQVRR,NTR,TBL");
  // Appends to the text that Reply has just added, so Reply must come first.
  a.texts.back() += "SOURCETABLE 200 OK\r\n" + state_.ntrip.sourceTable;
}

void BoardFirmware::ConnectMountPoint(const Command& c, Answer& a) {
  const std::string& name = c.Field(2);
  if (c.Count() != 3 || name.empty() || !Text(name, 100))
    return Nak(a, "NTR,MTP,mount point or OFF expected");
  if (name == "OFF") {
    StopDataLinks("NTR,MTP,OFF");
    UpdateModemForLinks();
    return Ack(a);
  }
  if (state_.ntrip.address.empty() || state_.ntrip.port == 0) return Nak(a, "no caster set (NTR,PAR)");
  if (mountConnected_) {
    links_.DisconnectMountPoint();
    mountConnected_ = false;
  }
  Ack(a);
  std::string why;
  if (!ModemReadyForData(&why)) {
    output_.Note("mount point not connected: " + why);
    state_.ntrip.mountPoint = "OFF";
    return EmitLater(500, "PQVRR,NTR,FAIL");
  }
  bool attach = state_.modem.state == kModemInit;
  if (attach) state_.modem.state = kModemDialing;
  Later(attach ? kAttachMs : 0, [this, request = NtripRequestFor(name)] {
    output_.Note("requesting mount point " + request.mountPoint);
    NetworkLinks::StreamHandlers h;
    h.connected = [this, name = request.mountPoint](bool ok, std::string why) {
      if (state_.poweredOff) return;
      if (!ok) {
        output_.Note("mount point " + name + " refused: " + why);
        state_.ntrip.mountPoint = "OFF";
        mountConnected_ = false;
        UpdateModemForLinks();
        return Emit(NtripFailureReply(why));
      }
      output_.Note("mount point " + name + " streaming");
      state_.ntrip.mountPoint = name;
      mountConnected_ = true;
      UpdateModemForLinks();
      Emit("PQVRR,NTR,OK");
    };
    h.data = [this](std::string_view bytes) { OnCorrectionBytes(bytes); };
    h.closed = [this](std::string why) {
      output_.Note("caster ended the stream: " + why);
      mountConnected_ = false;
      state_.ntrip.mountPoint = "OFF";
      UpdateModemForLinks();
    };
    links_.ConnectMountPoint(request, std::move(h));
  });
}

void BoardFirmware::QueryMountPoint(const Command& c, Answer& a) {
  if (c.Count() != 2) return Nak(a, "NTR,MTP takes no value");
  Reply(a, "PQVRR,NTR,MTP," + state_.ntrip.mountPoint);
}

void BoardFirmware::SetDirectIp(const Command& c, Answer& a) {
  // DIP,RIP,address,PRT,port[,LGN,login,PWD,password] or DIP,OFF.
  if (c.Count() == 2 && c.Field(1) == "OFF") {
    if (state_.directIp.connected) {
      links_.DisconnectDirect();
      output_.Note("Direct IP disconnected");
    }
    state_.directIp.connected = false;
    UpdateModemForLinks();
    return Ack(a);
  }
  auto port = IntField(c.Field(4), 1, 65535);
  // Field gives an empty string past the end, so the five-field form passes the login and password
  // length checks below.
  bool shapeOk = c.Field(1) == "RIP" && c.Field(3) == "PRT" && port &&
                 (c.Count() == 5 || (c.Count() == 9 && c.Field(5) == "LGN" && c.Field(7) == "PWD"));
  if (!shapeOk || c.Field(2).empty() || !Text(c.Field(2), 35) || !Text(c.Field(6), 32) ||
      !Text(c.Field(8), 34))
    return Nak(a, "DIP,RIP,address,PRT,port[,LGN,login,PWD,password] expected");
  DirectIpSettings& d = state_.directIp;
  if (d.connected) links_.DisconnectDirect();
  // Stored before the modem check, so DIP reports the new address even when the command is then
  // refused.
  d = {c.Field(2), *port, c.Field(6), c.Field(8), c.Count() == 9, false};
  std::string why;
  if (!ModemReadyForData(&why)) return Nak(a, why);
  // The acknowledgement waits for the connection: ACK when it is up, NAK when not.
  a.deferred = true;
  bool attach = state_.modem.state == kModemInit;
  if (attach) state_.modem.state = kModemDialing;
  // Host and port are copied, since the settings may be replaced before the timer fires.
  Later(attach ? kAttachMs : 0, [this, host = d.address, p = d.port] {
    output_.Note(Format("connecting to %s:%d", host.c_str(), p));
    NetworkLinks::StreamHandlers h;
    h.connected = [this, host](bool ok, std::string why) {
      // The handler outlives this call and its Answer, so it builds a new one and sends it itself.
      Answer answer;
      // The flag must be set before UpdateModemForLinks reads it. A failed connection thus returns
      // the modem to initialised unless a mount point is streaming.
      state_.directIp.connected = ok;
      UpdateModemForLinks();
      if (ok) {
        output_.Note("Direct IP connected to " + host);
        Ack(answer);
      } else {
        Nak(answer, "Direct IP connection failed: " + why);
      }
      SendAnswer(std::move(answer), std::chrono::milliseconds(0));
    };
    h.data = [this](std::string_view bytes) { OnCorrectionBytes(bytes); };
    h.closed = [this](std::string why) {
      output_.Note("Direct IP peer closed: " + why);
      state_.directIp.connected = false;
      UpdateModemForLinks();
    };
    links_.ConnectDirect(host, p, std::move(h));
  });
}

void BoardFirmware::QueryDirectIp(const Command& c, Answer& a) {
  if (c.Count() != 1) return Nak(a, "DIP takes no value here");
  const DirectIpSettings& d = state_.directIp;
  std::string body = Format("PQVRR,DIP,RIP,%s,PRT,%d", d.address.c_str(), d.port);
  // Follows the form of the command that was sent: the nine-field form reports its login pair even
  // if both values were empty.
  if (d.withLogin) body += ",LGN," + d.login + ",PWD," + d.password;
  Reply(a, body);
}

}  // namespace sim::board
