/*
 * Builds the one-page sheet and substitutes platform::Sleep when the caller passes an empty wait
 * function.
 */
#include "setup/TroubleshootSheet.h"

#include "platform/Clock.h"

CTroubleshootSheet::CTroubleshootSheet(CGnssReceiver* receiver, Wait wait)
    : CPropertySheet(L"", nullptr, 0),
      receiver_(receiver),
      wait_(wait ? std::move(wait) : Wait(platform::Sleep)),
      page_(receiver) {
  AddPage(&page_);
}
