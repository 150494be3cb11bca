/*
 * Runs literal tables, single station lines and a stored caster answer through the parser and
 * compares the resulting records. Parse gives each text a new parser and list, and MountPoints
 * flattens the list into one string, so a single comparison checks which stations were kept, how
 * many and in what order. The last test drives StationList directly, without a parser.
 */
#include "receiver/SourceTableParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/data/TestData.h"

namespace {

// The parser only refers to the list, so the list is declared first and its records outlive the
// parser.
StationList Parse(const std::string& text) {
  StationList list;
  SourceTableParser parser(list);
  parser.Reset();
  parser.FeedText(text);
  return list;
}

// A space follows each name, the last one too: two stations give "ONE TWO " and an empty list
// gives "".
std::string MountPoints(const StationList& list) {
  std::string names;
  for (int i = 0; i < list.Count(); ++i) names += list.Get(i)->mountPoint + " ";
  return names;
}

TEST(SourceTableParser, KeepsOnlyStationLinesBetweenStartAndEnd) {
  struct Case {
    const char* name;
    // A std::string rather than a C string, because the last case holds a zero byte and needs its
    // explicit length: 12 + 8 + 1 + 8 = 29 characters.
    std::string text;
    std::string mountPoints;
  };
  const Case cases[] = {
      {"three STR among CAS and NET",
       ",TBL\r\nSOURCETABLE 200 OK\r\nCAS;caster;2101\r\nSTR;ONE;a\r\nNET;net;x\r\nSTR;TWO;b\r\n"
       "STR;THREE;c\r\nENDSOURCETABLE\r\n",
       "ONE TWO THREE "},
      {"no SOURCETABLE line", "STR;ONE;a\r\nENDSOURCETABLE\r\n", ""},
      {"lines after the end are ignored", "SOURCETABLE 200 OK\r\nSTR;ONE\r\nENDSOURCETABLE\r\nSTR;LATE\r\n",
       "ONE "},
      {"a second table after the end is read again",
       "SOURCETABLE\nSTR;ONE\nENDSOURCETABLE\nSOURCETABLE\nSTR;TWO\nENDSOURCETABLE\n", "ONE TWO "},
      {"end line missing: the table is read to its last line", "SOURCETABLE\r\nSTR;ONE\r\nSTR;TWO\r\n",
       "ONE TWO "},
      {"a last line without LF is not used", "SOURCETABLE\r\nSTR;ONE\r\nSTR;TWO", "ONE "},
      {"LF-only line ends", "SOURCETABLE\nSTR;ONE\nSTR;TWO\n", "ONE TWO "},
      {"text stops at a zero byte", std::string("SOURCETABLE\nSTR;ONE\n\0STR;TWO\n", 29), "ONE "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MountPoints(Parse(c.text)), c.mountPoints);
  }
}

TEST(SourceTableParser, ParsesEveryStationField) {
  // The line has 19 fields. "9600" is the 18th and "extra" must be ignored; the commas inside the
  // fifth field do not separate anything.
  const StationRecord r = ParseStationLine(
      "STR;MOUNT1;Ident;RTCM "
      "3.2;1004(1),1006(10);2;GPS+GLO;NET1;DEU;48.10;-11.5;1;0;GEN;none;B;N;9600;extra");
  EXPECT_EQ(r.distance, 0);
  EXPECT_EQ(r.mountPoint, "MOUNT1");
  EXPECT_EQ(r.identifier, "Ident");
  EXPECT_EQ(r.format, "RTCM 3.2");
  EXPECT_EQ(r.formatDetails, "1004(1),1006(10)");
  EXPECT_EQ(r.carrier, 2);
  EXPECT_EQ(r.navSystem, "GPS+GLO");
  EXPECT_EQ(r.network, "NET1");
  EXPECT_EQ(r.country, "DEU");
  EXPECT_DOUBLE_EQ(r.latitude, 48.10);
  EXPECT_DOUBLE_EQ(r.longitude, -11.5);
  EXPECT_EQ(r.nmea, 1);
  EXPECT_EQ(r.solution, 0);
  EXPECT_EQ(r.generator, "GEN");
  EXPECT_EQ(r.compression, "none");
  EXPECT_EQ(r.authentication, "B");
  EXPECT_EQ(r.fee, "N");
  EXPECT_EQ(r.bitrate, 9600);
}

TEST(SourceTableParser, ShortLinesAndOverlongValues) {
  // Four fields only: the loop stops at the end of "FMT", and fields 5 to 18 keep the record's
  // defaults.
  const StationRecord few = ParseStationLine("STR;M;Id;FMT");
  EXPECT_EQ(few.identifier, "Id");
  EXPECT_EQ(few.format, "FMT");
  EXPECT_EQ(few.formatDetails, "");
  EXPECT_EQ(few.carrier, 0);
  EXPECT_EQ(few.bitrate, 0);

  // Texts are cut to their size minus one, never inside a character; numbers read as the
  // C library reads them (leading digits), and an out-of-range integer is clamped.
  const std::string longName(150, 'x');
  // The identifier is 99 letters plus a two-byte character, 101 bytes in all. A cut at 100 would
  // split that character, so 99 bytes remain. "2x" and "12.5abc" check that reading stops at the
  // first character that does not fit.
  const StationRecord cut = ParseStationLine("STR;" + longName + ";" + std::string(99, 'a') + "\xC3\xA9" +
                                             ";F;D;2x;N;W;GERMANY;  12.5abc;1e1;99999999999;-3");
  EXPECT_EQ(cut.mountPoint, std::string(100, 'x'));
  EXPECT_EQ(cut.identifier, std::string(99, 'a'));
  EXPECT_EQ(cut.carrier, 2);
  EXPECT_EQ(cut.country, "GERMA");
  EXPECT_DOUBLE_EQ(cut.latitude, 12.5);
  EXPECT_DOUBLE_EQ(cut.longitude, 10.0);
  EXPECT_EQ(cut.nmea, INT32_MAX);
  EXPECT_EQ(cut.solution, -3);

  // A line longer than the line buffer is cut at 1023 characters before it is parsed.
  const StationList list = Parse("SOURCETABLE\nSTR;M;" + std::string(2000, 'i') + ";FMT\n");
  // Stops the test here on a wrong count, since Get returns nullptr for an empty list.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0)->identifier, std::string(100, 'i'));
  // "STR;M;" takes 6 of the 1023 characters, so 1017 of the letters fit and ";FMT" is lost before
  // the line is parsed.
  EXPECT_EQ(list.Get(0)->format, "");
}

// Text that ends inside a line (the caster fell silent, the text hit its bound) ends
// with a record cut off in the middle: it is not a station.
TEST(SourceTableParser, ALineWithoutItsEndIsNotAStation) {
  // The second tail ends in CR, which does not end a line, and the third is a bare "STR", which
  // would count as a station line if a line feed followed.
  for (const char* tail : {"STR;B;Tw", "STR;B;Two;RTCM 3.2;;2;GPS;N;DEU;48;11;1\r", "STR"}) {
    SCOPED_TRACE(tail);
    const StationList list = Parse(std::string("SOURCETABLE\r\nSTR;A;One\r\n") + tail);
    EXPECT_EQ(MountPoints(list), "A ");
  }
}

TEST(SourceTableParser, RealCasterAnswer) {
  const StationList list = Parse(testdata::Read("gpsd/ntrip_sourcetable.log"));
  EXPECT_EQ(MountPoints(list), "VRS_3_2G MAC_3_2G FKP_3_2G EPS ");
  const StationRecord* first = list.Get(0);
  // The calls below dereference this pointer, so an empty list has to end the test here.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->identifier, "SAPOS_VRS_3");
  EXPECT_EQ(first->format, "RTCM3.1");
  EXPECT_EQ(first->carrier, 2);
  EXPECT_EQ(first->navSystem, "GPS+GLO");
  EXPECT_EQ(first->country, "DEU");
  EXPECT_DOUBLE_EQ(first->latitude, 52.48);
  EXPECT_DOUBLE_EQ(first->longitude, 13.30);
  EXPECT_EQ(first->nmea, 1);
  EXPECT_EQ(first->solution, 1);
  EXPECT_EQ(first->authentication, "B");
  EXPECT_EQ(first->fee, "Y");
  EXPECT_EQ(first->bitrate, 2000);
  EXPECT_EQ(list.Get(1)->formatDetails.size(), 100u);  // the MAC line's details are longer
}

TEST(StationList, GetClampsIndexAndCopyOutReportsEmpty) {
  StationList list;
  StationRecord out;
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.CopyOut(0, &out), 0);
  for (const char* name : {"A", "B", "C"}) {
    // Declared inside the loop, so each record starts from the defaults with just its name set.
    StationRecord r;
    r.mountPoint = name;
    list.Append(r);
  }
  EXPECT_EQ(list.Count(), 3);
  // With three records, -1 is clamped to index 0, while 3 and 1000 are clamped to index 2.
  EXPECT_EQ(list.Get(-1)->mountPoint, "A");
  EXPECT_EQ(list.Get(1)->mountPoint, "B");
  EXPECT_EQ(list.Get(3)->mountPoint, "C");
  EXPECT_EQ(list.Get(1000)->mountPoint, "C");
  // Asserted because out is still blank if nothing was copied, which would make the next check
  // meaningless.
  ASSERT_EQ(list.CopyOut(-5, &out), 1);
  EXPECT_EQ(out.mountPoint, "A");
  // After Clear the list answers as a new one does: count 0 and no record, with no index left to
  // clamp to.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Get(0), nullptr);
}

}  // namespace
