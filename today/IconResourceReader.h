#pragma once
// Icons by resource number from Windows programs and libraries (.exe, .dll, .cpl: the
// group icons of their resource directory) and from .ico files, at the size asked for.
// The files come from outside and are read by our own bounds-checked reader.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "gfx/Icon.h"

namespace today {

// The icon `resourceId` of a PE file (0: its first group icon), or of an .ico file (which
// holds one icon, identifier 0), as a size x size icon built from the image that suits
// that size best. nullopt when there is no such icon or the file is malformed; also for
// a negative identifier or a size outside 1 to 256.
std::optional<gfx::Icon> ReadIconResource(std::span<const uint8_t> file, int resourceId, int size);
std::optional<gfx::Icon> LoadIconResource(const std::filesystem::path& file, int resourceId, int size);

// The numbers of the group icons of a PE file in directory order; {0} for an .ico file.
std::vector<int> IconResourceIds(std::span<const uint8_t> file);

// The whole file, or nullopt when it cannot be read or exceeds kMaxIconSourceBytes.
constexpr size_t kMaxIconSourceBytes = size_t(64) << 20;
std::optional<std::vector<uint8_t>> ReadIconSourceFile(const std::filesystem::path& file);

}  // namespace today
