// The career shop and the player's team: cars the career sells, paint colours, liveries,
// sponsors and their levels, team logos, the driver numbers on offer and the championship
// teams the player can join.
#pragma once
#include <cstdint>

#include "libs/db/IDataContentList.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

// The value a car starts with for one upgrade.
struct CareerUpgradeValue {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oUpgrade;
    int32_t m_iValue = 0;
};

class CareerVehicle {
public:
    CareerVehicle() = default;
    ~CareerVehicle();
    CareerVehicle(const CareerVehicle&) = delete;
    CareerVehicle& operator=(const CareerVehicle&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    // Token i the record depends on; the shared empty id past the end.
    const ZUN::CObjectId& GetTokenDependencyAt(size_t i) const
    {
        return i < m_aTokenDependency.Count() ? m_aTokenDependency[i] : GetSharedEmptyId();
    }

    ZUN::CObjectId m_oId;
    // The car's record in the vehicle list.
    ZUN::CObjectId m_oVehicleKey;
    // Price in credits.
    int32_t m_iPrize = 0;
    int32_t m_iMinimumReputation = 0;
    ZUN::CObjectId m_oCategory;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aTokenDependency;
    ZUN::CGrowableArray<CareerUpgradeValue*> m_aDefaultUpgradeValue;
    ZUN::TString m_szPreview;
    ZUN::TString m_szIcon;
    TextLib::TextEntry m_CustomUnlockCondition;
};

struct CareerColor {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    // The four channels as one colour, 0xAARRGGBB (each channel's low byte).
    uint32_t GetArgb() const
    {
        return (uint32_t(m_iA & 0xFF) << 24) | (uint32_t(m_iR & 0xFF) << 16) | (uint32_t(m_iG & 0xFF) << 8) |
               uint32_t(m_iB & 0xFF);
    }
    // Token i the record depends on; the shared empty id past the end.
    const ZUN::CObjectId& GetTokenDependencyAt(size_t i) const
    {
        return i < m_aTokenDependency.Count() ? m_aTokenDependency[i] : GetSharedEmptyId();
    }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    int32_t m_iA = 0;
    int32_t m_iR = 0;
    int32_t m_iG = 0;
    int32_t m_iB = 0;
    int32_t m_iPrize = 0;
    int32_t m_iMinimumReputation = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aTokenDependency;
    ZUN::TString m_szIcon;
    TextLib::TextEntry m_CustomUnlockCondition;
};

struct CareerLivery {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    // Token i the record depends on; the shared empty id past the end.
    const ZUN::CObjectId& GetTokenDependencyAt(size_t i) const
    {
        return i < m_aTokenDependency.Count() ? m_aTokenDependency[i] : GetSharedEmptyId();
    }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    int32_t m_iPrize = 0;
    int32_t m_iMinimumReputation = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aTokenDependency;
    ZUN::TString m_szIcon;
    ZUN::TString m_szSmallIcon;
    // How many paint colours the livery takes.
    int32_t m_iNumberOfPaints = 0;
    TextLib::TextEntry m_CustomUnlockCondition;
};

struct CareerSponsor {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    // Token i the record depends on; the shared empty id past the end.
    const ZUN::CObjectId& GetTokenDependencyAt(size_t i) const
    {
        return i < m_aTokenDependency.Count() ? m_aTokenDependency[i] : GetSharedEmptyId();
    }
    // Hidden objective i of the sponsor; the shared empty id past the end.
    const ZUN::CObjectId& GetHiddenObjectiveAt(size_t i) const
    {
        return i < m_aHiddenObjectives.Count() ? m_aHiddenObjectives[i] : GetSharedEmptyId();
    }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    ZUN::TString m_szIcon;
    ZUN::TString m_szImage;
    bool m_bSimultaneous = false;
    float m_fXpMultiplier = 1.0f;
    int32_t m_iMinimumPR = 0;
    int32_t m_iResearchTime = 0;
    // The sponsor level the sponsor starts at.
    int32_t m_iInitialLevel = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aTokenDependency;
    // Hidden objectives that belong to the sponsor.
    ZUN::CGrowableArray<ZUN::CObjectId> m_aHiddenObjectives;
    bool m_bHasRallyFansAwards = false;
};

// A sponsor level and the experience it takes.
struct CareerSponsorLevel {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return GetSharedEmptyId(); }
    int32_t m_iLevel = 0;
    int32_t m_iXP = 0;
};

struct CareerTeamLogo {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    ZUN::TString m_szImage;
};

// A race number the player may choose.
struct CareerDriverNumber {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return GetSharedEmptyId(); }
    int32_t m_iNumber = 0;
};

// A championship team the player can join.
struct CareerQELTeamInfo {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    // The team's car, a career vehicle.
    ZUN::CObjectId m_oVehicle;
    ZUN::CObjectId m_oSponsor;
    ZUN::TString m_szLogo;
    int32_t m_iMinimumReputation = 0;
    int32_t m_iMinimumRespect = 0;
};

} // namespace DB
