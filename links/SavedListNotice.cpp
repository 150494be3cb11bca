/*
 * Turns the outcome of a save into a message box, finding the offending field's name by its index.
 */
#include "links/SavedListNotice.h"

#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AfxWin.h"

namespace links {

void TellWhenNotSaved(const SavedListFile::SaveOutcome& outcome, std::initializer_list<int> fieldNames) {
  using Result = SavedListFile::SaveResult;
  if (outcome.result == Result::kFull) {
    AfxMessageBox(IDS_NOT_SAVED_LIST_FULL, MB_OK);
  } else if (outcome.result == Result::kUnsavableValue) {
    // With two names, index 2 gives resource id 0 instead of reading past the list.
    const int field = outcome.field < fieldNames.size() ? *(fieldNames.begin() + outcome.field) : 0;
    AfxMessageBox(resources::FormatString(IDS_NOT_SAVED_CHARACTER, {resources::String(field)}), MB_OK);
  }
}

}  // namespace links
