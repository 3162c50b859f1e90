// Reading a style of "DB_GameStyles.xml".
#include "libs/db/GameStyle.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

// Fills a stock style from its XML element: the key comes from an attribute, everything else from
// child elements in any order.
void GameStyle::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The chain stops at the first reader that recognises the child's name, so a new field
        // needs one more link here. Fields whose child is absent keep their values, and unknown
        // children are ignored. m_bEmpty is not set here, so it says nothing about a stock style.
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadStringIfNamed(&m_szPreview, c, u"Preview") ||
            XmlReadIntIfNamed(&m_iBrakeAssistance, c, u"BrakeAssistance") ||
            XmlReadBoolIfNamed(&m_bBrakeHelp, c, u"BrakeHelp") ||
            XmlReadBoolIfNamed(&m_bTractionHelp, c, u"TractionHelp") || XmlReadBoolIfNamed(&m_bESC, c, u"ESC") ||
            XmlReadIntIfNamed(&m_iRewindEffect, c, u"RewindEffect") ||
            XmlReadBoolIfNamed(&m_bAutomaticTransmission, c, u"AutomaticTransmission") ||
            XmlReadIntIfNamed(&m_iOpponentsLevel, c, u"OpponentsLevel") ||
            XmlReadIntIfNamed(&m_iCameraIndex, c, u"CameraIndex") ||
            XmlReadIntIfNamed(&m_iDirectionalAssistance, c, u"DirectionalAssistance") ||
            XmlReadIdIfNamed(&m_oDamageMultiplier, c, u"DamageMultiplier") ||
            XmlReadBoolIfNamed(&m_bLookToApex, c, u"LookToApex");
    });
}

} // namespace DB
