// The spline tool's builder: distances to the end along the sampled line, the signed bend
// (turn per metre, seen from above), and the map triangle under each sample.
#include "libs/collisionlib/SampledSplineBuilder.h"

#include <cmath>
#include <sstream>
#include <string>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"

namespace CollisionLib {

void SampledSplineBuilder::AddSample(const ZUN::GVector3& position, float left, float right, int sector)
{
    CXR_SplineInfo s;
    s.m_vPosition = position;
    s.m_fLeftWidth = left;
    s.m_fRightWidth = right;
    s.m_ucSector = uint8_t(sector < 0 || sector > 255 ? 255 : sector);
    m_samples.push_back(s);
}

bool SampledSplineBuilder::ParseCsv(std::string_view text, ZUN::TString& o_error)
{
    std::istringstream in{std::string(text)};
    std::string line;
    bool header = true; // the first line that is not a comment may name the columns
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        for (char& c : line)
            if (c == ',' || c == ';' || c == '\t' || c == '\r') c = ' ';
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        ZUN::GVector3 p;
        float left = 0.0f, right = 0.0f;
        std::istringstream all(line);
        const bool mayBeHeader = header;
        header = false;
        if (!(all >> p.x >> p.y >> p.z >> left >> right)) {
            if (mayBeHeader) continue;
            o_error = "line " + std::to_string(number) + ": expected x,y,z,left,right[,sector]";
            return false;
        }
        int sector = 255;
        if (!(all >> sector)) sector = 255;
        if (sector < 0 || sector > 255) {
            o_error = "line " + std::to_string(number) + ": sector lies in 0..255";
            return false;
        }
        AddSample(p, left, right, sector);
    }
    return true;
}

bool SampledSplineBuilder::Build(CXR_SampledSpline& o_spline, bool closed, CXR_AdjMap* map,
                                 ZUN::TString& o_error) const
{
    const size_t n = m_samples.size();
    if (n < 2) {
        o_error = "a spline needs at least two samples";
        return false;
    }
    std::vector<CXR_SplineInfo> samples = m_samples;
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) {
        const ZUN::GVector3 d = samples[i].m_vPosition - samples[i - 1].m_vPosition;
        const float step = std::sqrt(d.LengthSq());
        if (!(step > 1e-4f)) {
            o_error = "samples " + std::to_string(i - 1) + " and " + std::to_string(i) + " coincide";
            return false;
        }
        along[i] = along[i - 1] + step;
    }
    float length = along[n - 1];
    if (closed) {
        const ZUN::GVector3 d = samples[0].m_vPosition - samples[n - 1].m_vPosition;
        length += std::sqrt(d.LengthSq());
    }
    for (size_t i = 0; i < n; ++i) {
        CXR_SplineInfo& s = samples[i];
        s.m_fDistanceToEnd = length - along[i];
        // Signed turn between the segments before and after the sample, per metre.
        const bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
        s.m_fBend = 0.0f;
        if (hasPrev && hasNext) {
            const ZUN::GVector3& p0 = samples[(i + n - 1) % n].m_vPosition;
            const ZUN::GVector3& p1 = s.m_vPosition;
            const ZUN::GVector3& p2 = samples[(i + 1) % n].m_vPosition;
            const float ax = p1.x - p0.x, az = p1.z - p0.z, bx = p2.x - p1.x, bz = p2.z - p1.z;
            const float angle = std::atan2(ax * bz - az * bx, ax * bx + az * bz);
            const float span = 0.5f * (std::sqrt(ax * ax + az * az) + std::sqrt(bx * bx + bz * bz));
            if (span > 0.0f) s.m_fBend = angle / span;
        }
        s.m_iTriangle = -1;
        if (map) {
            CXR_AdjMapFollower f;
            if (map->LocateTriangle(f, s.m_vPosition.x, s.m_vPosition.z)) s.m_iTriangle = f.GetTriangleIndex();
        }
    }
    if (!o_spline.Assign(samples.data(), int(n), length, closed)) {
        o_error = "out of memory";
        return false;
    }
    return true;
}

} // namespace CollisionLib
