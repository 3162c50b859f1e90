// The spline tool's builder: distances to the end along the sampled line, the signed bend
// (turn per metre, seen from above), and the map triangle under each sample.
#include "libs/collisionlib/SampledSplineBuilder.h"

#include <cmath>
#include <string>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/TrackText.h"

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
    bool header = true; // the first line that is not a comment may name the columns
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        std::string line(TrackText::TakeLine(text));
        for (char& c : line)
            if (c == ',' || c == ';') c = ' ';
        const std::vector<std::string_view> fields = TrackText::SplitWords(line);
        if (fields.empty()) continue;
        const bool mayBeHeader = header;
        header = false;
        auto bad = [&](const std::string& why) {
            o_error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        float values[5];
        size_t parsed = 0;
        while (parsed < 5 && parsed < fields.size() && TrackText::ToFloat(fields[parsed], values[parsed])) ++parsed;
        // A first line with no number in its first field names the columns.
        if (parsed == 0 && mayBeHeader) continue;
        if (fields.size() < 5 || fields.size() > 6) return bad("expected x,y,z,left,right[,sector]");
        if (parsed < 5) return bad("\"" + std::string(fields[parsed]) + "\" is not a number");
        int sector = 255;
        if (fields.size() == 6) {
            if (!TrackText::ToInt(fields[5], sector)) return bad("\"" + std::string(fields[5]) + "\" is not a sector number");
            // 255 is the format's "no sector": leave the field out for that.
            if (sector < 0 || sector > 254) return bad("a sector lies in 0..254");
        }
        AddSample(ZUN::GVector3{values[0], values[1], values[2]}, values[3], values[4], sector);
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
