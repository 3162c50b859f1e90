// The base of the modes that keep a saved game and a ghost between their races (rallies and
// championships, alone or as a party): the ghost slot of the stage in progress, the ghost
// save helper, the save layer asked about the mode's saves, the step taken once the save
// headers are read, the ghost hooks the party modes fill, and the achievement events the
// mode reported.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modules/SaveHelperProvider.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/savegame/PhantomSaveHelper.h"
#include "libs/genericlib/ObjectId.h"

namespace SaveSystem {
class MetadataTargetBinder;
class SaveSystemLayer;
}

class ISaveSystemModule;

class SavingGameModeMacroController : public GameModeMacroController {
public:
    // The ghost save helper's id with the save system.
    static constexpr ZUN::CObjectId kPhantomHelperId{"PhantomHelper"};

    ~SavingGameModeMacroController() override;

    // Empties the ghost slot (one slot, nothing loaded).
    virtual void ClearGhostSlots();
    // "SAVE_GoToNewLoadSelection" when autosave is on and the mode's save package holds a
    // saved game, otherwise the mode's new-game step.
    virtual void OnHeadersLoaded();
    // The ghost steps of the event; nothing by default.
    virtual void SetupPlayerGhosts() {}
    virtual void PlayCurrentGhost() {}
    virtual void LoadPlayerGhost() {}
    virtual void ResetGhosts() {}
    // A stage is over, before its ghosts are reset: the runs the mode kept of it apart from
    // the ghost slot (a party's, one a player) are offered to the slot, to be saved as the
    // stage's ghost when one beat it; nothing by default (the player's run goes to the slot).
    virtual void OfferStageRuns() {}
    // Just before each race: the ghost the player is to race is chosen; nothing by default
    // (the party modes choose at each turn).
    virtual void PrepareRaceGhosts() {}
    virtual void ApplyPartyColours() {}

    GameData::PhantomDataSlots& GetGhostSlots() { return *m_pGhostSlots; }
    SaveGame::PhantomSaveHelper& GetPhantomSaveHelper() { return *m_pPhantomSaveHelper; }
    // The achievement events reported, in order, since construction.
    const std::vector<std::string>& GetReportedEvents() const { return m_reported; }
    // The save layer asked about the mode's saves; the game's own layer when none is set.
    // A package bound in the layer used so far is bound in this one instead.
    void SetSaveLayer(SaveSystem::SaveSystemLayer* layer);

protected:
    // `savePackage` names the mode's saved games; `newGameStep` is the step to a new game
    // when none is to be offered.
    SavingGameModeMacroController(void* package, const ZUN::CObjectId& savePackage, const char* newGameStep);

    // The mode's own save helper registered with the game's save system under `id` (the
    // ghost helper is registered at construction); both are withdrawn when the mode goes.
    void RegisterModeSaveHelper(const ZUN::CObjectId& id, SaveGame::ISaveHelper* helper);
    // The mode's saved game reaches the save system while the mode lives: its package is
    // bound in the save layer, and the package's "Header" and "Body" file binders are
    // bound to the slot header and the configuration. The concrete mode undoes it before
    // its header and configuration go (`UnbindSaveFiles`), which leaves alone a binding that
    // another mode of the same package made since. The header describes the configuration
    // (its facts are filled from it before each save).
    template <typename Header, typename Body>
    void BindSaveFiles(Header* header, Body* body);
    void UnbindSaveFiles();
    // Whether the current player has a new ghost to save (taken once).
    bool TakeNewGhost();
    // Told to the achievements and kept in the reported list.
    void ReportEvent(const char* event);
    SaveSystem::SaveSystemLayer* Layer() const;
    // Autosave is on and the mode's save package holds a saved game.
    bool HasAutosavedGame(const ZUN::CObjectId& package) const;

    std::unique_ptr<GameData::PhantomDataSlots> m_pGhostSlots;
    std::unique_ptr<SaveGame::PhantomSaveHelper> m_pPhantomSaveHelper;

private:
    // The package bound in the save layer; the two file binders (null where the save
    // system has none).
    void FindSaveBinders(SaveSystem::MetadataTargetBinder*& header, SaveSystem::MetadataTargetBinder*& body);
    template <typename T>
    static void BindTyped(SaveSystem::MetadataTargetBinder* binder, T* object);

    std::vector<std::string> m_reported;
    SaveSystem::SaveSystemLayer* m_pLayer = nullptr;
    ZUN::CObjectId m_savePackage;
    const char* m_newGameStep;
    // The save system the helpers are registered with; null without one.
    ISaveSystemModule* m_pSaveSystem = nullptr;
    SaveHelperProvider m_phantomProvider;
    SaveHelperProvider m_modeProvider;
    ZUN::CObjectId m_modeHelperId;
    bool m_bSaveBound = false;
    SaveSystem::SaveSystemLayer* m_pBoundLayer = nullptr;
    const void* m_pBoundHeader = nullptr;
    const void* m_pBoundBody = nullptr;
};

#include "libs/savesystem/MetadataTargetBinder.h"

template <typename T>
void SavingGameModeMacroController::BindTyped(SaveSystem::MetadataTargetBinder* binder, T* object)
{
    if (binder) binder->BindObject(object);
}

template <typename Header, typename Body>
void SavingGameModeMacroController::BindSaveFiles(Header* header, Body* body)
{
    SaveSystem::MetadataTargetBinder* headerBinder = nullptr;
    SaveSystem::MetadataTargetBinder* bodyBinder = nullptr;
    FindSaveBinders(headerBinder, bodyBinder);
    BindTyped(headerBinder, header);
    BindTyped(bodyBinder, body);
    // The header takes its facts from the configuration each time it is saved.
    header->SetSource(body);
    m_pBoundHeader = header;
    m_pBoundBody = body;
}
