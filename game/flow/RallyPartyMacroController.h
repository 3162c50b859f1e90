// The rally mode for a party of up to four players taking turns on each stage: a
// RallyPartyConfig saved in the "PartyRally" package, raced as "EXIT_TO_RACE_PRALLY" with
// the party's turn parameters. When a stage is over its hot-seat ghosts are dropped.
#pragma once
#include <memory>

#include "game/flow/BaseRallyMacroController.h"
#include "game/gamedata/config/modes/RallyPartyConfig.h"
#include "game/savegame/RallyPartySaveHelper.h"
#include "libs/savesystem/SaveHeaders.h"

class RallyPartyMacroController : public BaseRallyMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kRallyPartyMacroControllerTypeDescriptor;

    explicit RallyPartyMacroController(void* package = nullptr);
    ~RallyPartyMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    void ResetGhosts() override;
    // The players' cars in the stage about to be raced take their party colours.
    void ApplyPartyColours() override;

    GameData::RallyPartyConfig& GetPartyConfig() { return static_cast<GameData::RallyPartyConfig&>(*m_pConfig); }
    SaveGame::RallyPartySaveHelper& GetSaveHelper() { return *m_pSaveHelper; }
    SaveGame::PartyRallySaveHeader& GetSaveHeader() { return *m_pSaveHeader; }

private:
    std::unique_ptr<SaveGame::RallyPartySaveHelper> m_pSaveHelper;
    std::unique_ptr<SaveGame::PartyRallySaveHeader> m_pSaveHeader;
};
