/*
 * Opens the computer link dialog modally; how it was closed is not reported.
 */
#include "links/ComputerLinkDialog.h"
#include "links/WindowLinkSheets.h"

namespace links {

void WindowLinkSheets::RunComputerLinkSheet(CGnssReceiver& receiver, toolbase::ComputerLink& link) {
  CComputerLinkDialog dialog(&receiver, link);
  dialog.DoModal();
}

}  // namespace links
