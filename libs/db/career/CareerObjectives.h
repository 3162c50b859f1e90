// Every objective of the career ("Career/DB_CareerObjectives.xml"): the objective groups of
// championships, rallies, tournaments and stages, the hidden objectives, the super special
// stage's objective and the texts bound to objective parameters.
#pragma once
#include "libs/db/TDataContentList.h"
#include "libs/db/career/CareerChampionshipObjective.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/db/career/CareerObjectivesGroup.h"
#include "libs/db/career/CareerRallyObjective.h"
#include "libs/db/career/CareerSSSObjective.h"
#include "libs/db/career/CareerStageObjective.h"
#include "libs/db/career/CareerTournamentObjective.h"

namespace DB {

class CareerObjectivesSubTable : public TDataContentList<CareerObjectivesGroup> {
public:
    CareerObjectivesSubTable() : TDataContentList(u"ObjectivesGroup") {}
};

class CareerHiddenObjectivesTable : public TDataContentList<CareerHiddenObjective> {
public:
    CareerHiddenObjectivesTable() : TDataContentList(u"Objectives") {}
};

// Texts by parameter id, kept in id order; a parameter keeps the first text bound to it.
class CareerTextEntryBinds {
public:
    struct Entry {
        ZUN::CObjectId param;
        TextLib::TextEntry text;
    };
    // Reads one "TextEntryBind" element.
    void LoadFromXml(const CXR_XmlElement* element);
    // Null when the parameter has no text.
    const TextLib::TextEntry* Find(const ZUN::CObjectId& param) const;
    size_t Count() const { return m_aEntries.Count(); }
    const Entry& GetAt(size_t i) const { return m_aEntries[i]; }

private:
    ZUN::CGrowableArray<Entry> m_aEntries;
};

class CareerObjectives {
public:
    // Reads the root of the objectives file.
    void LoadFromXml(const CXR_XmlElement* root);

    CareerObjectivesSubTable m_ChampionshipObjectives;
    CareerObjectivesSubTable m_RallyObjectives;
    CareerObjectivesSubTable m_TournamentObjectives;
    CareerObjectivesSubTable m_StageObjectives;
    CareerHiddenObjectivesTable m_HiddenObjectives;
    CareerSSSObjective m_SSSObjective;
    CareerTextEntryBinds m_TextEntryBinds;
};

} // namespace DB
