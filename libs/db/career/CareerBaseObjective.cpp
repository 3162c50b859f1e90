// Reading CareerBaseObjective.
#include "libs/db/career/CareerBaseObjective.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

// Takes the objective's id from the Key attribute, the part that derived readers share.
void CareerBaseObjective::LoadFromXml(const CXR_XmlElement* element) { XmlReadIdAttribute(&m_oId, element, u"Key"); }

} // namespace DB
