// ombrel-icons DIR: writes the programs' icons as PNG files in the layout of the hicolor
// icon theme (DIR/SIZExSIZE/apps/NAME.png), for the desktop entries of the package. The
// icons are the ones the programs draw for their own windows, painted at each size.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "gfx/ImageFiles.h"
#include "resources/bitmaps/BitmapCatalog.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WriteIcon(const std::filesystem::path& root, const std::string& name, int size, const gfx::Icon& icon) {
  const std::filesystem::path folder = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::vector<uint8_t> png = gfx::EncodePng(icon);
  std::ofstream out(folder / (name + ".png"), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cout << "usage: ombrel-icons DIR\n\nWrites the icons of ombrel and ombrel-today as PNG files under "
                 "DIR in\n"
                 "the hicolor icon theme's layout (DIR/48x48/apps/ombrel.png, ...).\n";
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path root = argv[1];
  const auto icons = resources::bitmaps::ProgramIcons();
  for (const int size : kSizes) {
    // Icon 128 is the program's; 184, the emblem on a tile, stands for its Today item.
    for (const auto& entry : icons) {
      const char* name = entry.id == 128 ? "ombrel" : entry.id == 184 ? "ombrel-today" : nullptr;
      if (name && !WriteIcon(root, name, size, entry.paint(size))) {
        std::cerr << "ombrel-icons: cannot write the icons under " << root.string() << "\n";
        return 1;
      }
    }
  }
  return 0;
}
