#pragma once
// Everything the simulated board remembers: what the set commands change and the
// queries read back. Factory values are those of a board fresh from the box.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/board/BoardCodes.h"
#include "sim/common/Geo.h"

namespace sim::board {

struct PortSettings {
  int baudCode = 8;                                // 57600
  std::string handshake = "ON";                    // third field of "$PQVRS,PRT": ON or OFF
  int electrical = 232;                            // MDP: 232 or 422
  std::array<double, kNmeaCount> nmeaIntervals{};  // seconds; 0 = off
};

struct RadioSettings {
  int type = kRadioNone;
  int channel = 0;
  int channelMode = 0;    // 0 AUT, 1 MAN
  int protocolDigit = 0;  // transparent
  int speed = 3;          // 9600
  int sensitivity = 0;    // LOW
};

struct ModemSettings {
  int state = kModemOff;
  std::string pin;
  char band = '0';
  char protocol = '0';  // PTC: 0 CSD, 1 IP
  char cbs = '0';
  std::string apn, login, password;
  char ipType = '0';
  std::string phone;
  char autoDialOnPower = 'N';  // ADL
  bool dialRequested = false;  // DAL,1
  std::string callResult;  // RES: how the last call ended (BUSY, NOANSWER, NOCARRIER), empty after a good one
};

struct NtripSettings {
  std::string address;
  int port = 0;
  std::string login, password;
  int type = 0;                    // TYP: 0 asks in NTRIP 1.0, anything else in 2.0
  std::string mountPoint = "OFF";  // connected (or connecting) mount point, "OFF" when none
  std::string sourceTable;         // the table lines of the last successful load, CR LF ended
  bool tableLoaded = false;
};

struct DirectIpSettings {
  std::string address;
  int port = 0;
  std::string login, password;
  bool withLogin = false;
  bool connected = false;
};

struct BaseFormats {
  int port1 = 1, format1 = 2;   // B, RT3
  int port2 = -1, format2 = 0;  // -1: only one port
};

struct BoardState {
  bool poweredOff = false;

  std::array<PortSettings, 6> ports;  // A to F
  std::string bluetoothPort = "NONE";

  std::string stationId = "0001";
  GeoPoint basePosition;
  int rtkMode = 1;  // 0 base, 1 rover
  int rtkParameter = 0;
  BaseFormats baseFormats;
  bool sbas = true;
  bool glonass = true;
  int gnssConfig = 1;  // GPS/GLONASS L1
  int elevationMask = 10;
  int dynamics = 0;

  double antennaHeight = 0.0;
  bool antennaSlant = false;
  int antennaReduction = 1;  // 0 OFF, 1 ON, 2 ARP
  std::string ownAntenna = "UNKNOWN";
  std::string outputAntenna = "OFF";
  std::array<double, 3> antennaOffsets{};

  int rawStorage = 0;  // 0 internal memory, 1 storage card
  double rawInterval = 1.0;
  bool rawRecording = false;
  bool rawStopped = false;  // recording asked for but the storage is missing
  std::string rawFile = "NONE";
  int rawSession = 0;
  bool debugRecording = false;
  uint32_t debugKilobytes = 0;
  std::array<int, 2> npt = {0, 1};

  bool radioPower = false;
  std::array<RadioSettings, 6> radios;  // by port; the board has radios on A, B, D and F

  ModemSettings modem;
  NtripSettings ntrip;
  DirectIpSettings directIp;

  // Stored so that the log and queries show them; they do not change the output.
  std::vector<std::string> baseMessageTypes;  // RTC/RNX/CMR lines as received
  std::string knownPoint, baselineLength, baselineMode, occupation;

  uint32_t observationEpochs = 0;  // since OBI,RST
  double observationSeconds = 0;
};

// The factory settings for a board standing at `position`, the program's port at `baud`.
BoardState FactoryState(const GeoPoint& position, uint32_t baud);

}  // namespace sim::board
