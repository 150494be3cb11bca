#pragma once
// CTroubleshootSheet: the "Trouble shooting" tool, one page (CTroubleshootPage) that
// switches the receiver's debug data recording on or off and chooses where the receiver
// keeps its files.
#include <cstdint>
#include <functional>

#include "setup/TroubleshootPage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CTroubleshootSheet : public CPropertySheet {
 public:
  // How the page waits before it checks that recording runs (platform::Sleep by default;
  // tests pass one that only notes the time).
  using Wait = std::function<void(uint32_t ms)>;

  // The receiver is not owned; it outlives the sheet.
  explicit CTroubleshootSheet(CGnssReceiver* receiver, Wait wait = {});

  CGnssReceiver* Receiver() const { return receiver_; }
  void WaitFor(uint32_t ms) const { wait_(ms); }
  CTroubleshootPage& Page() { return page_; }

 private:
  CGnssReceiver* receiver_;
  Wait wait_;
  CTroubleshootPage page_;
};
