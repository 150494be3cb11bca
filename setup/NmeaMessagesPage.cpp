/*
 * Links eight sentence boxes and their interval lists to the output table of one receiver port.
 * Showing the page loads the table if the sheet's port differs from the loaded one; clicking a box
 * enables or disables its list. OK writes the rows back to the loaded port, even if the sheet has
 * moved on to another.
 */
#include "setup/NmeaMessagesPage.h"

#include "receiver/GnssReceiver.h"
#include "resources/ResourceIds.h"
#include "setup/NmeaOutputSheet.h"

CNmeaMessagesPage::CNmeaMessagesPage(CGnssReceiver* receiver)
    : CPropertyPage(IDD_NMEA_MESSAGES), receiver_(receiver) {
  for (size_t row = 0; row < kRows; ++row) {
    AttachControl(IDC_NMEA_SENTENCE_FIRST + int(row), boxes_[row]);
    AttachControl(IDC_NMEA_INTERVAL_FIRST + int(row), intervals_[row]);
    // The row is captured by value, so each handler keeps its own number after the loop ends.
    BindClicked(IDC_NMEA_SENTENCE_FIRST + int(row), [this, row] { OnBoxClicked(row); });
  }
}

// Null when the page is not in an NMEA output sheet; OnSetActive then loads nothing.
CNmeaOutputSheet* CNmeaMessagesPage::Sheet() const { return dynamic_cast<CNmeaOutputSheet*>(GetSheet()); }

// Also nullopt when the page has no window. The port page then asks the receiver instead.
std::optional<bool> CNmeaMessagesPage::AnySentenceCheckedFor(int port) const {
  if (!loaded_ || loadedPort_ != port || !m_hWnd) return std::nullopt;
  for (const CButton& box : boxes_)
    if (box.GetCheck() == BST_CHECKED) return true;
  return false;
}

BOOL CNmeaMessagesPage::OnSetActive() {
  if (CNmeaOutputSheet* sheet = Sheet(); sheet && (!loaded_ || sheet->CurrentReceiverPort() != loadedPort_))
    Load(*sheet);
  return CPropertyPage::OnSetActive();
}

void CNmeaMessagesPage::Load(CNmeaOutputSheet& sheet) {
  CWaitCursor wait;
  // Rows from the previous port are cleared first, because the new table may not mention them.
  for (size_t row = 0; row < kRows; ++row) {
    boxes_[row].SetCheck(BST_UNCHECKED);
    reported_[row] = 0;
  }
  loadedPort_ = sheet.CurrentReceiverPort();
  loaded_ = true;

  NmeaOutputTable table{};
  if (CGnssReceiver* receiver = receiver_; receiver && receiver->QueryNmeaOutput(loadedPort_, &table)) {
    for (const NmeaOutputEntry& entry : table) {
      // A message without a row on this page, such as GST, is skipped.
      const std::optional<int> found = setup::SentenceRowOfMessage(entry.message);
      if (!found) continue;
      const size_t row = size_t(*found);
      // An interval of 0 is how the table says that a sentence is off.
      const bool on = entry.interval != 0;
      boxes_[row].SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
      intervals_[row].EnableWindow(on);
      reported_[row] = on ? entry.interval : 0;
      if (!on) continue;
      // An interval the list does not offer leaves the list as it was.
      if (std::optional<int> item = setup::IntervalIndexOf(entry.interval)) intervals_[row].SetCurSel(*item);
    }
  }
  // This pass covers rows the table did not mention too, so an interval list is enabled exactly
  // when its box is checked.
  for (size_t row = 0; row < kRows; ++row) {
    boxes_[row].EnableWindow(TRUE);
    intervals_[row].EnableWindow(boxes_[row].GetCheck() == BST_CHECKED);
  }
}

void CNmeaMessagesPage::OnBoxClicked(size_t row) {
  intervals_[row].EnableWindow(boxes_[row].GetCheck() == BST_CHECKED);
}

void CNmeaMessagesPage::OnOK() {
  CGnssReceiver* receiver = receiver_;
  if (receiver && loaded_) {
    CWaitCursor wait;
    for (size_t row = 0; row < kRows; ++row) {
      // Row and message number differ: row 0 (GGA) is message 2 and row 3 (GSV) is message 6.
      const int message = setup::kSentenceRowMessages[row];
      if (boxes_[row].GetCheck() != BST_CHECKED) {
        receiver->SetNmeaMessage(loadedPort_, message, false, 0);
        continue;
      }
      const int item = intervals_[row].GetCurSel();
      // Without a chosen item the reported interval decides: 15 seconds, which the list does not
      // offer, goes back as 15, and a row reported as off gets 1 second.
      const float interval = item >= 0 && item < int(setup::kIntervalSeconds.size())
                                 ? setup::kIntervalSeconds[size_t(item)]
                                 : setup::IntervalForUnchosenRow(reported_[row]);
      receiver->SetNmeaMessage(loadedPort_, message, true, interval);
    }
  }
  CPropertyPage::OnOK();
}
