#pragma once
// CUhfConfigSheet ("UHF Radio Settings"): sets up the UHF radio that receives the
// corrections. Unlike the other link sheets its pages talk to the receiver while the
// sheet is open: opening the Radio page powers the radio and reads its type, leaving it
// applies the type, showing the Settings page reads the radio's parameters and OK
// writes them (only when that page was shown).
#include <string>

#include "links/UhfRadioChoice.h"
#include "links/UhfSettingsPage.h"
#include "links/UhfTypePage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CUhfConfigSheet : public CPropertySheet {
 public:
  // The receiver is not owned; it outlives the sheet. `wait` makes the pause after the
  // board is asked to detect its radio (see CUhfTypePage).
  CUhfConfigSheet(CGnssReceiver* receiver, bool externalReceiver, const std::wstring& caption,
                  CUhfTypePage::Wait wait = {});

  const links::UhfRadioChoice& Choice() const { return choice_; }
  CUhfTypePage& TypePage() { return typePage_; }
  CUhfSettingsPage& SettingsPage() { return settingsPage_; }

 private:
  links::UhfRadioChoice choice_;
  CUhfTypePage typePage_;
  CUhfSettingsPage settingsPage_;
};
