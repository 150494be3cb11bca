/*
 * Both pages are handed the sheet's one choice_, and adding the Radio page first puts it at tab 0,
 * ahead of Settings.
 */
#include "links/UhfConfigSheet.h"

CUhfConfigSheet::CUhfConfigSheet(CGnssReceiver* receiver, bool externalReceiver, const std::wstring& caption,
                                 CUhfTypePage::Wait wait)
    : CPropertySheet(caption, nullptr, 0),
      choice_{.externalReceiver = externalReceiver},
      typePage_(receiver, choice_, std::move(wait)),
      settingsPage_(receiver, choice_) {
  AddPage(&typePage_);
  AddPage(&settingsPage_);
}
