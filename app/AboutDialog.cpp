/*
 * Fills the about box once, as it opens. The program's own version comes first, then three
 * receiver fields. These take their text from the version query if it succeeds and otherwise from
 * a description of what the line has carried; with neither, they are hidden.
 */
#include "app/AboutDialog.h"

#include "app/VersionResource.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

CAboutOmbrel::CAboutOmbrel(CGnssReceiver* receiver, CWnd* parent)
    : CDialog(IDD_ABOUT, parent), receiver_(receiver) {}

BOOL CAboutOmbrel::OnInitDialog() {
  CDialog::OnInitDialog();
  // The cursor lasts until this function returns, so it covers the receiver queries below.
  CWaitCursor wait;
  const std::wstring version = app::FileVersion(app::ProgramVersionResource());
  SetDlgItemText(IDC_ABOUT_VERSION, resources::FormatString(IDS_VERSION, {version}));

  std::wstring gnssFirmware, systemFirmware, receiverVersion;
  // The null test must come first: the dialog can be built without a receiver.
  if (receiver_ != nullptr && receiver_->QueryVersion(&gnssFirmware, &systemFirmware, &receiverVersion)) {
    SetDlgItemText(IDC_ABOUT_GNSS_FIRMWARE, resources::FormatString(IDS_GNSS_FIRMWARE, {gnssFirmware}));
    SetDlgItemText(IDC_ABOUT_SYSTEM_FIRMWARE, resources::FormatString(IDS_SYSTEM_FIRMWARE, {systemFirmware}));
    SetDlgItemText(IDC_ABOUT_SERVICE_VERSION, resources::FormatString(IDS_VERSION, {receiverVersion}));
  } else if (receiver::ReceiverDescription d; receiver_ != nullptr && receiver_->QueryDescription(&d)) {
    // A receiver without the board's version query says what its line has carried.
    SetDlgItemText(IDC_ABOUT_GNSS_FIRMWARE,
                   resources::FormatString(IDS_ABOUT_RECEIVER_KIND, {d.kind, d.nmeaVersion}));
    SetDlgItemText(IDC_ABOUT_SYSTEM_FIRMWARE,
                   resources::FormatString(IDS_ABOUT_LINE_CARRIES, {d.talkers, d.sentences}));
    SetDlgItemText(IDC_ABOUT_SERVICE_VERSION,
                   resources::FormatString(IDS_ABOUT_LINE_RATE, {std::to_wstring(d.lineRate)}));
    // The version field now holds a line rate, which the service label would not fit.
    if (CWnd* control = GetDlgItem(IDC_ABOUT_SERVICE_LABEL)) control->ShowWindow(SW_HIDE);
  } else {
    for (int id : {IDC_ABOUT_GNSS_FIRMWARE, IDC_ABOUT_SYSTEM_FIRMWARE, IDC_ABOUT_SERVICE_LABEL,
                   IDC_ABOUT_SERVICE_VERSION})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  }
  // TRUE leaves it to the dialog manager to set the first focus.
  return TRUE;
}
