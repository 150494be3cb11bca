// ombrel-ctl operations of the GNSS settings, the antenna, the firmware and the session.
#include "tools/CtlOperationBuilders.h"

namespace tools::ctl {

// Builds the operation table: each function appends entries that pair a name and its parameters
// with a call to a method of R. Methods with a simple shape, such as one argument in or one value
// out, go through the shared builders, which take the method's pointer. The others have a lambda
// that reads its arguments by position, makes the call and returns the method's int result. Where
// such a lambda has values to report, it adds them to the JSON object only when that result is not
// zero.
void AddGnssOperations(std::vector<Operation>& t) {
  t.push_back(NoArguments("PowerOff", &R::PowerOff));
  t.push_back(OneBool("SetSbas", "on", &R::SetSbas));
  t.push_back(BoolOut("QuerySbas", "on", &R::QuerySbas));
  t.push_back(OneBool("SetGlonass", "on", &R::SetGlonass));
  t.push_back(BoolOut("QueryGlonass", "on", &R::QueryGlonass));
  t.push_back(IntOut("QueryGnssConfig", "config", &R::QueryGnssConfig));
  t.push_back(OneInt("SetGnssConfig", "config", &R::SetGnssConfig));
  t.push_back(IntOut("QueryElevationMask", "degrees", &R::QueryElevationMask));
  t.push_back(OneInt("SetElevationMask", "degrees", &R::SetElevationMask));
}

// QueryVersion has a lambda of its own because it fills three strings in one call; the two
// Bluetooth entries carry a single text and fit the builders.
void AddIdentityOperations(std::vector<Operation>& t) {
  t.push_back({"QueryVersion", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 std::wstring gnss, system, version;
                 const int result = r.QueryVersion(&gnss, &system, &version);
                 // On a zero result the strings may never have been filled, so nothing is added
                 // and empty versions cannot pass for an answer.
                 if (result) {
                   out.update({{"gnssFirmware", Utf8(gnss)},
                               {"systemFirmware", Utf8(system)},
                               {"receiverVersion", Utf8(version)}});
                 }
                 return result;
               }});
  t.push_back(TextOut("QueryBluetooth", "port", &R::QueryBluetooth));
  t.push_back(OneText("SetBluetoothPort", "port", &R::SetBluetoothPort));
}

// The lambdas here serve the methods that take or give more than one value. Height and mode belong
// together: they are read by one call and set by one call.
void AddAntennaOperations(std::vector<Operation>& t) {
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
                 // The indexes follow the order of the parameter list above, so a, b and c are 0,
                 // 1 and 2. Change the list and the call together: an index past the end makes
                 // Arguments throw.
                 return r.SetAntennaOffsets(a.Number(0), a.Number(1), a.Number(2));
               }});
  t.push_back({"SetAntennaHeight",
               {{"height", kNumber}, {"mode", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 // The accessor has to match the declared kind as well as the position. Reading
                 // the mode with Number(1) would throw, because that value is held as an int32_t
                 // and not as a double.
                 return r.SetAntennaHeight(a.Number(0), a.Int(1));
               }});
  t.push_back(IntOut("QueryAntennaReduction", "mode", &R::QueryAntennaReduction));
  t.push_back(OneInt("SetAntennaReduction", "mode", &R::SetAntennaReduction));
  t.push_back(OneText("SetOwnAntenna", "model", &R::SetOwnAntenna));
  t.push_back(TextOut("QueryOwnAntenna", "model", &R::QueryOwnAntenna));
  t.push_back(OneBool("SetOutputAntenna", "on", &R::SetOutputAntenna));
}

void AddRestartOperations(std::vector<Operation>& t) {
  t.push_back(NoArguments("ResetReceiver", &R::ResetReceiver));
  t.push_back(OneInt("InitializeReceiver", "mode", &R::InitializeReceiver));
  t.push_back(OneInt("EnableDefaultNmeaOutput", "port", &R::EnableDefaultNmeaOutput));
}

// Getters such as GetOutputRate and GetDeviceType are entered without an output name, unlike the
// Query operations with IntOut or TextOut: their answer is the method's return value itself.
void AddSessionOperations(std::vector<Operation>& t) {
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
  t.push_back(NoArguments("Reopen", &R::Reopen));
  t.push_back(NoArguments("GetLinkFailure", &R::GetLinkFailure));
  t.push_back({"QueryDescription", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 receiver::ReceiverDescription d;
                 const int result = r.QueryDescription(&d);
                 // One call fills the whole description, so its fields are reported together or
                 // not at all. The line rate goes in as it is; the texts are converted to UTF-8.
                 if (result) {
                   out.update({{"kind", Utf8(d.kind)},
                               {"talkers", Utf8(d.talkers)},
                               {"sentences", Utf8(d.sentences)},
                               {"lineRate", d.lineRate},
                               {"nmeaVersion", Utf8(d.nmeaVersion)}});
                 }
                 return result;
               }});
  // Bytes given in hexadecimal ("D300..."), written as they are: the caller gives a
  // whole RTCM 3 frame.
  t.push_back(
      {"WriteCorrections", {{"hex", kText}}, false, [](R& r, const Arguments& a, json&, const CtlOptions&) {
         // The bytes are collected in full before the single write at the end, so a bad digit late
         // in the text cannot leave half a frame on the line.
         std::string bytes;
         const std::wstring hex = a.Text(0);
         // Gives 0 to 15 for a digit in either case, for example 11 for "B", and -1 for anything
         // else, including spaces and the "x" of a 0x prefix.
         const auto nibble = [](wchar_t c) {
           return c >= L'0' && c <= L'9'   ? c - L'0'
                  : c >= L'a' && c <= L'f' ? c - L'a' + 10
                  : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                           : -1;
         };
         // An odd count is refused before the loop, which keeps hex[i + 1] in range. An empty text
         // passes this check and leads to a write of length 0.
         if (hex.size() % 2 != 0) return 0;
         for (size_t i = 0; i < hex.size(); i += 2) {
           const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
           if (high < 0 || low < 0) return 0;  // not hexadecimal: nothing is written
           // "D3" gives 13 * 16 + 3 = 211, the byte 0xD3.
           bytes += static_cast<char>(high * 16 + low);
         }
         // The length is passed explicitly because binary data may contain zero bytes, which would
         // cut a C string short.
         return r.WriteCorrections(bytes.data(), static_cast<int>(bytes.size()));
       }});
  t.push_back(NoArguments("GetLineBaudRate", &R::GetLineBaudRate));
}

}  // namespace tools::ctl
