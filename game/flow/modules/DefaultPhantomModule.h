// The ghost cars of a game mode: a fixed number of ghost slots showing stored runs beside
// the player. It decides which slots are visible and which one is marked best, stores the
// player's run into the ghost data when it beats the stored one, hands loaded ghosts to the
// ghost manager, and publishes "AchievData.Phantom" (whether the second ghost is raced).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/flow/modules/IGameModeRaceBehaviourModule.h"
#include "game/flow/modules/IPhantomUploadFromResultsHelper.h"
#include "game/gamedata/playermade/GhostStore.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/phantom/PhantomManager.h"
#include "libs/gamelib/PhantomRaceLink.h"
#include "libs/genericlib/Metadata.h"

class CVehicleCfg;
namespace ZUN {
class MemInputStream;
}
namespace GameData {
class EventResult;
class ItemResults;
}

class IPhantomModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIPhantomModuleTypeDescriptor;
    static constexpr uint32_t kNoSlot = 0xFFFF;
    // The mode's ghost store: its slots, their selection (the new-ghost marks), the slot the
    // player's run goes to and the changed marks.
    virtual void SetGhostData(GameData::GhostStore* data) = 0;
    virtual void SetResultsTarget(GameData::GhostStore* target, int32_t index) = 0;
    // 1: slot 0 only goes to the target; 2: every stored slot; other: none.
    virtual void SetResultsMode(int32_t mode) = 0;
    virtual void SelectGhost(uint32_t slot, bool shown) = 0;
    virtual void HideGhosts() = 0;
    virtual void StoreRun(int32_t slot) = 0;
    virtual bool HasSecondGhost() = 0;
    virtual bool HasRecording(int32_t slot) const = 0;
    virtual const GameData::PhantomDataSlots::Header* GetGhost(int32_t slot) const = 0;
    virtual const std::vector<uint8_t>* GetRecording(int32_t slot) const = 0;
    virtual uint32_t FirstVisibleSlot() const = 0;
    virtual void SetSecondGhostTime(uint32_t low, uint32_t high) = 0;
    virtual void AddLoadedGhost(const GameData::PhantomDataSlots::Header& header,
                                const std::vector<uint8_t>& recording, int32_t slot) = 0;
    virtual void ClearSlots() = 0;

    // The results page's upload helper, which the module asks whether the race's ghost is
    // worth uploading (not owned; null: none). A page registers its own and takes it back
    // when it closes, so no closed page is ever asked.
    void SetUploadHelper(IPhantomUploadFromResultsHelper* helper) { m_pUploadHelper = helper; }
    IPhantomUploadFromResultsHelper* GetUploadHelper() const { return m_pUploadHelper; }
    // The registered helper's answer; false without one.
    bool CanUploadPhantom() { return m_pUploadHelper && m_pUploadHelper->CanUpload(); }

private:
    IPhantomUploadFromResultsHelper* m_pUploadHelper = nullptr;
};

class DefaultPhantomModule : public IPhantomModule, public IGameModeRaceBehaviourListener {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DefaultPhantomModule", &IPhantomModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    struct AchievementData {
        bool m_bUsingOnlinePhantom = false;
        ZUN_METADATA_DECLARE(AchievementData);
    };
    // What a slot shows in the race.
    struct SlotRecord {
        GameData::ItemResults* result = nullptr;
        const std::vector<uint8_t>* stream = nullptr;
        bool visible = false;
        bool best = false;
    };

    // Publishes "AchievData.Phantom" while it lives.
    explicit DefaultPhantomModule(int32_t slotCount);
    ~DefaultPhantomModule() override;
    DefaultPhantomModule(const DefaultPhantomModule&) = delete;
    DefaultPhantomModule& operator=(const DefaultPhantomModule&) = delete;

    // The participant a slot's ghost is listed under in the event results.
    static ParticipantId GhostParticipant(int32_t slot);

    void SetGhostData(GameData::GhostStore* data) override { m_pGhostData = data; }
    void SetResultsTarget(GameData::GhostStore* target, int32_t index) override;
    void SetResultsMode(int32_t mode) override { m_iResultsMode = mode; }
    void SelectGhost(uint32_t slot, bool shown) override;
    void HideGhosts() override;
    void StoreRun(int32_t slot) override;
    bool HasSecondGhost() override;
    bool HasRecording(int32_t slot) const override;
    const GameData::PhantomDataSlots::Header* GetGhost(int32_t slot) const override;
    const std::vector<uint8_t>* GetRecording(int32_t slot) const override;
    uint32_t FirstVisibleSlot() const override;
    void SetSecondGhostTime(uint32_t low, uint32_t high) override;
    void AddLoadedGhost(const GameData::PhantomDataSlots::Header& header, const std::vector<uint8_t>& recording,
                        int32_t slot) override;
    void ClearSlots() override;

    void SetVisibilityMode(int32_t mode) { m_iVisibilityMode = mode; }
    void SetBestMarkMode(int32_t mode) { m_iBestMarkMode = mode; }
    // Ghost results appear in the event standings.
    void SetStandingsFlag(bool on) { m_bStandings = on; }
    void SetCopyFlag(bool on) { m_bCopy = on; }
    // A run whose car results were cleared before the race was left is stored with the
    // results its recording kept at the finish (off: such a run is not stored).
    void SetRecordedResultsFlag(bool on) { m_bRecordedResults = on; }

    // A race is set up: its results, the player whose run is recorded and its track.
    void PrepareRace(GameData::EventResult* results, const PhantomManager::Player& player,
                     const ZUN::CObjectId& track);
    // The race's life events. A prepared race (its cars made) gets the ghost manager: the
    // first human's car recorded at 10 frames a second, each selected stored ghost read and
    // replayed, the race's life driving the manager until the race goes or is left.
    // The run is entered in the race event's results (else the event's own).
    void OnRacePrepared(CRace* race, GameData::EventContainer* event,
                        GameData::RaceEvent* raceEvent = nullptr) override;
    void OnRaceLeft() override;
    void OnRaceInterrupted() override;
    void OnRaceStarted() override;
    void OnRaceEnded() override {}

    const SlotRecord& GetSlotRecord(int32_t slot) const { return m_slots[size_t(slot)]; }
    int32_t GetSlotCount() const { return int32_t(m_slots.size()); }
    bool IsActive() const { return m_bActive; }
    const ZUN::CObjectId& GetTrack() const { return m_oTrack; }
    PhantomManager& GetManager() { return m_manager; }
    PhantomRaceLink& GetRaceLink() { return m_link; }
    // What the ghost manager is handed for a slot (valid while a race is prepared).
    const PhantomSlot* GetPhantomSlot(int32_t slot) const
    {
        return slot >= 0 && size_t(slot) < m_phantomSlots.size() ? &m_phantomSlots[size_t(slot)] : nullptr;
    }
    const AchievementData& GetAchievementData() const { return m_achievement; }

private:
    void ApplyVisibility(uint32_t slot, bool shown);
    const GameData::PhantomDataSlots::Slot* FindSlot(int32_t slot) const;
    bool IsSelected(uint32_t slot) const;
    bool AnySelected() const;
    void BindSlot(int32_t slot);
    void EnterResult(const ZUN::CObjectId& driver, const CAbsVehicleResults& run, int32_t slot);
    // Every ghost's entry taken out of the event results.
    void RemoveGhostResults();
    // The ghost manager's slot from the slot's record and stored ghost.
    void FillPhantomSlot(int32_t slot);
    void LeaveRace();

    bool m_bStandings = false;
    bool m_bCopy = false;
    bool m_bRecordedResults = false;
    bool m_bActive = false;
    int32_t m_iVisibilityMode = 1;
    int32_t m_iBestMarkMode = 1;
    GameData::GhostStore* m_pGhostData = nullptr;
    GameData::GhostStore* m_pTarget = nullptr;
    int32_t m_iTargetIndex = 0xFFFF;
    int32_t m_iResultsMode = 0;
    GameData::EventResult* m_pResults = nullptr;
    PhantomManager m_manager;
    PhantomRaceLink m_link{m_manager};
    std::vector<SlotRecord> m_slots;
    // One of each per slot, kept while the manager may read them.
    std::vector<PhantomSlot> m_phantomSlots;
    std::vector<std::unique_ptr<CVehicleCfg>> m_ghostConfigs;
    std::vector<std::unique_ptr<ZUN::MemInputStream>> m_streams;
    ZUN::CObjectId m_oTrack;
    AchievementData m_achievement;
};
