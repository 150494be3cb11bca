/*
 * Loads the receiver's recording state and storage into two controls when the page opens, and
 * sends both back on OK. Opening can itself send a command, because a recording that is on without
 * writing is stopped. With no receiver, both paths skip the queries and commands.
 */
#include "setup/TroubleshootPage.h"

#include "receiver/GnssReceiver.h"
#include "receiver/WaitNames.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "setup/TroubleshootSheet.h"
#include "ui/WaitNote.h"

CTroubleshootPage::CTroubleshootPage(CGnssReceiver* receiver)
    : CPropertyPage(IDD_TROUBLESHOOT), receiver_(receiver) {
  AttachControl(IDC_TROUBLE_DEBUG, debug_);
  AttachControl(IDC_TROUBLE_STORAGE, storage_);
}

CTroubleshootSheet* CTroubleshootPage::Sheet() const { return dynamic_cast<CTroubleshootSheet*>(GetSheet()); }

BOOL CTroubleshootPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  storage_.ResetContent();
  storage_.AddString(resources::String(IDS_INTERNAL_MEMORY));  // storage value 0
  storage_.AddString(resources::String(IDS_STORAGE_CARD));     // storage value 1
  storage_.EnableWindow(TRUE);

  CGnssReceiver* receiver = receiver_;
  if (!receiver) return TRUE;
  CWaitCursor wait;
  debug_.SetCheck(LoadRecordingState(*receiver) ? BST_CHECKED : BST_UNCHECKED);
  int where = -1;
  // An unanswered query leaves the list without a selection, which OnOK takes as no choice.
  if (receiver->QueryRawDataStorage(&where)) storage_.SetCurSel(where);
  return TRUE;
}

bool CTroubleshootPage::LoadRecordingState(CGnssReceiver& receiver) {
  DebugRecordingRecord first;
  if (!receiver.QueryDebugRecordingState(&first) || !first.on) return false;
  DebugRecordingRecord second;
  if (!receiver.QueryDebugRecordingState(&second)) return false;
  // Only the second answer decides whether data is being written: flagR 1 and then 0 still stops
  // the recording.
  if (second.flagR) {
    storage_.EnableWindow(FALSE);
    return true;
  }
  // Switched on but not writing: a recording nobody can use, so it is stopped.
  receiver.SetDebugRecording(false);
  return false;
}

void CTroubleshootPage::OnOK() {
  CTroubleshootSheet* sheet = Sheet();
  CGnssReceiver* receiver = receiver_;
  if (!receiver) return CPropertyPage::OnOK();
  // A storage list without a selection (the receiver did not tell where it records)
  // leaves the receiver's storage as it is rather than sending a value it does not know.
  const int storage = storage_.GetCurSel();
  const bool chosen = storage >= 0;
  bool failed = false;
  {
    CWaitCursor wait;
    if (debug_.GetCheck() != BST_CHECKED) {
      // Stopping goes out first, so the storage changes only after recording was told to end.
      receiver->SetDebugRecording(false);
      if (chosen) receiver->SetRawDataStorage(storage);
    } else {
      // Storage goes first here, so a recording started by the next command uses the chosen place.
      if (chosen) receiver->SetRawDataStorage(storage);
      receiver->SetDebugRecording(true);
      {
        ui::WaitNote note(receiver::kWaitRecordingCheck, kRecordingCheckDelayMs);
        sheet->WaitFor(kRecordingCheckDelayMs);
      }
      DebugRecordingRecord state;
      // Only an answered query with flagR 0 counts as failure; without an answer recording stays
      // on and no error appears.
      if (receiver->QueryDebugRecordingState(&state) && !state.flagR) {
        receiver->SetDebugRecording(false);
        failed = true;
      }
    }
  }
  // Shown after the block above has ended, so the wait cursor is gone before the user must answer.
  if (failed) AfxMessageBox(IDS_DEBUG_RECORDING_ERROR, MB_OK);
  CPropertyPage::OnOK();
}
