/*
 * Lets the user start and stop the two recordings and shows their state. The Recordings object
 * holds the truth: a click goes through Switch, which changes it, and Refresh then sets boxes and
 * texts from it. The timer repeats Refresh, so changes made elsewhere show up too. Without a
 * Recordings object both methods return at once.
 */
#include "status/RecordingPage.h"

#include <cwchar>

#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

using toolbase::RecordingKind;

CRecordingPage::CRecordingPage(toolbase::Recordings* recordings)
    : CPropertyPage(IDD_RECORDING), recordings_(recordings) {
  AttachControl(IDC_RECORD_TRACK, track_);
  AttachControl(IDC_RECORD_NMEA, nmea_);
  AttachControl(IDC_RECORD_TRACK_FILE, trackFile_);
  AttachControl(IDC_RECORD_NMEA_FILE, nmeaFile_);
  BindClicked(IDC_RECORD_TRACK, [this] { Switch(RecordingKind::Track, track_); });
  BindClicked(IDC_RECORD_NMEA, [this] { Switch(RecordingKind::NmeaLog, nmea_); });
}

BOOL CRecordingPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  track_.SetWindowText(resources::String(IDS_RECORD_TRACK).c_str());
  nmea_.SetWindowText(resources::String(IDS_RECORD_NMEA).c_str());
  // The first refresh fills the page at once; otherwise it would stay empty until the timer first
  // fires.
  Refresh();
  SetTimer(kRefreshTimer, kRefreshMs, nullptr);
  return TRUE;
}

void CRecordingPage::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) Refresh();
}

void CRecordingPage::Switch(RecordingKind kind, CButton& box) {
  if (!recordings_) return;
  const bool on = box.GetCheck() == BST_CHECKED;
  // The box is compared with the actual state, so nothing is started or stopped twice when the two
  // already agree.
  if (on && !recordings_->IsRecording(kind)) {
    std::string error;
    if (!recordings_->Start(kind, &error)) {
      // The box is cleared before the message opens, so it does not claim a running recording
      // while the user reads the error.
      box.SetCheck(BST_UNCHECKED);
      wchar_t text[512];
      std::swprintf(text, 512, resources::String(IDS_RECORD_CANNOT_START).c_str(),
                    platform::Utf8ToWide(error).c_str());
      AfxMessageBox(text, MB_OK);
    }
  } else if (!on && recordings_->IsRecording(kind)) {
    recordings_->Stop(kind);
  }
  Refresh();
}

void CRecordingPage::Refresh() {
  if (!recordings_) return;
  const std::wstring off = resources::String(IDS_RECORD_OFF);
  const bool tracking = recordings_->IsRecording(RecordingKind::Track);
  track_.SetCheck(tracking ? BST_CHECKED : BST_UNCHECKED);
  if (tracking) {
    wchar_t text[1024];
    std::swprintf(text, 1024, resources::String(IDS_RECORD_TRACK_POINTS).c_str(),
                  platform::Utf8ToWide(recordings_->File(RecordingKind::Track)).c_str(),
                  recordings_->TrackPoints());
    trackFile_.SetWindowText(text);
  } else {
    trackFile_.SetWindowText(off.c_str());
  }
  const bool logging = recordings_->IsRecording(RecordingKind::NmeaLog);
  nmea_.SetCheck(logging ? BST_CHECKED : BST_UNCHECKED);
  // The temporary wide string lives until the end of this statement, so its pointer stays valid
  // during the call.
  nmeaFile_.SetWindowText(logging ? platform::Utf8ToWide(recordings_->File(RecordingKind::NmeaLog)).c_str()
                                  : off.c_str());
}
