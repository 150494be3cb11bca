/*
 * Tests the two stages a board sentence goes through: parsing into a BoardRecord, a variant with
 * one alternative per kind of sentence, and applying that record to a ReceiverState. Test bodies
 * get their checksum from WithChecksum and their type from TypeOf, then go through the dispatching
 * parser. The first two tests stay with parsing and compare alternatives, refusals and the shared
 * NMEA parser's result. The last one applies parsed records in a chosen order and reads the
 * published values back after the steps.
 */
#include "receiver/BoardParse.h"

#include <gtest/gtest.h>

#include "receiver/Decoders.h"
#include "receiver/NmeaParse.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/ReceiverTestSupport.h"

namespace receiver {
namespace {

using fixtures::TypeOf;
using fixtures::WithChecksum;

// A failed parse is reported without ending the test, so the caller still gets a record; a
// std::get for an alternative it does not hold then throws.
BoardRecord Parsed(std::string_view text) {
  BoardRecord record;
  EXPECT_TRUE(ParseBoardSentence(TypeOf(text), text, &record)) << text;
  return record;
}

// Each kind of sentence into its own record, and a failed checksum into none.
TEST(BoardParse, EverySentenceTypeGivesItsRecord) {
  struct Case {
    std::string body;
    size_t alternative;
  };
  // Wrapping a bare record in the variant gives its alternative's index, so the table needs no
  // hand-counted numbers.
  const auto index = [](auto record) { return BoardRecord(record).index(); };
  const Case cases[] = {
      {"$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", index(BoardNmeaSentence{})},
      {"$GLGSV,1,1,01,65,10,010,35", index(BoardNmeaSentence{})},
      {"$PQVRR,VEC,3,5,1.0,10.5,-2.25,3.0,0,0,0,0,0,0,1", index(VecSentence{})},
      {"$PQVRR,OBI,120000.00,12.34,123456", index(ObiSentence{})},
      {"$PQVRR,CPD,MOD,ROV,2", index(CpdReply{})},
      {"$PQVRR,NMO,A,1.0,1,GGA,1.0", index(NmoReply{})},
      {"$PQVRR,PEM,15", index(PemReply{})},
      {"$PQVRR,ANP,OWN,MYANT", index(AnpOwnReply{})},
      {"$PQVRR,REC,Y", index(RecReply{})},
      {"$PQVRR,NTR,MTP,MOUNT", index(NtrReply{})},
      {"$PQVRR,MDM,INI,OK", index(MdmReply{})},
      {"$PQVRR,DIP,ADD,host,PRT,2101", index(DipReply{})},
      {"$PQVRR,RDP,CHT,A,PDL,8", index(RdpReply{})},
  };
  for (const Case& c : cases) {
    const std::string good = WithChecksum(c.body);
    EXPECT_EQ(Parsed(good).index(), c.alternative) << c.body;
    std::string bad = good;
    // In a line ending in "*hh\r\n" the third character from the end is the last checksum digit;
    // choosing between '0' and '1' makes sure it really changes.
    bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
    BoardRecord record;
    EXPECT_FALSE(ParseBoardSentence(TypeOf(bad), bad, &record)) << c.body;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(record)) << c.body;
  }
  BoardRecord record;
  // The characters between '$' and '*' XOR to 0x32, so the 00 here would fail a checksum test.
  EXPECT_TRUE(ParseBoardSentence(kSentenceAck, "$PQVRR,ACK*00\r\n", &record));  // never checksum-tested
  EXPECT_EQ(std::get<AckReply>(record).acknowledged, 1);
  // The checksum is good here, so the refusal comes from the type having no parser.
  EXPECT_FALSE(ParseBoardSentence(kSentenceUnrecognised, WithChecksum("$GPXTE,A,A,0.1,L,N"), &record));
}

// The board's standard sentences and a plain NMEA receiver's go through one parser: the
// board's record is that parser's, read leniently.
TEST(BoardParse, StandardSentencesAreTheSharedNmeaParsersRecords) {
  for (const char* body :
       {"$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,3.7,0000",
        "$GPGSV,3,1,10,01,10,100,40,02,20,200,41.5,03,30,300,42,04,40,045,43",
        "$GNGSA,A,3,65,66,,,,,,,,,,,2.6,1.3,2.3", "$GPZDA,213121.50,07,04,2016,00,00"}) {
    const std::string text = WithChecksum(body);
    nmea::Record shared;
    ASSERT_EQ(nmea::ParseSentence(text, &shared, nmea::FieldReading::kLenient), nmea::Rejection::kNone);
    const BoardRecord parsed = Parsed(text);
    const nmea::Record& board = std::get<BoardNmeaSentence>(parsed).record;
    EXPECT_EQ(board.kind, shared.kind) << body;
    EXPECT_EQ(board.talker.Text(), shared.talker.Text()) << body;
    // Compares only which payload type was chosen; the GGA below checks values.
    EXPECT_EQ(board.payload.index(), shared.payload.index()) << body;
  }
  // Kept in a named variable because gga refers into it. Latitude 4404.1295864 is 44 degrees and
  // 4.1295864 minutes, about 44.068826 degrees.
  const BoardRecord parsed = Parsed(WithChecksum(
      "$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,3.7,0000"));
  const auto& gga = std::get<nmea::GgaRecord>(std::get<BoardNmeaSentence>(parsed).record.payload);
  EXPECT_EQ(gga.quality, 2);
  EXPECT_EQ(gga.position.latitude, 44 + 4.1295864 / 60);
}

// Parsing leaves the state alone; the apply step, whenever it runs, writes the record.
// A reply that names some values of a kept record changes only those.
TEST(BoardParse, ApplyWritesTheRecordAndKeepsWhatTheReplyDoesNotName) {
  ReplayPort port("");
  ReceiverState state(&port);
  const BoardRecord mode = Parsed(WithChecksum("$PQVRR,CPD,MOD,BAS,2"));
  const BoardRecord base = Parsed(WithChecksum("$PQVRR,CPD,POS,4807.0380,N,01131.0000,E,545.25"));
  EXPECT_EQ(state.published.rtk.Get(), RtkRecord{});
  EXPECT_FALSE(state.ReplyArrived(ReplyFlag::kRtk));

  // The position goes in before the mode, so a mode reply that replaced the whole record would
  // lose the base latitude, 48 + 7.038 / 60 = 48.1173.
  EXPECT_EQ(ApplyBoardRecord(state, base), DecodeResult::kDecoded);
  EXPECT_TRUE(state.ReplyArrived(ReplyFlag::kRtk));
  EXPECT_EQ(ApplyBoardRecord(state, mode), DecodeResult::kDecoded);
  const RtkRecord rtk = state.published.rtk.Get();
  EXPECT_EQ(rtk.mode, *CodeOfWord(kRtkModeWords, "BAS"));
  EXPECT_EQ(rtk.second, 2);
  EXPECT_DOUBLE_EQ(rtk.baseLatitude, 48 + 7.038 / 60);
  EXPECT_DOUBLE_EQ(rtk.baseHeight, 545.25);

  // The epoch: GGA into the working position, published only by VEC.
  EXPECT_EQ(
      ApplyBoardRecord(
          state, Parsed(WithChecksum("$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"))),
      DecodeResult::kDecoded);
  EXPECT_EQ(state.published.position.Get(), PositionRecord{});
  EXPECT_EQ(ApplyBoardRecord(state, Parsed(WithChecksum("$PQVRR,VEC,3,5,1.0,10.5,-2.25,3.0,0,0,0,0,0,0,1"))),
            DecodeResult::kPositionPublished);
  const PositionRecord p = state.published.position.Get();
  // The 8 satellites can only come from the GGA, while the fix mode follows the VEC, as the GGA's
  // quality was 1.
  EXPECT_EQ(p.satellitesUsed, 8);
  EXPECT_EQ(p.fixMode, kFixRtkFixed);
  // An empty record, such as a failed parse leaves, is accepted and reported as ignored.
  EXPECT_EQ(ApplyBoardRecord(state, BoardRecord{}), DecodeResult::kIgnored);
}

}  // namespace
}  // namespace receiver
