// Reading the presets of "DB_IdealSettings.xml", and the parameter searches every preset
// shares.
#include "libs/db/IdealSettings.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

// Fills the key from the element's own attribute and the value from its children. Each child is
// offered to the reader, so a preset without a "Value" child keeps the 0 the record starts with.
void IdealSettingPair::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oKey, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlReadIntIfNamed(&m_iValue, c, u"Value"); });
}

// A result of 0 stands both for a match in the first place and for no match; FindSetting tells the
// two apart by its null.
size_t IIdealSettings::IndexOfSetting(const ZUN::CObjectId& id) const
{
    for (size_t i = 0; i < GetSettingCount(); ++i)
        if (const IIdealSettingPair* p = GetSetting(i); p && p->GetKey().IsEqual(id)) return i;
    return 0;
}

const IIdealSettingPair* IIdealSettings::FindSetting(const ZUN::CObjectId& id) const
{
    for (size_t i = 0; i < GetSettingCount(); ++i)
        if (const IIdealSettingPair* p = GetSetting(i); p && p->GetKey().IsEqual(id)) return p;
    return nullptr;
}

IdealSettings::~IdealSettings()
{
    // The array holds bare pointers, so its own destructor would not free the records that
    // AppendNewRecord made.
    for (IdealSettingPair*& p : m_aSettings) {
        MemDeleteObject(p);
        p = nullptr;
    }
}

void IdealSettings::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The reader that recognises the child ends the chain, so a "Name" is never offered as a
        // description or as a pair.
        if (XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Description, c, u"Description"))
            return;
        if (XmlIsExactly(c, u"IdealSettingPair")) AppendNewRecord(m_aSettings, c);
    });
}

} // namespace DB
