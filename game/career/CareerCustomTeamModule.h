// Forwards to the career's custom team and custom pilot, set by the career macro
// controller; until then every getter answers its default and setters do nothing.
#pragma once
#include "game/career/ICareerCustomTeamModule.h"

namespace GameData {
class DynamicPilot;
class DynamicTeam;
} // namespace GameData

class CareerCustomTeamModule : public ICareerCustomTeamModule {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerCustomTeamModule;

    void SetRecords(GameData::DynamicPilot* pilot, GameData::DynamicTeam* team)
    {
        m_pPilot = pilot;
        m_pTeam = team;
    }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    std::u16string_view GetTeamName() const override;
    std::u16string_view GetNumberPlate() const override;
    int32_t GetNumber() const override;
    ZUN::CObjectId GetTeamId() const override;
    void SetTeamName(std::u16string_view name) override;
    void SetNumberPlate(std::u16string_view plate) override;
    void SetNumber(int32_t number) override;
    void SetTeamId(const ZUN::CObjectId& id) override;

private:
    GameData::DynamicPilot* m_pPilot = nullptr;
    GameData::DynamicTeam* m_pTeam = nullptr;
};
