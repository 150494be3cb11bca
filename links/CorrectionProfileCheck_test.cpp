// What makes a computer link profile unusable, and the message for it: each kind's own
// fields, the port range, a device or file that is not there, the times, and text the
// profile file cannot hold.
#include "links/CorrectionProfileCheck.h"

#include <gtest/gtest.h>

#include <fstream>

#include "links/LinksTestSupport.h"

namespace links {
namespace {

// Runs profiles through ProfileProblem twice, once for connecting and once for browsing the
// caster, and compares the exact message or its absence. Each row of the table starts as a source
// URL, which Of() turns into a profile named "P" with default times; the row's change, if it has
// one, then breaks a single field. Of() reads the parsed spec without checking it, so a row's URL
// must parse, and a bad value such as port 65536 is put in afterwards by the change.
CorrectionProfile Of(const std::string& url) {
  CorrectionProfile p;
  p.name = "P";
  p.source = *corrections::ParseSourceUrl(url).spec;
  return p;
}

TEST(CorrectionProfileCheck, EachKindIsRefusedForItsOwnFieldsWithAMessageThatSaysWhichAndHow) {
  testing::OwnDeviceRoot root;
  // A real regular file serves two rows: it is accepted as a recording to replay and refused as a
  // serial device, so existing is not enough for a serial path.
  const std::filesystem::path recording = root / "base.rtcm3";
  std::ofstream(recording) << "x";
  struct Case {
    const char* what;
    std::function<void(CorrectionProfile&)> change;
    std::string url;
    // The two uses are expected apart because browsing needs less: a missing station, a bad GGA
    // interval or a name with ";" stops connecting only, while a bad host, port or user name stops
    // both.
    std::optional<std::wstring> connect, browse;  // the message, none: usable
  };
  const std::wstring noHost = L"Enter the host name or address of the caster or server.";
  const std::wstring badPort = L"The port must be a number from 1 to 65535.";
  const std::wstring noMount = L"Enter the station (mount point) of the caster, or choose one with Browse...";
  // A refused row has one thing wrong, so the order of the checks does not decide which message
  // comes. /dev/null stands in for a device that is present on the machine running the test.
  const Case cases[] = {
      {"a whole NTRIP profile", nullptr, "ntrip://u@caster.example/RTK", std::nullopt, std::nullopt},
      {"no host", [](CorrectionProfile& p) { p.source.host.clear(); }, "ntrip://caster.example/RTK", noHost,
       noHost},
      {"port 0 (not a number)", [](CorrectionProfile& p) { p.source.port = 0; },
       "ntrip1://caster.example/RTK", badPort, badPort},
      {"port above the range", [](CorrectionProfile& p) { p.source.port = 65536; }, "tcp://relay.example:1",
       badPort, badPort},
      {"NTRIP without a station: Browse still works",
       [](CorrectionProfile& p) { p.source.mountPoint.clear(); }, "ntrips://caster.example/RTK", noMount,
       std::nullopt},
      {"TCP needs no station", nullptr, "tcp://relay.example:5000", std::nullopt, std::nullopt},
      {"a serial device that is not there", nullptr, "serial:/dev/ombrel-no-such-tty:9600",
       L"There is no serial device /dev/ombrel-no-such-tty. Check that the radio modem is plugged in and the "
       L"name is right.",
       std::nullopt},
      {"a serial device that is there", nullptr, "serial:/dev/null:9600", std::nullopt, std::nullopt},
      {"a regular file is no serial device", nullptr, "serial:" + recording.string(),
       L"There is no serial device " + recording.wstring() +
           L". Check that the radio modem is plugged in and the name is right.",
       std::nullopt},
      {"no serial device", [](CorrectionProfile& p) { p.source.path.clear(); }, "serial:/dev/null",
       L"Enter the serial device of the radio modem, for example /dev/ttyUSB1.", std::nullopt},
      {"a recording that is there", nullptr, "file:" + recording.string(), std::nullopt, std::nullopt},
      {"a recording that is not", nullptr, "file:" + (root / "gone.rtcm3").string(),
       L"There is no file " + (root / "gone.rtcm3").wstring() + L". Check the name and the folder.",
       std::nullopt},
      {"no recording", [](CorrectionProfile& p) { p.source.path.clear(); }, "file:/x",
       L"Enter the recorded RTCM 3 file to replay.", std::nullopt},
      {"a GGA interval of 0", [](CorrectionProfile& p) { p.ggaIntervalSeconds = 0; }, "ntrip://h/M",
       L"The GGA interval must be a whole number of seconds from 1 to 3600.", std::nullopt},
      {"a no-data time too long", [](CorrectionProfile& p) { p.noDataSeconds = 3601; }, "tcp://h:1",
       L"The no-data time must be a whole number of seconds from 1 to 3600.", std::nullopt},
      {"a name the file cannot hold", [](CorrectionProfile& p) { p.name = "a;b"; }, "ntrip://h/M",
       L"The profile name cannot hold \";\", CR or LF.", std::nullopt},
      {"a user the file cannot hold", [](CorrectionProfile& p) { p.source.user = "a\nb"; }, "ntrip://h/M",
       L"The user name cannot hold \";\", CR or LF.", L"The user name cannot hold \";\", CR or LF."},
      {"a password may hold anything: it is kept protected",
       [](CorrectionProfile& p) { p.source.password = "p;w\r\n"; }, "ntrip://h/M", std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CorrectionProfile p = Of(c.url);
    // Calling an empty std::function throws, so rows with nullptr are checked just as parsed.
    if (c.change) c.change(p);
    EXPECT_EQ(ProfileProblem(p, ProfileUse::kConnect), c.connect);
    EXPECT_EQ(ProfileProblem(p, ProfileUse::kBrowse), c.browse);
  }
}

}  // namespace
}  // namespace links
