/*
 * Sends command lines to a simulated board and compares the texts that come back, which pins down
 * the command language, its refusals and its reply formats. AnswerBody yields a single reply
 * without its '$' and checksum; Ask yields the list of texts, for cases where their number, their
 * order or silence matters. Settings stay in a Rig from one command to the next, so table cases
 * that change something each get a new Rig, while the step-by-step tests depend on what earlier
 * lines set. The log masking test needs no board and calls HideSecrets directly.
 */
#include <gtest/gtest.h>

#include "sim/board/BoardTestRig.h"

namespace sim::board {
namespace {
using testing::Rig;

// The expected reply is the stored value in the board's own format, not an echo of the command:
// longitude 010.5000000 reads back as 00010.500000. Fields left blank in a command still have a
// value in the reply: PRT,C,,ON reports rate code 9, and the ADL row reports AUT and 9600.
TEST(BoardCommands, QueriesReadBackWhatWasSet) {
  struct Case {
    const char* set;
    const char* query;
    // In an NMO reply the two digits before the names count the name and interval pairs, so GGA
    // switched off on port F leaves 06 of the factory 07. The 50 in the CHT reply is the LFA entry
    // of kRadioChannels, not the channel 49 that was set.
    const char* reply;
  } cases[] = {
      {"$PQVRS,STI,R7", "$PQVRQ,STI", "PQVRR,STI,R7"},
      {"$PQVRS,POS,3330.0000000,S,15115.0000000,E,20.000000", "$PQVRQ,CPD,POS",
       "PQVRR,CPD,POS,3330.000000,S,15115.000000,E,20.000"},
      {"$PQVRS,POS,4805.1360000,N,010.5000000,W,-3.500000", "$PQVRQ,CPD,POS",
       "PQVRR,CPD,POS,4805.136000,N,00010.500000,W,-3.500"},
      {"$PQVRS,CPD,MOD,BAS,2", "$PQVRQ,CPD,MOD", "PQVRR,CPD,MOD,BAS,2"},
      {"$PQVRS,CPD,MOD,ROV", "$PQVRQ,CPD,MOD", "PQVRR,CPD,MOD,ROV,0"},
      {"$PQVRS,BAS,D,CMR", "$PQVRQ,BAS", "PQVRR,BAS,D,CMR"},
      {"$PQVRS,BAS,A,RT2,E,ATM", "$PQVRQ,BAS", "PQVRR,BAS,A,RT2,E,ATM"},
      {"$PQVRS,SBA,OFF", "$PQVRQ,SBA", "PQVRR,SBA,OFF"},
      {"$PQVRS,GLO,OFF", "$PQVRQ,GLO", "PQVRR,GLO,OFF"},
      {"$PQVRS,GNS,CFG,3", "$PQVRQ,GNS,CFG", "PQVRR,GNS,CFG,3"},
      {"$PQVRS,PEM,15", "$PQVRQ,PEM", "PQVRR,PEM,15"},
      {"$PQVRS,ANH,2.135000,S", "$PQVRQ,ANH", "PQVRR,ANH,2.135,S"},
      {"$PQVRS,ANR,ARP", "$PQVRQ,ANR", "PQVRR,ANR,ARP"},
      {"$PQVRS,ANP,OWN,QVR204411", "$PQVRQ,ANP,OWN", "PQVRR,ANP,OWN,QVR204411"},
      {"$PQVRS,NPT,1,0", "$PQVRQ,NPT", "PQVRR,NPT,1,0"},
      {"$PQVRS,MEM,1", "$PQVRQ,MEM", "PQVRR,MEM,1"},
      {"$PQVRS,DRI,0.200000", "$PQVRQ,DRI", "PQVRR,DRI,0.20"},
      {"$PQVRS,PRT,B,5,OFF", "$PQVRQ,PRT,B", "PQVRR,PRT,B,5,OFF"},
      {"$PQVRS,PRT,C,,ON", "$PQVRQ,PRT,C", "PQVRR,PRT,C,9,ON"},
      {"$PQVRS,BTH,PRT,COM7", "$PQVRQ,BTH", "PQVRR,BTH,PRT,COM7"},
      {"$PQVRS,NME,ALL,E,OFF", "$PQVRQ,NMO,E", "PQVRR,NMO,E,8,1.00,00"},
      {"$PQVRS,NME,GGA,E,ON,5.00", "$PQVRQ,NMO,E", "PQVRR,NMO,E,8,1.00,01,GGA,5.00"},
      {"$PQVRS,NME,VEC,E,ON,0.50", "$PQVRQ,NMO,E", "PQVRR,NMO,E,8,1.00,01,VEC,0.50"},
      {"$PQVRS,NME,GGA,F,OFF", "$PQVRQ,NMO,F",
       "PQVRR,NMO,F,8,1.00,06,GSA,1.00,GST,1.00,GSV,1.00,VTG,1.00,ZDA,1.00,VEC,1.00"},
      {"$PQVRS,RDP,TYP,D,ADL", "$PQVRQ,RDP,TYP,D", "PQVRR,RDP,TYP,D,ADL"},
      {"$PQVRS,RDP,PAR,D,PDL,5,MAN,2,19200,HIG", "$PQVRQ,RDP,PAR,D",
       "PQVRR,RDP,PAR,D,PDL,OFF,5,MAN,2,19200,HIG"},
      // ADL channels are set counted from 1 and reported counted from 0.
      {"$PQVRS,RDP,PAR,B,ADL,12,,3,,MED", "$PQVRQ,RDP,PAR,B", "PQVRR,RDP,PAR,B,ADL,OFF,11,AUT,3,9600,MED"},
      {"$PQVRS,RDP,PAR,F,LFA,49", "$PQVRQ,RDP,CHT,F", "PQVRR,RDP,CHT,F,LFA,50"},
      {"$PQVRS,MDM,PAR,PIN,1234,PTC,0,PHN,+4989123,ADL,N", "$PQVRQ,MDM",
       "PQVRR,MDM,OFF,PWR:OFF,PIN:1234,BND:0,PTC:0,CBS:0,APN:,LGN:,PWD:,IPT:0,PHN:+4989123,ADL:N,RES:,RNO:0"},
      {"$PQVRS,MDM,PAR,PTC,1,APN,web,LGN,me,PWD,pw", "$PQVRQ,MDM",
       "PQVRR,MDM,OFF,PWR:OFF,PIN:,BND:0,PTC:1,CBS:0,APN:web,LGN:me,PWD:pw,IPT:0,PHN:,ADL:N,RES:,RNO:0"},
      {"$PQVRS,NTR,PAR,ADD,127.0.0.1,PRT,2101,LGN,user,PWD,secret,TYP,0", "$PQVRQ,NTR",
       "PQVRR,NTR,ADD:127.0.0.1,PRT:2101,LGN:user,PWD:secret,TYP:0"},
      {"$PQVRS,NTR,MTP,OFF", "$PQVRQ,NTR,MTP", "PQVRR,NTR,MTP,OFF"},
      {"$PQVRS,ATL,OFF", "$PQVRQ,ATL", "PQVRR,ATL,OFF,0,N"},
  };
  for (const auto& c : cases) {
    // A new board for each row: the second MDM row expects an empty PIN and PHN, which the row
    // before it has just set.
    Rig rig;
    // Checked apart from the query, because a refused command could go unnoticed where the factory
    // value happens to equal the expected one.
    EXPECT_EQ(rig.AnswerBody(c.set), "PQVRR,ACK") << c.set;
    EXPECT_EQ(rig.AnswerBody(c.query), c.reply) << c.set;
  }
}

// One Rig serves all rows because they only query. PRT without a letter answers for port F, the
// program's own port, and its code 8 means 57600 in kBaudRates.
TEST(BoardCommands, FactorySettingsAnswerEveryQuery) {
  Rig rig;
  struct Case {
    const char* query;
    const char* reply;
  } cases[] = {
      {"$PQVRQ,PRT", "PQVRR,PRT,F,8,ON"},
      {"$PQVRQ,STI", "PQVRR,STI,0001"},
      {"$PQVRQ,NPT", "PQVRR,NPT,0,1"},
      {"$PQVRQ,REC", "PQVRR,REC,N"},
      {"$PQVRQ,FIL,CUR", "PQVRR,FIL,CUR,NONE"},
      {"$PQVRQ,BTH", "PQVRR,BTH,PRT,NONE"},
      {"$PQVRQ,DIP", "PQVRR,DIP,RIP,,PRT,0"},
      {"$PQVRQ,RDP,TYP,B", "PQVRR,RDP,TYP,B,PDL"},
      {"$PQVRQ,RDP,CHT,A", "PQVRR,RDP,CHT,A,NONE,0"},
      {"$PQVRQ,NMO,F",
       "PQVRR,NMO,F,8,1.00,07,GGA,1.00,GSA,1.00,GST,1.00,GSV,1.00,VTG,1.00,ZDA,1.00,VEC,1.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(rig.AnswerBody(c.query), c.reply) << c.query;
}

// Each line breaks one rule or comes in the wrong state. The state cases, such as MDM,INI with the
// modem off or NTR,LOD without a caster, hold only on a board still at its factory settings, hence
// the new Rig per line.
TEST(BoardCommands, RefusesWhatTheFirmwareCannotTake) {
  const char* lines[] = {
      "$PQVRS,STI,TOOLONG",
      "$PQVRS,PEM,91",
      "$PQVRS,PEM,ten",
      "$PQVRS,GNS,CFG,5",
      "$PQVRS,SBA,MAYBE",
      "$PQVRS,PRT,G,8",
      "$PQVRS,PRT,A,X",
      "$PQVRS,MDP,C,232",
      "$PQVRS,MDP,A,485",
      "$PQVRS,NME,XXX,A,ON,1.00",
      "$PQVRS,NME,GGA,A,ON,1000",
      "$PQVRS,NME,ALL,A,ON",
      "$PQVRS,POS,4860.0000000,N,1130.0000000,E,20.0",  // 60 minutes
      "$PQVRS,POS,4805.1,X,1130.0,E,20.0",
      "$PQVRS,RDP,TYP,C,PDL",
      "$PQVRS,RDP,PAR,B,PDL,16,,1,9600,LOW",  // PDL has channels 0..15
      "$PQVRS,RDP,PAR,B,ADL,0,,1,9600,LOW",   // ADL counts from 1
      "$PQVRS,RDP,PAR,B,DQL,3,,1,9600,LOW",   // DQL takes only a channel
      "$PQVRS,MDM,PAR,PIN,12a4",
      "$PQVRS,MDM,PAR,XYZ,1",
      "$PQVRS,MDM,INI",  // the modem is off
      "$PQVRS,NTR,LOD",  // no caster set
      "$PQVRS,ANP,OWN,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456",
      "$PQVRS,INI,2",
      "$PQVRS,PWR,ON",
      "$PQVRQ,NTR,TBL",  // nothing loaded
      "$PQVRQ,NMO",
      "$PQVRQ,WHAT",
      "$PQVRS,BAS,A,XYZ",
      "$PQVRS,ANH,2.0,X",
      "$PQVRQ,STI*00",  // wrong checksum
  };
  for (const char* line : lines) {
    Rig rig;
    EXPECT_EQ(rig.AnswerBody(line), "PQVRR,NAK") << line;
  }
}

TEST(BoardCommands, AcceptsAChecksumOnCommandsAndIgnoresOtherText) {
  Rig rig;
  // The '$', the nine characters of the body, the '*' and two checksum digits make 13 characters,
  // so the cut at 14 keeps the whole checksum.
  EXPECT_EQ(rig.AnswerBody(NmeaSentence("PQVRQ,STI").substr(0, 14)), "PQVRR,STI,0001");
  // Text that is not a board command gets no reply at all, unlike a faulty command, which gets a
  // NAK.
  EXPECT_TRUE(rig.Ask("$GPGGA,123519,,,,,0,00,,,M,,M,,").empty());
  EXPECT_TRUE(rig.Ask("hello").empty());
}

TEST(BoardCommands, VersionBannerHasFourLines) {
  Rig rig;
  auto texts = rig.Ask("$PQVRQ,VERSION");
  // Stops the test here if nothing came back, since texts[0] below would read past an empty list.
  // The banner must arrive as one text although it spans several lines.
  ASSERT_EQ(texts.size(), 1u);
  const std::string& banner = texts[0];
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(banner.rfind("RECEIVER VERSION: ", 0), 0u);
  EXPECT_EQ(std::count(banner.begin(), banner.end(), '\n'), 4);
  EXPECT_NE(banner.find("\r\nGNSS fw: "), std::string::npos);
  EXPECT_NE(banner.find("\r\nSYS fw: "), std::string::npos);
  EXPECT_EQ(banner.find('$'), std::string::npos);
}

// The acknowledgement has to come first: a program still listening at the old rate could not read
// it after the switch.
TEST(BoardCommands, OwnPortRateChangesAfterTheAcknowledgement) {
  Rig rig;
  auto texts = rig.Ask("$PQVRS,PRT,F,9,ON");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], NmeaSentence("PQVRR,ACK"));
  // The rate change appears in the list as a text of its own; 115200 is kBaudRates[9].
  EXPECT_EQ(texts[1], "<baud 115200>");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,PRT"), "PQVRR,PRT,F,9,ON");
  // Another port's rate, or the same rate again, leaves the line alone.
  EXPECT_EQ(rig.Ask("$PQVRS,PRT,B,4").size(), 1u);
  EXPECT_EQ(rig.Ask("$PQVRS,PRT,F,9").size(), 1u);
  EXPECT_EQ(rig.Ask("$PQVRS,PRT,A,4").size(), 1u);  // port A is not the program's
}

// The steps build on each other. The storage can be changed only while recording is off, so REC,N
// has to come before the second MEM,1.
TEST(BoardCommands, RecordingNeedsItsStorage) {
  BoardConfig noCard;
  noCard.storageCard = false;
  Rig rig(noCard);
  EXPECT_EQ(rig.AnswerBody("$PQVRS,REC,Y"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,REC"), "PQVRR,REC,Y");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,FIL,CUR"), "PQVRR,FIL,CUR,0001061A.QVR");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,MEM,1"), "PQVRR,NAK");  // not while recording
  EXPECT_EQ(rig.AnswerBody("$PQVRS,REC,N"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,FIL,CUR"), "PQVRR,FIL,CUR,NONE");

  EXPECT_EQ(rig.AnswerBody("$PQVRS,MEM,1"), "PQVRR,ACK");  // the missing card
  // Switching on is acknowledged even without the card; only the queries reveal the failure, as S
  // for REC and E for ATL.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,REC,Y"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,REC"), "PQVRR,REC,S");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,ATL,ON"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,ATL"), "PQVRR,ATL,ON,0,E");

  Rig withCard;
  EXPECT_EQ(withCard.AnswerBody("$PQVRS,MEM,1"), "PQVRR,ACK");
  EXPECT_EQ(withCard.AnswerBody("$PQVRS,ATL,ON"), "PQVRR,ACK");
  withCard.firmware.Start();
  // The recording state is read only after the firmware has started and the scheduler has moved on
  // by 3000.
  withCard.scheduler.Advance(3000);
  std::string atl = withCard.AnswerBody("$PQVRQ,ATL");
  // Only the start and the last letter are compared, which leaves the number between them open. R
  // stands here where the missing card gave E.
  EXPECT_EQ(atl.rfind("PQVRR,ATL,ON,", 0), 0u) << atl;
  EXPECT_EQ(atl.back(), 'R') << atl;
}

// Both notations are covered: commands separate name and value with a comma, replies with a colon.
// An empty value stays empty, login and phone number stay readable, and line ends and the checksum
// digits pass through unchanged, so a masked line's checksum no longer matches its text.
TEST(BoardCommands, SecretsAreHiddenInTheLog) {
  struct Case {
    const char* line;
    const char* logged;
  } cases[] = {
      {"$PQVRS,NTR,PAR,ADD,h,PRT,1,LGN,u,PWD,pw,TYP,0\r\n",
       "$PQVRS,NTR,PAR,ADD,h,PRT,1,LGN,u,PWD,<hidden>,TYP,0\r\n"},
      {"$PQVRS,MDM,PAR,PIN,1234,PTC,0,PHN,5,ADL,N\r\n", "$PQVRS,MDM,PAR,PIN,<hidden>,PTC,0,PHN,5,ADL,N\r\n"},
      {"$PQVRR,MDM,OFF,PWR:OFF,PIN:1234,PWD:x,IPT:0*6A",
       "$PQVRR,MDM,OFF,PWR:OFF,PIN:<hidden>,PWD:<hidden>,IPT:0*6A"},
      {"$PQVRR,MDM,OFF,PWR:OFF,PIN:,PWD:,IPT:0*6A", "$PQVRR,MDM,OFF,PWR:OFF,PIN:,PWD:,IPT:0*6A"},
      {"$PQVRS,DIP,RIP,h,PRT,9,LGN,u,PWD,p\n", "$PQVRS,DIP,RIP,h,PRT,9,LGN,u,PWD,<hidden>\n"},
      {"$PQVRQ,STI\r\n", "$PQVRQ,STI\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(HideSecrets(c.line), c.logged);
}

}  // namespace
}  // namespace sim::board
