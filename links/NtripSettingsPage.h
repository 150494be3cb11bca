#pragma once
// CNtripSettingsPage ("NTRIP"): the caster's host, port, login and password, the station
// (mount point) and "Send position to network", with the saved NTRIP list. Browse... has
// the receiver fetch the caster's source table and offers its stations
// (CNtripStationDialog); the receiver's own caster settings are put back afterwards.
#include <string>

#include "links/SavedLists.h"
#include "ui/AfxWin.h"

class CGnssReceiver;
class CNetworkConfigSheet;

class CNtripSettingsPage : public CPropertyPage {
 public:
  // The receiver (for Browse...) is not owned; it outlives the page, as the sheet does.
  CNtripSettingsPage(CGnssReceiver* receiver, CNetworkConfigSheet& sheet);

  static constexpr int kTextLimit = 32;
  static constexpr size_t kReceiverStationBytes = 35;  // what the receiver's mount point takes

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  void OnHostListClosed();
  void OnBrowse();
  bool FieldsSendable();
  bool StationFitsTheReceiver();  // else says so and keeps the user on the field
  CRect RectOf(int id);           // in the page's client coordinates; empty without the control
  void MoveUp(int id, int pixels);

  CGnssReceiver* receiver_;
  CNetworkConfigSheet& sheet_;
  CComboBox hostList_;
  CEdit port_, login_, password_, station_;
  CButton sendPosition_;
  CNtripList saved_;
};
