// The championship mode for one player: a SinglePlayerChampionshipConfig saved in the
// "Championship" package through its save helper, raced as "EXIT_TO_RACE_CHAMP". Each stage
// is raced against its stored ghost.
#pragma once
#include <memory>

#include "game/flow/modes/BaseChampionshipMacroController.h"
#include "game/flow/modes/StageGhost.h"
#include "game/gamedata/config/modes/SinglePlayerChampionshipConfig.h"
#include "game/savegame/ChampSaveHelper.h"
#include "libs/savesystem/SaveHeaders.h"

class SinglePlayerChampionshipMacroController : public BaseChampionshipMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kSinglePlayerChampionshipMacroControllerTypeDescriptor;

    explicit SinglePlayerChampionshipMacroController(void* package = nullptr);
    ~SinglePlayerChampionshipMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    SaveGame::ChampSaveHelper& GetSaveHelper() { return *m_pSaveHelper; }
    SaveGame::SingleChampSaveHeader& GetSaveHeader() { return *m_pSaveHeader; }
    // The stage's ghost shown before each race, hidden when the stage is over.
    void PrepareRaceGhosts() override;
    void ResetGhosts() override;
    StageGhost& GetStageGhost() { return *m_pStageGhost; }

private:
    std::unique_ptr<StageGhost> m_pStageGhost;
    std::unique_ptr<SaveGame::ChampSaveHelper> m_pSaveHelper;
    std::unique_ptr<SaveGame::SingleChampSaveHeader> m_pSaveHeader;
};
