#pragma once
// What may go to a caster as the rover's position: one GGA sentence ($..GGA) with a good
// checksum and a fix (quality 1 to 5). Anything else is never sent.
#include <string_view>

namespace corrections {

bool IsGgaWithFix(std::string_view sentence);

}  // namespace corrections
