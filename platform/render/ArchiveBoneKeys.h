// The bone keys of a world archive (version 6): the skeleton its clips move, named bone by
// bone, and each track's keys, the bone's turn and shift from its rest pose over the
// track's time. Read range-checked, so that no clip of a damaged file turns a bone by a NaN
// or past the skeleton; see Archive.h for the layout.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "platform/render/Archive.h"

namespace ZUN {

class ArchiveBoneKeys {
public:
    // Reads the skeleton and the keys of every track of `out.animations` (read already);
    // false with a reason naming the clip, its track and the key for damaged bytes.
    static bool Read(ByteReader& r, Archive::Contents& out, std::string* error);
    static void Write(std::vector<uint8_t>& b, const Archive::Contents& contents);
    // Whether the contents need version 6: a skeleton, or a track with keys.
    static bool Needed(const Archive::Contents& contents);
};

} // namespace ZUN
