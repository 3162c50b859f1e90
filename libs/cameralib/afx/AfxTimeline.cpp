/*
 * Places after-effect samples along a track spline and works out the block that applies at a given
 * distance. ReadElement collects the samples and ends with Place, which gives them their keys,
 * sorts them and counts the placed ones. Evaluate relies on that result: the first m_keyedCount
 * samples have keys of 0 or more in rising order, and the unplaced ones behind them are never
 * looked at. The samples are owned here, while the spline is merely pointed to.
 */
#include "libs/cameralib/afx/AfxTimeline.h"

#include <algorithm>
#include <cstdio>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlValueReaders.h"

namespace cameralib {

namespace {

float Dot(const ZUN::GVector3& a, const ZUN::GVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

AfxTimeline::AfxTimeline(int schemaIndex, const CXR_SampledSpline* trackSpline)
    : m_schemaIndex(schemaIndex), m_pTrackSpline(trackSpline)
{
}

AfxTimeline::~AfxTimeline()
{
    for (AfxTimelineSample* sample : m_samples) MemDeleteObject(sample);
    m_samples.Destroy();
}

void AfxTimeline::ReadElement(const CXR_XmlElement& element)
{
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement() || !XmlNames::EqualsUtf8(child->GetNameView(), "SplineSample", true)) continue;
        AfxTimelineSample* sample = MemNew<AfxTimelineSample>(m_schemaIndex);
        if (!sample) continue;
        // The array takes ownership only if the append succeeds; otherwise the sample has to be
        // deleted here.
        if (!m_samples.PushBack(sample)) {
            MemDeleteObject(sample);
            continue;
        }
        auto* e = const_cast<CXR_XmlElement*>(child);
        XmlReadFloatAttribute("SplineSampleFadeZone", &sample->fadeLength, e);
        XmlReadVector3Attribute("SplineSamplePosition", &sample->position.x, e);
        // Without a direction of its own a sample keeps (0, 0, 1).
        XmlReadVector3Attribute("SplineSampleDirection", &sample->direction.x, e);
        sample->values.ReadElement(*child, m_pTrackSpline);
    }
    Place();
}

void AfxTimeline::Place()
{
    bool placing = m_pTrackSpline != nullptr;
    for (AfxTimelineSample* sample : m_samples) {
        sample->key = -1.0f;
        // The loop goes on after placing has stopped, so that the remaining samples still have
        // their keys reset to -1.
        if (!placing) continue;
        const CXR_SplineInfo* nearest = m_pTrackSpline->FindNearestSample(sample->position);
        if (!nearest) continue;
        const ZUN::GVector3 d = sample->position - nearest->m_vPosition;
        // The first sample too far from the track leaves it and every later one unplaced.
        if (Dot(d, d) > kMaxPlacementDistanceSq) {
            placing = false;
            continue;
        }
        // The spline stores the distance left to its end, so the key is the remainder: on a 1000 m
        // spline, a nearest point 250 m from the end gives key 750.
        sample->key = m_pTrackSpline->GetLength() - nearest->m_fDistanceToEnd;
        sample->forward = Dot(sample->direction, m_pTrackSpline->GetSampleUnitTangent(nearest)) > 0.0f;
    }
    // Keys 30, -1, 10 become 10, 30, -1. Two unplaced samples compare as equal, and the stable
    // sort keeps them, like samples with equal keys, in data order.
    std::stable_sort(m_samples.begin(), m_samples.end(), [](const AfxTimelineSample* a, const AfxTimelineSample* b) {
        if ((a->key < 0.0f) != (b->key < 0.0f)) return b->key < 0.0f;
        return a->key >= 0.0f && a->key < b->key;
    });
    m_keyedCount = 0;
    for (AfxTimelineSample* sample : m_samples) {
        if (sample->key >= 0.0f) ++m_keyedCount;
        ReadClutSample(sample->values, sample->afx.m_Bloom.m_CLUT);
    }
}

bool AfxTimeline::Evaluate(float x, RenderLib::CXR_AfterEffectsConfig& out) const
{
    const size_t n = size_t(m_keyedCount);
    if (n == 0) return false;
    const AfxTimelineSample* a = nullptr;
    const AfxTimelineSample* b = nullptr;
    if (x < m_samples[0]->key) {
        b = m_samples[0];
    } else {
        // Finds the first gap whose far end is at or beyond x. Afterwards a is the sample before x
        // and b the one after it; one of them stays null outside the keyed range.
        for (size_t i = 0; i + 1 < n && !a; ++i)
            if (m_samples[i + 1]->key >= x) {
                a = m_samples[i];
                b = m_samples[i + 1];
            }
        if (!a) a = m_samples[n - 1];
    }
    if (!a) {
        // Before the first sample: it fades in when it faces the way the track runs.
        if (!b->forward) {
            out = b->afx;
            return true;
        }
        // The length test also keeps the division below away from zero. With key 100 and fade
        // length 10, x = 95 gives the weight 1 - 5 / 10 = 0.5, and x = 85 is out of reach.
        if (b->fadeLength < 0.0001f || b->key - b->fadeLength > x) return false;
        out.Blend(b->afx, 1.0f - (b->key - x) / b->fadeLength);
        return true;
    }
    if (!b) {
        // Past the last sample: it fades out unless it faces the way the track runs.
        if (a->forward) {
            out = a->afx;
            return true;
        }
        if (a->fadeLength < 0.0001f || x < a->key - a->fadeLength) return false;
        out.Blend(a->afx, 1.0f - (x - a->key) / a->fadeLength);
        return true;
    }
    const float span = b->key - a->key;
    if (span < 1e-8f) return false;
    float f = x - a->key;
    const AfxTimelineSample* first = a;
    const AfxTimelineSample* second = b;
    // When both samples face against the track, the gap is run through from its far end. With keys
    // 100 and 150 and x = 120, f becomes 50 - 20 = 30, measured from b.
    if (!a->forward && !b->forward) {
        f = span - f;
        std::swap(first, second);
    }
    // The whole block is replaced, not just the colour grading, although the grading is the one
    // part of a sample's block that Place fills from data.
    out = first->afx;
    if (span - second->fadeLength > f) return true;
    // The second sample comes in over the last stretch of the gap, as long as its own fade length.
    // With span 50, fade length 10 and f = 45, the weight is 1 - 5 / 10 = 0.5.
    out.Blend(second->afx, 1.0f - (span - f) / second->fadeLength);
    return true;
}

} // namespace cameralib
