// Game styles: named bundles of driving aids and difficulty the player picks as a whole.
// The stock ones come from "DB_GameStyles.xml"; the player keeps his own in the game data.
// Both kinds share one layout, so menus and race set-up read either the same way.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

class IGameStyle {
public:
    virtual ~IGameStyle() = default;
    virtual void LoadFromXml(const CXR_XmlElement* element) = 0;
    virtual bool IsLookToApex() const = 0;
    // The key of an entry of the game configuration's damage multipliers.
    virtual const ZUN::CObjectId& GetDamageMultiplier() const = 0;
    virtual int32_t GetDirectionalAssistance() const = 0;
    virtual int32_t GetOpponentsLevel() const = 0;
    virtual bool IsAutomaticTransmission() const = 0;
    virtual int32_t GetRewindEffect() const = 0;
    virtual bool IsESC() const = 0;
    virtual bool IsTractionHelp() const = 0;
    virtual bool IsBrakeHelp() const = 0;
    virtual int32_t GetBrakeAssistance() const = 0;
    virtual const ZUN::TString& GetPreview() const = 0;
    virtual const TextLib::TextEntry& GetDescription() const = 0;
    virtual const TextLib::TextEntry& GetName() const = 0;
    virtual const ZUN::CObjectId& GetId() const = 0;
};

// The fields and accessors both kinds of style share. The camera index has no accessor:
// only reflection reaches it.
class GameStyleRecord : public IGameStyle {
public:
    bool IsLookToApex() const override { return m_bLookToApex; }
    const ZUN::CObjectId& GetDamageMultiplier() const override { return m_oDamageMultiplier; }
    int32_t GetDirectionalAssistance() const override { return m_iDirectionalAssistance; }
    int32_t GetOpponentsLevel() const override { return m_iOpponentsLevel; }
    bool IsAutomaticTransmission() const override { return m_bAutomaticTransmission; }
    int32_t GetRewindEffect() const override { return m_iRewindEffect; }
    bool IsESC() const override { return m_bESC; }
    bool IsTractionHelp() const override { return m_bTractionHelp; }
    bool IsBrakeHelp() const override { return m_bBrakeHelp; }
    int32_t GetBrakeAssistance() const override { return m_iBrakeAssistance; }
    const ZUN::TString& GetPreview() const override { return m_szPreview; }
    const TextLib::TextEntry& GetDescription() const override { return m_Description; }
    const TextLib::TextEntry& GetName() const override { return m_Name; }
    const ZUN::CObjectId& GetId() const override { return m_oId; }

    // Whether the player has stored a style in this slot (player styles only).
    bool m_bEmpty = true;
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Description;
    ZUN::TString m_szPreview;
    int32_t m_iBrakeAssistance = 0;
    bool m_bBrakeHelp = false;
    bool m_bTractionHelp = false;
    bool m_bESC = false;
    int32_t m_iRewindEffect = 0;
    bool m_bAutomaticTransmission = false;
    int32_t m_iOpponentsLevel = 0;
    int32_t m_iCameraIndex = 0;
    int32_t m_iDirectionalAssistance = 0;
    ZUN::CObjectId m_oDamageMultiplier;
    bool m_bLookToApex = false;
};

// A stock style of the database.
class GameStyle : public GameStyleRecord {
public:
    void LoadFromXml(const CXR_XmlElement* element) override;
};

class GameStyleList : public TDataContentList<GameStyle> {
public:
    GameStyleList() : TDataContentList(u"GameStyle") {}
};

} // namespace DB
