/*
 * Builds the starting state from the defaults of BoardState, changing only the base position and
 * two ports.
 */
#include "sim/board/BoardState.h"

namespace sim::board {

BoardState FactoryState(const GeoPoint& position, uint32_t baud) {
  BoardState s;
  s.basePosition = position;
  int code = BaudCode(baud);
  // A rate without a code falls back to 8, which is 57600.
  s.ports[kProgramPort].baudCode = code < 0 ? 8 : code;
  for (int m : {kGga, kGsa, kGsv, kGst, kZda, kVtg, kVec})
    s.ports[kProgramPort].nmeaIntervals[static_cast<size_t>(m)] = 1.0;
  s.ports[2].baudCode = 9;  // the Bluetooth port C
  return s;
}

}  // namespace sim::board
