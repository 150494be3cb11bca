#pragma once
// How long the board receiver waits for each kind of answer. Production() holds the
// receiver's real limits; tests and simulator runs pass shorter ones so that a silent
// peer costs milliseconds instead of minutes.
#include <cstdint>

namespace receiver {

struct CommandWaits {
  uint32_t commandMs = 10000;   // every set and query not named below
  uint32_t modemMs = 20000;     // ModemOn, ModemOff, modem power-on and INI of InitializeModem
  uint32_t directIpMs = 35000;  // SetDirectIp
  uint32_t ntripMs = 120000;    // source-table load and query, second wait of ConnectMountPoint
  // The whole source table, however long its bytes keep coming: a table still arriving
  // after this is too long for the receiver's line (a few MB at 115200 baud).
  uint32_t sourceTableMs = 300000;
  uint32_t epochMs = 1500;           // WaitForPositionUpdate
  uint32_t sentenceStartMs = 5000;   // Open: a sentence must start at the rate being tried
  uint32_t rateSettleMs = 100;       // Open: pause after starting the reader at a rate
  uint32_t recordingPollMs = 10000;  // HasRecordingStopped: least time between REC queries

  static CommandWaits Production() { return {}; }

  // Every wait for a reply or a sentence start set to replyMs; the epoch wait, the
  // settle pause and the REC poll interval keep their production values.
  static CommandWaits AllReplies(uint32_t replyMs) {
    CommandWaits waits;
    waits.commandMs = waits.modemMs = waits.directIpMs = waits.ntripMs = replyMs;
    waits.sentenceStartMs = replyMs;
    return waits;
  }
};

}  // namespace receiver
