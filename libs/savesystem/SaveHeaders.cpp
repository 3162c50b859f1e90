// The stored form of the save headers.
#include "libs/savesystem/SaveHeaders.h"

#include <algorithm>

#include "libs/genericlib/TimeUtils.h"
#include "libs/savesystem/SaveHeaderSource.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/Serializer.h"
#include "libs/savesystem/SerializerTable.h"

namespace SaveGame {

// Fills, stores and registers the small headers kept with the saves. Before a write, the metadata
// action "OnPreSave" stamps the local time and then lets an attached source fill in its facts. The
// content ids that several header classes share go through one hand-written Serialize, which
// follows the same steps for writing, reading and checking and takes the direction from the
// stream. RegisterSaveHeaderSerializers hands that method to a table, and the metadata blocks tie
// each class to its struct id, its parent and the keys of its members.
void BaseSaveHeader::StampNow()
{
    DateTime now;
    GetLocalDateTime(now);
    m_ucHour = uint8_t(now.hour);
    m_ucMinute = uint8_t(now.minute);
    m_ucSecond = uint8_t(now.second);
    m_ucDay = uint8_t(now.day);
    m_ucMonth = uint8_t(now.month);
    m_sYear = int16_t(now.year);
}

// The stamp comes first, so a source that sets date or time members itself has the last word.
void BaseSaveHeader::OnPreSave()
{
    StampNow();
    if (m_pSource) m_pSource->FillSaveHeader(*this);
}

// Writing sends the members out, reading replaces them, and a check parses the same bytes while
// leaving the header alone. The stored order is count, ids, a count of one, number. All three
// directions share these lines, so a changed step changes the form for each of them at once.
void DLCDependentSaveHeader::Serialize(SaveSystem::SerializeContext& context)
{
    using SaveSystem::BufferStream;
    BufferStream& stream = *context.pStream;
    const bool reading = stream.IsReading();
    const bool parsing = reading || stream.GetMode() == BufferStream::kModeCheck;

    // "DLCDependency": the count, then each id.
    uint32_t count = uint32_t(std::min<size_t>(m_aDLCDependency.Count(), size_t(kMaxDependencies)));
    // A header holding 20 ids writes a count of 16 and then its first 16 ids. When parsing, the
    // stored count takes the place of this starting value, which is why the limit is tested again
    // below.
    stream.SerializeStoredInt("Count", &count);
    if (stream.HasFailed()) return;
    // Tested before Resize, so a damaged count cannot ask for a huge array: 16 passes, 17 is
    // refused.
    if (parsing && count > uint32_t(kMaxDependencies)) {
        stream.Fail(BufferStream::kErrorFormat, "a save header needing more than 16 downloadable contents");
        return;
    }
    if (reading && !m_aDLCDependency.Resize(count)) {
        stream.Fail(BufferStream::kErrorFormat, "no room for the save header's downloadable contents");
        return;
    }
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        // A check only walks the bytes: the header keeps its own ids.
        uint64_t scratch = 0;
        // Resize has run only for a read. In a check the array may hold fewer than count ids, and
        // indexing it could run past its end.
        uint64_t* id = parsing && !reading ? &scratch : &m_aDLCDependency[i];
        stream.SerializeStored("DLCDependency", id, sizeof(uint64_t));
    }

    // "DependencyNum": a count of one, then the number.
    uint32_t one = 1;
    stream.SerializeStoredInt("Count", &one);
    if (parsing && !stream.HasOverflowed() && one != 1) {
        stream.Fail(BufferStream::kErrorFormat, "an element count of another length");
        return;
    }
    // A written number is forced into range, -3 to 0 and 20 to 16, so it passes the test a later
    // read makes. A stored 20 is not clamped but refused.
    int32_t used = std::clamp(m_iDependencyNum, 0, kMaxDependencies);
    stream.SerializeStored("DependencyNum", &used, sizeof(int32_t));
    if (!parsing || stream.HasFailed()) return;
    if (used < 0 || used > kMaxDependencies) {
        stream.Fail(BufferStream::kErrorFormat, "a save header's content count outside 0 to 16");
        return;
    }
    // Reached only with a number in range; a check stops short of this assignment.
    if (reading) m_iDependencyNum = used;
}

} // namespace SaveGame

void SaveSystem::RegisterSaveHeaderSerializers(SerializerTable& table)
{
    using SaveGame::DLCDependentSaveHeader;
    // Static, because the table is given the object's address and this function returns at once.
    // Later calls hand the same serializer to further tables.
    static MethodSerializer<DLCDependentSaveHeader> s_dependencies(&DLCDependentSaveHeader::Serialize);
    table.Register(DLCDependentSaveHeader::GetMetaClass(), &s_dependencies);
}

using namespace SaveGame;

ZUN_METADATA_DEFINE(BaseSaveHeader, "SaveGame::BaseSaveHeader")
{
    // The getter of the same name is virtual, so a header reports the id of its concrete class,
    // for example 1 for a SingleRallySaveHeader.
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &BaseSaveHeader::GetClassId);
    c.Member("Hour", &BaseSaveHeader::m_ucHour);
    c.Member("Minute", &BaseSaveHeader::m_ucMinute);
    c.Member("Second", &BaseSaveHeader::m_ucSecond);
    c.Member("Day", &BaseSaveHeader::m_ucDay);
    c.Member("Month", &BaseSaveHeader::m_ucMonth);
    c.Member("Year", &BaseSaveHeader::m_sYear);
    c.Action("OnPreSave", &BaseSaveHeader::OnPreSave);
}

ZUN_METADATA_DEFINE(ProgressionSaveHeader, "SaveGame::ProgressionSaveHeader")
{
    c.Parent<BaseSaveHeader>();
    // The same constant that GetClassId returns, so the id in the metadata and the id an object
    // reports cannot drift apart.
    c.StructId(ProgressionSaveHeader::kStructId);
}

ZUN_METADATA_DEFINE(DLCDependentSaveHeader, "SaveGame::DLCDependentSaveHeader")
{
    c.Parent<BaseSaveHeader>();
    // A literal, as this class is abstract and has no kStructId. The concrete headers use 1 to 5
    // and 7, so 6 must stay reserved for it.
    c.StructId(6);
    // Serialize spells out these two keys as well; a rename has to be made in both places.
    c.Member("DLCDependency", &DLCDependentSaveHeader::m_aDLCDependency);
    c.Member("DependencyNum", &DLCDependentSaveHeader::m_iDependencyNum);
}

ZUN_METADATA_DEFINE(SingleRallySaveHeader, "SaveGame::SingleRallySaveHeader")
{
    c.Parent<DLCDependentSaveHeader>();
    c.StructId(SingleRallySaveHeader::kStructId);
    c.Member("PilotHash", &SingleRallySaveHeader::m_PilotHash);
    c.Member("CarHash", &SingleRallySaveHeader::m_CarHash);
    c.Member("RallyHash", &SingleRallySaveHeader::m_RallyHash);
    c.Member("CurrentEventIndex", &SingleRallySaveHeader::m_iCurrentEventIndex);
    // Some keys carry an "m_" prefix and others do not. They are part of the stored form, so
    // making them uniform would change it.
    c.Member("m_NumEvents", &SingleRallySaveHeader::m_iNumEvents);
    c.Member("m_RallyPosition", &SingleRallySaveHeader::m_iRallyPosition);
}

ZUN_METADATA_DEFINE(PartyRallySaveHeader, "SaveGame::PartyRallySaveHeader")
{
    c.Parent<DLCDependentSaveHeader>();
    c.StructId(PartyRallySaveHeader::kStructId);
    c.Member("m_RallyHash", &PartyRallySaveHeader::m_RallyHash);
    c.Member("m_PlayerHash", &PartyRallySaveHeader::m_PlayerHash);
    c.Member("m_NumPlayers", &PartyRallySaveHeader::m_ucNumPlayers);
    c.Member("m_CurrentSStageIndex", &PartyRallySaveHeader::m_iCurrentSStageIndex);
    c.Member("m_NumEvents", &PartyRallySaveHeader::m_iNumEvents);
}

ZUN_METADATA_DEFINE(SingleChampSaveHeader, "SaveGame::SingleChampSaveHeader")
{
    c.Parent<DLCDependentSaveHeader>();
    c.StructId(SingleChampSaveHeader::kStructId);
    c.Member("m_PilotHash", &SingleChampSaveHeader::m_PilotHash);
    c.Member("m_CarHash", &SingleChampSaveHeader::m_CarHash);
    c.Member("m_RallyHash", &SingleChampSaveHeader::m_RallyHash);
    c.Member("m_CurrentRallyIndex", &SingleChampSaveHeader::m_iCurrentRallyIndex);
    c.Member("m_NumStages", &SingleChampSaveHeader::m_iNumStages);
    c.Member("m_NumRallies", &SingleChampSaveHeader::m_iNumRallies);
    c.Member("m_CurrentSStageIndex", &SingleChampSaveHeader::m_iCurrentSStageIndex);
    c.Member("m_ChampPosition", &SingleChampSaveHeader::m_iChampPosition);
}

ZUN_METADATA_DEFINE(PartyChampSaveHeader, "SaveGame::PartyChampSaveHeader")
{
    c.Parent<DLCDependentSaveHeader>();
    c.StructId(PartyChampSaveHeader::kStructId);
    c.Member("m_RallyHash", &PartyChampSaveHeader::m_RallyHash);
    c.Member("FirstPlayer", &PartyChampSaveHeader::m_FirstPlayer);
    c.Member("m_NumPlayers", &PartyChampSaveHeader::m_ucNumPlayers);
    c.Member("m_NumRallies", &PartyChampSaveHeader::m_iNumRallies);
    c.Member("m_CurrentSStageIndex", &PartyChampSaveHeader::m_iCurrentSStageIndex);
    c.Member("m_CurrentRallyIndex", &PartyChampSaveHeader::m_iCurrentRallyIndex);
    c.Member("m_NumStages", &PartyChampSaveHeader::m_iNumStages);
}

ZUN_METADATA_DEFINE(CareerSaveHeader, "SaveGame::CareerSaveHeader")
{
    c.Parent<BaseSaveHeader>();
    c.StructId(CareerSaveHeader::kStructId);
    c.Member("m_PlayerName", &CareerSaveHeader::m_PlayerName);
    c.Member("m_TeamName", &CareerSaveHeader::m_TeamName);
    c.Member("m_RepLevel", &CareerSaveHeader::m_RepLevel);
    c.Member("m_Completion", &CareerSaveHeader::m_Completion);
    c.Member("m_Season", &CareerSaveHeader::m_Season);
}
