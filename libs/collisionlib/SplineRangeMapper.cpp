// Ranges along the track spline: projection of their end points onto the spline, with a
// range whose end lies before its start (one crossing the finish of a loop) turned round.
#include "libs/collisionlib/SplineRangeMapper.h"

#include <algorithm>
#include <iterator>

#include "libs/genericlib/Memory.h"

namespace curvelib {

namespace {

// Ranges are kept as pairs of world points, and their intervals along the spline are derived from
// these by Reproject, which runs after a change of spline and after adding or removing a range. It
// also restores the order by start that lookups rely on, so an index from FindRangeIndex holds
// only until the next such change. The mapper owns its ranges but not the spline.
constexpr const char* kRangeClassName = "SplineRangeMapperRange";
constexpr const char* kMapperClassName = "SplineRangeMapper";

const ZUN::Metadata::XmlEnumItem kRangeTypeItems[] = {
    {"OnlyLeft", SplineRangeMapper::OnlyLeft},
    {"OnlyRight", SplineRangeMapper::OnlyRight},
    {"BothSides", SplineRangeMapper::BothSides},
};

// The id of a reflected class; the name's own id should the class be missing.
ZUN::CObjectId ClassIdOf(ZUN::Metadata::Class* cls, const char* name)
{
    return cls ? cls->GetId() : ZUN::CObjectId(name);
}

} // namespace

// The argument only selects the overload by its type; its value is not used.
const ZUN::Metadata::XmlEnum* GetXmlEnum(SplineRangeMapper::RangeType)
{
    static const ZUN::Metadata::XmlEnum s_oItems(kRangeTypeItems);
    return &s_oItems;
}

const ZUN::Metadata::Enum* SplineRangeMapper::GetRangeTypeEnum()
{
    static const ZUN::Metadata::Enum s_oEnum("curvelib::SplineRangeMapper::RangeType", kRangeTypeItems,
                                             int32_t(std::size(kRangeTypeItems)));
    return &s_oEnum;
}

ZUN_METADATA_DEFINE(SplineRangeMapper::Range, kRangeClassName)
{
    // The root of the camera range family: "ClassID" names the concrete range.
    c.StructIdProperty("ClassID").StructId(ZUN::Hash64(kRangeClassName));
    c.Member("fStartPos", &Range::fStartPos);
    c.Member("fLength", &Range::fLength);
    c.Member("eRangeType", &Range::eRangeType);
    c.Member("vStartPoint", &Range::vStartPoint);
    c.Member("vEndPoint", &Range::vEndPoint);
    c.Getter("ClassID", &Range::GetClassIdValue);
}

ZUN_METADATA_DEFINE(SplineRangeMapper, kMapperClassName)
{
    c.StructIdProperty("ClassID").StructId(ZUN::Hash64(kMapperClassName));
    c.Member("m_oRanges", &SplineRangeMapper::m_oRanges);
    c.Getter("ClassID", &SplineRangeMapper::GetClassIdValue);
}

ZUN::CObjectId SplineRangeMapper::Range::GetClassId() const { return ClassIdOf(GetMetaClass(), kRangeClassName); }

SplineRangeMapper::~SplineRangeMapper() { ClearRanges(); }

ZUN::CObjectId SplineRangeMapper::GetClassId() const { return ClassIdOf(GetMetaClass(), kMapperClassName); }

void SplineRangeMapper::SetSpline(const CXR_SampledSpline* spline)
{
    m_poSpline = spline;
    Reproject();
}

void SplineRangeMapper::AddRange(Range* range)
{
    if (!range) return;
    // Ownership passed with the call, so a range that cannot be stored is deleted here and the
    // caller's pointer is dead.
    if (!m_oRanges.PushBack(range)) {
        MemDeleteObject(range);
        return;
    }
    Reproject();
}

size_t SplineRangeMapper::FindRangeIndex(float distance, int side) const
{
    for (size_t i = 0; i < m_oRanges.Count(); ++i) {
        if (!m_oRanges[i]) continue;
        const Range& r = *m_oRanges[i];
        if (side != 0 && r.eRangeType != BothSides && r.eRangeType != side) continue;
        // A range not yet projected has length -1 and start 0, so no distance satisfies both
        // tests.
        if (r.fStartPos <= distance && distance <= r.fStartPos + r.fLength) return i;
    }
    return m_oRanges.Count();
}

SplineRangeMapper::Range* SplineRangeMapper::FindRange(float distance, int side) const
{
    const size_t i = FindRangeIndex(distance, side);
    return i < m_oRanges.Count() ? m_oRanges[i] : nullptr;
}

bool SplineRangeMapper::RemoveRange(float distance, int side)
{
    const size_t i = FindRangeIndex(distance, side);
    if (i >= m_oRanges.Count()) return false;
    MemDeleteObject(m_oRanges[i]);
    // The slot has to go before Reproject, which would otherwise read the deleted range.
    m_oRanges.RemoveAt(i);
    Reproject();
    return true;
}

void SplineRangeMapper::ClearRanges()
{
    for (Range* r : m_oRanges) MemDeleteObject(r);
    m_oRanges.Destroy();
}

void SplineRangeMapper::Reproject()
{
    // Runs backwards so that a removal does not shift slots still to be visited, and comes first
    // because the loop and the sort below dereference every pointer.
    for (size_t i = m_oRanges.Count(); i-- > 0;)
        if (!m_oRanges[i]) m_oRanges.RemoveAt(i);
    if (m_poSpline) {
        const float length = m_poSpline->GetLength();
        for (Range* r : m_oRanges) {
            const CXR_SplineInfo* a = m_poSpline->FindNearestSample(r->vStartPoint);
            const CXR_SplineInfo* b = m_poSpline->FindNearestSample(r->vEndPoint);
            // Keeps the interval the range had before, be it the initial length of -1 or one from
            // an earlier spline.
            if (!a || !b) continue;
            r->fStartPos = length - a->m_fDistanceToEnd;
            r->fLength = a->m_fDistanceToEnd - b->m_fDistanceToEnd;
            // On a spline of 1000, end points with 100 and 950 still to go give start 900 and
            // length -850; turned round, the range starts at 50 with length 850 and covers
            // 50..900.
            if (r->fLength < 0.0f) {
                r->fStartPos += r->fLength;
                r->fLength = -r->fLength;
            }
        }
    }
    std::stable_sort(m_oRanges.begin(), m_oRanges.end(),
                     [](const Range* x, const Range* y) { return x->fStartPos < y->fStartPos; });
}

} // namespace curvelib
