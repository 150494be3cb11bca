#pragma once
// CRealTimeDiffPage: the one page ("Link") of the Differential Mode sheet. It lists the
// four correction data links; its action button opens the configuration sheet of the
// selected link or, for a link that is up, takes it down. When a configuration sheet is
// confirmed the page switches the receiver to rover mode, takes down every other link
// and brings up the chosen one, each in a fixed order of receiver operations. It is the
// only place that decides which link is active; the connected flags are its model of
// the receiver's link state (at most one is true).
#include <memory>
#include <string>

#include "links/LinkSheets.h"
#include "toolbase/ComputerLink.h"
#include "toolbase/CorrectionLinkSettings.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CRealTimeDiffPage : public CPropertyPage {
 public:
  // List items, in their fixed order: the item index is the link kind.
  enum Link { kUhfRadio = 0, kGsmModem = 1, kNetwork = 2, kOtherDevice = 3, kComputer = 4 };

  // The computer's own correction link (not owned): with it the list has a fifth row,
  // "Internet (this computer)". Set before the page is shown.
  void SetComputerLink(toolbase::ComputerLink* link) { computerLink_ = link; }

  // Neither is owned; both outlive the page.
  CRealTimeDiffPage(CGnssReceiver* receiver, links::LinkSheets& sheets);

  // Copies in the "in" fields; the connected flags start false whatever `settings` says.
  void SetSettings(const CorrectionLinkSettings& settings);
  // The working copy: what the main menu takes back on OK.
  const CorrectionLinkSettings& Settings() const { return settings_; }
  // The GSM and GPRS values of the page's life (never stored by the page).
  const std::wstring& GsmPin() const { return gsmPin_; }
  const std::wstring& GsmPhone() const { return gsmPhone_; }
  const links::NetworkLinkValues& NetworkValues() const { return network_; }

  // Baud index / rate code of the other device's port when the receiver tells none.
  static constexpr int kDefaultRateCode = 5;

 protected:
  BOOL OnInitDialog() override;

 private:
  void Select(int index);
  void UpdateButton();
  void OnAction();
  void ActOnUhfRadio();
  void ActOnGsmModem();
  void ActOnNetwork();
  void ActOnOtherDevice();
  void DisconnectNetwork();
  void FillNetworkValuesFromReceiver();
  void ConnectNetwork(bool sendPosition);
  void RoverMode();
  // Rover mode, all flags false, network links and modem down (the UHF and other-device tear-down).
  void RoverModeWithoutNetworkOrModem();
  void GgaToNetwork(bool on);
  // After a failed InitializeModem: the receiver said the SIM card refused the PIN.
  bool SimRefusedThePin();

  CGnssReceiver* receiver_;
  links::LinkSheets& sheets_;
  CListCtrl list_;
  CButton action_;
  CorrectionLinkSettings settings_;
  std::wstring gsmPin_;
  std::wstring gsmPhone_;
  links::NetworkLinkValues network_;
  toolbase::ComputerLink* computerLink_ =
      nullptr;  // GPRS values; the others mirror settings_ while a sheet runs
};
