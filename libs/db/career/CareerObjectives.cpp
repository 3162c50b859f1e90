// Reading the career objectives file.
#include "libs/db/career/CareerObjectives.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"
#include "libs/genericlib/SortedIdMap.h"

namespace DB {

// Sorts the children of the objectives file into their tables and binds texts to params.
// CareerObjectives passes each TextEntryBind to CareerTextEntryBinds, which keeps one text per
// param in an array ordered by param. Find relies on that order, so the reader inserts each entry
// at its place instead of appending it.
void CareerTextEntryBinds::LoadFromXml(const CXR_XmlElement* element)
{
    ZUN::CObjectId param;
    XmlReadIdAttribute(&param, element, u"Param");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        TextLib::TextEntry text;
        XmlReadTextEntryIfNamed(&text, c, u"TextEntry");
        Entry* at = LowerBoundById(m_aEntries.begin(), m_aEntries.end(), param,
                                   [](const Entry& e) -> const ZUN::CObjectId& { return e.param; });
        // The first text for a param stays; a later one is ignored.
        if (at != m_aEntries.end() && at->param.IsEqual(param)) return;
        // The lower bound is also the insertion point: with params 2 and 7 held, 5 goes in at
        // index 1 and the order holds.
        m_aEntries.InsertAt(size_t(at - m_aEntries.begin()), Entry{param, text});
    });
}

const TextLib::TextEntry* CareerTextEntryBinds::Find(const ZUN::CObjectId& param) const
{
    const Entry* at = LowerBoundById(m_aEntries.begin(), m_aEntries.end(), param,
                                     [](const Entry& e) -> const ZUN::CObjectId& { return e.param; });
    // The lower bound may be the end or the next greater param, so both are ruled out before the
    // text is returned. The pointer leads into the array, so don't keep it across a later load.
    return at != m_aEntries.end() && at->param.IsEqual(param) ? &at->text : nullptr;
}

void CareerObjectives::LoadFromXml(const CXR_XmlElement* root)
{
    // Children are matched by name, so the tables may come in any order. TextEntryBind may repeat,
    // each one adding to the same binds.
    ForEachChildElement(root, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"ChampionshipObjectivesTable")) FillEmbeddedList(m_ChampionshipObjectives, c);
        else if (XmlIsExactly(c, u"RallyObjectivesTable")) FillEmbeddedList(m_RallyObjectives, c);
        else if (XmlIsExactly(c, u"TournamentObjectivesTable")) FillEmbeddedList(m_TournamentObjectives, c);
        else if (XmlIsExactly(c, u"HiddenObjectivesTable")) FillEmbeddedList(m_HiddenObjectives, c);
        else if (XmlIsExactly(c, u"StageObjectivesTable")) FillEmbeddedList(m_StageObjectives, c);
        else if (XmlIsExactly(c, u"SSSObjective")) m_SSSObjective.LoadFromXml(c);
        else if (XmlIsExactly(c, u"TextEntryBind")) m_TextEntryBinds.LoadFromXml(c);
    });
}

} // namespace DB
