// The spline tool's builder: distances to the end along the sampled line, the signed bend
// (turn per metre, seen from above), and the map triangle under each sample.
#include "libs/collisionlib/SampledSplineBuilder.h"

#include <cmath>
#include <string>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/TrackText.h"

namespace CollisionLib {

// Samples are gathered first, from calls or from text, and only Build turns them into a spline.
// Two parallel arrays carry the state: every sample gets an entry in the pinned flags, so both can
// be indexed alike, and the parser sets the flag after adding a listing's row. Build works on a
// copy and changes nothing in the builder, so it can run again after more samples are added. A
// sector outside 0..255 is stored as 255.
void SampledSplineBuilder::AddSample(const ZUN::GVector3& position, float left, float right, int sector)
{
    CXR_SplineInfo s;
    s.m_vPosition = position;
    s.m_fLeftWidth = left;
    s.m_fRightWidth = right;
    s.m_ucSector = uint8_t(sector < 0 || sector > 255 ? 255 : sector);
    m_samples.push_back(s);
    m_pinned.push_back(false);
}

// Appends to what the builder already holds and stops at the first bad line; samples from the
// lines before it stay in the builder.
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
        // Leaves before the header flag is cleared, so blank lines do not use up the chance to
        // name the columns. A leading "closed" or "length" line does use it up.
        if (fields.empty()) continue;
        const bool mayBeHeader = header;
        header = false;
        auto bad = [&](const std::string& why) {
            o_error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (fields[0] == "closed") {
            if (fields.size() != 1) return bad("\"closed\" stands alone on its line");
            // Only remembered here: Build goes by its own argument, so the caller has to pass
            // IsClosedByText() on.
            m_closedByText = true;
            continue;
        }
        if (fields[0] == "length") {
            float length;
            if (fields.size() != 2 || !TrackText::ToFloat(fields[1], length)) return bad("a length is length L");
            if (!std::isfinite(length) || length < 0.0f) return bad("a length is finite and not negative");
            m_lengthGiven = true;
            m_length = length;
            continue;
        }
        // A first line with no number in its first field names the columns.
        if (float first; mayBeHeader && !TrackText::ToFloat(fields[0], first)) continue;
        if (fields.size() == 10) {
            float f[10];
            for (size_t k = 0; k < 10; ++k) {
                if (!TrackText::ToFloat(fields[k], f[k]))
                    return bad("\"" + std::string(fields[k]) + "\" is not a number");
                if (!std::isfinite(f[k])) return bad("\"" + std::string(fields[k]) + "\" is not a finite number");
            }
            int sector, triangle, flags;
            // 255 is accepted here, unlike in a plain row, because a listing repeats the stored
            // byte and 255 is what a sample without a sector holds.
            if (!TrackText::ToInt(fields[5], sector) || sector < 0 || sector > 255)
                return bad("a listing's sector lies in 0..255");
            if (!TrackText::ToInt(fields[8], triangle) || triangle < -1) return bad("a triangle is -1 or a number from 0");
            if (!TrackText::ToInt(fields[9], flags) || flags < 0 || flags > 255) return bad("flags lie in 0..255");
            AddSample(ZUN::GVector3{f[0], f[1], f[2]}, f[3], f[4], sector);
            CXR_SplineInfo& s = m_samples.back();
            s.m_fDistanceToEnd = f[6];
            s.m_fBend = f[7];
            s.m_iTriangle = triangle;
            s.m_ucFlags = uint8_t(flags);
            m_pinned.back() = true;
            continue;
        }
        float values[5];
        size_t parsed = 0;
        while (parsed < 5 && parsed < fields.size() && TrackText::ToFloat(fields[parsed], values[parsed])) ++parsed;
        // The count is tested before the numbers: with three good fields parsed is 3, and
        // fields[3] in the next message would lie past the end.
        if (fields.size() < 5 || fields.size() > 6)
            return bad("expected x,y,z,left,right[,sector] (or a listing's ten columns)");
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
    // Distance from the first sample to each one, measured in all three dimensions, while the bend
    // below uses x and z only.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) {
        const ZUN::GVector3 d = samples[i].m_vPosition - samples[i - 1].m_vPosition;
        const float step = std::sqrt(d.LengthSq());
        // Written as a negated comparison so that a NaN step is refused too.
        if (!(step > 1e-4f)) {
            o_error = "samples " + std::to_string(i - 1) + " and " + std::to_string(i) + " coincide";
            return false;
        }
        along[i] = along[i - 1] + step;
    }
    float length = along[n - 1];
    // The closing segment adds to the length but to no sample's distance. A square with 10 m sides
    // has along 0, 10, 20, 30; closed, the length is 40 and the distances to the end are 40, 30,
    // 20, 10; open, they are 30, 20, 10, 0.
    if (closed) {
        const ZUN::GVector3 d = samples[0].m_vPosition - samples[n - 1].m_vPosition;
        length += std::sqrt(d.LengthSq());
    }
    // A separate flag is needed because 0 is an accepted length. The given length also shifts the
    // distances of samples that are not pinned.
    if (m_lengthGiven) length = m_length;
    for (size_t i = 0; i < n; ++i) {
        CXR_SplineInfo& s = samples[i];
        // A pinned sample keeps its distance, bend and triangle even when a map is passed; its
        // position still counts for the distances and bends of its neighbours.
        if (m_pinned[i]) continue;
        s.m_fDistanceToEnd = length - along[i];
        // Signed turn between the segments before and after the sample, per metre.
        const bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
        s.m_fBend = 0.0f;
        if (hasPrev && hasNext) {
            // Adding n before subtracting keeps the unsigned index from wrapping below zero at
            // sample 0, which on a closed spline takes the last sample as its predecessor.
            const ZUN::GVector3& p0 = samples[(i + n - 1) % n].m_vPosition;
            const ZUN::GVector3& p1 = s.m_vPosition;
            const ZUN::GVector3& p2 = samples[(i + 1) % n].m_vPosition;
            const float ax = p1.x - p0.x, az = p1.z - p0.z, bx = p2.x - p1.x, bz = p2.z - p1.z;
            // Cross and dot product give the signed angle without normalising. Going 10 along +z
            // and then 10 along +x gives atan2(-100, 0) = -1.571; over a span of 10 the bend is
            // -0.157, so a turn from +z towards +x is negative.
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
    // The output is touched only here, so the failures above leave the caller's spline as it was.
    if (!o_spline.Assign(samples.data(), int(n), length, closed)) {
        o_error = "out of memory";
        return false;
    }
    return true;
}

} // namespace CollisionLib
