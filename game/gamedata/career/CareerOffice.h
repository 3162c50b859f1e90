// The career office: the team's staff and the two custom characters heading it, the team
// properties its staff adds up to, the team's cars and the research departments.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/gamedata/career/CareerCarsState.h"
#include "game/gamedata/career/CareerResearchContainer.h"
#include "game/gamedata/career/CareerStaffs.h"
#include "libs/genericlib/Metadata.h"
#include "libs/text/TextEntry.h"

namespace GameData {

class CareerOffice {
public:
    // The team manager or the chief engineer as the player named them.
    class CustomCharacterInfo {
    public:
        static constexpr size_t kNameLength = 10;
        // At most 10 characters, zero-padded; `refresh` rebuilds the display name.
        void SetName(std::u16string_view name, bool refresh);
        void SetSurname(std::u16string_view surname, bool refresh);
        // "A. Smith" from both names (each read to at most 10 characters); empty unless both
        // are given.
        void RefreshDisplayName();
        const TextLib::TextEntry& GetDisplayName() const { return m_DisplayName; }

        ZUN::CObjectId Nationality;
        bool IsMan = true;
        char16_t Name[kNameLength] = {};
        char16_t Surname[kNameLength] = {};
        ZUN_METADATA_DECLARE(CustomCharacterInfo);

    private:
        TextLib::TextEntry m_DisplayName;
    };

    // The three team properties of a category ("OFFICE": PR, negotiation, efficiency;
    // "GARAGE": research, development, ability).
    enum TeamProperty : int32_t { kFirstProperty, kSecondProperty, kThirdProperty };

    void RefreshCharacterNames();

    // The members' skill for the property, the category head's skill and the office's bonus;
    // 0 for another category.
    int32_t GetTeamProperty(const ZUN::CObjectId& category, TeamProperty property) const;
    // The members' costs; 0 for another category.
    int32_t GetWageBill(const ZUN::CObjectId& category) const;
    // The three skills of a staff member ("OFFICE") or mechanic ("GARAGE").
    static int32_t GetMemberSkillSum(const ZUN::CObjectId& category, const ZUN::CObjectId& member);
    int32_t GetFiredMemberTotal() const { return Staffs.GetFiredMemberTotal(); }

    // Research by department id; an unknown department answers 0, null or false.
    size_t GetResearchSlotCount(const ZUN::CObjectId& department) const;
    CareerResearchSlot* GetResearchSlot(const ZUN::CObjectId& department, size_t index);
    bool FindFreeResearchSlot(const ZUN::CObjectId& department, size_t& index) const;
    void StartDepartmentResearch(const ZUN::CObjectId& department, const ZUN::CObjectId& itemType,
                                 const ZUN::CObjectId& itemId, int32_t weeks, const ZUN::CObjectId& extraParam);
    const ZUN::CGrowableArray<CareerResearchInfo>* GetLatestResearchedItems(const ZUN::CObjectId& department) const;
    int32_t GetLatestResearchedCount(const ZUN::CObjectId& department) const;
    void ClearLatestResearched(const ZUN::CObjectId& department);
    void AdvanceAllResearch(int32_t weeks) { ResearchContainer.AdvanceWeeks(weeks); }

    // The team's car kept under that id (a career vehicle's key), or under the career
    // vehicle that names that vehicle record; null when the team has no such car.
    SingleCarState* FindCarState(const ZUN::CObjectId& vehicle);
    // One level more of the upgrade on the car, up to the highest level its category
    // offers; a car of the common-upgrades category also gives one level of it to every
    // other car of that category by the same maker (without limit). Unknown cars, cars
    // without that upgrade and unknown career vehicles change nothing.
    void UpgradeCar(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& upgrade);

    CareerStaffs Staffs;
    CustomCharacterInfo TeamManagerInfo;
    CustomCharacterInfo ChiefEngineerInfo;
    CareerCarsState CarsState;
    CareerResearchContainer ResearchContainer;
    // Added to the first, second and third team property of every category.
    int32_t m_aiPropertyBonus[3] = {};
    ZUN_METADATA_DECLARE(CareerOffice);
};

} // namespace GameData
