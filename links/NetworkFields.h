#pragma once
// What the pages of the network sheet share: the port rule, the saved keys offered in a
// drop-down, and the text of a control.
#include <string>
#include <vector>

#include "ui/AfxWin.h"

namespace links {

// The port text read as a decimal number when it is one in 0..65535; otherwise 0 (and
// with port 0 no connection is made).
int PortFromText(const std::wstring& text);

// Adds each non-empty key (UTF-8) unless the drop-down already holds an item beginning
// with it (without regard to case).
void OfferSavedKeys(CComboBox& list, const std::vector<std::string>& keys);

// The item chosen in a drop-down that has just closed, as UTF-8; empty without one.
std::string ChosenItem(const CComboBox& list);

}  // namespace links
