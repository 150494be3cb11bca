/*
 * Turns port letters and baud rates into table indices by linear search: "B" gives 1, 9600 gives
 * 5.
 */
#include "sim/board/BoardCodes.h"

namespace sim::board {

int PortIndex(std::string_view letter) {
  if (letter.size() != 1) return -1;
  size_t i = kPortLetters.find(letter[0]);
  return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

int BaudCode(uint32_t rate) {
  for (size_t i = 0; i < kBaudRates.size(); ++i)
    if (kBaudRates[i] == rate) return static_cast<int>(i);
  return -1;
}

}  // namespace sim::board
