/*
 * Turns the selected row of the link list into receiver operations and shows the result on the
 * action button. When the dialog opens, the receiver's modem state sets the connected flags in
 * settings_; UpdateButton derives the text from them and OnAction chooses a handler by row. A
 * handler either takes its link down or runs a sheet first, so a cancelled sheet leaves the links
 * alone. Connecting over the modem keeps one order: rover mode, other links down, protocol, PIN,
 * modem initialisation, then the dial or connection. Failures are gathered under the wait cursor
 * and shown after it.
 */
#include "links/RealTimeDiffPage.h"

#include <optional>

#include "links/DialingDialog.h"
#include "links/GsmConfigSheet.h"
#include "links/LinkFailureMessage.h"
#include "links/OtherConfigSheet.h"
#include "receiver/GnssReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

// The order must follow the Link enum, since the row index is used as the link kind. The row for
// the computer's link is added apart, as it exists only when that link is set.
constexpr int kLinkTexts[] = {IDS_LINK_UHF, IDS_LINK_GSM, IDS_LINK_NETWORK, IDS_LINK_OTHER};
constexpr int kNtrip = 1;     // network protocol NTRIP
constexpr int kDirectIp = 0;  // network protocol Direct IP
constexpr float kGgaIntervalSeconds = 5.0f;

// What a receiver answer keeps in a buffer of that many characters, the terminator included.
std::wstring InBuffer(const std::wstring& text, size_t bufferChars) {
  // A buffer of 100 keeps 99 characters, and a shorter text comes back whole. bufferChars must be
  // at least 1: for 0 the subtraction wraps round and nothing is cut.
  return text.substr(0, bufferChars - 1);
}

// For these two names ActOnOtherDevice sets the baud rate of the receiver's own port; for another
// name it gives the name to SetBluetoothPort and the chosen rate is not sent.
bool IsReceiverPortName(const std::wstring& port) { return port == L"COM5" || port == L"COM3"; }

// The rate of a baud code, as the port page lists it.
std::wstring BaudText(int code) {
  constexpr const wchar_t* kRates[] = {L"300",  L"600",   L"1200",  L"2400",  L"4800",
                                       L"9600", L"19200", L"38400", L"57600", L"115200"};
  // The code is the index: 7 gives "38400". A code outside 0 to 9 is shown as its number, so the
  // failure message still has a value.
  return code >= 0 && code < 10 ? kRates[code] : std::to_wstring(code);
}

}  // namespace

CRealTimeDiffPage::CRealTimeDiffPage(CGnssReceiver* receiver, links::LinkSheets& sheets)
    : CPropertyPage(IDD_REALTIME_DIFF), receiver_(receiver), sheets_(sheets) {
  AttachControl(IDC_LINK_LIST, list_);
  AttachControl(IDC_LINK_ACTION, action_);
  // Both notifications end in UpdateButton, which works out the text afresh from the selection
  // mark and the flags, so running it twice for one tap changes nothing.
  BindNotify(IDC_LINK_LIST, LVN_ITEMCHANGED, [this](NMHDR*, LRESULT*) { UpdateButton(); });
  BindNotify(IDC_LINK_LIST, NM_CLICK, [this](NMHDR*, LRESULT*) { UpdateButton(); });
  BindNotify(IDC_LINK_LIST, NM_RETURN, [this](NMHDR*, LRESULT*) { OnAction(); });
  BindClicked(IDC_LINK_ACTION, [this] { OnAction(); });
}

void CRealTimeDiffPage::SetSettings(const CorrectionLinkSettings& settings) {
  settings_ = settings;
  // OnInitDialog sets a flag only when the receiver reports a link up. A stored flag left true
  // would survive a failed query and offer to disconnect a link nobody confirmed.
  settings_.dialGsm = settings_.connectNtrip = settings_.connectIp = false;
}

void CRealTimeDiffPage::Select(int index) {
  // UpdateButton and OnAction read the selection mark, while the item state is what marks the row
  // as selected in the list. Both are set so that they name the same row.
  list_.SetSelectionMark(index);
  list_.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Must run after each change of a flag or of the selection, since nothing else refreshes the text
// once the dialog is open. A link that is up gets the text that takes it down.
void CRealTimeDiffPage::UpdateButton() {
  int text = 0;
  switch (list_.GetSelectionMark()) {
    case kUhfRadio:
    case kOtherDevice:
      text = IDS_BUTTON_SETTINGS;
      break;
    case kGsmModem:
      text = settings_.dialGsm ? IDS_BUTTON_HANG_UP : IDS_BUTTON_DIAL;
      break;
    case kNetwork:
      text = settings_.connectNtrip || settings_.connectIp ? IDS_BUTTON_DISCONNECT : IDS_BUTTON_CONNECT;
      break;
    case kComputer:
      if (!computerLink_) return;
      text = computerLink_->Status().up ? IDS_BUTTON_DISCONNECT : IDS_BUTTON_CONNECT;
      break;
    default:
      return;  // no selection: the text stays
  }
  action_.SetWindowText(resources::String(text));
}

BOOL CRealTimeDiffPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CWaitCursor busy;
  for (int i = 0; i < 4; ++i) list_.InsertItem(i, resources::String(kLinkTexts[i]).c_str());
  if (computerLink_) list_.InsertItem(kComputer, resources::String(IDS_LINK_INTERNET).c_str());
  // The starting row when there is no receiver or no link is up; a link found below moves the
  // selection.
  Select(kUhfRadio);
  action_.SetWindowText(resources::String(IDS_BUTTON_SETTINGS));
  if (!receiver_) return TRUE;

  bool ip = false;
  int state = 0;
  // Only the online state counts. A modem that is still dialing leaves all flags false and the UHF
  // row selected.
  if (receiver_->QueryModemStateAndProtocol(&ip, &state) && state == receiver::kModemOnline) {
    if (!ip) {
      settings_.dialGsm = true;
      settings_.connectNtrip = settings_.connectIp = false;
    } else {
      settings_.dialGsm = settings_.connectNtrip = false;
      // Direct IP is assumed until the receiver names a mount point. A failed query, an empty name
      // and "OFF" keep Direct IP; a name such as "MP1" turns the link into NTRIP.
      settings_.connectIp = true;
      settings_.networkProtocol = kDirectIp;
      std::wstring mountPoint;
      if (receiver_->QueryMountPoint(&mountPoint)) {
        mountPoint = InBuffer(mountPoint, 100);
        if (!mountPoint.empty() && mountPoint != L"OFF") {
          settings_.connectNtrip = true;
          settings_.connectIp = false;
          settings_.networkProtocol = kNtrip;
        }
      }
    }
  }
  if (settings_.dialGsm) Select(kGsmModem);
  if (settings_.connectNtrip || settings_.connectIp) Select(kNetwork);
  UpdateButton();
  return TRUE;
}

void CRealTimeDiffPage::OnAction() {
  const int link = list_.GetSelectionMark();
  if (link < 0 || !receiver_) return;
  switch (link) {
    case kUhfRadio:
      ActOnUhfRadio();
      break;
    case kGsmModem:
      ActOnGsmModem();
      break;
    case kNetwork:
      ActOnNetwork();
      break;
    case kOtherDevice:
      ActOnOtherDevice();
      break;
    case kComputer:
      // Up: taken down at once, as the network link is; down: its sheet connects it.
      if (!computerLink_) break;
      if (computerLink_->Status().up)
        computerLink_->Disconnect();
      else
        sheets_.RunComputerLinkSheet(*receiver_, *computerLink_);
      break;
    default:
      break;
  }
  // The handlers only change flags, so the button is brought up to date here, whatever way they
  // returned. With the focus back on the list, Enter acts on the same row again.
  UpdateButton();
  list_.SetFocus();
}

void CRealTimeDiffPage::RoverMode() { receiver_->SetRtkMode(receiver::kRtkRover); }

void CRealTimeDiffPage::GgaToNetwork(bool on) {
  receiver_->SetNmeaMessage(receiver::kPortE, receiver::kNmeaGga, on, kGgaIntervalSeconds);
}

void CRealTimeDiffPage::RoverModeWithoutNetworkOrModem() {
  RoverMode();
  // The flags are cleared without looking at the results below: both kinds of network link are
  // ended whichever was up. RadioOff is left to the caller, because the UHF link goes through here
  // too.
  settings_.dialGsm = settings_.connectNtrip = settings_.connectIp = false;
  receiver_->DirectIpOff();
  receiver_->DisconnectMountPoint();
  GgaToNetwork(false);
  receiver_->DisableModemAutoDial();
  receiver_->ModemOff();
}

void CRealTimeDiffPage::ActOnUhfRadio() {
  if (!sheets_.RunUhfSheet(*receiver_, settings_.isExternalGps)) return;
  CWaitCursor busy;
  RoverModeWithoutNetworkOrModem();
}

void CRealTimeDiffPage::ActOnGsmModem() {
  // The receiver is asked only while no number is known, so values entered earlier on this page
  // are kept. This comes before the hang-up test, so hanging up also fills in the number.
  if (gsmPhone_.empty()) {
    std::wstring pin, phone;
    if (receiver_->QueryGsmParameters(&pin, &phone)) {
      gsmPin_ = InBuffer(pin, 10);
      gsmPhone_ = InBuffer(phone, 21);
    }
  }
  CGsmConfigSheet sheet(receiver_, resources::String(IDS_CAPTION_GSM));
  sheet.SetValues(gsmPin_, gsmPhone_, settings_.isExternalGps);
  if (settings_.dialGsm) {
    // If the receiver refuses to hang up, the flag stays true and the button keeps offering it.
    if (receiver_->DisableModemAutoDial()) settings_.dialGsm = false;
    return;
  }
  if (sheet.DoModal() != IDOK) return;
  bool pinRefused = false;
  {
    CWaitCursor busy;
    RoverMode();
    settings_.connectNtrip = settings_.connectIp = false;
    receiver_->DirectIpOff();
    receiver_->DisconnectMountPoint();
    GgaToNetwork(false);
    receiver_->RadioOff();
    gsmPin_ = sheet.Pin();
    gsmPhone_ = sheet.Phone();
    receiver_->SetModemCsdProtocol();
    // The PIN goes to the modem before it is initialised: initialising unlocks the SIM
    // card with the PIN the modem holds.
    if (!gsmPhone_.empty()) receiver_->SetGsmParameters(gsmPin_.c_str(), gsmPhone_.c_str());
    // The failure code is read only after a failed initialisation. Any cause but a refused PIN
    // lets the dial go on.
    pinRefused = !receiver_->InitializeModem() && SimRefusedThePin();
  }
  settings_.dialGsm = false;
  if (pinRefused) {
    links::ShowLinkFailure(IDS_UNABLE_TO_DIAL, receiver::kLinkPinRefused);
    return;
  }
  // Without a number the modem is left initialised for data calls; nothing is dialled and no
  // failure is shown.
  if (gsmPhone_.empty()) return;
  // Stays at "none" when the dial command itself is refused, so the message then carries no cause.
  // A cause is read only after the dialing dialog has ended without a connection.
  int failure = receiver::kLinkFailureNone;
  if (receiver_->EnableModemAutoDial()) {
    CDialingDialog dialing(receiver_);
    dialing.phoneNumber = gsmPhone_;
    dialing.DoModal();
    const int state = dialing.LastModemState();
    settings_.dialGsm = state == receiver::kModemOnline;
    if (!settings_.dialGsm) failure = receiver_->GetLinkFailure();
    // A lost call leaves the modem without a state until it is hung up, and an
    // uninitialised modem cannot dial: hang up, so that the next dial can start.
    if (state < receiver::kModemOn || state > receiver::kModemOnline) receiver_->DisableModemAutoDial();
  }
  if (!settings_.dialGsm) links::ShowLinkFailure(IDS_UNABLE_TO_DIAL, failure);
}

bool CRealTimeDiffPage::SimRefusedThePin() {
  return receiver_->GetLinkFailure() == receiver::kLinkPinRefused;
}

// networkProtocol tells which kind is up, so it must match the flags. For NTRIP the position
// output is stopped before the mount point is left.
void CRealTimeDiffPage::DisconnectNetwork() {
  bool done = false;
  if (settings_.networkProtocol == kNtrip) {
    GgaToNetwork(false);
    done = receiver_->DisconnectMountPoint() != 0;
  } else {
    done = receiver_->DirectIpOff() != 0;
  }
  // Flags change only when the receiver accepted the command; otherwise the button still reads as
  // connected and the user can try again.
  if (done) settings_.connectNtrip = settings_.connectIp = false;
}

// Asks only for values that are still empty, and only for those of the current protocol, so stored
// or entered values are not overwritten. The GPRS values are asked for an external receiver alone.
void CRealTimeDiffPage::FillNetworkValuesFromReceiver() {
  if (settings_.isExternalGps && network_.apn.empty()) {
    std::wstring pin, apn, login, password;
    if (receiver_->QueryGprsParameters(&pin, &apn, &login, &password)) {
      network_.gprsPin = InBuffer(pin, 10);
      network_.apn = InBuffer(apn, 33);
      network_.gprsLogin = InBuffer(login, 33);
      network_.gprsPassword = InBuffer(password, 33);
    }
  }
  if (settings_.networkProtocol == kNtrip) {
    if (settings_.ntripAddress.empty()) {
      std::wstring address, user, password;
      int port = 0;
      if (receiver_->QueryNtrip(&address, &port, &user, &password)) {
        settings_.ntripAddress = address;
        settings_.ntripPort = port;
        settings_.ntripUser = user;
        settings_.ntripPassword = password;
      }
    }
    if (settings_.ntripMountPoint.empty()) {
      std::wstring mountPoint;
      if (receiver_->QueryMountPoint(&mountPoint)) {
        mountPoint = InBuffer(mountPoint, 100);
        // "OFF" means no mount point. Kept as text it would look like a station name and
        // ConnectNetwork would try to connect to it.
        settings_.ntripMountPoint = mountPoint == L"OFF" ? std::wstring() : mountPoint;
      }
    }
  } else if (settings_.ipAddress.empty()) {
    std::wstring address;
    int port = 0;
    if (receiver_->QueryDirectIp(&address, &port)) {
      settings_.ipAddress = InBuffer(address, 33);
      settings_.ipPort = port;
    }
  }
}

void CRealTimeDiffPage::ActOnNetwork() {
  // Built before the test for a live link, so it is constructed even when the action only
  // disconnects; it is run only to connect.
  std::unique_ptr<links::NetworkSheet> sheet =
      sheets_.BuildNetworkSheet(*receiver_, settings_.networkProtocol, settings_.isExternalGps);
  if (settings_.connectNtrip || settings_.connectIp) {
    DisconnectNetwork();
    return;
  }
  FillNetworkValuesFromReceiver();
  // The sheet edits a copy: the GPRS fields come from network_, the others from settings_.
  // Cancelling drops the copy, and confirming writes both back before ConnectNetwork reads them.
  links::NetworkLinkValues values = network_;
  values.ipPort = settings_.ipPort;
  values.ipAddress = settings_.ipAddress;
  values.ntripPort = settings_.ntripPort;
  values.ntripAddress = settings_.ntripAddress;
  values.ntripUser = settings_.ntripUser;
  values.ntripPassword = settings_.ntripPassword;
  values.mountPoint = settings_.ntripMountPoint;
  values.networkProtocol = settings_.networkProtocol;
  values.sendPositionToNetwork = false;
  if (!sheet || !sheet->Run(values)) return;
  network_ = values;
  settings_.ipPort = values.ipPort;
  settings_.ipAddress = values.ipAddress;
  settings_.ntripPort = values.ntripPort;
  settings_.ntripAddress = values.ntripAddress;
  settings_.ntripUser = values.ntripUser;
  settings_.ntripPassword = values.ntripPassword;
  settings_.ntripMountPoint = values.mountPoint;
  settings_.networkProtocol = values.networkProtocol;
  ConnectNetwork(values.sendPositionToNetwork);
}

// Connects with the values just stored in settings_ and network_. Missing values, such as port 0
// or no mount point, end without a connection and without a message.
void CRealTimeDiffPage::ConnectNetwork(bool sendPosition) {
  bool unable = false;
  int failure = receiver::kLinkFailureNone;
  {
    CWaitCursor busy;
    RoverMode();
    settings_.dialGsm = false;
    receiver_->DisableModemAutoDial();
    receiver_->RadioOff();
    receiver_->SetModemIpProtocol(0);
    // The PIN goes with the GPRS parameters, before the modem is initialised with it.
    if (settings_.isExternalGps && !network_.apn.empty())
      receiver_->SetGprsParameters(network_.gprsPin.c_str(), network_.apn.c_str(), network_.gprsLogin.c_str(),
                                   network_.gprsPassword.c_str());
    if (!receiver_->InitializeModem() && SimRefusedThePin()) {
      settings_.connectNtrip = settings_.connectIp = false;
      unable = true;
      failure = receiver::kLinkPinRefused;
    } else if (settings_.networkProtocol == kNtrip) {
      if (!settings_.ntripAddress.empty() && settings_.ntripPort != 0)
        receiver_->SetNtripParameters(settings_.ntripAddress.c_str(), settings_.ntripPort,
                                      settings_.ntripUser.c_str(), settings_.ntripPassword.c_str(), 0);
      if (!settings_.ntripMountPoint.empty()) {
        // Set before the connection, so the output is already as chosen when the mount point is
        // opened; a false value switches off an output left on earlier.
        GgaToNetwork(sendPosition);
        const bool connected = receiver_->ConnectMountPoint(settings_.ntripMountPoint.c_str()) != 0;
        settings_.connectNtrip = connected;
        settings_.connectIp = false;
        if (!connected) {
          // Read before the next receiver operation, so that the code belongs to the failed
          // connection.
          failure = receiver_->GetLinkFailure();
          if (sendPosition) GgaToNetwork(false);
          unable = true;
        }
      }
    } else if (!settings_.ipAddress.empty() && settings_.ipPort != 0) {
      const bool connected = receiver_->SetDirectIp(settings_.ipAddress.c_str(), settings_.ipPort) != 0;
      settings_.connectNtrip = false;
      settings_.connectIp = connected;
      unable = !connected;
    }
  }
  if (unable) links::ShowLinkFailure(IDS_UNABLE_TO_CONNECT, failure);
}

void CRealTimeDiffPage::ActOnOtherDevice() {
  COtherConfigSheet sheet(receiver_, resources::String(IDS_CAPTION_SERIAL_PORT));
  // The port of the receiver to set up: A on an external receiver, B otherwise.
  const int receiverPort = settings_.isExternalGps ? receiver::kPortA : receiver::kPortB;
  int rateCode = kDefaultRateCode;
  if (receiver_->QueryPortBaudRate(receiverPort, &rateCode)) {
    sheet.PortName() = L"COM5";
    // A rate code outside the receiver's range selects entry 0, as it is used as an index into the
    // baud list.
    sheet.BaudIndex() =
        rateCode >= receiver::kMinBaudCode && rateCode <= receiver::kMaxBaudCode ? rateCode : 0;
  }
  if (sheet.DoModal() != IDOK) return;
  CWaitCursor busy;
  RoverModeWithoutNetworkOrModem();
  receiver_->RadioOff();
  const std::wstring port = sheet.PortName();
  std::wstring cause;
  if (!IsReceiverPortName(port)) {
    if (!receiver_->SetBluetoothPort(port.c_str())) {
      // The receiver's own failure code is tried first; if it gives no text, the refused Bluetooth
      // port is named as the cause, so a refusal is not passed over in silence.
      cause = links::LinkFailureCause(receiver_->GetLinkFailure(), port);
      if (cause.empty()) cause = links::LinkFailureCause(receiver::kLinkBluetoothPortRefused, port);
    }
  } else if (!receiver_->SetPortBaudRate(receiverPort, sheet.BaudIndex(), 0)) {
    // The port number becomes its letter: port 1 gives "B". With baud index 7 the message names
    // port B and 38400.
    cause =
        resources::FormatString(IDS_CAUSE_BAUD_RATE_REFUSED,
                                {std::wstring(1, wchar_t(L'A' + receiverPort)), BaudText(sheet.BaudIndex())});
  }
  busy.Restore();
  if (!cause.empty()) AfxMessageBox(resources::String(IDS_OTHER_DEVICE_FAILED) + L"\n" + cause, MB_OK);
}
