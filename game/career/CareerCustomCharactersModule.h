// Forwards to the career's custom pilot and office records, set by the career macro
// controller; until then every getter answers its default and setters do nothing.
#pragma once
#include "game/career/ICareerCustomCharactersModule.h"

namespace GameData {
class CareerOffice;
class DynamicPilot;
} // namespace GameData

class CareerCustomCharactersModule : public ICareerCustomCharactersModule {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerCustomCharactersModule;

    void SetRecords(GameData::DynamicPilot* pilot, GameData::CareerOffice* office)
    {
        m_pPilot = pilot;
        m_pOffice = office;
    }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    std::u16string_view GetName(Person person) const override;
    std::u16string_view GetSurname(Person person) const override;
    void GetDisplayText(Person person, TextLib::TextEntry& out) const override;
    ZUN::CObjectId GetNationality(Person person) const override;
    bool IsMale(Person person) const override;
    void SetName(Person person, std::u16string_view name) override;
    void SetSurname(Person person, std::u16string_view surname) override;
    void SetNationality(Person person, const ZUN::CObjectId& nationality) override;
    void SetMale(Person person, bool male) override;

private:
    GameData::DynamicPilot* m_pPilot = nullptr;
    GameData::CareerOffice* m_pOffice = nullptr;
};
