// ombrel-ctl operations of the board's ports and their NMEA output.
#include "receiver/ReceiverCodes.h"
#include "tools/CtlOperationBuilders.h"

namespace tools::ctl {

// The index given to a.Int, a.Bool or a.Number is a position in the parameter list beside it, so
// inserting or reordering a parameter means renumbering the lambda as well.
void AddPortOperations(std::vector<Operation>& t) {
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
                 // Outputs are written only for a non-zero result, so a failed query prints no
                 // zeros that could pass for a port or a baud code.
                 if (result) out.update({{"port", port}, {"baudCode", baud}});
                 return result;
               }});
  t.push_back({"SetBaseDataFormat2",
               {{"port1", kInt}, {"format1", kInt}, {"port2", kInt}, {"format2", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 // Two port and format pairs in one call: arguments 0 and 1 belong together, and
                 // so do 2 and 3.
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
                 // The keys repeat the parameter names of SetBaseDataFormat2 in the same order, so
                 // a printed answer can be typed back as its arguments.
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
                 // The interval is parsed as a double and narrowed to float here, so 0.1 becomes
                 // the nearest float.
                 return r.SetNmeaMessage(a.Int(0), a.Int(1), a.Bool(2), static_cast<float>(a.Number(3)));
               }});
}

// A run of its own because its place in the table is after the NTRIP operations, away from the
// other port operations.
void AddNmeaOutputOperation(std::vector<Operation>& t) {
  t.push_back({"QueryNmeaOutput",
               {{"port", kInt}},
               false,
               [](R& r, const Arguments& a, json& out, const CtlOptions&) {
                 NmeaOutputTable table{};
                 const int result = r.QueryNmeaOutput(a.Int(0), &table);
                 if (result) {
                   // Created as an array rather than left null, so that it prints as [] if the
                   // loop adds nothing.
                   json entries = json::array();
                   for (const NmeaOutputEntry& entry : table) {
                     // Each element of the braces is a pair that begins with a string, which makes
                     // the JSON library build an object and not an array. Shortest keeps an
                     // interval of 0.1f from printing as 0.10000000149011612.
                     entries.push_back({{"message", entry.message},
                                        {"word", std::string(receiver::WordOfCode(receiver::kNmeaMessageWords,
                                                                                  entry.message))},
                                        {"interval", Shortest(entry.interval)}});
                   }
                   out["entries"] = entries;
                 }
                 return result;
               }});
}

}  // namespace tools::ctl
