// The career's statistics, condensed from the other modules for the achievements' queries.
#pragma once
#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"

class ICareerStats : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerStats;

    virtual void Refresh() = 0;
};
