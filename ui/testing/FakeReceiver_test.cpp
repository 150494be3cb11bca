/*
 * Checks the fake receiver by calling it directly, with no page in between. Each test builds its
 * own fake, so no script, hook or recorded call carries over to the next.
 */
#include "ui/testing/FakeReceiver.h"

#include <gtest/gtest.h>

namespace ui::testing {
namespace {

TEST(FakeReceiver, AnswersQueuedThenAlwaysThenTheBaseDefault) {
  FakeReceiver fake;
  fake.Answer("QueryGnssConfig", 1, {2});
  fake.AnswerAlways("QueryGnssConfig", 1, {3});
  // Starts at a value that no answer uses, so a write by the fake shows.
  int config = -1;
  EXPECT_EQ(fake.QueryGnssConfig(&config), 1);
  EXPECT_EQ(config, 2);
  EXPECT_EQ(fake.QueryGnssConfig(&config), 1);
  EXPECT_EQ(config, 3);
  EXPECT_EQ(fake.QueryGnssConfig(&config), 1);
  EXPECT_EQ(config, 3);

  // Starts true because a cleared output would read false and so be noticed.
  bool sbas = true;
  EXPECT_EQ(fake.QuerySbas(&sbas), 0);  // unscripted: the base class's failure
  EXPECT_TRUE(sbas);                    // and the output untouched
  EXPECT_EQ(fake.GetOutputRate(), 1);
  EXPECT_EQ(fake.GetDeviceType(), 2);
  fake.SetDeviceType(1);
  EXPECT_EQ(fake.GetDeviceType(), 1);
}

TEST(FakeReceiver, AFailedAnswerLeavesTheOutputs) {
  FakeReceiver fake;
  // Outputs are given with result 0 on purpose: they must be dropped, and this answer must still
  // use up the first call.
  fake.Answer("QueryNtrip", 0, {std::wstring(L"ignored"), 9});
  fake.Answer("QueryNtrip", 1,
              {std::wstring(L"caster.example"), 2101, std::wstring(L"user"), std::wstring(L"pw")});
  std::wstring address = L"old", login, password;
  int port = 7;
  EXPECT_EQ(fake.QueryNtrip(&address, &port, &login, &password), 0);
  EXPECT_EQ(address, L"old");
  EXPECT_EQ(port, 7);
  EXPECT_EQ(fake.QueryNtrip(&address, &port, &login, &password), 1);
  EXPECT_EQ(address, L"caster.example");
  EXPECT_EQ(port, 2101);
  EXPECT_EQ(password, L"pw");
}

TEST(FakeReceiver, RecordsEveryCallWithItsArguments) {
  FakeReceiver fake;
  fake.SetNmeaMessage(4, 2, true, 5.0f);
  // The null phone checks that a null string is recorded as empty text.
  fake.SetGsmParameters(L"1234", nullptr);
  fake.SetSbas(false);
  int baud = 0;
  fake.QueryPortBaudRate(1, &baud);
  EXPECT_EQ(fake.Calls(),
            (std::vector<std::string>{"SetNmeaMessage(4, 2, true, 5)", "SetGsmParameters(\"1234\", \"\")",
                                      "SetSbas(false)", "QueryPortBaudRate(1)"}));
  ASSERT_EQ(fake.CallsOf("SetSbas").size(), 1u);
  EXPECT_EQ(std::get<bool>(fake.CallsOf("SetSbas")[0].arguments[0]), false);
  EXPECT_EQ(fake.Count("SetNmeaMessage"), 1);
  fake.ClearCalls();
  EXPECT_TRUE(fake.Calls().empty());
}

TEST(FakeReceiver, RecordsAndHooks) {
  FakeReceiver fake;
  fake.SetSatellites({{5, 40, 90, 45, 1}, {70, 10, 180, 0, 0}});
  SatelliteTable table{};
  // The result is the satellite count, not 1.
  EXPECT_EQ(fake.GetSatellites(&table), 2);
  EXPECT_EQ(table[1].id, 70);
  StationRecord station;
  station.mountPoint = "MOUNT";
  fake.SetStations({station, station});
  StationList list;
  EXPECT_EQ(fake.LoadSourceTable(&list), 1);
  EXPECT_EQ(list.Count(), 2);
  int hooked = 0;
  // Captures by reference, so hooked must outlive the last call to PowerOff().
  fake.OnCall("PowerOff", [&] { ++hooked; });
  fake.PowerOff();
  EXPECT_EQ(hooked, 1);
}

}  // namespace
}  // namespace ui::testing
