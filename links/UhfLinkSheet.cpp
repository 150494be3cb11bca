// The UHF radio sheet as the Differential Mode page opens it.
//
// Not built yet: until "UHF Radio Settings" lands here, the UHF action opens no sheet
// and counts as cancelled, so nothing is sent to the receiver.
#include "links/WindowLinkSheets.h"

namespace links {

bool WindowLinkSheets::RunUhfSheet(CGnssReceiver& /*receiver*/, bool /*isExternalGps*/) { return false; }

}  // namespace links
