/*
 * Adds the port page first, so it opens first and its settings are sent before the sentences.
 */
#include "setup/NmeaOutputSheet.h"

CNmeaOutputSheet::CNmeaOutputSheet(CGnssReceiver* receiver)
    : CPropertySheet(L"", nullptr, 0), receiver_(receiver), output_(receiver), messages_(receiver) {
  AddPage(&output_);
  AddPage(&messages_);
}
