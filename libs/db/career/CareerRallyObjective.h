// What a rally asks of the player: stages to win, a position, a time to beat.
#pragma once
#include <cstdint>

#include "libs/db/career/CareerBaseObjective.h"

namespace DB {

class CareerRallyObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerRallyObjective", &CareerBaseObjective::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    int32_t m_iStagesToWin = 0;
    int32_t m_iPositionToReach = 25;
    float m_fTimeToBeat = 4000.0f;
    bool m_bHasTimeToBeat = false;
    bool m_bHasPositionToReach = false;
    bool m_bHasStagesToWin = false;
};

} // namespace DB
