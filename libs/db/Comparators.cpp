/*
 * Orders pairs of ids for sorting by looking both up in the queried database, and answers false
 * when there is none.
 */
#include "libs/db/Comparators.h"

#include "libs/db/Database.h"
#include "libs/db/PilotSkills.h"

namespace DB {

bool CompareDriversBySkill(const ZUN::CObjectId& a, const ZUN::CObjectId& b)
{
    Database* db = GetQueriedDatabase();
    if (!db) return false;
    const PilotSkills* skillsA = db->m_PilotSkillsList.Find(a);
    const PilotSkills* skillsB = db->m_PilotSkillsList.Find(b);
    // Two drivers without a record give false both ways, as a sort's strict ordering requires.
    if (!skillsB) return skillsA != nullptr;
    return skillsA && skillsA->DefaultSkill > skillsB->DefaultSkill;
}

bool CompareDataContentsByOrder(const ZUN::CObjectId& a, const ZUN::CObjectId& b)
{
    Database* db = GetQueriedDatabase();
    return db && db->CompareDataContentOrder(a, b);
}

} // namespace DB
