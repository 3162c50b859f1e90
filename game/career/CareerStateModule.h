// The player's standing, read from and written to the career record; the module keeps
// nothing of its own but the category choice the show room made.
#pragma once
#include "game/career/ICareerState.h"

class CareerStateModule : public ICareerState {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerStateModule;

    // The record, its player state and its first custom driver; a module without a career
    // answers 0 and changes nothing.
    void SetCareer(GameData::CareerConfig* career);

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    int32_t GetMoney() const override;
    int32_t GetReputation() const override;
    int32_t GetRespect(const ZUN::CObjectId& manufacturer) const override;
    int32_t GetCompletionPercentage() const override;
    ZUN::CObjectId GetQelVehicle() const override;
    void SetQelVehicle(const ZUN::CObjectId& car) override;
    void SetDriverTeam(const ZUN::CObjectId& team) override;
    ZUN::CObjectId GetDriverTeam() const override;
    void SetCanChangeQelVehicle(bool allowed) override;
    bool CanChangeQelVehicle() const override;
    void SetChangeListener(ICareerStateListener* listener) override;
    ICareerStateListener* GetChangeListener() const override { return m_pListener; }
    void SetCategoryChoice(const ZUN::CObjectId& category) override { m_categoryChoice = category; }
    ZUN::CObjectId GetCategoryChoice() const override { return m_categoryChoice; }

private:
    GameData::CareerConfig* m_pCareer = nullptr;
    GameData::CareerPlayerState* m_pPlayerState = nullptr;
    GameData::DynamicPilot* m_pDriver = nullptr;
    ZUN::CObjectId m_categoryChoice;
    ICareerStateListener* m_pListener = nullptr;
};
