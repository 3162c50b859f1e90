// Sampled track splines: the ".buf" package (read whole and checked before any spline is
// touched), sample stepping with wrap-around, nearest-sample searches and link look-up.
#include "libs/collisionlib/SampledSpline.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "libs/collisionlib/TrackFile.h"
#include "libs/collisionlib/TrackFileBytes.h"
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/ByteReader.h"

namespace {

// Sizes in bytes of the records in a package: one file header, then each spline's header with its
// samples, then the link nodes. They have to agree with the reads in LoadPackageFromMemory and the
// writes in WritePackage; a sample, for instance, is seven floats, one 32-bit integer, two single
// bytes and two skipped bytes: 28 + 4 + 2 + 2 = 36.
constexpr size_t kPackageHeaderSize = 32;
constexpr size_t kSplineHeaderSize = 32;
constexpr size_t kStoredSampleSize = 36;
constexpr size_t kLinkNodeSize = 16;

// Holding place for one spline while the rest of the package is still being checked, so that a
// damaged record further on is found before a caller's spline is altered.
struct ParsedSpline {
    std::vector<CXR_SplineInfo> samples;
    float length = -1.0f;
    bool closed = false;
};

using namespace CollisionLib::TrackFileBytes;

// Gives the -1 that the loaders return on failure, so a check can report and leave in one
// statement. The text is dropped when the caller passed no string.
int Fail(ZUN::TString* o_psError, const char* why)
{
    if (o_psError) *o_psError = why;
    return -1;
}

} // namespace

// Works the side out afresh from the neighbouring positions instead of reading m_vSide. Stepping
// goes through GetSampleAtOffset, so the last sample of a closed spline looks ahead to sample 0,
// where ComputeSideVectors looks back. This object must be an element of the given spline's own
// array, since its index comes from pointer subtraction.
ZUN::GVector3 CXR_SplineInfo::GetSideXZ(const CXR_SampledSpline& spline) const
{
    const CXR_SplineInfo* next = spline.GetSampleAtOffset(this, 1);
    const CXR_SplineInfo* prev = next ? nullptr : spline.GetSampleAtOffset(this, -1);
    float dx = 0.0f, dz = 0.0f;
    if (next) {
        dx = next->m_vPosition.x - m_vPosition.x;
        dz = next->m_vPosition.z - m_vPosition.z;
    } else if (prev) {
        dx = m_vPosition.x - prev->m_vPosition.x;
        dz = m_vPosition.z - prev->m_vPosition.z;
    }
    return CollisionLib::HorizontalSide(dx, dz);
}

// Relies on m_vSide, which Assign fills in. With a side of (1, 0, 0), a left width of 4 and a
// right width of 3, the edges lie at x + 4 and x - 3.
ZUN::GVector3 CXR_SplineInfo::GetLeftEdge(const CXR_SampledSpline&) const { return m_vPosition + m_vSide * m_fLeftWidth; }

ZUN::GVector3 CXR_SplineInfo::GetRightEdge(const CXR_SampledSpline&) const
{
    return m_vPosition - m_vSide * m_fRightWidth;
}

CXR_SampledSpline::~CXR_SampledSpline() = default;

// Pointers to samples held elsewhere are dead after this. The closed flag stays as it was, which
// has no effect on stepping: an empty spline yields null before the flag is looked at.
void CXR_SampledSpline::Clear()
{
    m_oSamples.Destroy();
    m_fLength = -1.0f;
    m_iReserved = 0;
}

void CXR_SampledSpline::ComputeSideVectors()
{
    const size_t n = m_oSamples.Count();
    for (size_t i = 0; i < n; ++i) {
        const CXR_SplineInfo& s = m_oSamples[i];
        float dx = 0.0f, dz = 0.0f;
        if (i + 1 < n) {
            dx = m_oSamples[i + 1].m_vPosition.x - s.m_vPosition.x;
            dz = m_oSamples[i + 1].m_vPosition.z - s.m_vPosition.z;
        } else if (i > 0) {
            dx = s.m_vPosition.x - m_oSamples[i - 1].m_vPosition.x;
            dz = s.m_vPosition.z - m_oSamples[i - 1].m_vPosition.z;
        }
        // Only the side is written and only positions are read, so the order of the samples
        // doesn't matter. A lone sample passes (0, 0).
        m_oSamples[i].m_vSide = CollisionLib::HorizontalSide(dx, dz);
    }
}

// Sample pointers stay valid only when the count is unchanged; with another count the old array is
// freed first. A count of zero or less empties the spline and still succeeds, taking the given
// length and flag. Sides in the input are overwritten, because they are computed after the copy.
bool CXR_SampledSpline::Assign(const CXR_SplineInfo* samples, int count, float length, bool closed)
{
    // A line drawn again over as many samples keeps its storage: the followers seated on
    // it stay on their samples.
    if (count <= 0 || size_t(count) != m_oSamples.Count()) {
        Clear();
        if (count > 0 && !m_oSamples.Resize(size_t(count))) return false;
    }
    m_iReserved = 0;
    for (int i = 0; i < count; ++i) m_oSamples[size_t(i)] = samples[i];
    ComputeSideVectors();
    m_fLength = length;
    m_bClosed = closed;
    return true;
}

int CXR_SampledSpline::LoadPackage(const char* path, CXR_SampledSpline* splines, int slotCount,
                                   SampledSplineLinkList* links, ZUN::TString* o_psError)
{
    if (!path || !*path) return Fail(o_psError, "spline package: empty path");
    std::vector<uint8_t> bytes;
    ZUN::TString error;
    if (!CollisionLib::ReadTrackFile(path, bytes, error)) {
        if (o_psError) *o_psError = error;
        return -1;
    }
    return LoadPackageFromMemory(bytes.data(), bytes.size(), splines, slotCount, links, o_psError);
}

// Works in two stages: everything is parsed and checked into local vectors, and only then are the
// caller's splines and links filled. The records have no offsets, so each must be consumed in full
// for the next to be read from its right place.
int CXR_SampledSpline::LoadPackageFromMemory(const void* data, size_t size, CXR_SampledSpline* splines, int slotCount,
                                             SampledSplineLinkList* links, ZUN::TString* o_psError)
{
    ZUN::ByteReader r(data, size);
    r.Skip(3);
    const uint8_t version = r.ReadU8();
    const int32_t splineCount = r.ReadI32();
    const int32_t linkCount = r.ReadI32();
    r.Skip(20);
    // One test after the whole header covers all the reads above it; the values are not used
    // before it.
    if (r.Failed()) return Fail(o_psError, "spline package: file shorter than its 32-byte header");
    if (version != kPackageVersion) return Fail(o_psError, "spline package: version is not 7");
    if (splineCount < 0 || linkCount < 0) return Fail(o_psError, "spline package: negative count");
    // A caller can ask for the count first and size its array from it. Only the file header has
    // been checked at this point, not the splines behind it.
    if (!splines || slotCount <= 0) return splineCount;

    // Every spline is read (and checked) even past the slots, so that the link nodes after
    // them are read from their own place in the file.
    std::vector<ParsedSpline> parsed;
    for (int32_t s = 0; s < splineCount; ++s) {
        if (kSplineHeaderSize > r.Remaining()) return Fail(o_psError, "spline package: truncated spline header");
        const int32_t sampleCount = r.ReadI32();
        r.Skip(4);
        const float length = r.ReadFloat();
        const int32_t closed = r.ReadI32();
        r.Skip(16);
        // A negative count is taken as an empty spline, so no sample bytes are consumed for it.
        const size_t samples = sampleCount > 0 ? size_t(sampleCount) : 0;
        // Must come before the resize, so that a damaged count cannot ask for more samples than
        // the file has bytes for. The product is taken in 64 bits: 2147483647 * 36 is 77309411292,
        // far beyond 32 bits.
        if (uint64_t(samples) * kStoredSampleSize > r.Remaining())
            return Fail(o_psError, "spline package: sample count exceeds the file");
        if (s >= slotCount) {
            r.Skip(samples * kStoredSampleSize);
            continue;
        }
        // Splines are appended from the first on and only while s is below slotCount, so an index
        // in parsed is also the spline's index in the file and the caller's slot.
        ParsedSpline& p = parsed.emplace_back();
        p.length = length;
        p.closed = closed != 0;
        p.samples.resize(samples);
        for (CXR_SplineInfo& info : p.samples) {
            info.m_vPosition.x = r.ReadFloat();
            info.m_vPosition.y = r.ReadFloat();
            info.m_vPosition.z = r.ReadFloat();
            info.m_fDistanceToEnd = r.ReadFloat();
            info.m_fBend = r.ReadFloat();
            info.m_fLeftWidth = r.ReadFloat();
            info.m_fRightWidth = r.ReadFloat();
            info.m_iTriangle = r.ReadI32();
            info.m_ucSector = r.ReadU8();
            info.m_ucFlags = r.ReadU8();
            r.Skip(2);
        }
    }

    struct RawLink {
        int32_t splineA, splineB, sampleA, sampleB;
    };
    std::vector<RawLink> rawLinks;
    // With one or two slots, the link section is not read and the caller's list is left alone.
    const bool readLinks = linkCount > 0 && slotCount > 2 && links;
    if (readLinks) {
        if (uint64_t(linkCount) * kLinkNodeSize > r.Remaining())
            return Fail(o_psError, "spline package: link node count exceeds the file");
        rawLinks.resize(size_t(linkCount));
        for (RawLink& l : rawLinks) {
            l.splineA = r.ReadI32();
            l.splineB = r.ReadI32();
            l.sampleA = r.ReadI32();
            l.sampleB = r.ReadI32();
            // Checked against the file's own count, not the slots: a node may rightly name a
            // spline the caller has no room for.
            if (l.splineA < 0 || l.splineA >= splineCount)
                return Fail(o_psError, "oSampledSplineLinkNode.m_iSplineAId out of bound!");
            if (l.splineB < 0 || l.splineB >= splineCount)
                return Fail(o_psError, "oSampledSplineLinkNode.m_iSplineBId out of bound!");
        }
    }
    if (r.Failed()) return Fail(o_psError, "spline package: truncated");

    // Nodes joining splines beyond the caller's slots are left out; the others must name
    // samples their splines have.
    std::vector<SampledSplineLinkNode> nodes;
    for (const RawLink& l : rawLinks) {
        // With 5 splines in the file and 3 slots, parsed holds 3, and a node naming spline 4 is
        // dropped here. This has to precede the sample checks, which index parsed.
        if (size_t(l.splineA) >= parsed.size() || size_t(l.splineB) >= parsed.size()) continue;
        if (l.sampleA < 0 || size_t(l.sampleA) >= parsed[size_t(l.splineA)].samples.size())
            return Fail(o_psError, "oSampledSplineLinkNode.m_iSampleAId out of bound!");
        if (l.sampleB < 0 || size_t(l.sampleB) >= parsed[size_t(l.splineB)].samples.size())
            return Fail(o_psError, "oSampledSplineLinkNode.m_iSampleBId out of bound!");
        // The nodes point into the caller's array, so that array must stay in place as long as the
        // links are used.
        nodes.push_back({splines + l.splineA, splines + l.splineB, l.sampleA, l.sampleB});
    }

    // Slots beyond the package's splines keep their former contents.
    for (size_t i = 0; i < parsed.size(); ++i) {
        ParsedSpline& p = parsed[i];
        if (!splines[i].Assign(p.samples.data(), int(p.samples.size()), p.length, p.closed))
            return Fail(o_psError, "spline package: out of memory");
    }
    if (readLinks) {
        links->Destroy();
        if (!links->Reserve(nodes.size())) return Fail(o_psError, "spline package: out of memory");
        for (const SampledSplineLinkNode& n : nodes) links->PushBack(n);
    }
    if (o_psError) o_psError->clear();
    return int(parsed.size());
}

// Mirrors LoadPackageFromMemory field by field, with zeros where the reader skips; a change to one
// needs the same change in the other. Side vectors are not written, as loading computes them
// again.
void CXR_SampledSpline::WritePackage(const CXR_SampledSpline* const* splines, int count,
                                     const SampledSplineLinkList* links, ZUN::CGrowableArray<uint8_t>& o_bytes)
{
    o_bytes.Clear();
    std::vector<SampledSplineLinkNode> nodes;
    auto indexOf = [&](const CXR_SampledSpline* s) {
        for (int i = 0; i < count; ++i)
            if (splines[i] == s) return i;
        return -1;
    };
    // Filtered before anything is written, because the header in front must hold the number of
    // nodes that really follow.
    if (links)
        for (const SampledSplineLinkNode& n : *links)
            if (indexOf(n.m_poSplineA) >= 0 && indexOf(n.m_poSplineB) >= 0) nodes.push_back(n);

    PutZeros(o_bytes, 3);
    PutU8(o_bytes, kPackageVersion);
    PutI32(o_bytes, count);
    PutI32(o_bytes, int32_t(nodes.size()));
    PutZeros(o_bytes, 20);
    for (int i = 0; i < count; ++i) {
        const CXR_SampledSpline& s = *splines[i];
        PutI32(o_bytes, s.GetSampleCount());
        PutZeros(o_bytes, 4);
        PutFloat(o_bytes, s.m_fLength);
        PutI32(o_bytes, s.m_bClosed ? 1 : 0);
        PutZeros(o_bytes, 16);
        for (const CXR_SplineInfo& info : s.m_oSamples) {
            PutFloat(o_bytes, info.m_vPosition.x);
            PutFloat(o_bytes, info.m_vPosition.y);
            PutFloat(o_bytes, info.m_vPosition.z);
            PutFloat(o_bytes, info.m_fDistanceToEnd);
            PutFloat(o_bytes, info.m_fBend);
            PutFloat(o_bytes, info.m_fLeftWidth);
            PutFloat(o_bytes, info.m_fRightWidth);
            PutI32(o_bytes, info.m_iTriangle);
            PutU8(o_bytes, info.m_ucSector);
            PutU8(o_bytes, info.m_ucFlags);
            PutZeros(o_bytes, 2);
        }
    }
    for (const SampledSplineLinkNode& n : nodes) {
        PutI32(o_bytes, indexOf(n.m_poSplineA));
        PutI32(o_bytes, indexOf(n.m_poSplineB));
        PutI32(o_bytes, n.m_iSampleA);
        PutI32(o_bytes, n.m_iSampleB);
    }
}

// The whole node is handed back, so the caller must compare the splines to learn which side
// matched. On false, o_node is untouched.
bool CXR_SampledSpline::FindLink(const SampledSplineLinkList& links, const CXR_SampledSpline* spline, int sampleIndex,
                                 SampledSplineLinkNode& o_node)
{
    for (const SampledSplineLinkNode& n : links) {
        if ((n.m_poSplineA == spline && n.m_iSampleA == sampleIndex) ||
            (n.m_poSplineB == spline && n.m_iSampleB == sampleIndex)) {
            o_node = n;
            return true;
        }
    }
    return false;
}

const CXR_SplineInfo* CXR_SampledSpline::FindNearestSample(const ZUN::GVector3& point) const
{
    if (m_oSamples.Empty()) return nullptr;
    // The first sample stands unless a later one is strictly nearer.
    const CXR_SplineInfo* nearer = FindNearestSample(point, (m_oSamples[0].m_vPosition - point).LengthSq());
    return nearer ? nearer : &m_oSamples[0];
}

const CXR_SplineInfo* CXR_SampledSpline::FindNearestSample(const ZUN::GVector3& point, float within) const
{
    const CXR_SplineInfo* best = nullptr;
    float bestDistance = within;
    for (const CXR_SplineInfo& s : m_oSamples) {
        const float d = (s.m_vPosition - point).LengthSq();
        if (d < bestDistance) {
            best = &s;
            bestDistance = d;
        }
    }
    return best;
}

// Scans all samples and needs no sorted distances. For stored distances 20, 10, 0 and a value of
// 14 the gaps are 6, 4, 14, giving index 1; for 15 they are 5, 5, 15, and index 0 stands.
int CXR_SampledSpline::FindSampleByDistance(float distanceToEnd) const
{
    int best = -1;
    float bestGap = 9999999.0f;
    for (size_t i = 0; i < m_oSamples.Count(); ++i) {
        const float gap = std::fabs(m_oSamples[i].m_fDistanceToEnd - distanceToEnd);
        if (gap < bestGap) {
            bestGap = gap;
            best = int(i);
        }
    }
    // Nothing within the start gap (a NaN distance among them) finds no sample.
    return best;
}

const CXR_SplineInfo* CXR_SampledSpline::GetSampleAtOffset(const CXR_SplineInfo* sample, int offset) const
{
    const int64_t n = int64_t(m_oSamples.Count());
    if (!sample || n == 0) return nullptr;
    // The sample must belong to this spline's array. The sum is 64-bit, so a large offset cannot
    // overflow it.
    int64_t i = int64_t(sample - m_oSamples.Data()) + offset;
    if (m_bClosed) {
        i %= n;
        // The remainder keeps the sign of the dividend in C++: with 5 samples, one step back from
        // sample 0 gives -1 % 5 = -1, and adding 5 makes it 4. Offsets of several laps work too.
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return nullptr;
    }
    return m_oSamples.Data() + i;
}

const CXR_SplineInfo* CXR_SampledSpline::GetNextSampleId(const CXR_SplineInfo* sample, int offset) const
{
    const int64_t n = int64_t(m_oSamples.Count());
    if (!sample || n == 0) return nullptr;
    int64_t i = (int64_t(sample - m_oSamples.Data()) + offset) % n;
    if (i < 0) i += n;
    return m_oSamples.Data() + i;
}

ZUN::GVector3 CXR_SampledSpline::GetSampleTangent(const CXR_SplineInfo* sample) const
{
    // On a closed spline of one sample the step wraps to the sample itself, which would give a
    // zero tangent; the comparison sends that case to the fixed direction at the end. A null
    // sample ends there too, since both steps return null.
    if (const CXR_SplineInfo* next = GetSampleAtOffset(sample, 1); next && next != sample)
        return next->m_vPosition - sample->m_vPosition;
    if (const CXR_SplineInfo* prev = GetSampleAtOffset(sample, -1); prev && prev != sample)
        return sample->m_vPosition - prev->m_vPosition;
    return ZUN::GVector3{0.0f, 0.0f, 1.0f};
}

ZUN::GVector3 CXR_SampledSpline::GetSampleUnitTangent(const CXR_SplineInfo* sample) const
{
    const ZUN::GVector3 t = GetSampleTangent(sample);
    const float length = std::sqrt(t.LengthSq());
    // Two neighbouring samples at the same position give a zero vector, returned as it is to avoid
    // dividing by zero, so callers can't count on unit length. Otherwise (3, 0, 4) has length 5
    // and becomes (0.6, 0, 0.8).
    return length > 0.0f ? t * (1.0f / length) : t;
}
