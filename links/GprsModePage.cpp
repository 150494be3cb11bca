/*
 * Shows the sheet's current protocol as a radio button and passes a click straight to the sheet,
 * which holds the choice.
 */
#include "links/GprsModePage.h"

#include "links/NetworkConfigSheet.h"
#include "resources/ResourceIds.h"

CGprsModePage::CGprsModePage(CNetworkConfigSheet& sheet) : CPropertyPage(IDD_GPRS_MODE), sheet_(sheet) {
  BindClicked(IDC_MODE_DIRECT_IP, [this] { sheet_.SwitchProtocol(0); });
  BindClicked(IDC_MODE_NTRIP, [this] { sheet_.SwitchProtocol(1); });
}

BOOL CGprsModePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Protocol 1 selects NTRIP; any other value falls back to Direct IP.
  CheckRadioButton(IDC_MODE_DIRECT_IP, IDC_MODE_NTRIP,
                   sheet_.Protocol() == 1 ? IDC_MODE_NTRIP : IDC_MODE_DIRECT_IP);
  return TRUE;
}
