#pragma once
// Creating and destroying nodes of the window tree (behind CreateWindowEx, the dialog
// builder and the MFC-style Create calls).
#include <string>

#include "ui/Window.h"

namespace ui {

struct NewWindow {
  WindowKind kind = WindowKind::Custom;
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  CRect rect;             // pixels, parent client coordinates (screen for top-level windows)
  HWND parent = nullptr;  // parent of a child, owner of a top-level window
  int id = 0;
  WindowProcedure procedure;
  LPVOID createParam = nullptr;
  COLORREF background = RGB(255, 255, 255);
};

// The kind and procedure of a class name: built-in controls and registered classes.
// False when the class is unknown.
bool ResolveClass(const std::wstring& className, DWORD style, NewWindow& out);

// Adds the node, sends WM_CREATE; nullptr when WM_CREATE refused (-1) or the parent is gone.
Window* CreateNode(NewWindow spec);
void DestroyNode(Window& window);

}  // namespace ui
