// A stage's after-effect node file (".sba") as bytes: written and read through the time line
// behaviour's own field sequence (`CXR_AfxTimeLineBehav::SerializeNodes`), so the tool's files
// are the bytes the race reads: 8 bytes, then 94 a node, little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"

class AfxNodeFile {
public:
    using Node = cameralib::CXR_AfxTimeLineBehav::Node;
    static std::vector<uint8_t> Write(const std::vector<Node>& nodes);
    // False, with the reason, for bytes that are not a whole node file (a short header, a
    // count the bytes do not hold, bytes left over).
    static bool Read(const std::vector<uint8_t>& bytes, std::vector<Node>& nodes, std::string& error);
};
