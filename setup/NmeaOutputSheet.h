#pragma once
// CNmeaOutputSheet: the "NMEA Output" tool. The first page chooses the handheld's serial
// port (and so the receiver port it stands for) and its baud rate, the second which
// sentences that receiver port outputs and how often. The sheet carries the receiver
// port between the pages.
#include "setup/NmeaMessagesPage.h"
#include "setup/NmeaOutputPage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CNmeaOutputSheet : public CPropertySheet {
 public:
  // The receiver is not owned; it outlives the sheet.
  explicit CNmeaOutputSheet(CGnssReceiver* receiver);

  CGnssReceiver* Receiver() const { return receiver_; }
  // The receiver port (0 to 5 for A to F) the port page has chosen.
  int CurrentReceiverPort() const { return currentReceiverPort_; }
  void SetCurrentReceiverPort(int port) { currentReceiverPort_ = port; }

  CNmeaOutputPage& OutputPage() { return output_; }
  CNmeaMessagesPage& MessagesPage() { return messages_; }

 private:
  CGnssReceiver* receiver_;
  int currentReceiverPort_ = 1;
  CNmeaOutputPage output_;
  CNmeaMessagesPage messages_;
};
