#pragma once
// The real UHF radio and network sheets behind the Differential Mode page's LinkSheets.
// Each method lives in the file of its sheet's folder part: UhfLinkSheet.cpp and
// NetworkLinkSheet.cpp.
#include "links/LinkSheets.h"

namespace links {

class WindowLinkSheets : public LinkSheets {
 public:
  bool RunUhfSheet(CGnssReceiver& receiver, bool isExternalGps) override;
  std::unique_ptr<NetworkSheet> BuildNetworkSheet(CGnssReceiver& receiver, int networkProtocol,
                                                  bool isExternalGps) override;
  void RunComputerLinkSheet(CGnssReceiver& receiver, toolbase::ComputerLink& link) override;
};

}  // namespace links
