#pragma once
// Behaviour of the built-in controls that their procedures (ui/controls/), the input
// events and the snapshot share. Each is defined in its kind's file: buttons in
// controls/Button.cpp, up-down in controls/UpDown.cpp, rows in controls/ListViewRows.cpp,
// the header in controls/Header.cpp.
#include <string>

#include "ui/Window.h"

namespace ui {

// Case-insensitive order of texts, as the sorted combo box and item search use it.
int CompareNoCase(const std::wstring& a, const std::wstring& b);

// A button pressed by the user: an automatic check box toggles, an automatic radio button
// is checked and the others of its group cleared; then the parent gets BN_CLICKED.
void ClickButton(Window& button);
// The radio buttons of the group a radio button belongs to (WS_GROUP starts a group).
std::vector<Window*> RadioGroup(Window& radio);

// The up-down position; with UDS_SETBUDDYINT it is read from the buddy's text (error set
// when that text is no number in range).
int UpDownPosition(Window& upDown, bool* error);
void SetUpDownPosition(Window& upDown, int position);

// List view rows: state changes with their LVN_ITEMCHANGED notifications (a single-
// selection list keeps one selected row, every list one focused row); texts and images
// asked of the parent when they are supplied on demand.
void SetRowState(Window& list, int row, UINT state, UINT mask);
std::wstring RowText(Window& list, int row, int column);
int RowImage(Window& list, int row);
int RowsPerPage(Window& list);
void EnsureRowVisible(Window& list, int row);

void ApplyHeaderItem(HeaderItem& entry, const HDITEM& item);
// Paints a header that has owner-drawn items: its own items plainly, the others by
// WM_DRAWITEM to the parent. A header without owner-drawn items has no surface.
void PaintHeader(Window& header);

}  // namespace ui
