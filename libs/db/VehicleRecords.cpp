// Readers of the car records.
#include "libs/db/VehicleRecords.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

// Fills the car records from their XML elements. A reader takes the record's ids from attributes
// and then, where the record has more fields, walks the child elements and offers each one to a
// chain of field readers joined by ||. The first reader that answers true ends the chain, so the
// order of elements in the document does not matter, and a repeated element overwrites the earlier
// value. A field whose element is absent keeps what it held, which in a fresh record is the
// default from the header.
void Vehicle::LoadFromXml(const CXR_XmlElement* element)
{
    // The result is dropped: without the attribute the record keeps its present id and its
    // children are still read.
    XmlReadIdAttribute(&m_oId, element, u"key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The gauge values sit one level deeper, so this child needs a loop of its own and cannot
        // go through the flat chain below.
        if (XmlIsNamed(c, u"Cockpit")) {
            ForEachChildElement(c, [&](const CXR_XmlElement* g) {
                XmlReadIntIfNamed(&m_Cockpit.m_iFloorRPM, g, u"FloorRPM") ||
                    XmlReadIntIfNamed(&m_Cockpit.m_iMaxRPM, g, u"MaxRPM") ||
                    XmlReadIntIfNamed(&m_Cockpit.m_iFloorAngle, g, u"FloorAngle") ||
                    XmlReadIntIfNamed(&m_Cockpit.m_iMaxAngle, g, u"MaxAngle");
            });
            // Leaves the lambda for this child alone; the outer loop goes on with the next
            // sibling.
            return;
        }
        // The value of the whole expression is unused; || serves to stop at the first taker. An id
        // or string element without text answers false even when its name fits, so it runs on
        // through the remaining names, matches none and changes nothing.
        XmlReadIntIfNamed(&m_iXLastId, c, u"XLastId") || XmlReadIdIfNamed(&m_oCategory, c, u"Category") ||
            XmlReadTextEntryIfNamed(&m_Texts, c, u"Texts") || XmlReadIdIfNamed(&m_oManufacturer, c, u"Manufacturer") ||
            XmlReadStringIfNamed(&m_szIcon, c, u"Icon") || XmlReadIdIfNamed(&m_oAudioKit, c, u"AudioKit") ||
            XmlReadStringIfNamed(&m_szGaugeName, c, u"GaugeName") ||
            XmlReadFloatIfNamed(&m_fChangePoint, c, u"ChangePoint") ||
            XmlReadIdIfNamed(&m_oBoxSettings, c, u"BoxSettings") ||
            XmlReadIdIfNamed(&m_oStatisticsRefVehicle, c, u"StatisticsRefVehicle") ||
            XmlReadIntIfNamed(&m_iPowerCV, c, u"PowerCV") || XmlReadIntIfNamed(&m_iPowerRPM, c, u"PowerRPM") ||
            XmlReadIntIfNamed(&m_iTorqueNm, c, u"TorqueNm") || XmlReadIntIfNamed(&m_iTorqueRPM, c, u"TorqueRPM") ||
            XmlReadFloatIfNamed(&m_fWeight, c, u"Weight") || XmlReadTextEntryIfNamed(&m_Traction, c, u"Traction") ||
            XmlReadIntIfNamed(&m_iDisplacementCC, c, u"DisplacementCC") ||
            XmlReadStringIfNamed(&m_szDisplacementTYPE, c, u"DisplacementTYPE") ||
            XmlReadIntIfNamed(&m_iTransmissionSpeeds, c, u"TransmissionSpeeds") ||
            XmlReadTextEntryIfNamed(&m_TransmissionMode, c, u"TransmissionMode") ||
            XmlReadIntIfNamed(&m_iProductionYear, c, u"ProductionYear") ||
            XmlReadFloatIfNamed(&m_fOverall, c, u"Overall") || XmlReadFloatIfNamed(&m_fMaxSpeed, c, u"MaxSpeed") ||
            XmlReadFloatIfNamed(&m_fAcceleration, c, u"Acceleration") ||
            XmlReadFloatIfNamed(&m_fHandling, c, u"Handling");
    });
}

void AudioKit::LoadFromXml(const CXR_XmlElement* element)
{
    // The attribute is spelled Key here and in Manufacturer, but key in Vehicle, VehicleProperty,
    // Tyre and TyreManufacturer.
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadStringIfNamed(&m_szScriptBinding, c, u"ScriptBinding") ||
            XmlReadIdIfNamed(&m_oEngineIgnition, c, u"EngineIgnition");
    });
}

void VehicleProperty::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Text entries are taken from attributes of the child, not from its text, so a matching
        // element ends the chain even when it is empty.
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadTextEntryIfNamed(&m_LeftDescription, c, u"LeftDescription") ||
            XmlReadTextEntryIfNamed(&m_RightDescription, c, u"RightDescription") ||
            XmlReadTextEntryIfNamed(&m_ShortLeftDescription, c, u"ShortLeftDescription") ||
            XmlReadTextEntryIfNamed(&m_ShortRightDescription, c, u"ShortRightDescription");
    });
}

void Manufacturer::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Names are compared to their end, so the shared prefix does no harm: BrandTextureName
        // against BrandTextureNamePic differs at index 16, where one ends and the other has a P.
        // The readers may therefore stand in any order.
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") ||
            XmlReadStringIfNamed(&m_szBrandTextureName, c, u"BrandTextureName") ||
            XmlReadStringIfNamed(&m_szBrandTextureNamePic, c, u"BrandTextureNamePic") ||
            XmlReadStringIfNamed(&m_szBrandTextureNamePicLeft, c, u"BrandTextureNamePicLeft") ||
            XmlReadStringIfNamed(&m_szBrandTextureNameBig, c, u"BrandTextureNameBig") ||
            XmlReadStringIfNamed(&m_szCategorySelectionIcon, c, u"CategorySelectionIcon");
    });
}

void Tyre::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Description, c, u"Description") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon");
    });
}

void TyreManufacturer::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlReadStringIfNamed(&m_szIcon, c, u"Icon"); });
}

void TyreAssignment::LoadFromXml(const CXR_XmlElement* element)
{
    // The three ids are read independently: if one attribute is absent, that id keeps its value
    // and the other two are still stored.
    XmlReadIdAttribute(&m_oManufacturerKey, element, u"ManufacturerKey");
    XmlReadIdAttribute(&m_oRallyKey, element, u"RallyKey");
    XmlReadIdAttribute(&m_oTyreKey, element, u"TyreKey");
}

// Stores just the id of the car; the entry holds no pointer to a Vehicle record.
void VehicleEntry::LoadFromXml(const CXR_XmlElement* element) { XmlReadIdAttribute(&m_oVehicle, element, u"Vehicle"); }

} // namespace DB
