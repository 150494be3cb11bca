// The computer link's profiles: saved and read back with the password protected, the
// profile to reconnect at start, and when to fall back and come back; every kind with its
// times round trip, and a file of the older shape reads the defaults.
#include "links/CorrectionProfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "links/LinksTestSupport.h"

namespace links {
namespace {

// Checks the profiles from the saved file up to the calls made on the link. The file tests give
// themselves a device root, write through one CorrectionProfileList or by hand, and read through a
// new list, so that what they compare has come from disk. The others need no file: they build
// profiles in memory, record the calls on a fake link, or pass made-up times to FallbackPolicy.
// FileText() returns the raw bytes, unchanged by any newline conversion, for looking at what was
// really stored.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The password is set after parsing, so it needs no place in the URL. The parsed spec is read
// unchecked, so `mount` must leave the URL valid.
CorrectionProfile Profile(const std::string& name, const std::string& mount, const std::string& password) {
  CorrectionProfile p;
  p.name = name;
  p.source = *corrections::ParseSourceUrl("ntrip://rover@caster.example:2102/" + mount).spec;
  p.source.password = password;
  return p;
}

TEST(CorrectionProfiles, TwoMountPointsOfOneCasterAreTwoProfilesAndThePasswordIsNeverInClear) {
  // The root must exist before any list is made, as the list's file is looked for under it.
  testing::OwnDeviceRoot root;
  {
    // The inner scope ends this list before the file is looked at, and the profiles are read back
    // by another one.
    CorrectionProfileList list;
    CorrectionProfile a = Profile("Work RTK", "RTK1", "pa55word");
    a.sendGga = true;
    a.fallback = "Work DGPS";
    a.fallbackSeconds = 30;
    a.lastUsed = true;
    a.reconnectAtStart = true;
    EXPECT_TRUE(list.AddOrUpdate(a));
    EXPECT_TRUE(list.AddOrUpdate(Profile("Work DGPS", "DGPS", "pa55word")));
    // The refused profile must leave no trace either: the list read back below has exactly two
    // entries.
    EXPECT_FALSE(list.AddOrUpdate(Profile("bad;name", "X", ""))) << "a ';' would break the file's shape";
  }
  const std::string text = FileText(root / "corrections_profiles.txt");
  EXPECT_EQ(text.find("pa55word"), std::string::npos) << text;
  // The file keeps one line per field with the profiles side by side, so the two mount points
  // share a line. This is why a ";" inside a value would shift the profiles after it.
  EXPECT_NE(text.find("RTK1;DGPS"), std::string::npos) << text;

  CorrectionProfileList again;
  const std::vector<CorrectionProfile> profiles = again.Entries();
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].name, "Work RTK");
  EXPECT_EQ(profiles[0].source.host, "caster.example");
  EXPECT_EQ(profiles[0].source.port, 2102);
  EXPECT_EQ(profiles[0].source.mountPoint, "RTK1");
  EXPECT_EQ(profiles[0].source.user, "rover");
  EXPECT_EQ(profiles[0].source.password, "pa55word");
  EXPECT_TRUE(profiles[0].sendGga);
  EXPECT_EQ(profiles[0].fallback, "Work DGPS");
  EXPECT_EQ(profiles[0].fallbackSeconds, 30);
  EXPECT_EQ(profiles[1].source.mountPoint, "DGPS");
  // Only the first profile has both flags set, and they have been through the file, so this also
  // shows that the flags are saved.
  const auto start = ProfileToReconnect(profiles);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->name, "Work RTK");
}

TEST(CorrectionProfiles, EveryKindComesBackWithItsFieldsOptionsAndTimes) {
  testing::OwnDeviceRoot root;
  struct Case {
    const char* name;
    const char* url;
    int ggaInterval, noData;
  };
  // Several times differ from the default of 10; a field lost on the way would read as 10 and fail
  // there.
  const Case cases[] = {
      {"NTRIP", "ntrip://u@caster.example:2102/RTK1", 5, 20},
      {"NTRIP 1", "ntrip1://caster.example/OLD", 10, 10},
      {"TLS", "ntrips://u@secure.example:443/TLS", 30, 60},
      {"TCP", "tcp://relay.example:5000", 10, 15},
      {"Radio", "serial:/dev/ttyUSB1:19200", 10, 10},
      {"Recording", "file:/home/me/base.rtcm3", 10, 120},
  };
  std::vector<CorrectionProfile> written;
  {
    CorrectionProfileList list;
    for (const Case& c : cases) {
      CorrectionProfile p;
      p.name = c.name;
      p.source = *corrections::ParseSourceUrl(c.url).spec;
      p.ggaIntervalSeconds = c.ggaInterval;
      p.noDataSeconds = c.noData;
      // Each profile falls back to the one before it and the first to none, so both an empty and a
      // filled name make the trip.
      p.fallback = written.empty() ? "" : written.back().name;
      // Not the default 60, so a lost value would show.
      p.fallbackSeconds = 45;
      // Stops at the first refusal, since the comparison below pairs entries by index.
      ASSERT_TRUE(list.AddOrUpdate(p)) << c.url;
      written.push_back(p);
    }
  }
  const std::vector<CorrectionProfile> read = CorrectionProfileList().Entries();
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(written[i].name);
    const CorrectionProfile& r = read[i];
    EXPECT_EQ(r.source.kind, written[i].source.kind);
    EXPECT_EQ(corrections::DescribeSource(r.source), corrections::DescribeSource(written[i].source));
    // Path and baud rate are compared on their own, so the check does not depend on how much of
    // them the description shows.
    EXPECT_EQ(r.source.path, written[i].source.path);
    EXPECT_EQ(r.source.baud, written[i].source.baud);
    EXPECT_EQ(r.fallback, written[i].fallback);
    EXPECT_EQ(r.fallbackSeconds, 45);
    EXPECT_EQ(r.ggaIntervalSeconds, written[i].ggaIntervalSeconds);
    EXPECT_EQ(r.noDataSeconds, written[i].noDataSeconds);
    // Built from the profile that was read, so the times are followed from the file into the
    // options the link gets.
    const corrections::LinkOptions options = LinkOptionsOf(r);
    EXPECT_EQ(options.ggaInterval, std::chrono::seconds(written[i].ggaIntervalSeconds));
    EXPECT_EQ(options.noDataTime, std::chrono::seconds(written[i].noDataSeconds));
  }
}

TEST(CorrectionProfiles, AFileWithoutTheLinksTimesReadsTheirDefaults) {
  testing::OwnDeviceRoot root;
  // As the profile file was before the GGA interval and the no-data time were kept:
  // fourteen lines, one per field.
  {
    std::ofstream out(root / "corrections_profiles.txt", std::ios::binary);
    // After the user "u" come an empty password and an empty path, then 38400 baud, GGA on, no
    // fallback name, 0 fallback seconds, and 1 for both last used and reconnect. A single profile
    // needs no ";" on its lines.
    out << "Old\r\nntrip\r\ncaster.example\r\n2101\r\nRTK\r\nu\r\n\r\n\r\n38400\r\n1\r\n\r\n0\r\n1\r\n1";
  }
  const std::vector<CorrectionProfile> read = CorrectionProfileList().Entries();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].source.mountPoint, "RTK");
  EXPECT_TRUE(read[0].sendGga);
  EXPECT_EQ(read[0].fallbackSeconds, 60) << "an impossible 0 reads as the default";
  // The record ends before these two fields: they read as empty text, then as 0, which is below
  // the least allowed second and gives 10.
  EXPECT_EQ(read[0].ggaIntervalSeconds, 10);
  EXPECT_EQ(read[0].noDataSeconds, 10);
  EXPECT_TRUE(read[0].reconnectAtStart);
}

TEST(CorrectionProfiles, OnlyTheLastUsedProfileThatAskedForItReconnectsAtStart) {
  CorrectionProfile used = Profile("a", "M", "");
  used.lastUsed = true;
  CorrectionProfile asked = Profile("b", "M", "");
  asked.reconnectAtStart = true;
  EXPECT_FALSE(ProfileToReconnect({used, asked})) << "the last used one did not ask";
  used.reconnectAtStart = true;
  // The order is turned round here: "b" comes first and asks to reconnect, but is passed over
  // because it was not the last used.
  EXPECT_EQ(ProfileToReconnect({asked, used})->name, "a");
  EXPECT_FALSE(ProfileToReconnect({}));
}

// What the link is asked to bring up for a profile: its fallback only when that names
// another saved profile (at start as from the sheet).
TEST(CorrectionProfiles, AProfileComesUpWithTheSavedProfileItFallsBackTo) {
  // Writes each request down as one line instead of opening a link. The GGA interval in the line
  // tells whose options were handed over, and the mount point whose source.
  struct Calls : toolbase::ComputerLink {
    void Connect(const corrections::SourceSpec& spec, const corrections::LinkOptions& options) override {
      log.push_back("connect " + spec.mountPoint + " gga " + std::to_string(options.ggaInterval.count()));
    }
    void ConnectWithFallback(const corrections::SourceSpec& spec, const corrections::LinkOptions&,
                             const corrections::SourceSpec& fallback,
                             const corrections::LinkOptions& fallbackOptions,
                             std::chrono::seconds after) override {
      log.push_back("connect " + spec.mountPoint + " then " + fallback.mountPoint + " gga " +
                    std::to_string(fallbackOptions.ggaInterval.count()) + " after " +
                    std::to_string(after.count()));
    }
    void Disconnect() override {}
    toolbase::ComputerLinkStatus Status() const override { return {}; }
    std::vector<std::string> log;
  };
  CorrectionProfile primary = Profile("a", "M1", "");
  primary.fallback = "b";
  primary.fallbackSeconds = 30;
  CorrectionProfile second = Profile("b", "M2", "");
  // Unlike the primary's default of 10, so "gga 20" in the log proves that the fallback is started
  // with its own options.
  second.ggaIntervalSeconds = 20;
  CorrectionProfile self = Profile("c", "M3", "");
  self.fallback = "c";
  Calls link;
  ConnectProfile(link, primary, {primary, second});
  ConnectProfile(link, primary, {primary});  // the fallback was deleted
  // "b" is saved too but must not be picked: a profile naming itself comes up alone, not with some
  // other one.
  ConnectProfile(link, self, {self, second});
  EXPECT_EQ(link.log, (std::vector<std::string>{"connect M1 then M2 gga 20 after 30", "connect M1 gga 10",
                                                "connect M3 gga 10"}));
}

TEST(CorrectionProfiles, FallsBackAfterTheSetTimeWithoutCorrectionsAndReturnsWithThePrimarysFirstFrame) {
  using Use = FallbackPolicy::Use;
  // All times are offsets from this one reading, so the test waits for nothing and the limits are
  // exact.
  const auto t0 = FallbackPolicy::Clock::now();
  FallbackPolicy policy(std::chrono::seconds(30), true);
  policy.Started(t0);
  // This frame restarts the wait, which now ends at 5 + 30 = 35 seconds and not at 30.
  policy.Frame(Use::kPrimary, t0 + std::chrono::seconds(5));
  EXPECT_EQ(policy.Decide(t0 + std::chrono::seconds(34)), Use::kPrimary);
  EXPECT_EQ(policy.Decide(t0 + std::chrono::seconds(35)), Use::kFallback);
  // Corrections from the fallback must not count as the primary's, so at 100 seconds the fallback
  // is still in use.
  policy.Frame(Use::kFallback, t0 + std::chrono::seconds(40));
  EXPECT_EQ(policy.Decide(t0 + std::chrono::seconds(100)), Use::kFallback);
  // At 102 the primary has been silent for just 1 second, as the wait starts anew from this frame.
  policy.Frame(Use::kPrimary, t0 + std::chrono::seconds(101));
  EXPECT_EQ(policy.Decide(t0 + std::chrono::seconds(102)), Use::kPrimary);
  // Without a fallback profile the primary stays.
  FallbackPolicy alone(std::chrono::seconds(30), false);
  alone.Started(t0);
  EXPECT_EQ(alone.Decide(t0 + std::chrono::hours(1)), Use::kPrimary);
}

}  // namespace
}  // namespace links
