#pragma once
// CNetworkConfigSheet: "Network Settings". It collects what the Differential Mode page
// needs to bring up a correction link over the receiver's GPRS modem: the mode (Direct IP
// or NTRIP), the GPRS access values (external receivers only) and the values of the
// chosen mode. It always owns its four pages, so the three saved lists are read when the
// sheet is built and written when it is destroyed; it shows Mode, GPRS (external
// receiver only) and the page of the protocol, which switching the mode replaces at
// once. "Send position to network" is read from the settings when the sheet is built and
// written back when it is destroyed, after OK or Cancel alike.
#include <string>

#include "links/DirectIpSettingsPage.h"
#include "links/GprsModePage.h"
#include "links/GprsSettingsPage.h"
#include "links/LinkSheets.h"
#include "links/NtripSettingsPage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CNetworkConfigSheet : public CPropertySheet {
 public:
  // The receiver is not owned; it outlives the sheet. networkProtocol: 1 NTRIP, 0 Direct IP.
  CNetworkConfigSheet(CGnssReceiver* receiver, int networkProtocol, bool isExternalGps,
                      const std::wstring& caption);
  ~CNetworkConfigSheet() override;

  // Replaces the last page by the page of `protocol` (0 or 1) unless it is the current one.
  void SwitchProtocol(int protocol);
  int Protocol() const { return values_.networkProtocol; }
  bool IsExternalGps() const { return isExternalGps_; }
  CGnssReceiver* Receiver() const { return receiver_; }

  // The sheet's values: filled by its owner before it runs, by the pages on OK.
  links::NetworkLinkValues& Values() { return values_; }
  const links::NetworkLinkValues& Values() const { return values_; }

 private:
  CGnssReceiver* receiver_;
  bool isExternalGps_;
  links::NetworkLinkValues values_;
  CGprsModePage modePage_;
  CGprsSettingsPage gprsPage_;
  CDirectIpSettingsPage directIpPage_;
  CNtripSettingsPage ntripPage_;
};
