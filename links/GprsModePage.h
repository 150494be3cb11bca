#pragma once
// CGprsModePage ("Mode"): Direct IP or NTRIP. A click switches the sheet's protocol, which
// replaces its last page at once.
#include "ui/AfxWin.h"

class CNetworkConfigSheet;

class CGprsModePage : public CPropertyPage {
 public:
  explicit CGprsModePage(CNetworkConfigSheet& sheet);

 protected:
  BOOL OnInitDialog() override;

 private:
  CNetworkConfigSheet& sheet_;
};
