/*
 * Shows the radio's parameters as lists and writes the selections back. OnSetActive reads the
 * codes, stores them as positions in the shared choice and fills the controls; OnProtocolChanged
 * and OnHScroll keep the speeds and the slider label in step with edits; OnOK turns the selections
 * into codes again. A write depends on the last read: readFailed_ blocks it, and turnOnShown_
 * tells OnOK whether the box has a say over the power.
 */
#include "links/UhfSettingsPage.h"

#include <algorithm>

#include "receiver/GnssReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"

namespace {

constexpr int kAirLinkRows[] = {
    IDC_UHF_SPEED_LABEL,       IDC_UHF_SPEED,       IDC_UHF_PROTOCOL_LABEL,  IDC_UHF_PROTOCOL,
    IDC_UHF_SENSITIVITY_LABEL, IDC_UHF_SENSITIVITY, IDC_UHF_SENSITIVITY_TEXT};
// Also bounds the reported sensitivity, whose code is used directly as the slider position, 0 to
// 3.
constexpr int kSensitivityPositions = 4;  // low, medium, high, off

// What the page assumes of a radio parameter the receiver does not report.
constexpr int kPresetPower = 1, kPresetSpeed = receiver::kRadioSpeed9600,
              kPresetProtocol = receiver::kRadioProtocolDigit0;

}  // namespace

CUhfSettingsPage::CUhfSettingsPage(CGnssReceiver* receiver, links::UhfRadioChoice& choice)
    : CPropertyPage(IDD_UHF_SETTINGS), receiver_(receiver), choice_(choice) {
  AttachControl(IDC_UHF_CHANNEL, channel_);
  AttachControl(IDC_UHF_SPEED, speed_);
  AttachControl(IDC_UHF_PROTOCOL, protocol_);
  AttachControl(IDC_UHF_SENSITIVITY, sensitivity_);
  AttachControl(IDC_UHF_TURN_ON, turnOn_);
}

BOOL CUhfSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  BindCommand(IDC_UHF_PROTOCOL, CBN_SELCHANGE, [this] { OnProtocolChanged(); });
  return TRUE;
}

// Runs at each visit, so the values are read anew and replace edits not yet saved. FALSE keeps the
// page from opening: silently without a radio or receiver, with a message after a failed read.
BOOL CUhfSettingsPage::OnSetActive() {
  if (choice_.type == receiver::kRadioNone || !receiver_) return FALSE;
  CWaitCursor busy;
  const int port = choice_.RadioPort();
  int type = receiver::kRadioNone, power = kPresetPower, speed = kPresetSpeed, channel = 0,
      sensitivity = receiver::kRadioSensitivityLow, protocol = kPresetProtocol,
      mode = receiver::kRadioChannelAuto;
  if (!receiver_->QueryRadioParameters(port, &type, &power, &speed, &channel, &sensitivity, &protocol,
                                       &mode)) {
    AfxMessageBox(IDS_RADIO_READ_FAILED, MB_OK);
    readFailed_ = true;
    return FALSE;
  }
  readFailed_ = false;
  // The codes are placed in the lists of the type the radio reported.
  const links::RadioTypeLists& reportedLists = links::ListsOf(type);
  // If the radio reports None, the type picked earlier stays, but reportedLists is empty and both
  // positions below become 0.
  if (type != receiver::kRadioNone && type != receiver::kRadioUnknown) choice_.type = type;
  choice_.speedPosition = links::PositionOfCode(reportedLists.speeds, speed);
  choice_.protocolPosition = links::PositionOfCode(reportedLists.protocols, protocol);
  choice_.sensitivityPosition = sensitivity >= 0 && sensitivity < kSensitivityPositions ? sensitivity : 0;
  choice_.channel = channel;
  choice_.channelMode = mode;

  // The box and the channel count belong to the radio that answered, on the port asked.
  turnOnShown_ =
      choice_.type != receiver::kRadioNone && (!choice_.externalReceiver || port == receiver::kPortD);
  if (turnOnShown_) {
    turnOn_.ShowWindow(SW_SHOW);
    turnOn_.SetCheck(power == 0 ? BST_CHECKED : BST_UNCHECKED);
  } else {
    turnOn_.ShowWindow(SW_HIDE);
  }
  ShowRows(choice_.type);
  FillChannels(choice_.type, port);
  FillProtocols(choice_.type);
  FillSpeeds(choice_.type, choice_.protocolPosition, choice_.speedPosition);
  sensitivity_.SetRange(0, kSensitivityPositions - 1);
  sensitivity_.SetPos(choice_.sensitivityPosition);
  ShowSensitivityText();
  return CPropertyPage::OnSetActive();
}

void CUhfSettingsPage::ShowRows(int type) {
  const int show = links::HasAirLinkRows(type) ? SW_SHOW : SW_HIDE;
  for (int id : kAirLinkRows)
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show);
}

void CUhfSettingsPage::FillChannels(int type, int port) {
  int count = 0;
  // A reply of 0 channels is treated like a failed query.
  if (!receiver_->QueryRadioChannels(port, &count) || count <= 0)
    count = links::ListsOf(type).defaultChannels;
  channel_.ResetContent();
  for (const std::wstring& text : links::ChannelTexts(type, count)) channel_.AddString(text);
  // Channel 40 of 16 becomes 15. The inner max matters at count 0, where the upper bound would be
  // -1, below the lower one, which std::clamp does not allow.
  choice_.channel = std::clamp(choice_.channel, 0, std::max(count - 1, 0));
  channel_.SetCurSel(choice_.channel);
}

void CUhfSettingsPage::FillProtocols(int type) {
  protocol_.ResetContent();
  for (const links::RadioListEntry& entry : links::ListsOf(type).protocols) protocol_.AddString(entry.Text());
  protocol_.SetCurSel(choice_.protocolPosition);
}

void CUhfSettingsPage::FillSpeeds(int type, int protocolPosition, int speedPosition) {
  const auto speeds = links::SpeedsOffered(type, protocolPosition);
  speed_.ResetContent();
  for (const links::RadioListEntry& entry : speeds) speed_.AddString(entry.Text());
  // When VRTP shortens the list to one entry, position 2 becomes 0. With an empty list nothing is
  // selected and the stored position stays.
  if (speedPosition >= int(speeds.size())) speedPosition = 0;
  if (!speeds.empty()) speed_.SetCurSel(speedPosition);
  choice_.speedPosition = speeds.empty() ? choice_.speedPosition : speedPosition;
}

void CUhfSettingsPage::OnProtocolChanged() {
  // For the other types the speeds do not depend on the protocol, so their list is left alone and
  // OnOK picks up the new protocol from the control.
  if (choice_.type != receiver::kRadioMdl) return;
  // Read from the control because choice_ does not yet hold a speed picked since the list was
  // filled.
  const int previous = std::max(speed_.GetCurSel(), 0);
  choice_.protocolPosition = protocol_.GetCurSel();
  FillSpeeds(choice_.type, choice_.protocolPosition, previous);
}

void CUhfSettingsPage::OnHScroll(UINT code, UINT position, CWnd* control) {
  // The label follows the slider's own position, since TB_ENDTRACK brings none in the message.
  if (control && control->GetDlgCtrlID() == IDC_UHF_SENSITIVITY &&
      (code == TB_THUMBPOSITION || code == TB_THUMBTRACK || code == TB_ENDTRACK)) {
    ShowSensitivityText();
    return;
  }
  CPropertyPage::OnHScroll(code, position, control);
}

void CUhfSettingsPage::ShowSensitivityText() {
  SetDlgItemText(IDC_UHF_SENSITIVITY_TEXT, links::SensitivityText(sensitivity_.GetPos()));
}

// RadioOn goes out before the parameters and RadioOff after them, so the power is not cut ahead of
// the write. With a hidden box neither is sent and the reported channel mode goes back unchanged.
void CUhfSettingsPage::OnOK() {
  if (!readFailed_ && receiver_) {
    CWaitCursor busy;
    const int port = choice_.RadioPort();
    choice_.channel = std::max(channel_.GetCurSel(), 0);
    // An empty list has the selection -1, which becomes 0 here; CodeAtPosition then finds no entry
    // and gives the preset.
    choice_.speedPosition = std::max(speed_.GetCurSel(), 0);
    choice_.protocolPosition = std::max(protocol_.GetCurSel(), 0);
    choice_.sensitivityPosition = std::max(sensitivity_.GetPos(), 0);
    const bool turnOn = turnOn_.GetCheck() == BST_CHECKED;
    if (turnOnShown_) {
      choice_.channelMode = turnOn ? receiver::kRadioChannelAuto : receiver::kRadioChannelManual;
      if (turnOn) receiver_->RadioOn();
    }
    const links::RadioTypeLists& lists = links::ListsOf(choice_.type);
    // The position belongs to the list on show, so the protocol position must be stored before
    // this lookup: for Vextal with VRTP, position 0 is 4800.
    const int speed = links::CodeAtPosition(links::SpeedsOffered(choice_.type, choice_.protocolPosition),
                                            choice_.speedPosition, kPresetSpeed);
    const int protocol = links::CodeAtPosition(lists.protocols, choice_.protocolPosition, kPresetProtocol);
    if (!receiver_->SetRadioParameters(port, choice_.type, speed,
                                       links::ChannelSent(choice_.type, choice_.channel),
                                       choice_.sensitivityPosition, protocol, choice_.channelMode))
      AfxMessageBox(IDS_RADIO_SAVE_FAILED, MB_OK);
    if (turnOnShown_ && !turnOn) receiver_->RadioOff();
  }
  // Reached after a failed save too, so the sheet still closes.
  CPropertyPage::OnOK();
}
