/*
 * Lets the user pick the attached radio and the baud rate between it and the receiver, working on
 * a UhfRadioChoice that is held by reference and so outlives the page. Opening the page fills both
 * lists from the receiver's answers; a new type preselects a baud rate, and leaving the page or
 * pressing OK stores the choice and writes to the receiver. The port is derived from the chosen
 * type, so each writing path takes the type from the list before it asks for the port. Without a
 * receiver the page still lists the types and records the choice.
 */
#include "links/UhfTypePage.h"

#include "platform/WaitCut.h"
#include "receiver/GnssReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/WaitNames.h"
#include "resources/ResourceIds.h"
#include "ui/WaitNote.h"

namespace {
// List positions in the baud box double as the receiver's baud codes, so valid codes run from 0 to
// 9.
constexpr int kBaudCodes = 10;  // 300 to 115200
}  // namespace

CUhfTypePage::CUhfTypePage(CGnssReceiver* receiver, links::UhfRadioChoice& choice, Wait wait)
    : CPropertyPage(IDD_UHF_TYPE),
      receiver_(receiver),
      choice_(choice),
      wait_(wait ? std::move(wait) : Wait(platform::SleepOrCut)) {
  AttachControl(IDC_UHF_TYPE, type_);
  AttachControl(IDC_UHF_BAUD, baud_);
}

BOOL CUhfTypePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  BindCommand(IDC_UHF_TYPE, CBN_SELCHANGE, [this] { OnTypeChanged(); });
  BindCommand(IDC_UHF_BAUD, CBN_SELCHANGE, [this] { baudChanged_ = true; });
  CWaitCursor busy;
  type_.ResetContent();
  for (int type : links::ListedRadioTypes(choice_.externalReceiver))
    type_.AddString(links::RadioTypeText(type));
  if (!receiver_) return TRUE;

  receiver_->RadioOn();
  // The port follows the type the sheet holds so far, not the one about to be read.
  const int port = choice_.RadioPort();
  int reported = receiver::kRadioNone;  // what a failed query leaves
  if (port == receiver::kPortD) {
    receiver_->SetRadioTypeUnknown();
    {
      // Blocks like a receiver command, and front-ends say what it waits for.
      ui::WaitNote note(receiver::kWaitRadioDetection, kDetectionMs);
      wait_(kDetectionMs);
    }
    int power = 0, speed = 0, channel = 0, sensitivity = 0, protocol = 0, mode = 0;
    receiver_->QueryRadioParameters(receiver::kPortD, &reported, &power, &speed, &channel, &sensitivity,
                                    &protocol, &mode);
  } else {
    receiver_->QueryRadioType(port, &reported);
  }
  // An unknown answer keeps the type already held, while a failed query has left "none" and
  // overwrites it.
  if (reported != receiver::kRadioUnknown) choice_.type = reported;
  type_.SetCurSel(links::PositionOfRadioType(choice_.type, choice_.externalReceiver));

  // The code starts at the current position, and a failed query or a code outside the list, such
  // as 10, leaves that position selected.
  int code = baudPosition_;
  if (receiver_->QueryPortBaudRate(port, &code) && code >= 0 && code < kBaudCodes) baudPosition_ = code;
  baud_.SetCurSel(baudPosition_);
  return TRUE;
}

void CUhfTypePage::TakeChosenType() {
  const int position = type_.GetCurSel();
  // With nothing selected the position is negative and the held type stays as it was.
  if (position >= 0) choice_.type = links::RadioTypeAtPosition(position, choice_.externalReceiver);
}

void CUhfTypePage::OnTypeChanged() {
  TakeChosenType();
  // "None" has no baud rate to suggest, so the box and the changed flag stay untouched.
  if (choice_.type == receiver::kRadioNone) return;
  baud_.SetCurSel(links::PreselectedBaudCode(choice_.type));
  // The preselected rate counts as a change, so it is sent even if the user never opens the baud
  // box.
  baudChanged_ = true;
}

BOOL CUhfTypePage::OnKillActive() {
  TakeChosenType();
  if (receiver_) {
    CWaitCursor busy;
    const int port = choice_.RadioPort();
    if (port == receiver::kPortA) receiver_->SetPortMode(receiver::kPortA, links::PortModeFor(choice_.type));
    receiver_->SetRadioType(port, choice_.type);
    if (baudChanged_) {
      receiver_->SetPortBaudRate(port, baud_.GetCurSel(), 0);
      // Cleared once sent, so leaving the page again does not repeat the write.
      baudChanged_ = false;
    }
  }
  return CPropertyPage::OnKillActive();
}

void CUhfTypePage::OnOK() {
  TakeChosenType();
  if (receiver_ && baudChanged_) receiver_->SetPortBaudRate(choice_.RadioPort(), baud_.GetCurSel(), 0);
  CPropertyPage::OnOK();
}
