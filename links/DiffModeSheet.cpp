/*
 * Builds a property sheet around the single page it holds as a member, passing on the receiver and
 * link sheets.
 */
#include "links/DiffModeSheet.h"

CDiffModeSheet::CDiffModeSheet(CGnssReceiver* receiver, links::LinkSheets& sheets,
                               const std::wstring& caption)
    : CPropertySheet(caption, nullptr, 0), page_(receiver, sheets) {
  AddPage(&page_);
}
