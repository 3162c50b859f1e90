// Reading a preset of "DB_PhotoAfxPresets.xml".
#include "libs/db/PhotoAfxPreset.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

// Only children present in the element write a field, so a missing one leaves the value already
// there, which is 0 for the numbers of a fresh object. m_bEmpty is not touched.
void PhotoAfxPreset::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The chain stops at the first reader that recognises the child, so one child fills at
        // most one field and an unknown name falls through unused.
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadIntIfNamed(&m_iContrast, c, u"Contrast") ||
            XmlReadIntIfNamed(&m_iSaturation, c, u"Saturation") ||
            XmlReadIntIfNamed(&m_iColorSetting, c, u"ColorSetting") ||
            XmlReadIntIfNamed(&m_iVignetting, c, u"Vignetting") || XmlReadIntIfNamed(&m_iGamma, c, u"Gamma") ||
            XmlReadIntIfNamed(&m_iMotionBlur, c, u"MotionBlur") || XmlReadIntIfNamed(&m_iExposition, c, u"Exposition") ||
            XmlReadIntIfNamed(&m_iCustomValue1, c, u"CustomValue1") ||
            XmlReadIntIfNamed(&m_iCustomValue2, c, u"CustomValue2") ||
            XmlReadIntIfNamed(&m_iCustomValue3, c, u"CustomValue3") ||
            XmlReadIntIfNamed(&m_iCustomValue4, c, u"CustomValue4") ||
            XmlReadIntIfNamed(&m_iCustomValue5, c, u"CustomValue5");
    });
}

} // namespace DB
