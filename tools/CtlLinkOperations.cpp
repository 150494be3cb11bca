// ombrel-ctl operations of the correction links: UHF radio, modem, direct IP, GSM/GPRS and NTRIP.
#include <cstdio>
#include <memory>

#include "receiver/StationList.h"
#include "tools/CtlOperationBuilders.h"

namespace tools::ctl {

namespace {

// The fields go in as the record holds them, without the Utf8 conversion that the wide strings of
// the queries need. The keys are what a reader of the LoadSourceTable output depends on.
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

}  // namespace

// On and off are two operations here, unlike SetSbas, which takes the state as an argument.
void AddRadioPowerOperations(std::vector<Operation>& t) {
  t.push_back(NoArguments("RadioOn", &R::RadioOn));
  t.push_back(NoArguments("RadioOff", &R::RadioOff));
}

// Of these, only SetModemIpProtocol takes an argument; the CSD protocol has an operation of its
// own and is not a value of ipType.
void AddModemSetupOperations(std::vector<Operation>& t) {
  t.push_back(NoArguments("EnableModemAutoDial", &R::EnableModemAutoDial));
  t.push_back(NoArguments("DisableModemAutoDial", &R::DisableModemAutoDial));
  t.push_back(NoArguments("InitializeModem", &R::InitializeModem));
  t.push_back(NoArguments("ModemOn", &R::ModemOn));
  t.push_back(NoArguments("ModemOff", &R::ModemOff));
  t.push_back(NoArguments("SetModemCsdProtocol", &R::SetModemCsdProtocol));
  t.push_back(OneInt("SetModemIpProtocol", "ipType", &R::SetModemIpProtocol));
}

// The port is an input in this group and comes first. QueryRadioType with "2" passes 2 as the port
// and prints the answer under "type".
void AddRadioOperations(std::vector<Operation>& t) {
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
                 // The zeros are only starting values. They are printed after a nonzero result
                 // alone, so a failed query cannot pass for a radio with everything at 0.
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
  // The query reports a power, but there is no parameter for it here, so the order is not that of
  // the query's output. The texts "1 2 3 4 5 6 7" mean port 1, type 2, speed 3, channel 4,
  // sensitivity 5, protocol 6 and mode 7.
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
}

void AddDirectIpOperations(std::vector<Operation>& t) {
  // The address and port are printed openly, while login and password go through PutSecret; that
  // is why this lambda needs the options, and QueryDirectIp below does not.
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
  // The form without credentials: it neither asks for them nor hints in its output whether they
  // are set.
  t.push_back({"QueryDirectIp", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 std::wstring address;
                 int port = 0;
                 const int result = r.QueryDirectIp(&address, &port);
                 if (result) out.update({{"address", Utf8(address)}, {"port", port}});
                 return result;
               }});
  // Login and password can each be given as "-". The arguments are read in order before the
  // receiver is called, so with "- -" the first line supplies the login and the second the
  // password.
  t.push_back({"SetDirectIpWithLogin",
               {{"address", kText}, {"port", kInt}, {"login", kSecret}, {"password", kSecret}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 // The text pointers lead into strings owned by the Arguments object and are valid
                 // only as long as it lives.
                 return r.SetDirectIpWithLogin(a.Text(0), a.Int(1), a.Text(2), a.Text(3));
               }});
  // The address is plain text, so a "-" here is taken literally and does not read standard input.
  t.push_back({"SetDirectIp",
               {{"address", kText}, {"port", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetDirectIp(a.Text(0), a.Int(1));
               }});
  t.push_back(NoArguments("DirectIpOff", &R::DirectIpOff));
}

void AddModemOperations(std::vector<Operation>& t) {
  t.push_back(IntOut("QueryModemState", "state", &R::QueryModemState));
  t.push_back(BoolOut("QueryModemIsGprs", "gprs", &R::QueryModemIsGprs));
  // Gives in one call what the two queries above give separately, under the same keys. The flag is
  // the first output and the state the second.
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
           // An empty PIN prints as an empty string and a hidden one as the mask, so the two can
           // be told apart without showing secrets.
           PutSecret(out, "pin", pin, options);
           out["phone"] = Utf8(phone);
         }
         return result;
       }});
  // Only the PIN can come from standard input; the phone number is ordinary text and is also
  // printed openly by the query.
  t.push_back({"SetGsmParameters",
               {{"pin", kSecret}, {"phone", kText}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetGsmParameters(a.Text(0), a.Text(1));
               }});
  // The access point name is the one value here that is printed as it is; the other three are
  // masked unless the options ask for secrets.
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
  // Up to three lines may be read, in the order PIN, login, password. With "- internet - -" the
  // first line is the PIN, "internet" is the access point name, and the next two lines are login
  // and password.
  t.push_back({"SetGprsParameters",
               {{"pin", kSecret}, {"apn", kText}, {"login", kSecret}, {"password", kSecret}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetGprsParameters(a.Text(0), a.Text(1), a.Text(2), a.Text(3));
               }});
}

void AddNtripOperations(std::vector<Operation>& t) {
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
  t.push_back({"LoadSourceTable", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions& o) {
                 auto list = std::make_shared<StationList>();
                 const int result = r.LoadSourceTable(list.get());
                 if (result) {
                   out["count"] = list->Count();
                   // A station as a JSON tree costs many times its line: the stations are
                   // printed one by one from the list instead.
                   auto writeStations = [list](std::FILE* file) {
                     std::fputc('[', file);
                     for (int i = 0; i < list->Count(); ++i) {
                       if (i > 0) std::fputc(',', file);
                       const std::string text =
                           StationJson(*list->Get(i)).dump(-1, ' ', false, json::error_handler_t::replace);
                       std::fwrite(text.data(), 1, text.size(), file);
                     }
                     std::fputc(']', file);
                   };
                   if (o.streamed != nullptr) {
                     o.streamed->push_back({"stations", writeStations});
                   } else {
                     json stations = json::array();
                     for (int i = 0; i < list->Count(); ++i) stations.push_back(StationJson(*list->Get(i)));
                     out["stations"] = std::move(stations);
                   }
                 } else if (r.SourceTableWasTooLong()) {
                   out["tooLong"] = true;  // still arriving when the time for the whole table ran out
                 }
                 return result;
               }});
  t.push_back(TextOut("QueryMountPoint", "mountPoint", &R::QueryMountPoint));
  t.push_back(OneText("ConnectMountPoint", "mountPoint", &R::ConnectMountPoint));
  t.push_back(NoArguments("DisconnectMountPoint", &R::DisconnectMountPoint));
}

}  // namespace tools::ctl
