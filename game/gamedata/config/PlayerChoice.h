// What the player chose in the menus for the next event: championship, rally, stage, the
// driver and set-up of each player slot, roster, category, challenge, opponents and
// limits. Every game-mode configuration owns one; the menus and the save files reach it by
// its member names. Operations that take a player slot do not check it: callers pass 0-3.
#pragma once
#include <cstdint>

#include "game/gamedata/playermade/DynamicPreset.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

class PlayerChoice {
public:
    static constexpr int32_t kPlayerSlots = 4;

    // Every slot's preset starts as the first set-up preset of the database.
    PlayerChoice();

    ZUN::CObjectId* GetPilotKey(int32_t slot) { return &m_aoPilotKey[slot]; }
    // The middle argument is not used (callers pass 0).
    ZUN::CObjectId* SetPilotKey(const ZUN::CObjectId& id, int32_t unused, int32_t slot);
    void SetTrackKey(const ZUN::CObjectId& id) { m_oTrackKey = id; }
    void SetTeamCategoryKey(const ZUN::CObjectId& id) { m_oTeamCategoryKey = id; }
    // Takes the roster; a human slot whose driver the roster lacks gets its first driver.
    void SetRoster(const ZUN::CObjectId& rosterId);
    // Takes the challenge's stage, driver, roster and car category; an unknown challenge
    // changes nothing.
    void SetChallenge(const ZUN::CObjectId& challengeId);
    int32_t GetNumPlayers() const { return m_iNumPlayers; }
    void SetNumPlayers(int32_t count) { m_iNumPlayers = count; }
    DynamicPreset* GetPreset(int32_t slot) { return &m_aPresets[slot]; }
    DynamicPreset* SetPreset(const DynamicPreset& preset, int32_t slot);
    ZUN::CObjectId* GetOpponent(int32_t slot) { return &m_aoOpponent[slot]; }
    ZUN::CObjectId* SetOpponent(int32_t slot, const ZUN::CObjectId& id);
    int32_t GetMaxNumStages() const { return m_iMaxNumStages; }
    void SetMaxNumStages(int32_t count) { m_iMaxNumStages = count; }
    int32_t GetMaxNumParticipants() const { return m_iMaxNumParticipants; }
    ZUN::CObjectId* GetExtraKey() { return &m_oExtraKey; }
    void SetExtraKey(const ZUN::CObjectId& id) { m_oExtraKey = id; }
    int32_t GetSuperSpecialSide() const { return m_iSuperSpecialSide; }
    void SetSuperSpecialSide(int32_t side) { m_iSuperSpecialSide = side; }
    // Adds the data-content packages the choices draw on, each once and never the empty id:
    // championship, rally, stage, category, then the roster's drivers.
    void CollectDataContents(ZUN::CGrowableArray<ZUN::CObjectId>& out) const;
    // Appends a package id unless it is empty or already listed (by its two hash words).
    static void AddDataContent(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& id);

    ZUN::CObjectId m_oChampionshipKey;
    ZUN::CObjectId m_oRallyKey;
    ZUN::CObjectId m_oTrackKey;
    ZUN::CObjectId m_aoPilotKey[kPlayerSlots];
    ZUN::CObjectId m_oTeamCategoryKey;
    ZUN::CObjectId m_oCurrentRosterKey;
    int32_t m_iNumPlayers = 1;
    ZUN::CObjectId m_oChallengeKey;
    DynamicPreset m_aPresets[kPlayerSlots];
    int32_t m_iMaxNumStages = 6;
    // 0: the mode sets no limit.
    int32_t m_iMaxNumParticipants = 0;
    ZUN::CObjectId m_aoOpponent[kPlayerSlots];
    // Kept for the game flow's player-choices module; nothing else reads it.
    ZUN::CObjectId m_oExtraKey;
    // The side of a super special stage a time attack starts on.
    int32_t m_iSuperSpecialSide = 0;

    ZUN_METADATA_DECLARE(PlayerChoice);
};

} // namespace GameData
