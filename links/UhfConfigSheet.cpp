#include "links/UhfConfigSheet.h"

CUhfConfigSheet::CUhfConfigSheet(CGnssReceiver* receiver, bool externalReceiver, const std::wstring& caption,
                                 links::TimedWait wait)
    : CPropertySheet(caption, nullptr, 0),
      choice_{.externalReceiver = externalReceiver},
      typePage_(receiver, choice_, std::move(wait)),
      settingsPage_(receiver, choice_) {
  AddPage(&typePage_);
  AddPage(&settingsPage_);
}

void CUhfConfigSheet::DetectionWait(uint32_t ms) { links::WaitShowingNote(L"RadioDetection", ms); }
