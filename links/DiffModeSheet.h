#pragma once
// CDiffModeSheet: the Differential Mode tool, one page (CRealTimeDiffPage) from which
// the user chooses the link that brings real-time corrections to the receiver and
// brings it up or takes it down.
#include <string>

#include "links/LinkSheets.h"
#include "links/RealTimeDiffPage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CDiffModeSheet : public CPropertySheet {
 public:
  // Neither the receiver nor the link sheets are owned; both outlive the sheet.
  CDiffModeSheet(CGnssReceiver* receiver, links::LinkSheets& sheets, const std::wstring& caption = L"");

  CRealTimeDiffPage& Page() { return page_; }

 private:
  CRealTimeDiffPage page_;
};
