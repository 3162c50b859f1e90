// Reading CareerTournamentObjective.
#include "libs/db/career/CareerTournamentObjective.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

void CareerTournamentObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    // The reader's result is dropped here, so an objective left at the default 1 looks like one
    // given as 1.
    ReadCareerIntAttribute(&m_iSStagesToWin, element, u"SStagesToWin");
}

} // namespace DB
