// How a race is run: mode, laps, limits, start, weather and its participants. The game
// mode fills it; the race publishes it as "Race.Settings" and reads it throughout.
#pragma once
#include <cstdint>

#include "libs/gamelib/RaceType.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

struct ChallengeRules;
class CXR_GameConfig;

// The most participants a race has: vehicle slots 0 to 20.
inline constexpr int kMaxRaceVehicles = 21;

class CAbsRaceSettings : public IObject {
public:
    enum EStartType : int32_t { ENone = 0, ETLight = 1, ERunning = 2, EBox = 3 };
    // The bits of `RaceType` the race's timing rules read.
    enum : int32_t {
        kRaceTypeLaps = 0x01,
        kRaceTypeOnlinePostRace = 0x02,
        kRaceTypeNoFirstBestLap = 0x04,
        kRaceTypeOnlineLaps = 0x08,
        kRaceTypeOnline = 0x10,
    };

    CAbsRaceSettings();
    // Owns its participants.
    ~CAbsRaceSettings() override;
    CAbsRaceSettings(const CAbsRaceSettings&) = delete;
    CAbsRaceSettings& operator=(const CAbsRaceSettings&) = delete;

    // Adds a participant in the next slot; the settings own it. Null when full.
    CVehicleCfg* AddParticipant();
    // Becomes a copy of the other settings, participants included (each its own copy); the
    // challenge rules and overprint lists are shared, not copied. False, with the settings as
    // they were, when memory runs out.
    bool CopyFrom(const CAbsRaceSettings& other);
    // True when any of the `kRaceType*` bits given is set in `RaceType`.
    bool HasRaceTypeBits(int32_t bits) const { return (static_cast<int32_t>(RaceType) & bits) != 0; }
    bool IsLapRace() const { return HasRaceTypeBits(kRaceTypeLaps); }
    // The participants that race: the number asked for, within those listed.
    int32_t GetRacingCount() const
    {
        const int32_t listed = int32_t(Partecipant.Count());
        return NumVehicles < listed ? (NumVehicles < 0 ? 0 : NumVehicles) : listed;
    }

    ZUN::CObjectId GameMode;
    int32_t NumVehicles = 0;
    int32_t NumGhosts = 0;
    int32_t NumLaps = 0;
    int32_t NumRewind = 0;
    // Set while a rewind winds the race back: the statistics record nothing meanwhile.
    bool Rewinding = false;
    bool Ghost = false;
    float MaxRaceTime = -1.0f;
    float MaxRaceExtraTime = -1.0f;
    float BestLapTime = 0.0f;
    EStartType eStartType = ENone;
    ERaceType RaceType = EStandard;
    bool LapSync = false;
    bool AllowPitStop = false;
    bool AllowVehicleCollision = true;
    int32_t DifficultyLevel = 0;
    float DamageMultiplier = 1.0f;
    float GraphicalDamageMultiplier = 1.0f;
    float DamageImpulseMultiplier = 1.0f;
    float MinTimeModificator = 1.0f;
    float MaxTimeModificator = 1.0f;
    ZUN::CObjectId Weather{"Sunny"};
    bool WetCondition = false;
    bool TrajectoryHelp = false;
    bool FlagsActive = false;
    bool EnglishUnits = false;
    int32_t InputMode = 0;
    bool TelemetryEnabled = false;
    bool RaceGrid = false;
    bool BoxLoading = false;
    bool ShowDriverName = false;
    bool ShowPhantoms = true;
    char Terrains[260] = {};
    ZUN::CObjectId Track;
    ZUN::CObjectId TyresCatalog;
    ZUN::CGrowableArray<CVehicleCfg*> Partecipant;
    bool AutoOptimizeMainSpline = false;
    // How an online race starts (set by the online session).
    uint8_t m_uiStartFlag = 0;

    // Set by code, not by data.
    // The play rules the event adds to the race ("AutoRespawn" on lap tracks), by name.
    struct Rule {
        ZUN::CObjectId Name;
        int32_t Value = 0;
    };
    ZUN::CGrowableArray<Rule> m_aRules;
    float m_fLapTargetTime = 0.0f;
    float m_fWreckDamageMultiplier = 1.0f;
    // Set: a race ended early leaves the laps a vehicle had not started unfilled.
    bool m_bNoLapCompletion = false;
    // The game configuration the race reads its tuning from (the one of the game-file
    // manager the event containers name); shared, never owned. Null before an event set it.
    const CXR_GameConfig* m_pGameConfig = nullptr;
    // The rules of an academy challenge; null for any other race.
    const ChallengeRules* m_pChallengeConfig = nullptr;
    const char* m_szOverprintList = "Data\\Overprint3d\\OverprintList.xml";
    const char* m_szOverprintListNoZBuffer = "Data\\Overprint3d\\OverprintList_NoZBuffer.xml";

    ZUN_METADATA_DECLARE(CAbsRaceSettings);
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(CAbsRaceSettings::EStartType);
