// The exact command lines of every catalogue row, sent by a receiver opened on a port in
// memory whose peer acknowledges every set command and answers every query.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverTestPeers.h"

namespace receiver {
namespace {

using testing::Reply;
using testing::ScriptedPort;
using testing::WithChecksum;

// Keys are whole lines without CR LF, looked up exactly, so PRT and PRT,E are separate questions
// with separate answers. Answer adds the checksum when it sends a value. The rows below rest on
// these fields: C in the PRT reply becomes the current port and so appears in lines whose call
// names no port, as in NME,OBI,C, and the NPT pair 0,1 is what Close sends back.
const std::map<std::string, std::string> kQueryReplies = {
    {"$PQVRQ,PRT", "$PQVRR,PRT,C,7"},
    {"$PQVRQ,PRT,E", "$PQVRR,PRT,E,4"},
    {"$PQVRQ,NPT", "$PQVRR,NPT,0,1"},
    {"$PQVRQ,STI", "$PQVRR,STI,B123"},
    {"$PQVRQ,CPD,POS", "$PQVRR,CPD,POS,3330.0000000,S,15115.0000000,E,20.000"},
    {"$PQVRQ,CPD,MOD", "$PQVRR,CPD,MOD,ROV,2"},
    {"$PQVRQ,MEM", "$PQVRR,MEM,1"},
    {"$PQVRQ,FIL,CUR", "$PQVRR,FIL,CUR,ROVER001.DAT"},
    {"$PQVRQ,DRI", "$PQVRR,DRI,0.50"},
    {"$PQVRQ,ATL", "$PQVRR,ATL,ON,3,REC"},
    {"$PQVRQ,BAS", "$PQVRR,BAS,B,CMR,D,RT2"},
    {"$PQVRQ,SBA", "$PQVRR,SBA,ON"},
    {"$PQVRQ,GLO", "$PQVRR,GLO,OFF"},
    {"$PQVRQ,GNS,CFG", "$PQVRR,GNS,CFG,3"},
    {"$PQVRQ,PEM", "$PQVRR,PEM,10"},
    {"$PQVRQ,BTH", "$PQVRR,BTH,PRT,B"},
    {"$PQVRQ,ANH", "$PQVRR,ANH,2.135,S"},
    {"$PQVRQ,ANR", "$PQVRR,ANR,ARP"},
    {"$PQVRQ,ANP,OWN", "$PQVRR,ANP,OWN,MYANT"},
    {"$PQVRQ,RDP,TYP,D", "$PQVRR,RDP,TYP,D,MDL"},
    {"$PQVRQ,RDP,CHT,F", "$PQVRR,RDP,CHT,F,PDL,16"},
    {"$PQVRQ,RDP,PAR,B", "$PQVRR,RDP,PAR,B,PDL,ON,5,MAN,2,9600,HIG"},
    {"$PQVRQ,DIP", "$PQVRR,DIP,RIP,10.1.2.3,PRT,2101,LGN,user,PWD,pw"},
    {"$PQVRQ,MDM", "$PQVRR,MDM,ON,PIN,1234,PTC,1,APN,inet,LGN,bob,PWD,pw,PHN,5551234"},
    {"$PQVRQ,NTR", "$PQVRR,NTR,ADD,caster.example,PRT,2101,LGN,me,PWD,pw"},
    {"$PQVRQ,NTR,MTP", "$PQVRR,NTR,MTP,MOUNT1"},
    {"$PQVRQ,NMO,B", "$PQVRR,NMO,B,7,1.00,02,GGA,1.00,GSV,5.00"},
    {"$PQVRQ,REC", "$PQVRR,REC,Y"},
};
// Sent as it stands: four lines of plain text without a leading $ or a checksum, unlike the
// replies in the table above.
const std::string kVersionBanner =
    "RECEIVER VERSION: QV 2.10\r\nGNSS fw: 4.20.1\r\nSYS fw: 1.0.7\r\nBUILD 7\r\n";
// Also sent without a checksum, from the reply line to ENDSOURCETABLE. Of the three entries only
// the two STR lines count as stations; the CAS line does not, so LoadSourceTable must end with 2.
const std::string kSourceTable =
    "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nCAS;caster.example;2101\r\nSTR;M1;One\r\nSTR;M2;Two\r\n"
    "ENDSOURCETABLE\r\n";

// Every set command is acknowledged; the commands that report an outcome later get
// "OK" a moment after their ACK, as a receiver that did the work would send it.
std::vector<Reply> Answer(const std::string& line) {
  const std::string ack = WithChecksum("$PQVRR,ACK");
  // Must stand before the general $PQVRS test, which would match these lines too and send the ACK
  // alone. MTP,OFF is excluded, so DisconnectMountPoint has to succeed on the ACK alone.
  if (line == "$PQVRS,NTR,LOD" || (line.starts_with("$PQVRS,NTR,MTP,") && line != "$PQVRS,NTR,MTP,OFF")) {
    return {{ack}, {WithChecksum("$PQVRR,NTR,OK"), 5}};
  }
  // The OK reports success, but the MDM reply in the table goes on saying ON. InitializeModem asks
  // for the state before and after, finds ON instead of INIT, and therefore returns 0 in its row
  // although the peer acknowledged the work.
  if (line == "$PQVRS,MDM,INI") return {{ack}, {WithChecksum("$PQVRR,MDM,INI,OK"), 5}};
  if (line.starts_with("$PQVRS")) return {{ack}};
  if (line == "$PQVRQ,VERSION") return {{kVersionBanner}};
  if (line == "$PQVRQ,NTR,TBL") return {{kSourceTable}};
  const auto reply = kQueryReplies.find(line);
  if (reply != kQueryReplies.end()) return {{WithChecksum(reply->second)}};
  // A line that is not known gets no reply at all, so a mistyped query shows up as a failed result
  // once the wait runs out, besides the difference in the bytes sent.
  return {};
}

// Builds the bytes a call should write, each line closed by CR LF. The comparison is on the whole
// string, so a doubled line, another order or a changed line end fails as well as a wrong field.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string bytes;
  for (const char* line : lines) bytes += std::string(line) + "\r\n";
  return bytes;
}

// Gives each test its own receiver, opened on a scripted port and emptied of the lines Open wrote.
// Open leaves a reader thread running, so TearDown closes the receiver to stop it.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    auto port = std::make_unique<ScriptedPort>(Answer);
    port_ = port.get();
    rx_ = std::make_unique<CBoardReceiver>(std::move(port), CommandWaits::AllReplies(2000));
    // A failure here ends SetUp and skips the test body, while TearDown still runs; rx_ is already
    // set by then, so its Close has an object to work on.
    ASSERT_EQ(rx_->Open(L"memory"), 1);
    // Drops the lines of Open, which would otherwise be counted to the first row.
    port_->TakeWritten();
  }
  void TearDown() override { rx_->Close(); }

  // Borrowed from rx_, which owns the port after the move in SetUp: valid only while that receiver
  // lives.
  ScriptedPort* port_ = nullptr;
  std::unique_ptr<CBoardReceiver> rx_;
};

struct Row {
  const char* name;
  // May hold more than one call: the GetA2DValid row adds three getters, and the output rate row
  // computes SetOutputRate(0) + GetOutputRate() - 1, which is 0 + 1 - 1 = 0 when the rate is
  // refused and still 1. Query rows also check their outputs inside, since RunRows sees only the
  // int.
  std::function<int(CBoardReceiver&)> call;
  // All lines of the call in the order written. SetRawRecording(true) writes the command and then
  // a REC query, while false writes the command alone; SetBluetoothPort writes a second line that
  // switches port C, OFF for NONE and ON for B.
  std::string sent;
  // Cannot be told from the bytes sent: SetBaseOutputMessages(7) writes nothing and still returns
  // 1, and InitializeModem writes three lines and returns 0.
  int result;
};

// Runs the rows in order on one receiver, so what a row leaves behind is there for the next. The
// EXPECT checks let the run go on after a failure, and SCOPED_TRACE adds the row's name to the
// message, as the source line is the same for all rows.
void RunRows(CBoardReceiver& rx, ScriptedPort& port, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.call(rx), row.result);
    // Comes after the call and also empties the port, so the bytes of a failing row do not spill
    // into the next one.
    EXPECT_EQ(port.TakeWritten(), row.sent);
  }
}

TEST_F(Catalogue, OpenFindsTheFirstRateAndPreparesTheOutput) {
  // A fresh receiver on a fresh port, to see Open's own lines.
  auto port = std::make_unique<ScriptedPort>(Answer);
  ScriptedPort* raw = port.get();
  CBoardReceiver rx(std::move(port), CommandWaits::AllReplies(2000));
  ASSERT_EQ(rx.Open(L"memory"), 1);
  // The peer answers at the first rate tried, so the list holds that one and no search takes
  // place.
  EXPECT_EQ(raw->Rates(), std::vector<uint32_t>{57600});
  // The NPT values are read before 1,0 is set, or Close would have nothing of the old state to
  // restore. The seven outputs then go to C, the port named in the PRT reply, at 1.00 seconds, the
  // interval for the starting rate of 1 Hz.
  EXPECT_EQ(raw->TakeWritten(),
            Lines({"$PQVRQ,PRT", "$PQVRQ,PRT", "$PQVRQ,NPT", "$PQVRS,NPT,1,0", "$PQVRS,NME,GGA,C,ON,1.00",
                   "$PQVRS,NME,GSA,C,ON,1.00", "$PQVRS,NME,GSV,C,ON,1.00", "$PQVRS,NME,GST,C,ON,1.00",
                   "$PQVRS,NME,ZDA,C,ON,1.00", "$PQVRS,NME,VEC,C,ON,1.00", "$PQVRS,NME,VTG,C,ON,1.00"}));
  EXPECT_EQ(rx.CurrentPort(), kPortC);
  EXPECT_EQ(rx.IsReaderRunning(), 1);
  // The NPT values read at Open (0, 1) go back at Close.
  EXPECT_EQ(rx.Close(), 1);
  // The pair 0,1 differs from the 1,0 that savedNpt_ starts with, so this line proves the values
  // came from the reply. Only the bytes of Close are here, as the earlier TakeWritten emptied the
  // port.
  EXPECT_EQ(raw->TakeWritten(), Lines({"$PQVRS,NPT,0,1"}));
  EXPECT_EQ(rx.IsReaderRunning(), 0);
}

// Positions go out as degrees followed by minutes with two whole digits and seven decimals, the
// sign turned into a letter. For 48.0856 the minutes are 0.0856 * 60 = 5.136, giving
// 4805.1360000,N; -7.5 gives 730.0000000,W with unpadded degrees. For 48.9999999999999 the minutes
// would round to 60.0000000, so the degree goes up and the line reads 4900.0000000. A latitude of
// 90.5 or a value that is not a number sends nothing.
TEST_F(Catalogue, EveryRowSendsItsExactLine) {
  // Used by the SetBasePosition row whose longitude is not a number. Comparisons with NaN are
  // false, so a range check that only rejects values below or above a limit would let it through.
  const double nan = std::nan("");
  // Text limits count UTF-8 bytes: ABCDEFGHIJ and an e-acute make 12 bytes against a limit of 11,
  // and as the cut may not split the last character, 10 are sent. Port numbers 0 to 5 stand for A
  // to F and 6 is sent as A; SetPortMode with RS-422 and SetRadioType also send A for port 2. A
  // baud code must be one digit, so 10 and -4 are refused before anything is sent.
  const std::vector<Row> rows = {
      {"QueryStationId",
       [](CBoardReceiver& r) {
         // Starts empty, so an output that the call left untouched fails the check below.
         std::wstring id;
         const int result = r.QueryStationId(&id);
         EXPECT_EQ(id, L"B123");
         return result;
       },
       Lines({"$PQVRQ,STI"}), 1},
      {"SetStationId", [](CBoardReceiver& r) { return r.SetStationId(L"B123"); }, Lines({"$PQVRS,STI,B123"}), 1},
      {"SetStationId cut to 11 bytes", [](CBoardReceiver& r) { return r.SetStationId(L"ABCDEFGHIJKLMN"); },
       Lines({"$PQVRS,STI,ABCDEFGHIJK"}), 1},
      {"SetStationId cut on a character boundary", [](CBoardReceiver& r) { return r.SetStationId(L"ABCDEFGHIJ\u00e9"); },
       Lines({"$PQVRS,STI,ABCDEFGHIJ"}), 1},
      {"QueryBasePosition",
       [](CBoardReceiver& r) {
         // The signs come from the hemisphere letters: 3330.0000000,S is -(33 + 30 / 60) = -33.5
         // and 15115.0000000,E is 151 + 15 / 60 = 151.25. The query line says CPD,POS, while the
         // set rows below send POS alone.
         double lat = 0, lon = 0, height = 0;
         const int result = r.QueryBasePosition(&lat, &lon, &height);
         EXPECT_DOUBLE_EQ(lat, -33.5);
         EXPECT_DOUBLE_EQ(lon, 151.25);
         EXPECT_DOUBLE_EQ(height, 20.0);
         return result;
       },
       Lines({"$PQVRQ,CPD,POS"}), 1},
      {"SetBasePosition south east", [](CBoardReceiver& r) { return r.SetBasePosition(-33.5, 151.25, 20); },
       Lines({"$PQVRS,POS,3330.0000000,S,15115.0000000,E,20.000000"}), 1},
      {"SetBasePosition minutes below 10 keep their zero",
       [](CBoardReceiver& r) { return r.SetBasePosition(48.0856, -7.5, -1.25); },
       Lines({"$PQVRS,POS,4805.1360000,N,730.0000000,W,-1.250000"}), 1},
      {"SetBasePosition minutes rounding to 60 carry into the degree",
       [](CBoardReceiver& r) { return r.SetBasePosition(48.9999999999999, 0, 0); },
       Lines({"$PQVRS,POS,4900.0000000,N,000.0000000,E,0.000000"}), 1},
      {"SetBasePosition beyond the pole", [](CBoardReceiver& r) { return r.SetBasePosition(90.5, 0, 0); }, "", 0},
      {"SetBasePosition not a number", [nan](CBoardReceiver& r) { return r.SetBasePosition(0, nan, 0); }, "", 0},
      {"GetBaselineLength",
       [](CBoardReceiver& r) {
         // Starts at -1 so that the expected 0 must have been written by the call. Nothing is
         // sent: the value comes from what the receiver holds, and having received no baseline yet
         // still counts as success.
         float metres = -1;
         const int result = r.GetBaselineLength(&metres);
         EXPECT_EQ(metres, 0.0f);
         return result;
       },
       "", 1},
      {"SetRawDataStorage", [](CBoardReceiver& r) { return r.SetRawDataStorage(1); }, Lines({"$PQVRS,MEM,1"}), 1},
      {"QueryRawDataStorage",
       [](CBoardReceiver& r) {
         int where = 0;
         const int result = r.QueryRawDataStorage(&where);
         EXPECT_EQ(where, 1);
         return result;
       },
       Lines({"$PQVRQ,MEM"}), 1},
      {"SetRawRecording on", [](CBoardReceiver& r) { return r.SetRawRecording(true); },
       Lines({"$PQVRS,REC,Y", "$PQVRQ,REC"}), 1},
      {"SetRawRecording off", [](CBoardReceiver& r) { return r.SetRawRecording(false); }, Lines({"$PQVRS,REC,N"}),
       1},
      {"QueryCurrentRawFile",
       [](CBoardReceiver& r) {
         std::wstring name;
         const int result = r.QueryCurrentRawFile(&name);
         EXPECT_EQ(name, L"ROVER001.DAT");
         return result;
       },
       Lines({"$PQVRQ,FIL,CUR"}), 1},
      {"GetCurrentRawFile",
       [](CBoardReceiver& r) {
         // Sends nothing and returns the name that the row before it had read, so the two rows
         // must stay in this order.
         std::wstring name;
         const int result = r.GetCurrentRawFile(&name);
         EXPECT_EQ(name, L"ROVER001.DAT");
         return result;
       },
       "", 1},
      {"SetRawDataInterval", [](CBoardReceiver& r) { return r.SetRawDataInterval(0.5); },
       Lines({"$PQVRS,DRI,0.500000"}), 1},
      {"QueryRawDataInterval",
       [](CBoardReceiver& r) {
         double seconds = 0;
         const int result = r.QueryRawDataInterval(&seconds);
         EXPECT_DOUBLE_EQ(seconds, 0.5);
         return result;
       },
       Lines({"$PQVRQ,DRI"}), 1},
      {"QueryDebugRecording: flag R", [](CBoardReceiver& r) { return r.QueryDebugRecording(); },
       Lines({"$PQVRQ,ATL"}), 1},
      {"SetDebugRecording on", [](CBoardReceiver& r) { return r.SetDebugRecording(true); },
       Lines({"$PQVRS,ATL,ON"}), 1},
      {"SetDebugRecording off", [](CBoardReceiver& r) { return r.SetDebugRecording(false); },
       Lines({"$PQVRS,ATL,OFF"}), 1},
      {"ResetObservationInfo", [](CBoardReceiver& r) { return r.ResetObservationInfo(); },
       Lines({"$PQVRS,OBI,RST"}), 1},
      {"EnableObservationInfoOutput on the connected port",
       [](CBoardReceiver& r) { return r.EnableObservationInfoOutput(true); }, Lines({"$PQVRS,NME,OBI,C,ON,1.00"}),
       1},
      {"EnableObservationInfoOutput off", [](CBoardReceiver& r) { return r.EnableObservationInfoOutput(false); },
       Lines({"$PQVRS,NME,OBI,C,OFF"}), 1},
      {"GetObservationInfo",
       [](CBoardReceiver& r) {
         float value = -1;
         int count = -1;
         const int result = r.GetObservationInfo(&value, &count);
         EXPECT_EQ(count, 0);
         return result;
       },
       "", 1},
      {"SetPortMode RS-232", [](CBoardReceiver& r) { return r.SetPortMode(3, 0); }, Lines({"$PQVRS,MDP,D,232"}), 1},
      {"SetPortMode RS-422, port C is not in its set",
       [](CBoardReceiver& r) { return r.SetPortMode(2, 1); }, Lines({"$PQVRS,MDP,A,422"}), 1},
      {"SetPortMode unknown mode", [](CBoardReceiver& r) { return r.SetPortMode(1, 2); }, "", 0},
      {"SetPortBaudRate without flow field", [](CBoardReceiver& r) { return r.SetPortBaudRate(4, 7, 2); },
       Lines({"$PQVRS,PRT,E,7"}), 1},
      {"SetPortBaudRate flow 0", [](CBoardReceiver& r) { return r.SetPortBaudRate(1, 5, 0); },
       Lines({"$PQVRS,PRT,B,5,ON"}), 1},
      {"SetPortBaudRate flow 1, port 6 is A", [](CBoardReceiver& r) { return r.SetPortBaudRate(6, 9, 1); },
       Lines({"$PQVRS,PRT,A,9,OFF"}), 1},
      {"SetPortBaudRate code 10 is no digit", [](CBoardReceiver& r) { return r.SetPortBaudRate(0, 10, 0); }, "", 0},
      {"SetPortBaudRate code -4 would send a comma", [](CBoardReceiver& r) { return r.SetPortBaudRate(0, -4, 0); },
       "", 0},
      {"QueryPortBaudRate",
       [](CBoardReceiver& r) {
         // The two fours are unrelated: the argument 4 is port E, and the 4 expected back is the
         // baud code in the reply PRT,E,4.
         int baud = 0;
         const int result = r.QueryPortBaudRate(4, &baud);
         EXPECT_EQ(baud, 4);
         return result;
       },
       Lines({"$PQVRQ,PRT,E"}), 1},
      {"QueryCurrentPort",
       [](CBoardReceiver& r) {
         int port = 0, baud = 0;
         const int result = r.QueryCurrentPort(&port, &baud);
         EXPECT_EQ(port, kPortC);
         EXPECT_EQ(baud, 7);
         return result;
       },
       Lines({"$PQVRQ,PRT"}), 1},
      {"SetBaseDataFormat2", [](CBoardReceiver& r) { return r.SetBaseDataFormat2(1, 3, 3, 1); },
       Lines({"$PQVRS,BAS,B,CMR,D,RT2"}), 1},
      {"SetBaseDataFormat2 unknown format is RT3", [](CBoardReceiver& r) { return r.SetBaseDataFormat2(6, 0, 5, 5); },
       Lines({"$PQVRS,BAS,A,RT3,F,ATM"}), 1},
      {"SetBaseDataFormat", [](CBoardReceiver& r) { return r.SetBaseDataFormat(5, 4); },
       Lines({"$PQVRS,BAS,F,CMP"}), 1},
      {"QueryBaseDataFormat2",
       [](CBoardReceiver& r) {
         // The reply BAS,B,CMR,D,RT2 holds two pairs of port and format, compared as one list so
         // that a swapped pair shows. It mirrors the set row, where formats 3 and 1 became CMR and
         // RT2; in the rows after that one 5 is ATM, 4 is CMP and 0 falls back to RT3.
         int p1 = 0, f1 = 0, p2 = 0, f2 = 0;
         const int result = r.QueryBaseDataFormat2(&p1, &f1, &p2, &f2);
         EXPECT_EQ(std::vector<int>({p1, f1, p2, f2}), std::vector<int>({kPortB, kBaseFormatCmr, kPortD, kBaseFormatRt2}));
         return result;
       },
       Lines({"$PQVRQ,BAS"}), 1},
      {"QueryBaseDataFormat",
       [](CBoardReceiver& r) {
         // Sends the same line as the four-output form and hands out just the first pair, B and
         // CMR; D and RT2 are dropped.
         int p1 = 0, f1 = 0;
         const int result = r.QueryBaseDataFormat(&p1, &f1);
         EXPECT_EQ(p1, kPortB);
         EXPECT_EQ(f1, kBaseFormatCmr);
         return result;
       },
       Lines({"$PQVRQ,BAS"}), 1},
      {"SetNmeaMessage on", [](CBoardReceiver& r) { return r.SetNmeaMessage(1, kNmeaGga, true, 0.5f); },
       Lines({"$PQVRS,NME,GGA,B,ON,0.50"}), 1},
      {"SetNmeaMessage off", [](CBoardReceiver& r) { return r.SetNmeaMessage(5, kNmeaWti, false, 1.0f); },
       Lines({"$PQVRS,NME,WTI,F,OFF"}), 1},
      {"SetNmeaMessage unknown message", [](CBoardReceiver& r) { return r.SetNmeaMessage(0, 15, true, 1.0f); }, "",
       0},
      {"PowerOff", [](CBoardReceiver& r) { return r.PowerOff(); }, Lines({"$PQVRS,PWR,OFF"}), 1},
      {"SetSbas", [](CBoardReceiver& r) { return r.SetSbas(true); }, Lines({"$PQVRS,SBA,ON"}), 1},
      {"QuerySbas",
       [](CBoardReceiver& r) {
         bool on = false;
         const int result = r.QuerySbas(&on);
         EXPECT_TRUE(on);
         return result;
       },
       Lines({"$PQVRQ,SBA"}), 1},
      {"SetGlonass", [](CBoardReceiver& r) { return r.SetGlonass(false); }, Lines({"$PQVRS,GLO,OFF"}), 1},
      {"QueryGlonass",
       [](CBoardReceiver& r) {
         // Must start as true: the reply says OFF, and a false start would hide an output that was
         // not written.
         bool on = true;
         const int result = r.QueryGlonass(&on);
         EXPECT_FALSE(on);
         return result;
       },
       Lines({"$PQVRQ,GLO"}), 1},
      {"QueryGnssConfig",
       [](CBoardReceiver& r) {
         int config = -1;
         const int result = r.QueryGnssConfig(&config);
         EXPECT_EQ(config, 3);
         return result;
       },
       Lines({"$PQVRQ,GNS,CFG"}), 1},
      {"SetGnssConfig", [](CBoardReceiver& r) { return r.SetGnssConfig(2); }, Lines({"$PQVRS,GNS,CFG,2"}), 1},
      {"QueryElevationMask",
       [](CBoardReceiver& r) {
         int degrees = 0;
         const int result = r.QueryElevationMask(&degrees);
         EXPECT_EQ(degrees, 10);
         return result;
       },
       Lines({"$PQVRQ,PEM"}), 1},
      {"SetElevationMask", [](CBoardReceiver& r) { return r.SetElevationMask(12); }, Lines({"$PQVRS,PEM,12"}), 1},
      {"QueryDebugRecordingState",
       [](CBoardReceiver& r) {
         // All three fields of ATL,ON,3,REC are needed: ON becomes 1, 3 stays 3 and REC becomes 1.
         // QueryDebugRecording sends the same line but gives its answer as the return value, not
         // through a record.
         DebugRecordingRecord record;
         const int result = r.QueryDebugRecordingState(&record);
         EXPECT_EQ(record, (DebugRecordingRecord{1, 3, 1}));
         return result;
       },
       Lines({"$PQVRQ,ATL"}), 1},
      {"GetTimeToFix", [](CBoardReceiver& r) { return r.GetTimeToFix(); }, "", 0},
      {"EnableTimeToFixOutput", [](CBoardReceiver& r) { return r.EnableTimeToFixOutput(); },
       Lines({"$PQVRS,NME,WTI,C,ON,1.00"}), 1},
      {"QueryVersion",
       [](CBoardReceiver& r) {
         // All three texts come from the one banner. The first two follow the GNSS and SYS labels,
         // the third loses the space of QV 2.10, and the BUILD line reaches none of them.
         std::wstring gnss, sys, version;
         const int result = r.QueryVersion(&gnss, &sys, &version);
         EXPECT_EQ(gnss, L"4.20.1");
         EXPECT_EQ(sys, L"1.0.7");
         EXPECT_EQ(version, L"QV2.10");
         return result;
       },
       Lines({"$PQVRQ,VERSION"}), 1},
      {"QueryBluetooth",
       [](CBoardReceiver& r) {
         std::wstring port;
         const int result = r.QueryBluetooth(&port);
         EXPECT_EQ(port, L"B");
         return result;
       },
       Lines({"$PQVRQ,BTH"}), 1},
      {"SetBluetoothPort", [](CBoardReceiver& r) { return r.SetBluetoothPort(L"B"); },
       Lines({"$PQVRS,BTH,PRT,B", "$PQVRS,PRT,C,,ON"}), 1},
      {"SetBluetoothPort NONE switches port C off", [](CBoardReceiver& r) { return r.SetBluetoothPort(L"NONE"); },
       Lines({"$PQVRS,BTH,PRT,NONE", "$PQVRS,PRT,C,,OFF"}), 1},
      {"ResetRtk", [](CBoardReceiver& r) { return r.ResetRtk(); }, Lines({"$PQVRS,CPD,RST"}), 1},
      {"SetKnownPoint PC1", [](CBoardReceiver& r) { return r.SetKnownPoint(48.0856, 11.5, 500.25, 0); },
       Lines({"$PQVRS,KPI,4805.1360000,N,1130.0000000,E,500.250000,PC1"}), 1},
      {"SetKnownPoint ARP", [](CBoardReceiver& r) { return r.SetKnownPoint(-1, -1, 0, 1); },
       Lines({"$PQVRS,KPI,100.0000000,S,100.0000000,W,0.000000,ARP"}), 1},
      {"SetKnownPoint other reference is SPT", [](CBoardReceiver& r) { return r.SetKnownPoint(0, 0, 0, 7); },
       Lines({"$PQVRS,KPI,000.0000000,N,000.0000000,E,0.000000,SPT"}), 1},
      {"SetBaselineLength", [](CBoardReceiver& r) { return r.SetBaselineLength(12.5); },
       Lines({"$PQVRS,CPD,ARR,LEN,12.500000"}), 1},
      {"SetBaselineMode", [](CBoardReceiver& r) { return r.SetBaselineMode(true); },
       Lines({"$PQVRS,CPD,ARR,MOD,ON"}), 1},
      {"SetDynamics", [](CBoardReceiver& r) { return r.SetDynamics(2); }, Lines({"$PQVRS,DYN,2"}), 1},
      {"StartOccupation", [](CBoardReceiver& r) { return r.StartOccupation(1, L"PT1", L"fence post"); },
       Lines({"$PQVRS,OCC,1,0,PT1,fence post"}), 1},
      {"EndOccupation", [](CBoardReceiver& r) { return r.EndOccupation(1, L"PT1", nullptr); },
       Lines({"$PQVRS,OCC,1,1,PT1,"}), 1},
      {"StartOccupation texts cut to 255 bytes, the line kept whole",
       [](CBoardReceiver& r) {
         // The longest line of the table: 15 bytes of command, 255 + 1 + 255 of texts and comma
         // and 2 for CR LF make 528 bytes. Each text is cut on its own, so the long name takes
         // nothing from the description. The temporary strings live until the call returns, which
         // keeps their c_str pointers valid.
         return r.StartOccupation(2, std::wstring(300, L'n').c_str(), std::wstring(300, L'd').c_str());
       },
       "$PQVRS,OCC,2,0," + std::string(255, 'n') + "," + std::string(255, 'd') + "\r\n", 1},
      {"SetRtcmType 1000 without interval", [](CBoardReceiver& r) { return r.SetRtcmType(1000, 5); },
       Lines({"$PQVRS,RTC,TYP,1000"}), 1},
      {"SetRtcmType 0 without interval", [](CBoardReceiver& r) { return r.SetRtcmType(0, 5); },
       Lines({"$PQVRS,RTC,TYP,0"}), 1},
      {"SetRtcmType", [](CBoardReceiver& r) { return r.SetRtcmType(1004, 1); }, Lines({"$PQVRS,RTC,TYP,1004,1"}), 1},
      {"SetRnxType", [](CBoardReceiver& r) { return r.SetRnxType(4, 1, 31); }, Lines({"$PQVRS,RNX,TYP,4,1,31"}), 1},
      {"SetCmrType", [](CBoardReceiver& r) { return r.SetCmrType(2, 30); }, Lines({"$PQVRS,CMR,TYP,2,30"}), 1},
      {"SetBaseOutputMessages 0", [](CBoardReceiver& r) { return r.SetBaseOutputMessages(0); },
       Lines({"$PQVRS,RNX,TYP,4,1,31"}), 1},
      {"SetBaseOutputMessages 1", [](CBoardReceiver& r) { return r.SetBaseOutputMessages(1); },
       Lines({"$PQVRS,RNX,TYP,100,1,31"}), 1},
      {"SetBaseOutputMessages 2", [](CBoardReceiver& r) { return r.SetBaseOutputMessages(2); },
       Lines({"$PQVRS,RNX,TYP,101,1,31"}), 1},
      {"SetBaseOutputMessages 3", [](CBoardReceiver& r) { return r.SetBaseOutputMessages(3); },
       Lines({"$PQVRS,RTC,TYP,1000", "$PQVRS,RTC,TYP,1004,1", "$PQVRS,RTC,TYP,1006,13", "$PQVRS,RTC,TYP,1012,1",
              "$PQVRS,RTC,TYP,1033,31"}),
       1},
      {"SetBaseOutputMessages 4", [](CBoardReceiver& r) { return r.SetBaseOutputMessages(4); },
       Lines({"$PQVRS,RTC,TYP,0", "$PQVRS,RTC,TYP,18,1", "$PQVRS,RTC,TYP,23,31", "$PQVRS,RTC,TYP,24,13"}), 1},
      {"SetBaseOutputMessages 5", [](CBoardReceiver& r) { return r.SetBaseOutputMessages(5); },
       Lines({"$PQVRS,RTC,TYP,0", "$PQVRS,RTC,TYP,1,1", "$PQVRS,RTC,TYP,3,30", "$PQVRS,RTC,TYP,31,1"}), 1},
      {"SetBaseOutputMessages 6", [](CBoardReceiver& r) { return r.SetBaseOutputMessages(6); },
       Lines({"$PQVRS,CMR,TYP,0,1", "$PQVRS,CMR,TYP,1,30", "$PQVRS,CMR,TYP,2,30", "$PQVRS,CMR,TYP,3,1"}), 1},
      {"SetBaseOutputMessages other preset", [](CBoardReceiver& r) { return r.SetBaseOutputMessages(7); }, "", 1},
      {"GetA2DValid", [](CBoardReceiver& r) { return r.GetA2DValid() + r.GetA2DFlag1() + r.GetA2DFlag2(); }, "", 0},
      {"EnableA2DOutput", [](CBoardReceiver& r) { return r.EnableA2DOutput(); }, Lines({"$PQVRS,NME,A2D,C,ON,1.00"}),
       1},
      {"QueryAntennaHeight",
       [](CBoardReceiver& r) {
         double height = 0;
         int mode = 0;
         const int result = r.QueryAntennaHeight(&height, &mode);
         EXPECT_DOUBLE_EQ(height, 2.135);
         EXPECT_EQ(mode, kAntennaHeightSlant);
         return result;
       },
       Lines({"$PQVRQ,ANH"}), 1},
      {"SetAntennaOffsets", [](CBoardReceiver& r) { return r.SetAntennaOffsets(0.1234, 1.5, -2.25); },
       Lines({"$PQVRS,ANT,0.123,1.5000,-2.2500"}), 1},
      {"SetAntennaHeight slant", [](CBoardReceiver& r) { return r.SetAntennaHeight(1.8, 1); },
       Lines({"$PQVRS,ANH,1.800000,S"}), 1},
      {"SetAntennaHeight vertical", [](CBoardReceiver& r) { return r.SetAntennaHeight(1.8, 4); },
       Lines({"$PQVRS,ANH,1.800000,V"}), 1},
      {"QueryAntennaReduction",
       [](CBoardReceiver& r) {
         // ARP is also what SetAntennaReduction(2) sends; 0 sends OFF and the unlisted code 5
         // sends ON, so an odd code there is not refused.
         int mode = 0;
         const int result = r.QueryAntennaReduction(&mode);
         EXPECT_EQ(mode, kAntennaReductionArp);
         return result;
       },
       Lines({"$PQVRQ,ANR"}), 1},
      {"SetAntennaReduction OFF", [](CBoardReceiver& r) { return r.SetAntennaReduction(0); },
       Lines({"$PQVRS,ANR,OFF"}), 1},
      {"SetAntennaReduction ARP", [](CBoardReceiver& r) { return r.SetAntennaReduction(2); },
       Lines({"$PQVRS,ANR,ARP"}), 1},
      {"SetAntennaReduction other is ON", [](CBoardReceiver& r) { return r.SetAntennaReduction(5); },
       Lines({"$PQVRS,ANR,ON"}), 1},
      {"SetOwnAntenna cut to 31 bytes", [](CBoardReceiver& r) { return r.SetOwnAntenna(std::wstring(40, L'A').c_str()); },
       "$PQVRS,ANP,OWN," + std::string(31, 'A') + "\r\n", 1},
      {"QueryOwnAntenna",
       [](CBoardReceiver& r) {
         std::wstring model;
         const int result = r.QueryOwnAntenna(&model);
         EXPECT_EQ(model, L"MYANT");
         return result;
       },
       Lines({"$PQVRQ,ANP,OWN"}), 1},
      {"SetOutputAntenna on", [](CBoardReceiver& r) { return r.SetOutputAntenna(true); },
       Lines({"$PQVRS,ANP,OUT,ADVNULLANTENNA"}), 1},
      {"SetOutputAntenna off", [](CBoardReceiver& r) { return r.SetOutputAntenna(false); },
       Lines({"$PQVRS,ANP,OUT,OFF"}), 1},
      {"ResetReceiver", [](CBoardReceiver& r) { return r.ResetReceiver(); }, Lines({"$PQVRS,RST"}), 1},
      {"InitializeReceiver", [](CBoardReceiver& r) { return r.InitializeReceiver(1); }, Lines({"$PQVRS,INI,1"}), 1},
      {"EnableDefaultNmeaOutput at 4 Hz",
       [](CBoardReceiver& r) {
         // Changing the rate sends nothing by itself; it sets the interval of the lines that
         // follow, 1 / 4 Hz = 0.25 seconds in all seven. The argument 3 puts them on port D
         // instead of the current port.
         EXPECT_EQ(r.SetOutputRate(4), 1);
         const int result = r.EnableDefaultNmeaOutput(3);
         // Back to 1 Hz, because the receiver is shared by the rows: the last row expects
         // GetOutputRate to give 1.
         r.SetOutputRate(1);
         return result;
       },
       Lines({"$PQVRS,NME,GGA,D,ON,0.25", "$PQVRS,NME,GSA,D,ON,0.25", "$PQVRS,NME,GSV,D,ON,0.25",
              "$PQVRS,NME,GST,D,ON,0.25", "$PQVRS,NME,ZDA,D,ON,0.25", "$PQVRS,NME,VEC,D,ON,0.25",
              "$PQVRS,NME,VTG,D,ON,0.25"}),
       1},
      {"RadioOn", [](CBoardReceiver& r) { return r.RadioOn(); }, Lines({"$PQVRS,RDP,ON"}), 1},
      {"RadioOff", [](CBoardReceiver& r) { return r.RadioOff(); }, Lines({"$PQVRS,RDP,OFF"}), 1},
      {"EnableModemAutoDial", [](CBoardReceiver& r) { return r.EnableModemAutoDial(); },
       Lines({"$PQVRS,MDM,DAL,1"}), 1},
      {"DisableModemAutoDial", [](CBoardReceiver& r) { return r.DisableModemAutoDial(); },
       Lines({"$PQVRS,MDM,DAL,0"}), 1},
      {"InitializeModem from ON: the modem must end in INIT", [](CBoardReceiver& r) { return r.InitializeModem(); },
       Lines({"$PQVRQ,MDM", "$PQVRS,MDM,INI", "$PQVRQ,MDM"}), 0},
      {"ModemOn", [](CBoardReceiver& r) { return r.ModemOn(); }, Lines({"$PQVRS,MDM,ON"}), 1},
      {"ModemOff", [](CBoardReceiver& r) { return r.ModemOff(); }, Lines({"$PQVRS,MDM,OFF"}), 1},
      {"SetModemCsdProtocol", [](CBoardReceiver& r) { return r.SetModemCsdProtocol(); },
       Lines({"$PQVRS,MDM,PAR,PTC,0"}), 1},
      {"SetModemIpProtocol 1", [](CBoardReceiver& r) { return r.SetModemIpProtocol(1); },
       Lines({"$PQVRS,MDM,PAR,PTC,1,IPT,1,ADL,N"}), 1},
      {"SetModemIpProtocol other", [](CBoardReceiver& r) { return r.SetModemIpProtocol(3); },
       Lines({"$PQVRS,MDM,PAR,PTC,1,IPT,0,ADL,N"}), 1},
      {"QueryRtkMode2",
       [](CBoardReceiver& r) {
         // CPD,MOD,ROV,2 fills both: ROV becomes the mode and 2 the second value.
         // SetRtkModeWithParam builds the same shape, BAS,3 from (0, 3), and refuses mode 2.
         int mode = 0, second = 0;
         const int result = r.QueryRtkMode2(&mode, &second);
         EXPECT_EQ(mode, kRtkRover);
         EXPECT_EQ(second, 2);
         return result;
       },
       Lines({"$PQVRQ,CPD,MOD"}), 1},
      {"QueryRtkMode",
       [](CBoardReceiver& r) {
         int mode = 0;
         const int result = r.QueryRtkMode(&mode);
         EXPECT_EQ(mode, kRtkRover);
         return result;
       },
       Lines({"$PQVRQ,CPD,MOD"}), 1},
      {"SetRtkModeWithParam", [](CBoardReceiver& r) { return r.SetRtkModeWithParam(0, 3); },
       Lines({"$PQVRS,CPD,MOD,BAS,3"}), 1},
      {"SetRtkModeWithParam other mode", [](CBoardReceiver& r) { return r.SetRtkModeWithParam(2, 3); }, "", 0},
      {"SetRtkMode", [](CBoardReceiver& r) { return r.SetRtkMode(1); }, Lines({"$PQVRS,CPD,MOD,ROV"}), 1},
      {"QueryRadioType",
       [](CBoardReceiver& r) {
         // Port 3 is D in the query, and MDL in the reply gives the type. Setting goes the other
         // way, from number to word: 0 sends PDL, 2 sends DQL, 6 sends NONE, and 7 is refused
         // without a line.
         int type = 0;
         const int result = r.QueryRadioType(3, &type);
         EXPECT_EQ(type, kRadioMdl);
         return result;
       },
       Lines({"$PQVRQ,RDP,TYP,D"}), 1},
      {"SetRadioType port 3 type 2", [](CBoardReceiver& r) { return r.SetRadioType(3, 2); },
       Lines({"$PQVRS,RDP,TYP,D,DQL"}), 1},
      {"SetRadioType port F NONE", [](CBoardReceiver& r) { return r.SetRadioType(5, 6); },
       Lines({"$PQVRS,RDP,TYP,F,NONE"}), 1},
      {"SetRadioType port C is A", [](CBoardReceiver& r) { return r.SetRadioType(2, 0); },
       Lines({"$PQVRS,RDP,TYP,A,PDL"}), 1},
      {"SetRadioType other type", [](CBoardReceiver& r) { return r.SetRadioType(1, 7); }, "", 0},
      {"SetRadioTypeUnknown", [](CBoardReceiver& r) { return r.SetRadioTypeUnknown(); },
       Lines({"$PQVRS,RDP,TYP,D,UNKNOWN"}), 1},
      {"QueryRadioChannels",
       [](CBoardReceiver& r) {
         int channels = 0;
         const int result = r.QueryRadioChannels(5, &channels);
         EXPECT_EQ(channels, 16);
         return result;
       },
       Lines({"$PQVRQ,RDP,CHT,F"}), 1},
      {"QueryRadioParameters",
       [](CBoardReceiver& r) {
         // The outputs do not follow the order of the reply PDL,ON,5,MAN,2,9600,HIG. They are
         // type, power, speed, channel, sensitivity, protocol and mode, so v[2] is the sixth
         // field, 9600, v[3] the third, 5, v[5] the fifth, 2, and v[6] the fourth, MAN. The start
         // of -1 marks an output that was not written.
         int v[7] = {-1, -1, -1, -1, -1, -1, -1};
         const int result = r.QueryRadioParameters(1, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
         // SetRadioParameters takes its codes in the same order, without power, and writes the
         // fields in the order of the reply: (3, 0, 3, 5, 2, 3, 1) becomes D,PDL,5,MAN,2,9600,HIG.
         // In the rows for ports B and F the PDL and MDL lines leave the mode field empty but keep
         // its comma, so later fields do not shift; DQL, LFE and LFA send the channel alone.
         EXPECT_EQ(std::vector<int>(v, v + 7), std::vector<int>({kRadioPdl, kRadioPowerOn, kRadioSpeed9600, 5,
                                                                 kRadioSensitivityHigh, kRadioProtocolDigit2,
                                                                 kRadioChannelManual}));
         return result;
       },
       Lines({"$PQVRQ,RDP,PAR,B"}), 1},
      {"SetRadioParameters PDL port D", [](CBoardReceiver& r) { return r.SetRadioParameters(3, 0, 3, 5, 2, 3, 1); },
       Lines({"$PQVRS,RDP,PAR,D,PDL,5,MAN,2,9600,HIG"}), 1},
      {"SetRadioParameters PDL port B", [](CBoardReceiver& r) { return r.SetRadioParameters(1, 0, 3, 5, 2, 3, 1); },
       Lines({"$PQVRS,RDP,PAR,B,PDL,5,,2,9600,HIG"}), 1},
      {"SetRadioParameters ADL unknown codes", [](CBoardReceiver& r) { return r.SetRadioParameters(3, 1, 9, 7, 9, 9, 0); },
       Lines({"$PQVRS,RDP,PAR,D,ADL,7,,0,,LOW"}), 1},
      {"SetRadioParameters DQL", [](CBoardReceiver& r) { return r.SetRadioParameters(3, 2, 1, 7, 1, 1, 1); },
       Lines({"$PQVRS,RDP,PAR,D,DQL,7"}), 1},
      {"SetRadioParameters MDL port D", [](CBoardReceiver& r) { return r.SetRadioParameters(3, 3, 5, 12, 1, 0, 0); },
       Lines({"$PQVRS,RDP,PAR,D,MDL,12,AUT,1,19200,MED"}), 1},
      {"SetRadioParameters MDL port F", [](CBoardReceiver& r) { return r.SetRadioParameters(5, 3, 4, 12, 3, 4, 1); },
       Lines({"$PQVRS,RDP,PAR,F,MDL,12,,3,16000,OFF"}), 1},
      {"SetRadioParameters LFE", [](CBoardReceiver& r) { return r.SetRadioParameters(0, 4, 0, 3, 0, 0, 0); },
       Lines({"$PQVRS,RDP,PAR,A,LFE,3"}), 1},
      {"SetRadioParameters LFA", [](CBoardReceiver& r) { return r.SetRadioParameters(1, 5, 0, 4, 0, 0, 0); },
       Lines({"$PQVRS,RDP,PAR,B,LFA,4"}), 1},
      {"SetRadioParameters other type", [](CBoardReceiver& r) { return r.SetRadioParameters(3, 6, 0, 4, 0, 0, 0); },
       "", 0},
      {"QueryDirectIp2",
       [](CBoardReceiver& r) {
         std::wstring address, login, password;
         int port = 0;
         const int result = r.QueryDirectIp2(&address, &port, &login, &password);
         EXPECT_EQ(address, L"10.1.2.3");
         EXPECT_EQ(port, 2101);
         EXPECT_EQ(login, L"user");
         EXPECT_EQ(password, L"pw");
         return result;
       },
       Lines({"$PQVRQ,DIP"}), 1},
      {"QueryDirectIp",
       [](CBoardReceiver& r) {
         // The same query as the row before, with login and password in the reply but not handed
         // out. SetDirectIp in turn sends a line that ends after the port, with no LGN or PWD
         // tags.
         std::wstring address;
         int port = 0;
         const int result = r.QueryDirectIp(&address, &port);
         EXPECT_EQ(address, L"10.1.2.3");
         EXPECT_EQ(port, 2101);
         return result;
       },
       Lines({"$PQVRQ,DIP"}), 1},
      {"SetDirectIpWithLogin", [](CBoardReceiver& r) { return r.SetDirectIpWithLogin(L"10.1.2.3", 2101, L"user", L"pw"); },
       Lines({"$PQVRS,DIP,RIP,10.1.2.3,PRT,2101,LGN,user,PWD,pw"}), 1},
      {"SetDirectIp", [](CBoardReceiver& r) { return r.SetDirectIp(L"10.1.2.3", 9000); },
       Lines({"$PQVRS,DIP,RIP,10.1.2.3,PRT,9000"}), 1},
      {"DirectIpOff", [](CBoardReceiver& r) { return r.DirectIpOff(); }, Lines({"$PQVRS,DIP,OFF"}), 1},
      {"QueryModemState",
       [](CBoardReceiver& r) {
         int state = 0;
         const int result = r.QueryModemState(&state);
         EXPECT_EQ(state, kModemOn);
         return result;
       },
       Lines({"$PQVRQ,MDM"}), 1},
      {"QueryModemIsGprs",
       [](CBoardReceiver& r) {
         // PTC,1 in the reply means GPRS; the same tag is written as 0 by SetGsmParameters and
         // SetModemCsdProtocol and as 1 by SetGprsParameters.
         bool gprs = false;
         const int result = r.QueryModemIsGprs(&gprs);
         EXPECT_TRUE(gprs);
         return result;
       },
       Lines({"$PQVRQ,MDM"}), 1},
      {"QueryModemStateAndProtocol",
       [](CBoardReceiver& r) {
         bool gprs = false;
         int state = 0;
         const int result = r.QueryModemStateAndProtocol(&gprs, &state);
         EXPECT_TRUE(gprs);
         EXPECT_EQ(state, kModemOn);
         return result;
       },
       Lines({"$PQVRQ,MDM"}), 1},
      {"QueryGsmParameters",
       [](CBoardReceiver& r) {
         // PIN stands near the start of the reply and PHN at its end, after the GPRS fields, which
         // this call skips. When setting, an empty PIN drops both tag and value, and the cuts are
         // 11 characters for the PIN and 23 for the phone.
         std::wstring pin, phone;
         const int result = r.QueryGsmParameters(&pin, &phone);
         EXPECT_EQ(pin, L"1234");
         EXPECT_EQ(phone, L"5551234");
         return result;
       },
       Lines({"$PQVRQ,MDM"}), 1},
      {"SetGsmParameters with PIN", [](CBoardReceiver& r) { return r.SetGsmParameters(L"1234", L"+49301234"); },
       Lines({"$PQVRS,MDM,PAR,PIN,1234,PTC,0,PHN,+49301234,ADL,N"}), 1},
      {"SetGsmParameters without PIN", [](CBoardReceiver& r) { return r.SetGsmParameters(L"", L"5551234"); },
       Lines({"$PQVRS,MDM,PAR,PTC,0,PHN,5551234,ADL,N"}), 1},
      {"SetGsmParameters cut", [](CBoardReceiver& r) { return r.SetGsmParameters(L"123456789012", std::wstring(30, L'9').c_str()); },
       "$PQVRS,MDM,PAR,PIN,12345678901,PTC,0,PHN," + std::string(23, '9') + ",ADL,N\r\n", 1},
      {"QueryGprsParameters",
       [](CBoardReceiver& r) {
         // The phone number in the same reply is passed over. When setting, a null PIN is dropped
         // with its tag just like the empty one above, while an empty login or password keeps its
         // tag: LGN,,PWD, with nothing after the last comma.
         std::wstring pin, apn, login, password;
         const int result = r.QueryGprsParameters(&pin, &apn, &login, &password);
         EXPECT_EQ(pin, L"1234");
         EXPECT_EQ(apn, L"inet");
         EXPECT_EQ(login, L"bob");
         EXPECT_EQ(password, L"pw");
         return result;
       },
       Lines({"$PQVRQ,MDM"}), 1},
      {"SetGprsParameters with PIN", [](CBoardReceiver& r) { return r.SetGprsParameters(L"1234", L"inet", L"bob", L"pw"); },
       Lines({"$PQVRS,MDM,PAR,PIN,1234,PTC,1,APN,inet,LGN,bob,PWD,pw"}), 1},
      {"SetGprsParameters without PIN", [](CBoardReceiver& r) { return r.SetGprsParameters(nullptr, L"inet", L"", L""); },
       Lines({"$PQVRS,MDM,PAR,PTC,1,APN,inet,LGN,,PWD,"}), 1},
      {"QueryNtrip",
       [](CBoardReceiver& r) {
         // The address follows an ADD tag, where direct IP uses RIP. The set row writes the same
         // tags after PAR and adds TYP, which this reply does not carry.
         std::wstring address, login, password;
         int port = 0;
         const int result = r.QueryNtrip(&address, &port, &login, &password);
         EXPECT_EQ(address, L"caster.example");
         EXPECT_EQ(port, 2101);
         EXPECT_EQ(login, L"me");
         EXPECT_EQ(password, L"pw");
         return result;
       },
       Lines({"$PQVRQ,NTR"}), 1},
      {"SetNtripParameters", [](CBoardReceiver& r) { return r.SetNtripParameters(L"caster.example", 2101, L"me", L"pw", 0); },
       Lines({"$PQVRS,NTR,PAR,ADD,caster.example,PRT,2101,LGN,me,PWD,pw,TYP,0"}), 1},
      {"LoadSourceTable",
       [](CBoardReceiver& r) {
         // Two lines in a fixed order: LOD, which the peer answers with an ACK and a later OK, and
         // then the query that fetches the table.
         StationList list;
         const int result = r.LoadSourceTable(&list);
         EXPECT_EQ(list.Count(), 2);
         // EXPECT does not stop after a wrong count, so this guard keeps Get(1) from being
         // followed into a list that is too short. Index 1 is the second STR line, whose last
         // field is Two.
         if (list.Count() == 2) {
           EXPECT_EQ(list.Get(1)->identifier, "Two");
         }
         return result;
       },
       Lines({"$PQVRS,NTR,LOD", "$PQVRQ,NTR,TBL"}), 1},
      {"QueryMountPoint",
       [](CBoardReceiver& r) {
         std::wstring mountPoint;
         const int result = r.QueryMountPoint(&mountPoint);
         EXPECT_EQ(mountPoint, L"MOUNT1");
         return result;
       },
       Lines({"$PQVRQ,NTR,MTP"}), 1},
      {"ConnectMountPoint", [](CBoardReceiver& r) { return r.ConnectMountPoint(L"MOUNT1"); },
       Lines({"$PQVRS,NTR,MTP,MOUNT1"}), 1},
      {"ConnectMountPoint sends only 35 characters",
       [](CBoardReceiver& r) { return r.ConnectMountPoint(std::wstring(40, L'M').c_str()); },
       "$PQVRS,NTR,MTP," + std::string(35, 'M') + "\r\n", 1},
      {"DisconnectMountPoint", [](CBoardReceiver& r) { return r.DisconnectMountPoint(); },
       Lines({"$PQVRS,NTR,MTP,OFF"}), 1},
      {"QueryNmeaOutput",
       [](CBoardReceiver& r) {
         // Only the pairs at the end of NMO,B,7,1.00,02,GGA,1.00,GSV,5.00 reach these two entries,
         // in the order of the reply. The checks take message and interval together, so GGA with
         // 1.00 and GSV with 5.00 must keep their pairing.
         NmeaOutputTable table{};
         const int result = r.QueryNmeaOutput(1, &table);
         EXPECT_EQ(table[0], (NmeaOutputEntry{kNmeaGga, 1.0f}));
         EXPECT_EQ(table[1], (NmeaOutputEntry{kNmeaGsv, 5.0f}));
         return result;
       },
       Lines({"$PQVRQ,NMO,B"}), 1},
      {"SetRoverMode", [](CBoardReceiver& r) { return r.SetRoverMode(); }, Lines({"$PQVRS,CPD,MOD,ROV"}), 1},
      {"IsBoardReceiver", [](CBoardReceiver& r) { return r.IsBoardReceiver(); }, "", 1},
      {"SetPositionOutput on", [](CBoardReceiver& r) { return r.SetPositionOutput(true, 3); },
       Lines({"$PQVRS,NME,POS,D,ON"}), 1},
      {"SetPositionOutput off: everything off", [](CBoardReceiver& r) { return r.SetPositionOutput(false, 0); },
       Lines({"$PQVRS,NME,ALL,A,OFF"}), 1},
      {"SetOutputRate below 1 is refused", [](CBoardReceiver& r) { return r.SetOutputRate(0) + r.GetOutputRate() - 1; },
       "", 0},
  };
  RunRows(*rx_, *port_, rows);
}

// A value with CR, LF, "$", "*" or "," would change the shape of the line: a second
// command, a checksum of its own, or extra fields. Such operations send nothing.
TEST_F(Catalogue, RefusesTextThatWouldReshapeTheLine) {
  // The peer acknowledges any $PQVRS line, so a result of 0 with no bytes shows that the receiver
  // itself refused. In the last row 36 M are followed by a comma: cut to 35 characters the text
  // would hold no comma, yet the call sends nothing, so the check has to look at the whole text
  // before the cut.
  const std::vector<Row> rows = {
      {"SetStationId comma", [](CBoardReceiver& r) { return r.SetStationId(L"A,B"); }, "", 0},
      {"SetBluetoothPort second command",
       [](CBoardReceiver& r) { return r.SetBluetoothPort(L"B\r\n$PQVRS,RST"); }, "", 0},
      {"StartOccupation star", [](CBoardReceiver& r) { return r.StartOccupation(1, L"x", L"a*b"); }, "", 0},
      {"EndOccupation dollar", [](CBoardReceiver& r) { return r.EndOccupation(1, L"$x", L"y"); }, "", 0},
      {"SetOwnAntenna LF", [](CBoardReceiver& r) { return r.SetOwnAntenna(L"ANT\n"); }, "", 0},
      {"SetDirectIpWithLogin password CR LF",
       [](CBoardReceiver& r) { return r.SetDirectIpWithLogin(L"10.0.0.1", 1, L"u", L"p\r\n$PQVRS,PWR,OFF"); },
       "", 0},
      {"SetDirectIp comma", [](CBoardReceiver& r) { return r.SetDirectIp(L"h,1", 2); }, "", 0},
      {"SetGsmParameters PIN LF", [](CBoardReceiver& r) { return r.SetGsmParameters(L"12\n", L"5"); }, "", 0},
      {"SetGprsParameters password comma",
       [](CBoardReceiver& r) { return r.SetGprsParameters(L"", L"a", L"b", L"c,d"); }, "", 0},
      {"SetNtripParameters password CR LF",
       [](CBoardReceiver& r) { return r.SetNtripParameters(L"h", 1, L"u", L"pw\r\n$PQVRS,RST", 0); }, "", 0},
      {"ConnectMountPoint star", [](CBoardReceiver& r) { return r.ConnectMountPoint(L"M*"); }, "", 0},
      {"a shape character beyond the cut still refuses",
       [](CBoardReceiver& r) { return r.ConnectMountPoint((std::wstring(36, L'M') + L",x").c_str()); }, "",
       0},
  };
  RunRows(*rx_, *port_, rows);
}

}  // namespace
}  // namespace receiver
