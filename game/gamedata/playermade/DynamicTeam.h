// The player's own team in career mode: its typed name (16 characters), logo and data.
// It answers the database's team interface, so the game treats it like any team.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/gamedata/playermade/TeamData.h"
#include "libs/db/Team.h"

namespace GameData {

class DynamicTeam : public DB::ITeam {
public:
    static constexpr size_t kNameLength = 16;

    // Named "Custom Team"; the logo is the first of the career's team logos when the
    // game has any, else the empty id.
    DynamicTeam();

    void LoadFromXml(const CXR_XmlElement*) override {}
    const ZUN::TString& GetTextureSet() const override { return m_szTextureSet; }
    const TextLib::TextEntry& GetText() const override { return m_TeamInfo.m_MenuData.m_Texts; }
    size_t GetLiveryCount() const override { return 0; }
    const DB::TeamLivery* GetLivery(size_t) const override { return nullptr; }
    const ZUN::CObjectId& GetVehicle() const override { return m_TeamInfo.m_oVehicle; }
    int32_t GetTeamId() const override { return m_TeamInfo.m_iTeamId; }
    const ZUN::CObjectId& GetId() const override { return m_TeamInfo.m_oHash; }
    virtual const ZUN::CObjectId& GetLogo() const { return m_oLogo; }
    virtual int32_t GetXLastId() const { return m_TeamInfo.m_iXLastId; }

    // Keeps at most 16 characters and shows them as the team's name.
    void SetName(std::u16string_view name);
    // Shows the stored name again (the display name is not saved).
    void RefreshText();
    void SetLogo(const ZUN::CObjectId& id) { m_oLogo = id; }

    char16_t m_szTeamName[kNameLength] = {};
    ZUN::TString m_szTextureSet;
    ZUN::CObjectId m_oLogo;
    TeamData m_TeamInfo;

    ZUN_METADATA_DECLARE(DynamicTeam);
};

} // namespace GameData
