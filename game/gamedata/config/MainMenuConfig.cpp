/*
 * Sets up the player's profile, makes it reachable by the rest of the game and keeps it consistent
 * around saving and loading. The constructor works in layers: database defaults, then the game
 * settings' volumes over them, then the registrations and the initial challenge states. Registries
 * and the current challenge table hold addresses inside this object, so the destructor withdraws
 * them. The save actions check the marker of the safe buffer, and after a load the stored options
 * are applied to the wheel, sound and picture.
 */
#include "game/gamedata/config/MainMenuConfig.h"

#include <cstring>

#include "libs/db/ChallengeRecords.h"
#include "libs/db/OptionDefaults.h"
#include "libs/db/Queries.h"
#include "libs/db/progression/GameObserverRegistry.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PublishNamedObject.h"
#include "platform/engine/Hash.h"

namespace GameData {

ZUN_METADATA_DEFINE(MainMenuConfig, "GameData::MainMenuConfig")
{
    // The only constructor needs a GameSettingsView, so there is no default way to make an
    // instance.
    c.NoInstancer();
    c.Member("SafeBuffer", &MainMenuConfig::m_SafeBuffer);
    c.Member("Options", &MainMenuConfig::m_Options);
    c.Member("RaceOptions", &MainMenuConfig::m_RaceOptions);
    c.Member("PlayerChoice", &MainMenuConfig::m_PlayerChoice);
    c.Member("DynamicPresetAddon", &MainMenuConfig::m_PresetAddon);
    c.Member("DynamicGameStyleAddon", &MainMenuConfig::m_GameStyleAddon);
    c.Member("DynamicPhotoAfxPresetAddon", &MainMenuConfig::m_PhotoAfxPresetAddon);
    c.Member("CustomData", &MainMenuConfig::m_CustomData);
    c.Member("OLCustomData", &MainMenuConfig::m_OLCustomData);
    c.Member("ChallengeWrapper", &MainMenuConfig::m_ChallengeWrapper);
    c.Member("GameStats", &MainMenuConfig::m_GameStats);
    // The rally and championship statistics and the observer pointer are not listed as members, so
    // they are not saved through this description.
    c.Member("RecordsStats", &MainMenuConfig::m_RecordsStats);
    c.Member("FirstTimeDone", &MainMenuConfig::m_bFirstTimeDone);
    c.Action("OnPostLoad", &MainMenuConfig::OnPostLoad);
    c.Action("OnPostSave", &MainMenuConfig::OnPostSave);
    c.Action("OnPreSave", &MainMenuConfig::OnPreSave);
}

namespace {

constexpr const char* kStatsContainerName = "GameStats_StatsContainer";
constexpr const char* kRecordsStatsName = "GameStats::TracksRecordStats";

// The categories and drivers a statistics half makes room for.
constexpr size_t kStatsCategories = 12;
constexpr size_t kStatsPilots = 64;

} // namespace

// The id is computed from the name, so the observer's creator has to be registered under the same
// hash.
uint64_t MainMenuConfig::GetRaceObserverId() { return ZUN::Hash64("QELRaceObserver"); }

MainMenuConfig::MainMenuConfig(const GameSettingsView& settings)
{
    m_GameStats.m_OfflineGameStats.Init(kStatsCategories, kStatsPilots);
    m_GameStats.m_OnlineGameStats.Init(kStatsCategories, kStatsPilots);
    std::memset(m_SafeBuffer, 0, sizeof(m_SafeBuffer));
    m_bFirstTimeDone = false;

    // Null leaves the options at their initial values and also skips the game style lookup below.
    const DB::OptionDefaults* defaults = DB::GetOptionDefaults();
    if (defaults) m_Options.SetFromDefaults(*defaults);
    // Set after the defaults so that the game settings win: with volumes[0] at 10, music ends at
    // 10 whatever the database says. The index order is the channel order ApplyAudioAndGamma uses.
    m_Options.SetMusic(settings.volumes[0]);
    m_Options.SetRaceSfx(settings.volumes[1]);
    m_Options.SetMenuSfx(settings.volumes[2]);
    m_Options.SetCoDriverVol(settings.volumes[3]);
    if (const DB::IGameStyle* style = defaults ? DB::FindGameStyle(defaults->m_oGameStyle) : nullptr)
        m_RaceOptions.SetFromGameStyle(*style);

    ZUN::PublishNamedObject(::GetGlobalMetadataRegistry(), kPublishedName, this);
    dblib::GetGameStatsRegistry()->Register(kStatsContainerName, &m_GameStats, GameStats::StatsContainer::GetMetaClass());
    dblib::GetGameStatsRegistry()->Register(kRecordsStatsName, &m_RecordsStats, GameStats::TracksRecordStats::GetMetaClass());
    // The race observer's creator is registered by its library at start; the registry owns
    // what it makes.
    m_pRaceObserver = dblib::GetGameObserverRegistry()->Create(GetRaceObserverId());

    SetCurrentChallengeTable(&m_ChallengeWrapper);
    InitChallengeStates();
    m_Options.SetControllerConfig(settings.controllerConfig);
    ResetSafeBuffer(m_SafeBuffer);
    // A first start has no progression to load: the picture and the wheel take the options'
    // defaults now (the volumes are the game settings' already); a progression loaded later
    // applies its own.
    m_Options.ApplyWheelOptions();
    m_Options.ApplyGamma();
}

MainMenuConfig::~MainMenuConfig()
{
    dblib::GetGameStatsRegistry()->Unregister(&m_GameStats, GameStats::StatsContainer::GetMetaClass());
    dblib::GetGameStatsRegistry()->Unregister(&m_RecordsStats, GameStats::TracksRecordStats::GetMetaClass());
    // The registry owns the observer, so it is removed there and not deleted here.
    if (m_pRaceObserver) dblib::GetGameObserverRegistry()->Remove(m_pRaceObserver);
    // Reset only while it is still this profile's table; one set by someone else in the meantime
    // is left alone.
    if (GetCurrentChallengeTable() == &m_ChallengeWrapper) SetCurrentChallengeTable(nullptr);
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry()) registry->Unregister(kPublishedName);
}

void MainMenuConfig::InitChallengeStates()
{
    const size_t count = DB::GetChallengeCount();
    m_ChallengeWrapper.Array.Clear();
    m_ChallengeWrapper.Array.Resize(count);
    // State i belongs to database challenge i, so a null challenge is skipped without shifting the
    // later ones. The second bound covers an array that ended up smaller than requested.
    for (size_t i = 0; i < count && i < m_ChallengeWrapper.Array.Count(); ++i) {
        const DB::Challenge* challenge = DB::GetChallenge(i);
        if (!challenge) continue;
        UnlockableChallengeObject& state = m_ChallengeWrapper.Array[i];
        state.Status = UnlockStatus(ParseChallengeStatus(challenge->m_szInitialStatus.c_str()));
        state.TimeToBeat = challenge->m_fTimeToBeat;
        state.Record = challenge->m_fRecord;
    }
}

int32_t MainMenuConfig::ParseChallengeStatus(const char* text)
{
    static const struct {
        const char* name;
        UnlockStatus status;
    } kWords[] = {{"Locked", UnlockStatus::Locked},       {"Unlocked", UnlockStatus::Unlocked},
                  {"UnlockedAndChecked", UnlockStatus::UnlockedAndChecked}, {"Bought", UnlockStatus::Bought},
                  {"Completed", UnlockStatus::Completed}, {"Mastered", UnlockStatus::Mastered}};
    // The whole word must match, letter case included: "Unlocked" does not match
    // "UnlockedAndChecked", and "locked" gives -1, as does null.
    for (const auto& word : kWords)
        if (text && std::strcmp(text, word.name) == 0) return int32_t(word.status);
    return -1;
}

bool MainMenuConfig::HasSafeBufferMarker(const uint8_t* buffer)
{
    // All 8 bytes count, including the closing zero, so a buffer of zeros or one starting
    // "SBUFCHKX" has no marker.
    return std::memcmp(buffer, kSafeBufferMarker, sizeof(kSafeBufferMarker)) == 0;
}

void MainMenuConfig::ResetSafeBuffer(uint8_t* buffer)
{
    // The size is not passed in, so the buffer must hold at least kSafeBufferSize bytes.
    // Afterwards the marker fills the first 8 and the other 5112 are zero.
    std::memset(buffer, 0, kSafeBufferSize);
    std::memcpy(buffer, kSafeBufferMarker, sizeof(kSafeBufferMarker));
}

void MainMenuConfig::OnPreSave()
{
    // A buffer with its marker is saved with its content untouched; without it the whole content
    // is wiped, so what is saved carries the marker.
    if (!HasSafeBufferMarker(m_SafeBuffer)) ResetSafeBuffer(m_SafeBuffer);
}

void MainMenuConfig::OnPostSave()
{
    // The current values are now the stored ones, so only later edits should count as changes.
    m_Options.ClearChanged();
    m_RaceOptions.ClearChanged();
}

void MainMenuConfig::OnPostLoad()
{
    if (!HasSafeBufferMarker(m_SafeBuffer)) ResetSafeBuffer(m_SafeBuffer);
    // A stored gamma outside what the gamma page shows is taken within it; the stored file
    // stays as it is until the player saves.
    m_Options.SetGammaCorrectionValue(m_Options.GetGammaCorrectionValue());
    // The axis curves are not reflected members, so they have to be rebuilt from the loaded
    // percentages.
    m_Options.ApplyWheelOptions();
    m_Options.ApplyAudioAndGamma();
    // Must follow the gamma setter above, which marks the options changed when it corrects a
    // value, such as a stored 1.5 becoming 1. Cleared earlier, a freshly loaded profile would
    // already count as edited.
    m_Options.ClearChanged();
    m_RaceOptions.ClearChanged();
    if (m_pRaceObserver) m_pRaceObserver->OnStatsLoaded();
    // Setting a slot's empty flag again refreshes the texts it shows.
    for (DynamicPreset& slot : m_PresetAddon.m_aAddons) slot.SetEmpty(slot.IsEmpty());
}

} // namespace GameData
