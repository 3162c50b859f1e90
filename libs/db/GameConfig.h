// The game-wide settings that belong to no list ("Data\DB\DB_GameConfig.xml"): the in-race
// overprint timings and gauge effects, the physics path files, loading tips and screens,
// the party-mode colours, the limits of the names a player types, the damage multipliers,
// the defaults of the player's game style and photo presets, and how likely a stage is to
// load by play time. One instance, the current game configuration, read while the
// database loads.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"
#include "libs/text/TextEntry.h"

class CXR_XmlElement;

namespace DB {

class GameConfig {
public:
    // A curve sign of the overprint: shown from a speed difference, in its colour.
    struct CurveSign {
        int32_t SpeedDiff = 0;
        // 0xAARRGGBB as the file writes "A, R, G, B".
        uint32_t SignColor = 0xFF000000u;
    };
    struct OverprintConfig {
        // Seconds each message stays.
        float DifferenceMaxDelay = 10.0f;
        float OvertakeMaxDelay = 10.0f;
        float RetirementMaxDelay = 10.0f;
        float RecordMaxDelay = 10.0f;
        int32_t TurboFloorAngle = 0;
        int32_t TurboMaxAngle = 100;
        CurveSign SpeedBase;
        CurveSign SpeedFaster;
        float ScaleFactor = 1.0f;
        // How a damaged gauge flickers (short circuit).
        bool AlphaDependsOnDamage = false;
        bool FlickerTimeDependsOnDamage = true;
        bool StableTimeDependsOnDamage = true;
        int32_t MinAlpha = 0;
        int32_t MaxAlpha = 255;
        int32_t FadingSpeed = 3000;
        float MinStableTime = 1.0f;
        float MaxStableTime = 2.0f;
        float MinFlickerTime = 1.0f;
        float MaxFlickerTime = 2.0f;
        float NeedleFallSpeed = 3.0f;
        float FlickerTimeMultiplier = 10.0f;
        float StableTimeMultiplier = 10.0f;
        float BreakGPSThreshold = 0.5f;
    };
    struct DamageMultiplier {
        float performance = 0.0f;
        float graphical = 0.0f;
        float impulse = 0.0f;
        float wreck = 0.0f;
        ZUN::CObjectId key;
    };
    struct PhotoPreset {
        ZUN::CObjectId key;
        TextLib::TextEntry name;
    };

    // Applies the defaults and becomes the current game configuration.
    GameConfig();
    ~GameConfig();
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    // The configuration the game reads; null when none exists.
    static GameConfig* GetCurrent();

    bool LoadFile(ZUN::TString* error = nullptr) { return Load("Data\\DB\\DB_GameConfig.xml", error); }
    // Re-applies the per-load defaults, then reads the file; false, with the reason, when
    // it cannot be loaded (the configuration then keeps its defaults).
    bool Load(const char* fileName, ZUN::TString* error = nullptr);
    // Reads the sections under a document's root (after SetDefaults).
    void Read(const CXR_XmlElement* root);
    // Releases the physics paths, re-applies the tips and overprint defaults and empties
    // the damage multipliers.
    void SetDefaults();

    // The key of multiplier i; the shared empty id past the end.
    const ZUN::CObjectId& GetDamageMultiplierKey(size_t index) const;
    // The probability of the first threshold above the play time; 1.0 above them all.
    float GetStageLoadingProbability(uint32_t playTime) const;

    uint8_t m_1stTipKnowledge = 20;
    uint8_t m_2ndTipKnowledge = 40;
    uint8_t m_3rdTipKnowledge = 60;
    OverprintConfig m_Overprint;
    char* m_szHumanPath = nullptr;
    char* m_szAIPath = nullptr;
    ZUN::TString m_szLoadingBackgroundName;
    int32_t m_iLoadingBackgroundCount = 0;
    float m_afScrollingOffset[2] = {1280.0f, 0.0f};
    float m_fScrollingSpeed = 2.0f;
    float m_fScrollingWait = 0.0f;
    int32_t m_iTipsNumber = 1;
    ZUN::CGrowableArray<ZUN::TString> m_aPartyColorNames;
    uint32_t m_uiDriverNameMaxLength = 8;
    uint32_t m_uiDriverSurnameMaxLength = 8;
    uint32_t m_uiCodriverNameMaxLength = 8;
    uint32_t m_uiCodriverSurnameMaxLength = 8;
    uint32_t m_uiTeamNameMaxLength = 8;
    uint32_t m_uiNumberPlateMaxLength = 8;
    ZUN::CGrowableArray<DamageMultiplier> m_aDamageMultipliers;
    ZUN::CObjectId m_oDefaultGameStyleKey;
    TextLib::TextEntry m_DefaultGameStyleName;
    ZUN::TString m_szDefaultGameStylePreview;
    // Entry i is the default of the player's photo preset slot i.
    ZUN::CGrowableArray<PhotoPreset> m_aCustomPhotoAfxPresets;
    // Play time (seconds) to the probability that a stage loads.
    SortedKeyMap<float> m_PlayTimeThresholds;

private:
    void ReadOverprint(const CXR_XmlElement* section);
    void ReadPartyMode(const CXR_XmlElement* section);
    void ReadDamageMultipliers(const CXR_XmlElement* section);
};

// Names a player may type are never longer than this.
inline constexpr uint32_t kMaxNameLength = 31;
// Party mode never seats more players than this; a larger "ColorsCount" is cut to it.
inline constexpr int32_t kMaxPartyColors = 256;

} // namespace DB
