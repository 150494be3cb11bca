#pragma once
// CNmeaOutputPage: the "NMEA Output" page. The handheld port list (COM1 to COM9) stands
// for a receiver port (setup/NmeaOutputTables.h); the baud list shows the rate the
// receiver reports for it. The chosen port list index is kept in the setting
// "NMEAPortIndex", read when the page is made and written when it goes away, also after
// Cancel. On OK the receiver port gets the baud rate, or for the Bluetooth port C the
// handheld port's name when any sentence is on ("NONE" otherwise).
#include "ui/AfxWin.h"

class CGnssReceiver;
class CNmeaOutputSheet;

class CNmeaOutputPage : public CPropertyPage {
 public:
  // The receiver is not owned; it outlives the page.
  explicit CNmeaOutputPage(CGnssReceiver* receiver);
  ~CNmeaOutputPage() override;

  // The port list index as last taken from the list (at a page change or on OK).
  int PortListIndex() const { return portIndex_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  CNmeaOutputSheet* Sheet() const;
  // Shows the baud rate of the selected port's receiver port and tells the sheet that port.
  void LoadSelectedPort();
  void TakeIndicesFromLists();
  bool OutputActive(CNmeaOutputSheet& sheet, CGnssReceiver& receiver, int port);

  CGnssReceiver* receiver_;
  CComboBox port_;
  CComboBox baud_;
  int portIndex_;
  int baudIndex_;
};
