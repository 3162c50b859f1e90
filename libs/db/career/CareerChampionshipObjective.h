// What a championship asks of the player: a final position, points, rallies to win.
#pragma once
#include <cstdint>

#include "libs/db/career/CareerBaseObjective.h"

namespace DB {

// Every presence flag below is true exactly when its attribute was given, so that a value
// never asked for can be told from one asked for with the default's number.
class CareerChampionshipObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerChampionshipObjective", &CareerBaseObjective::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    int32_t m_iPosition = 25;
    int32_t m_iPoints = 0;
    int32_t m_iRalliesToWin = 0;
    bool m_bHasRalliesToWin = false;
    bool m_bHasPoints = false;
    bool m_bHasPosition = false;
};

} // namespace DB
