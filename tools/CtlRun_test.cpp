// ombrel-ctl run in-process against a scripted receiver on a pseudo-terminal.
#include "tools/CtlRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "nmea/NmeaLinePlayer.h"
#include "receiver/BoardReceiverTestPeers.h"
#include "tests/data/TestData.h"
#include "tools/CtlOperations.h"

namespace tools {
namespace {

using receiver::testing::PtyPeer;
using receiver::testing::Reply;
using receiver::testing::WithChecksum;

// The -1 is none of the three exit constants, so a run whose status was never stored fails every
// comparison with them.
struct CtlRun {
  int status = -1;
  std::string out, err;
};

// Runs ombrel-ctl with args; `input` is its standard input.
CtlRun Ctl(const std::vector<std::string>& args, const std::string& input = "") {
  // open_memstream allocates both buffers and grows them as RunCtl writes. The pointers and sizes
  // are valid only after a flush or close, and the caller frees the buffers.
  char* outBuffer = nullptr;
  char* errBuffer = nullptr;
  size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outBuffer, &outSize);
  std::FILE* err = open_memstream(&errBuffer, &errSize);
  // fmemopen takes a writable pointer and does not copy, so the stream reads from this local
  // string, which has to outlive it. Empty input uses /dev/null instead, because a zero-length
  // fmemopen may fail; either way the program sees an immediate end of file.
  std::string inputCopy = input;
  std::FILE* in =
      input.empty() ? std::fopen("/dev/null", "r") : fmemopen(inputCopy.data(), inputCopy.size(), "r");
  CtlRun run;
  // The scripted board answers commands and sends nothing unasked: it is opened as the
  // board, without listening first.
  std::vector<std::string> withKind = args;
  // A test that names a receiver kind itself keeps it. Otherwise the pair goes in front of all
  // other words, so {"--port"} becomes {"--receiver", "board", "--port"} and still ends in an
  // option that lacks its value.
  if (std::find(args.begin(), args.end(), "--sirf") == args.end() &&
      std::find(args.begin(), args.end(), "--receiver") == args.end())
    withKind.insert(withKind.begin(), {"--receiver", "board"});
  run.status = RunCtl(withKind, out, err, in);
  // Closing comes before the copies below, because it flushes the last bytes and settles
  // outBuffer, errBuffer and their sizes.
  std::fclose(out);
  std::fclose(err);
  std::fclose(in);
  run.out.assign(outBuffer, outSize);
  run.err.assign(errBuffer, errSize);
  std::free(outBuffer);
  std::free(errBuffer);
  return run;
}

// A receiver that keeps its elevation mask and answers the modem query with secrets.
class Receiver {
 public:
  // The script captures this, so the object has to stay where it was built; the mutex member
  // already rules out copying and moving it.
  Receiver() {
    peer_.SetScript([this](const std::string& line) { return Answer(line); });
  }
  // Puts the port and a reply wait of 300 in front of the operation and its arguments, so a test
  // passes only the words it is about.
  std::vector<std::string> Args(std::vector<std::string> rest) const {
    std::vector<std::string> args = {"--reply-wait", "300", "--port", peer_.SlavePath()};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
  }
  std::vector<std::string> Lines() const { return peer_.Lines(); }
  PtyPeer& Peer() { return peer_; }

 private:
  // Maps one received line to its replies. Exact and narrow matches come first and the general
  // "$PQVRS" acknowledgement near the end; an empty list leaves the line unanswered. The lock
  // covers the whole lookup because mask_ is both read and replaced here.
  std::vector<Reply> Answer(const std::string& line) {
    std::lock_guard<std::mutex> guard(mutex_);
    const std::string ack = WithChecksum("$PQVRR,ACK");
    if (line == "$PQVRQ,PRT") return {{WithChecksum("$PQVRR,PRT,A,7")}};
    if (line == "$PQVRQ,NPT") return {{WithChecksum("$PQVRR,NPT,1,0")}};
    if (line == "$PQVRQ,PEM") return {{WithChecksum("$PQVRR,PEM," + mask_)}};
    if (line.starts_with("$PQVRS,PEM,")) {
      // Refused before the assignment below, so the mask in force survives a NAK.
      if (line == "$PQVRS,PEM,99") return {{WithChecksum("$PQVRR,NAK")}};
      // The prefix "$PQVRS,PEM," is 11 characters long, so "$PQVRS,PEM,12" stores "12" and the
      // next PEM query answers "$PQVRR,PEM,12".
      mask_ = line.substr(11);
      return {{ack}};
    }
    if (line == "$PQVRQ,MDM")
      return {{WithChecksum("$PQVRR,MDM,ON,PIN,4321,PTC,1,APN,inet,LGN,bob,PWD,hunter2")}};
    // Two separate replies: the command is acknowledged first and the outcome of the load follows
    // on its own.
    if (line == "$PQVRS,NTR,LOD") return {{ack}, {WithChecksum("$PQVRR,NTR,OK"), 10}};
    // The table spans several lines and carries no checksum: one header sentence, then the
    // caster's text from SOURCETABLE to ENDSOURCETABLE with a single STR entry.
    if (line == "$PQVRQ,NTR,TBL") {
      return {
          {"$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;MOUNT1;Berlin;RTCM "
           "3.2;1004;2;GPS;NET;DEU;52.5;13.4;1;0;"
           "gen;none;B;N;9600\r\nENDSOURCETABLE\r\n"}};
    }
    // Has to stay below the specific set commands; placed above them it would acknowledge the mask
    // of 99 and never store a new one.
    if (line.starts_with("$PQVRS")) return {{ack}};
    return {};
  }

  // Guards mask_.
  std::mutex mutex_;
  std::string mask_ = "10";
  PtyPeer peer_;
};

// The parse throws unless the output is exactly one JSON value, so stray text around the object
// fails the test as well.
nlohmann::json Json(const CtlRun& run) { return nlohmann::json::parse(run.out); }

// The three runs open the same scripted receiver one after another, so the query can read 12 only
// if the first run's command really reached it.
TEST(OmbrelCtl, SetThenQueryPrintsTheValueAndExitsByResult) {
  Receiver receiver;
  const CtlRun set = Ctl(receiver.Args({"SetElevationMask", "12"}));
  EXPECT_EQ(set.status, kCtlExitSuccess) << set.err;
  EXPECT_EQ(set.out, "{\"operation\":\"SetElevationMask\",\"result\":1}\n");
  const CtlRun query = Ctl(receiver.Args({"QueryElevationMask"}));
  EXPECT_EQ(query.status, kCtlExitSuccess) << query.err;
  EXPECT_EQ(query.out, "{\"operation\":\"QueryElevationMask\",\"result\":1,\"degrees\":12}\n");
  // A NAK is an answer, not a usage error: the JSON object is still printed, with result 0, and
  // the exit status is 1.
  const CtlRun refused = Ctl(receiver.Args({"SetElevationMask", "99"}));
  EXPECT_EQ(refused.status, kCtlExitFailure);
  EXPECT_EQ(Json(refused)["result"], 0);
}

// A leading minus must be taken as part of a number, not as an option. The line carries degrees
// and minutes with a hemisphere letter: -33.5 is 33 degrees 30 minutes south, "3330.0000000,S",
// and 151.25 is 151 degrees 15 minutes east, "15115.0000000,E".
TEST(OmbrelCtl, SendsTheExactLineAndReadsNegativeNumbers) {
  Receiver receiver;
  const CtlRun run = Ctl(receiver.Args({"SetBasePosition", "-33.5", "151.25", "20"}));
  EXPECT_EQ(run.status, kCtlExitSuccess) << run.err;
  const std::vector<std::string> lines = receiver.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "$PQVRS,POS,3330.0000000,S,15115.0000000,E,20.000000"),
            lines.end());
  // Closing leaves the output on: no all-off line.
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("$PQVRS,NME,ALL")) << line;
}

// Covers both directions of a secret: printed as "***" unless --show-secrets is given, and read
// from standard input where the argument is "-". The login counts as a secret too, while the APN
// prints as it is.
TEST(OmbrelCtl, SecretsAreMaskedUnlessAskedForAndCanComeFromStandardInput) {
  Receiver receiver;
  const CtlRun masked = Ctl(receiver.Args({"QueryGprsParameters"}));
  EXPECT_EQ(masked.out,
            "{\"operation\":\"QueryGprsParameters\",\"result\":1,\"pin\":\"***\",\"apn\":\"inet\",\"login\":"
            "\"***\","
            "\"password\":\"***\"}\n");
  // The flag goes ahead of the other options, since everything after the operation's name belongs
  // to the operation.
  std::vector<std::string> args = {"--show-secrets"};
  for (const std::string& arg : receiver.Args({"QueryGprsParameters"})) args.push_back(arg);
  const CtlRun shown = Ctl(args);
  EXPECT_EQ(Json(shown)["password"], "hunter2");
  EXPECT_EQ(Json(shown)["pin"], "4321");

  // Each "-" takes one line of input in argument order: "1234" becomes the PIN and "s3cret" the
  // password. The login is given in place, which a secret argument also allows.
  const CtlRun fromInput =
      Ctl(receiver.Args({"SetGprsParameters", "-", "inet", "bob", "-"}), "1234\ns3cret\n");
  EXPECT_EQ(fromInput.status, kCtlExitSuccess) << fromInput.err;
  const std::vector<std::string> lines = receiver.Lines();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "$PQVRS,MDM,PAR,PIN,1234,PTC,1,APN,inet,LGN,bob,PWD,s3cret"),
      lines.end());
  // With no input text Ctl connects /dev/null, so the "-" meets the end of file; a missing secret
  // counts as a usage error.
  const CtlRun noInput = Ctl(receiver.Args({"SetGprsParameters", "1", "inet", "bob", "-"}));
  EXPECT_EQ(noInput.status, kCtlExitUsage);
}

// The scripted STR line is split at its semicolons: MOUNT1 is the second field, carrier 2 the
// sixth, latitude 52.5 the tenth and bitrate 9600 the eighteenth. Numeric fields must come out as
// JSON numbers, not as text.
TEST(OmbrelCtl, LoadSourceTablePrintsTheStations) {
  Receiver receiver;
  const CtlRun run = Ctl(receiver.Args({"LoadSourceTable"}));
  ASSERT_EQ(run.status, kCtlExitSuccess) << run.err;
  const nlohmann::json json = Json(run);
  EXPECT_EQ(json["count"], 1);
  EXPECT_EQ(json["stations"][0]["mountPoint"], "MOUNT1");
  EXPECT_EQ(json["stations"][0]["carrier"], 2);
  EXPECT_EQ(json["stations"][0]["latitude"], 52.5);
  EXPECT_EQ(json["stations"][0]["bitrate"], 9600);
}

TEST(OmbrelCtl, RecordCopiesWaitForTheNextEpoch) {
  Receiver receiver;
  // The receiver publishes an epoch a little after Open has finished.
  receiver.Peer().Send(
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
      "$PQVRR,VEC,0,0,0.0,3.0,4.0,0.0,0,0,0,0,0,0,0\r\n",
      1500);
  // The length comes from the VEC components 3, 4 and 0: the square root of 9 + 16 is 5. It prints
  // as 5.0 here, where JsonNumber would print 5.
  const CtlRun run = Ctl(receiver.Args({"GetBaselineLength"}));
  EXPECT_EQ(run.status, kCtlExitSuccess) << run.err;
  EXPECT_EQ(run.out, "{\"operation\":\"GetBaselineLength\",\"result\":1,\"metres\":5.0}\n");
}

// Each case must leave standard output empty, so that a script never takes a usage error for a
// result. /dev/null is no receiver: a run that got past its arguments would exit 1, not 2.
TEST(OmbrelCtl, UsageErrorsAreClearAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--port", "/dev/null", "NoSuchOperation"}, "unknown operation \"NoSuchOperation\""},
      {{"--port", "/dev/null", "SetElevationMask", "12x"},
       "argument degrees: \"12x\" is not a 32-bit integer"},
      {{"--port", "/dev/null", "SetElevationMask"}, "expects 1 argument, got 0"},
      {{"--port", "/dev/null", "SetBasePosition", "1", "2", "nan"},
       "argument height: \"nan\" is not a decimal number"},
      {{"--port", "/dev/null", "SetSbas", "maybe"}, "argument on: \"maybe\" is not on or off"},
      {{"SetElevationMask", "12"}, "--port PATH is needed"},
      {{"--port"}, "--port needs a value"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--port", "/dev/null"}, "no operation given"},
      {{"--reply-wait", "soon", "--list"}, "is not a number of milliseconds"},
  };
  // Only a part of each message is compared, so the wording around it may change. In the last case
  // the bad --reply-wait value wins over the --list that follows it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CtlRun run = Ctl(c.args);
    EXPECT_EQ(run.status, kCtlExitUsage);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// The listing and the help need no port. The absent receiver shows the opposite case: valid
// arguments, but nothing to talk to.
TEST(OmbrelCtl, ListHelpAndAnAbsentReceiver) {
  const CtlRun list = Ctl({"--list"});
  EXPECT_EQ(list.status, kCtlExitSuccess);
  // The leading and trailing line breaks tie the match to a whole line, so extra words on it or a
  // changed argument type fail the test.
  EXPECT_NE(list.out.find("\nSetBasePosition latitude:number longitude:number height:number\n"),
            std::string::npos);
  EXPECT_NE(list.out.find("\nSetGprsParameters pin:secret apn:text login:secret password:secret\n"),
            std::string::npos);
  EXPECT_NE(list.out.find("\nGetPosition   (waits for the next epoch)\n"), std::string::npos);
  // One line for each operation and nothing else: a heading or a wrapped entry would upset the
  // count.
  size_t lines = 0;
  for (char c : list.out) lines += c == '\n';
  EXPECT_EQ(lines, CtlOperations().size());

  const CtlRun help = Ctl({"--help"});
  EXPECT_EQ(help.status, kCtlExitSuccess);
  EXPECT_NE(help.out.find("Usage: ombrel-ctl"), std::string::npos);

  // A missing device still yields a JSON object with result 0, so a caller can parse the output;
  // the reason goes to the error stream.
  const CtlRun absent = Ctl({"--port", "/nonexistent/ttyOMBREL", "QueryElevationMask"});
  EXPECT_EQ(absent.status, kCtlExitFailure);
  EXPECT_EQ(Json(absent)["result"], 0);
  EXPECT_NE(absent.err.find("no receiver answered"), std::string::npos);
  EXPECT_NE(absent.err.find("/nonexistent/ttyOMBREL does not exist"), std::string::npos) << absent.err;
}

TEST(OmbrelCtl, EveryOperationOfTheReceiverIsInTheTableInItsOrder) {
  // The operations as the interface declares them; Open and Close are ombrel-ctl's own steps.
  std::ifstream header(OMBREL_SOURCE_DIR "/receiver/GnssReceiver.h");
  // Stops at once if the header cannot be opened; otherwise the empty text would show up as a
  // confusing mismatch of the two lists.
  ASSERT_TRUE(header);
  std::stringstream text;
  text << header.rdbuf();
  const std::string declarations = text.str();
  // Matches only "virtual int Name(" with single spaces on one line. An operation declared with
  // another return type or another layout would not be picked up.
  const std::regex operation(R"(virtual int (\w+)\()");
  std::vector<std::string> declared;
  for (auto it = std::sregex_iterator(declarations.begin(), declarations.end(), operation);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (name != "Open" && name != "Close") declared.push_back(name);
  }
  std::vector<std::string> table;
  for (const Operation& entry : CtlOperations()) {
    table.emplace_back(entry.name);
    // Comparing addresses demands the very entry of the table, so two entries with the same name
    // could not both pass.
    EXPECT_EQ(FindOperation(entry.name), &entry) << entry.name;
  }
  // Comparing the vectors catches a missing, an extra and a misplaced operation alike.
  EXPECT_EQ(table, declared);
}

// A plain NMEA receiver, found by listening: GetPosition and GetSatellites print the
// board's JSON; an operation of the board's protocol is refused with a clear error.
TEST(OmbrelCtl, APlainNmeaReceiverAnswersThePositionAndRefusesTheBoardsOperations) {
  using namespace std::chrono_literals;
  // The player stands in for the device during all three runs below, so it has to outlive them.
  nmea::testing::NmeaLinePlayer player(testdata::Read("gpsd/skytraq-dgps.log"), 9600, 200ms);
  std::vector<std::string> autoArgs = {"--receiver", "auto", "--port", player.SlavePath(), "GetPosition"};
  const CtlRun fix = Ctl(autoArgs);
  ASSERT_EQ(fix.status, kCtlExitSuccess) << fix.err;
  const auto json = Json(fix);
  EXPECT_EQ(json["result"], 1);
  for (const char* key : {"latitude", "longitude", "altitude", "satellitesUsed", "fixMode", "utc"})
    EXPECT_TRUE(json["position"].contains(key)) << key << " in " << fix.out;
  EXPECT_NEAR(json["position"]["latitude"].get<double>(), 44.0688, 1e-3);
  const CtlRun sky = Ctl({"--receiver", "nmea", "--port", player.SlavePath(), "GetSatellites"});
  ASSERT_EQ(sky.status, kCtlExitSuccess) << sky.err << sky.out;
  // A single match is enough. The strict bounds accept ids 401 to 463.
  bool beidou = false;
  const auto skyJson = Json(sky);
  for (const auto& s : skyJson["satellites"]) beidou |= s["id"].get<int>() > 400 && s["id"].get<int>() < 464;
  EXPECT_TRUE(beidou) << sky.out;  // BeiDou 214 as 414, as gpsd numbers it
  // The operation exists, but this kind of receiver cannot perform it, so the run fails with
  // status 1 and a result of 0 instead of a usage error.
  const CtlRun refused = Ctl({"--receiver", "nmea", "--port", player.SlavePath(), "QueryElevationMask"});
  EXPECT_EQ(refused.status, kCtlExitFailure);
  EXPECT_EQ(Json(refused)["result"], 0);
  EXPECT_NE(refused.err.find("QueryElevationMask needs the survey board's commands"), std::string::npos)
      << refused.err;
  EXPECT_EQ(Ctl({"--receiver", "bogus", "--port", "x", "GetPosition"}).status, kCtlExitUsage);
}

}  // namespace
}  // namespace tools
