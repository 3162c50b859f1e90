// Reading a driver of "DB_Pilots.xml".
#include "libs/db/Pilot.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

// Fields without a matching child keep their value. In a fresh object a missing "Team" therefore
// leaves "FakeTeam", and a missing "IsMan" or "CodriverIsMan" leaves true.
void Pilot::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The order of the readers does not matter for the result as their names all differ; the
        // chain merely ends at the first match. A new field needs its own reader here, or its
        // element is passed over in silence.
        XmlReadIntIfNamed(&m_iXLastId, c, u"XLastId") || XmlReadIdIfNamed(&m_oTeam, c, u"Team") ||
            XmlReadTextEntryIfNamed(&m_CompleteName, c, u"CompleteName") ||
            XmlReadTextEntryIfNamed(&m_ShortName, c, u"ShortName") || XmlReadTextEntryIfNamed(&m_Trivia, c, u"Trivia") ||
            XmlReadStringIfNamed(&m_szPicture, c, u"Picture") || XmlReadStringIfNamed(&m_szCarIcon, c, u"CarIcon") ||
            XmlReadStringIfNamed(&m_szCarBigLeft, c, u"CarBigLeft") ||
            XmlReadStringIfNamed(&m_szCarBigRight, c, u"CarBigRight") || XmlReadIdIfNamed(&m_oNation, c, u"Nation") ||
            XmlReadIntIfNamed(&m_iNumber, c, u"Number") || XmlReadBoolIfNamed(&m_bIsMan, c, u"IsMan") ||
            XmlReadTextEntryIfNamed(&m_CodriverCompleteName, c, u"CodriverCompleteName") ||
            XmlReadTextEntryIfNamed(&m_CodriverShortName, c, u"CodriverShortName") ||
            XmlReadIdIfNamed(&m_oCodriverNation, c, u"CodriverNation") ||
            XmlReadBoolIfNamed(&m_bCodriverIsMan, c, u"CodriverIsMan") ||
            XmlReadIdIfNamed(&m_oTyreManufacturer, c, u"TyreManufacturer");
    });
}

} // namespace DB
