#pragma once
// Tells the user, where a page stores its connection in a saved list, when the list did
// not keep it: a value that holds ";" (the list's separator) or a list that is full. The
// connection itself goes on with the values as typed.
#include <initializer_list>

#include "links/SavedListFile.h"

namespace links {

// `fieldNames` are the string resources naming the record's fields, in record order.
// Shows nothing when the entry was saved or had no key.
void TellWhenNotSaved(const SavedListFile::SaveOutcome& outcome, std::initializer_list<int> fieldNames);

}  // namespace links
