// Reading CareerObjectivesGroup.
#include "libs/db/career/CareerObjectivesGroup.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

// Fills an objectives group from its XML element and, as owner of the level records it appended,
// frees them when the group dies.
CareerObjectivesGroup::~CareerObjectivesGroup() { DestroyCareerRecords(m_aLevels); }

void CareerObjectivesGroup::LoadFromXml(const CXR_XmlElement* element)
{
    // The stage count is tried when the rally count is absent or not a whole number; with neither,
    // m_iNumber stays 0.
    if (!ReadCareerIntAttribute(&m_iNumber, element, u"NumberOfRallies"))
        ReadCareerIntAttribute(&m_iNumber, element, u"NumberOfStages");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"ObjectiveLevel")) AppendNewRecord(m_aLevels, c);
    });
}

} // namespace DB
