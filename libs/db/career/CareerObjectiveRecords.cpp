// Readers of the career objectives.
#include "libs/db/career/CareerObjectiveRecords.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

namespace {

// A new objective of the class the element names; null for any other name.
CareerBaseObjective* NewObjective(const CXR_XmlElement* element)
{
    // The element's exact name picks the class, and the caller gets it as a base pointer. To let
    // levels hold a further kind, add its name here; CareerSSSObjective and CareerHiddenObjective
    // are not among them.
    if (XmlIsExactly(element, u"CareerChampionshipObjective")) return MemNew<CareerChampionshipObjective>();
    if (XmlIsExactly(element, u"CareerRallyObjective")) return MemNew<CareerRallyObjective>();
    if (XmlIsExactly(element, u"CareerTournamentObjective")) return MemNew<CareerTournamentObjective>();
    if (XmlIsExactly(element, u"CareerStageObjective")) return MemNew<CareerStageObjective>();
    return nullptr;
}
} // namespace

// The derived readers call this first, so the id is read in one place for each kind.
void CareerBaseObjective::LoadFromXml(const CXR_XmlElement* element) { XmlReadIdAttribute(&m_oId, element, u"Key"); }

void CareerChampionshipObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    // The flag is needed because the field starts at 25: Position="25" and no Position at all
    // leave the same number, and only m_bHasPosition tells them apart.
    m_bHasPosition = ReadCareerIntAttribute(&m_iPosition, element, u"Position");
    m_bHasPoints = ReadCareerIntAttribute(&m_iPoints, element, u"Points");
    m_bHasRalliesToWin = ReadCareerIntAttribute(&m_iRalliesToWin, element, u"RalliesToWin");
}

void CareerRallyObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    m_bHasStagesToWin = ReadCareerIntAttribute(&m_iStagesToWin, element, u"StagesToWin");
    m_bHasPositionToReach = ReadCareerIntAttribute(&m_iPositionToReach, element, u"PositionToReach");
    // The time starts at 4000, so a test of the value alone can't show whether a time was asked
    // for; check m_bHasTimeToBeat first.
    m_bHasTimeToBeat = ReadCareerFloatAttribute(&m_fTimeToBeat, element, u"TimeToBeat");
}

void CareerTournamentObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    // The result is dropped because this class has no presence flag; m_iSStagesToWin starts at 1,
    // not 0.
    ReadCareerIntAttribute(&m_iSStagesToWin, element, u"SStagesToWin");
}

// A plain struct with no base reader: it is identified by the car part, not by a Key.
void CareerCarDamage::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oCarPart, element, u"CarPart");
    ReadCareerIntAttribute(&m_iCarDamage, element, u"CarDamage");
}

// The damage records are held by pointer and owned by this objective, so they are released with
// it.
CareerStageObjective::~CareerStageObjective() { DestroyCareerRecords(m_aCarDamage); }

void CareerStageObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    m_bHasNumberOfGreenSectors = ReadCareerIntAttribute(&m_iNumberOfGreenSectors, element, u"NumberOfGreenSectors");
    m_bHasDriverToBeatLevel = ReadCareerIntAttribute(&m_iDriverToBeatLevel, element, u"DriverToBeatLevel");
    m_bHasPosition = ReadCareerIntAttribute(&m_iPosition, element, u"Position");
    // Two booleans are kept apart here: m_bDontUseRewind is the value asked for,
    // m_bHasDontUseRewind whether it was asked for, so an explicit false differs from an absent
    // attribute.
    m_bHasDontUseRewind = ReadCareerBoolAttribute(&m_bDontUseRewind, element, u"DontUseRewind");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Children of other names are passed over; CarDamage may repeat, with one record appended
        // for each.
        if (!XmlIsExactly(c, u"CarDamage")) return;
        AppendNewRecord(m_aCarDamage, c);
        // Damage limits come from children, not an attribute, so their flag is set here by hand.
        // One CarDamage child is enough to set it, and later ones leave it true.
        m_bCarDamageGiven = true;
    });
}

// Releases the rewards that the reader below appended; the objective is their owner.
CareerHiddenObjective::~CareerHiddenObjective() { DestroyCareerRecords(m_aRewards); }

// Attributes are read before children, and both feed the same m_uPresence. Bits are only added,
// never cleared, so a fresh object is expected for each element.
void CareerHiddenObjective::LoadFromXml(const CXR_XmlElement* element)
{
    CareerBaseObjective::LoadFromXml(element);
    XmlReadIdAttribute(&m_oContext, element, u"Context");
    struct IdField {
        ZUN::CObjectId* value;
        const char16_t* name;
        Condition flag;
    };
    // The rows hold pointers into this object and are used just within this call. Keep each field,
    // name and flag in step, as the compiler can't catch a swapped row.
    const IdField ids[] = {{&m_oCareerProgramKey, u"CareerProgramKey", kCareerProgramKey},
                           {&m_oCareerEventKey, u"CareerEventKey", kCareerEventKey},
                           {&m_oChampionshipKey, u"ChampionshipKey", kChampionshipKey},
                           {&m_oRallyKey, u"RallyKey", kRallyKey},
                           {&m_oStageKey, u"StageKey", kStageKey}};
    for (const IdField& f : ids)
        if (XmlReadIdAttribute(f.value, element, f.name)) Mark(f.flag);
    struct FloatField {
        float* value;
        const char16_t* name;
        Condition flag;
    };
    // A float condition needs its bit because 0 is both the starting value and a number that could
    // be given.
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
    // Min is the worst place and Max the best, so the numbers run the other way round: the
    // starting values 400 and 1 span places 1 to 400.
    if (ReadCareerIntAttribute(&m_iPositionToReachMin, element, u"PositionToReachMin")) Mark(kPositionToReachMin);
    if (ReadCareerIntAttribute(&m_iPositionToReachMax, element, u"PositionToReachMax")) Mark(kPositionToReachMax);
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Start is tried before end, while the enum lists end first (14, then 15). This does no
        // harm, as the bits are set by name.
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
        // At most one text is filled per child, because || stops at the first reader that returns
        // true.
        XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadTextEntryIfNamed(&m_OnCompletionDescription, c, u"OnCompletionDescription") ||
            XmlReadTextEntryIfNamed(&m_OverprintDescription, c, u"OverprintDescription");
    });
}

CareerObjectiveLevel::~CareerObjectiveLevel() { DestroyCareerRecords(m_aObjectives); }

void CareerObjectiveLevel::LoadFromXml(const CXR_XmlElement* element)
{
    ReadCareerIntAttribute(&m_iLevelValue, element, u"LevelValue");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        CareerBaseObjective* objective = NewObjective(c);
        if (!objective) return;
        // The call is virtual, so the new object's own class reads the element, its id included.
        objective->LoadFromXml(c);
        // A failed PushBack leaves the objective without an owner, so it is deleted at once.
        if (!m_aObjectives.PushBack(objective)) MemDeleteObject(objective);
    });
}

// Destruction runs downwards: the group releases its levels, and a level's destructor releases its
// objectives.
CareerObjectivesGroup::~CareerObjectivesGroup() { DestroyCareerRecords(m_aLevels); }

void CareerObjectivesGroup::LoadFromXml(const CXR_XmlElement* element)
{
    // Both attributes fill the same m_iNumber, and rallies come first. With NumberOfRallies="3"
    // and NumberOfStages="5" the result is 3; stages are read only when the first read returns
    // false.
    if (!ReadCareerIntAttribute(&m_iNumber, element, u"NumberOfRallies"))
        ReadCareerIntAttribute(&m_iNumber, element, u"NumberOfStages");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"ObjectiveLevel")) AppendNewRecord(m_aLevels, c);
    });
}

} // namespace DB
