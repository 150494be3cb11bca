/*
 * Carries the four GPRS values between the sheet's shared values and the page's controls.
 * OnInitDialog fills the controls from the sheet, and OnKillActive and OnOK copy them back. The
 * character check runs in OnKillActive alone, so OnOK counts on the framework calling that first
 * for the page in front.
 */
#include "links/GprsSettingsPage.h"

#include "links/InputCheck.h"
#include "links/NetworkConfigSheet.h"
#include "links/NetworkFields.h"
#include "links/SavedListNotice.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"

using platform::Utf8ToWide;
using platform::WideToUtf8;

CGprsSettingsPage::CGprsSettingsPage(CNetworkConfigSheet& sheet)
    : CPropertyPage(IDD_GPRS_SETTINGS), sheet_(sheet) {
  AttachControl(IDC_GPRS_APN, apnList_);
  AttachControl(IDC_GPRS_LOGIN, login_);
  AttachControl(IDC_GPRS_PASSWORD, password_);
  AttachControl(IDC_GPRS_PIN, pin_);
  BindCommand(IDC_GPRS_APN, CBN_CLOSEUP, [this] { OnApnListClosed(); });
}

BOOL CGprsSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  links::OfferSavedKeys(apnList_, links::KeysOf(saved_.Entries(), &GprsEntry::apn));
  apnList_.LimitText(kTextLimit);
  for (CEdit* field : {&login_, &password_, &pin_}) field->LimitText(kTextLimit);
  const links::NetworkLinkValues& v = sheet_.Values();
  pin_.SetWindowText(v.gprsPin);
  apnList_.SetWindowText(v.apn);
  login_.SetWindowText(v.gprsLogin);
  password_.SetWindowText(v.gprsPassword);
  return TRUE;
}

void CGprsSettingsPage::OnApnListClosed() {
  // A chosen access point without a saved entry leaves the other three edits as they are.
  const auto entry = links::SavedEntryOf(saved_.Entries(), &GprsEntry::apn, links::ChosenItem(apnList_));
  if (!entry) return;
  pin_.SetWindowText(Utf8ToWide(entry->pin));
  login_.SetWindowText(Utf8ToWide(entry->login));
  password_.SetWindowText(Utf8ToWide(entry->password));
}

// The && chain stops at the first refused field, so the user gets one message at a time.
bool CGprsSettingsPage::FieldsSendable() {
  return links::CheckSendable(IDS_FIELD_APN, apnList_.GetWindowText()) &&
         links::CheckSendable(IDS_FIELD_LOGIN, login_.GetWindowText()) &&
         links::CheckSendable(IDS_FIELD_PASSWORD, password_.GetWindowText()) &&
         links::CheckSendable(IDS_FIELD_PIN, pin_.GetWindowText());
}

void CGprsSettingsPage::CopyIntoSheet() {
  links::NetworkLinkValues& v = sheet_.Values();
  v.gprsPin = pin_.GetWindowText();
  v.apn = apnList_.GetWindowText();
  v.gprsLogin = login_.GetWindowText();
  v.gprsPassword = password_.GetWindowText();
}

BOOL CGprsSettingsPage::OnKillActive() {
  // The check comes before the copy, so a refused text does not reach the sheet from here.
  if (!FieldsSendable()) return FALSE;
  CopyIntoSheet();
  return CPropertyPage::OnKillActive();
}

void CGprsSettingsPage::OnOK() {
  CopyIntoSheet();
  const links::NetworkLinkValues& v = sheet_.Values();
  // The access point is the key of the entry, so values without one go to the sheet but not into
  // the list. The field names stand in the same order as the saved values.
  if (!v.apn.empty())
    links::TellWhenNotSaved(saved_.Save({WideToUtf8(v.gprsPin), WideToUtf8(v.apn), WideToUtf8(v.gprsLogin),
                                         WideToUtf8(v.gprsPassword)}),
                            {IDS_FIELD_PIN, IDS_FIELD_APN, IDS_FIELD_LOGIN, IDS_FIELD_PASSWORD});
  CPropertyPage::OnOK();
}
