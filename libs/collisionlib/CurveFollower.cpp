// The curve follower's walk: sample by sample between the bisecting planes of consecutive
// segments, interpolating distance and frame, with a coarse check for large jumps
// (respawns, teleports) at 15 and 30 samples.
#include "libs/collisionlib/CurveFollower.h"

#include <cmath>

#include "libs/collisionlib/VectorProducts.h"

namespace {

// Unit vector; a zero vector stays zero rather than turning into NaN.
ZUN::GVector3 Normalised(const ZUN::GVector3& v)
{
    // The length is tested before the division, so two coincident samples give a zero direction
    // instead of an infinite scale.
    const float length = std::sqrt(v.LengthSq());
    return length > 0.0f ? v * (1.0f / length) : v;
}

// Offsets of the jump check, in the order they are tried.
constexpr int kJumpOffsets[] = {-30, -15, 15, 30};

} // namespace

void CXR_CurveFollower::Construct()
{
    m_vRight = ZUN::GVector3{1.0f, 0.0f, 0.0f};
    m_vUp = ZUN::GVector3{0.0f, 1.0f, 0.0f};
    m_vForward = ZUN::GVector3{0.0f, 0.0f, 1.0f};
    m_vSegment = ZUN::GVector3{0.0f, 0.0f, 1.0f};
    m_fDistanceToEnd = 0.0f;
    m_fDistanceFromStart = 0.0f;
    m_iStartIndex = 0;
    m_pUserData = nullptr;
    m_poSpline = nullptr;
    m_poCurrentSample = nullptr;
    m_vProjected = ZUN::GVector3{};
}

void CXR_CurveFollower::Initialize(const CXR_SampledSpline* spline, void* userData, const ZUN::GVector3& position)
{
    m_pUserData = userData;
    m_poSpline = spline;
    // With a null spline the sample stays null and Precompute returns at once, so the frame and
    // distances keep their earlier values.
    m_poCurrentSample = nullptr;
    Reset(spline, position);
}

void CXR_CurveFollower::InitializeAtSample(const CXR_SampledSpline* spline, const CXR_SplineInfo* sample,
                                           void* userData, const ZUN::GVector3& position)
{
    m_pUserData = userData;
    m_poSpline = spline;
    m_poCurrentSample = sample;
    if (sample) {
        Precompute(position, true);
        return;
    }
    // Without a sample Precompute could do nothing, so every value it would have set gets a fixed
    // one here. The segment points along forward but is 2 long, as it carries a spacing and not
    // just a direction.
    m_vRight = ZUN::GVector3{0.0f, 0.0f, 1.0f};
    m_vUp = ZUN::GVector3{0.0f, 1.0f, 0.0f};
    m_vForward = ZUN::GVector3{1.0f, 0.0f, 0.0f};
    m_vSegment = ZUN::GVector3{2.0f, 0.0f, 0.0f};
    m_fDistanceToEnd = 0.0f;
    m_fDistanceFromStart = 0.0f;
    m_vProjected = ZUN::GVector3{};
}

void CXR_CurveFollower::SetSpline(int startIndex, void* userData, const CXR_SampledSpline* spline,
                                  const ZUN::GVector3& position)
{
    m_iStartIndex = startIndex;
    m_pUserData = userData;
    m_poSpline = spline;
    m_poCurrentSample = nullptr;
    if (!spline || spline->GetSampleCount() == 0) return;
    // A start index from data that the spline does not have starts from its nearest end.
    const int last = spline->GetSampleCount() - 1;
    // With 200 samples, a start index of 500 seats on sample 199 and -3 on sample 0.
    m_poCurrentSample = &spline->GetSample(startIndex < 0 ? 0 : (startIndex > last ? last : startIndex));
    // Seats before walking: Update never sets the up vector, and at the last sample of an open
    // spline it returns without touching the distances or the frame.
    Precompute(position, true);
    Update(position);
}

void CXR_CurveFollower::SetSample(const CXR_SampledSpline* spline, const CXR_SplineInfo* sample)
{
    m_poSpline = spline;
    m_poCurrentSample = sample;
    // The sample's own position projects to zero along the tangent, so the distance to the end is
    // exactly the sample's. A null sample leaves the former frame and distances in place.
    if (sample) Precompute(sample->m_vPosition, true);
}

void CXR_CurveFollower::Reset(const CXR_SampledSpline* spline, const ZUN::GVector3& position)
{
    m_poSpline = spline;
    m_poCurrentSample = spline ? spline->FindNearestSample(position, 1e9f) : nullptr;
    Precompute(position, true);
}

void CXR_CurveFollower::Precompute(const ZUN::GVector3& position, bool recomputeFrame)
{
    if (!m_poSpline || !m_poCurrentSample) return;
    const CXR_SplineInfo& s = *m_poCurrentSample;
    if (recomputeFrame) {
        m_vUp = ZUN::GVector3{0.0f, 1.0f, 0.0f};
        m_vSegment = m_poSpline->GetSampleTangent(m_poCurrentSample);
        m_vForward = Normalised(m_vSegment);
        // Up is fixed to the world's, so right is always level. On a vertical tangent the cross
        // product is zero and right becomes a zero vector.
        m_vRight = Normalised(CollisionLib::CrossProduct(m_vUp, m_vForward));
    }
    float g = m_vForward.Dot(position - s.m_vPosition);
    g = g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
    m_vProjected = s.m_vPosition + m_vForward * g;
    // Distances to the end shrink along the spline, so progress is subtracted: a sample at 120
    // with g = 0.4 gives 119.6, and on a spline 500 long the distance from the start is 380.4.
    m_fDistanceToEnd = s.m_fDistanceToEnd - g;
    m_fDistanceFromStart = m_poSpline->GetLength() - m_fDistanceToEnd;
}

const CXR_SplineInfo* CXR_CurveFollower::Neighbour(const CXR_SplineInfo* sample, int offset) const
{
    return m_poSpline->GetSampleAtOffset(sample, offset);
}

bool CXR_CurveFollower::Update(const ZUN::GVector3& position, int maxSampleMoves)
{
    // An unbound follower also answers true, so true alone does not prove that an end was reached.
    if (!m_poSpline || !m_poCurrentSample) return true;
    const float length = m_poSpline->GetLength();
    // One lap at most: on a loop whose bisecting planes all face the point the walk would
    // otherwise circle for ever.
    const int limit = maxSampleMoves > 0 ? maxSampleMoves : m_poSpline->GetSampleCount();
    int moves = 0;
    for (;;) {
        const CXR_SplineInfo* s = m_poCurrentSample;
        const CXR_SplineInfo* prev = Neighbour(s, -1);
        const CXR_SplineInfo* next = Neighbour(s, 1);
        // On the last sample of an open spline there is no segment ahead: the distances, frame and
        // projection keep their values and the jump check below is skipped.
        if (!next) return true;
        // The first sample of an open spline has no incoming segment to bisect with. The follower
        // reports the sample itself and moves on to the next one, from which the following call
        // can walk.
        if (!prev) {
            m_fDistanceToEnd = s->m_fDistanceToEnd;
            m_fDistanceFromStart = length - s->m_fDistanceToEnd;
            m_vForward = next->m_vPosition - s->m_vPosition;
            m_vSegment = m_vForward;
            m_vProjected = s->m_vPosition;
            m_poCurrentSample = next;
            return false;
        }
        m_fDistanceToEnd = next->m_fDistanceToEnd;
        m_fDistanceFromStart = length - next->m_fDistanceToEnd;
        // A closed spline of one sample is its own neighbour. Its segment has no length, so the
        // distances just set stand and the walk stops.
        if (next == s) break;

        const CXR_SplineInfo* next2 = Neighbour(next, 1);
        const ZUN::GVector3 u = next->m_vPosition - s->m_vPosition;
        // At the end of an open spline the last segment stands in for the missing one, which makes
        // the closing plane perpendicular to it.
        const ZUN::GVector3 u2 = next2 ? next2->m_vPosition - next->m_vPosition : u;
        // The sum of the incoming and outgoing segments is the normal of the plane through the
        // sample. Neighbouring segments share that plane, so a point leaving one enters the other.
        const ZUN::GVector3 n1 = Normalised(u + (s->m_vPosition - prev->m_vPosition));
        const ZUN::GVector3 n2 = Normalised(u + u2);
        const bool capped = moves >= limit;
        // Signed distance past the segment's opening plane; a negative value means the point lies
        // behind it and the walk steps back.
        const float f = n1.Dot(position - s->m_vPosition);
        if (f < 0.0f && !capped) {
            m_poCurrentSample = prev;
            ++moves;
            continue;
        }
        // Distance still to go to the closing plane, negative once the point has passed it.
        const float l = n2.Dot(next->m_vPosition - position);
        if (l < 0.0f && !capped) {
            m_poCurrentSample = next;
            ++moves;
            continue;
        }
        // Between the two planes (or out of moves: then the nearer end of the segment).
        float q = f + l > 0.0f ? f / (f + l) : 0.0f;
        // Inside the segment f = 3 and l = 1 give q = 0.75. The clamp matters when the moves have
        // run out: f = 5 and l = -2 give 1.67, held to 1.
        q = q < 0.0f ? 0.0f : (q > 1.0f ? 1.0f : q);
        if (s->m_fDistanceToEnd > next->m_fDistanceToEnd) {
            m_fDistanceToEnd = s->m_fDistanceToEnd + (next->m_fDistanceToEnd - s->m_fDistanceToEnd) * q;
        } else {
            // The loop's seam: the last sample's distance continues past zero.
            const float shifted = s->m_fDistanceToEnd + length;
            // On a loop 500 long, going from a sample at 2 to the first at 500 with q = 0.5,
            // shifted is 502 and the result is 1, where plain interpolation would give 251.
            m_fDistanceToEnd = (next->m_fDistanceToEnd - shifted) * q + shifted - length;
        }
        m_fDistanceFromStart = length - m_fDistanceToEnd;
        // Blending the two plane normals turns the direction smoothly across samples. The blend is
        // not brought back to unit length, so in a bend it can be shorter than 1.
        m_vForward = n1 + (n2 - n1) * q;
        m_vRight = Normalised(CollisionLib::CrossProduct(m_vUp, m_vForward));
        m_vProjected = s->m_vPosition + (next->m_vPosition - s->m_vPosition) * q;
        break;
    }

    // Only the sample and its segment can change from here on; the distances, frame and projection
    // stay those of the walk until the next call.
    float best = (m_poCurrentSample->m_vPosition - position).LengthSq();
    for (int offset : kJumpOffsets) {
        // Each offset counts from the sample chosen so far, not from where the walk ended: from
        // sample 100, if 70 is nearer, the next one tried is 55.
        const CXR_SplineInfo* candidate = GetSampleAt(offset);
        const float d = (candidate->m_vPosition - position).LengthSq();
        if (d < best) {
            best = d;
            m_poCurrentSample = candidate;
        }
    }
    // The segment the walk ended on: what the race's wrong-way test holds the car's heading
    // to (left as it was seated, it kept the start's direction round every bend after).
    m_vSegment = m_poSpline->GetSampleTangent(m_poCurrentSample);
    return false;
}

int CXR_CurveFollower::GetCurrentSampleIndex() const
{
    return m_poSpline && m_poCurrentSample ? m_poSpline->GetSampleIndex(m_poCurrentSample) : -1;
}

bool CXR_CurveFollower::GetAdjacentCrossSpline(int offset, const CXR_SplineInfo*& o_poSample,
                                               const CXR_SampledSpline*& o_poSpline) const
{
    o_poSpline = m_poSpline;
    o_poSample = nullptr;
    if (!m_poSpline || m_poSpline->GetSampleCount() == 0) return true;
    // A sample found by the offset answers false; true means the fallback below was used, or that
    // there are no samples and the output is null.
    if (const CXR_SplineInfo* s = m_poSpline->GetSampleAtOffset(m_poCurrentSample, offset)) {
        o_poSample = s;
        return false;
    }
    o_poSample = &m_poSpline->GetSample(m_poSpline->GetSampleCount() - 1);
    return true;
}

const CXR_SplineInfo* CXR_CurveFollower::GetSampleAt(int offset) const
{
    return m_poSpline ? m_poSpline->GetNextSampleId(m_poCurrentSample, offset) : nullptr;
}

void CXR_CurveFollower::GetSampleFrame(SplineSampleFrame& o_frame) const
{
    if (!m_poSpline || !m_poCurrentSample) {
        o_frame = SplineSampleFrame{};
        return;
    }
    o_frame.position = m_poCurrentSample->m_vPosition;
    o_frame.direction = m_poSpline->GetSampleUnitTangent(m_poCurrentSample);
    o_frame.side = m_poCurrentSample->m_vSide;
    // Position, direction and side are the sample's own, but this distance is the interpolated
    // one, so it moves on between samples.
    o_frame.distanceFromStart = m_poSpline->GetLength() - m_fDistanceToEnd;
}
