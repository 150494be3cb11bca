// The network sheet as the Differential Mode page opens it.
//
// Not built yet: until "Network Settings" lands here, the sheet the page builds shows
// nothing and counts as cancelled, so nothing is sent to the receiver.
#include "links/WindowLinkSheets.h"

namespace links {
namespace {

class NetworkSheetNotBuilt : public NetworkSheet {
 public:
  bool Run(NetworkLinkValues& /*values*/) override { return false; }
};

}  // namespace

std::unique_ptr<NetworkSheet> WindowLinkSheets::BuildNetworkSheet(CGnssReceiver& /*receiver*/,
                                                                  int /*networkProtocol*/,
                                                                  bool /*isExternalGps*/) {
  return std::make_unique<NetworkSheetNotBuilt>();
}

}  // namespace links
