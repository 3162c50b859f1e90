// Reading CareerObjectiveLevel.
#include "libs/db/career/CareerObjectiveLevel.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"
#include "libs/db/career/CareerChampionshipObjective.h"
#include "libs/db/career/CareerRallyObjective.h"
#include "libs/db/career/CareerStageObjective.h"
#include "libs/db/career/CareerTournamentObjective.h"

namespace DB {

namespace {
// A new objective of the class the element names; null for any other name.
CareerBaseObjective* NewObjective(const CXR_XmlElement* element)
{
    // Just these four kinds can stand in a level; a hidden objective's element, for one, gets null
    // here and is skipped by the caller.
    if (XmlIsExactly(element, u"CareerChampionshipObjective")) return MemNew<CareerChampionshipObjective>();
    if (XmlIsExactly(element, u"CareerRallyObjective")) return MemNew<CareerRallyObjective>();
    if (XmlIsExactly(element, u"CareerTournamentObjective")) return MemNew<CareerTournamentObjective>();
    if (XmlIsExactly(element, u"CareerStageObjective")) return MemNew<CareerStageObjective>();
    return nullptr;
}
} // namespace

// The level owns the objectives it points to, which is why its copy operations are deleted.
CareerObjectiveLevel::~CareerObjectiveLevel() { DestroyCareerRecords(m_aObjectives); }

void CareerObjectiveLevel::LoadFromXml(const CXR_XmlElement* element)
{
    ReadCareerIntAttribute(&m_iLevelValue, element, u"LevelValue");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        CareerBaseObjective* objective = NewObjective(c);
        // This check must come before the virtual call below; it passes over children that name no
        // objective.
        if (!objective) return;
        objective->LoadFromXml(c);
        // The array takes ownership only when PushBack succeeds. On failure nothing else holds the
        // pointer, so it is deleted here.
        if (!m_aObjectives.PushBack(objective)) MemDeleteObject(objective);
    });
}

} // namespace DB
