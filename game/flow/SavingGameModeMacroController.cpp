/*
 * Gives game modes that save their progress a one-slot ghost store, a choice between loading and
 * starting anew, and a record of reported events.
 */
#include "game/flow/SavingGameModeMacroController.h"

#include "libs/db/Database.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/savesystem/SaveSystemLayer.h"

SavingGameModeMacroController::SavingGameModeMacroController(void* package, const ZUN::CObjectId& savePackage,
                                                             const char* newGameStep)
    : GameModeMacroController(package),
      m_pGhostSlots(std::make_unique<GameData::PhantomDataSlots>(1)),
      m_pPhantomSaveHelper(std::make_unique<SaveGame::PhantomSaveHelper>()),
      m_savePackage(savePackage),
      m_newGameStep(newGameStep)
{
}

SavingGameModeMacroController::~SavingGameModeMacroController() = default;

// Assigns into the existing object, so pointers to the slot set stay valid.
void SavingGameModeMacroController::ClearGhostSlots() { *m_pGhostSlots = GameData::PhantomDataSlots(1); }

void SavingGameModeMacroController::OnHeadersLoaded()
{
    FireLabel(HasAutosavedGame(m_savePackage) ? "SAVE_GoToNewLoadSelection" : m_newGameStep);
}

bool SavingGameModeMacroController::TakeNewGhost()
{
    // Reading the change flag also clears it, so a second call returns false until the slots
    // change again.
    if (!m_pGhostSlots->IsChanged()) return false;
    m_pGhostSlots->ClearChanged();
    return true;
}

void SavingGameModeMacroController::ReportEvent(const char* event)
{
    // Recorded even when there is no achievement manager to notify.
    m_reported.emplace_back(event);
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(event, true);
}

SaveSystem::SaveSystemLayer* SavingGameModeMacroController::Layer() const
{
    return m_pLayer ? m_pLayer : SaveSystem::SaveSystemLayer::GetInstance();
}

bool SavingGameModeMacroController::HasAutosavedGame(const ZUN::CObjectId& package) const
{
    const SaveSystem::SaveSystemLayer* layer = Layer();
    // With autosave switched off the answer is no, even if saved instances exist, and
    // OnHeadersLoaded then fires the new-game step.
    return layer && layer->IsAutosaveEnabled() && layer->CountInstances(package) > 0;
}
