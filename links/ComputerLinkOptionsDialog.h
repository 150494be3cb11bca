#pragma once
// The options of a computer link profile that are set once and seldom changed: the
// profile to fall back to and after how long without corrections, the interval of the
// GGA upload and the time after which the link is told as having no data. OK takes
// them into the profile only when every time is in range; otherwise it says which.
#include <string>
#include <vector>

#include "links/CorrectionProfiles.h"
#include "ui/AfxWin.h"

class CComputerLinkOptionsDialog : public CDialog {
 public:
  // `others`: the names of the saved profiles the profile may fall back to.
  CComputerLinkOptionsDialog(const links::CorrectionProfile& profile, std::vector<std::string> others,
                             CWnd* parent = nullptr);

  // The profile with the options as accepted by OK.
  const links::CorrectionProfile& Profile() const { return profile_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  links::CorrectionProfile profile_;
  std::vector<std::string> others_;
  CComboBox fallback_;
  CEdit fallbackAfter_, ggaInterval_, noData_;
};
