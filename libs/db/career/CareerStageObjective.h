// What a stage asks of the player: green sectors, a driver tier to beat, a position, no
// rewind, and at most so much damage on named car parts.
#pragma once
#include <cstdint>

#include "libs/db/career/CareerBaseObjective.h"
#include "libs/genericlib/GrowableArray.h"

namespace DB {

// Damage a car part may take at most.
struct CareerCarDamage {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oCarPart;
    int32_t m_iCarDamage = 0;
};

class CareerStageObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageObjective", &CareerBaseObjective::kType};
    CareerStageObjective() = default;
    ~CareerStageObjective() override;
    CareerStageObjective(const CareerStageObjective&) = delete;
    CareerStageObjective& operator=(const CareerStageObjective&) = delete;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    int32_t m_iNumberOfGreenSectors = 0;
    // The tier of the roster's drivers whose time is to be beaten.
    int32_t m_iDriverToBeatLevel = 0;
    int32_t m_iPosition = 100;
    bool m_bDontUseRewind = false;
    bool m_bHasNumberOfGreenSectors = false;
    bool m_bHasDriverToBeatLevel = false;
    bool m_bHasPosition = false;
    bool m_bCarDamageGiven = false;
    bool m_bHasDontUseRewind = false;
    ZUN::CGrowableArray<CareerCarDamage*> m_aCarDamage;
};

} // namespace DB
