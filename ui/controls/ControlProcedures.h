#pragma once
// The window procedures of the built-in control kinds, one file per kind in ui/controls/.
// Each procedure only unpacks a message and calls the kind's named handler, as CWnd's
// WindowProc does; the state lives in the node's ControlData. User input reaches the same
// state through InputEvents.cpp. Internal to ui.
#include <string>

#include "ui/Window.h"

namespace ui {

LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);  // also check, radio, group
LRESULT EditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HeaderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SliderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

// A report-view list view's header row.
constexpr int kListViewHeaderHeight = 20;

// WM_PAINT and WM_ERASEBKGND of a control the front-end draws from its state: true (with
// the result) when `message` is one of them.
bool DrawnByFrontEnd(Window& control, UINT message, LRESULT& result);

// A list view's rows by its handle; nullptr once the list is gone (a notification to its
// parent may destroy it).
ListViewData* ListViewRows(HWND list);

// Copies `text` and a terminating zero to a buffer the message gives no size for; the
// text's length, or CB_ERR without a buffer.
int CopyTextOut(const std::wstring& text, LPWSTR buffer);

}  // namespace ui
