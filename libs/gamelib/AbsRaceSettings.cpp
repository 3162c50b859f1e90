// Reflection of the race settings: their member names are the keys of the data.
#include "libs/gamelib/AbsRaceSettings.h"

#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

// Ties race settings to named data keys and manages the participant objects they own. The enum
// table gives start types their text names, and the metadata block binds key strings to member
// pointers. AddParticipant and CopyFrom fill the participant list with heap objects that the
// destructor frees. CopyFrom builds its new participants in local arrays before it touches the
// current ones, so running out of memory there leaves the settings as they were.
const ZUN::Metadata::XmlEnum* GetXmlEnum(CAbsRaceSettings::EStartType)
{
    // Both tables are static, so the returned pointer stays valid after the call. The enum
    // argument only selects this overload; its value is not read.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"ENone", 0}, {"ETLight", 1}, {"ERunning", 2}, {"EBox", 3}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

// Each string is the key and is independent of the C++ name: "EStartType" binds to eStartType.
// Renaming a member leaves the data readable, while changing a string does not. Members left out,
// such as Rewinding and m_aRules, have no key here.
ZUN_METADATA_DEFINE(CAbsRaceSettings, "RaceSettings")
{
    using S = CAbsRaceSettings;
    c.Member("GameMode", &S::GameMode);
    c.Member("NumVehicles", &S::NumVehicles);
    c.Member("NumGhosts", &S::NumGhosts);
    c.Member("NumLaps", &S::NumLaps);
    c.Member("NumRewind", &S::NumRewind);
    c.Member("Ghost", &S::Ghost);
    c.Member("MaxRaceTime", &S::MaxRaceTime);
    c.Member("MaxRaceExtraTime", &S::MaxRaceExtraTime);
    c.Member("BestLapTime", &S::BestLapTime);
    c.Member("EStartType", &S::eStartType);
    c.Member("RaceType", &S::RaceType);
    c.Member("LapSync", &S::LapSync);
    c.Member("AllowPitStop", &S::AllowPitStop);
    c.Member("AllowVehicleCollision", &S::AllowVehicleCollision);
    c.Member("DifficultyLevel", &S::DifficultyLevel);
    c.Member("DamageMultiplier", &S::DamageMultiplier);
    c.Member("GraphicalDamageMultiplier", &S::GraphicalDamageMultiplier);
    c.Member("DamageImpulseMultiplier", &S::DamageImpulseMultiplier);
    c.Member("MinTimeModificator", &S::MinTimeModificator);
    c.Member("MaxTimeModificator", &S::MaxTimeModificator);
    c.Member("Weather", &S::Weather);
    c.Member("WetCondition", &S::WetCondition);
    c.Member("TrajectoryHelp", &S::TrajectoryHelp);
    c.Member("FlagsActive", &S::FlagsActive);
    c.Member("EnglishUnits", &S::EnglishUnits);
    c.Member("InputMode", &S::InputMode);
    c.Member("TelemetryEnabled", &S::TelemetryEnabled);
    c.Member("RaceGrid", &S::RaceGrid);
    c.Member("BoxLoading", &S::BoxLoading);
    c.Member("ShowDriverName", &S::ShowDriverName);
    c.Member("ShowPhantoms", &S::ShowPhantoms);
    c.Member("Terrains", &S::Terrains);
    c.Member("Track", &S::Track);
    c.Member("TyresCatalog", &S::TyresCatalog);
    c.Member("Partecipant", &S::Partecipant);
    c.Member("AutoOptimizeMainSpline", &S::AutoOptimizeMainSpline);
}

CAbsRaceSettings::CAbsRaceSettings() { Partecipant.Reserve(kMaxRaceVehicles); }

CAbsRaceSettings::~CAbsRaceSettings()
{
    // The array holds plain pointers, so the objects are freed before its storage. Testing before
    // decrementing keeps the unsigned index from wrapping: a count of 3 visits 2, 1, 0, and a
    // count of 0 skips the loop.
    for (size_t i = Partecipant.Count(); i-- > 0;) MemDeleteObject(Partecipant[i]);
    Partecipant.Destroy();
}

CVehicleCfg* CAbsRaceSettings::AddParticipant()
{
    // With 20 listed, one more still fits and takes slot 20; with 21 listed the call is refused.
    if (Partecipant.Count() >= size_t(kMaxRaceVehicles)) return nullptr;
    CVehicleCfg* cfg = MemNew<CVehicleCfg>();
    if (!cfg) return nullptr;
    // Until the push succeeds no list owns the new object, so a failed push has to free it here.
    if (!Partecipant.PushBack(cfg)) {
        MemDeleteObject(cfg);
        return nullptr;
    }
    return cfg;
}

bool CAbsRaceSettings::CopyFrom(const CAbsRaceSettings& o)
{
    // Copying onto itself would replace every participant with a new object and leave pointers to
    // the old ones dangling.
    if (this == &o) return true;
    // The participants first: nothing changes when one cannot be had.
    ZUN::CGrowableArray<CVehicleCfg*> copies;
    ZUN::CGrowableArray<Rule> rules;
    // A failure in either step leaves ok false, which skips the loop below and goes straight to
    // the cleanup.
    bool ok = copies.Reserve(kMaxRaceVehicles) && rules.Assign(o.m_aRules);
    for (size_t i = 0; ok && i < o.Partecipant.Count(); ++i) {
        CVehicleCfg* cfg = MemNew<CVehicleCfg>(*o.Partecipant[i]);
        // A copy that could not be pushed is not in the list, so the cleanup loop below would miss
        // it; it is freed on the spot.
        ok = cfg && copies.PushBack(cfg);
        if (!ok) MemDeleteObject(cfg);
    }
    if (!ok) {
        for (CVehicleCfg* cfg : copies) MemDeleteObject(cfg);
        return false;
    }
    // From here the old participants are gone, so pointers obtained earlier from AddParticipant on
    // these settings are no longer valid.
    for (size_t i = Partecipant.Count(); i-- > 0;) MemDeleteObject(Partecipant[i]);
    Partecipant.Clear();
    // Ownership passes with the pointers: the local array must not delete these objects after this
    // point.
    for (CVehicleCfg* cfg : copies) Partecipant.PushBack(cfg);
    m_aRules.Assign(rules);

    GameMode = o.GameMode;
    m_pGameConfig = o.m_pGameConfig;
    NumVehicles = o.NumVehicles;
    NumGhosts = o.NumGhosts;
    NumLaps = o.NumLaps;
    NumRewind = o.NumRewind;
    Ghost = o.Ghost;
    MaxRaceTime = o.MaxRaceTime;
    MaxRaceExtraTime = o.MaxRaceExtraTime;
    BestLapTime = o.BestLapTime;
    eStartType = o.eStartType;
    RaceType = o.RaceType;
    LapSync = o.LapSync;
    AllowPitStop = o.AllowPitStop;
    AllowVehicleCollision = o.AllowVehicleCollision;
    DifficultyLevel = o.DifficultyLevel;
    DamageMultiplier = o.DamageMultiplier;
    GraphicalDamageMultiplier = o.GraphicalDamageMultiplier;
    DamageImpulseMultiplier = o.DamageImpulseMultiplier;
    MinTimeModificator = o.MinTimeModificator;
    MaxTimeModificator = o.MaxTimeModificator;
    Weather = o.Weather;
    WetCondition = o.WetCondition;
    TrajectoryHelp = o.TrajectoryHelp;
    FlagsActive = o.FlagsActive;
    EnglishUnits = o.EnglishUnits;
    InputMode = o.InputMode;
    TelemetryEnabled = o.TelemetryEnabled;
    RaceGrid = o.RaceGrid;
    BoxLoading = o.BoxLoading;
    ShowDriverName = o.ShowDriverName;
    ShowPhantoms = o.ShowPhantoms;
    // Arrays cannot be assigned, so the full 260 bytes are copied, whatever the length of the
    // text.
    std::memcpy(Terrains, o.Terrains, sizeof(Terrains));
    Track = o.Track;
    TyresCatalog = o.TyresCatalog;
    AutoOptimizeMainSpline = o.AutoOptimizeMainSpline;
    m_uiStartFlag = o.m_uiStartFlag;
    m_fLapTargetTime = o.m_fLapTargetTime;
    m_fWreckDamageMultiplier = o.m_fWreckDamageMultiplier;
    m_bNoLapCompletion = o.m_bNoLapCompletion;
    // Only the addresses are taken here and for the overprint lists, so what they point to must
    // outlive both settings objects.
    m_pChallengeConfig = o.m_pChallengeConfig;
    m_szOverprintList = o.m_szOverprintList;
    m_szOverprintListNoZBuffer = o.m_szOverprintListNoZBuffer;
    return true;
}
