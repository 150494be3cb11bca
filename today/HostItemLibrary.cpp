#include "today/HostItemLibrary.h"

#include <dlfcn.h>

namespace today::host {

ItemLibrary::~ItemLibrary() {
  // The library stays loaded until the end: windows of its class may outlive this object
  // while the loop winds down.
}

bool ItemLibrary::Load(const std::filesystem::path& path, std::string& error) {
  // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
  // instead of a later call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    // dlerror clears its message when read, so it is called once and the text kept.
    const char* why = dlerror();
    error = "cannot load " + path.string() + ": " + (why ? why : "unknown error");
    return false;
  }
  if (!dlsym(handle_, "InitializeCustomItem")) {
    error = path.string() + " has no InitializeCustomItem";
    return false;
  }
  return true;
}

ItemEntryPoints ItemLibrary::EntryPoints() const {
  ItemEntryPoints e;
  if (!handle_) return e;
  e.initialize = reinterpret_cast<HWND (*)(TODAYLISTITEM*, HWND)>(dlsym(handle_, "InitializeCustomItem"));
  e.options = reinterpret_cast<DLGPROC>(dlsym(handle_, "CustomItemOptionsDlgProc"));
  e.instance = handle_;
  return e;
}

int (*ItemLibrary::PrintConfig() const)() {
  return handle_ ? reinterpret_cast<int (*)()>(dlsym(handle_, "OmbrelTodayPrintConfig")) : nullptr;
}

std::filesystem::path LibraryBesideProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
  const std::filesystem::path beside = folder / "libombrel-today.so";
  // Installed, the item is a plug-in in a folder of its own under the library folder.
  const std::filesystem::path installed =
      folder / ".." / OMBREL_INSTALL_LIBDIR / "ombrel" / "libombrel-today.so";
  return !std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)
             ? installed.lexically_normal()
             : beside;
}

}  // namespace today::host
