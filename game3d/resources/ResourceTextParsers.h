// The small text forms of the description files: type paths ("Car::Wheel"), comma lists
// of names and instance counts ("0..2", "2..*").
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "libs/genericlib/ObjectId.h"

namespace ResourceManagement {

constexpr uint32_t kUnbounded = 0xFFFFFFFFu;

struct Multiplicity {
    uint32_t minimum = 1;
    uint32_t maximum = 1;
};

// Names separated by ":" (so "::"), each hashed as it stands.
std::vector<ZUN::CObjectId> ParseTypePath(std::string_view text);
// Names separated by ",", trimmed of spaces; a blank name gives the empty id, or is left
// out when `skipBlank`.
std::vector<ZUN::CObjectId> ParseCommaList(std::string_view text, bool skipBlank);
// "3", "0..2", "*", "2..*"; an empty text is one instance, anything unreadable too.
Multiplicity ParseMultiplicity(std::string_view text);

} // namespace ResourceManagement
