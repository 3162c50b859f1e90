// Reading CareerStageObjective.
#include "libs/db/career/CareerStageObjective.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

void CareerCarDamage::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oCarPart, element, u"CarPart");
    ReadCareerIntAttribute(&m_iCarDamage, element, u"CarDamage");
}

// The array holds raw pointers that this object owns, so they are freed here. The class cannot be
// copied, since two copies would free the same records.
CareerStageObjective::~CareerStageObjective() { DestroyCareerRecords(m_aCarDamage); }

void CareerStageObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    // Each reader's result is kept beside its value, so a position left at its default of 100 can
    // be told from one the element gave.
    m_bHasNumberOfGreenSectors = ReadCareerIntAttribute(&m_iNumberOfGreenSectors, element, u"NumberOfGreenSectors");
    m_bHasDriverToBeatLevel = ReadCareerIntAttribute(&m_iDriverToBeatLevel, element, u"DriverToBeatLevel");
    m_bHasPosition = ReadCareerIntAttribute(&m_iPosition, element, u"Position");
    m_bHasDontUseRewind = ReadCareerBoolAttribute(&m_bDontUseRewind, element, u"DontUseRewind");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (!XmlIsExactly(c, u"CarDamage")) return;
        AppendNewRecord(m_aCarDamage, c);
        // Records that the element was present, whatever the append above did.
        m_bCarDamageGiven = true;
    });
}

} // namespace DB
