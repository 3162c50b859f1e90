// Reading CareerRallyObjective.
#include "libs/db/career/CareerRallyObjective.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

// Adds a rally's three optional goals to what the base objective reads, each with a flag telling
// whether the file gave it.
void CareerRallyObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    // The flag separates a given value from the default: without "PositionToReach" the position
    // stays 25 and its flag is false.
    m_bHasStagesToWin = ReadCareerIntAttribute(&m_iStagesToWin, element, u"StagesToWin");
    m_bHasPositionToReach = ReadCareerIntAttribute(&m_iPositionToReach, element, u"PositionToReach");
    m_bHasTimeToBeat = ReadCareerFloatAttribute(&m_fTimeToBeat, element, u"TimeToBeat");
}

} // namespace DB
