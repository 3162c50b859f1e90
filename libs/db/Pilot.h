// The game's drivers, read from "DB_Pilots.xml". Menus, races and results reach a driver
// through IPilot, which the player's own drivers implement as well.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

// Apart from LoadFromXml the interface only reads. Ids, texts and strings come back as references;
// in Pilot these point at the driver's own members, so they must not outlive the driver.
class IPilot {
public:
    // Virtual so that deleting a driver through an IPilot pointer runs the destructor of its real
    // class.
    virtual ~IPilot() = default;
    // Fills the object from one driver's element.
    virtual void LoadFromXml(const CXR_XmlElement* element) = 0;
    virtual const ZUN::CObjectId& GetTyreManufacturer() const = 0;
    // The co-driver has no object of its own: names, nation and this flag are plain values of the
    // driver.
    virtual bool IsCodriverMan() const = 0;
    virtual const ZUN::CObjectId& GetCodriverNation() const = 0;
    virtual const TextLib::TextEntry& GetCodriverShortName() const = 0;
    virtual const TextLib::TextEntry& GetCodriverCompleteName() const = 0;
    virtual bool IsMan() const = 0;
    virtual int32_t GetNumber() const = 0;
    virtual const ZUN::CObjectId& GetNation() const = 0;
    virtual const ZUN::TString& GetCarBigRight() const = 0;
    virtual const ZUN::TString& GetCarBigLeft() const = 0;
    virtual const ZUN::TString& GetCarIcon() const = 0;
    virtual const ZUN::TString& GetPicture() const = 0;
    virtual const TextLib::TextEntry& GetTrivia() const = 0;
    virtual const TextLib::TextEntry& GetShortName() const = 0;
    virtual const TextLib::TextEntry& GetCompleteName() const = 0;
    // The driver's team.
    virtual const ZUN::CObjectId& GetTeam() const = 0;
    virtual int32_t GetXLastId() const = 0;
    virtual const ZUN::CObjectId& GetId() const = 0;
};

// A driver of the database.
class Pilot : public IPilot {
public:
    void LoadFromXml(const CXR_XmlElement* element) override;
    const ZUN::CObjectId& GetTyreManufacturer() const override { return m_oTyreManufacturer; }
    bool IsCodriverMan() const override { return m_bCodriverIsMan; }
    const ZUN::CObjectId& GetCodriverNation() const override { return m_oCodriverNation; }
    const TextLib::TextEntry& GetCodriverShortName() const override { return m_CodriverShortName; }
    const TextLib::TextEntry& GetCodriverCompleteName() const override { return m_CodriverCompleteName; }
    bool IsMan() const override { return m_bIsMan; }
    int32_t GetNumber() const override { return m_iNumber; }
    const ZUN::CObjectId& GetNation() const override { return m_oNation; }
    const ZUN::TString& GetCarBigRight() const override { return m_szCarBigRight; }
    const ZUN::TString& GetCarBigLeft() const override { return m_szCarBigLeft; }
    const ZUN::TString& GetCarIcon() const override { return m_szCarIcon; }
    const ZUN::TString& GetPicture() const override { return m_szPicture; }
    const TextLib::TextEntry& GetTrivia() const override { return m_Trivia; }
    const TextLib::TextEntry& GetShortName() const override { return m_ShortName; }
    const TextLib::TextEntry& GetCompleteName() const override { return m_CompleteName; }
    const ZUN::CObjectId& GetTeam() const override { return m_oTeam; }
    int32_t GetXLastId() const override { return m_iXLastId; }
    const ZUN::CObjectId& GetId() const override { return m_oId; }

    // Read from the element's "Key" attribute, while the other fields come from child elements.
    ZUN::CObjectId m_oId;
    int32_t m_iXLastId = 0;
    // A driver the data gives no team drives for this placeholder team.
    ZUN::CObjectId m_oTeam{"FakeTeam"};
    TextLib::TextEntry m_CompleteName;
    TextLib::TextEntry m_ShortName;
    TextLib::TextEntry m_Trivia;
    // The picture and car strings stay empty when the data has no element for them.
    ZUN::TString m_szPicture;
    ZUN::TString m_szCarIcon;
    ZUN::TString m_szCarBigLeft;
    ZUN::TString m_szCarBigRight;
    // Has no named default, unlike the team: without a "Nation" element it stays a default-made
    // id.
    ZUN::CObjectId m_oNation;
    // 0 also stands for a driver whose data gives no number.
    int32_t m_iNumber = 0;
    bool m_bIsMan = true;
    TextLib::TextEntry m_CodriverCompleteName;
    TextLib::TextEntry m_CodriverShortName;
    ZUN::CObjectId m_oCodriverNation;
    // True even when the data names no co-driver, so this flag does not tell whether there is one.
    bool m_bCodriverIsMan = true;
    ZUN::CObjectId m_oTyreManufacturer;
};

// Adds nothing to the base list but the record type and the name passed to it; each record is read
// by Pilot::LoadFromXml.
class PilotList : public TDataContentList<Pilot> {
public:
    PilotList() : TDataContentList(u"Pilot") {}
};

} // namespace DB
