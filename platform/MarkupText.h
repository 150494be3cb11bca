#pragma once
// Text from outside put into XML or HTML as character data or an attribute value: the
// five markup characters become references, and control characters that XML 1.0 does
// not allow (all but tab, LF and CR) are left out.
#include <string>
#include <string_view>

namespace platform {

std::string EscapeMarkup(std::string_view text);

}  // namespace platform
