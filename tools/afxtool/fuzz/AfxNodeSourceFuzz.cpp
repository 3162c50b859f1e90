// Fuzz entry: any bytes as a time line's text source. A refused source says why; a taken one
// holds only values within their ranges, in order along the stage, its node file is 8 bytes
// and 94 a node and reads back to the same nodes, and its listing builds the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/afxtool/AfxNodeFile.h"
#include "tools/afxtool/AfxNodeSource.h"

namespace {

bool Multiplier(float v) { return std::isfinite(v) && v >= 0.0f && v <= AfxNodeSource::kMaxMultiplier; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<AfxNodeSource::Node> nodes;
    std::string error;
    if (!AfxNodeSource::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.sba.txt", nodes, error)) {
        if (error.rfind("fuzz.sba.txt:", 0) != 0 || !nodes.empty()) __builtin_trap();
        return 0;
    }
    if (nodes.empty() || nodes.size() > AfxNodeSource::kMaxNodes || !error.empty()) __builtin_trap();
    float last = 0.0f;
    for (const AfxNodeSource::Node& n : nodes) {
        if (!std::isfinite(n.m_fSplinePos) || n.m_fSplinePos < last || n.m_fSplinePos > AfxNodeSource::kMaxSplinePos)
            __builtin_trap();
        last = n.m_fSplinePos;
        if (!(n.m_fQuickness > 0.0f) || n.m_fQuickness > AfxNodeSource::kMaxQuickness) __builtin_trap();
        for (float v : {n.m_fClutExposureMult, n.m_fClutLuminosityMult, n.m_fClutContrastMult, n.m_fClutGammaMult,
                        n.m_fClutDesatMult, n.m_fHazeNearStrengthMult, n.m_fHazeNearDesatMult,
                        n.m_fHazeFarStrengthMult, n.m_fHazeFarDesatMult, n.m_fDistMult})
            if (!Multiplier(v)) __builtin_trap();
        if (n.m_szSector[1] != '\0') __builtin_trap();
    }
    const std::vector<uint8_t> bytes = AfxNodeFile::Write(nodes);
    if (bytes.size() != 8 + 94 * nodes.size()) __builtin_trap();
    std::vector<AfxNodeSource::Node> back;
    if (!AfxNodeFile::Read(bytes, back, error) || back.size() != nodes.size()) __builtin_trap();
    std::vector<AfxNodeSource::Node> listed;
    if (!AfxNodeSource::Parse(AfxNodeSource::List(back), "listing", listed, error)) __builtin_trap();
    if (AfxNodeFile::Write(listed) != bytes) __builtin_trap();
    return 0;
}
