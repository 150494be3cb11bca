/*
 * Checks how a base station option is parsed and under which radio settings a simulated board
 * hears that base. The on-air tests turn the option text and a list of attached radios into a
 * board configuration, start the firmware in a rig, send set commands and advance the simulated
 * clock. They then judge by two outputs the rig collects: the notes and the VEC sentences, whose
 * mode digit shows whether corrections were used. The last test configures no base and reads back
 * what the ports report about their radios.
 */
#include "sim/board/UhfBase.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/board/BoardTestRig.h"

namespace sim::board {
namespace {
using testing::Rig;

// Accepted rows are compared field by field. For refused rows the base stays empty in the table,
// as nothing reads it.
TEST(UhfBaseOption, TakesTypeChannelAndProtocolTheRadioHas) {
  struct Case {
    const char* text;
    bool ok;
    UhfBase base;
  };
  const Case cases[] = {
      {"PDL:5", true, {0, 5, 0}},
      {"PDL:15:VRTP", true, {0, 15, 2}},
      {"ADL:1:SATEL", true, {1, 1, 3}},
      {"ADL:32:TRIMTALK", true, {1, 32, 1}},
      {"MDL:0:VRTP", true, {3, 0, 2}},
      {"LFE:2", true, {4, 2, 0}},
      {"LFA:49", true, {5, 49, 0}},
      {"DQL:7", true, {2, 7, 0}},
      {"PDL:16", false, {}},       // channels 0 to 15
      {"ADL:0", false, {}},        // ADL counts from 1
      {"LFE:3", false, {}},        // three channels
      {"PDL:5:SATEL", false, {}},  // PDL has no SATEL
      {"MDL:1:TRIMTALK", false, {}},
      {"LFA:3:TRANSPARENT", false, {}},  // no protocol on a licence-free radio
      {"NONE:1", false, {}},
      {"UNKNOWN:1", false, {}},
      {"pdl:5", false, {}},
      {"PDL", false, {}},
      {"PDL:5:VRTP:1", false, {}},
      {"PDL:x", false, {}},
      {"PDL:-1", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from values no row expects, so a field the parser leaves unset shows up: "PDL:5" must
    // turn the protocol digit from 9 into 0, not just leave it.
    UhfBase base{9, 9, 9};
    std::string error;
    EXPECT_EQ(ParseUhfBase(c.text, &base, &error), c.ok) << error;
    if (!c.ok) {
      // A refusal must come with a message; what the base holds afterwards is not checked.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(base.type, c.base.type);
    EXPECT_EQ(base.channel, c.base.channel);
    EXPECT_EQ(base.protocolDigit, c.base.protocolDigit);
  }
}

// The last fix mode digit of the VEC sentences so far (3 RTK fixed, 2 float, 1
// differential, 9 SBAS), -1 when none was sent.
int LastVecMode(const Rig& rig) {
  // Searches from the newest event back. The prefix "$PQVRR,VEC," is 11 characters long, so index
  // 11 is the mode: "$PQVRR,VEC,3" gives '3' - '0' = 3.
  for (auto it = rig.output.events.rbegin(); it != rig.output.events.rend(); ++it)
    if (it->rfind("$PQVRR,VEC,", 0) == 0) return (*it)[11] - '0';
  return -1;
}

// The whole note has to match; a note that merely contains the text does not count.
bool Noted(const Rig& rig, const std::string& note) {
  return std::find(rig.output.notes.begin(), rig.output.notes.end(), note) != rig.output.notes.end();
}

// Each attached pair is a port index (A 0, B 1, D 3) and a radio type code, so {{1, 1}} puts an
// ADL radio on port B. Ports without a pair keep the default of BoardConfig. Text that does not
// parse marks the test as failed but does not end it, since the expectation is not fatal.
BoardConfig WithBase(const char* base, std::initializer_list<std::pair<int, int>> attached = {}) {
  BoardConfig config;
  config.timeScale.factor = 0.1;  // RTK float 0.5 s after the first corrections, fixed 1.5 s later
  UhfBase b;
  std::string error;
  EXPECT_TRUE(ParseUhfBase(base, &b, &error)) << error;
  config.uhfBase = b;
  // The index is not checked, so a port has to lie within the array.
  for (auto [port, type] : attached) config.attachedRadios[static_cast<size_t>(port)] = type;
  return config;
}

// The refused rows mostly differ from a heard one in a single condition, so a failure points at
// the condition that broke.
TEST(UhfBaseOnTheAir, HeardOnlyByAPoweredRadioOfItsTypeChannelProtocolAndLine) {
  struct Case {
    const char* name;
    const char* base;
    std::initializer_list<std::pair<int, int>> attached;
    std::vector<const char*> commands;
    const char* heardOn;  // the note, or nullptr when the base must not be heard
  };
  const Case cases[] = {
      {"built-in PDL radio on B",
       "PDL:5",
       {},
       {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,B,PDL,5,,0,9600,LOW"},
       "UHF base heard on port B"},
      {"radio off", "PDL:5", {}, {"$PQVRS,RDP,PAR,B,PDL,5,,0,9600,LOW"}, nullptr},
      {"switched off again",
       "PDL:5",
       {},
       {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,B,PDL,5,,0,9600,LOW", "$PQVRS,RDP,OFF"},
       nullptr},
      {"another channel", "PDL:5", {}, {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,B,PDL,6,,0,9600,LOW"}, nullptr},
      {"another protocol", "PDL:5", {}, {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,B,PDL,5,,1,9600,LOW"}, nullptr},
      {"the base's protocol",
       "PDL:5:TRIMTALK",
       {},
       {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,B,PDL,5,,1,9600,LOW"},
       "UHF base heard on port B"},
      {"set to a type the attached radio is not",
       "ADL:5",
       {},
       {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,B,ADL,5,,0,9600,LOW"},
       nullptr},
      {"ADL radio, its first channel",
       "ADL:1",
       {{1, 1}},
       {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,B,ADL,1,,0,9600,LOW"},
       "UHF base heard on port B"},
      {"external PDL on port D",
       "PDL:3",
       {{1, kRadioNone}},
       {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,D,PDL,3,AUT,0,9600,LOW"},
       "UHF base heard on port D"},
      {"licence-free radio, no protocol",
       "LFE:2",
       {{1, 4}},
       {"$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,B,LFE,2"},
       "UHF base heard on port B"},
      {"Dorimund on port A over RS-422",
       "DQL:3",
       {{0, 2}},
       {"$PQVRS,MDP,A,422", "$PQVRS,RDP,TYP,A,DQL", "$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,A,DQL,3"},
       "UHF base heard on port A"},
      {"Dorimund on port A over RS-232",
       "DQL:3",
       {{0, 2}},
       {"$PQVRS,MDP,A,232", "$PQVRS,RDP,TYP,A,DQL", "$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,A,DQL,3"},
       nullptr},
      {"ADL on port A over RS-422",
       "ADL:4",
       {{0, 1}},
       {"$PQVRS,MDP,A,422", "$PQVRS,RDP,ON", "$PQVRS,RDP,PAR,A,ADL,4,,0,9600,LOW"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a rig of its own, so no radio setting or fix carries over from the row
    // before.
    Rig rig(WithBase(c.base, c.attached));
    rig.firmware.Start();
    // Every command has to be acknowledged. Otherwise a row that expects silence could pass just
    // because its command was refused.
    for (const char* command : c.commands) EXPECT_EQ(rig.AnswerBody(command, 20), "PQVRR,ACK") << command;
    // Four simulated seconds: with the time factor of 0.1 the fixed solution comes 0.5 + 1.5 = 2 s
    // after the first corrections, which leaves time for them to begin.
    rig.scheduler.Advance(4000);
    if (c.heardOn) {
      EXPECT_TRUE(Noted(rig, c.heardOn));
      EXPECT_EQ(LastVecMode(rig), 3);
    } else {
      EXPECT_FALSE(Noted(rig, "corrections arriving"));
      // SBAS (9) or no sentence at all (-1) passes here, as neither takes corrections from the
      // base.
      EXPECT_NE(LastVecMode(rig), 3);
      EXPECT_NE(LastVecMode(rig), 1);
    }
  }
}

TEST(UhfBaseOnTheAir, FixFallsBackWhenTheRadioIsRetuned) {
  Rig rig(WithBase("PDL:5"));
  rig.firmware.Start();
  EXPECT_EQ(rig.AnswerBody("$PQVRS,RDP,ON", 20), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,RDP,PAR,B,PDL,5,,0,9600,LOW", 20), "PQVRR,ACK");
  std::vector<int> modes;
  // Takes one sample per second. Just the first and the last are compared, so the test does not
  // depend on the exact moment of the float solution.
  for (int second = 0; second < 4; ++second) {
    rig.scheduler.Advance(1000);
    modes.push_back(LastVecMode(rig));
  }
  EXPECT_EQ(modes.front(), 1);  // differential, then float and fixed
  EXPECT_EQ(modes.back(), 3);
  // Moves the radio to channel 7 while the base stays on 5; the command itself is valid and
  // therefore acknowledged.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,RDP,PAR,B,PDL,7,,0,9600,LOW", 20), "PQVRR,ACK");
  // The wait has to outlast those 10 s; the other 2 s let the mode fall back.
  rig.scheduler.Advance(12000);  // corrections count for 10 s after the last one
  EXPECT_TRUE(Noted(rig, "UHF base no longer heard on port B: tuned to channel 7, the base sends on 5"));
  EXPECT_TRUE(Noted(rig, "corrections stopped"));
  EXPECT_NE(LastVecMode(rig), 3);
}

// Ports report the attached radio's type before any set command was sent.
TEST(UhfRadioPorts, StartSetToTheAttachedRadioAndReportItsChannels) {
  BoardConfig config;
  config.attachedRadios = {1, 5, kRadioNone, 3, kRadioNone, kRadioNone};  // ADL on A, LFA on B, MDL on D
  Rig rig(config);
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,TYP,A"), "PQVRR,RDP,TYP,A,ADL");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,TYP,B"), "PQVRR,RDP,TYP,B,LFA");
  // The reported number is a count, not the highest channel: LFA has 50, numbered 0 to 49, and ADL
  // has 32, numbered 1 to 32 when set.
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,CHT,A"), "PQVRR,RDP,CHT,A,ADL,32");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,CHT,B"), "PQVRR,RDP,CHT,B,LFA,50");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,CHT,D"), "PQVRR,RDP,CHT,D,MDL,16");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,TYP,F"), "PQVRR,RDP,TYP,F,NONE");
  // Out of the box: off, channel 0, automatic, transparent, 9600, low.
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,PAR,B"), "PQVRR,RDP,PAR,B,LFA,OFF,0,AUT,0,9600,LOW");
  // ADL: the first channel is set as 1 and read back as 0, the last as 32 and 31.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,RDP,PAR,A,ADL,1,,3,19200,HIG"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,PAR,A"), "PQVRR,RDP,PAR,A,ADL,OFF,0,AUT,3,19200,HIG");
  EXPECT_EQ(rig.AnswerBody("$PQVRS,RDP,PAR,A,ADL,32,,3,19200,HIG"), "PQVRR,ACK");
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,PAR,A"), "PQVRR,RDP,PAR,A,ADL,OFF,31,AUT,3,19200,HIG");
  // The factory settings set the ports to their radios again.
  EXPECT_EQ(rig.AnswerBody("$PQVRS,RDP,TYP,B,PDL"), "PQVRR,ACK");
  // Port B was just set to PDL although an LFA radio is attached, so reading LFA afterwards proves
  // that the reset follows the attached radio and not the last command.
  rig.Ask("$PQVRS,INI,1", 3000);
  EXPECT_EQ(rig.AnswerBody("$PQVRQ,RDP,TYP,B"), "PQVRR,RDP,TYP,B,LFA");
}

}  // namespace
}  // namespace sim::board
