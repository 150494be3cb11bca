/*
 * Parses the produced JSON again and checks values by key, so indentation and key order are not
 * tested. One test covers a default configuration, the other the fixture's items and its non-ASCII
 * texts.
 */
#include "today/ConfigJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "today/TestConfigs.h"

namespace today {
namespace {

TEST(ConfigJson, DefaultsShowEightEnabledEmptyGroups) {
  const auto json = nlohmann::json::parse(LauncherConfigToJson(LauncherConfig()));
  EXPECT_EQ(json["settings"]["system_height"], 100);
  EXPECT_EQ(json["settings"]["GroupLabelWidth"], 35);
  EXPECT_EQ(json["settings"]["GearIconPath"], "");
  EXPECT_EQ(json["settings"]["TapEmptyAdvances"], 1);
  // This is the number of global settings, so adding one to the table means changing it here.
  EXPECT_EQ(json["settings"].size(), 18u);
  const char* names[] = {"Main", "Tools", "Comm", "Web", "Utilities", "Work", "Nav", "Misc"};
  ASSERT_EQ(json["groups"].size(), 8u);
  for (int g = 0; g < 8; ++g) {
    const auto& group = json["groups"][g];
    EXPECT_EQ(group["index"], g);
    EXPECT_EQ(group["groupname"], names[g]);
    EXPECT_EQ(group["groupcheck"], 1);
    EXPECT_EQ(group["IconSize"], 16);
    EXPECT_EQ(group["ImportPath"], "\\Windows\\Start Menu");
    EXPECT_TRUE(group["items"].empty());
  }
}

TEST(ConfigJson, ItemsAndTextsBeyondAscii) {
  const auto json = nlohmann::json::parse(LauncherConfigToJson(Fixture1204Config()));
  EXPECT_EQ(json["groups"][2]["groupname"], "B\u00fcro \U0001F6F0");
  const auto& item = json["groups"][0]["items"][1];
  EXPECT_EQ(item["Name"], "Field Map");
  EXPECT_EQ(item["FileName"], "\\Program Files\\Field Map\\map.exe");
  // The quotes and the backslashes in the paths are escaped in the output, and the parse must give
  // them back unchanged.
  EXPECT_EQ(item["CommandLine"], "-open \"site 4\" -x");
  EXPECT_EQ(item["IconPath"], "\\Program Files\\Field Map\\map.dll");
  EXPECT_EQ(item["IconResource"], 3);
  EXPECT_EQ(item["Index"], 0);
  // The fixture switches this group off, and the flag stays a number rather than becoming false.
  EXPECT_EQ(json["groups"][5]["groupcheck"], 0);
}

}  // namespace
}  // namespace today
