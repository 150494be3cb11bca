/*
 * Turns the name of a wait into the words shown to the user. DescribeWait splits the name at its
 * first blank, looks the first part up in a constant table through Find, and puts the rest into
 * the row's "{}" placeholder. A name without a row gets general words, so a caller receives a
 * usable text for whatever name it passes. HasWaitText uses the same lookup without the split. The
 * table is constant and nothing else is shared, so calls from several threads need no lock.
 */
#include "web/WaitTexts.h"

#include "receiver/WaitNames.h"

namespace web {
namespace {

// Serves twice: as the default of a row that names no other peer, and as the text for a name the
// table lacks.
constexpr std::string_view kReceiver = "Waiting for the receiver";
// The receiver's modem and the network peers it talks to; "{}" is "host:port".
constexpr std::string_view kModem = "Waiting for the modem (through the receiver)";
// The blank before "{}" and the " (" after it matter: DescribeWait looks for exactly "{} (" to
// recognise a placeholder it can drop when no host is known. Reworded without the parenthesis, the
// text would keep both blanks around an empty detail.
constexpr std::string_view kCaster = "Waiting for the NTRIP caster {} (through the receiver)";
// Has the same shape as the caster's text, so an unknown server gives "Waiting for the server
// (through the receiver)".
constexpr std::string_view kServer = "Waiting for the server {} (through the receiver)";

// One line of the table. It is an aggregate filled by position, so the order of the fields is part
// of the table's format: a row that sets fixedLength must also write out its waitingFor. The views
// point at string constants, which live as long as the program.
struct Row {
  // Compared whole and with case against the part of the wait name before its first blank, so a
  // name containing a blank would never be found.
  std::string_view name;
  std::string_view title;
  // May hold one placeholder; DescribeWait fills the first "{}" and leaves a second one as it
  // stands. A text without a placeholder ignores the detail.
  std::string_view waitingFor = kReceiver;  // "{}" takes the name's detail
  // True for plain pauses, which run for their whole limit; false for waits that an answer can end
  // early.
  bool fixedLength = false;
};

// Every operation of CGnssReceiver (a command's wait is named after it), then the named
// waits that are not one command.
constexpr Row kRows[] = {
    {"Open", "Connecting to the receiver"},
    {"Close", "Disconnecting from the receiver"},
    {"Reopen", "Reconnecting to the receiver"},
    {"GetLinkFailure", "Reading why the link failed"},
    {"QueryDescription", "Reading what the receiver sends"},
    {"WriteCorrections", "Writing corrections into the receiver"},
    {"GetLineBaudRate", "Reading the receiver line's rate"},
    {"WaitForPositionUpdate", "Waiting for a new position"},
    {"GetPosition", "Reading the position"},
    {"GetSatellites", "Reading the satellites"},
    {"QueryStationId", "Reading the station ID"},
    {"SetStationId", "Setting the station ID"},
    {"QueryBasePosition", "Reading the base position"},
    {"SetBasePosition", "Setting the base position"},
    {"GetBaselineLength", "Reading the baseline length"},
    {"SetRawDataStorage", "Choosing where raw data is stored"},
    {"QueryRawDataStorage", "Reading where raw data is stored"},
    {"SetRawRecording", "Switching raw data recording"},
    {"QueryCurrentRawFile", "Reading the raw data file's name"},
    {"GetCurrentRawFile", "Reading the raw data file's name"},
    {"IsRawRecording", "Checking raw data recording"},
    {"HasRecordingStopped", "Checking raw data recording"},
    {"ClearRecordingStopped", "Checking raw data recording"},
    {"SetRawDataInterval", "Setting the raw data interval"},
    {"QueryRawDataInterval", "Reading the raw data interval"},
    {"QueryDebugRecording", "Reading the debug recording"},
    {"SetDebugRecording", "Switching debug recording"},
    {"ResetObservationInfo", "Resetting the observation information"},
    {"EnableObservationInfoOutput", "Switching the observation information"},
    {"GetObservationInfo", "Reading the observation information"},
    {"SetPortMode", "Setting a port's mode"},
    {"SetPortBaudRate", "Setting a port's baud rate"},
    {"QueryPortBaudRate", "Reading a port's baud rate"},
    {"QueryCurrentPort", "Checking the connection to the receiver"},
    {"SetBaseDataFormat2", "Setting the base data format"},
    {"SetBaseDataFormat", "Setting the base data format"},
    {"QueryBaseDataFormat2", "Reading the base data format"},
    {"QueryBaseDataFormat", "Reading the base data format"},
    {"SetNmeaMessage", "Setting the NMEA output"},
    {"PowerOff", "Turning off GNSS"},
    {"SetSbas", "Setting SBAS"},
    {"QuerySbas", "Reading the SBAS setting"},
    {"SetGlonass", "Setting GLONASS"},
    {"QueryGlonass", "Reading the GLONASS setting"},
    {"QueryGnssConfig", "Reading the GNSS settings"},
    {"SetGnssConfig", "Changing the GNSS settings"},
    {"QueryElevationMask", "Reading the elevation mask"},
    {"SetElevationMask", "Setting the elevation mask"},
    {"QueryDebugRecordingState", "Reading the debug recording"},
    {"GetTimeToFix", "Reading the time to fix"},
    {"EnableTimeToFixOutput", "Switching on the time-to-fix output"},
    {"QueryVersion", "Reading the firmware versions"},
    {"QueryBluetooth", "Reading the Bluetooth port"},
    {"SetBluetoothPort", "Setting the Bluetooth port"},
    {"ResetRtk", "Resetting RTK"},
    {"SetKnownPoint", "Setting the known point"},
    {"SetBaselineLength", "Setting the baseline length"},
    {"SetBaselineMode", "Setting the baseline mode"},
    {"SetDynamics", "Setting the dynamics"},
    {"StartOccupation", "Starting an occupation"},
    {"EndOccupation", "Ending an occupation"},
    {"SetRtcmType", "Setting the RTCM output"},
    {"SetRnxType", "Setting the RNX output"},
    {"SetCmrType", "Setting the CMR output"},
    {"SetBaseOutputMessages", "Setting the base output messages"},
    {"GetA2DValid", "Reading the A2D flags"},
    {"GetA2DFlag1", "Reading the A2D flags"},
    {"GetA2DFlag2", "Reading the A2D flags"},
    {"EnableA2DOutput", "Switching on the A2D output"},
    {"QueryAntennaHeight", "Reading the antenna height"},
    {"SetAntennaOffsets", "Setting the antenna offsets"},
    {"SetAntennaHeight", "Setting the antenna height"},
    {"QueryAntennaReduction", "Reading the antenna reduction"},
    {"SetAntennaReduction", "Setting the antenna reduction"},
    {"SetOwnAntenna", "Setting the antenna model"},
    {"QueryOwnAntenna", "Reading the antenna model"},
    {"SetOutputAntenna", "Setting the antenna output"},
    {"ResetReceiver", "Resetting the receiver"},
    {"InitializeReceiver", "Resetting the receiver"},
    {"EnableDefaultNmeaOutput", "Switching on the NMEA output"},
    {"RadioOn", "Turning the radio on"},
    {"RadioOff", "Turning the radio off"},
    {"EnableModemAutoDial", "Switching on the modem's auto-dial", kModem},
    {"DisableModemAutoDial", "Hanging up the modem", kModem},
    {"InitializeModem", "Initialising the modem", kModem},
    {"ModemOn", "Turning the modem on", kModem},
    {"ModemOff", "Turning the modem off", kModem},
    {"SetModemCsdProtocol", "Setting the modem to CSD", kModem},
    {"SetModemIpProtocol", "Setting the modem's IP protocol", kModem},
    {"QueryRtkMode2", "Reading the RTK mode"},
    {"QueryRtkMode", "Reading the RTK mode"},
    {"SetRtkModeWithParam", "Setting the RTK mode"},
    {"SetRtkMode", "Setting the RTK mode"},
    {"QueryRadioType", "Reading the radio type"},
    {"SetRadioType", "Setting the radio type"},
    {"SetRadioTypeUnknown", "Setting the radio type"},
    {"QueryRadioChannels", "Reading the radio channels"},
    {"QueryRadioParameters", "Reading the radio settings"},
    {"SetRadioParameters", "Setting the radio"},
    {"QueryDirectIp2", "Reading the direct IP settings"},
    {"QueryDirectIp", "Reading the direct IP settings"},
    {"SetDirectIpWithLogin", "Connecting by direct IP", kServer},
    {"SetDirectIp", "Connecting by direct IP", kServer},
    {"DirectIpOff", "Closing the direct IP connection"},
    {"QueryModemState", "Reading the modem's state"},
    {"QueryModemIsGprs", "Reading the modem's state"},
    {"QueryModemStateAndProtocol", "Reading the modem's state"},
    {"QueryGsmParameters", "Reading the GSM settings"},
    {"SetGsmParameters", "Setting GSM"},
    {"QueryGprsParameters", "Reading the GPRS settings"},
    {"SetGprsParameters", "Setting GPRS"},
    {"QueryNtrip", "Reading the NTRIP settings"},
    {"SetNtripParameters", "Setting NTRIP"},
    {"LoadSourceTable", "Loading the NTRIP station list", kCaster},
    {"QueryMountPoint", "Reading the mount point"},
    {"ConnectMountPoint", "Connecting to the mount point", kCaster},
    {"DisconnectMountPoint", "Disconnecting from the mount point"},
    {"QueryNmeaOutput", "Reading the NMEA output"},
    {"SetRoverMode", "Setting rover mode"},
    {"IsBoardReceiver", "Checking the receiver type"},
    {"SetPositionOutput", "Setting the position output"},
    {"GetOutputRate", "Reading the output rate"},
    {"SetOutputRate", "Setting the output rate"},
    {"IsReaderRunning", "Checking the connection to the receiver"},
    {"GetDeviceType", "Reading the device type"},
    {"SetDeviceType", "Setting the device type"},
    {"SetSilenceOnClose", "Setting how the receiver is closed"},

    {receiver::kWaitSirfRateSearch, "Connecting to the receiver", "Searching for the receiver: {} baud"},
    {receiver::kWaitSirfSwitch, "Connecting to the receiver", "Letting the GPS chip switch over"},
    {receiver::kWaitRateSearch, "Connecting to the receiver", "Searching for the receiver: {} baud"},
    {receiver::kWaitKindProbe, "Connecting to the receiver", "Listening for the receiver: {} baud"},
    {receiver::kWaitPowerOffPause, "Turning off GNSS", "Letting the receiver power off", true},
    {receiver::kWaitRecordingCheck, "Switching debug recording",
     "Giving the receiver time to start recording", true},
    {receiver::kWaitRadioDetection, "Detecting the radio", "Giving the receiver time to find its radio",
     true},
    {receiver::kWaitGnssServiceStart, "Starting the GNSS service", "Giving the GNSS service time to start",
     true},
};

// Walks the table from the top and returns the first row whose name is equal, or nullptr. Because
// whole names are compared, "QueryRtkMode" and "QueryRtkMode2" cannot be mistaken for each other
// and their order does not matter. If a name were entered twice, the later row would never be
// reached. The pointer leads into the constant table, so it stays valid and must not be freed.
const Row* Find(std::string_view name) {
  // A reference, not a copy: the address returned below has to be that of the table's own row.
  for (const Row& row : kRows)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

// Builds the text in three steps: split the name, find the row, fill the placeholder. For
// "RateSearch 115200" the blank is at 10, so the key is "RateSearch" and the detail "115200", and
// "Searching for the receiver: {} baud" becomes "Searching for the receiver: 115200 baud". The
// result owns its strings, so it does not depend on how long the caller keeps the name.
WaitText DescribeWait(std::string_view name) {
  // The first blank ends the key; further blanks belong to the detail and are shown as they are.
  const size_t space = name.find(' ');
  // Without a blank, the position is npos and substr takes the whole name as the key.
  const std::string_view key = name.substr(0, space);
  // The npos case is handled apart because npos + 1 wraps round to 0, which would make the whole
  // name its own detail. A name ending in its blank is fine: substr at the very end gives an empty
  // view.
  const std::string_view detail =
      space == std::string_view::npos ? std::string_view() : name.substr(space + 1);
  const Row* row = Find(key);
  // An empty name ends here too. The detail is dropped, since there is no row to say where it
  // would go.
  if (!row) return {"Working with the receiver", std::string(kReceiver), false};
  // A copy of the row's text, because the steps below edit it in place and the table is constant.
  std::string waitingFor(row->waitingFor);
  // In the caster's text the placeholder starts at 29. With no detail, three characters from 28
  // go, the blank and both braces, leaving "caster (through the receiver)". With a detail, the two
  // braces from 29 are replaced. A text where "{}" is followed by something else, such as " baud",
  // takes the second branch even with an empty detail and keeps both blanks: "receiver:  baud".
  if (size_t at = waitingFor.find("{}"); at != std::string::npos) {
    // A peer's name (before the parenthesis) is left out with its blank while it is not
    // known, as before the first caster was set.
    if (detail.empty() && waitingFor.compare(at, 4, "{} (") == 0)
      waitingFor.erase(at - 1, 3);
    else
      waitingFor.replace(at, 2, detail);
  }
  return {std::string(row->title), waitingFor, row->fixedLength};
}

// Does not split off a detail: "RateSearch 115200" gives false here although DescribeWait has
// words for it.
bool HasWaitText(std::string_view name) { return Find(name) != nullptr; }

}  // namespace web
