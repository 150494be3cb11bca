#pragma once
// Dialog templates: a dialog's caption, size and controls in dialog units, as the
// program's resources and a resource library describe them.
#include <string>
#include <vector>

#include "win32/CommCtrl.h"
#include "win32/Styles.h"

namespace resources {

enum class ControlType {
  Static,  // label, icon or picture (SS_ICON / SS_BITMAP with `image`)
  Button,  // push button, check box, radio button or group box, by BS_ style
  Edit,
  ComboBox,  // CBS_DROPDOWNLIST or CBS_DROPDOWN, optionally CBS_SORT
  ListView,
  Tab,
  Slider,
  UpDown,
  Custom,  // a window of a registered class (className)
};

struct ControlTemplate {
  ControlType type = ControlType::Static;
  int id = IDC_STATIC;
  std::wstring text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD style = 0;                   // WS_VISIBLE and WS_CHILD are implied
  std::vector<std::wstring> items;   // initial items of a combo box
  int image = 0;                     // icon or bitmap resource of a picture static
  std::wstring className;            // Custom only
  bool operator==(const ControlTemplate&) const = default;
};

struct DialogTemplate {
  int id = 0;
  std::wstring caption;
  int cx = 0, cy = 0;       // dialog units
  bool fullScreen = false;  // full-screen dialog with a Done (OK) button in the title bar
  bool okButton = true;     // OK shown in the title bar
  bool popup = false;       // a borderless popup (no caption bar)
  bool child = false;       // a child dialog, placed inside its parent (a page of a tab sheet)
  std::vector<ControlTemplate> controls;
  bool operator==(const DialogTemplate&) const = default;

  const ControlTemplate* Control(int controlId) const {
    for (const ControlTemplate& c : controls)
      if (c.id == controlId) return &c;
    return nullptr;
  }
};

}  // namespace resources
