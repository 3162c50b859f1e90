// The player's standing in the career: money, reputation, respect per maker, the
// championship team's car, the custom driver's team and the career's completion.
#pragma once
#include <cstdint>

#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"

#include "game/gamedata/containers/CareerConfig.h"

// Told of changes of the player's standing and of the career's date.
class ICareerStateListener : public GameData::ICareerDateListener, public GameData::ICareerPlayerStateListener {
};

class ICareerState : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerState;

    virtual int32_t GetMoney() const = 0;
    virtual int32_t GetReputation() const = 0;
    // 0 for a maker without entry.
    virtual int32_t GetRespect(const ZUN::CObjectId& manufacturer) const = 0;
    virtual int32_t GetCompletionPercentage() const = 0;
    virtual ZUN::CObjectId GetQelVehicle() const = 0;
    virtual void SetQelVehicle(const ZUN::CObjectId& car) = 0;
    virtual void SetDriverTeam(const ZUN::CObjectId& team) = 0;
    virtual ZUN::CObjectId GetDriverTeam() const = 0;
    virtual void SetCanChangeQelVehicle(bool allowed) = 0;
    virtual bool CanChangeQelVehicle() const = 0;
    // Becomes the career's date listener and the player state's listener; null for none.
    virtual void SetChangeListener(ICareerStateListener* listener) = 0;
    // The listener last set; null for none.
    virtual ICareerStateListener* GetChangeListener() const = 0;
    // The car category the pages offer first (the show room's car chooses it).
    virtual void SetCategoryChoice(const ZUN::CObjectId& category) = 0;
    virtual ZUN::CObjectId GetCategoryChoice() const = 0;
};
