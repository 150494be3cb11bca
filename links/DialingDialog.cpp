/*
 * Polls the receiver's modem from a window timer and turns the reported state into status text or
 * the end of the dialog. OnInitDialog starts the timer, OnTimer handles one poll, and OnClose,
 * which also serves Cancel, hangs up first. The dot counter and the timer period are file-level
 * variables, so they outlive a single dialog.
 */
#include "links/DialingDialog.h"

#include "receiver/GnssReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

int animationCounter = 0;  // one for the whole program, kept from one dialing to the next
UINT timerPeriodMs = CDialingDialog::kTimerMs;

}  // namespace

CDialingDialog::CDialingDialog(CGnssReceiver* receiver) : CDialog(IDD_DIALING), receiver_(receiver) {
  BindClicked(IDC_DIALING_CLOSE, [this] { OnClose(); });
}

int CDialingDialog::AnimationCounter() { return animationCounter; }
void CDialingDialog::ResetAnimationCounterForTests() { animationCounter = 0; }
void CDialingDialog::SetTimerPeriodForTests(UINT ms) { timerPeriodMs = ms; }

void CDialingDialog::ShowStatus(const std::wstring& text) {
  SetDlgItemText(IDC_DIALING_STATUS, text);
  RedrawWindow();
}

BOOL CDialingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The plain text stays when no phone number was set.
  SetDlgItemText(IDC_DIALING_STATUS, resources::String(IDS_DIALING));
  if (!phoneNumber.empty()) ShowStatus(resources::FormatString(IDS_DIALING_NUMBER, {phoneNumber}));
  SetTimer(kTimerId, timerPeriodMs);
  return TRUE;
}

void CDialingDialog::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CDialog::OnTimer(id);
    return;
  }
  int state = 0;
  // A failed query leaves the timer running and the last state untouched, so the next tick tries
  // again.
  if (!receiver_ || !receiver_->QueryModemState(&state)) return;
  lastModemState_ = state;
  if (state == receiver::kModemOnline) {
    KillTimer(kTimerId);
    ShowStatus(resources::String(IDS_DIALING_SUCCEEDED));
    EndDialog(IDOK);
  } else if (state < receiver::kModemOn || state > receiver::kModemOnline) {
    KillTimer(kTimerId);
    ShowStatus(resources::String(IDS_DIALING_FAILED));
    EndDialog(IDCANCEL);
  } else if (!phoneNumber.empty()) {
    // The dots are drawn before the counter moves on: 3 shows three dots, then wraps to 0, which
    // shows none.
    ShowStatus(resources::FormatString(IDS_DIALING_PROGRESS, {phoneNumber}) +
               std::wstring(size_t(animationCounter), L'.'));
    animationCounter = (animationCounter + 1) % 4;
  }
}

void CDialingDialog::OnClose() {
  KillTimer(kTimerId);
  {
    CWaitCursor wait;
    int state = 0;
    // The state is asked again only after a successful hang-up; if either call fails, the state
    // from the last good query is kept.
    if (receiver_ && receiver_->DisableModemAutoDial() && receiver_->QueryModemState(&state))
      lastModemState_ = state;
  }
  EndDialog(IDCANCEL);
}

void CDialingDialog::OnOK() {}  // Enter does not close the dialog

void CDialingDialog::OnCancel() { OnClose(); }
