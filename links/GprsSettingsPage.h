#pragma once
// CGprsSettingsPage ("GPRS"): access point, login, password and PIN of the modem's data
// connection, with the saved GPRS list. Leaving the page and OK copy the values into the
// sheet (Browse... on the NTRIP page uses them); OK also saves them as the entry of that
// access point. A value the receiver's line cannot carry keeps the page open with a
// message naming the field and the character.
#include "links/SavedLists.h"
#include "ui/AfxWin.h"

class CNetworkConfigSheet;

class CGprsSettingsPage : public CPropertyPage {
 public:
  explicit CGprsSettingsPage(CNetworkConfigSheet& sheet);

  static constexpr int kTextLimit = 32;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  void OnApnListClosed();
  bool FieldsSendable();
  void CopyIntoSheet();

  CNetworkConfigSheet& sheet_;
  CComboBox apnList_;
  CEdit login_, password_, pin_;
  CGprsList saved_;
};
