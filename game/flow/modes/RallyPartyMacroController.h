// The rally mode for a party of up to four players taking turns on each stage: a
// RallyPartyConfig saved in the "PartyRally" package, raced as "EXIT_TO_RACE_PRALLY" with
// the party's turn parameters. Each player races the runs his party
// drove on the stage before him; when a stage is over its hot-seat ghosts are dropped.
#pragma once
#include <memory>

#include "game/flow/modes/BaseRallyMacroController.h"
#include "game/flow/modes/PartyGhosts.h"
#include "game/gamedata/config/modes/RallyPartyConfig.h"
#include "game/savegame/RallyPartySaveHelper.h"
#include "libs/savesystem/SaveHeaders.h"

class RallyPartyMacroController : public BaseRallyMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kRallyPartyMacroControllerTypeDescriptor;

    explicit RallyPartyMacroController(void* package = nullptr);
    ~RallyPartyMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    // The hot seat's ghosts: after a load the players' stored runs, before each turn the
    // runs of those who drove the stage before, after each turn the driver's own run kept,
    // and at the stage's end all of them dropped.
    void SetupPlayerGhosts() override;
    void PlayCurrentGhost() override;
    void LoadPlayerGhost() override;
    void ResetGhosts() override;
    // The party's fastest run of the stage just over goes to the ghost slot when it beats the
    // stage's ghost loaded there (or none was).
    void OfferStageRuns() override;
    // The players' cars in the stage about to be raced take their party colours.
    void ApplyPartyColours() override;

    GameData::RallyPartyConfig& GetPartyConfig() { return static_cast<GameData::RallyPartyConfig&>(*m_pConfig); }
    SaveGame::RallyPartySaveHelper& GetSaveHelper() { return *m_pSaveHelper; }
    SaveGame::PartyRallySaveHeader& GetSaveHeader() { return *m_pSaveHeader; }

    PartyGhosts& GetPartyGhosts() { return *m_pPartyGhosts; }

private:
    std::unique_ptr<PartyGhosts> m_pPartyGhosts;
    std::unique_ptr<SaveGame::RallyPartySaveHelper> m_pSaveHelper;
    std::unique_ptr<SaveGame::PartyRallySaveHeader> m_pSaveHeader;
};
