// The text source of a stage's after-effect time line ("NAME.sba.txt"): one "Node" line a
// node, in the order the stage meets them, each value by the name the node file gives it
// ("Node SplinePos=300 Quickness=2 Sector=A ClutExposureMult=0.8 HazeNearColor=40,60,80,0");
// a key left out keeps the node's default. "#" starts a comment line. Every value is checked
// where it is read and a wrong one refuses the whole source, naming the file, the line and
// the key. The listing writes a node line with every key, which reads back to the same nodes.
#pragma once
#include <string>
#include <vector>

#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"

class AfxNodeSource {
public:
    using Node = cameralib::CXR_AfxTimeLineBehav::Node;
    // Bounds of the values: a node's place along the stage (metres), the interpolation's
    // exponent, each multiplier, the node count.
    static constexpr float kMaxSplinePos = 100000.0f;
    static constexpr float kMaxQuickness = 16.0f;
    static constexpr float kMaxMultiplier = 16.0f;
    static constexpr size_t kMaxNodes = 4096;

    // The nodes of a source; false, the nodes emptied and `error` "FILE:LINE: KEY: why" (or
    // "FILE: why" for the whole source), when a line or a value is refused.
    static bool Parse(const std::string& text, const std::string& fileName, std::vector<Node>& nodes,
                      std::string& error);
    // A source that reads back to the nodes: every key of each node, the reals to the bit.
    static std::string List(const std::vector<Node>& nodes);
};
