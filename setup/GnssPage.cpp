#include "setup/GnssPage.h"

#include "receiver/GnssReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "setup/GnssChoices.h"

namespace {

constexpr int kPageControls[] = {IDC_GNSS_TRACKING_LABEL, IDC_GNSS_TRACKING, IDC_GNSS_SBAS,
                                 IDC_GNSS_MASK_LABEL,     IDC_GNSS_MASK,     IDC_GNSS_MASK_UNIT,
                                 IDC_GNSS_ANTENNA_LABEL,  IDC_GNSS_ANTENNA};

}  // namespace

CGnssPage::CGnssPage(CGnssReceiver* receiver) : CPropertyPage(IDD_GNSS_PAGE), receiver_(receiver) {
  AttachControl(IDC_GNSS_TRACKING, tracking_);
  AttachControl(IDC_GNSS_SBAS, sbas_);
  AttachControl(IDC_GNSS_MASK, mask_);
  AttachControl(IDC_GNSS_ANTENNA, antenna_);
}

void CGnssPage::Show(std::initializer_list<int> ids) {
  for (int id : ids)
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_SHOW);
}

BOOL CGnssPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int id : kPageControls)
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  antennaSelectable_ = false;
  maskShown_ = false;
  sbasShown_ = false;

  CGnssReceiver* receiver = Receiver();
  if (!receiver) return TRUE;
  CWaitCursor wait;
  deviceType_ = receiver->GetDeviceType();
  const bool board = deviceType_ == receiver::kDeviceBoard;
  // After a query that got no reply at all the receiver is asked nothing more (each
  // further query would wait out its limit too) and the user is told why the page is
  // empty; the rows not asked for stay hidden and send nothing.
  const auto silent = [&] {
    if (!receiver->LastCommandUnanswered()) return false;
    wait.Restore();
    AfxMessageBox(IDS_RECEIVER_NOT_ANSWERING, MB_OK);
    return true;
  };

  tracking_.ResetContent();
  for (const std::wstring& mode : setup::TrackingModesFor(deviceType_)) tracking_.AddString(mode);
  // The board writes the number out only when it is one it knows, so start from none.
  int config = -1;
  const bool told = receiver->QueryGnssConfig(&config) != 0;
  if (told) tracking_.SetCurSel(config);
  Show({IDC_GNSS_TRACKING_LABEL, IDC_GNSS_TRACKING});
  if (!told && silent()) return TRUE;

  bool sbasOn = false;
  const bool sbasTold = receiver->QuerySbas(&sbasOn) != 0;
  if (sbasTold) sbas_.SetCheck(sbasOn ? BST_CHECKED : BST_UNCHECKED);
  Show({IDC_GNSS_SBAS});
  sbasShown_ = true;
  if (!sbasTold && silent()) return TRUE;

  if (!board) return TRUE;
  int degrees = 0;
  if (receiver->QueryElevationMask(&degrees)) {
    mask_.SetWindowText(std::to_wstring(degrees));
    maskShown_ = true;
    Show({IDC_GNSS_MASK_LABEL, IDC_GNSS_MASK, IDC_GNSS_MASK_UNIT});
  } else if (silent()) {
    return TRUE;
  }
  antennaSelectable_ = receiver->GetA2DFlag1() != 0;
  if (antennaSelectable_) LoadAntenna(*receiver);
  return TRUE;
}

void CGnssPage::LoadAntenna(CGnssReceiver& receiver) {
  antenna_.ResetContent();
  for (size_t row = 0; row < setup::kAntennaTable.size(); ++row)
    antenna_.AddString(int(row) == setup::kUnknownAntennaRow ? resources::String(IDS_ANTENNA_UNKNOWN)
                                                             : std::wstring(setup::kAntennaTable[row].shown));
  std::wstring name;
  if (receiver.QueryOwnAntenna(&name)) {
    antenna_.SetCurSel(setup::AntennaRowOfName(name));
  } else {
    AfxMessageBox(receiver.LastCommandUnanswered() ? IDS_RECEIVER_NOT_ANSWERING : IDS_CANNOT_GET_ANTENNA,
                  MB_OK);
    antenna_.SetCurSel(setup::kUnknownAntennaRow);
  }
  Show({IDC_GNSS_ANTENNA_LABEL, IDC_GNSS_ANTENNA});
}

// A mask field that is not shown is not checked, since the user could not correct it.
BOOL CGnssPage::OnKillActive() {
  if (deviceType_ == receiver::kDeviceBoard && maskShown_ &&
      !setup::ElevationMaskOfText(mask_.GetWindowText())) {
    AfxMessageBox(IDS_ELEVATION_MASK_RANGE, MB_OK);
    return FALSE;
  }
  return CPropertyPage::OnKillActive();
}

void CGnssPage::OnOK() {
  CGnssReceiver* receiver = Receiver();
  if (receiver) {
    CWaitCursor wait;
    const bool board = deviceType_ == receiver::kDeviceBoard;
    if (board) {
      const int row = antenna_.GetCurSel();
      if (antennaSelectable_ && row >= 0 && row < int(setup::kAntennaTable.size()))
        receiver->SetOwnAntenna(setup::kAntennaTable[size_t(row)].name);
      // A list left without a selection (the receiver did not tell its mode) sends
      // nothing rather than a configuration number that does not exist.
      if (const int mode = tracking_.GetCurSel(); mode >= 0) receiver->SetGnssConfig(mode);
    }
    if (sbasShown_) receiver->SetSbas(sbas_.GetCheck() == BST_CHECKED);
    // A mask the receiver did not tell is not shown, and an unseen empty field is no
    // reason to set the mask to 0.
    if (board && maskShown_)
      if (const auto mask = setup::ElevationMaskOfText(mask_.GetWindowText()))
        receiver->SetElevationMask(*mask);
  }
  CPropertyPage::OnOK();
}
