#pragma once
// CComputerLinkDialog ("Internet (this computer)"): the correction link this computer
// runs itself (corrections/), in the style of the NTRIP page: a profile (saved by name
// in the profile list, two mount points of one caster are two profiles), host, port,
// station with Browse... (the source table fetched by this computer, cached per
// caster), login, password, whether the caster gets the rover's position, whether the
// profile reconnects at start; Connect/Disconnect and, once a second, the link's state
// with the cause of a failure and the time of the next attempt.
#include <optional>

#include "links/CorrectionProfiles.h"
#include "toolbase/ComputerLink.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CComputerLinkDialog : public CDialog {
 public:
  // Neither is owned; both outlive the dialog.
  CComputerLinkDialog(CGnssReceiver* receiver, toolbase::ComputerLink& link, CWnd* parent = nullptr);

  static constexpr UINT_PTR kStateTimer = 1;
  static constexpr UINT kStateRefreshMs = 1000;

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;

 private:
  void OnProfileClosed();
  void OnBrowse();
  void OnConnect();
  void ShowProfile(const links::CorrectionProfile& profile);
  // The fields as a profile; nullopt (after saying why) when they cannot be used.
  std::optional<links::CorrectionProfile> ProfileOfFields();
  void ShowState();

  CGnssReceiver* receiver_;
  toolbase::ComputerLink& link_;
  links::CorrectionProfileList profiles_;
  CComboBox profile_;
  CEdit host_, port_, mount_, user_, password_;
  CButton sendGga_, reconnect_, connect_;
  CStatic state_, retry_;
};
