/*
 * Checks the board's command answers and periodic sentences by running the firmware in a rig with
 * a clock the test moves and network links whose results it sets. A test fills a BoardConfig,
 * builds a Rig from it, sends command lines and compares what comes back within a window of
 * milliseconds. Sentences pile up in rig.output.events, where answers and epoch output mix once
 * Start has been called, so a test that counts sentences clears the list first. timeScale.factor
 * shortens simulated waits such as dialling or the first fix but not the epoch rate, so windows
 * must suit both.
 */
#include "sim/board/BoardFirmware.h"

#include <gtest/gtest.h>

#include <set>

#include "sim/board/BoardTestRig.h"
#include "sim/common/Rtcm3.h"

namespace sim::board {
namespace {
using testing::Rig;

// Builds a default configuration with the given fault specs, parsed by the board's own rules. The
// check is an EXPECT because ASSERT macros need a void function; a spec that does not parse fails
// the test but does not stop it.
BoardConfig WithFaults(std::initializer_list<const char*> specs) {
  BoardConfig c;
  for (const char* s : specs) {
    Fault f;
    std::string error;
    EXPECT_TRUE(ParseFault(s, BoardFaultRules(), &f, &error)) << s << error;
    c.faults.push_back(f);
  }
  return c;
}

// Each fault gets its own rig, and beside the faulty command another one is often asked to show
// that the fault stays with the words it names.
TEST(BoardFaults, ShapeTheAnswersOfTheirKind) {
  {
    // The fault matches the command's words whether it sets or queries, so both STI forms are
    // refused while PEM still answers.
    Rig rig(WithFaults({"nak=STI"}));
    EXPECT_EQ(rig.AnswerBody("$PQVRS,STI,AB"), "PQVRR,NAK");
    EXPECT_EQ(rig.AnswerBody("$PQVRQ,STI"), "PQVRR,NAK");
    EXPECT_EQ(rig.AnswerBody("$PQVRQ,PEM"), "PQVRR,PEM,10");
  }
  {
    // With two words in the spec only the longer command is hit: NTR,MTP is refused, plain NTR
    // answers with its parameters.
    Rig rig(WithFaults({"nak=NTR,MTP"}));
    EXPECT_EQ(rig.AnswerBody("$PQVRQ,NTR,MTP"), "PQVRR,NAK");
    EXPECT_EQ(rig.AnswerBody("$PQVRQ,NTR").rfind("PQVRR,NTR,ADD:", 0), 0u);
  }
  {
    Rig rig(WithFaults({"badsum=PEM"}));
    auto texts = rig.Ask("$PQVRQ,PEM");
    ASSERT_EQ(texts.size(), 1u);
    std::string body;
    // Both flags start at the opposite of what is expected below, so the checks pass only if
    // SplitNmeaLine has set them.
    bool has = false, ok = true;
    ASSERT_TRUE(SplitNmeaLine(texts[0], &body, &has, &ok));
    EXPECT_EQ(body, "PQVRR,PEM,10");
    EXPECT_TRUE(has);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rig.AnswerBody("$PQVRQ,STI"), "PQVRR,STI,0001");
  }
  {
    Rig rig(WithFaults({"silent"}));
    EXPECT_TRUE(rig.Ask("$PQVRQ,PRT", 2000).empty());
  }
  {
    // Leaving out the banner does not leave out the acknowledgement.
    Rig rig(WithFaults({"no-banner"}));
    EXPECT_EQ(rig.AnswerBody("$PQVRQ,VERSION"), "PQVRR,ACK");
  }
}

TEST(BoardFaults, LateAndDelayedAnswersKeepTheirOrder) {
  Rig rig(WithFaults({"late=STI:11000", "delay=100"}));
  EXPECT_TRUE(rig.Ask("$PQVRQ,STI", 10000).empty());
  // The next command's answer waits behind the late one, as in a firmware that
  // handles one command at a time.
  auto texts = rig.Ask("$PQVRQ,PEM", 1300);
  // The second window runs from 10 s to 11.3 s, past the 11 s hold on STI, with enough left for
  // the PEM answer queued behind it.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], NmeaSentence("PQVRR,STI,0001"));
  EXPECT_EQ(texts[1], NmeaSentence("PQVRR,PEM,10"));
  // delay=100 adds to every answer.
  EXPECT_TRUE(rig.Ask("$PQVRQ,GLO", 100).empty());
  // The first 100 ms brought nothing because the added delay alone uses them up; the answer falls
  // into the second 100 ms.
  rig.scheduler.Advance(100);
  EXPECT_EQ(rig.output.events.back(), NmeaSentence("PQVRR,GLO,ON"));
}

TEST(BoardModem, GoesFromOffToOnlineAndBack) {
  BoardConfig config;
  config.timeScale.factor = 0.01;  // modem steps of seconds take tens of milliseconds
  Rig rig(config);
  auto state = [&rig] {
    std::string mdm = rig.AnswerBody("$PQVRQ,MDM");
    // "PQVRR,MDM," is 10 characters long, so the state runs from index 10 to the next comma: in
    // "PQVRR,MDM,OFF,..." that comma is at 13, giving three characters.
    return mdm.substr(10, mdm.find(',', 10) - 10);
  };
  EXPECT_EQ(state(), "OFF");
  // Dialling is refused while the modem is off; it has to be switched on and initialised first.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,1"), "PQVRR,NAK");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,ON"), "PQVRR,ACK");
  EXPECT_EQ(state(), "ON");
  // Two stages: the acknowledgement, then the outcome.
  auto texts = rig.Ask("$PQVRS,MDM,INI", 200);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], NmeaSentence("PQVRR,ACK"));
  EXPECT_EQ(texts[1], NmeaSentence("PQVRR,MDM,INI,OK"));
  EXPECT_EQ(state(), "INIT");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,PAR,PIN,1234,PTC,0,PHN,5551234,ADL,N"), "PQVRR,ACK");
  // The default 4 dial seconds last 40 ms at factor 0.01. A wait of 10 ms therefore finds the call
  // still dialling, and the 100 ms further down take it past its outcome.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,1", 10), "PQVRR,ACK");
  EXPECT_EQ(state(), "DIALING");
  rig.scheduler.Advance(100);
  EXPECT_EQ(state(), "ONLINE");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,0"), "PQVRR,ACK");
  EXPECT_EQ(state(), "INIT");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,OFF"), "PQVRR,ACK");
  EXPECT_EQ(state(), "OFF");
}

TEST(BoardModem, InitialisationFailsWithTheWrongPinAndDiallingWithoutANumber) {
  BoardConfig config;
  config.timeScale.factor = 0.01;
  // The card wants a PIN the modem has not been given yet, so the first INI must fail and leave
  // the modem ON, not INIT.
  config.simPin = "4321";
  Rig rig(config);
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,ON"), "PQVRR,ACK");
  EXPECT_EQ(rig.Ask("$PQVRS,MDM,INI").back(), NmeaSentence("PQVRR,MDM,INI,FAIL,PIN"));
  // The comma after ON matters: without it the prefix would also match ONLINE.
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,MDM").substr(0, 13), "PQVRR,MDM,ON,");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,PAR,PIN,4321,PTC,0,PHN,,ADL,N"), "PQVRR,ACK");
  EXPECT_EQ(rig.Ask("$PQVRS,MDM,INI").back(), NmeaSentence("PQVRR,MDM,INI,OK"));
  // The command is accepted even without a number; the failure shows only in the modem state,
  // which stays NONE until DAL,0 hangs up.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,1"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,MDM").substr(0, 15), "PQVRR,MDM,NONE,");  // no number: the call fails
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,0"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,MDM").substr(0, 15), "PQVRR,MDM,INIT,");
}

// The mode digit of the last VEC sentence (1 differential, 2 RTK float, 3 RTK fixed, 9 SBAS).
int LastVecMode(const Rig& rig) {
  // Searches backwards for the newest sentence. "$PQVRR,VEC," has 11 characters, so index 11 holds
  // the mode digit; -1 means no VEC has been sent.
  for (auto it = rig.output.events.rbegin(); it != rig.output.events.rend(); ++it)
    if (it->rfind("$PQVRR,VEC,", 0) == 0) return (*it)[11] - '0';
  return -1;
}

TEST(BoardModem, TheDataCallEndsAsTheOtherEndAnswersAndCarriesCorrectionsWhileUp) {
  struct Case {
    DialResult result;
    const char* outcome;
  };
  for (const Case& c : {Case{DialResult::kConnected, "ONLINE"}, Case{DialResult::kBusy, "NONE"},
                        Case{DialResult::kNoAnswer, "NONE"}, Case{DialResult::kNoCarrier, "NONE"}}) {
    SCOPED_TRACE(c.outcome);
    BoardConfig config;
    config.dialSeconds = 3;
    config.dialResult = c.result;
    config.fixSeconds = 8;  // RTK float after 2 s of corrections, fixed after 8 s
    Rig rig(config);
    auto state = [&rig] {
      std::string mdm = rig.AnswerBody("$PQVRQ,MDM", 100);
      return mdm.substr(10, mdm.find(',', 10) - 10);
    };
    // The epochs must run here: the data call delivers its corrections once an epoch, and the mode
    // is read from the epoch's VEC sentence.
    rig.firmware.Start();
    EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,ON", 2000), "PQVRR,ACK");
    rig.Ask("$PQVRS,MDM,INI", 3000);
    EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,PAR,PIN,1234,PTC,0,PHN,5551234,ADL,N"), "PQVRR,ACK");
    EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,1", 100), "PQVRR,ACK");
    // With the 100 ms of the dial command this makes 2.7 s, just short of the 3 dial seconds. The
    // state query adds 100 ms and the next step 300 ms, so the second query comes at 3.1 s, after
    // the outcome.
    rig.scheduler.Advance(2600);
    EXPECT_EQ(state(), "DIALING") << "the call takes its dial seconds";
    rig.scheduler.Advance(300);
    EXPECT_EQ(state(), c.outcome);
    std::vector<int> modes;
    for (int second = 0; second < 12; ++second) {
      rig.scheduler.Advance(1000);
      modes.push_back(LastVecMode(rig));
    }
    if (c.result != DialResult::kConnected) {
      // The modem's result code says how the call ended, until it is hung up.
      const char* result = c.result == DialResult::kBusy       ? "RES:BUSY,"
                           : c.result == DialResult::kNoAnswer ? "RES:NOANSWER,"
                                                               : "RES:NOCARRIER,";
      EXPECT_NE(rig.AnswerBody("$PQVRQ,MDM").find(result), std::string::npos);
      EXPECT_EQ(modes.back(), 9) << "no corrections without a call";
      EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,1"), "PQVRR,NAK") << "the lost call is hung up first";
      EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,0"), "PQVRR,ACK");
      EXPECT_NE(rig.AnswerBody("$PQVRQ,MDM").find(",RES:,"), std::string::npos) << "hanging up clears it";
      continue;
    }
    // The samples are a second apart: the first falls before the 2 s float limit, the fifth, at
    // about 5 s, between float and the 8 s fix, and the last, at about 12 s, after it.
    EXPECT_EQ(modes.front(), 1);
    EXPECT_EQ(modes[4], 2);
    EXPECT_EQ(modes.back(), 3);
    // Hanging up ends the corrections; the fix falls back to the single fix.
    EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,DAL,0"), "PQVRR,ACK");
    // Hanging up does not change the mode at once; the wait has to outlast the correction timeout.
    rig.scheduler.Advance(12000);
    EXPECT_EQ(LastVecMode(rig), 9);
  }
}

// Modem on, initialised, IP protocol, caster set.
void PrepareNetwork(Rig& rig) {
  // The order counts: the modem must be on before INI, and initialised and on IP before any
  // network command. The 2000 ms windows leave room for tests that run at a slower scale than
  // 0.01.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,ON", 2000), "PQVRR,ACK");
  rig.Ask("$PQVRS,MDM,INI", 2000);
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MDM,PAR,PTC,1,IPT,0,ADL,N"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,NTR,PAR,ADD,127.0.0.1,PRT,2101,LGN,u,PWD,p,TYP,2"), "PQVRR,ACK");
}

TEST(BoardNtrip, LoadsAndRelaysTheSourceTable) {
  BoardConfig config;
  config.timeScale.factor = 0.01;
  Rig rig(config);
  PrepareNetwork(rig);
  auto texts = rig.Ask("$PQVRS,NTR,LOD");
  // The first text is the acknowledgement, the second the outcome of the load.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], NmeaSentence("PQVRR,NTR,OK"));
  ASSERT_EQ(rig.links.requests.size(), 1u);
  EXPECT_EQ(rig.links.requests[0].host, "127.0.0.1");
  EXPECT_EQ(rig.links.requests[0].port, 2101);
  EXPECT_EQ(rig.links.requests[0].login, "u");
  // TYP,2 in the caster parameters selects version 2, and an empty mount point in the request asks
  // for the table.
  EXPECT_TRUE(rig.links.requests[0].version2);
  EXPECT_TRUE(rig.links.requests[0].mountPoint.empty());
  texts = rig.Ask("$PQVRQ,NTR,TBL");
  ASSERT_EQ(texts.size(), 1u);
  // The table comes as one text: a checksummed sentence, then the status line and the table as the
  // caster gave it.
  EXPECT_EQ(texts[0], NmeaSentence("PQVRR,NTR,TBL") + "SOURCETABLE 200 OK\r\n" + rig.links.table);

  // A failed load also drops the table loaded before, so the query that worked above is now
  // refused.
  rig.links.tableOk = false;
  EXPECT_EQ(rig.Ask("$PQVRS,NTR,LOD").back(), NmeaSentence("PQVRR,NTR,FAIL"));
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,NTR,TBL"), "PQVRR,NAK");
  rig.links.tableWhy = "connect: Connection refused";
  EXPECT_EQ(rig.Ask("$PQVRS,NTR,LOD").back(), NmeaSentence("PQVRR,NTR,FAIL,HOST"));
}

// A refused mount point names the cause after FAIL, as the client met it.
TEST(BoardNtrip, AFailedMountPointSaysWhy) {
  // The link reports free text, and the firmware turns it into a short word after FAIL. A cause it
  // cannot place, as in the last row, gives FAIL alone.
  const struct {
    const char* why;
    const char* reply;
  } cases[] = {
      {"caster answered: ICY 401 Unauthorized", "PQVRR,NTR,FAIL,AUTH"},
      {"caster answered: HTTP/1.1 404 Not Found", "PQVRR,NTR,FAIL,MOUNT"},
      {"no such mount point (the caster sent its table)", "PQVRR,NTR,FAIL,MOUNT"},
      {"connect: Connection refused", "PQVRR,NTR,FAIL,HOST"},
      {"the caster closed the connection", "PQVRR,NTR,FAIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    BoardConfig config;
    config.timeScale.factor = 0.01;
    Rig rig(config);
    PrepareNetwork(rig);
    rig.links.mountOk = false;
    rig.links.mountWhy = c.why;
    // The last text is sure to be the outcome because the firmware was never started, so no epoch
    // sentences follow it.
    EXPECT_EQ(rig.Ask("$PQVRS,NTR,MTP,M1", 1500).back(), NmeaSentence(c.reply));
  }
}

TEST(BoardNtrip, NeedsAnInitialisedModemOnIp) {
  Rig rig;
  EXPECT_EQ(rig.AnswerBody("$PQVRS,NTR,PAR,ADD,127.0.0.1,PRT,2101,LGN,,PWD,,TYP,0"), "PQVRR,ACK");
  auto texts = rig.Ask("$PQVRS,NTR,LOD", 1000);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], NmeaSentence("PQVRR,NTR,FAIL"));
  // The modem check comes before the network: the command is acknowledged and then fails without
  // any request being made.
  EXPECT_TRUE(rig.links.requests.empty());
  EXPECT_EQ(rig.Ask("$PQVRS,NTR,MTP,M1", 1000).back(), NmeaSentence("PQVRR,NTR,FAIL"));
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,NTR,MTP"), "PQVRR,NTR,MTP,OFF");
}

TEST(BoardNtrip, MountPointCorrectionsDriveTheFixMode) {
  BoardConfig config;
  // The default 20 fix seconds become 10 s at this scale, and float comes at a quarter of that,
  // 2.5 s.
  config.timeScale.factor = 0.5;  // RTK float 2.5 s after the first corrections, fixed 7.5 s later
  Rig rig(config);
  PrepareNetwork(rig);
  EXPECT_EQ(rig.AnswerBody("$PQVRS,NME,GGA,E,ON,1.00"), "PQVRR,ACK");
  rig.firmware.Start();
  rig.scheduler.Advance(12000);  // first fix after 6 s, SBAS 5 s later
  auto lastVecMode = [&rig] {
    for (auto it = rig.output.events.rbegin(); it != rig.output.events.rend(); ++it)
      if (it->rfind("$PQVRR,VEC,", 0) == 0) return (*it)[11] - '0';
    return -1;
  };
  EXPECT_EQ(lastVecMode(), 9);  // SBAS by now

  auto texts = rig.Ask("$PQVRS,NTR,MTP,M1", 1500);
  // Epoch sentences arrive between the answers here, so the outcome is searched for instead of
  // taken from the end.
  EXPECT_NE(std::find(texts.begin(), texts.end(), NmeaSentence("PQVRR,NTR,OK")), texts.end());
  EXPECT_EQ(rig.links.requests.back().mountPoint, "M1");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,NTR,MTP", 20), "PQVRR,NTR,MTP,M1");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,MDM", 20).substr(0, 17), "PQVRR,MDM,ONLINE,");

  // A stream of bytes that holds no valid RTCM 3 frame brings no corrections.
  GeoPoint base{48.12, 11.52, 560};
  std::string frames = Rtcm3Frame(Rtcm3StationMessage(321, ToEcef(base)));
  std::string broken = frames;
  // The last byte belongs to the frame's CRC, so flipping one bit makes an otherwise whole frame
  // invalid.
  broken.back() ^= 0x01;  // bad CRC
  for (int second = 0; second < 8; ++second) {
    // Even seconds send plain text, odd ones the damaged frame. Eight seconds would be enough for
    // RTK float if either counted as corrections.
    rig.links.mount.data(second % 2 ? broken : "ICY 200 OK but no frames here\r\n");
    rig.scheduler.Advance(1000);
  }
  EXPECT_EQ(lastVecMode(), 9);

  std::vector<int> modes;
  for (int second = 0; second < 30; ++second) {
    rig.links.mount.data(frames);
    rig.scheduler.Advance(1000);
    modes.push_back(lastVecMode());
  }
  EXPECT_EQ(modes.front(), 1);  // differential
  EXPECT_NE(std::find(modes.begin(), modes.end(), 2), modes.end());
  EXPECT_EQ(modes.back(), 3);  // RTK fixed
  // The rover's GGA goes to the caster; the VEC vector points from the base.
  EXPECT_FALSE(rig.links.upstream.empty());
  EXPECT_EQ(rig.links.upstream.back().rfind("$GPGGA,", 0), 0u);
  std::string vec;
  // The loop ends only when a VEC is found, so one must be in the list; the mode 3 read above came
  // from one.
  for (auto it = rig.output.events.rbegin(); vec.empty(); ++it)
    if (it->rfind("$PQVRR,VEC,", 0) == 0) vec = *it;
  // The station number sent in the RTCM message is the last field, right before the checksum.
  EXPECT_NE(vec.find(",321*"), std::string::npos) << vec;

  // Without corrections the fix falls back.
  rig.scheduler.Advance(15000);
  EXPECT_EQ(lastVecMode(), 9);
  // The silence alone ended the corrections while the connection stayed up; only now, when the far
  // side closes it, do the mount point and the modem go back.
  rig.links.mount.closed("gone");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,NTR,MTP", 20), "PQVRR,NTR,MTP,OFF");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,MDM", 20).substr(0, 15), "PQVRR,MDM,INIT,");

  rig.links.mountOk = false;
  texts = rig.Ask("$PQVRS,NTR,MTP,M2", 1500);
  EXPECT_NE(std::find(texts.begin(), texts.end(), NmeaSentence("PQVRR,NTR,FAIL,AUTH")), texts.end());
}

TEST(BoardDirectIp, AcknowledgesOnceConnected) {
  BoardConfig config;
  config.timeScale.factor = 0.01;
  Rig rig(config);
  PrepareNetwork(rig);
  EXPECT_EQ(rig.AnswerBody("$PQVRS,DIP,RIP,127.0.0.1,PRT,9000,LGN,u,PWD,p"), "PQVRR,ACK");
  // Unlike the NTRIP commands, this one has a single answer, sent when the connection's result is
  // known.
  EXPECT_EQ(rig.links.directHost, "127.0.0.1:9000");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,DIP"), "PQVRR,DIP,RIP,127.0.0.1,PRT,9000,LGN,u,PWD,p");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,MDM").substr(0, 17), "PQVRR,MDM,ONLINE,");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,DIP,OFF"), "PQVRR,ACK");
  EXPECT_EQ(rig.links.directDisconnects, 1);
  rig.links.directOk = false;
  EXPECT_EQ(rig.AnswerBody("$PQVRS,DIP,RIP,127.0.0.1,PRT,9001"), "PQVRR,NAK");
  // The new parameters are kept although the connection failed, and they replace the old set
  // whole: login and password, left out this time, are gone.
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,DIP"), "PQVRR,DIP,RIP,127.0.0.1,PRT,9001");
}

TEST(BoardRadio, UnknownTypeIsDetected) {
  BoardConfig config;
  config.timeScale.factor = 0.01;
  // Ports count from A at index 0, so index 3 is port D.
  config.attachedRadios[3] = 3;  // MDL on port D
  Rig rig(config);
  // The 1 ms windows keep the clock short of the detection's end, so the type still reads UNKNOWN;
  // the 100 ms afterwards complete it.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,RDP,TYP,D,UNKNOWN", 1), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,TYP,D", 1), "PQVRR,RDP,TYP,D,UNKNOWN");
  rig.scheduler.Advance(100);
  // Detection finds the type but leaves the radio off until RDP,ON.
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,PAR,D").substr(0, 22), "PQVRR,RDP,PAR,D,MDL,OF");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,RDP,ON"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,PAR,D").substr(0, 23), "PQVRR,RDP,PAR,D,MDL,ON,");
}

TEST(BoardOutput, EveryEpochFollowsItsTableAndEndsWithVec) {
  BoardConfig config;
  config.timeScale.factor = 0.01;
  Rig rig(config);
  rig.firmware.Start();
  rig.scheduler.Advance(1500);
  rig.Ask("$PQVRS,NME,GLL,F,ON,1.00");
  rig.Ask("$PQVRS,NME,WTI,F,ON,2.00");
  rig.Ask("$PQVRS,NME,GSV,F,OFF");
  // Drops the command answers and earlier epochs, so that the counts below cover exactly the next
  // 4000 ms, four epochs at the default 1 Hz.
  rig.output.events.clear();
  rig.scheduler.Advance(4000);
  const auto& out = rig.output.events;
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back().rfind("$PQVRR,VEC,", 0), 0u);
  int vec = 0, wti = 0, gll = 0, gsv = 0;
  std::set<std::string> used;
  for (size_t i = 0; i < out.size(); ++i) {
    std::string body;
    bool has = false, ok = false;
    ASSERT_TRUE(SplitNmeaLine(out[i], &body, &has, &ok)) << out[i];
    EXPECT_TRUE(has && ok) << out[i];
    vec += body.rfind("PQVRR,VEC,", 0) == 0;
    wti += body.rfind("PQVRR,WTI,", 0) == 0;
    gll += body.rfind("GPGLL,", 0) == 0;
    // Looks for GSV after a two-letter talker, so it counts every constellation's sentences.
    gsv += body.find("GSV,") == 2;
    // After a VEC the next epoch starts with GGA.
    if (i > 0 && out[i - 1].rfind("$PQVRR,VEC,", 0) == 0) {
      EXPECT_EQ(body.rfind("GPGGA,", 0), 0u) << body;
    }
  }
  EXPECT_EQ(vec, 4);
  EXPECT_EQ(gll, 4);
  // An interval of 2.00 gives two sentences in four epochs, while GLL at 1.00 comes in each.
  EXPECT_EQ(wti, 2);
  EXPECT_EQ(gsv, 0);
  // ALL switches off VEC as well, so the epochs pass without a single sentence.
  rig.Ask("$PQVRS,NME,ALL,F,OFF");
  rig.output.events.clear();
  rig.scheduler.Advance(3000);
  EXPECT_TRUE(rig.output.events.empty());
}

TEST(BoardOutput, UsedSatellitesAreTrackedAndAboveTheMask) {
  BoardConfig config;
  config.timeScale.factor = 0.01;
  config.gsaStyle = GsaStyle::kSplit;
  Rig rig(config);
  rig.Ask("$PQVRS,PEM,25");
  rig.firmware.Start();
  rig.scheduler.Advance(3000);
  // The last epoch's GSV and GSA.
  std::map<int, std::pair<int, int>> sky;  // id -> elevation, snr
  std::vector<int> used;
  std::vector<std::string> talkers;
  // The loop stops short of the last sentence, the VEC that ends the final epoch, so start lands
  // behind the VEC before it, where the final epoch begins.
  size_t start = 0;
  for (size_t i = 0; i + 1 < rig.output.events.size(); ++i)
    if (rig.output.events[i].rfind("$PQVRR,VEC,", 0) == 0) start = i + 1;
  for (size_t i = start; i < rig.output.events.size(); ++i) {
    const std::string& s = rig.output.events[i];
    auto fields = SplitText(s.substr(1, s.find('*') - 1), ',');
    // Satellites start at field 4 in groups of four: id, elevation, azimuth, signal strength. An
    // empty strength means not tracked and is stored as 0.
    if (fields[0].substr(2) == "GSV")
      for (size_t k = 4; k + 3 < fields.size() + 1 && k + 3 <= fields.size() - 1 + 1; k += 4)
        sky[std::stoi(fields[k])] = {std::stoi(fields[k + 1]),
                                     fields[k + 3].empty() ? 0 : std::stoi(fields[k + 3])};
    if (fields[0].substr(2) == "GSA") {
      talkers.push_back(fields[0].substr(0, 2));
      // Fields 3 to 14 are the twelve satellite slots of a GSA; unused ones are empty.
      for (size_t k = 3; k < 15; ++k)
        if (!fields[k].empty()) used.push_back(std::stoi(fields[k]));
    }
  }
  // The split style gives one GSA for each system, GPS first.
  EXPECT_EQ(talkers, (std::vector<std::string>{"GP", "GL"}));
  ASSERT_GE(used.size(), 4u);
  for (int id : used) {
    // Checked before the lookups because sky[id] would insert an empty entry for an unknown id.
    ASSERT_TRUE(sky.count(id)) << id;
    EXPECT_GE(sky[id].first, 25) << id;
    EXPECT_GT(sky[id].second, 0) << id;
  }
}

}  // namespace
}  // namespace sim::board

namespace sim::board {
namespace {

TEST(BoardOutput, TimeToFixCountsFromStart) {
  BoardConfig config;
  config.timeScale.factor = 0.1;
  config.secondsToFirstFix = 30;  // 3 s at this scale
  Rig rig(config);
  rig.Ask("$PQVRS,NME,WTI,F,ON,1.00");
  rig.firmware.Start();
  auto last = [&rig](const char* prefix) {
    // Takes the newest sentence with the prefix and cuts it before the checksum, so the expected
    // texts need none. With no match the result is empty and the checks below fail.
    for (auto it = rig.output.events.rbegin(); it != rig.output.events.rend(); ++it)
      if (it->rfind(prefix, 0) == 0) return it->substr(0, it->find('*'));
    return std::string();
  };
  rig.scheduler.Advance(2000);
  // The run of commas is the empty latitude, longitude and their hemispheres, followed by fix
  // quality 0 and no satellites.
  EXPECT_NE(last("$GPGGA,").find(",,,,,0,00,"), std::string::npos) << last("$GPGGA,");  // no position
  EXPECT_EQ(last("$PQVRR,WTI,"), "$PQVRR,WTI,1,0");                                     // still counting
  rig.scheduler.Advance(4000);
  // The default longitude 11.5167 degrees is 11 degrees 31.002 minutes, written 01131.
  EXPECT_NE(last("$GPGGA,").find(",N,01131."), std::string::npos) << last("$GPGGA,");
  EXPECT_EQ(last("$PQVRR,WTI,"), "$PQVRR,WTI,3,1");  // fixed after three seconds, kept
  rig.scheduler.Advance(3000);
  // The count stays at 3 though three more seconds have passed, since it stops at the first fix.
  // It is in clock seconds, not the 30 simulated ones.
  EXPECT_EQ(last("$PQVRR,WTI,"), "$PQVRR,WTI,3,1");
}

}  // namespace
}  // namespace sim::board
