// The objectives of one level of an objective group.
#pragma once
#include <cstdint>

#include "libs/db/career/CareerBaseObjective.h"
#include "libs/genericlib/GrowableArray.h"

namespace DB {

// The objectives of one level.
class CareerObjectiveLevel {
public:
    CareerObjectiveLevel() = default;
    ~CareerObjectiveLevel();
    CareerObjectiveLevel(const CareerObjectiveLevel&) = delete;
    CareerObjectiveLevel& operator=(const CareerObjectiveLevel&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    int32_t m_iLevelValue = 0;
    ZUN::CGrowableArray<CareerBaseObjective*> m_aObjectives;
};

} // namespace DB
