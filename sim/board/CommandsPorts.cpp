// Serial ports: rates, electrical mode, NMEA output tables, the Bluetooth port.
#include "sim/board/BoardFirmware.h"
#include "sim/common/Nmea.h"

namespace sim::board {

void BoardFirmware::SetPortRate(const Command& c, Answer& a) {
  // PRT,port,code[,ON|OFF]; an empty code keeps the rate (the Bluetooth port is
  // switched on and off that way).
  int port = PortIndex(c.Field(1));
  const std::string& code = c.Field(2);
  const std::string& flag = c.Field(3);
  bool codeOk = code.empty() || (code.size() == 1 && code[0] >= '0' && code[0] <= '9');
  bool flagOk = c.Count() == 3 || flag == "ON" || flag == "OFF";
  if (port < 0 || c.Count() < 3 || c.Count() > 4 || !codeOk || !flagOk)
    return Nak(a, "PRT,port,baud code[,ON|OFF] expected");
  PortSettings& p = state_.ports[static_cast<size_t>(port)];
  if (c.Count() == 4) p.handshake = flag;
  if (code.empty()) return Ack(a);
  int newCode = code[0] - '0';
  bool own = port == kProgramPort && newCode != p.baudCode;
  p.baudCode = newCode;
  Ack(a);
  // The rate changes once the acknowledgement is out, at the old rate.
  if (own) a.afterSent = [this, newCode] { output_.SetPortBaud(kBaudRates[static_cast<size_t>(newCode)]); };
}

void BoardFirmware::QueryPortRate(const Command& c, Answer& a) {
  // Without a port: the port this query came in on, the program's.
  int port = c.Count() == 1 ? kProgramPort : PortIndex(c.Field(1));
  if (port < 0 || c.Count() > 2) return Nak(a, "PRT[,port] expected");
  const PortSettings& p = state_.ports[static_cast<size_t>(port)];
  Reply(a, Format("PQVRR,PRT,%c,%d,%s", PortLetter(port), p.baudCode, p.handshake.c_str()));
}

void BoardFirmware::SetPortMode(const Command& c, Answer& a) {
  int port = PortIndex(c.Field(1));
  const std::string& mode = c.Field(2);
  // Only ports A, B and D have RS-422 drivers.
  if (c.Count() != 3 || (port != 0 && port != 1 && port != 3) || (mode != "232" && mode != "422"))
    return Nak(a, "MDP,A|B|D,232|422 expected");
  state_.ports[static_cast<size_t>(port)].electrical = mode == "232" ? 232 : 422;
  Ack(a);
}

void BoardFirmware::SetNmeaMessage(const Command& c, Answer& a) {
  // NME,message,port,ON[,interval] or NME,message,port,OFF; NME,ALL,port,OFF.
  const std::string& name = c.Field(1);
  int port = PortIndex(c.Field(2));
  auto on = OnOffField(c.Field(3));
  int message = IndexOf(kNmeaNames, name);
  bool all = name == "ALL";
  if (port < 0 || !on || (message < 0 && !all) || (all && *on))
    return Nak(a, "NME,message,port,ON|OFF expected");
  PortSettings& p = state_.ports[static_cast<size_t>(port)];
  if (all) {
    if (c.Count() != 4) return Nak(a, "NME,ALL,port,OFF takes no interval");
    p.nmeaIntervals.fill(0);
    return Ack(a);
  }
  double interval = 0;
  if (*on) {
    if (c.Count() == 4) {
      interval = 1.0;
    } else {
      auto v = NumberField(c.Field(4), 0, 999.99);
      if (c.Count() != 5 || !v) return Nak(a, "interval of 0 to 999.99 seconds expected");
      interval = *v;  // 0 switches the message off
    }
  } else if (c.Count() != 4) {
    return Nak(a, "NME,message,port,OFF takes no interval");
  }
  p.nmeaIntervals[static_cast<size_t>(message)] = interval;
  Ack(a);
}

void BoardFirmware::QueryNmeaOutput(const Command& c, Answer& a) {
  int port = PortIndex(c.Field(1));
  if (c.Count() != 2 || port < 0) return Nak(a, "NMO,port expected");
  const PortSettings& p = state_.ports[static_cast<size_t>(port)];
  // Port, its baud code, the epoch interval, then the messages that are on.
  std::string list;
  int count = 0;
  for (int m = 0; m < kNmeaCount; ++m) {
    double interval = p.nmeaIntervals[static_cast<size_t>(m)];
    if (interval <= 0) continue;
    list += Format(",%s,%.2f", std::string(kNmeaNames[static_cast<size_t>(m)]).c_str(), interval);
    ++count;
  }
  Reply(a, Format("PQVRR,NMO,%c,%d,%.2f,%02d", PortLetter(port), p.baudCode, 1.0 / config_.rateHz, count) +
               list);
}

void BoardFirmware::SetBluetooth(const Command& c, Answer& a) {
  // BTH,PRT,name: the handheld port the Bluetooth link is assigned to, or NONE.
  const std::string& name = c.Field(2);
  bool ok = c.Count() == 3 && !name.empty() && name.size() <= 11;
  for (char ch : name)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == ':'))
      ok = false;
  if (!ok) return Nak(a, "BTH,PRT,port name or NONE expected");
  state_.bluetoothPort = name;
  Ack(a);
}

void BoardFirmware::QueryBluetooth(const Command& c, Answer& a) {
  if (c.Count() != 1) return Nak(a, "BTH takes no value");
  Reply(a, "PQVRR,BTH,PRT," + state_.bluetoothPort);
}

}  // namespace sim::board
