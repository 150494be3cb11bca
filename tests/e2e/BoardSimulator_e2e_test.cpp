// The program's real CBoardReceiver against the board simulator over a
// pseudo-terminal, with short waits and a short time scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "receiver/BoardReceiver.h"
#include "tests/data/TestData.h"
#include "tests/e2e/support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

// The default wait for an answer in these tests, in real milliseconds that --time-scale does not
// shorten. Two tests rest on its size: the NAK test needs three failures to fit inside one such
// wait, and the late-reply test needs an answer delayed by 300 ms to arrive in time but one
// delayed by 2800 ms to miss it.
constexpr uint32_t kReplyMs = 1500;

// One `ombrel-sim board` with its log in a temporary folder.
class BoardSim {
 public:
  // Starts the simulator and takes the first line it prints as the path of its pseudo-terminal.
  // False when the process does not start, prints nothing within 5 s or prints something other
  // than a device path, so Device() has a usable value after true alone. The caller's options
  // follow the common ones.
  bool Start(std::vector<std::string> extra = {}) {
    // At a time scale of 0.05 a simulated second lasts 50 ms, so a 1.5 s reboot of the board takes
    // 75 ms.
    std::vector<std::string> args = {"board", "--time-scale", "0.05", "--log", LogPath()};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!process_.Start(OMBREL_OMBREL_SIM_PATH, args)) return false;
    auto line = process_.ReadLine(5s);
    // rfind with position 0 can match at the very start and nowhere else, which makes it a "starts
    // with" test.
    if (!line || line->rfind("/dev/", 0) != 0) return false;
    device_ = *line;
    return true;
  }
  // Widens byte by byte, which is right for the ASCII paths that pseudo-terminals have; there is
  // no decoding of multi-byte characters.
  std::wstring Device() const { return std::wstring(device_.begin(), device_.end()); }
  std::string LogPath() const { return folder_.File("board.log"); }
  // The lines the simulator received, byte-exact with their line ends.
  // With `last`, once the log holds that line (the board logs a line after it has read it,
  // which may be after the receiver that sent it has returned).
  std::vector<std::string> Received(const std::string& last = "") const {
    // Splits the log at each newline and keeps the lines that begin with "$". Lines the board sent
    // begin with "> " and its notes with "# ", so both fall out here. The line end stays part of
    // the result, which lets a caller check the "\r\n" as well.
    std::vector<std::string> lines;
    std::string log = e2e::WaitForFileText(LogPath(), last);
    size_t start = 0;
    while (start < log.size()) {
      size_t end = log.find('\n', start);
      // A last line without its newline is still being written; taking it would return a truncated
      // command.
      if (end == std::string::npos) break;
      std::string line = log.substr(start, end + 1 - start);
      if (line.rfind("$", 0) == 0) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }
  std::string Log() const { return e2e::ReadFile(LogPath()); }
  // The log once it holds `text` (or after 5 s).
  std::string LogWith(const std::string& text) const { return e2e::WaitForFileText(LogPath(), text); }

 private:
  // Declared before process_ and so destroyed after it: the folder with the log outlives the
  // process object that was told to write there.
  e2e::TempFolder folder_;
  e2e::ChildProcess process_;
  std::string device_;
};

// Gives all replies the same wait. Tests that expect a timeout pass a smaller value to finish
// sooner, and the large table passes 10000 because its transfer takes longer.
receiver::CommandWaits ShortWaits(uint32_t ms = kReplyMs) { return receiver::CommandWaits::AllReplies(ms); }

// ---------------------------------------------------------------------------------

class OpenAtEachRate : public ::testing::TestWithParam<uint32_t> {};

// Runs once per rate with the board fixed at that rate, so Open has to find it by trying. The
// queries afterwards show that the line works both ways at the rate found, not merely that Open
// returned 1.
TEST_P(OpenAtEachRate, FindsTheBoardAndItsPort) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start({"--baud", std::to_string(GetParam())}));
  // The receiver's own waits: a rate tried in vain ends when the line proves to carry
  // garbage, well before its 10 s reply wait and 5 s sentence wait.
  CBoardReceiver rx(nullptr, receiver::CommandWaits::Production());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  EXPECT_EQ(rx.LineRate(), GetParam());
  // Results start at -1, a value that no check below accepts, so a query that returns 1 without
  // filling them in is noticed.
  int port = -1, code = -1;
  EXPECT_EQ(rx.QueryCurrentPort(&port, &code), 1);
  EXPECT_EQ(port, receiver::kPortF);  // the handheld's line is on the board's port F
  // The codes count up with the rate, from 4 for 4800 to 9 for 115200. They are written out here
  // instead of being read from receiver::kBaudCodeRates, so the expectation does not depend on the
  // table the program uses.
  const std::map<uint32_t, int> codes = {{4800, 4},  {9600, 5},  {19200, 6},
                                         {38400, 7}, {57600, 8}, {115200, 9}};
  EXPECT_EQ(code, codes.at(GetParam()));
  EXPECT_EQ(rx.WaitForPositionUpdate(), 1);
  int mask = -1;
  // A set and then a query of the same value: 12 can come back only if the command got through and
  // the answer was read correctly at this rate.
  EXPECT_EQ(rx.SetElevationMask(12), 1);
  EXPECT_EQ(rx.QueryElevationMask(&mask), 1);
  EXPECT_EQ(mask, 12);
  rx.Close();
}

// The receiver's own end must move with the board, or the next command would go out at a rate the
// board no longer listens at. The rate goes 57600, 115200, 9600 and back to 115200; a second
// receiver then has to find the board where the first one left it.
TEST(BoardSimulatorE2e, TheLineFollowsARateChangeOfTheCurrentPort) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start());
  {
    CBoardReceiver rx(nullptr, ShortWaits(1000));
    ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
    ASSERT_EQ(rx.CurrentPort(), receiver::kPortF);
    // Another port's rate leaves the line alone.
    EXPECT_EQ(rx.SetPortBaudRate(receiver::kPortA, 4, 0), 1);
    EXPECT_EQ(rx.LineRate(), 57600u);
    // The program's own port: acknowledged at 57600, then both ends at the new rate.
    for (int code : {9, 5}) {
      // Code 9 is 115200 and code 5 is 9600, so the line changes once upwards and once downwards.
      SCOPED_TRACE(code);
      EXPECT_EQ(rx.SetPortBaudRate(receiver::kPortF, code, 0), 1);
      EXPECT_EQ(rx.LineRate(), receiver::kBaudCodeRates[static_cast<size_t>(code)]);
      int port = -1, now = -1;
      // The first exchange after the change. It succeeds only when both ends are at the new rate,
      // which LineRate() alone would not show, since that is just the receiver's side.
      EXPECT_EQ(rx.QueryCurrentPort(&port, &now), 1);
      EXPECT_EQ(now, code);
      int mask = -1;
      EXPECT_EQ(rx.QueryElevationMask(&mask), 1);
      EXPECT_EQ(rx.WaitForPositionUpdate(), 1);
    }
    EXPECT_EQ(rx.SetPortBaudRate(receiver::kPortF, 9, 0), 1);
    rx.Close();  // heard at 115200, so the board stays there
  }
  CBoardReceiver rx(nullptr, ShortWaits(1000));
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);  // found on the second rate tried
  EXPECT_EQ(rx.LineRate(), 115200u);
  int port = -1, code = -1;
  EXPECT_EQ(rx.QueryCurrentPort(&port, &code), 1);
  EXPECT_EQ(code, 9);
  rx.Close();
  // Waits for the later of the two changes; as the log is written in order, the earlier one is in
  // it by then.
  const std::string log = sim.LogWith("# port rate 115200 -> 9600");
  EXPECT_NE(log.find("# port rate 57600 -> 115200"), std::string::npos);
  EXPECT_NE(log.find("# port rate 115200 -> 9600"), std::string::npos);
}

// Two simulators are started one after the other behind the same link name, as if a receiver were
// unplugged and plugged in again. The pseudo-terminal behind the link may differ, so the receiver
// has to open the name anew. The rate must be remembered across the lost line and also across a
// Reopen that fails in between.
TEST(BoardSimulatorE2e, ReopenAfterALostLinkTriesTheRateThatWorkedFirst) {
  e2e::TempFolder folder;
  const std::string link = folder.File("receiver");
  CBoardReceiver rx(nullptr, receiver::CommandWaits::Production());
  {
    BoardSim first;
    ASSERT_TRUE(first.Start({"--baud", "115200", "--link", link}));
    // Opened through the link and not through first.Device(), because the link is the name that
    // the second simulator takes over.
    ASSERT_EQ(rx.Open(std::wstring(link.begin(), link.end()).c_str()), 1);
    EXPECT_EQ(rx.Reopen(), 1);  // while it still answers, too
  }                             // unplugged
  bool ended = false;
  // Polls for up to 40 x 50 ms = 2 s until the reader has stopped. The comparison binds before the
  // assignment, so `ended` holds whether IsReaderRunning() returned 0.
  for (int i = 0; i < 40 && !(ended = rx.IsReaderRunning() == 0); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(ended) << "the reader did not notice the lost line";
  EXPECT_EQ(rx.Reopen(), 0);  // nothing behind the link yet
  BoardSim second;
  ASSERT_TRUE(second.Start({"--baud", "115200", "--link", link}));
  ASSERT_EQ(rx.Reopen(), 1);
  EXPECT_EQ(rx.LineRate(), 115200u);
  // The second simulator has a fresh log, so a note about 57600 in it could come only from this
  // Reopen.
  EXPECT_EQ(second.Log().find("program at 57600"), std::string::npos) << "57600 was tried first";
  EXPECT_EQ(rx.WaitForPositionUpdate(), 1);
  rx.Close();
}

INSTANTIATE_TEST_SUITE_P(SixRates, OpenAtEachRate,
                         ::testing::Values(57600, 115200, 9600, 4800, 19200, 38400));

// ---------------------------------------------------------------------------------

TEST(BoardSimulatorE2e, QueriesReadBackWhatWasSet) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start());
  CBoardReceiver rx(nullptr, ShortWaits());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);

  // One named group of set-and-query checks. The groups run in order on the same receiver and
  // board, so settings made by one are still in force in the next.
  struct Pair {
    const char* name;
    std::function<void(CBoardReceiver&)> check;
  };
  // Most groups write a value and read it back through the board, which tests the command's format
  // and the reply's parsing together. The exact text of the commands is checked in
  // CommandLinesMatchTheCatalogue.
  const Pair pairs[] = {
      {"station id",
       [](CBoardReceiver& r) {
         std::wstring id;
         EXPECT_EQ(r.SetStationId(L"R7"), 1);
         EXPECT_EQ(r.QueryStationId(&id), 1);
         EXPECT_EQ(id, L"R7");
       }},
      {"base position",
       [](CBoardReceiver& r) {
         // Positions travel as degrees and minutes: -33.5123456 has 0.5123456 x 60 = 30.740736
         // minutes and goes out as 3330.7407360,S. The tolerance of 1e-6 degrees, about 0.1 m,
         // leaves room for the conversion there and back.
         double lat = 0, lon = 0, h = 0;
         EXPECT_EQ(r.SetBasePosition(-33.5123456, 151.25, 20.5), 1);
         EXPECT_EQ(r.QueryBasePosition(&lat, &lon, &h), 1);
         EXPECT_NEAR(lat, -33.5123456, 1e-6);
         EXPECT_NEAR(lon, 151.25, 1e-6);
         EXPECT_NEAR(h, 20.5, 1e-3);
       }},
      {"rtk mode",
       [](CBoardReceiver& r) {
         int mode = -1, second = -1;
         EXPECT_EQ(r.SetRtkModeWithParam(0, 2), 1);
         EXPECT_EQ(r.QueryRtkMode2(&mode, &second), 1);
         EXPECT_EQ(mode, 0);
         EXPECT_EQ(second, 2);
         // Mode 1 is the rover, sent as ROV, so reading 1 after the 0 above shows that the mode
         // really changed.
         EXPECT_EQ(r.SetRoverMode(), 1);
         EXPECT_EQ(r.QueryRtkMode(&mode), 1);
         EXPECT_EQ(mode, 1);
       }},
      {"base data formats",
       [](CBoardReceiver& r) {
         int p1 = -1, f1 = -1, p2 = -1, f2 = -1;
         EXPECT_EQ(r.SetBaseDataFormat2(3, 3, 4, 5), 1);
         EXPECT_EQ(r.QueryBaseDataFormat2(&p1, &f1, &p2, &f2), 1);
         EXPECT_EQ(std::vector<int>({p1, f1, p2, f2}), std::vector<int>({3, 3, 4, 5}));
         // Setting a single pair must also clear the second one: 4 and 5 from the call before have
         // to read back as 0 and 0.
         EXPECT_EQ(r.SetBaseDataFormat(1, 1), 1);
         EXPECT_EQ(r.QueryBaseDataFormat2(&p1, &f1, &p2, &f2), 1);
         EXPECT_EQ(std::vector<int>({p1, f1, p2, f2}), std::vector<int>({1, 1, 0, 0}));
       }},
      {"sbas, glonass, tracking mode, mask",
       [](CBoardReceiver& r) {
         // Starts as true because the expected answer is false; with false here, a query that
         // wrote nothing would pass.
         bool on = true;
         int value = -1;
         EXPECT_EQ(r.SetSbas(false), 1);
         EXPECT_EQ(r.QuerySbas(&on), 1);
         EXPECT_FALSE(on);
         EXPECT_EQ(r.SetGlonass(false), 1);
         EXPECT_EQ(r.QueryGlonass(&on), 1);
         EXPECT_FALSE(on);
         EXPECT_EQ(r.SetGnssConfig(3), 1);
         EXPECT_EQ(r.QueryGnssConfig(&value), 1);
         EXPECT_EQ(value, 3);
         EXPECT_EQ(r.SetElevationMask(15), 1);
         EXPECT_EQ(r.QueryElevationMask(&value), 1);
         EXPECT_EQ(value, 15);
         EXPECT_EQ(r.SetElevationMask(95), 0);  // the board refuses more than 90
       }},
      {"antenna",
       [](CBoardReceiver& r) {
         double h = 0;
         int mode = -1;
         std::wstring model;
         EXPECT_EQ(r.SetAntennaHeight(2.135, 1), 1);
         EXPECT_EQ(r.QueryAntennaHeight(&h, &mode), 1);
         EXPECT_NEAR(h, 2.135, 1e-9);
         EXPECT_EQ(mode, 1);
         EXPECT_EQ(r.SetAntennaReduction(2), 1);
         EXPECT_EQ(r.QueryAntennaReduction(&mode), 1);
         EXPECT_EQ(mode, 2);
         EXPECT_EQ(r.SetOwnAntenna(L"QVR204411"), 1);
         EXPECT_EQ(r.QueryOwnAntenna(&model), 1);
         EXPECT_EQ(model, L"QVR204411");
       }},
      {"recording",
       [](CBoardReceiver& r) {
         int where = -1;
         double interval = 0;
         std::wstring file;
         DebugRecordingRecord atl;
         EXPECT_EQ(r.SetRawDataStorage(1), 1);
         EXPECT_EQ(r.QueryRawDataStorage(&where), 1);
         EXPECT_EQ(where, 1);
         // The interval is sent with six decimals (0.200000), so 0.2 comes back well within the
         // tolerance.
         EXPECT_EQ(r.SetRawDataInterval(0.2), 1);
         EXPECT_EQ(r.QueryRawDataInterval(&interval), 1);
         EXPECT_NEAR(interval, 0.2, 1e-9);
         EXPECT_EQ(r.SetRawRecording(true), 1);
         EXPECT_EQ(r.QueryCurrentRawFile(&file), 1);
         EXPECT_EQ(file.substr(file.size() - 4), L".QVR");
         EXPECT_EQ(r.SetRawRecording(false), 1);
         // With no recording under way the board answers "NONE", which the query reports as 0
         // rather than as a file of that name.
         EXPECT_EQ(r.QueryCurrentRawFile(&file), 0);  // "NONE"
         EXPECT_EQ(r.SetDebugRecording(true), 1);
         EXPECT_EQ(r.QueryDebugRecordingState(&atl), 1);
         EXPECT_EQ(atl.on, 1);
         EXPECT_EQ(atl.flagR, 1);
         // Unlike the other queries, this one returns the state itself: 1 while the debug
         // recording runs and 0 once it is off. The 0 below is therefore the expected state and
         // not a failed call.
         EXPECT_EQ(r.QueryDebugRecording(), 1);
         EXPECT_EQ(r.SetDebugRecording(false), 1);
         EXPECT_EQ(r.QueryDebugRecording(), 0);
       }},
      {"ports and bluetooth",
       [](CBoardReceiver& r) {
         int code = -1;
         std::wstring bt;
         // Port 1 is the board's port B and code 7 is 57600. The program's own line is on port F,
         // so it keeps its rate.
         EXPECT_EQ(r.SetPortBaudRate(1, 7, 0), 1);
         EXPECT_EQ(r.QueryPortBaudRate(1, &code), 1);
         EXPECT_EQ(code, 7);
         EXPECT_EQ(r.SetBluetoothPort(L"COM4"), 1);
         EXPECT_EQ(r.QueryBluetooth(&bt), 1);
         EXPECT_EQ(bt, L"COM4");
         EXPECT_EQ(r.SetBluetoothPort(L"NONE"), 1);
         EXPECT_EQ(r.QueryBluetooth(&bt), 1);
         EXPECT_EQ(bt, L"NONE");
       }},
      {"nmea output table",
       [](CBoardReceiver& r) {
         NmeaOutputTable table{};
         // Clears the port's outputs first. The checks below look at entries 0 and 1 of the table,
         // which hold GSV and ZDA only if no other message is left on in front of them.
         EXPECT_EQ(r.SetPositionOutput(false, 3), 1);
         EXPECT_EQ(r.SetNmeaMessage(3, 6, true, 0.5f), 1);   // GSV
         EXPECT_EQ(r.SetNmeaMessage(3, 10, true, 5.0f), 1);  // ZDA
         EXPECT_EQ(r.QueryNmeaOutput(3, &table), 1);
         EXPECT_EQ(table[0].message, 6);
         EXPECT_FLOAT_EQ(table[0].interval, 0.5f);
         EXPECT_EQ(table[1].message, 10);
         EXPECT_FLOAT_EQ(table[1].interval, 5.0f);
       }},
      {"radio",
       [](CBoardReceiver& r) {
         // The query has one result more than the set call has values: `power` stands between type
         // and speed and follows RadioOn and RadioOff instead. It reads 0 while the radio is on
         // and 1 after RadioOff.
         int type = -1, power = -1, speed = -1, channel = -1, sensitivity = -1, protocol = -1, mode = -1,
             count = -1;
         EXPECT_EQ(r.RadioOn(), 1);
         EXPECT_EQ(r.SetRadioType(3, 0), 1);
         EXPECT_EQ(r.QueryRadioType(3, &type), 1);
         EXPECT_EQ(type, 0);
         EXPECT_EQ(r.SetRadioParameters(3, 0, 5, 7, 2, 3, 1), 1);
         EXPECT_EQ(r.QueryRadioParameters(3, &type, &power, &speed, &channel, &sensitivity, &protocol, &mode),
                   1);
         EXPECT_EQ(std::vector<int>({type, power, speed, channel, sensitivity, protocol, mode}),
                   std::vector<int>({0, 0, 5, 7, 2, 3, 1}));
         EXPECT_EQ(r.QueryRadioChannels(3, &count), 1);
         EXPECT_EQ(count, 16);
         EXPECT_EQ(r.SetRadioParameters(1, 3, 1, 4, 0, 0, 0), 1);  // MDL, protocol "not used"
         EXPECT_EQ(r.QueryRadioParameters(1, &type, &power, &speed, &channel, &sensitivity, &protocol, &mode),
                   1);
         EXPECT_EQ(std::vector<int>({type, speed, channel, protocol}), std::vector<int>({3, 1, 4, 0}));
         EXPECT_EQ(r.RadioOff(), 1);
         EXPECT_EQ(r.QueryRadioParameters(1, &type, &power, &speed, &channel, &sensitivity, &protocol, &mode),
                   1);
         EXPECT_EQ(power, 1);
       }},
      {"modem parameters",
       [](CBoardReceiver& r) {
         std::wstring pin, phone, apn, login, password;
         bool gprs = true;
         // Setting the GSM parameters also selects the circuit-switched protocol (PTC,0), and
         // setting the GPRS ones selects GPRS (PTC,1). `gprs` starts as true so that the false
         // expected here must have been written.
         EXPECT_EQ(r.SetGsmParameters(L"1234", L"+4989123"), 1);
         EXPECT_EQ(r.QueryGsmParameters(&pin, &phone), 1);
         EXPECT_EQ(pin, L"1234");
         EXPECT_EQ(phone, L"+4989123");
         EXPECT_EQ(r.QueryModemIsGprs(&gprs), 1);
         EXPECT_FALSE(gprs);
         EXPECT_EQ(r.SetGprsParameters(L"", L"internet", L"me", L"pw"), 1);
         EXPECT_EQ(r.QueryGprsParameters(&pin, &apn, &login, &password), 1);
         EXPECT_EQ(apn, L"internet");
         EXPECT_EQ(login, L"me");
         EXPECT_EQ(password, L"pw");
         EXPECT_EQ(r.QueryModemIsGprs(&gprs), 1);
         EXPECT_TRUE(gprs);
       }},
      {"ntrip parameters",
       [](CBoardReceiver& r) {
         std::wstring address, login, password, mount;
         int port = 0;
         EXPECT_EQ(r.SetNtripParameters(L"127.0.0.1", 2101, L"user", L"secret", 0), 1);
         EXPECT_EQ(r.QueryNtrip(&address, &port, &login, &password), 1);
         EXPECT_EQ(address, L"127.0.0.1");
         EXPECT_EQ(port, 2101);
         EXPECT_EQ(login, L"user");
         EXPECT_EQ(password, L"secret");
         EXPECT_EQ(r.QueryMountPoint(&mount), 1);
         // A board without a connected mount point names it "OFF"; the query still succeeds, and
         // so does disconnecting when nothing is connected.
         EXPECT_EQ(mount, L"OFF");
         EXPECT_EQ(r.DisconnectMountPoint(), 1);
       }},
      {"npt and observation info",
       [](CBoardReceiver& r) {
         EXPECT_EQ(r.ResetObservationInfo(), 1);
         EXPECT_EQ(r.EnableObservationInfoOutput(true), 1);
         EXPECT_EQ(r.EnableTimeToFixOutput(), 1);
         EXPECT_EQ(r.EnableA2DOutput(), 1);
         // Three epochs give the outputs just switched on time to arrive. The results of the waits
         // are not checked, since the values read below show whether the sentences came.
         for (int i = 0; i < 3; ++i) r.WaitForPositionUpdate();
         float value = -1;
         int count = -1;
         EXPECT_EQ(r.GetObservationInfo(&value, &count), 1);
         EXPECT_GE(count, 1);
         EXPECT_EQ(r.GetA2DValid(), 1);
         EXPECT_EQ(r.GetA2DFlag1(), 1);
       }},
  };
  // The checks use EXPECT and not ASSERT, so a failed group does not keep the later ones from
  // running; the trace puts the group's name into each failure message.
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.name);
    p.check(rx);
  }
  rx.Close();
}

// Follows the modem through its states by number: 1 off, 3 initialised, 5 online, then back
// through 3 to 1. Ending the automatic dialling drops the call but leaves the modem initialised;
// ModemOff is needed to reach 1 again.
TEST(BoardSimulatorE2e, ModemGoesFromOffToOnlineAndBack) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start());
  CBoardReceiver r(nullptr, ShortWaits());
  ASSERT_EQ(r.Open(sim.Device().c_str()), 1);
  int state = -1;
  bool gprs = true;
  EXPECT_EQ(r.QueryModemState(&state), 1);
  EXPECT_EQ(state, 1);  // OFF
  // The parameters come before InitializeModem because they also choose the protocol, which is why
  // `gprs` reads false after the initialisation.
  EXPECT_EQ(r.SetGsmParameters(L"", L"5551234"), 1);
  EXPECT_EQ(r.InitializeModem(), 1);
  EXPECT_EQ(r.QueryModemStateAndProtocol(&gprs, &state), 1);
  EXPECT_EQ(state, 3);  // INIT
  EXPECT_FALSE(gprs);
  EXPECT_EQ(r.EnableModemAutoDial(), 1);
  // Dialling takes simulated time, so the state is polled, with pauses of at most 50 x 50 ms = 2.5
  // s in total. The loop ends as soon as the state is 5.
  for (int i = 0; i < 50 && state != 5; ++i) {
    std::this_thread::sleep_for(50ms);
    r.QueryModemState(&state);
  }
  EXPECT_EQ(state, 5);  // ONLINE: the call is up
  EXPECT_EQ(r.DisableModemAutoDial(), 1);
  EXPECT_EQ(r.QueryModemState(&state), 1);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(r.ModemOff(), 1);
  EXPECT_EQ(r.QueryModemState(&state), 1);
  EXPECT_EQ(state, 1);
  r.Close();
}

// Checks the whole path from the board's sentences to the records the program reads. The simulated
// position scatters, so the limits are wide: 1e-3 degrees is about 111 m of latitude, and the
// height may be 15 m off.
TEST(BoardSimulatorE2e, VersionAndPosition) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start({"--position", "47.5,8.25,450"}));
  CBoardReceiver rx(nullptr, ShortWaits());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  std::wstring gnss, system, version;
  ASSERT_EQ(rx.QueryVersion(&gnss, &system, &version), 1);
  EXPECT_EQ(gnss, L"3.71.120");
  EXPECT_EQ(system, L"1.12.4");
  EXPECT_EQ(version, L"QV4100R2");
  PositionRecord p;
  // The first epochs may come before a fix, so up to ten are taken until the mode is no longer 0.
  for (int i = 0; i < 10 && p.fixMode == 0; ++i) {
    rx.WaitForPositionUpdate();
    rx.GetPosition(&p);
  }
  EXPECT_GE(p.fixMode, 1);
  EXPECT_NEAR(p.latitude, 47.5, 1e-3);
  EXPECT_NEAR(p.longitude, 8.25, 1e-3);
  EXPECT_NEAR(p.ellipsoidHeight, 450, 15);
  EXPECT_GE(p.satellitesUsed, 4);
  EXPECT_GT(p.pdop, 0.5f);
  EXPECT_GT(p.horizontalError, 0.0f);
  EXPECT_GT(p.utcYear, 2000);
  SatelliteTable sats{};
  int n = rx.GetSatellites(&sats);
  EXPECT_GE(n, 8);
  int used = 0;
  // Adds up the `used` flags of the first n entries, the ones GetSatellites filled. At least four
  // are required, the number a position in three dimensions needs along with the receiver's clock.
  for (int i = 0; i < n; ++i) used += sats[static_cast<size_t>(i)].used;
  EXPECT_GE(used, 4);
  rx.Close();
}

// The main menu's Reset: the board reboots after its acknowledgement; the port query
// that follows must wait for it, or the outputs the program switched on never return.
TEST(BoardSimulatorE2e, AfterResetTheProgramsOutputsFlowAgain) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start({"--rate", "5"}));
  CBoardReceiver rx(nullptr, ShortWaits());
  rx.SetOutputRate(5);
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  EXPECT_EQ(rx.EnableTimeToFixOutput(), 1);
  EXPECT_EQ(rx.EnableA2DOutput(), 1);
  // Both ways of restarting run on the same board one after the other, so the second starts from
  // the state that the first one's recovery left.
  struct Case {
    const char* name;
    std::function<int(CBoardReceiver&)> reset;
  } cases[] = {
      {"INI,1", [](CBoardReceiver& r) { return r.InitializeReceiver(1); }},
      {"RST", [](CBoardReceiver& r) { return r.ResetReceiver(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.reset(rx), 1);
    int port = -1, code = -1;
    ASSERT_EQ(rx.QueryCurrentPort(&port, &code), 1);
    EXPECT_EQ(rx.EnableDefaultNmeaOutput(port), 1);
    EXPECT_EQ(rx.EnableTimeToFixOutput(), 1);
    EXPECT_EQ(rx.EnableA2DOutput(), 1);
    // The length of the log after the outputs were switched on again. Searching from here keeps
    // sentences sent before the reset from counting as a success.
    const size_t since = sim.Log().size();
    auto flowing = [&] {
      const std::string fresh = sim.Log().substr(since);
      for (const char* sentence : {"> $GPGGA,", "> $PQVRR,VEC,", "> $PQVRR,A2D,", "> $PQVRR,WTI,"})
        if (fresh.find(sentence) == std::string::npos) return false;
      return true;
    };
    bool ok = false;
    // Checks the log for up to 40 x 50 ms = 2 s and stops once each of the four sentences has
    // appeared. The check reads the simulator's log, so it shows what the board sent without
    // relying on the receiver's parsing.
    for (int i = 0; i < 40 && !(ok = flowing()); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(ok) << sim.Log().substr(since);
  }
  rx.Close();
}

// Steps 0, 1 and 2 are ResetReceiver, InitializeReceiver(0) and InitializeReceiver(1). The station
// id set beforehand serves as a marker: it is "0001" at the end, so the settings were reset.
// Power-off comes last because the board answers nothing after it.
TEST(BoardSimulatorE2e, ResetAndInitialiseRestartThePowerOffSilences) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start({"--rate", "5"}));
  CBoardReceiver rx(nullptr, ShortWaits());
  rx.SetOutputRate(5);  // the default output every 0.2 s
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  ASSERT_EQ(rx.SetStationId(L"KEEP"), 1);
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    int result = step == 0 ? rx.ResetReceiver() : rx.InitializeReceiver(step - 1);
    EXPECT_EQ(result, 1);
    // The board reboots (75 ms at this scale), shows its banner and sends again.
    int epochs = 0;
    // A wait returns 1 for an epoch and 0 without one, so the sum counts epochs. Some waits may
    // pass during the reboot; eight tries for two epochs allow for that.
    for (int i = 0; i < 8 && epochs < 2; ++i) epochs += rx.WaitForPositionUpdate();
    EXPECT_GE(epochs, 2);
  }
  std::wstring id;
  EXPECT_EQ(rx.QueryStationId(&id), 1);
  EXPECT_EQ(id, L"0001");  // INI,1 went back to the factory settings
  EXPECT_EQ(rx.PowerOff(), 1);
  EXPECT_EQ(rx.WaitForPositionUpdate(), 0);
  EXPECT_EQ(rx.QueryStationId(&id), 0);
  rx.Close();
  EXPECT_NE(sim.LogWith("> RECEIVER VERSION: QV 4100 R2").find("> RECEIVER VERSION: QV 4100 R2"),
            std::string::npos);
}

// ---------------------------------------------------------------------------------

TEST(BoardSimulatorE2e, CommandLinesMatchTheCatalogue) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start());
  CBoardReceiver rx(nullptr, ShortWaits());
  // Set before Open so that Close ends the conversation with the extra lines expected at the end
  // of this test.
  rx.SetSilenceOnClose(true);
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  // What Open sends by itself, before the first step: the port queries, the NPT setting read and
  // changed, and the default outputs for port F at one per second. A change to the opening
  // sequence or the default outputs has to be made here too.
  std::vector<std::string> expected = {
      "$PQVRQ,PRT",
      "$PQVRQ,PRT",
      "$PQVRQ,NPT",
      "$PQVRS,NPT,1,0",
      "$PQVRS,NME,GGA,F,ON,1.00",
      "$PQVRS,NME,GSA,F,ON,1.00",
      "$PQVRS,NME,GSV,F,ON,1.00",
      "$PQVRS,NME,GST,F,ON,1.00",
      "$PQVRS,NME,ZDA,F,ON,1.00",
      "$PQVRS,NME,VEC,F,ON,1.00",
      "$PQVRS,NME,VTG,F,ON,1.00",
  };
  // A call, the result it must return and the lines it must send. `lines` may not be empty,
  // because its first entry labels a failure.
  struct Step {
    std::function<int(CBoardReceiver&)> run;
    int result;
    std::vector<std::string> lines;
  };
  // Five characters longer than the 35 that are sent, so the cut shows in the expected line.
  const std::wstring longName(40, L'M');
  // Numbers become letters and words on the line. Ports 0, 1, 3 and 4 are A, B, D and E. The sign
  // of a coordinate becomes a letter: 48.0856 gives 0.0856 x 60 = 5.136 minutes, hence
  // 4805.1360000,N, and -11.5 gives 1130.0000000,W. Radio protocols are sent one lower than
  // passed, so 3 goes out as 2 and 4 as 3. Passwords and the PIN stand as <hidden> in the
  // simulator's log, so these lines do not show what was sent there.
  const Step steps[] = {
      {[](CBoardReceiver& r) { return r.SetStationId(L"AB12"); }, 1, {"$PQVRS,STI,AB12"}},
      {[](CBoardReceiver& r) { return r.SetBasePosition(-33.5, 151.25, 20); },
       1,
       {"$PQVRS,POS,3330.0000000,S,15115.0000000,E,20.000000"}},
      {[](CBoardReceiver& r) { return r.SetBasePosition(48.0856, 11.5, 0); },
       1,
       {"$PQVRS,POS,4805.1360000,N,1130.0000000,E,0.000000"}},
      {[](CBoardReceiver& r) { return r.SetKnownPoint(48.0856, -11.5, 500, 1); },
       1,
       {"$PQVRS,KPI,4805.1360000,N,1130.0000000,W,500.000000,ARP"}},
      {[](CBoardReceiver& r) { return r.SetPortBaudRate(4, 7, 2); }, 1, {"$PQVRS,PRT,E,7"}},
      {[](CBoardReceiver& r) { return r.SetPortBaudRate(1, 5, 1); }, 1, {"$PQVRS,PRT,B,5,OFF"}},
      {[](CBoardReceiver& r) { return r.SetRadioType(3, 2); }, 1, {"$PQVRS,RDP,TYP,D,DQL"}},
      {[](CBoardReceiver& r) { return r.SetRadioParameters(3, 0, 3, 5, 2, 3, 1); },
       1,
       {"$PQVRS,RDP,PAR,D,PDL,5,MAN,2,9600,HIG"}},
      {[](CBoardReceiver& r) { return r.SetRadioParameters(1, 1, 4, 12, 1, 4, 0); },
       1,
       {"$PQVRS,RDP,PAR,B,ADL,12,,3,16000,MED"}},
      {[](CBoardReceiver& r) { return r.SetBluetoothPort(L"NONE"); },
       1,
       {"$PQVRS,BTH,PRT,NONE", "$PQVRS,PRT,C,,OFF"}},
      {[](CBoardReceiver& r) { return r.SetBluetoothPort(L"COM4"); },
       1,
       {"$PQVRS,BTH,PRT,COM4", "$PQVRS,PRT,C,,ON"}},
      {[](CBoardReceiver& r) { return r.SetNmeaMessage(4, 2, true, 5.0f); }, 1, {"$PQVRS,NME,GGA,E,ON,5.00"}},
      {[](CBoardReceiver& r) { return r.SetNmeaMessage(0, 3, false, 0.0f); }, 1, {"$PQVRS,NME,GLL,A,OFF"}},
      {[](CBoardReceiver& r) { return r.SetAntennaHeight(2.135, 1); }, 1, {"$PQVRS,ANH,2.135000,S"}},
      {[](CBoardReceiver& r) { return r.SetAntennaOffsets(0.1, 0.02, -0.003); },
       1,
       {"$PQVRS,ANT,0.100,0.0200,-0.0030"}},
      {[](CBoardReceiver& r) { return r.SetAntennaReduction(0); }, 1, {"$PQVRS,ANR,OFF"}},
      {[](CBoardReceiver& r) { return r.SetOutputAntenna(true); }, 1, {"$PQVRS,ANP,OUT,ADVNULLANTENNA"}},
      {[](CBoardReceiver& r) { return r.SetRtkModeWithParam(1, 2); }, 1, {"$PQVRS,CPD,MOD,ROV,2"}},
      {[](CBoardReceiver& r) { return r.SetBaselineLength(12.5); }, 1, {"$PQVRS,CPD,ARR,LEN,12.500000"}},
      {[](CBoardReceiver& r) { return r.SetRtcmType(1000, 5); }, 1, {"$PQVRS,RTC,TYP,1000"}},
      {[](CBoardReceiver& r) { return r.SetBaseOutputMessages(6); },
       1,
       {"$PQVRS,CMR,TYP,0,1", "$PQVRS,CMR,TYP,1,30", "$PQVRS,CMR,TYP,2,30", "$PQVRS,CMR,TYP,3,1"}},
      {[](CBoardReceiver& r) { return r.StartOccupation(2, L"PT1", L"corner"); },
       1,
       {"$PQVRS,OCC,2,0,PT1,corner"}},
      {[](CBoardReceiver& r) { return r.SetNtripParameters(L"127.0.0.1", 2101, L"user", L"secret", 0); },
       1,
       {"$PQVRS,NTR,PAR,ADD,127.0.0.1,PRT,2101,LGN,user,PWD,<hidden>,TYP,0"}},
      {[](CBoardReceiver& r) { return r.SetGprsParameters(L"", L"internet", L"me", L"pw"); },
       1,
       {"$PQVRS,MDM,PAR,PTC,1,APN,internet,LGN,me,PWD,<hidden>"}},
      {[](CBoardReceiver& r) { return r.SetGsmParameters(L"1234", L"5551234"); },
       1,
       {"$PQVRS,MDM,PAR,PIN,<hidden>,PTC,0,PHN,5551234,ADL,N"}},
      {[](CBoardReceiver& r) { return r.SetModemIpProtocol(1); }, 1, {"$PQVRS,MDM,PAR,PTC,1,IPT,1,ADL,N"}},
      // The modem is off: acknowledged, then FAIL; only the first 35 characters go.
      {[&longName](CBoardReceiver& r) { return r.ConnectMountPoint(longName.c_str()); },
       0,
       {"$PQVRS,NTR,MTP," + std::string(35, 'M')}},
      {[](CBoardReceiver& r) { return r.SetRawDataInterval(0.2); }, 1, {"$PQVRS,DRI,0.200000"}},
      {[](CBoardReceiver& r) { return r.SetDebugRecording(true); }, 1, {"$PQVRS,ATL,ON"}},
      {[](CBoardReceiver& r) { return r.SetPositionOutput(false, 4); }, 1, {"$PQVRS,NME,ALL,E,OFF"}},
      {[](CBoardReceiver& r) { return r.SetPositionOutput(true, 4); }, 1, {"$PQVRS,NME,POS,E,ON"}},
  };
  // The steps' lines are collected in the order of the calls, also when a result is wrong. The
  // comparison at the end covers the whole conversation, so an extra, missing or misplaced line
  // fails the test.
  for (const auto& s : steps) {
    EXPECT_EQ(s.run(rx), s.result) << s.lines.front();
    expected.insert(expected.end(), s.lines.begin(), s.lines.end());
  }
  rx.Close();
  // Close with silence: the all-off line for the port, then the board's own NPT back.
  for (const char* line : {"$PQVRQ,PRT", "$PQVRS,NME,ALL,F,OFF", "$PQVRS,NPT,0,1"}) expected.push_back(line);
  // The expected lines are written without line ends above; the log keeps the bytes as received,
  // so CR and LF are added before the comparison.
  for (auto& e : expected) e += "\r\n";
  // The last line must not occur earlier in the log, or the wait could end too soon.
  // "$PQVRS,NPT,0,1" meets this: the line sent on opening is "$PQVRS,NPT,1,0".
  EXPECT_EQ(sim.Received(expected.back()), expected);
}

// ---------------------------------------------------------------------------------

// `ombrel-sim caster` with a real caster's table (tests/data) and one locked mount point.
class CasterSim {
 public:
  // Starts the caster on port 0, which lets the system pick a free port, and reads the chosen one
  // from the first line printed. False if that line does not come within 5 s or has another form.
  // With the default table, a missing capture ends the whole program inside testdata::Path.
  bool Start(const std::string& table = testdata::Path("gpsd/ntrip_sourcetable.log")) {
    std::vector<std::string> args = {"caster",  "--port",          "0", "--sourcetable", table,
                                     "--mount", "LOCKED:user:pass"};
    if (!process_.Start(OMBREL_OMBREL_SIM_PATH, args)) return false;
    auto line = process_.ReadLine(5s);
    if (!line || line->rfind("127.0.0.1:", 0) != 0) return false;
    port_ = std::stoi(line->substr(10));
    return true;
  }
  int Port() const { return port_; }

 private:
  e2e::ChildProcess process_;
  int port_ = 0;
};

// As the NTRIP page does before it loads a table.
void BringUpGprs(CBoardReceiver& rx) {
  // The protocol has to be chosen before the modem is initialised. An ASSERT in a helper leaves
  // only the helper: the test that called it goes on, marked as failed, and its later steps fail
  // as well.
  ASSERT_EQ(rx.SetModemIpProtocol(0), 1);
  ASSERT_EQ(rx.InitializeModem(), 1);
}

// A public caster's table of thousands of stations comes whole over the receiver line,
// including a station whose free text holds a "$".
TEST(BoardSimulatorE2e, LoadsATableOfFiveThousandStations) {
  // The process id in the name keeps test programs that run at the same time from writing each
  // other's table.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ombrel-e2e-table-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string tableFile = (folder / "table.txt").string();
  {
    // The inner block closes the stream, so the table is completely on disk before the caster is
    // started with it.
    std::ofstream out(tableFile, std::ios::binary);
    for (int i = 0; i < 5000; ++i)
      out << "STR;MP" << i << ";" << (i == 2500 ? "Fee $5 a month" : "Station " + std::to_string(i))
          << ";RTCM 3.2;1004(1),1005(5);2;GPS+GLO;NET;DEU;48." << i % 100
          << ";11.5;1;0;sNTRIP;none;B;N;9600;\r\n";
  }
  CasterSim caster;
  ASSERT_TRUE(caster.Start(tableFile));
  BoardSim sim;
  ASSERT_TRUE(sim.Start());
  CBoardReceiver rx(nullptr, ShortWaits(10000));
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  BringUpGprs(rx);
  ASSERT_EQ(rx.SetNtripParameters(L"127.0.0.1", caster.Port(), L"", L"", 0), 1);
  StationList list;
  // The table passes over the same line as the receiver's sentences, where "$" starts a sentence.
  // Station 2500 carries one in its text and must come out as a single, unbroken record.
  ASSERT_EQ(rx.LoadSourceTable(&list), 1);
  ASSERT_EQ(list.Count(), 5001);  // and the locked mount point
  EXPECT_EQ(list.Get(0)->mountPoint, "MP0");
  EXPECT_EQ(list.Get(2500)->identifier, "Fee $5 a month");
  EXPECT_EQ(list.Get(4999)->mountPoint, "MP4999");
  rx.Close();
  std::filesystem::remove_all(folder);
}

// Goes through what a user does with a caster: load the table, connect to a station, receive
// corrections and reach an RTK fix. The table is loaded once for each protocol version, and both
// answers must give the same list.
TEST(BoardSimulatorE2e, LoadsTheSourceTableAndStreamsFromTheCaster) {
  CasterSim caster;
  ASSERT_TRUE(caster.Start());
  BoardSim sim;
  ASSERT_TRUE(sim.Start());
  CBoardReceiver rx(nullptr, ShortWaits());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  BringUpGprs(rx);
  for (int type : {0, 1}) {  // NTRIP 1.0 and 2.0 answers
    SCOPED_TRACE(type);
    ASSERT_EQ(rx.SetNtripParameters(L"127.0.0.1", caster.Port(), L"", L"", type), 1);
    // A new list for each version, so the count of 5 cannot include stations from the previous
    // pass.
    StationList list;
    ASSERT_EQ(rx.LoadSourceTable(&list), 1);
    ASSERT_EQ(list.Count(), 5);  // four STR lines of the capture and the locked mount point
    const StationRecord* first = list.Get(0);
    EXPECT_EQ(first->mountPoint, "VRS_3_2G");
    EXPECT_EQ(first->format, "RTCM3.1");
    EXPECT_EQ(first->carrier, 2);
    EXPECT_NEAR(first->latitude, 52.48, 1e-9);
    EXPECT_EQ(first->nmea, 1);
    EXPECT_EQ(first->bitrate, 2000);
    EXPECT_EQ(list.Get(4)->mountPoint, "LOCKED");
  }
  // A mount point with the wrong login is refused; with the right one it streams and
  // the corrections bring RTK fixed (7.5 simulated seconds later: under half a second).
  ASSERT_EQ(rx.SetNtripParameters(L"127.0.0.1", caster.Port(), L"user", L"wrong", 0), 1);
  EXPECT_EQ(rx.ConnectMountPoint(L"LOCKED"), 0);
  ASSERT_EQ(rx.SetNtripParameters(L"127.0.0.1", caster.Port(), L"user", L"pass", 1), 1);
  ASSERT_EQ(rx.ConnectMountPoint(L"LOCKED"), 1);
  std::wstring mount;
  EXPECT_EQ(rx.QueryMountPoint(&mount), 1);
  EXPECT_EQ(mount, L"LOCKED");
  PositionRecord p;
  // Mode 5 is RTK fixed. The corrections take effect after 7.5 x 0.05 = 0.375 s, so eight updates
  // are ample, and the loop ends at the first fixed one.
  for (int i = 0; i < 8 && p.fixMode != 5; ++i) {
    rx.WaitForPositionUpdate();
    rx.GetPosition(&p);
  }
  EXPECT_EQ(p.fixMode, 5);
  float baseline = 0;
  EXPECT_EQ(rx.GetBaselineLength(&baseline), 1);
  // Accepts 900 to 2100 m, which includes the 1.8 km.
  EXPECT_NEAR(baseline, 1500, 600);  // the caster's base stands about 1.8 km away
  int state = 0;
  bool gprs = false;
  EXPECT_EQ(rx.QueryModemStateAndProtocol(&gprs, &state), 1);
  EXPECT_TRUE(gprs);
  EXPECT_EQ(state, 5);
  EXPECT_EQ(rx.DisconnectMountPoint(), 1);
  rx.Close();
}

// The causes of failed link steps, as the simulated board reports them, reach the
// program through GetLinkFailure: the caster's refusals, an unreachable port, the SIM
// card's refusal of the PIN, and the way a call ended.
TEST(BoardSimulatorE2e, FailedLinkStepsSayWhy) {
  CasterSim caster;
  ASSERT_TRUE(caster.Start());
  BoardSim sim;
  ASSERT_TRUE(sim.Start());
  CBoardReceiver rx(nullptr, ShortWaits());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  BringUpGprs(rx);
  ASSERT_EQ(rx.SetNtripParameters(L"127.0.0.1", caster.Port(), L"user", L"wrong", 0), 1);
  EXPECT_EQ(rx.ConnectMountPoint(L"LOCKED"), 0);
  EXPECT_EQ(rx.GetLinkFailure(), receiver::kLinkLoginRefused);
  // The protocol version matters here: an NTRIP 1.0 caster answers an unknown mount point with its
  // source table, while 2.0 has a status code for it.
  ASSERT_EQ(rx.SetNtripParameters(L"127.0.0.1", caster.Port(), L"", L"", 1), 1);  // 2.0: 404
  EXPECT_EQ(rx.ConnectMountPoint(L"NOSUCH"), 0);
  EXPECT_EQ(rx.GetLinkFailure(), receiver::kLinkMountPointUnknown);
  StationList list;
  EXPECT_EQ(rx.LoadSourceTable(&list), 1);
  // A step that succeeds clears the cause left by the failed one before it, so the program cannot
  // show an outdated reason.
  EXPECT_EQ(rx.GetLinkFailure(), receiver::kLinkFailureNone);
  // A free port has no listener, so the connection is refused, unlike a caster that answers with
  // an error.
  ASSERT_EQ(rx.SetNtripParameters(L"127.0.0.1", e2e::FreeLoopbackPort(), L"", L"", 0), 1);
  EXPECT_EQ(rx.LoadSourceTable(&list), 0);
  EXPECT_EQ(rx.GetLinkFailure(), receiver::kLinkHostUnreachable);
  rx.Close();
}

// Each PIN gets its own simulator and receiver, so the refusal of the wrong one cannot be
// influenced by the card having accepted the right one. The PIN is set before InitializeModem,
// whose result then depends on it.
TEST(BoardSimulatorE2e, ThePinGoesBeforeTheModemIsInitialisedAndAWrongOneIsNamed) {
  for (const wchar_t* pin : {L"1234", L"9999"}) {
    SCOPED_TRACE(pin[0] == L'1' ? "right PIN" : "wrong PIN");
    BoardSim sim;
    ASSERT_TRUE(sim.Start({"--sim-pin", "1234"}));
    CBoardReceiver rx(nullptr, ShortWaits());
    ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
    ASSERT_EQ(rx.SetModemCsdProtocol(), 1);
    ASSERT_EQ(rx.SetGsmParameters(pin, L"5551234"), 1);
    const bool right = pin[0] == L'1';
    EXPECT_EQ(rx.InitializeModem(), right ? 1 : 0) << "the first initialisation, with the PIN already set";
    EXPECT_EQ(rx.GetLinkFailure(), right ? receiver::kLinkFailureNone : receiver::kLinkPinRefused);
    rx.Close();
  }
}

// State 0 stands for a lost call. For each way a call can end, the board is told how to end it and
// the program must name that cause, not just report that there is no connection.
TEST(BoardSimulatorE2e, ALostCallSaysHowItEnded) {
  const struct {
    const char* result;
    int failure;
  } cases[] = {{"busy", receiver::kLinkLineBusy},
               {"no-answer", receiver::kLinkNoAnswer},
               {"no-carrier", receiver::kLinkNoCarrier}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    BoardSim sim;
    ASSERT_TRUE(sim.Start({"--dial-result", c.result, "--dial-seconds", "1"}));
    CBoardReceiver rx(nullptr, ShortWaits());
    ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
    ASSERT_EQ(rx.SetGsmParameters(L"", L"5551234"), 1);
    ASSERT_EQ(rx.InitializeModem(), 1);
    ASSERT_EQ(rx.EnableModemAutoDial(), 1);
    // Starts at a value other than 0; otherwise the loop would be skipped and the check below
    // would pass without a query. The pauses add up to at most 100 x 50 ms = 5 s, while the call
    // ends after one simulated dialling second.
    int state = 4;
    for (int i = 0; i < 100 && state != 0; ++i) {
      std::this_thread::sleep_for(50ms);
      rx.QueryModemState(&state);
    }
    ASSERT_EQ(state, 0) << "the call is lost";
    EXPECT_EQ(rx.GetLinkFailure(), c.failure);
    rx.Close();
  }
}

// Runs the same table download against an independent caster, so that an error shared by the
// program and its own simulator would show. It is skipped where the tool is not installed.
TEST(BoardSimulatorE2e, FetchesTheSourceTableFromRtklibStr2str) {
  const char* str2str = "/usr/bin/str2str";
  if (!std::filesystem::exists(str2str)) GTEST_SKIP() << "RTKLIB's str2str is not installed (Debian rtklib)";
  // str2str needs an input stream as well as an output. Nothing connects to the input port, as the
  // test is about the source table and not about corrections.
  int input = e2e::FreeLoopbackPort(), output = e2e::FreeLoopbackPort();
  e2e::ChildProcess caster;
  ASSERT_TRUE(caster.Start(
      str2str, {"-in", "tcpsvr://:" + std::to_string(input), "-out",
                "ntripc://:" + std::to_string(output) +
                    "/RTK1:Rtk1;RTCM 3.2;1004(1);2;GPS;SIM;DEU;48.10;11.50;0;0;str2str;none;N;N;1200;"}));
  BoardSim sim;
  ASSERT_TRUE(sim.Start());
  CBoardReceiver rx(nullptr, ShortWaits());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  BringUpGprs(rx);
  ASSERT_EQ(rx.SetNtripParameters(L"127.0.0.1", output, L"", L"", 0), 1);
  StationList list;
  int loaded = 0;
  // str2str may take a moment to listen.
  for (int i = 0; i < 20 && !(loaded = rx.LoadSourceTable(&list)); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_EQ(loaded, 1) << sim.Log();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0)->mountPoint, "RTK1");
  EXPECT_EQ(list.Get(0)->identifier, "Rtk1");
  EXPECT_NEAR(list.Get(0)->longitude, 11.5, 1e-9);
  rx.Close();
  caster.Terminate();  // str2str does not watch its input
}

// ---------------------------------------------------------------------------------

TEST(BoardSimulatorE2e, NakAndBadChecksumFailTheirCommandOnly) {
  BoardSim sim;
  // Two separate faults: commands about STI are refused with a NAK, and answers about PEM carry a
  // wrong checksum. Other commands are answered normally, as the last query shows.
  ASSERT_TRUE(sim.Start({"--fault", "nak=STI", "--fault", "badsum=PEM"}));
  CBoardReceiver rx(nullptr, ShortWaits());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  std::wstring id;
  int mask = -1;
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(rx.SetStationId(L"AB"), 0);
  EXPECT_EQ(rx.QueryStationId(&id), 0);
  EXPECT_EQ(rx.QueryElevationMask(&mask), 0);  // answered, but the checksum is wrong
  // A rejected answer must not reach the caller's variable, even though its text held a mask.
  EXPECT_EQ(mask, -1);
  // Each failed at once, on its answer, not after the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kReplyMs));
  EXPECT_EQ(rx.SetElevationMask(20), 1);  // a set: ACK is never checked
  bool on = false;
  EXPECT_EQ(rx.QuerySbas(&on), 1);
  rx.Close();
}

// Shows what a reply that misses its wait does to the queries after it. The late answer comes 300
// + 2500 = 2800 ms after its request; the first query gives up at 1500 ms and the second waits
// until about 3000 ms, so the answer falls into the second one's time. A different kReplyMs moves
// these limits, and from 2800 ms on the first query would no longer time out.
TEST(BoardSimulatorE2e, LateReplyFailsItsQueryAndTheNextOne) {
  BoardSim sim;
  // Every answer takes 300 ms, the STI one 2.5 s more.
  ASSERT_TRUE(sim.Start({"--fault", "late=STI:2500", "--fault", "delay=300"}));
  CBoardReceiver rx(nullptr, ShortWaits());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  std::wstring id = L"unchanged";
  int mask = -1;
  EXPECT_EQ(rx.QueryStationId(&id), 0);  // times out after 1.5 s
  EXPECT_EQ(id, L"unchanged");
  // The late STI reply arrives during the next query and wakes it first.
  EXPECT_EQ(rx.QueryElevationMask(&mask), 0);
  // The third query is in step again, so one late reply costs two queries and no more. The 10 is
  // the board's own mask, as nothing in this test sets one.
  EXPECT_EQ(rx.QueryElevationMask(&mask), 1);
  EXPECT_EQ(mask, 10);
  rx.Close();
}

// Hearing sentences is not enough for Open: the port query must be answered too. The note in the
// log shows that the query reached the board and was left unanswered on purpose, which rules out a
// wrong rate as the cause.
TEST(BoardSimulatorE2e, SilentBoardIsFoundButNotOpened) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start({"--fault", "silent"}));
  CBoardReceiver rx(nullptr, ShortWaits(1000));
  // Its NMEA output shows the rate, but it never answers the port query.
  EXPECT_EQ(rx.Open(sim.Device().c_str()), 0);
  rx.Close();
  EXPECT_NE(sim.LogWith("# fault silent: not answered").find("# fault silent: not answered"),
            std::string::npos);
}

TEST(BoardSimulatorE2e, DeadLineFailsEveryRate) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start({"--fault", "cut-after=0"}));
  // Nothing arrives at any rate, so Open runs through its whole list; the short wait keeps six
  // failed attempts quick.
  CBoardReceiver rx(nullptr, ShortWaits(600));
  EXPECT_EQ(rx.Open(sim.Device().c_str()), 0);
  rx.Close();
  // All six rates were tried.
  std::string log = sim.LogWith(" bytes at 38400 baud, port at 57600");
  for (const char* rate : {"115200", "9600", "4800", "19200", "38400"})
    EXPECT_NE(log.find(std::string(" bytes at ") + rate + " baud, port at 57600"), std::string::npos) << rate;
}

// The bytes between the sentences must neither hide the rate from Open nor spoil an answer or a
// position epoch; the mask is again the board's own 10.
TEST(BoardSimulatorE2e, NoiseBetweenSentencesIsSurvived) {
  BoardSim sim;
  ASSERT_TRUE(sim.Start({"--fault", "noise=300"}));
  CBoardReceiver rx(nullptr, ShortWaits());
  ASSERT_EQ(rx.Open(sim.Device().c_str()), 1);
  int mask = -1;
  EXPECT_EQ(rx.QueryElevationMask(&mask), 1);
  EXPECT_EQ(mask, 10);
  EXPECT_EQ(rx.WaitForPositionUpdate(), 1);
  rx.Close();
}

}  // namespace
