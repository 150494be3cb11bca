#pragma once
// The sheets of the UHF radio link (list index 0) and of the network link (index 2) as
// the Differential Mode page opens them. The page is given an implementation: the real
// sheets (WindowLinkSheets.h) in the program, test sheets in its tests. See README.md.
#include <memory>
#include <string>

class CGnssReceiver;
namespace toolbase {
class ComputerLink;
}

namespace links {

// What the network sheet shows and edits. The page fills it before the sheet runs and
// takes it back after OK.
struct NetworkLinkValues {
  // GPRS (the modem's data connection)
  std::wstring gprsPin;
  std::wstring apn;
  std::wstring gprsLogin;
  std::wstring gprsPassword;
  // Direct IP
  int ipPort = 0;
  std::wstring ipAddress;
  // NTRIP
  int ntripPort = 0;
  std::wstring ntripAddress;
  std::wstring ntripUser;
  std::wstring ntripPassword;
  std::wstring mountPoint;
  // In: the page's protocol. Out: the protocol chosen in the sheet (1 NTRIP, 0 Direct IP).
  int networkProtocol = 0;
  // Out: the sheet's "Send position to network" check box.
  bool sendPositionToNetwork = false;

  bool operator==(const NetworkLinkValues&) const = default;
};

// The network sheet built for one action of the page. Building it loads the sheet's
// saved lists and destroying it writes them back, also when the page only disconnects
// and never runs it.
class NetworkSheet {
 public:
  virtual ~NetworkSheet() = default;
  // Runs the sheet modally on `values`; true on OK, and then `values` holds what the
  // user confirmed. On Cancel `values` is left as it was.
  virtual bool Run(NetworkLinkValues& values) = 0;
};

class LinkSheets {
 public:
  virtual ~LinkSheets() = default;
  // Builds, runs modally and destroys "UHF Radio Settings". Its pages send the radio
  // settings themselves when the user confirms. True on OK.
  virtual bool RunUhfSheet(CGnssReceiver& receiver, bool isExternalGps) = 0;
  // Builds "Network Settings" with the page's protocol (1 NTRIP, 0 Direct IP).
  virtual std::unique_ptr<NetworkSheet> BuildNetworkSheet(CGnssReceiver& receiver, int networkProtocol,
                                                          bool isExternalGps) = 0;
  // Runs "Internet (this computer)", the sheet of the computer's own correction link,
  // which connects and disconnects the link itself.
  virtual void RunComputerLinkSheet(CGnssReceiver& /*receiver*/, toolbase::ComputerLink& /*link*/) {}
};

}  // namespace links
