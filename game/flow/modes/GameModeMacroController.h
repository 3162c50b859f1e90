// The base of every game-mode controller: it turns the mode flow's "START_GAME" and
// "EXIT_TO_RACE" into the mode's own steps, keeps the label of the next menu step while a
// race runs and fires it when the flow comes back from the race, owns the mode's player
// statistics, describes the 3D backgrounds shown on the way to and from a race, and hands
// those with the HUD settings and the flow's switches to the race through the flow's data
// package.
#pragma once
#include <memory>

#include "game/flow/race/Background3dConfig.h"
#include "game/flow/race/IRaceGameMode.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/flow/modules/SoundProviderConfig.h"
#include "game/flow/modules/VehicleDamageModule.h"
#include "game/gamedata/stats/QelGameStats.h"

namespace DB {
class Roster;
}
namespace GameData {
class EventContainer;
class OverprintConfig;
class RaceEvent;
class VehicleDamages;
}

class GameModeMacroController : public CMacroController, public QelGameStats::IModeInfo, public IRaceGameMode {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kGameModeMacroControllerTypeDescriptor;

    explicit GameModeMacroController(void* package = nullptr);
    ~GameModeMacroController() override;

    // The race set-up a mode hands the race controller (IRaceGameMode's GetRaceHandOver and
    // SetRaceHandOver); a mode that goes takes its own hand-over back, so the next race
    // controller never picks up a set-up that is gone.
    using IRaceGameMode::HandOverRace;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    void Activate() override;
    void Deactivate() override;
    bool OnLabel(const FSMLabel& label) override;
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    // Declares "BackGround3dConfig", "OverprintConfig" and "FSMParams" in the flow's data
    // package (a `ZUN::Metadata::DataPackageClass`), and fills them when the phase is left.
    void RegisterConfigBlocks(void* packageClass) override;
    void LoadConfigBlocks(void* package) override;

    virtual void OnStartGame() {}
    // The mode writes the director's event of its race kind into the label.
    virtual void OnExitToRace(FSMLabel& o_label) {}
    // The offline modes clear the race hand-over and fire the stored return label.
    virtual void OnReturnFromRace(const FSMLabel& label);
    // The mode records the race and stores the label of its next menu step.
    void OnRaceExit(const FSMLabel& returnLabel) override {}
    void OnRaceStart() override {}
    // The in-race HUD settings of the mode's configuration; null while this base stands in
    // for a mode that has none.
    virtual GameData::OverprintConfig* GetOverprintConfig() { return nullptr; }
    // The damage record of the car the mode races next; null for a mode that keeps none.
    virtual GameData::VehicleDamages* GetCurrentVehicleDamages() { return nullptr; }
    // The vehicle-damage module takes the record of the car raced next (on the way to each
    // race, and again when the race binds its car).
    void BindVehicleDamageRecord() override { m_vehicleDamage.BindRecord(GetCurrentVehicleDamages()); }
    VehicleDamageModule& GetVehicleDamageModule() { return m_vehicleDamage; }
    // The mode's own statistics module: the race observer, the rally statistics of the
    // statistics module it was made over (none without one) and the statistics container.
    GameStatsModule& GetGameStatsModule() { return *m_pGameStatsModule; }
    // The mode's in-race results, over its chain of events (null for a mode that keeps none).
    InRaceResultsModule* GetInRaceResults() { return m_pInRaceResults.get(); }

    void SetupToRaceBackground(const DB::Roster& roster, const ZUN::CObjectId& participant, const ZUN::CObjectId& track);
    void SetupFromRaceBackground();
    void SetupFromRaceBackgroundForPlayer(const DB::Roster& roster, const ZUN::CObjectId& participant,
                                          const ZUN::CObjectId& track, bool showGameScreen);

    const Background3dConfig& GetBackgrounds() const { return m_backgrounds; }
    Background3dConfig& GetBackgrounds() { return m_backgrounds; }
    QelGameStats& GetGameStats() { return m_gameStats; }
    ISoundProviderConfig& GetSoundProvider() { return m_soundProvider; }
    // The statistics container's game mode becomes `mode` until this controller goes (or
    // another mode takes it); nothing without a statistics container.
    void SetStatsMode(const ZUN::CObjectId& mode);
    const ZUN::CObjectId& GetStatsMode() const { return m_statsMode; }
    const FSMLabel& GetReturnLabel() const { return m_returnLabel; }
    void SetReturnLabel(std::string_view label) { m_returnLabel = label; }

    // What the player statistics read of the mode: its player choices, race options and
    // set-up presets.
    bool GetPlayers(int32_t& count, int32_t& current) const override;
    ZUN::CObjectId GetDrivingStyle() const override;
    bool DrivesOwnCarSetup(int32_t player) const override;

    // A party's cars in the race descriptor take their players' colours (the database's
    // player configurations numbered 0 to `players` - 1, at most 4) through a colour custom
    // look: each component (0 to 1) times the single-precision 255.01, truncated, packed
    // A8R8G8B8. A player whose configuration sets no colour (all four components 0), or
    // who has no car in the descriptor, keeps his car as it is.
    static void GivePartyColours(GameData::RaceEvent* event, int32_t players);

    // The controller as a game-mode controller, or null when it is none.
    static GameModeMacroController* From(CMacroController* controller);

protected:
    // An offline mode's results: the module over the mode's chain of event containers,
    // registered with this controller; made once.
    void CreateInRaceResults();
    // The module follows `root` (the mode's event in play, null: none) and is built again
    // from it; nothing for a mode without the module.
    void SetInRaceResultsEvent(GameData::EventContainer* root);

private:
    void AddPlayerResources(const ZUN::CObjectId& entry, const DB::Roster& roster, const ZUN::CObjectId& participant,
                            const ZUN::CObjectId& track);

    FSMLabel m_returnLabel;
    ZUN::CObjectId m_statsMode;
    QelGameStats m_gameStats;
    SoundProviderConfig m_soundProvider;
    Background3dConfig m_backgrounds;
    VehicleDamageModule m_vehicleDamage;
    std::unique_ptr<GameStatsModule> m_pGameStatsModule;
    std::unique_ptr<InRaceResultsModule> m_pInRaceResults;
};
