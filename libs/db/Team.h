// The game's teams, read from "DB_Teams.xml": the team's car and one livery per driver.
// Reached through ITeam, which the player's own teams implement as well.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

// The look of a team's car for one of its drivers.
struct TeamLivery {
    ZUN::CObjectId m_oPilot;
    ZUN::TString m_szIcon;
    // The graphic livery description to use.
    ZUN::CObjectId m_oGFXLivery;

    void LoadFromXml(const CXR_XmlElement* element);
};

class ITeam {
public:
    virtual ~ITeam() = default;
    virtual void LoadFromXml(const CXR_XmlElement* element) = 0;
    virtual const ZUN::TString& GetTextureSet() const = 0;
    virtual const TextLib::TextEntry& GetText() const = 0;
    virtual size_t GetLiveryCount() const = 0;
    // Null when the position is not below the count.
    virtual const TeamLivery* GetLivery(size_t position) const = 0;
    // The team's car.
    virtual const ZUN::CObjectId& GetVehicle() const = 0;
    virtual int32_t GetTeamId() const = 0;
    virtual const ZUN::CObjectId& GetId() const = 0;
};

class Team : public ITeam {
public:
    Team() = default;
    ~Team() override;
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    void LoadFromXml(const CXR_XmlElement* element) override;
    const ZUN::TString& GetTextureSet() const override { return m_szTextureSet; }
    const TextLib::TextEntry& GetText() const override { return m_Text; }
    size_t GetLiveryCount() const override { return m_aLiveries.Count(); }
    const TeamLivery* GetLivery(size_t position) const override
    {
        return position < m_aLiveries.Count() ? m_aLiveries[position] : nullptr;
    }
    const ZUN::CObjectId& GetVehicle() const override { return m_oQELVehicle; }
    int32_t GetTeamId() const override { return m_iTeamId; }
    const ZUN::CObjectId& GetId() const override { return m_oId; }

    ZUN::CObjectId m_oId;
    int32_t m_iTeamId = 0;
    ZUN::CObjectId m_oQELVehicle;
    ZUN::CGrowableArray<TeamLivery*> m_aLiveries;
    TextLib::TextEntry m_Text;
    ZUN::TString m_szTextureSet;
};

class TeamList : public TDataContentList<Team> {
public:
    TeamList() : TDataContentList(u"Team") {}
};

} // namespace DB
