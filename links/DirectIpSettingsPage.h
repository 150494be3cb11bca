#pragma once
// CDirectIpSettingsPage ("Direct IP"): the host and port of a base that streams its
// corrections over TCP, with the saved Direct IP list.
#include "links/SavedLists.h"
#include "ui/AfxWin.h"

class CNetworkConfigSheet;

class CDirectIpSettingsPage : public CPropertyPage {
 public:
  explicit CDirectIpSettingsPage(CNetworkConfigSheet& sheet);

  static constexpr int kHostLimit = 35;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  void OnHostListClosed();

  CNetworkConfigSheet& sheet_;
  CComboBox hostList_;
  CEdit port_;
  CDipList saved_;
};
