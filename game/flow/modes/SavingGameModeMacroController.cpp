/*
 * Connects a mode's ghost slot, its own save helper and its saved-game files to the save system
 * for as long as the mode lives. The constructor registers the ghost helper, a concrete mode then
 * adds its helper and binds its header and configuration, and the destructor withdraws what is
 * left. File binders and the package flag in the save layer are separate, so the object addresses
 * and the layer used are remembered, and unbinding undoes just those.
 */
#include "game/flow/modes/SavingGameModeMacroController.h"

#include "game/flow/modules/StartupModules.h"
#include "libs/db/Database.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/savesystem/SaveSystemLayer.h"

// m_phantomProvider is declared after m_pPhantomSaveHelper in the class, so the helper exists when
// its pointer is taken here. Swapping the declarations would hand over null.
SavingGameModeMacroController::SavingGameModeMacroController(void* package, const ZUN::CObjectId& savePackage,
                                                             const char* newGameStep)
    : GameModeMacroController(package),
      m_pGhostSlots(std::make_unique<GameData::PhantomDataSlots>(1)),
      m_pPhantomSaveHelper(std::make_unique<SaveGame::PhantomSaveHelper>()),
      m_savePackage(savePackage),
      m_newGameStep(newGameStep),
      m_phantomProvider(m_pPhantomSaveHelper.get())
{
    // The ghost saved and loaded for a stage is the mode's ghost slot.
    m_pPhantomSaveHelper->SetGhostSlot(0, m_pGhostSlots.get());
    m_pSaveSystem = GetModule<ISaveSystemModule>();
    if (m_pSaveSystem) m_pSaveSystem->RegisterProvider(kPhantomHelperId, &m_phantomProvider);
}

namespace {
const ZUN::CObjectId kHeaderFile{"Header"};
const ZUN::CObjectId kBodyFile{"Body"};
} // namespace

SavingGameModeMacroController::~SavingGameModeMacroController()
{
    // Does nothing when the concrete mode has already unbound, because m_bSaveBound is then false.
    UnbindSaveFiles();
    if (!m_pSaveSystem) return;
    // Another mode may own the ids by now; only this mode's own helpers are withdrawn.
    if (!m_modeHelperId.IsEmpty()) m_pSaveSystem->UnregisterProvider(m_modeHelperId, &m_modeProvider);
    m_pSaveSystem->UnregisterProvider(kPhantomHelperId, &m_phantomProvider);
}

void SavingGameModeMacroController::RegisterModeSaveHelper(const ZUN::CObjectId& id, SaveGame::ISaveHelper* helper)
{
    m_modeProvider.SetHelper(helper);
    m_modeHelperId = id;
    if (m_pSaveSystem) m_pSaveSystem->RegisterProvider(id, &m_modeProvider);
}

// Assigns into the existing object rather than making a new one, so the pointer given to the ghost
// save helper stays valid.
void SavingGameModeMacroController::ClearGhostSlots() { *m_pGhostSlots = GameData::PhantomDataSlots(1); }

void SavingGameModeMacroController::OnHeadersLoaded()
{
    FireLabel(HasAutosavedGame(m_savePackage) ? "SAVE_GoToNewLoadSelection" : m_newGameStep);
}

bool SavingGameModeMacroController::TakeNewGhost()
{
    if (!m_pGhostSlots->IsChanged()) return false;
    m_pGhostSlots->ClearChanged();
    return true;
}

void SavingGameModeMacroController::ReportEvent(const char* event)
{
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
    return layer && layer->IsAutosaveEnabled() && layer->CountInstances(package) > 0;
}

void SavingGameModeMacroController::FindSaveBinders(SaveSystem::MetadataTargetBinder*& header,
                                                    SaveSystem::MetadataTargetBinder*& body)
{
    m_pBoundLayer = Layer();
    // The flag is set in the layer kept in m_pBoundLayer, so unbinding reaches that same layer
    // even if Layer() has another answer by then. m_bSaveBound is set without a layer too, which
    // lets SetSaveLayer bind the package later.
    if (m_pBoundLayer) m_pBoundLayer->SetPackageBinding(m_savePackage, true);
    m_bSaveBound = true;
    header = body = nullptr;
    if (auto* saves = dynamic_cast<SaveSystemModule*>(m_pSaveSystem)) {
        header = saves->FindBinding(m_savePackage, kHeaderFile);
        body = saves->FindBinding(m_savePackage, kBodyFile);
    }
}

void SavingGameModeMacroController::UnbindSaveFiles()
{
    if (!m_bSaveBound) return;
    m_bSaveBound = false;
    bool othersBound = false;
    if (auto* saves = dynamic_cast<SaveSystemModule*>(m_pSaveSystem)) {
        const struct {
            const ZUN::CObjectId* file;
            const void* object;
        } files[] = {{&kHeaderFile, m_pBoundHeader}, {&kBodyFile, m_pBoundBody}};
        // If a newer mode has bound both files, neither address matches, othersBound becomes true
        // and the package stays bound. If both are still this mode's, both are released and the
        // package flag is cleared below.
        for (const auto& f : files) {
            SaveSystem::MetadataTargetBinder* binder = saves->FindBinding(m_savePackage, *f.file);
            if (!binder) continue;
            // A mode of the same package made since keeps its own binding.
            if (binder->GetObject() == f.object) binder->ReleaseObject();
            else othersBound = othersBound || binder->HasObject();
        }
    }
    m_pBoundHeader = m_pBoundBody = nullptr;
    SaveSystem::SaveSystemLayer* layer = m_pBoundLayer;
    m_pBoundLayer = nullptr;
    if (!othersBound && layer) layer->SetPackageBinding(m_savePackage, false);
}

void SavingGameModeMacroController::SetSaveLayer(SaveSystem::SaveSystemLayer* layer)
{
    m_pLayer = layer;
    // Compares the layer in effect, not the argument: null falls back to the game's own layer,
    // which may be the one already bound.
    if (!m_bSaveBound || Layer() == m_pBoundLayer) return;
    if (m_pBoundLayer) m_pBoundLayer->SetPackageBinding(m_savePackage, false);
    m_pBoundLayer = Layer();
    if (m_pBoundLayer) m_pBoundLayer->SetPackageBinding(m_savePackage, true);
}
