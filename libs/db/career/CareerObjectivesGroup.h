// The objective levels of the events with a number of rallies or stages.
#pragma once
#include <cstdint>

#include "libs/db/IDataContentList.h"
#include "libs/db/career/CareerObjectiveLevel.h"
#include "libs/genericlib/GrowableArray.h"

namespace DB {

// The objective levels of the events with a number of rallies or stages.
class CareerObjectivesGroup {
public:
    CareerObjectivesGroup() = default;
    ~CareerObjectivesGroup();
    CareerObjectivesGroup(const CareerObjectivesGroup&) = delete;
    CareerObjectivesGroup& operator=(const CareerObjectivesGroup&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return GetSharedEmptyId(); }
    int32_t m_iNumber = 0;
    ZUN::CGrowableArray<CareerObjectiveLevel*> m_aLevels;
};

} // namespace DB
