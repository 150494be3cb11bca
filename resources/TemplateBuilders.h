/*
 * Builds dialog templates as plain values, with no window created and no state kept between calls.
 * The control functions choose a control type and style bits and hand them to Make, which fills
 * one ControlTemplate. Dialog then takes over a list of these rows with a caption and size.
 * FullScreen and ChildPage each take a finished dialog by value and return it with one flag set,
 * so they can be wrapped around a Dialog call.
 */
#pragma once
// Short constructors for the controls of the built-in dialog templates, so that a
// template reads as a list of rows. Coordinates are dialog units.
#include <initializer_list>
#include <string>
#include <vector>

#include "resources/DialogTemplate.h"

namespace resources::build {

// A null text is stored as an empty one. Image and items keep the defaults of ControlTemplate;
// Icon, Picture and DropList fill them in afterwards.
inline ControlTemplate Make(ControlType type, int id, const wchar_t* text, int x, int y, int cx, int cy,
                            DWORD style) {
  ControlTemplate c;
  c.type = type;
  c.id = id;
  c.text = text ? text : L"";
  c.x = x, c.y = y, c.cx = cx, c.cy = cy;
  c.style = style;
  return c;
}

inline ControlTemplate Label(int id, const wchar_t* text, int x, int y, int cx, int cy = 10,
                             DWORD style = SS_LEFT) {
  return Make(ControlType::Static, id, text, x, y, cx, cy, style);
}
inline ControlTemplate Push(int id, const wchar_t* text, int x, int y, int cx, int cy = 14) {
  return Make(ControlType::Button, id, text, x, y, cx, cy, BS_PUSHBUTTON | WS_TABSTOP);
}
inline ControlTemplate Check(int id, const wchar_t* text, int x, int y, int cx, int cy = 10) {
  return Make(ControlType::Button, id, text, x, y, cx, cy, BS_AUTOCHECKBOX | WS_TABSTOP);
}
// Windows clears the other automatic radio buttons of a group, and a group runs from one WS_GROUP
// control to the next. Pass true for the first button only: three choices take true, false, false.
inline ControlTemplate Radio(int id, const wchar_t* text, int x, int y, int cx, bool startsGroup) {
  return Make(ControlType::Button, id, text, x, y, cx, 10,
              BS_AUTORADIOBUTTON | WS_TABSTOP | (startsGroup ? WS_GROUP : 0));
}
inline ControlTemplate Group(int id, const wchar_t* text, int x, int y, int cx, int cy) {
  return Make(ControlType::Button, id, text, x, y, cx, cy, BS_GROUPBOX);
}
// The extra bits are added to the fixed ones, so a caller can extend the style but not take
// anything away.
inline ControlTemplate EditBox(int id, int x, int y, int cx, DWORD extra = 0, int cy = 12) {
  return Make(ControlType::Edit, id, L"", x, y, cx, cy, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | extra);
}
// The height covers the dropped-down list as well as the closed field, hence the large default.
// Without CBS_SORT the rows stay in the order in which they are added.
inline ControlTemplate DropList(int id, int x, int y, int cx,
                                std::initializer_list<const wchar_t*> items = {}, int cy = 80) {
  ControlTemplate c =
      Make(ControlType::ComboBox, id, L"", x, y, cx, cy, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
  for (const wchar_t* item : items) c.items.push_back(item);
  return c;
}
// Unlike DropList this one accepts typed text. When sorted, a row's index follows the alphabet and
// not the order of adding.
inline ControlTemplate DropDown(int id, int x, int y, int cx, bool sorted, int cy = 80) {
  return Make(ControlType::ComboBox, id, L"", x, y, cx, cy,
              CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | (sorted ? CBS_SORT : 0));
}
inline ControlTemplate List(int id, int x, int y, int cx, int cy, DWORD style) {
  return Make(ControlType::ListView, id, L"", x, y, cx, cy, style | WS_BORDER | WS_TABSTOP);
}
inline ControlTemplate SliderBar(int id, int x, int y, int cx, int cy = 14) {
  return Make(ControlType::Slider, id, L"", x, y, cx, cy, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP);
}
// UDS_AUTOBUDDY attaches the arrows to the control just before them in z-order, so a Spin row
// belongs directly after its edit box.
inline ControlTemplate Spin(int id, int x, int y, int cy = 12) {
  return Make(ControlType::UpDown, id, L"", x, y, 10, cy,
              UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS);
}
inline ControlTemplate Tabs(int id, int x, int y, int cx, int cy = 14) {
  return Make(ControlType::Tab, id, L"", x, y, cx, cy, WS_TABSTOP);
}
inline ControlTemplate Icon(int id, int image, int x, int y, int cx = 21, int cy = 20) {
  ControlTemplate c = Make(ControlType::Static, id, L"", x, y, cx, cy, SS_ICON);
  c.image = image;
  return c;
}
inline ControlTemplate Picture(int id, int image, int x, int y, int cx = 12, int cy = 12) {
  ControlTemplate c = Make(ControlType::Static, id, L"", x, y, cx, cy, SS_BITMAP);
  c.image = image;
  return c;
}

inline DialogTemplate Dialog(int id, const wchar_t* caption, int cx, int cy,
                             std::vector<ControlTemplate> controls) {
  DialogTemplate d;
  d.id = id;
  d.caption = caption;
  d.cx = cx, d.cy = cy;
  d.controls = std::move(controls);
  return d;
}
inline DialogTemplate FullScreen(DialogTemplate d) {
  d.fullScreen = true;
  return d;
}
inline DialogTemplate ChildPage(DialogTemplate d) {
  d.child = true;
  return d;
}

}  // namespace resources::build
