// The championship mode for a party of up to four players taking turns on each stage: a
// ChampionshipPartyConfig saved in the "PartyChampionship" package, raced as
// "EXIT_TO_RACE_PCHAMP" with the party's turn parameters. Each player races the
// runs his party drove on the stage before him; when a stage is over its hot-seat ghosts
// are dropped.
#pragma once
#include <memory>

#include "game/flow/modes/BaseChampionshipMacroController.h"
#include "game/flow/modes/PartyGhosts.h"
#include "game/gamedata/config/modes/ChampionshipPartyConfig.h"
#include "game/savegame/ChampPartySaveHelper.h"
#include "libs/savesystem/SaveHeaders.h"

class ChampionshipPartyMacroController : public BaseChampionshipMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kChampionshipPartyMacroControllerTypeDescriptor;

    explicit ChampionshipPartyMacroController(void* package = nullptr);
    ~ChampionshipPartyMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    // The hot seat's ghosts: after a load the players' stored runs, before each turn the
    // runs of those who drove the stage before, after each turn the driver's own run kept,
    // and at the stage's end all of them dropped.
    void SetupPlayerGhosts() override;
    void PlayCurrentGhost() override;
    void LoadPlayerGhost() override;
    void ResetGhosts() override;
    // The players' cars in the stage about to be raced take their party colours.
    void ApplyPartyColours() override;

    GameData::ChampionshipPartyConfig& GetPartyConfig()
    {
        return static_cast<GameData::ChampionshipPartyConfig&>(*m_pConfig);
    }
    SaveGame::ChampPartySaveHelper& GetSaveHelper() { return *m_pSaveHelper; }
    SaveGame::PartyChampSaveHeader& GetSaveHeader() { return *m_pSaveHeader; }

    PartyGhosts& GetPartyGhosts() { return *m_pPartyGhosts; }

private:
    std::unique_ptr<PartyGhosts> m_pPartyGhosts;
    std::unique_ptr<SaveGame::ChampPartySaveHelper> m_pSaveHelper;
    std::unique_ptr<SaveGame::PartyChampSaveHeader> m_pSaveHeader;
};
