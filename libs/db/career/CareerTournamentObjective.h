// What a tournament asks of the player: super special stages to win.
#pragma once
#include <cstdint>

#include "libs/db/career/CareerBaseObjective.h"

namespace DB {

class CareerTournamentObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerTournamentObjective", &CareerBaseObjective::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    // Super special stages to win.
    int32_t m_iSStagesToWin = 1;
};

} // namespace DB
