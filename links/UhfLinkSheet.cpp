// The UHF radio sheet as the Differential Mode page opens it: "UHF Radio Settings", whose
// pages send the radio settings themselves.
#include "links/UhfConfigSheet.h"
#include "links/WindowLinkSheets.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace links {

bool WindowLinkSheets::RunUhfSheet(CGnssReceiver& receiver, bool isExternalGps) {
  CUhfConfigSheet sheet(&receiver, isExternalGps, resources::String(IDS_CAPTION_UHF));
  return sheet.DoModal() == IDOK;
}

}  // namespace links
