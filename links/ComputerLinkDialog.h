#pragma once
// CComputerLinkDialog ("Internet (this computer)"): the correction link this computer
// runs itself (corrections/), in the style of the NTRIP page: a profile (saved by name
// in the profile list, two mount points of one caster are two profiles) of one kind of
// source, with the fields of that kind only: host, port, station with Browse... (the
// source table fetched by this computer, cached per caster), login, password and
// whether the caster always gets the rover's position for NTRIP; host and port for TCP;
// device and baud rate for a serial radio modem; the file to replay. Options... sets
// the fallback profile and the link's times. Whether the profile reconnects at start;
// Connect/Disconnect, refused with the reason while a field is wrong, and, once a
// second, the link's state with the cause of a failure and the time of the next attempt.
#include <optional>

#include "links/CorrectionProfileCheck.h"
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
  void OnKindChanged();
  void OnBrowse();
  void OnOptions();
  void OnConnect();
  void ShowProfile(const links::CorrectionProfile& profile);
  void ShowKind(corrections::SourceKind kind);
  corrections::SourceKind ChosenKind() const;
  void ShowBaud(uint32_t baud);
  // The fields as a profile (with the options of Options...), as typed.
  links::CorrectionProfile ProfileOfFields() const;
  // The fields as a profile for this use; nullopt after saying what is wrong.
  std::optional<links::CorrectionProfile> UsableProfile(links::ProfileUse use);
  void ShowState();

  CGnssReceiver* receiver_;
  toolbase::ComputerLink& link_;
  links::CorrectionProfileList profiles_;
  // What the fields do not show: the fallback and the times, from the profile shown
  // last and Options...
  links::CorrectionProfile options_;
  bool optionsChosen_ = false;  // set with Options... since a profile was shown
  CComboBox profile_, kind_, baud_;
  CEdit host_, port_, mount_, user_, password_, path_;
  CButton sendGga_, reconnect_, connect_;
  CStatic state_, retry_, pathLabel_;
};
