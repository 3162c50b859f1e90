// The rally mode for one player: a SinglePlayerRallyConfig saved in the "Rally" package
// through its save helper, raced as "EXIT_TO_RACE_RALLY". Each stage is raced against its
// stored ghost.
#pragma once
#include <memory>

#include "game/flow/modes/BaseRallyMacroController.h"
#include "game/flow/modes/StageGhost.h"
#include "game/gamedata/config/modes/SinglePlayerRallyConfig.h"
#include "game/savegame/RallySaveHelper.h"
#include "libs/savesystem/SaveHeaders.h"

class SinglePlayerRallyMacroController : public BaseRallyMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kSinglePlayerRallyMacroControllerTypeDescriptor;

    explicit SinglePlayerRallyMacroController(void* package = nullptr);
    ~SinglePlayerRallyMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    SaveGame::RallySaveHelper& GetSaveHelper() { return *m_pSaveHelper; }
    SaveGame::SingleRallySaveHeader& GetSaveHeader() { return *m_pSaveHeader; }
    // The stage's ghost shown before each race, hidden when the stage is over.
    void PrepareRaceGhosts() override;
    void ResetGhosts() override;
    StageGhost& GetStageGhost() { return *m_pStageGhost; }

private:
    std::unique_ptr<StageGhost> m_pStageGhost;
    std::unique_ptr<SaveGame::RallySaveHelper> m_pSaveHelper;
    std::unique_ptr<SaveGame::SingleRallySaveHeader> m_pSaveHeader;
};
