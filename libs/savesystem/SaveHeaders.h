// The small "Header" file of every game-mode save: when the slot was saved and a few facts
// of the game in progress, so the slot list can show them without loading the game. The
// member names are the keys of the stored form.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace SaveSystem {
struct SerializeContext;
class SerializerTable;
} // namespace SaveSystem

namespace SaveGame {

class ISaveHeaderSource;

class BaseSaveHeader {
public:
    virtual ~BaseSaveHeader() = default;
    // The struct id of the concrete header: how a stored header finds its class.
    virtual uint64_t GetClassId() const = 0;
    // The local clock's date and time into the six members.
    void StampNow();
    // "Year" -1: the slot was never saved.
    bool WasSaved() const { return m_sYear != -1; }
    // The configuration the header describes (not owned, never stored; null: the header
    // keeps the facts it has).
    void SetSource(const ISaveHeaderSource* source) { m_pSource = source; }
    const ISaveHeaderSource* GetSource() const { return m_pSource; }
    // Run before the header is written ("OnPreSave"): the date and time of now, then the
    // source's facts.
    void OnPreSave();

    uint8_t m_ucHour = 255;
    uint8_t m_ucMinute = 255;
    uint8_t m_ucSecond = 255;
    uint8_t m_ucDay = 255;
    uint8_t m_ucMonth = 255;
    int16_t m_sYear = -1;
    ZUN_METADATA_DECLARE(BaseSaveHeader);

private:
    const ISaveHeaderSource* m_pSource = nullptr;
};

class DLCDependentSaveHeader : public BaseSaveHeader {
public:
    // The most downloadable contents a save records.
    static constexpr int32_t kMaxDependencies = 16;

    // Ids of the downloadable content the saved game needs.
    ZUN::CGrowableArray<uint64_t> m_aDLCDependency;
    int32_t m_iDependencyNum = 0;

    // The stored form of these two members, that of the plain member walk. A save writes
    // at most 16 ids; a stored header listing more, or a "DependencyNum" outside 0 to 16,
    // is refused whole.
    void Serialize(SaveSystem::SerializeContext& context);
    ZUN_METADATA_DECLARE(DLCDependentSaveHeader);
};

class SingleRallySaveHeader : public DLCDependentSaveHeader {
public:
    static constexpr uint64_t kStructId = 1;
    uint64_t GetClassId() const override { return kStructId; }
    ZUN::CObjectId m_PilotHash;
    ZUN::CObjectId m_CarHash;
    ZUN::CObjectId m_RallyHash;
    // Low 16 bits: the next stage's number; high 16 bits: its place in the rally's stages.
    int32_t m_iCurrentEventIndex = 0;
    int32_t m_iNumEvents = 0;
    int32_t m_iRallyPosition = 0;
    ZUN_METADATA_DECLARE(SingleRallySaveHeader);
};

class PartyRallySaveHeader : public DLCDependentSaveHeader {
public:
    static constexpr uint64_t kStructId = 2;
    uint64_t GetClassId() const override { return kStructId; }
    ZUN::CObjectId m_RallyHash;
    ZUN::CObjectId m_PlayerHash;
    uint8_t m_ucNumPlayers = 0;
    int32_t m_iCurrentSStageIndex = 0;
    int32_t m_iNumEvents = 0;
    ZUN_METADATA_DECLARE(PartyRallySaveHeader);
};

class SingleChampSaveHeader : public DLCDependentSaveHeader {
public:
    static constexpr uint64_t kStructId = 3;
    uint64_t GetClassId() const override { return kStructId; }
    ZUN::CObjectId m_PilotHash;
    ZUN::CObjectId m_CarHash;
    ZUN::CObjectId m_RallyHash;
    int32_t m_iCurrentRallyIndex = 0;
    int32_t m_iNumStages = 0;
    int32_t m_iNumRallies = 0;
    int32_t m_iCurrentSStageIndex = 0;
    int32_t m_iChampPosition = 0;
    ZUN_METADATA_DECLARE(SingleChampSaveHeader);
};

class PartyChampSaveHeader : public DLCDependentSaveHeader {
public:
    static constexpr uint64_t kStructId = 4;
    uint64_t GetClassId() const override { return kStructId; }
    ZUN::CObjectId m_RallyHash;
    ZUN::CObjectId m_FirstPlayer;
    uint8_t m_ucNumPlayers = 0;
    int32_t m_iNumRallies = 0;
    int32_t m_iCurrentSStageIndex = 0;
    int32_t m_iCurrentRallyIndex = 0;
    int32_t m_iNumStages = 0;
    ZUN_METADATA_DECLARE(PartyChampSaveHeader);
};

class CareerSaveHeader : public BaseSaveHeader {
public:
    static constexpr uint64_t kStructId = 5;
    static constexpr size_t kNameLength = 32;
    uint64_t GetClassId() const override { return kStructId; }
    char16_t m_PlayerName[kNameLength] = {};
    char16_t m_TeamName[kNameLength] = {};
    int32_t m_RepLevel = 0;
    int32_t m_Completion = 0;
    int32_t m_Season = 0;
    ZUN_METADATA_DECLARE(CareerSaveHeader);
};

// The "Header" of the player's progression: when it was last saved.
class ProgressionSaveHeader : public BaseSaveHeader {
public:
    static constexpr uint64_t kStructId = 7;
    uint64_t GetClassId() const override { return kStructId; }
    ZUN_METADATA_DECLARE(ProgressionSaveHeader);
};

} // namespace SaveGame

namespace SaveSystem {
// Gives the headers' own serializers to a table (every table gets them when made).
void RegisterSaveHeaderSerializers(SerializerTable& table);
} // namespace SaveSystem
