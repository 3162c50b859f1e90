// Reading CareerHiddenObjective.
#include "libs/db/career/CareerHiddenObjective.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

// Reads a hidden objective from one element, attributes first and children after. Each optional
// condition is stored in its field and noted by Mark as a bit in m_uPresence, from which Has
// answers later. Rewards are appended as records the objective owns, and the destructor hands them
// to DestroyCareerRecords.
CareerHiddenObjective::~CareerHiddenObjective() { DestroyCareerRecords(m_aRewards); }

void CareerHiddenObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    // The context has no presence bit, so Has can't tell whether it was given.
    XmlReadIdAttribute(&m_oContext, element, u"Context");
    struct IdField {
        ZUN::CObjectId* value;
        const char16_t* name;
        Condition flag;
    };
    // Each row ties a field, its attribute name and its bit together; a flag from another row
    // would still compile, yet make Has answer for the wrong condition.
    const IdField ids[] = {{&m_oCareerProgramKey, u"CareerProgramKey", kCareerProgramKey},
                           {&m_oCareerEventKey, u"CareerEventKey", kCareerEventKey},
                           {&m_oChampionshipKey, u"ChampionshipKey", kChampionshipKey},
                           {&m_oRallyKey, u"RallyKey", kRallyKey},
                           {&m_oStageKey, u"StageKey", kStageKey}};
    // Mark shifts by the enumerator's value: kRallyKey is 3, so a RallyKey sets 1u << 3, which is
    // 8, and leaves the other bits alone.
    for (const IdField& f : ids)
        if (XmlReadIdAttribute(f.value, element, f.name)) Mark(f.flag);
    struct FloatField {
        float* value;
        const char16_t* name;
        Condition flag;
    };
    const FloatField floats[] = {{&m_fDriftTimeSeconds, u"DriftTimeSeconds", kDriftTimeSeconds},
                                 {&m_fDriftLength, u"DriftLength", kDriftLength},
                                 {&m_fHandBrakeTimeSeconds, u"HandBrakeTimeSeconds", kHandBrakeTimeSeconds},
                                 {&m_fHandBrakeLength, u"HandBrakeLength", kHandBrakeLength},
                                 {&m_fJumpHeight, u"JumpHeight", kJumpHeight},
                                 {&m_fJumpLength, u"JumpLength", kJumpLength},
                                 {&m_fMaximumSpeed, u"MaximumSpeed", kMaximumSpeed},
                                 {&m_fMinimumSpeed, u"MinimumSpeed", kMinimumSpeed},
                                 {&m_fTimeRecord, u"TimeRecord", kTimeRecord}};
    for (const FloatField& f : floats)
        if (ReadCareerFloatAttribute(f.value, element, f.name)) Mark(f.flag);
    if (ReadCareerIntAttribute(&m_iPositionToReachMin, element, u"PositionToReachMin")) Mark(kPositionToReachMin);
    if (ReadCareerIntAttribute(&m_iPositionToReachMax, element, u"PositionToReachMax")) Mark(kPositionToReachMax);
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The two spline positions are child elements, not attributes. Each return ends the
        // matching, as a child has one name.
        if (XmlReadIntIfNamed(&m_iSpecificSplineStartPosition, c, u"SpecificSplineStartPosition")) {
            Mark(kSpecificSplineStartPosition);
            return;
        }
        if (XmlReadIntIfNamed(&m_iSpecificSplineEndPosition, c, u"SpecificSplineEndPosition")) {
            Mark(kSpecificSplineEndPosition);
            return;
        }
        if (XmlIsExactly(c, u"Reward")) {
            AppendNewRecord(m_aRewards, c);
            return;
        }
        // The chain stops at the first reader that takes the child. Its result is dropped, since
        // the texts have no presence bits.
        XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadTextEntryIfNamed(&m_OnCompletionDescription, c, u"OnCompletionDescription") ||
            XmlReadTextEntryIfNamed(&m_OverprintDescription, c, u"OverprintDescription");
    });
}

} // namespace DB
