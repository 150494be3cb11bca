#include "tools/CtlOperations.h"

#include <charconv>
#include <string>

#include "platform/Text.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/StationList.h"

namespace tools {
namespace {

using json = nlohmann::ordered_json;
using R = CGnssReceiver;
constexpr ArgKind kInt = ArgKind::Integer;
constexpr ArgKind kNumber = ArgKind::Number;
constexpr ArgKind kBool = ArgKind::Bool;
constexpr ArgKind kText = ArgKind::Text;
constexpr ArgKind kSecret = ArgKind::Secret;
constexpr std::string_view kMasked = "***";

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// A float as the double of its shortest decimal form, so that 99.9f prints as 99.9.
double Shortest(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = value;
  std::from_chars(text, end, shortest);
  return shortest;
}

// A PIN, login or password output: masked unless the caller asked to see it; an empty
// value stays empty.
void PutSecret(json& out, const char* key, const std::wstring& value, const CtlOptions& options) {
  out[key] = options.showSecrets || value.empty() ? Utf8(value) : std::string(kMasked);
}

json PositionJson(const PositionRecord& p) {
  char utc[64];
  std::snprintf(utc, sizeof utc, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", p.utcYear, p.utcMonth, p.utcDay,
                p.utcHour, p.utcMinute, p.utcSecond, p.utcMillisecond);
  return {{"latitude", p.latitude},
          {"longitude", p.longitude},
          {"ellipsoidHeight", p.ellipsoidHeight},
          {"vectorX", p.vectorX},
          {"vectorY", p.vectorY},
          {"vectorZ", p.vectorZ},
          {"altitude", p.altitude},
          {"gpsWeek", p.gpsWeek},
          {"timeOfWeek", p.timeOfWeek},
          {"satellitesUsed", p.satellitesUsed},
          {"pdop", Shortest(p.pdop)},
          {"hdop", Shortest(p.hdop)},
          {"course", p.course},
          {"speed", p.speed},
          {"glonassUsed", p.glonassUsed},
          {"fixMode", p.fixMode},
          {"correctionAge", p.correctionAge},
          {"horizontalError", Shortest(p.horizontalError)},
          {"verticalError", Shortest(p.verticalError)},
          {"utc", utc}};
}

json StationJson(const StationRecord& s) {
  return {{"mountPoint", s.mountPoint},
          {"identifier", s.identifier},
          {"format", s.format},
          {"formatDetails", s.formatDetails},
          {"carrier", s.carrier},
          {"navSystem", s.navSystem},
          {"network", s.network},
          {"country", s.country},
          {"latitude", s.latitude},
          {"longitude", s.longitude},
          {"nmea", s.nmea},
          {"solution", s.solution},
          {"generator", s.generator},
          {"compression", s.compression},
          {"authentication", s.authentication},
          {"fee", s.fee},
          {"bitrate", s.bitrate}};
}

// --- builders for the common shapes of operation.

Operation NoArguments(std::string_view name, int (R::*f)(), bool waitsForEpoch = false) {
  return {
      name, {}, waitsForEpoch, [f](R& r, const Arguments&, json&, const CtlOptions&) { return (r.*f)(); }};
}

Operation OneBool(std::string_view name, std::string_view parameter, int (R::*f)(bool)) {
  return {name, {{parameter, kBool}}, false, [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Bool(0));
          }};
}

Operation OneInt(std::string_view name, std::string_view parameter, int (R::*f)(int)) {
  return {name, {{parameter, kInt}}, false, [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Int(0));
          }};
}

Operation OneNumber(std::string_view name, std::string_view parameter, int (R::*f)(double)) {
  return {name, {{parameter, kNumber}}, false, [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Number(0));
          }};
}

Operation OneText(std::string_view name, std::string_view parameter, int (R::*f)(const wchar_t*)) {
  return {name, {{parameter, kText}}, false, [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Text(0));
          }};
}

Operation IntOut(std::string_view name, const char* output, int (R::*f)(int*)) {
  return {name, {}, false, [f, output](R& r, const Arguments&, json& out, const CtlOptions&) {
            int value = 0;
            const int result = (r.*f)(&value);
            if (result) out[output] = value;
            return result;
          }};
}

Operation BoolOut(std::string_view name, const char* output, int (R::*f)(bool*)) {
  return {name, {}, false, [f, output](R& r, const Arguments&, json& out, const CtlOptions&) {
            bool value = false;
            const int result = (r.*f)(&value);
            if (result) out[output] = value;
            return result;
          }};
}

Operation NumberOut(std::string_view name, const char* output, int (R::*f)(double*)) {
  return {name, {}, false, [f, output](R& r, const Arguments&, json& out, const CtlOptions&) {
            double value = 0;
            const int result = (r.*f)(&value);
            if (result) out[output] = value;
            return result;
          }};
}

Operation TextOut(std::string_view name, const char* output, int (R::*f)(std::wstring*)) {
  return {name, {}, false, [f, output](R& r, const Arguments&, json& out, const CtlOptions&) {
            std::wstring value;
            const int result = (r.*f)(&value);
            if (result) out[output] = Utf8(value);
            return result;
          }};
}

// A port argument with one integer output.
Operation PortIntOut(std::string_view name, const char* output, int (R::*f)(int, int*)) {
  return {name, {{"port", kInt}}, false, [f, output](R& r, const Arguments& a, json& out, const CtlOptions&) {
            int value = 0;
            const int result = (r.*f)(a.Int(0), &value);
            if (result) out[output] = value;
            return result;
          }};
}

// StartOccupation and EndOccupation: a type, a name and a description.
Operation Occupation(std::string_view name, int (R::*f)(int, const wchar_t*, const wchar_t*)) {
  return {name,
          {{"type", kInt}, {"name", kText}, {"description", kText}},
          false,
          [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Int(0), a.Text(1), a.Text(2));
          }};
}

// A result that is the value itself (GetTimeToFix, the A2D flags, ...).
Operation ValueResult(std::string_view name, int (R::*f)(), bool waitsForEpoch) {
  return NoArguments(name, f, waitsForEpoch);
}

std::vector<Operation> BuildTable() {
  std::vector<Operation> t;
  t.push_back(NoArguments("WaitForPositionUpdate", &R::WaitForPositionUpdate));
  t.push_back({"GetPosition", {}, true, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 PositionRecord position;
                 const int result = r.GetPosition(&position);
                 if (result) out["position"] = PositionJson(position);
                 return result;
               }});
  t.push_back({"GetSatellites", {}, true, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 SatelliteTable satellites{};
                 const int count = r.GetSatellites(&satellites);
                 json list = json::array();
                 for (int i = 0; i < count && i < static_cast<int>(satellites.size()); ++i) {
                   const SatelliteRecord& s = satellites[static_cast<size_t>(i)];
                   list.push_back({{"id", s.id},
                                   {"elevation", s.elevation},
                                   {"azimuth", s.azimuth},
                                   {"snr", s.snr},
                                   {"used", s.used}});
                 }
                 out["satellites"] = list;
                 return count;
               }});
  t.push_back(TextOut("QueryStationId", "id", &R::QueryStationId));
  t.push_back(OneText("SetStationId", "id", &R::SetStationId));
  t.push_back({"QueryBasePosition", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 double lat = 0, lon = 0, height = 0;
                 const int result = r.QueryBasePosition(&lat, &lon, &height);
                 if (result) out.update({{"latitude", lat}, {"longitude", lon}, {"height", height}});
                 return result;
               }});
  t.push_back({"SetBasePosition",
               {{"latitude", kNumber}, {"longitude", kNumber}, {"height", kNumber}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetBasePosition(a.Number(0), a.Number(1), a.Number(2));
               }});
  t.push_back({"GetBaselineLength", {}, true, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 float metres = 0;
                 const int result = r.GetBaselineLength(&metres);
                 if (result) out["metres"] = Shortest(metres);
                 return result;
               }});
  t.push_back(OneInt("SetRawDataStorage", "where", &R::SetRawDataStorage));
  t.push_back(IntOut("QueryRawDataStorage", "where", &R::QueryRawDataStorage));
  t.push_back(OneBool("SetRawRecording", "on", &R::SetRawRecording));
  t.push_back(TextOut("QueryCurrentRawFile", "name", &R::QueryCurrentRawFile));
  t.push_back(TextOut("GetCurrentRawFile", "name", &R::GetCurrentRawFile));
  t.push_back(NoArguments("IsRawRecording", &R::IsRawRecording));
  t.push_back(NoArguments("HasRecordingStopped", &R::HasRecordingStopped));
  t.push_back(NoArguments("ClearRecordingStopped", &R::ClearRecordingStopped));
  t.push_back(OneNumber("SetRawDataInterval", "seconds", &R::SetRawDataInterval));
  t.push_back(NumberOut("QueryRawDataInterval", "seconds", &R::QueryRawDataInterval));
  t.push_back(NoArguments("QueryDebugRecording", &R::QueryDebugRecording));
  t.push_back(OneBool("SetDebugRecording", "on", &R::SetDebugRecording));
  t.push_back(NoArguments("ResetObservationInfo", &R::ResetObservationInfo));
  t.push_back(OneBool("EnableObservationInfoOutput", "on", &R::EnableObservationInfoOutput));
  t.push_back({"GetObservationInfo", {}, true, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 float value = 0;
                 int count = 0;
                 const int result = r.GetObservationInfo(&value, &count);
                 if (result) out.update({{"value", Shortest(value)}, {"count", count}});
                 return result;
               }});
  t.push_back(
      {"SetPortMode",
       {{"port", kInt}, {"mode", kInt}},
       false,
       [](R& r, const Arguments& a, json&, const CtlOptions&) { return r.SetPortMode(a.Int(0), a.Int(1)); }});
  t.push_back({"SetPortBaudRate",
               {{"port", kInt}, {"baudCode", kInt}, {"flow", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetPortBaudRate(a.Int(0), a.Int(1), a.Int(2));
               }});
  t.push_back(PortIntOut("QueryPortBaudRate", "baudCode", &R::QueryPortBaudRate));
  t.push_back({"QueryCurrentPort", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 int port = 0, baud = 0;
                 const int result = r.QueryCurrentPort(&port, &baud);
                 if (result) out.update({{"port", port}, {"baudCode", baud}});
                 return result;
               }});
  t.push_back({"SetBaseDataFormat2",
               {{"port1", kInt}, {"format1", kInt}, {"port2", kInt}, {"format2", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetBaseDataFormat2(a.Int(0), a.Int(1), a.Int(2), a.Int(3));
               }});
  t.push_back({"SetBaseDataFormat",
               {{"port", kInt}, {"format", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetBaseDataFormat(a.Int(0), a.Int(1));
               }});
  t.push_back({"QueryBaseDataFormat2", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 int p1 = 0, f1 = 0, p2 = 0, f2 = 0;
                 const int result = r.QueryBaseDataFormat2(&p1, &f1, &p2, &f2);
                 if (result) out.update({{"port1", p1}, {"format1", f1}, {"port2", p2}, {"format2", f2}});
                 return result;
               }});
  t.push_back({"QueryBaseDataFormat", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 int port = 0, format = 0;
                 const int result = r.QueryBaseDataFormat(&port, &format);
                 if (result) out.update({{"port", port}, {"format", format}});
                 return result;
               }});
  t.push_back({"SetNmeaMessage",
               {{"port", kInt}, {"message", kInt}, {"on", kBool}, {"interval", kNumber}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetNmeaMessage(a.Int(0), a.Int(1), a.Bool(2), static_cast<float>(a.Number(3)));
               }});
  t.push_back(NoArguments("PowerOff", &R::PowerOff));
  t.push_back(OneBool("SetSbas", "on", &R::SetSbas));
  t.push_back(BoolOut("QuerySbas", "on", &R::QuerySbas));
  t.push_back(OneBool("SetGlonass", "on", &R::SetGlonass));
  t.push_back(BoolOut("QueryGlonass", "on", &R::QueryGlonass));
  t.push_back(IntOut("QueryGnssConfig", "config", &R::QueryGnssConfig));
  t.push_back(OneInt("SetGnssConfig", "config", &R::SetGnssConfig));
  t.push_back(IntOut("QueryElevationMask", "degrees", &R::QueryElevationMask));
  t.push_back(OneInt("SetElevationMask", "degrees", &R::SetElevationMask));
  t.push_back(
      {"QueryDebugRecordingState", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
         DebugRecordingRecord record;
         const int result = r.QueryDebugRecordingState(&record);
         if (result) out.update({{"on", record.on}, {"value", record.value}, {"flagR", record.flagR}});
         return result;
       }});
  t.push_back(ValueResult("GetTimeToFix", &R::GetTimeToFix, true));
  t.push_back(NoArguments("EnableTimeToFixOutput", &R::EnableTimeToFixOutput));
  t.push_back({"QueryVersion", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 std::wstring gnss, system, version;
                 const int result = r.QueryVersion(&gnss, &system, &version);
                 if (result) {
                   out.update({{"gnssFirmware", Utf8(gnss)},
                               {"systemFirmware", Utf8(system)},
                               {"receiverVersion", Utf8(version)}});
                 }
                 return result;
               }});
  t.push_back(TextOut("QueryBluetooth", "port", &R::QueryBluetooth));
  t.push_back(OneText("SetBluetoothPort", "port", &R::SetBluetoothPort));
  t.push_back(NoArguments("ResetRtk", &R::ResetRtk));
  t.push_back({"SetKnownPoint",
               {{"latitude", kNumber}, {"longitude", kNumber}, {"height", kNumber}, {"reference", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetKnownPoint(a.Number(0), a.Number(1), a.Number(2), a.Int(3));
               }});
  t.push_back(OneNumber("SetBaselineLength", "metres", &R::SetBaselineLength));
  t.push_back(OneBool("SetBaselineMode", "on", &R::SetBaselineMode));
  t.push_back(OneInt("SetDynamics", "dynamics", &R::SetDynamics));
  t.push_back(Occupation("StartOccupation", &R::StartOccupation));
  t.push_back(Occupation("EndOccupation", &R::EndOccupation));
  t.push_back(
      {"SetRtcmType",
       {{"type", kInt}, {"interval", kInt}},
       false,
       [](R& r, const Arguments& a, json&, const CtlOptions&) { return r.SetRtcmType(a.Int(0), a.Int(1)); }});
  t.push_back({"SetRnxType",
               {{"a", kInt}, {"b", kInt}, {"c", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetRnxType(a.Int(0), a.Int(1), a.Int(2));
               }});
  t.push_back(
      {"SetCmrType",
       {{"type", kInt}, {"interval", kInt}},
       false,
       [](R& r, const Arguments& a, json&, const CtlOptions&) { return r.SetCmrType(a.Int(0), a.Int(1)); }});
  t.push_back(OneInt("SetBaseOutputMessages", "preset", &R::SetBaseOutputMessages));
  t.push_back(ValueResult("GetA2DValid", &R::GetA2DValid, true));
  t.push_back(ValueResult("GetA2DFlag1", &R::GetA2DFlag1, true));
  t.push_back(ValueResult("GetA2DFlag2", &R::GetA2DFlag2, true));
  t.push_back(NoArguments("EnableA2DOutput", &R::EnableA2DOutput));
  t.push_back({"QueryAntennaHeight", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 double height = 0;
                 int mode = 0;
                 const int result = r.QueryAntennaHeight(&height, &mode);
                 if (result) out.update({{"height", height}, {"mode", mode}});
                 return result;
               }});
  t.push_back({"SetAntennaOffsets",
               {{"a", kNumber}, {"b", kNumber}, {"c", kNumber}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetAntennaOffsets(a.Number(0), a.Number(1), a.Number(2));
               }});
  t.push_back({"SetAntennaHeight",
               {{"height", kNumber}, {"mode", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetAntennaHeight(a.Number(0), a.Int(1));
               }});
  t.push_back(IntOut("QueryAntennaReduction", "mode", &R::QueryAntennaReduction));
  t.push_back(OneInt("SetAntennaReduction", "mode", &R::SetAntennaReduction));
  t.push_back(OneText("SetOwnAntenna", "model", &R::SetOwnAntenna));
  t.push_back(TextOut("QueryOwnAntenna", "model", &R::QueryOwnAntenna));
  t.push_back(OneBool("SetOutputAntenna", "on", &R::SetOutputAntenna));
  t.push_back(NoArguments("ResetReceiver", &R::ResetReceiver));
  t.push_back(OneInt("InitializeReceiver", "mode", &R::InitializeReceiver));
  t.push_back(OneInt("EnableDefaultNmeaOutput", "port", &R::EnableDefaultNmeaOutput));
  t.push_back(NoArguments("RadioOn", &R::RadioOn));
  t.push_back(NoArguments("RadioOff", &R::RadioOff));
  t.push_back(NoArguments("EnableModemAutoDial", &R::EnableModemAutoDial));
  t.push_back(NoArguments("DisableModemAutoDial", &R::DisableModemAutoDial));
  t.push_back(NoArguments("InitializeModem", &R::InitializeModem));
  t.push_back(NoArguments("ModemOn", &R::ModemOn));
  t.push_back(NoArguments("ModemOff", &R::ModemOff));
  t.push_back(NoArguments("SetModemCsdProtocol", &R::SetModemCsdProtocol));
  t.push_back(OneInt("SetModemIpProtocol", "ipType", &R::SetModemIpProtocol));
  t.push_back({"QueryRtkMode2", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 int mode = 0, second = 0;
                 const int result = r.QueryRtkMode2(&mode, &second);
                 if (result) out.update({{"mode", mode}, {"second", second}});
                 return result;
               }});
  t.push_back(IntOut("QueryRtkMode", "mode", &R::QueryRtkMode));
  t.push_back({"SetRtkModeWithParam",
               {{"mode", kInt}, {"param", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetRtkModeWithParam(a.Int(0), a.Int(1));
               }});
  t.push_back(OneInt("SetRtkMode", "mode", &R::SetRtkMode));
  t.push_back(PortIntOut("QueryRadioType", "type", &R::QueryRadioType));
  t.push_back({"SetRadioType",
               {{"port", kInt}, {"type", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetRadioType(a.Int(0), a.Int(1));
               }});
  t.push_back(NoArguments("SetRadioTypeUnknown", &R::SetRadioTypeUnknown));
  t.push_back(PortIntOut("QueryRadioChannels", "channels", &R::QueryRadioChannels));
  t.push_back({"QueryRadioParameters",
               {{"port", kInt}},
               false,
               [](R& r, const Arguments& a, json& out, const CtlOptions&) {
                 int type = 0, power = 0, speed = 0, channel = 0, sensitivity = 0, protocol = 0, mode = 0;
                 const int result = r.QueryRadioParameters(a.Int(0), &type, &power, &speed, &channel,
                                                           &sensitivity, &protocol, &mode);
                 if (result) {
                   out.update({{"type", type},
                               {"power", power},
                               {"speed", speed},
                               {"channel", channel},
                               {"sensitivity", sensitivity},
                               {"protocol", protocol},
                               {"mode", mode}});
                 }
                 return result;
               }});
  t.push_back({"SetRadioParameters",
               {{"port", kInt},
                {"type", kInt},
                {"speed", kInt},
                {"channel", kInt},
                {"sensitivity", kInt},
                {"protocol", kInt},
                {"mode", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetRadioParameters(a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4), a.Int(5),
                                             a.Int(6));
               }});
  t.push_back({"QueryDirectIp2", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions& options) {
                 std::wstring address, login, password;
                 int port = 0;
                 const int result = r.QueryDirectIp2(&address, &port, &login, &password);
                 if (result) {
                   out.update({{"address", Utf8(address)}, {"port", port}});
                   PutSecret(out, "login", login, options);
                   PutSecret(out, "password", password, options);
                 }
                 return result;
               }});
  t.push_back({"QueryDirectIp", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 std::wstring address;
                 int port = 0;
                 const int result = r.QueryDirectIp(&address, &port);
                 if (result) out.update({{"address", Utf8(address)}, {"port", port}});
                 return result;
               }});
  t.push_back({"SetDirectIpWithLogin",
               {{"address", kText}, {"port", kInt}, {"login", kSecret}, {"password", kSecret}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetDirectIpWithLogin(a.Text(0), a.Int(1), a.Text(2), a.Text(3));
               }});
  t.push_back({"SetDirectIp",
               {{"address", kText}, {"port", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetDirectIp(a.Text(0), a.Int(1));
               }});
  t.push_back(NoArguments("DirectIpOff", &R::DirectIpOff));
  t.push_back(IntOut("QueryModemState", "state", &R::QueryModemState));
  t.push_back(BoolOut("QueryModemIsGprs", "gprs", &R::QueryModemIsGprs));
  t.push_back(
      {"QueryModemStateAndProtocol", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
         bool gprs = false;
         int state = 0;
         const int result = r.QueryModemStateAndProtocol(&gprs, &state);
         if (result) out.update({{"gprs", gprs}, {"state", state}});
         return result;
       }});
  t.push_back(
      {"QueryGsmParameters", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions& options) {
         std::wstring pin, phone;
         const int result = r.QueryGsmParameters(&pin, &phone);
         if (result) {
           PutSecret(out, "pin", pin, options);
           out["phone"] = Utf8(phone);
         }
         return result;
       }});
  t.push_back({"SetGsmParameters",
               {{"pin", kSecret}, {"phone", kText}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetGsmParameters(a.Text(0), a.Text(1));
               }});
  t.push_back(
      {"QueryGprsParameters", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions& options) {
         std::wstring pin, apn, login, password;
         const int result = r.QueryGprsParameters(&pin, &apn, &login, &password);
         if (result) {
           PutSecret(out, "pin", pin, options);
           out["apn"] = Utf8(apn);
           PutSecret(out, "login", login, options);
           PutSecret(out, "password", password, options);
         }
         return result;
       }});
  t.push_back({"SetGprsParameters",
               {{"pin", kSecret}, {"apn", kText}, {"login", kSecret}, {"password", kSecret}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetGprsParameters(a.Text(0), a.Text(1), a.Text(2), a.Text(3));
               }});
  t.push_back({"QueryNtrip", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions& options) {
                 std::wstring address, login, password;
                 int port = 0;
                 const int result = r.QueryNtrip(&address, &port, &login, &password);
                 if (result) {
                   out.update({{"address", Utf8(address)}, {"port", port}});
                   PutSecret(out, "login", login, options);
                   PutSecret(out, "password", password, options);
                 }
                 return result;
               }});
  t.push_back(
      {"SetNtripParameters",
       {{"address", kText}, {"port", kInt}, {"login", kSecret}, {"password", kSecret}, {"type", kInt}},
       false,
       [](R& r, const Arguments& a, json&, const CtlOptions&) {
         return r.SetNtripParameters(a.Text(0), a.Int(1), a.Text(2), a.Text(3), a.Int(4));
       }});
  t.push_back({"LoadSourceTable", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 StationList list;
                 const int result = r.LoadSourceTable(&list);
                 if (result) {
                   json stations = json::array();
                   for (int i = 0; i < list.Count(); ++i) stations.push_back(StationJson(*list.Get(i)));
                   out["count"] = list.Count();
                   out["stations"] = stations;
                 }
                 return result;
               }});
  t.push_back(TextOut("QueryMountPoint", "mountPoint", &R::QueryMountPoint));
  t.push_back(OneText("ConnectMountPoint", "mountPoint", &R::ConnectMountPoint));
  t.push_back(NoArguments("DisconnectMountPoint", &R::DisconnectMountPoint));
  t.push_back({"QueryNmeaOutput",
               {{"port", kInt}},
               false,
               [](R& r, const Arguments& a, json& out, const CtlOptions&) {
                 NmeaOutputTable table{};
                 const int result = r.QueryNmeaOutput(a.Int(0), &table);
                 if (result) {
                   json entries = json::array();
                   for (const NmeaOutputEntry& entry : table) {
                     entries.push_back({{"message", entry.message},
                                        {"word", std::string(receiver::WordOfCode(receiver::kNmeaMessageWords,
                                                                                  entry.message))},
                                        {"interval", Shortest(entry.interval)}});
                   }
                   out["entries"] = entries;
                 }
                 return result;
               }});
  t.push_back(NoArguments("SetRoverMode", &R::SetRoverMode));
  t.push_back(NoArguments("IsBoardReceiver", &R::IsBoardReceiver));
  t.push_back({"SetPositionOutput",
               {{"on", kBool}, {"port", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetPositionOutput(a.Bool(0), a.Int(1));
               }});
  t.push_back(NoArguments("GetOutputRate", &R::GetOutputRate));
  t.push_back(OneInt("SetOutputRate", "hz", &R::SetOutputRate));
  t.push_back(NoArguments("IsReaderRunning", &R::IsReaderRunning));
  t.push_back(NoArguments("GetDeviceType", &R::GetDeviceType));
  t.push_back(OneInt("SetDeviceType", "type", &R::SetDeviceType));
  t.push_back(OneBool("SetSilenceOnClose", "on", &R::SetSilenceOnClose));
  return t;
}

}  // namespace

const std::vector<Operation>& CtlOperations() {
  static const std::vector<Operation> table = BuildTable();
  return table;
}

const Operation* FindOperation(std::string_view name) {
  for (const Operation& operation : CtlOperations()) {
    if (operation.name == name) return &operation;
  }
  return nullptr;
}

}  // namespace tools
