// Stretches of a track spline (ranges) given by two world points and turned into intervals
// of distance along the spline; the race cameras ask which stretch covers a distance, for
// one side of the road or both. Mappers and ranges are reflected, so the camera data files
// list them by member name, and camera ranges derived from Range are told apart by their
// "ClassID".
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace curvelib {

class SplineRangeMapper {
public:
    enum RangeType : int32_t {
        OnlyLeft = 1,
        OnlyRight = -1,
        BothSides = 0,
    };

    class Range {
    public:
        Range() = default;
        Range(const ZUN::GVector3& start, const ZUN::GVector3& end, RangeType type = BothSides)
            : vStartPoint(start), vEndPoint(end), eRangeType(type)
        {
        }
        virtual ~Range() = default;
        // The id of the reflected class "SplineRangeMapperRange"; camera ranges derived
        // from it answer their own.
        virtual ZUN::CObjectId GetClassId() const;
        // The same as a number: the reflected "ClassID".
        uint64_t GetClassIdValue() const { return GetClassId().Get64(); }

        ZUN::GVector3 vStartPoint;
        ZUN::GVector3 vEndPoint;
        // Derived from the points: where the range begins along the spline, and its length.
        float fStartPos = 0.0f;
        float fLength = -1.0f;
        RangeType eRangeType = BothSides;

        ZUN_METADATA_DECLARE(Range);
    };

    SplineRangeMapper() = default;
    SplineRangeMapper(const SplineRangeMapper&) = delete;
    SplineRangeMapper& operator=(const SplineRangeMapper&) = delete;
    virtual ~SplineRangeMapper();
    // The id of the reflected class "SplineRangeMapper" (or of a derived mapper's).
    virtual ZUN::CObjectId GetClassId() const;
    uint64_t GetClassIdValue() const { return GetClassId().Get64(); }
    // The reflected enumeration of range sides, "curvelib::SplineRangeMapper::RangeType".
    static const ZUN::Metadata::Enum* GetRangeTypeEnum();

    void SetSpline(const CXR_SampledSpline* spline);
    // Takes ownership of a range made with MemNew (the mapper deletes it).
    void AddRange(Range* range);
    // The first range, in start order, covering the distance (ends included); with a side
    // other than 0, ranges of the other side only are skipped. The range count when none.
    size_t FindRangeIndex(float distance, int side) const;
    Range* FindRange(float distance, int side) const;
    // Deletes the range FindRangeIndex finds; false when none covers the distance.
    bool RemoveRange(float distance, int side);
    void ClearRanges();
    // Recomputes every range's interval from its points and sorts by start (stable).
    // Empty slots (a range the data named but did not define) are dropped.
    void Reproject();

    const CXR_SampledSpline* GetSpline() const { return m_poSpline; }
    const ZUN::CGrowableArray<Range*>& GetRanges() const { return m_oRanges; }

    ZUN_METADATA_DECLARE(SplineRangeMapper);

private:
    const CXR_SampledSpline* m_poSpline = nullptr;
    ZUN::CGrowableArray<Range*> m_oRanges;
};

// The items the data names range sides by.
const ZUN::Metadata::XmlEnum* GetXmlEnum(SplineRangeMapper::RangeType);

} // namespace curvelib
