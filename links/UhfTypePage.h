#pragma once
// CUhfTypePage ("Radio"): which radio is attached and the baud rate between receiver and
// radio. Opening it powers the radio and reads its type (with an external receiver whose
// radio is on port D, by asking the board to detect it and reading the parameters after
// the detection pause); leaving it sets the port mode, the type and a changed baud rate.
#include <cstdint>
#include <functional>

#include "links/UhfRadioChoice.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CUhfTypePage : public CPropertyPage {
 public:
  // How the page pauses while the board detects its radio (platform::SleepOrCut by
  // default; tests pass one that only notes the pause).
  using Wait = std::function<void(uint32_t ms)>;

  CUhfTypePage(CGnssReceiver* receiver, links::UhfRadioChoice& choice, Wait wait = {});

  // The board needs this long to find its radio after SetRadioTypeUnknown.
  static constexpr uint32_t kDetectionMs = 5000;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  void OnTypeChanged();
  void TakeChosenType();

  CGnssReceiver* receiver_;
  links::UhfRadioChoice& choice_;
  Wait wait_;
  CComboBox type_;
  CComboBox baud_;
  int baudPosition_ = 5;  // 9600
  bool baudChanged_ = false;
};
