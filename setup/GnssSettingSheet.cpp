/*
 * Builds the sheet around its single page, a member, so the pointer given to AddPage lasts as long
 * as the sheet.
 */
#include "setup/GnssSettingSheet.h"

CGnssSettingSheet::CGnssSettingSheet(CGnssReceiver* receiver)
    : CPropertySheet(L"", nullptr, 0), receiver_(receiver), page_(receiver) {
  AddPage(&page_);
}
