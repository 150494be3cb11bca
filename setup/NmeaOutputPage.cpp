/*
 * Turns the chosen handheld port into a receiver port, shows that port's baud rate and applies the
 * choice on OK. Selecting a port queries its rate and passes the port to the sheet, from where the
 * messages page picks it up. The list selections are copied into the index members on leaving the
 * page or on OK, and the destructor stores the port index from there.
 */
#include "setup/NmeaOutputPage.h"

#include <algorithm>
#include <optional>

#include "platform/Registry.h"
#include "receiver/GnssReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "setup/NmeaOutputSheet.h"
#include "setup/NmeaOutputTables.h"
#include "toolbase/SettingsKeys.h"

namespace {

platform::Profile SettingsProfile() {
  return platform::Profile(toolbase::kCompanyKey, toolbase::kApplicationName);
}

}  // namespace

// The stored index is made usable before it reaches the list: a stored 42, for example, opens the
// page on index 0.
CNmeaOutputPage::CNmeaOutputPage(CGnssReceiver* receiver)
    : CPropertyPage(IDD_NMEA_OUTPUT),
      receiver_(receiver),
      portIndex_(setup::UsablePortListIndex(
          SettingsProfile().GetInt(toolbase::kSettingsSection, toolbase::kNmeaPortIndexKey, 0))),
      baudIndex_(setup::kDefaultBaudListIndex) {
  AttachControl(IDC_NMEA_PORT, port_);
  AttachControl(IDC_NMEA_BAUD, baud_);
  BindCommand(IDC_NMEA_PORT, CBN_SELCHANGE, [this] { LoadSelectedPort(); });
}

// The member is written, not the list's selection, so a choice cancelled before any page change is
// not stored.
CNmeaOutputPage::~CNmeaOutputPage() {
  SettingsProfile().WriteInt(toolbase::kSettingsSection, toolbase::kNmeaPortIndexKey, portIndex_);
}

CNmeaOutputSheet* CNmeaOutputPage::Sheet() const { return dynamic_cast<CNmeaOutputSheet*>(GetSheet()); }

BOOL CNmeaOutputPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  port_.SetCurSel(portIndex_);
  baud_.SetCurSel(baudIndex_);
  // Setting a selection from code raises no CBN_SELCHANGE, so the first load is called directly,
  // after the list has the selection it reads.
  LoadSelectedPort();
  return TRUE;
}

void CNmeaOutputPage::LoadSelectedPort() {
  CNmeaOutputSheet* sheet = Sheet();
  if (!sheet) return;
  const int port = setup::ReceiverPortOfListIndex(port_.GetCurSel());
  if (CGnssReceiver* receiver = receiver_) {
    CWaitCursor wait;
    int code = -1;
    // A failed query or a code without a list item keeps the baud item as it was.
    if (receiver->QueryPortBaudRate(port, &code))
      if (std::optional<int> item = setup::BaudListIndexOfCode(code)) baud_.SetCurSel(*item);
  }
  // The sheet learns the port even when the rate could not be read, so the messages page still
  // loads the right one.
  sheet->SetCurrentReceiverPort(port);
}

void CNmeaOutputPage::TakeIndicesFromLists() {
  if (const int port = port_.GetCurSel(); port >= 0) portIndex_ = port;
  if (const int baud = baud_.GetCurSel(); baud >= 0) baudIndex_ = baud;
}

BOOL CNmeaOutputPage::OnKillActive() {
  TakeIndicesFromLists();
  return CPropertyPage::OnKillActive();
}

// Boxes held for this port win, as they include changes not yet sent. Otherwise the receiver's
// table is asked, and sentences without a row do not count as active.
bool CNmeaOutputPage::OutputActive(CNmeaOutputSheet& sheet, CGnssReceiver& receiver, int port) {
  if (std::optional<bool> checked = sheet.MessagesPage().AnySentenceCheckedFor(port)) return *checked;
  NmeaOutputTable table{};
  if (!receiver.QueryNmeaOutput(port, &table)) return false;
  for (const NmeaOutputEntry& entry : table)
    if (entry.interval != 0 && setup::SentenceRowOfMessage(entry.message)) return true;
  return false;
}

void CNmeaOutputPage::OnOK() {
  TakeIndicesFromLists();
  CNmeaOutputSheet* sheet = Sheet();
  CGnssReceiver* receiver = sheet ? receiver_ : nullptr;
  if (receiver) {
    CWaitCursor wait;
    const int selected = port_.GetCurSel();
    const int port = setup::ReceiverPortOfListIndex(selected);
    // The list index is sent as the baud code, so item 9 goes out as 9; no selection becomes 0.
    const int baudCode = std::max(baud_.GetCurSel(), 0);
    const bool active = OutputActive(*sheet, *receiver, port);
    if (port == receiver::kPortC) {
      const std::wstring name = active && selected >= 0 ? port_.GetLBText(selected) : L"NONE";
      receiver->SetBluetoothPort(name.c_str());
    } else {
      receiver->SetPortBaudRate(port, baudCode, 0);
    }
    int ignored = 0;
    // The answer is not used. The query follows directly on the call that sets the port.
    receiver->QueryPortBaudRate(port, &ignored);
    sheet->SetCurrentReceiverPort(port);
  }
  CPropertyPage::OnOK();
}
