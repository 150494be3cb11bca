#pragma once
// One image of an icon as icon files and program resources store it: a PNG picture, or a
// device-independent bitmap (1, 4, 8, 16, 24 or 32 bits) of doubled height followed by
// its one-bit transparency mask.
#include <cstdint>
#include <optional>
#include <span>

#include "gfx/Icon.h"

namespace today {

constexpr int kMaxIconEdge = 256;

// nullopt for anything malformed, or larger than kMaxIconEdge each way.
std::optional<gfx::Icon> DecodeIconImage(std::span<const uint8_t> bytes);

}  // namespace today
