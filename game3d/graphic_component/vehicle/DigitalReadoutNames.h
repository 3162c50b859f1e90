// How the cockpit read-outs know their items by name: a prefix, a number, and for the digit
// items a run of 'x' telling the place of the digit ("RPM7xxx": 7 in the thousands).
#pragma once
#include <cstdint>
#include <string_view>

namespace GCLib::ReadoutNames {

// The number right after the prefix ("DigitalRPM12" with "DigitalRPM" gives 12); false
// when the name does not start so, no digit follows or the number passes 32 bits.
bool ReadNumber(std::string_view name, std::string_view prefix, uint32_t* out);
// The place of a digit item among `places` places (0 the highest): the longest run of 'x'
// of at most places - 1 letters found after the name's first character; no run is the
// units place, places - 1.
int DigitPlace(std::string_view name, int places);

} // namespace GCLib::ReadoutNames
