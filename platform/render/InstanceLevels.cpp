/*
 * Parses both property texts into numbers, then checks them in order: distances first, since the
 * mesh counts must match them in number, and last the total against the object's meshes. Every
 * failure leaves the levels empty and sets the reason; success leaves the reason string untouched.
 */
#include "platform/render/InstanceLevels.h"

#include <cmath>
#include <cstdlib>

namespace ZUN {

namespace {

// The numbers of a text separated by blanks; false for a word that is not a finite number.
bool InstanceLevelsNumbers(const std::string& text, std::vector<double>& out)
{
    out.clear();
    const char* at = text.c_str();
    while (true) {
        while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r') ++at;
        // A blank text also ends here, as true with an empty list; Read refuses that itself.
        if (*at == '\0') return true;
        char* end = nullptr;
        const double v = std::strtod(at, &end);
        // The number must end at a blank or the end of the text, so "60m" is refused, as are "inf"
        // and "nan", which strtod would accept.
        if (end == at || !std::isfinite(v) || (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r'))
            return false;
        out.push_back(v);
        at = end;
    }
}

} // namespace

bool InstanceLevels::Read(const std::string* distanceText, const std::string* meshText, size_t objectMeshes,
                          InstanceLevels& out, std::string& why)
{
    // Cleared before any check, so the early returns below leave no levels from an earlier read.
    out = InstanceLevels();
    if (!distanceText && !meshText) return true;
    const std::string distancesKey = std::string("\"") + kDistancesKey + "\"";
    const std::string meshesKey = std::string("\"") + kMeshesKey + "\"";
    if (!distanceText) {
        why = meshesKey + " without " + distancesKey;
        return false;
    }
    std::vector<double> numbers;
    if (!InstanceLevelsNumbers(*distanceText, numbers) || numbers.empty() || numbers.size() > kMaxLevels) {
        why = distancesKey + " needs 1 to 8 distances in metres";
        return false;
    }
    double last = 0.0;
    for (double d : numbers) {
        // Starting from 0, this refuses zero, negatives and repeats: "60 60" fails at the second,
        // while exactly 100000 passes.
        if (!(d > last) || d > kMaxDistance) {
            why = distancesKey + " needs distances above 0, each beyond the one before, up to 100000 m";
            out = InstanceLevels();
            return false;
        }
        last = d;
        out.distances.push_back(float(d));
    }
    if (meshText) {
        if (!InstanceLevelsNumbers(*meshText, numbers) || numbers.size() != out.distances.size()) {
            why = meshesKey + " needs a count of meshes for each of the " + std::to_string(out.distances.size()) +
                  " level(s)";
            out = InstanceLevels();
            return false;
        }
        size_t sum = 0;
        for (double n : numbers) {
            // The range is tested before the casts below, so they only see whole values from 1 to
            // 256.
            if (!(n >= 1.0) || n > 256.0 || n != std::floor(n)) {
                why = meshesKey + " needs whole counts of 1 to 256 meshes";
                out = InstanceLevels();
                return false;
            }
            sum += size_t(n);
            out.meshes.push_back(uint32_t(n));
        }
        // With "2 2 1" the sum is 5, so the object must have exactly 5 meshes; none may be left
        // over.
        if (sum != objectMeshes) {
            why = meshesKey + " counts " + std::to_string(sum) + " meshes of the object's " + std::to_string(objectMeshes);
            out = InstanceLevels();
            return false;
        }
    } else {
        // Without counts each level takes one mesh, so three distances need an object of exactly
        // three meshes.
        if (out.distances.size() != objectMeshes) {
            why = distancesKey + " gives " + std::to_string(out.distances.size()) + " level(s) to the object's " +
                  std::to_string(objectMeshes) + " meshes (one each without " + meshesKey + ")";
            out = InstanceLevels();
            return false;
        }
        out.meshes.assign(out.distances.size(), 1u);
    }
    return true;
}

} // namespace ZUN
