// A track line (the centre line and a few companion lines) as an array of samples at short,
// roughly even spacing. The race loads up to five from the track's ".buf" package, with the
// link nodes that join a sample of one line to a sample of another.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/SplineInfo.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

class CXR_SampledSpline;

// Where two lines meet: sample A of spline A is sample B of spline B.
struct SampledSplineLinkNode {
    CXR_SampledSpline* m_poSplineA = nullptr;
    CXR_SampledSpline* m_poSplineB = nullptr;
    int32_t m_iSampleA = 0;
    int32_t m_iSampleB = 0;
};

using SampledSplineLinkList = ZUN::CGrowableArray<SampledSplineLinkNode>;

class CXR_SampledSpline {
public:
    static constexpr uint8_t kPackageVersion = 7;

    CXR_SampledSpline() = default;
    CXR_SampledSpline(const CXR_SampledSpline&) = delete;
    CXR_SampledSpline& operator=(const CXR_SampledSpline&) = delete;
    ~CXR_SampledSpline();

    // Loads the splines of a ".buf" package (a data path inside the data root) into the
    // caller's spline objects, as many as both the package and the slots allow, and, with
    // more than 2 slots, the link nodes into `links`. Returns the number of splines loaded,
    // or -1 with the reason in `o_psError` when the file is missing or damaged (nothing is
    // changed then). With no spline array or no slots it returns the package's spline count.
    static int LoadPackage(const char* path, CXR_SampledSpline* splines, int slotCount, SampledSplineLinkList* links,
                           ZUN::TString* o_psError = nullptr);
    static int LoadPackageFromMemory(const void* data, size_t size, CXR_SampledSpline* splines, int slotCount,
                                     SampledSplineLinkList* links, ZUN::TString* o_psError = nullptr);

    // Frees the samples; the length becomes -1.
    void Clear();

    // The first node whose (spline, sample) on either side is the given pair.
    static bool FindLink(const SampledSplineLinkList& links, const CXR_SampledSpline* spline, int sampleIndex,
                         SampledSplineLinkNode& o_node);

    // The sample nearest to the point (squared 3D distance, earlier sample on ties); null
    // for an empty spline.
    const CXR_SplineInfo* FindNearestSample(const ZUN::GVector3& point) const;
    // The same among the samples whose squared distance is below `within`; null when none is.
    const CXR_SplineInfo* FindNearestSample(const ZUN::GVector3& point, float within) const;
    // The index of the sample whose distance to end is nearest the value (ties keep the
    // earlier); -1 when empty, for NaN, or when no sample lies within 9999999 of it.
    int FindSampleByDistance(float distanceToEnd) const;

    // The sample `offset` places from the given one: wraps on a closed spline, null beyond
    // the ends of an open one.
    const CXR_SplineInfo* GetSampleAtOffset(const CXR_SplineInfo* sample, int offset) const;
    // The sample `offset` places away, always wrapping around the sample count.
    const CXR_SplineInfo* GetNextSampleId(const CXR_SplineInfo* sample, int offset) const;
    // Next sample minus this one; this minus the previous at the end of an open spline;
    // (0, 0, 1) for a single sample. Not normalised.
    ZUN::GVector3 GetSampleTangent(const CXR_SplineInfo* sample) const;
    ZUN::GVector3 GetSampleUnitTangent(const CXR_SplineInfo* sample) const;

    int GetSampleCount() const { return int(m_oSamples.Count()); }
    const CXR_SplineInfo* GetSamples() const { return m_oSamples.Data(); }
    const CXR_SplineInfo& GetSample(int index) const { return m_oSamples[size_t(index)]; }
    int GetSampleIndex(const CXR_SplineInfo* sample) const { return int(sample - m_oSamples.Data()); }
    float GetLength() const { return m_fLength; }
    bool IsClosed() const { return m_bClosed; }

    // Fills the spline from samples already made (the spline tool, tests): the stored
    // fields are taken as given and the side vectors computed.
    bool Assign(const CXR_SplineInfo* samples, int count, float length, bool closed);

    // The ".buf" bytes of a package of these splines and link nodes (spline indices are
    // the splines' positions in the list; nodes naming other splines are left out).
    static void WritePackage(const CXR_SampledSpline* const* splines, int count, const SampledSplineLinkList* links,
                             ZUN::CGrowableArray<uint8_t>& o_bytes);

private:
    // Side vectors as for an open spline (the last sample looks back), whatever the
    // closed flag: the package's lines were sampled that way.
    void ComputeSideVectors();

    ZUN::CGrowableArray<CXR_SplineInfo> m_oSamples;
    float m_fLength = -1.0f;
    bool m_bClosed = false;
    int32_t m_iReserved = 0;
};
