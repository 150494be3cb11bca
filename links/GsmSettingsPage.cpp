/*
 * Collects a phone number and, for an external receiver, a PIN. SetValues must run before the
 * dialog is set up, since OnInitDialog copies the members into the controls; OnOK copies the
 * controls back, and Pin and Phone then return the result. After Cancel the members still hold
 * what SetValues gave them.
 */
#include "links/GsmSettingsPage.h"

#include "links/InputCheck.h"
#include "links/SavedListNotice.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"

CGsmSettingsPage::CGsmSettingsPage(CGnssReceiver* receiver)
    : CPropertyPage(IDD_GSM_SETTINGS), receiver_(receiver) {
  AttachControl(IDC_GSM_PHONE, phoneList_);
  AttachControl(IDC_GSM_PIN, pinEdit_);
  BindCommand(IDC_GSM_PHONE, CBN_CLOSEUP, [this] { OnPhoneListClosed(); });
}

void CGsmSettingsPage::SetValues(const std::wstring& pin, const std::wstring& phone, bool isExternalGps) {
  pin_ = pin;
  phone_ = phone;
  isExternalGps_ = isExternalGps;
}

bool CGsmSettingsPage::PinShown() const { return isExternalGps_; }

BOOL CGsmSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The order of the entries matters: after "12345" a saved "123" is left out, but after "123" the
  // longer "12345" is still added.
  for (const GsmEntry& entry : saved_.Entries()) {
    if (entry.phone.empty()) continue;
    const std::wstring phone = platform::Utf8ToWide(entry.phone);
    // A number already offered as the start of a longer one is not offered again.
    if (phoneList_.FindString(-1, phone.c_str()) < 0) phoneList_.AddString(phone);
  }
  phoneList_.SetWindowText(phone_);
  pinEdit_.SetWindowText(pin_);
  if (!PinShown()) {
    pinEdit_.ShowWindow(SW_HIDE);
    if (CWnd* label = GetDlgItem(IDC_GSM_PIN_LABEL)) label->ShowWindow(SW_HIDE);
  } else {
    pinEdit_.LimitText(kPinLimit);
  }
  phoneList_.LimitText(kPhoneLimit);
  return TRUE;
}

void CGsmSettingsPage::OnPhoneListClosed() {
  if (!PinShown()) return;
  const int selected = phoneList_.GetCurSel();
  if (selected < 0) return;
  const std::string phone = platform::WideToUtf8(phoneList_.GetLBText(selected));
  for (const GsmEntry& entry : saved_.Entries()) {
    if (entry.phone == phone) {
      pinEdit_.SetWindowText(platform::Utf8ToWide(entry.pin));
      return;
    }
  }
}

BOOL CGsmSettingsPage::OnKillActive() {
  if (!links::CheckDialable(IDS_FIELD_PHONE, phoneList_.GetWindowText())) return FALSE;
  // A hidden PIN edit is not checked, because the user could not correct a field that is not
  // shown.
  if (PinShown() && !links::CheckSendable(IDS_FIELD_PIN, pinEdit_.GetWindowText())) return FALSE;
  return CPropertyPage::OnKillActive();
}

void CGsmSettingsPage::OnOK() {
  // Without an external receiver the PIN comes back empty, even if SetValues gave one.
  pin_ = PinShown() ? pinEdit_.GetWindowText() : std::wstring();
  phone_ = phoneList_.GetWindowText();
  if (!phone_.empty())
    links::TellWhenNotSaved(saved_.Save({platform::WideToUtf8(pin_), platform::WideToUtf8(phone_)}),
                            {IDS_FIELD_PIN, IDS_FIELD_PHONE});
  CPropertyPage::OnOK();
}
