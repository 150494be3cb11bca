/*
 * Passes the receiver to its single page and adds that page.
 */
#include "links/GsmConfigSheet.h"

CGsmConfigSheet::CGsmConfigSheet(CGnssReceiver* receiver, const std::wstring& caption)
    : CPropertySheet(caption, nullptr, 0), receiver_(receiver), page_(receiver) {
  AddPage(&page_);
}
