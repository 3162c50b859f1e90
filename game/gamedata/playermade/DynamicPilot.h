// The player's own driver and co-driver in career mode: the names as typed (10 characters
// each, no terminator when full), the number plate and the driver's data. It answers the
// database's driver interface, so races, menus and the HUD treat it like any driver.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/gamedata/playermade/PilotData.h"
#include "libs/db/Pilot.h"

namespace GameData {

class DynamicPilot : public DB::IPilot {
public:
    static constexpr size_t kNameLength = 10;

    // Player One (P. One) with co-driver Player Two (P. Two), plate "TEMPPLATE".
    DynamicPilot();

    void LoadFromXml(const CXR_XmlElement*) override {}
    const ZUN::CObjectId& GetTyreManufacturer() const override { return m_PilotInfo.m_oTyreManufacturer; }
    bool IsCodriverMan() const override { return m_PilotInfo.m_CoPilotInformation.m_bIsMan; }
    const ZUN::CObjectId& GetCodriverNation() const override { return m_PilotInfo.m_CoPilotInformation.m_oNationality; }
    const TextLib::TextEntry& GetCodriverShortName() const override { return m_PilotInfo.m_CoPilotInformation.m_ShortName; }
    const TextLib::TextEntry& GetCodriverCompleteName() const override
    {
        return m_PilotInfo.m_CoPilotInformation.m_CompleteName;
    }
    bool IsMan() const override { return m_PilotInfo.m_bIsMan; }
    int32_t GetNumber() const override { return m_PilotInfo.m_MenuInformation.m_iNumber; }
    const ZUN::CObjectId& GetNation() const override { return m_PilotInfo.m_MenuInformation.m_oNationality; }
    // The player's car has one picture for every view.
    const ZUN::TString& GetCarBigRight() const override { return m_PilotInfo.m_MenuInformation.m_szCarIcon; }
    const ZUN::TString& GetCarBigLeft() const override { return m_PilotInfo.m_MenuInformation.m_szCarIcon; }
    const ZUN::TString& GetCarIcon() const override { return m_PilotInfo.m_MenuInformation.m_szCarIcon; }
    const ZUN::TString& GetPicture() const override { return m_PilotInfo.m_MenuInformation.m_szPicture; }
    const TextLib::TextEntry& GetTrivia() const override { return m_PilotInfo.m_MenuInformation.m_Trivia; }
    const TextLib::TextEntry& GetShortName() const override { return m_PilotInfo.m_MenuInformation.m_ShortName; }
    const TextLib::TextEntry& GetCompleteName() const override { return m_PilotInfo.m_MenuInformation.m_CompleteName; }
    const ZUN::CObjectId& GetTeam() const override { return m_PilotInfo.m_oTeam; }
    int32_t GetXLastId() const override { return m_PilotInfo.m_iXLastId; }
    const ZUN::CObjectId& GetId() const override { return m_PilotInfo.m_oHash; }

    // Names keep at most 10 characters; each change rebuilds that person's display names.
    void SetName(std::u16string_view name);
    void SetSurname(std::u16string_view surname);
    void SetCodriverName(std::u16string_view name);
    void SetCodriverSurname(std::u16string_view surname);
    void SetNumberPlate(std::u16string_view plate);
    void SetIsMan(int isMan) { m_PilotInfo.m_bIsMan = isMan != 0; }
    void SetNumber(int32_t number) { m_PilotInfo.m_MenuInformation.m_iNumber = number; }
    void SetNation(const ZUN::CObjectId& id) { m_PilotInfo.m_MenuInformation.m_oNationality = id; }
    void SetCodriverIsMan(int isMan) { m_PilotInfo.m_CoPilotInformation.m_bIsMan = isMan != 0; }
    void SetCodriverNation(const ZUN::CObjectId& id) { m_PilotInfo.m_CoPilotInformation.m_oNationality = id; }
    void SetTyreManufacturer(const ZUN::CObjectId& id) { m_PilotInfo.m_oTyreManufacturer = id; }
    void SetId(const ZUN::CObjectId& id) { m_PilotInfo.m_oHash = id; }
    // Rebuilds the four display names from the stored names (they are not saved).
    void RefreshTexts();

    // A stored name field as text (it may fill the field without terminator).
    static std::u16string_view FieldText(const char16_t (&field)[kNameLength]);

    char16_t m_szName[kNameLength] = {};
    char16_t m_szSurname[kNameLength] = {};
    char16_t m_szCodriverName[kNameLength] = {};
    char16_t m_szCodriverSurname[kNameLength] = {};
    char16_t m_szNumberPlate[kNameLength] = {};
    int32_t m_iStoredNumber = 0;
    PilotData m_PilotInfo;

    ZUN_METADATA_DECLARE(DynamicPilot);

private:
    void RefreshDriverTexts();
    void RefreshCodriverTexts();
};

} // namespace GameData
