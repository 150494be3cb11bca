#pragma once
// What the desktop says about a device file or folder: the description of its content
// type and its icon, from the freedesktop shared MIME database (GIO) and the installed
// icon themes. These stand for the handheld shell's type names and system icons.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Icon.h"
#include "gfx/ImageList.h"

namespace today {

// "Plain text document", "Folder", ...; empty when the path cannot be mapped.
std::wstring ShellTypeName(const std::wstring& devicePath);
// The icon names the desktop gives the path's content type, best first.
std::vector<std::string> ShellIconNames(const std::wstring& devicePath);
// The path's icon at size x size; nullopt when the themes have none.
std::optional<gfx::Icon> ShellIcon(const std::wstring& devicePath, int size);

// The small (16 x 16) system image list: one image per distinct icon, added the first
// time a path needs it.
class SystemImageList {
 public:
  SystemImageList();
  CImageList* List() { return &list_; }
  // The image of the path's icon; -1 when the themes have none.
  int IndexFor(const std::wstring& devicePath);

 private:
  CImageList list_;
  std::map<std::string, int> byIconFile_;
};

}  // namespace today
