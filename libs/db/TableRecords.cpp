// Readers of the small database tables.
#include "libs/db/TableRecords.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

// Fills the small table records from their XML elements. A keyed record takes its id from an
// attribute, then walks its child elements and offers each one to readers that act on a matching
// name. Children with other names are skipped, and a field whose child is absent keeps its default
// from the header. Button lists and random object types own the entries they append, so their
// destructors free them.
void PointsTable::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlReadIntIfNamed(&m_iRetirePoints, c, u"RetirePoints") ||
            XmlReadIntIfNamed(&m_iDefaultPoints, c, u"DefaultPoints"))
            return;
        if (XmlIsExactly(c, u"Item")) m_aItems.PushBack(c->GetInt(0));
    });
}

int32_t PointsTable::GetItemAt(uint32_t p, uint32_t* index) const
{
    bool inside = p < m_aItems.Count();
    // The index tells a stored -1 from a miss: with items 10 and -1, p = 1 gives -1 and index 1,
    // while p = 5 gives -1 and index 2.
    if (index) *index = inside ? p : uint32_t(m_aItems.Count());
    return inside ? m_aItems[p] : -1;
}

int32_t PointsTable::GetPointsForPosition(uint32_t p) const
{
    // A position past the items and a stored -1 both arrive here as -1. With items 10, 8, -1 and a
    // default of 1, position 1 gives 8, while positions 2 and 7 give 1.
    int32_t points = GetItemAt(p);
    return points != -1 ? points : m_iDefaultPoints;
}

void PlayerConfig::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The chain stops at the first reader that returns true; its final value is not used.
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadIntIfNamed(&m_iNumber, c, u"Number") ||
            XmlReadStringIfNamed(&m_szIcon, c, u"Icon") || XmlReadFloatIfNamed(&m_fRColor, c, u"RColor") ||
            XmlReadFloatIfNamed(&m_fGColor, c, u"GColor") || XmlReadFloatIfNamed(&m_fBColor, c, u"BColor") ||
            XmlReadFloatIfNamed(&m_fAColor, c, u"AColor");
    });
}

void FilterGroup::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlReadTextEntryIfNamed(&m_Name, c, u"Name"); });
}

void GameManualPage::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlReadStringIfNamed(&m_szPageDDS, c, u"PageDDS"); });
}

void Button::LoadFromXml(const CXR_XmlElement* element)
{
    // A button has no key and is held only by its list. Its state stays "DEFAULT" unless the
    // element gives one.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadStringIfNamed(&m_szName, c, u"Name") || XmlReadTextEntryIfNamed(&m_Text, c, u"Text") ||
            XmlReadStringIfNamed(&m_szImage, c, u"Image") || XmlReadStringIfNamed(&m_szResponse, c, u"Response") ||
            XmlReadBoolIfNamed(&m_bVisible, c, u"Visible") || XmlReadStringIfNamed(&m_szState, c, u"State") ||
            XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadTextEntryIfNamed(&m_LongDescription, c, u"LongDescription");
    });
}

ButtonList::~ButtonList()
{
    // The array holds raw pointers, so the buttons must be freed one by one.
    for (Button* b : m_aButtons) MemDeleteObject(b);
}

void ButtonList::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"Button")) AppendNewRecord(m_aButtons, c);
    });
}

void RandomObjectEntry::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oObject, element, u"Object");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadFloatIfNamed(&m_fProbability, c, u"Probability") || XmlReadBoolIfNamed(&m_bDefault, c, u"Default");
    });
}

RandomObjectType::~RandomObjectType()
{
    for (RandomObjectEntry* e : m_aItems) MemDeleteObject(e);
}

void RandomObjectType::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"Item")) AppendNewRecord(m_aItems, c);
    });
}

} // namespace DB
