// Reading CareerChampionshipObjective.
#include "libs/db/career/CareerChampionshipObjective.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

// Reads the id through the base reader, then three optional numbers; each read's result becomes
// the flag that tells a given value from a default such as position 25.
void CareerChampionshipObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    m_bHasPosition = ReadCareerIntAttribute(&m_iPosition, element, u"Position");
    m_bHasPoints = ReadCareerIntAttribute(&m_iPoints, element, u"Points");
    m_bHasRalliesToWin = ReadCareerIntAttribute(&m_iRalliesToWin, element, u"RalliesToWin");
}

} // namespace DB
