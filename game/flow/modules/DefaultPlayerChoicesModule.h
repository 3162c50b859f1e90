// What the player chose for the next event, as the menus set it and the race reads it: the
// current "PlayerChoice" record and, once set, its source record (the mode configuration's
// choices) that the main setters keep in step. A setter whose database look-up fails
// changes nothing and answers false.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/RallyContainer.h"

namespace ONLINE {
class OnlineManagerBase;
}

class IPlayerChoices : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIPlayerChoicesTypeDescriptor;
    // The database's driver at a running index, when his team exists; both records.
    virtual bool SetPilotByIndex(int32_t slot, size_t driverIndex) = 0;
    // A driver the database holds, whose team it holds too; both records. While an online
    // session lists the local player, his record there takes the driver and the car the
    // driver has in the official roster of the session's category, and goes to the session.
    virtual bool SetPilot(int32_t slot, const ZUN::CObjectId& driver) = 0;
    virtual bool SetNumPlayers(int32_t count) = 0;
    // Whether the driver is the driver of one of the first "NumPlayers" players.
    virtual bool IsPilotChosen(const ZUN::CObjectId& driver) const = 0;
    // The track must exist; both records.
    virtual bool SetTrack(const ZUN::CObjectId& track) = 0;
    // The stage at that zero-based index of the chosen rally ("RallyKey"); the rally and
    // the track must exist; both records.
    virtual bool SetTrackFromRally(int32_t stageIndex) = 0;
    // The first opponent; the driver must exist.
    virtual bool SetOpponent(const ZUN::CObjectId& driver) = 0;
    // The roster in the current record; every player slot whose driver it does not hold
    // takes its first driver (the first player's through SetPilot). Always true.
    virtual bool SetRoster(const ZUN::CObjectId& roster) = 0;
    // The category in both records; a category with an official roster also takes that
    // roster, and a player's driver outside it is replaced by its first driver (with more
    // than one player every driver is cleared instead). Always true.
    virtual bool SetTeamCategory(const ZUN::CObjectId& category) = 0;
    // The challenge with its track, driver, roster and vehicle category; both records.
    virtual bool SetChallenge(const ZUN::CObjectId& challenge) = 0;
    // The rally must exist; both records.
    virtual bool SetRally(const ZUN::CObjectId& rally) = 0;
    // A key and a number kept with the choices for the flow that set them (a time attack
    // keeps the super special stage's side in the number).
    virtual bool SetExtraId(const ZUN::CObjectId& key) = 0;
    virtual ZUN::CObjectId GetExtraId() const = 0;
    virtual void SetExtraValue(int32_t value) = 0;
    virtual int32_t GetExtraValue() const = 0;
    // The set-up preset of the current player.
    virtual bool SetPreset(const GameData::DynamicPreset& preset) = 0;
    virtual const GameData::DynamicPreset& GetPreset() const = 0;
    virtual ZUN::CObjectId GetPilotKey(int32_t slot) const = 0;
    virtual ZUN::CObjectId GetTrackKey() const = 0;
    virtual ZUN::CObjectId GetCurrentRosterKey() const = 0;
    virtual ZUN::CObjectId GetTeamCategoryKey() const = 0;
    virtual ZUN::CObjectId GetChallengeKey() const = 0;
    virtual int32_t GetNumPlayers() const = 0;
    virtual ZUN::CObjectId GetRallyKey() const = 0;
    // The rallies of the custom championship when one is bound, else of the championship
    // "ChampionshipKey" (false when the database does not hold it). The output is replaced.
    virtual bool GetRallyIds(ZUN::CGrowableArray<ZUN::CObjectId>& out) const = 0;
    // The player's own championship (rally ids) and own stage list (track ids) take the
    // given ids; false, nothing changed, while no such list is bound. A bound rally's own
    // stages take the stage list too (its first seven).
    virtual bool SetCustomChampionship(const ZUN::CGrowableArray<ZUN::CObjectId>& rallies) { return false; }
    virtual bool SetCustomStages(const ZUN::CGrowableArray<ZUN::CObjectId>& stages) { return false; }
    // The bound stage list's ids (the output replaced); false while none is bound.
    virtual bool GetCustomStages(ZUN::CGrowableArray<ZUN::CObjectId>& out) const { return false; }
    // The player's own championship calendar (its rallies in order, each with the stages
    // it runs in order) replaces the bound one; false, nothing changed, while none is bound.
    virtual bool SetCustomCalendar(const GameData::ChampionshipContainer::Config& calendar) { return false; }
    virtual ZUN::CObjectId GetOpponent() const = 0;
    virtual int32_t GetCurrentSlot() const = 0;
    // Every player's driver becomes the empty id.
    virtual void ClearPilots() = 0;
    // The loading screen (a loading record's id) the next loading page shows; the empty id
    // until one is chosen.
    virtual ZUN::CObjectId GetLoadingScreen() const = 0;
    virtual void SetLoadingScreen(const ZUN::CObjectId& screen) = 0;
};

class DefaultPlayerChoicesModule : public IPlayerChoices {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DefaultPlayerChoicesModule", &IPlayerChoices::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    DefaultPlayerChoicesModule() = default;
    // The current record may be the module's own: a copy would write the original's.
    DefaultPlayerChoicesModule(const DefaultPlayerChoicesModule&) = delete;
    DefaultPlayerChoicesModule& operator=(const DefaultPlayerChoicesModule&) = delete;

    // Copies the source into the current record and keeps the source (not owned; null:
    // none, the setters write the current record only).
    void SetChoices(GameData::PlayerChoice* source);
    // The record the choices are made in: an owner's (a mode's configuration, not owned), or
    // the module's own with null.
    void SetCurrentRecord(GameData::PlayerChoice* record) { m_pCurrent = record ? record : &m_own; }
    GameData::PlayerChoice& GetCurrent() { return *m_pCurrent; }
    GameData::PlayerChoice* GetSource() const { return m_pSource; }
    void SetCurrentSlot(int32_t slot) { m_iCurrentSlot = slot; }

    bool SetPilotByIndex(int32_t slot, size_t driverIndex) override;
    bool SetPilot(int32_t slot, const ZUN::CObjectId& driver) override;
    bool SetNumPlayers(int32_t count) override;
    bool IsPilotChosen(const ZUN::CObjectId& driver) const override;
    bool SetTrack(const ZUN::CObjectId& track) override;
    bool SetTrackFromRally(int32_t stageIndex) override;
    bool SetOpponent(const ZUN::CObjectId& driver) override;
    bool SetRoster(const ZUN::CObjectId& roster) override;
    bool SetTeamCategory(const ZUN::CObjectId& category) override;
    bool SetChallenge(const ZUN::CObjectId& challenge) override;
    bool SetRally(const ZUN::CObjectId& rally) override;
    bool SetExtraId(const ZUN::CObjectId& key) override;
    ZUN::CObjectId GetExtraId() const override { return m_pCurrent->m_oExtraKey; }
    void SetExtraValue(int32_t value) override { m_pCurrent->SetSuperSpecialSide(value); }
    int32_t GetExtraValue() const override { return m_pCurrent->GetSuperSpecialSide(); }
    bool SetPreset(const GameData::DynamicPreset& preset) override;
    const GameData::DynamicPreset& GetPreset() const override;
    ZUN::CObjectId GetPilotKey(int32_t slot) const override;
    ZUN::CObjectId GetTrackKey() const override { return m_pCurrent->m_oTrackKey; }
    ZUN::CObjectId GetCurrentRosterKey() const override { return m_pCurrent->m_oCurrentRosterKey; }
    ZUN::CObjectId GetTeamCategoryKey() const override { return m_pCurrent->m_oTeamCategoryKey; }
    ZUN::CObjectId GetChallengeKey() const override { return m_pCurrent->m_oChallengeKey; }
    int32_t GetNumPlayers() const override { return m_pCurrent->m_iNumPlayers; }
    ZUN::CObjectId GetRallyKey() const override { return m_pCurrent->m_oRallyKey; }
    // The same: these choices always exist.
    ZUN::CObjectId GetRallyKeyOrEmpty() const { return m_pCurrent->m_oRallyKey; }
    bool GetRallyIds(ZUN::CGrowableArray<ZUN::CObjectId>& out) const override;
    // The player's own championship, a list of rally ids (not owned; null: none).
    void SetCustomChampionshipList(ZUN::CGrowableArray<ZUN::CObjectId>* rallies) { m_pCustomChampionship = rallies; }
    // The player's own stage list, track ids (not owned; null: none).
    void SetCustomStageList(ZUN::CGrowableArray<ZUN::CObjectId>* stages) { m_pCustomStages = stages; }
    // The rally's own stages, which a stage list stored from now on also sets (not owned;
    // null: none).
    void SetCustomRallyConfig(GameData::RallyContainer::Config* rally) { m_pCustomRally = rally; }
    // The player's own championship calendar (not owned; null: none).
    void SetCustomCalendarConfig(GameData::ChampionshipContainer::Config* calendar) { m_pCustomCalendar = calendar; }
    bool SetCustomChampionship(const ZUN::CGrowableArray<ZUN::CObjectId>& rallies) override;
    bool SetCustomCalendar(const GameData::ChampionshipContainer::Config& calendar) override;
    bool SetCustomStages(const ZUN::CGrowableArray<ZUN::CObjectId>& stages) override;
    bool GetCustomStages(ZUN::CGrowableArray<ZUN::CObjectId>& out) const override;
    // The online manager whose session a driver choice reaches (not owned); the process's
    // manager while none is set.
    void SetOnlineManager(ONLINE::OnlineManagerBase* manager) { m_pOnline = manager; }
    ZUN::CObjectId GetOpponent() const override { return m_pCurrent->m_aoOpponent[0]; }
    int32_t GetCurrentSlot() const override { return m_iCurrentSlot; }
    void ClearPilots() override;
    ZUN::CObjectId GetLoadingScreen() const override { return m_oLoadingScreen; }
    void SetLoadingScreen(const ZUN::CObjectId& screen) override { m_oLoadingScreen = screen; }

private:
    static bool ValidSlot(int32_t slot) { return slot >= 0 && slot < GameData::PlayerChoice::kPlayerSlots; }
    // Every slot's driver the roster does not hold becomes its first driver; the first
    // player's through SetPilot, so that his source record and session hear it.
    void KeepDriversOfRoster(const ZUN::CObjectId& roster);
    void SendDriverToSession(const ZUN::CObjectId& driver) const;

    GameData::PlayerChoice m_own;
    GameData::PlayerChoice* m_pCurrent = &m_own; // the record the setters write; the module's own unless set
    ZUN::CGrowableArray<ZUN::CObjectId>* m_pCustomChampionship = nullptr;
    ZUN::CGrowableArray<ZUN::CObjectId>* m_pCustomStages = nullptr;
    GameData::ChampionshipContainer::Config* m_pCustomCalendar = nullptr;
    GameData::RallyContainer::Config* m_pCustomRally = nullptr;
    ONLINE::OnlineManagerBase* m_pOnline = nullptr;
    ZUN::CObjectId m_oLoadingScreen;
    GameData::PlayerChoice* m_pSource = nullptr;
    int32_t m_iCurrentSlot = 0;
};
