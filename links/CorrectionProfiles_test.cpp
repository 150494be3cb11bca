// The computer link's profiles: saved and read back with the password protected, the
// profile to reconnect at start, and when to fall back and come back.
#include "links/CorrectionProfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "links/LinksTestSupport.h"

namespace links {
namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

CorrectionProfile Profile(const std::string& name, const std::string& mount, const std::string& password) {
  CorrectionProfile p;
  p.name = name;
  p.source = *corrections::ParseSourceUrl("ntrip://rover@caster.example:2102/" + mount).spec;
  p.source.password = password;
  return p;
}

TEST(CorrectionProfiles, TwoMountPointsOfOneCasterAreTwoProfilesAndThePasswordIsNeverInClear) {
  testing::OwnDeviceRoot root;
  {
    CorrectionProfileList list;
    CorrectionProfile a = Profile("Work RTK", "RTK1", "pa55word");
    a.sendGga = true;
    a.fallback = "Work DGPS";
    a.fallbackSeconds = 30;
    a.lastUsed = true;
    a.reconnectAtStart = true;
    EXPECT_TRUE(list.AddOrUpdate(a));
    EXPECT_TRUE(list.AddOrUpdate(Profile("Work DGPS", "DGPS", "pa55word")));
    EXPECT_FALSE(list.AddOrUpdate(Profile("bad;name", "X", ""))) << "a ';' would break the file's shape";
  }
  const std::string text = FileText(root / "corrections_profiles.txt");
  EXPECT_EQ(text.find("pa55word"), std::string::npos) << text;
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
  const auto start = ProfileToReconnect(profiles);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->name, "Work RTK");
}

TEST(CorrectionProfiles, OnlyTheLastUsedProfileThatAskedForItReconnectsAtStart) {
  CorrectionProfile used = Profile("a", "M", "");
  used.lastUsed = true;
  CorrectionProfile asked = Profile("b", "M", "");
  asked.reconnectAtStart = true;
  EXPECT_FALSE(ProfileToReconnect({used, asked})) << "the last used one did not ask";
  used.reconnectAtStart = true;
  EXPECT_EQ(ProfileToReconnect({asked, used})->name, "a");
  EXPECT_FALSE(ProfileToReconnect({}));
}

TEST(CorrectionProfiles, FallsBackAfterTheSetTimeWithoutCorrectionsAndReturnsWithThePrimarysFirstFrame) {
  using Use = FallbackPolicy::Use;
  const auto t0 = FallbackPolicy::Clock::now();
  FallbackPolicy policy(std::chrono::seconds(30), true);
  policy.Started(t0);
  policy.Frame(Use::kPrimary, t0 + std::chrono::seconds(5));
  EXPECT_EQ(policy.Decide(t0 + std::chrono::seconds(34)), Use::kPrimary);
  EXPECT_EQ(policy.Decide(t0 + std::chrono::seconds(35)), Use::kFallback);
  policy.Frame(Use::kFallback, t0 + std::chrono::seconds(40));
  EXPECT_EQ(policy.Decide(t0 + std::chrono::seconds(100)), Use::kFallback);
  policy.Frame(Use::kPrimary, t0 + std::chrono::seconds(101));
  EXPECT_EQ(policy.Decide(t0 + std::chrono::seconds(102)), Use::kPrimary);
  // Without a fallback profile the primary stays.
  FallbackPolicy alone(std::chrono::seconds(30), false);
  alone.Started(t0);
  EXPECT_EQ(alone.Decide(t0 + std::chrono::hours(1)), Use::kPrimary);
}

}  // namespace
}  // namespace links
