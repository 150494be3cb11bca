#pragma once
// Loading the item's library the way the Today screen does: by path, finding its entry
// points by name.
#include <filesystem>
#include <string>

#include "today/HostScreen.h"

namespace today::host {

class ItemLibrary {
 public:
  ItemLibrary() = default;
  ~ItemLibrary();
  ItemLibrary(const ItemLibrary&) = delete;
  ItemLibrary& operator=(const ItemLibrary&) = delete;

  // False with the reason in `error` when the library cannot be loaded or lacks
  // InitializeCustomItem.
  bool Load(const std::filesystem::path& path, std::string& error);
  ItemEntryPoints EntryPoints() const;
  // OmbrelTodayPrintConfig, or null.
  int (*PrintConfig() const)();

 private:
  void* handle_ = nullptr;
};

// libombrel-today.so in the folder of the running program (a build tree), else where the
// package installs it (../lib/<arch>/ombrel/ from the program).
std::filesystem::path LibraryBesideProgram();

}  // namespace today::host
