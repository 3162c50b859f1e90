// The marks subsystems put on members in a member's mark byte. Marks are bits, so that a
// member may carry more than one.
#pragma once
#include <cstdint>

namespace ZUN::Metadata {

// A pointer to an object someone else owns and saves (a link of a tree): the save format
// stores only which object it names, never the object.
inline constexpr uint8_t kMarkReference = 0x80;

} // namespace ZUN::Metadata
