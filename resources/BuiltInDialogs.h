#pragma once
// The two halves of the built-in template table.
#include <vector>

#include "resources/DialogTemplate.h"

namespace resources {
std::vector<DialogTemplate> OmbrelDialogs();
std::vector<DialogTemplate> TodayDialogs();
}  // namespace resources
