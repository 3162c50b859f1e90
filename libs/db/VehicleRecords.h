// The cars and what describes them: vehicles ("DB_Vehicles.xml"), their audio kits,
// manufacturers, tyres and tyre makers, the tyre a maker fits on each rally, the
// properties the car pages compare, and the lists of cars an event allows.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

// Holds the car data as plain records that fill themselves from an XML element through LoadFromXml
// and name themselves through GetId. Records refer to one another by CObjectId instead of by
// pointer, as a Vehicle does to its manufacturer and audio kit, so a reference has to be looked up
// and may find nothing. The list classes at the end add no behaviour: each binds TDataContentList
// to one record type and passes it an element name. Names shown to the player are kept as text
// entries, an id and a row, not as finished strings.
class Vehicle {
public:
    void LoadFromXml(const CXR_XmlElement* element);
    // Refers to the member itself, so it lives as long as the record and changes if the record is
    // loaded again.
    const ZUN::CObjectId& GetId() const { return m_oId; }

    // The engine-speed range of the cockpit gauge and the matching needle angles.
    struct Cockpit {
        int32_t m_iFloorRPM = 0;
        // Without a Cockpit element all four values stay 0. Code that divides by the range from
        // floor to maximum has to allow for a range of 0.
        int32_t m_iMaxRPM = 0;
        int32_t m_iFloorAngle = 0;
        int32_t m_iMaxAngle = 0;
    };

    ZUN::CObjectId m_oId;
    int32_t m_iXLastId = 0;
    ZUN::CObjectId m_oCategory;
    TextLib::TextEntry m_Texts;
    ZUN::CObjectId m_oManufacturer;
    // Like the other strings read here, cut to 1023 characters of the source text.
    ZUN::TString m_szIcon;
    ZUN::CObjectId m_oAudioKit;
    ZUN::TString m_szGaugeName;
    // A value that is not finite is refused by the reader, so this float and those below stay
    // finite after loading.
    float m_fChangePoint = 0.0f;
    Cockpit m_Cockpit;
    ZUN::CObjectId m_oBoxSettings;
    // The id made from the element's text; loading does not check that a record with this id
    // exists.
    ZUN::CObjectId m_oStatisticsRefVehicle;
    // The integers are stored as read, with no range check, so a negative number in the data
    // arrives here unchanged.
    int32_t m_iPowerCV = 0;
    int32_t m_iPowerRPM = 0;
    int32_t m_iTorqueNm = 0;
    int32_t m_iTorqueRPM = 0;
    float m_fWeight = 0.0f;
    TextLib::TextEntry m_Traction;
    int32_t m_iDisplacementCC = 0;
    ZUN::TString m_szDisplacementTYPE;
    int32_t m_iTransmissionSpeeds = 0;
    TextLib::TextEntry m_TransmissionMode;
    int32_t m_iProductionYear = 0;
    float m_fOverall = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fHandling = 0.0f;
};

struct AudioKit {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::TString m_szScriptBinding;
    // Made from the element's text; an element without text leaves the id as it was.
    ZUN::CObjectId m_oEngineIgnition;
};

struct VehicleProperty {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Description;
    TextLib::TextEntry m_LeftDescription;
    TextLib::TextEntry m_RightDescription;
    TextLib::TextEntry m_ShortLeftDescription;
    TextLib::TextEntry m_ShortRightDescription;
};

struct Manufacturer {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    ZUN::TString m_szBrandTextureName;
    ZUN::TString m_szBrandTextureNamePic;
    ZUN::TString m_szBrandTextureNamePicLeft;
    ZUN::TString m_szBrandTextureNameBig;
    ZUN::TString m_szCategorySelectionIcon;
};

struct Tyre {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Description;
    ZUN::TString m_szIcon;
};

struct TyreManufacturer {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::TString m_szIcon;
};

// The tyre a maker fits on one rally; keyed by nothing but its three ids.
struct TyreAssignment {
    void LoadFromXml(const CXR_XmlElement* element);
    // Answers the maker alone, so the id is not unique: a maker with tyres on two rallies has two
    // records with the same id. Finding one assignment also needs m_oRallyKey to be compared.
    const ZUN::CObjectId& GetId() const { return m_oManufacturerKey; }
    ZUN::CObjectId m_oManufacturerKey;
    ZUN::CObjectId m_oRallyKey;
    ZUN::CObjectId m_oTyreKey;
};

// One car an event allows.
struct VehicleEntry {
    void LoadFromXml(const CXR_XmlElement* element);
    // The entry has no id of its own and answers that of the car it allows, so it can be matched
    // directly against Vehicle::GetId.
    const ZUN::CObjectId& GetId() const { return m_oVehicle; }
    ZUN::CObjectId m_oVehicle;
};

class VehicleList : public TDataContentList<Vehicle> {
public:
    VehicleList() : TDataContentList(u"Vehicle") {}
};
class AudioKitList : public TDataContentList<AudioKit> {
public:
    AudioKitList() : TDataContentList(u"AudioKit") {}
};
class VehiclePropertyList : public TDataContentList<VehicleProperty> {
public:
    // The element name is Property, shorter than the record's type name; it has to agree with the
    // data, not with the class.
    VehiclePropertyList() : TDataContentList(u"Property") {}
};
class ManufacturerList : public TDataContentList<Manufacturer> {
public:
    ManufacturerList() : TDataContentList(u"Manufacturer") {}
};
class TyreList : public TDataContentList<Tyre> {
public:
    TyreList() : TDataContentList(u"Tyre") {}
};
class TyreManufacturerList : public TDataContentList<TyreManufacturer> {
public:
    TyreManufacturerList() : TDataContentList(u"TyreManufacturer") {}
};
class TyreAssignmentList : public TDataContentList<TyreAssignment> {
public:
    TyreAssignmentList() : TDataContentList(u"TyreAssignment") {}
};
class AllowedVehicles : public TDataContentList<VehicleEntry> {
public:
    // The same element name as in VehicleList, but another record: here the element carries a
    // Vehicle attribute with the car's id, while there it holds the full description.
    AllowedVehicles() : TDataContentList(u"Vehicle") {}
};

} // namespace DB
