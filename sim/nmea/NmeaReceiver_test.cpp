/*
 * Checks the receiver from the outside: correction frames go into its port, epochs run on virtual
 * time, and the sentences that come out are split into fields and compared. A recording line
 * stands in for the terminal, and Rig steps a receiver one second at a time. The tests cover the
 * climb to RTK fixed and the fall back, which frames count as corrections, the two talker styles,
 * and the faults.
 */
#include "sim/nmea/NmeaReceiver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "corrections/Rtcm3TestFrames.h"
#include "sim/common/Nmea.h"
#include "sim/common/Rtcm3.h"

namespace sim::nmea {
namespace {

// Records what the receiver emits; noise is kept only as a byte total, apart from the sentences.
struct FakeLine : ReceiverLine {
  std::vector<std::string> sent;
  size_t noise = 0;
  std::vector<std::string> notes;
  void Send(const std::string& s) override { sent.push_back(s); }
  void SendNoise(size_t n) override { noise += n; }
  void Note(const std::string& n) override { notes.push_back(n); }
};

// Splits a sentence after checking its checksum. Field 0 is talker plus type, such as GNGGA, so in
// a GGA index 6 is the quality, 13 the correction age and 14 the station.
std::vector<std::string> Fields(const std::string& sentence) {
  std::string body;
  bool hasChecksum = false, ok = false;
  EXPECT_TRUE(SplitNmeaLine(sentence, &body, &hasChecksum, &ok)) << sentence;
  EXPECT_TRUE(hasChecksum && ok) << sentence;
  return SplitText(body, ',');
}

// Runs a receiver on virtual time: one epoch a second, with the given bytes written
// into its port just before each epoch.
class Rig {
 public:
  explicit Rig(ReceiverConfig config = {}) : receiver_(std::move(config), line_) {}
  // One epoch; returns its GGA's fields.
  std::vector<std::string> Second(const std::string& portBytes = {}) {
    // Bytes get the same time as the epoch that follows, hence an age of 0.0 when observations
    // came in this second.
    if (!portBytes.empty()) receiver_.Receive(portBytes, t_);
    // After each call the line holds the sentences of that one epoch, which the talker style test
    // reads directly.
    line_.sent.clear();
    receiver_.Epoch(t_, t_,
                    std::chrono::system_clock::time_point(std::chrono::seconds(1798972800 + (long)t_)));
    t_ += 1;
    // A sentence starts with the dollar sign and two talker letters, so the type begins at
    // position 3 whatever the talker is.
    for (const auto& s : line_.sent)
      if (s.compare(3, 3, "GGA") == 0) return Fields(s);
    return {};
  }
  FakeLine& Line() { return line_; }
  NmeaReceiver& Receiver() { return receiver_; }

 private:
  // Declared before the receiver, which keeps a reference to it from construction to destruction.
  FakeLine line_;
  NmeaReceiver receiver_;
  double t_ = 0;
};

const Ecef kBase{4330000.0, 567000.0, 4628000.0};
std::string StationFrame(uint16_t id = 42) { return Rtcm3Frame(Rtcm3StationMessage(id, kBase)); }
std::string Observations1004(uint16_t id = 42) { return Rtcm3Frame(Rtcm3EmptyObservationMessage(id, 1000)); }
std::string ObservationsMsm(int number, int id = 42) {
  return corrections::testing::Frame(
      corrections::testing::MsmPayload(number, id, 1000, {3, 8, 14}, {2, 16}, false));
}

TEST(NmeaReceiver, CorrectionsTakeTheSolutionToRtkFixedAndItFallsBackWhenTheyAge) {
  ReceiverConfig config;
  config.fixSeconds = 8;  // float after 2 s, fixed 6 s later
  config.ageLimitSeconds = 3;
  config.sbas = false;  // else the fix without corrections would go to SBAS, quality 2 too
  Rig rig(config);
  EXPECT_EQ(rig.Second()[6], "1");
  EXPECT_EQ(rig.Second()[13], "");  // no age without corrections
  std::vector<std::string> qualities;
  std::vector<std::string> gga;
  for (int i = 0; i < 12; ++i) {
    // The station message comes only every fifth second; in between the station stays known
    // because the observations keep arriving.
    gga = rig.Second((i % 5 == 0 ? StationFrame() : "") + Observations1004());
    // Records changes only, so the expected list states the order of the qualities and not how
    // long each one lasted.
    if (qualities.empty() || qualities.back() != gga[6]) qualities.push_back(gga[6]);
  }
  EXPECT_EQ(qualities, (std::vector<std::string>{"2", "5", "4"}));
  EXPECT_EQ(gga[13], "0.0");  // age: the observations came just before the epoch
  EXPECT_EQ(gga[14], "0042");
  // No more corrections: still in use while younger than the limit, then dropped.
  EXPECT_EQ(rig.Second()[13], "1.0");
  // These two epochs have ages 2 and 3, both within the limit of 3; the next one has age 4 and
  // drops the corrections.
  rig.Second();
  rig.Second();
  auto after = rig.Second();
  EXPECT_EQ(after[6], "1");
  EXPECT_EQ(after[13], "");
  // A new flow needs its station message again.
  EXPECT_EQ(rig.Second(Observations1004())[6], "1");
  // Station and observations in one burst are enough for DGNSS in the same epoch, as the frames
  // are handled in order.
  EXPECT_EQ(rig.Second(StationFrame() + Observations1004())[6], "2");
}

TEST(NmeaReceiver, OnlyWholeGoodFramesOfAStationAndItsObservationsCount) {
  std::string badStation = StationFrame();
  // Index 8 lies behind the three header bytes, so the damage is in the payload: the frame keeps
  // its length but its CRC no longer matches.
  badStation[8] ^= 0x10;
  // Ten bytes hold the header and the start of the payload, but no CRC.
  std::string halfFrame = StationFrame().substr(0, 10);
  struct Case {
    const char* name;
    std::string everySecond;
    const char* quality;
  } cases[] = {
      {"observations without a station", Observations1004(), "1"},
      {"a station without observations", StationFrame(), "1"},
      {"a station with a bad CRC", badStation + Observations1004(), "1"},
      {"half frames", halfFrame, "1"},
      {"observations of another station", StationFrame(42) + Observations1004(7), "1"},
      {"1004", StationFrame() + Observations1004(), "2"},
      {"GPS MSM4", StationFrame() + ObservationsMsm(1074), "2"},
      {"GLONASS MSM7", StationFrame() + ObservationsMsm(1087), "2"},
      {"Galileo MSM4", StationFrame() + ObservationsMsm(1094), "2"},
      {"BeiDou MSM7", StationFrame() + ObservationsMsm(1127), "2"},
      {"1012",
       StationFrame() + corrections::testing::Frame(
                            corrections::testing::LegacyObservationPayload(1012, 42, 5000, 2, false, 130)),
       "2"},
  };
  for (const auto& c : cases) {
    ReceiverConfig config;
    config.sbas = false;
    Rig rig(config);
    std::vector<std::string> gga;
    // Three epochs at 0, 1 and 2 s stay below the 5 s that the default of 20 s needs for RTK
    // float, so accepted corrections show as quality 2.
    for (int i = 0; i < 3; ++i) gga = rig.Second(c.everySecond);
    EXPECT_EQ(gga[6], c.quality) << c.name;
    if (std::string(c.quality) == "2") {
      EXPECT_EQ(gga[14], "0042") << c.name;
    }
  }
}

std::map<std::string, int> Count(const std::vector<std::string>& sentences) {
  std::map<std::string, int> n;
  // Skips the dollar sign and counts by talker and type together, for example GNRMC.
  for (const auto& s : sentences) ++n[s.substr(1, 5)];
  return n;
}

TEST(NmeaReceiver, TalkerStyles) {
  for (auto style : {TalkerStyle::kModern, TalkerStyle::kLegacy}) {
    ReceiverConfig config;
    config.style = style;
    Rig rig(config);
    for (int i = 0; i < 8; ++i) rig.Second();  // every band tracked by now
    auto sentences = rig.Line().sent;
    auto n = Count(sentences);
    std::set<std::string> talkers;
    std::set<std::string> gsaSystems, gsvSignals;
    std::set<int> gsvNumbers;
    for (const auto& s : sentences) {
      auto f = Fields(s);
      talkers.insert(f[0].substr(0, 2));
      std::string type = f[0].substr(2);
      if (type == "GSA") {
        // Name, two mode fields, twelve satellite slots and three DOPs make 18 fields; the modern
        // style adds the system id.
        EXPECT_EQ(f.size(), style == TalkerStyle::kModern ? 19u : 18u) << s;
        if (style == TalkerStyle::kModern) gsaSystems.insert(f[18]);
      }
      if (type == "GSV") {
        // Four leading fields come before groups of four per satellite. A signal id in the modern
        // style is the one field left over, and the integer division ignores it.
        size_t inSentence = (f.size() - 4) / 4;
        EXPECT_EQ((f.size() - 4) % 4, style == TalkerStyle::kModern ? 1u : 0u) << s;
        if (style == TalkerStyle::kModern) gsvSignals.insert(f[0].substr(0, 2) + f.back());
        for (size_t i = 0; i < inSentence; ++i) gsvNumbers.insert(std::stoi(f[4 + 4 * i]));
      }
    }
    for (const char* type : {"GGA", "RMC", "GSA", "GSV", "GST", "VTG", "ZDA", "GLL"}) {
      bool found = false;
      // Talkers differ between types and styles, so only the three letters after the talker are
      // compared.
      for (const auto& [key, count] : n) found |= key.substr(2) == type;
      EXPECT_TRUE(found) << type;
    }
    bool sbas = false, glonass = false;
    for (int number : gsvNumbers) {
      sbas |= number >= 33 && number <= 64;
      glonass |= number >= 65 && number <= 96;
    }
    EXPECT_TRUE(sbas);
    EXPECT_TRUE(glonass);
    if (style == TalkerStyle::kModern) {
      EXPECT_EQ(talkers, (std::set<std::string>{"GN", "GP", "GL", "GA", "GB"}));
      EXPECT_EQ(gsaSystems, (std::set<std::string>{"1", "2", "3", "4"}));
      // Two bands for every system; SBAS only on L1 C/A, inside GPS's.
      EXPECT_EQ(gsvSignals, (std::set<std::string>{"GP1", "GP6", "GL1", "GL3", "GA7", "GA2", "GB1", "GBB"}));
      EXPECT_EQ(n["GNRMC"], 1);
      // The RMC is the first sentence of an epoch, so index 0 selects it.
      EXPECT_EQ(Fields(sentences[0]).size(), 14u);  // RMC with mode and navigational status
    } else {
      EXPECT_EQ(talkers, std::set<std::string>{"GP"});
      EXPECT_EQ(n["GPGSA"], 1);
      EXPECT_EQ(Fields(sentences[0]).size(), 13u);  // RMC with mode only
      for (int number : gsvNumbers) EXPECT_LE(number, 96);
    }
  }
}

TEST(NmeaReceiver, Faults) {
  // Runs three epochs with corrections under the given faults and returns the number of sentences
  // and of noise bytes. The seed is the default in each run, so the runs can be compared.
  auto run = [](std::vector<std::string> specs) {
    ReceiverConfig config;
    for (const auto& spec : specs) {
      Fault f;
      std::string error;
      EXPECT_TRUE(ParseFault(spec, ReceiverFaultRules(), &f, &error)) << spec << error;
      config.faults.push_back(f);
    }
    FakeLine line;
    NmeaReceiver receiver(config, line);
    for (int i = 0; i < 3; ++i) {
      receiver.Receive(StationFrame() + Observations1004(), i);
      receiver.Epoch(i, i, std::chrono::system_clock::time_point(std::chrono::seconds(1798972800 + i)));
    }
    return std::make_pair(line.sent.size(), line.noise);
  };
  auto [normal, normalNoise] = run({});
  EXPECT_GT(normal, 30u);
  EXPECT_EQ(normalNoise, 0u);
  EXPECT_EQ(run({"silent"}).first, 0u);
  // A single epoch holds more than five sentences, so the cut falls in the middle of the first
  // one.
  EXPECT_EQ(run({"cut-after=5"}).first, 5u);
  auto [noisy, noise] = run({"noise=100"});
  // Noise goes between sentences and must neither replace nor remove any.
  EXPECT_EQ(noisy, normal);
  EXPECT_GT(noise, 0u);
  Fault f;
  std::string error;
  // A fault name that is not in the receiver's own rules has to be refused.
  EXPECT_FALSE(ParseFault("nak=GGA", ReceiverFaultRules(), &f, &error));
}

}  // namespace
}  // namespace sim::nmea
