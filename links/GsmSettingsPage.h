#pragma once
// CGsmSettingsPage: the page of "GSM Modem Settings". The phone number drop-down offers
// the numbers of the saved GSM list; choosing one puts its saved PIN into the PIN edit,
// which is shown only for an external receiver. OK refuses a number a dial string or
// the receiver's line cannot carry (saying which character), then keeps PIN and number
// and saves them as the entry of that number. The page sends nothing to the receiver.
#include <string>

#include "links/SavedLists.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CGsmSettingsPage : public CPropertyPage {
 public:
  explicit CGsmSettingsPage(CGnssReceiver* receiver);

  void SetValues(const std::wstring& pin, const std::wstring& phone, bool isExternalGps);
  const std::wstring& Pin() const { return pin_; }
  const std::wstring& Phone() const { return phone_; }

  static constexpr int kPinLimit = 8;
  static constexpr int kPhoneLimit = 21;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  void OnPhoneListClosed();
  bool PinShown() const;

  [[maybe_unused]] CGnssReceiver* receiver_;  // the page only collects; the Differential Mode page sends
  CComboBox phoneList_;
  CEdit pinEdit_;
  CGsmList saved_;
  std::wstring pin_;
  std::wstring phone_;
  bool isExternalGps_ = false;
};
