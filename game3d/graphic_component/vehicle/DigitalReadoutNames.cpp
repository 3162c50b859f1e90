/*
 * Parses item names for the cockpit read-outs without changing any state.
 */
#include "game3d/graphic_component/vehicle/DigitalReadoutNames.h"

#include <string>

namespace GCLib::ReadoutNames {

bool ReadNumber(std::string_view name, std::string_view prefix, uint32_t* out)
{
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
    uint64_t value = 0;
    size_t i = prefix.size();
    if (name[i] < '0' || name[i] > '9') return false;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = value * 10 + uint64_t(name[i] - '0');
        // Testing after each digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit sum can't overflow however long the number is.
        if (value > UINT32_MAX) return false;
    }
    *out = uint32_t(value);
    return true;
}

int DigitPlace(std::string_view name, int places)
{
    // Runs are tried longest first: "xxx" is found inside "xxxx" too.
    for (int run = places - 1; run >= 1; --run) {
        const std::string x(size_t(run), 'x');
        const size_t at = name.find(x, 1);
        // For "RPM7xxx" with 5 places, a run of 4 fails and a run of 3 matches, giving place 1.
        if (at != std::string_view::npos) return places - 1 - run;
    }
    return places - 1;
}

} // namespace GCLib::ReadoutNames
