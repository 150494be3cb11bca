/*
 * Copies portName and baudIndex into the two lists when the page opens and back on OK, so the
 * owner sets them before DoModal and reads them after.
 */
#include "links/PortSettingsPage.h"

#include "links/InputCheck.h"
#include "resources/ResourceIds.h"

CPortSettingsPage::CPortSettingsPage(CGnssReceiver* receiver)
    : CPropertyPage(IDD_PORT_SETTINGS), receiver_(receiver) {
  AttachControl(IDC_PORT, port_);
  AttachControl(IDC_PORT_BAUD, baud_);
}

BOOL CPortSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Remains in force only for an empty name; a name that matches no item replaces it with no
  // selection.
  port_.SetCurSel(0);
  // The first port that begins with the name, without regard to case; none when no port does.
  if (!portName.empty()) port_.SetCurSel(port_.FindString(-1, portName.c_str()));
  baud_.SetCurSel(baudIndex);
  return TRUE;
}

BOOL CPortSettingsPage::OnKillActive() {
  const int port = port_.GetCurSel();
  // Without a selection there is no text to check, and the page may be left; OnOK then stores an
  // empty name.
  if (port >= 0 && !links::CheckSendable(IDS_FIELD_PORT, port_.GetLBText(port))) return FALSE;
  return CPropertyPage::OnKillActive();
}

void CPortSettingsPage::OnOK() {
  const int port = port_.GetCurSel();
  portName = port >= 0 ? port_.GetLBText(port) : std::wstring();
  baudIndex = baud_.GetCurSel();
  CPropertyPage::OnOK();
}
