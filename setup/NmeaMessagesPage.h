#pragma once
// CNmeaMessagesPage: the "Messages" page, eight sentence rows (GGA, GLL, GSA, GSV, RMC,
// RRE, VTG, ZDA), each an on/off box with an interval list. It loads what the receiver
// port outputs when it is first shown, and again whenever it is shown after the port
// page chose another receiver port. On OK every row is sent to the receiver port it was
// loaded for, the port whose settings the user saw and changed.
#include <array>
#include <optional>

#include "setup/NmeaOutputTables.h"
#include "ui/AfxWin.h"

class CGnssReceiver;
class CNmeaOutputSheet;

class CNmeaMessagesPage : public CPropertyPage {
 public:
  // The receiver is not owned; it outlives the page.
  explicit CNmeaMessagesPage(CGnssReceiver* receiver);

  // Whether any sentence box is checked, when the page holds the settings of receiver
  // port `port`; nullopt when it has not been loaded for that port.
  std::optional<bool> AnySentenceCheckedFor(int port) const;
  // The receiver port the boxes were loaded for (-1 before the first load).
  int LoadedPort() const { return loaded_ ? loadedPort_ : -1; }

 protected:
  BOOL OnSetActive() override;
  void OnOK() override;

 private:
  CGnssReceiver* receiver_;
  static constexpr size_t kRows = setup::kSentenceRowMessages.size();
  CNmeaOutputSheet* Sheet() const;
  void Load(CNmeaOutputSheet& sheet);
  void OnBoxClicked(size_t row);

  std::array<CButton, kRows> boxes_;
  std::array<CComboBox, kRows> intervals_;
  std::array<float, kRows> reported_{};  // seconds the receiver reported per row, 0 when off
  bool loaded_ = false;
  int loadedPort_ = -1;
};
