/*
 * Puts its one member page into a property sheet.
 */
#include "links/OtherConfigSheet.h"

COtherConfigSheet::COtherConfigSheet(CGnssReceiver* receiver, const std::wstring& caption)
    : CPropertySheet(caption, nullptr, 0), receiver_(receiver), page_(receiver) {
  AddPage(&page_);
}
