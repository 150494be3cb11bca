// The network sheet as the Differential Mode page opens it: "Network Settings" is built
// when the page asks for it (its saved lists are read then) and destroyed with the
// returned object (they are written back then).
#include "links/NetworkConfigSheet.h"
#include "links/WindowLinkSheets.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace links {
namespace {

class WindowNetworkSheet : public NetworkSheet {
 public:
  WindowNetworkSheet(CGnssReceiver& receiver, int networkProtocol, bool isExternalGps)
      : sheet_(&receiver, networkProtocol, isExternalGps, resources::String(IDS_CAPTION_NETWORK)) {}

  bool Run(NetworkLinkValues& values) override {
    NetworkLinkValues& shown = sheet_.Values();
    const int protocol = shown.networkProtocol;
    const bool sendPosition = shown.sendPositionToNetwork;  // the sheet's own setting
    shown = values;
    shown.networkProtocol = protocol;
    shown.sendPositionToNetwork = sendPosition;
    if (sheet_.DoModal() != IDOK) return false;
    values = sheet_.Values();
    return true;
  }

 private:
  CNetworkConfigSheet sheet_;
};

}  // namespace

std::unique_ptr<NetworkSheet> WindowLinkSheets::BuildNetworkSheet(CGnssReceiver& receiver,
                                                                  int networkProtocol, bool isExternalGps) {
  return std::make_unique<WindowNetworkSheet>(receiver, networkProtocol, isExternalGps);
}

}  // namespace links
