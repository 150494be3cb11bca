#pragma once
// What the two pages of the UHF radio sheet share: the radio being set up. Positions are
// list positions of the Settings page; the type and channel mode are receiver codes.
#include "links/UhfRadioTables.h"

namespace links {

struct UhfRadioChoice {
  bool externalReceiver = false;
  int type = 0;
  int channel = 0;
  int speedPosition = 0;
  int sensitivityPosition = 0;
  int protocolPosition = 0;
  int channelMode = 0;  // 0 automatic, 1 manual

  int RadioPort() const { return RadioPortFor(type, externalReceiver); }
};

}  // namespace links
