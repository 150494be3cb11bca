/*
 * Runs LineLogPort over a scripted port to check two things at once: the caller of Read gets the
 * bytes and results unchanged, and the log gets the expected masked pieces. Each case lists the
 * reads, the pieces the log must receive and the fragments that must not appear in them. Empty
 * reads stand between the pieces because a read without bytes is what makes the port log an
 * unfinished line.
 */
#include "receiver/LineLogPort.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace receiver {
namespace {

enum class LogChange { kNone, kSet, kClear };

// A port whose reads hand out scripted pieces; an empty piece is a read that timed out
// with nothing, and a failing read returns 0.
struct ScriptedRead {
  std::string bytes;
  int result = 1;
  LogChange logChange = LogChange::kNone;  // applied just before this read
};

class ScriptedPort : public SerialPort {
 public:
  explicit ScriptedPort(const std::vector<ScriptedRead>& reads) : reads_(reads.begin(), reads.end()) {}
  int Read(void* buffer, uint32_t count, uint32_t* read, uint32_t) override {
    // Each call uses up one scripted read, so a test may not read more often than its script is
    // long.
    const ScriptedRead next = reads_.front();
    reads_.pop_front();
    EXPECT_LE(next.bytes.size(), count);
    next.bytes.copy(static_cast<char*>(buffer), next.bytes.size());
    *read = static_cast<uint32_t>(next.bytes.size());
    return next.result;
  }

 private:
  std::deque<ScriptedRead> reads_;
};

TEST(LineLogPort, MasksSecretsOfALineReadInPiecesAndPassesEveryByteOn) {
  // A line whose 4096th byte is the middle of the PIN value.
  const std::string head = "$PQVRR,MDM,ON,";
  // The head has 14 characters and ",PIN,73" has 7, so the filler is 4075 long and the first 4096
  // bytes end between "73" and "19". The first logged piece must then end in "***", and the second
  // must drop the "19" and begin at ",PTC,1".
  const std::string filler(4096 - head.size() - std::string(",PIN,73").size(), 'f');
  struct Case {
    const char* name;
    bool logAtStart;
    std::vector<ScriptedRead> reads;
    std::vector<std::string> logged;
    std::vector<std::string> secrets;  // never in the log, whole or in part
  };
  const Case cases[] = {
      {"cut after the key, then inside the values by time-outs and a failed read",
       true,
       {{"$PQVRR,MDM,INIT,PIN,"},
        {""},
        {"73"},
        {"", 0},
        {"19,PTC,1,LGN,ab"},
        {""},
        {"cd,PWD,hun*"},
        {""},
        {"ter2*5A\r"},
        {""},
        {"\n$PQVRR,ACK\r\n"}},
       {"$PQVRR,MDM,INIT,PIN,", "***", ",PTC,1,LGN,***", ",PWD,***", "*5A", "$PQVRR,ACK"},
       {"73", "19", "ab", "cd", "hun", "ter2"}},
      {"cut inside the key and inside a keyed value",
       true,
       {{"$PQVRR,MDM,ON,PI"}, {""}, {"N,7319,PW"}, {""}, {"D:hun"}, {""}, {"ter2,PTC,1\r\n"}},
       {"$PQVRR,MDM,ON,", "PIN,***,", "PWD:***", ",PTC,1"},
       {"73", "19", "hun", "ter2"}},
      {"4096 bytes without LF end inside the value",
       true,
       {{head + filler + ",PIN,7319,PTC,1\r\n"}},
       {head + filler + ",PIN,***", ",PTC,1"},
       {"73", "19"}},
      {"a log set in the middle of a line starts with the next line",
       false,
       {{"$PQVRR,MDM,ON,PIN,"}, {"7319,PTC,1\r\n$PQVRR,ACK\r\n", 1, LogChange::kSet}},
       {"$PQVRR,ACK"},
       {"73", "19"}},
      {"a log cleared and set again in the middle of a line",
       true,
       {{"$PQVRR,MDM,ON,PIN,"},
        {""},
        {"73", 1, LogChange::kClear},
        {""},
        {"19,PTC,1\r\n$PQVRR,ACK\r\n", 1, LogChange::kSet}},
       {"$PQVRR,MDM,ON,PIN,", "$PQVRR,ACK"},
       {"73", "19"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPort port(c.reads);
    std::vector<std::string> logged;
    LineLog log([&](LineDirection direction, std::string_view line) {
      EXPECT_EQ(direction, LineDirection::Received);
      // The view is valid only during the call, so the piece is copied.
      logged.emplace_back(line);
    });
    LineLogPort logPort(port);
    if (c.logAtStart) logPort.SetLog(&log);

    std::string sent, passed;
    for (const ScriptedRead& r : c.reads) {
      // The change comes between two reads, so the port notices it in the read that follows, when
      // it may already be in the middle of a line.
      if (r.logChange != LogChange::kNone) logPort.SetLog(r.logChange == LogChange::kSet ? &log : nullptr);
      sent += r.bytes;
      // Larger than the longest scripted read, so in the 4096-byte case the cut comes from the
      // port's own piece limit and not from the size of the read.
      char buffer[8192];
      uint32_t got = 0;
      EXPECT_EQ(logPort.Read(buffer, sizeof buffer, &got, 10), r.result);
      passed.append(buffer, got);
    }
    EXPECT_EQ(passed, sent);  // the reader gets every byte as it came
    EXPECT_EQ(logged, c.logged);
    for (const std::string& line : logged) {
      for (const std::string& secret : c.secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace receiver
