/*
 * Runs queued save and load operations one at a time, keeps the binders that tie files to the save
 * layer, and tracks the current and previous music. Reset readies the queue, Enqueue adds entries,
 * and repeated calls of Update start an entry, wait for its result in m_pRequest and move on or
 * stop. RunRequest closes a run by setting autosave, showing a failure and telling the listener.
 * Queue operations reach the layer through m_pLayer, which can be replaced, while bindings and the
 * slot list use the SaveSystemLayer singleton directly.
 */
#include "game/flow/modules/StartupModules.h"

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/savegame/IItemUIConverter.h"
#include "game/savegame/ItemSelectionUIView.h"
#include "game/savegame/SaveHeaderObjConverters.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/Player.h"
#include "platform/engine/Log.h"
#include "libs/savesystem/BehaviourDialogs.h"
#include "libs/savesystem/BehaviourFactory.h"
#include "libs/savesystem/GhostLoadBehaviour.h"
#include "libs/savesystem/GhostSaveBehaviour.h"
#include "libs/savesystem/PhotoSaveBehaviour.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/SaveSystemLayer.h"

SaveSystemModule::~SaveSystemModule()
{
    // A failure notice still on screen is closed first, while m_pLayer can still be used.
    if (m_pLayer) m_pLayer->CloseFailure();
    // HasInstance is asked first so that tearing down does not create the layer.
    SaveSystem::SaveSystemLayer* layer =
        SaveSystem::SaveSystemLayer::HasInstance() ? SaveSystem::SaveSystemLayer::GetInstance() : nullptr;
    // The layer holds a plain pointer to the slot list, which dies with this module. It is
    // withdrawn only if it is this module's own, so a list installed by someone else stays.
    if (layer && m_pItemSelection && layer->GetItemSelectionUI() == m_pItemSelection.get())
        layer->SetItemSelectionUI(nullptr);
    // A binder the layer accepted is given back through UnbindTarget and not deleted here; one the
    // layer did not accept still belongs to this module and is deleted.
    for (Binding& b : m_bindings) {
        if (b.inLayer && layer) layer->UnbindTarget(b.binder);
        else if (!b.inLayer) MemDeleteObject(b.binder);
    }
}

// A pair of package and file has one binder at most. Asking again returns the same one, or null
// when it was bound as the other kind of binder, because the dynamic_cast then fails.
template <typename Binder>
Binder* SaveSystemModule::AddBinding(const ZUN::CObjectId& package, const ZUN::CObjectId& file)
{
    if (SaveSystem::BaseTargetBinder* bound = FindAnyBinding(package, file)) return dynamic_cast<Binder*>(bound);
    auto* binder = MemNew<Binder>();
    if (!binder) return nullptr;
    SaveSystem::SaveSystemLayer* layer = SaveSystem::SaveSystemLayer::GetInstance();
    // GetInstance may just have made the layer, so the slot list is offered here as well as in the
    // constructor.
    InstallItemSelection(layer);
    // A binder the layer does not take is still recorded and returned. Its inLayer flag is false,
    // which IsBoundInLayer reports and the destructor uses to decide who frees it.
    const bool inLayer = layer && layer->BindTarget(package, file, binder);
    m_bindings.push_back({package, file, binder, inLayer});
    return binder;
}

SaveSystem::MetadataTargetBinder* SaveSystemModule::BindFile(const ZUN::CObjectId& package, const ZUN::CObjectId& file)
{
    return AddBinding<SaveSystem::MetadataTargetBinder>(package, file);
}

SaveSystem::RawBufferTargetBinder* SaveSystemModule::BindMemoryFile(const ZUN::CObjectId& package,
                                                                   const ZUN::CObjectId& file)
{
    return AddBinding<SaveSystem::RawBufferTargetBinder>(package, file);
}

SaveSystem::BaseTargetBinder* SaveSystemModule::FindAnyBinding(const ZUN::CObjectId& package,
                                                               const ZUN::CObjectId& file) const
{
    for (const Binding& b : m_bindings)
        if (b.package.IsEqual(package) && b.file.IsEqual(file)) return b.binder;
    return nullptr;
}

SaveSystem::RawBufferTargetBinder* SaveSystemModule::FindMemoryBinding(const ZUN::CObjectId& package,
                                                                      const ZUN::CObjectId& file) const
{
    // Null covers two cases: nothing is bound to the pair, or it is bound through a binder of
    // another type.
    return dynamic_cast<SaveSystem::RawBufferTargetBinder*>(FindAnyBinding(package, file));
}

bool SaveSystemModule::IsBoundInLayer(const ZUN::CObjectId& package, const ZUN::CObjectId& file) const
{
    for (const Binding& b : m_bindings)
        if (b.package.IsEqual(package) && b.file.IsEqual(file)) return b.inLayer;
    return false;
}

SaveSystem::MetadataTargetBinder* SaveSystemModule::FindBinding(const ZUN::CObjectId& package,
                                                                const ZUN::CObjectId& file) const
{
    return dynamic_cast<SaveSystem::MetadataTargetBinder*>(FindAnyBinding(package, file));
}

void SaveSystemModule::ListSlots(const ZUN::CObjectId& package, const ZUN::CObjectId& view, const char* converter)
{
    // The listing is recorded even without a slot list. The slot list gets the converter as the
    // 64-bit id of its name, while the record keeps the name itself.
    m_listings.push_back({package, view, converter ? converter : ""});
    if (m_pItemSelection) m_pItemSelection->RegisterPackageUI(package, view, ZUN::CObjectId(converter ? converter : "").Get64());
}

void SaveSystemModule::InstallItemSelection(SaveSystem::SaveSystemLayer* layer)
{
    // A slot list the game installed otherwise stays.
    if (layer && m_pItemSelection && !layer->GetItemSelectionUI()) layer->SetItemSelectionUI(m_pItemSelection.get());
}

// False means the page id is already registered, whose first loader then stays, or that the loader
// could not be allocated.
bool SaveSystemModule::RegisterPageLoader(const char* pageName, const ZUN::CObjectId& pageId)
{
    auto it = std::lower_bound(m_pageLoaders.begin(), m_pageLoaders.end(), pageId,
                               [](const PageLoader& p, const ZUN::CObjectId& id) { return p.id < id; });
    if (it != m_pageLoaders.end() && it->id.IsEqual(pageId)) return false;
    std::unique_ptr<SaveGame::SaveItemSelectionUI::BasePageLoaderWrapper> loader(
        new (std::nothrow) SaveGame::SaveItemSelectionUI::PageLoaderWrapper<ItemSelectionUIView>());
    if (!loader) return false;
    loader->SetMovieName(pageName);
    // Inserting at the place lower_bound found keeps m_pageLoaders sorted by id. FindPageLoader
    // searches with the same ordering, so the two comparisons must stay alike.
    m_pageLoaders.insert(it, PageLoader{pageId, std::move(loader)});
    return true;
}

// The loader stays owned by the module; null when no page has that id.
SaveGame::SaveItemSelectionUI::BasePageLoaderWrapper* SaveSystemModule::FindPageLoader(
    const ZUN::CObjectId& pageId) const
{
    auto it = std::lower_bound(m_pageLoaders.begin(), m_pageLoaders.end(), pageId,
                               [](const PageLoader& p, const ZUN::CObjectId& id) { return p.id < id; });
    return it != m_pageLoaders.end() && it->id.IsEqual(pageId) ? it->loader.get() : nullptr;
}

namespace {

const ZUN::LogContext s_saveLog("/GAME/SAVE");

// The layer singleton, made on first use like every other caller of the layer.
class GameSaveLayerAccess : public ISaveLayerAccess {
public:
    bool IsBusy() const override { return SaveSystem::SaveSystemLayer::GetInstance()->IsBusy(); }
    void StartOperation(SaveSystem::OperationHandle& request, const ZUN::CObjectId& package, const ZUN::CObjectId& flow,
                        const char* instanceName) override
    {
        SaveSystem::SaveSystemLayer::GetInstance()->StartOperation(&request, package, flow, instanceName);
    }
    void SetAutosaveEnabled(bool enable, bool force) override
    {
        SaveSystem::SaveSystemLayer::GetInstance()->SetAutosaveEnabled(enable, force);
    }
    bool IsAutosaveEnabled() const override { return SaveSystem::SaveSystemLayer::GetInstance()->IsAutosaveEnabled(); }
    bool MakeInstanceName(std::string& out, const ZUN::CObjectId& package, const char* suffix) const override
    {
        return SaveSystem::SaveSystemLayer::GetInstance()->MakeInstanceName(out, package, suffix);
    }
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId& package) const override
    {
        return SaveSystem::SaveSystemLayer::GetInstance()->GetPackageDescriptor(package);
    }
    bool BindTarget(const ZUN::CObjectId& package, const ZUN::CObjectId& file,
                    SaveSystem::BaseTargetBinder* binder) override
    {
        return SaveSystem::SaveSystemLayer::GetInstance()->BindTarget(package, file, binder);
    }
    void UnbindTarget(SaveSystem::BaseTargetBinder* binder) override
    {
        SaveSystem::SaveSystemLayer::GetInstance()->UnbindTarget(binder);
    }
    void ShowFailure(const ZUN::CObjectId& dialog, const ZUN::CObjectId& package) override
    {
        SaveSystem::SaveSystemLayer* layer = SaveSystem::SaveSystemLayer::GetInstance();
        // Without the dialog dispatcher no notice appears and the call ends quietly.
        if (!m_dialogs.Acquire(layer->GetDialogDispatcher())) return;
        std::u16string name;
        // A package without a descriptor leaves the name empty, and the question is still asked.
        if (const SaveSystem::PackageDescriptor* descriptor = layer->GetPackageDescriptor(package))
            name = layer->GetCore().GetDevice().ResolveText(descriptor->uiName);
        m_dialogs.Ask(dialog, {"Ok"}, name);
    }
    void CloseFailure() override { m_dialogs.Release(); }
    std::string DescribeLastFailure() const override
    {
        return SaveSystem::SaveSystemLayer::GetInstance()->GetCore().GetDevice().GetLastError();
    }

private:
    // The failure notice stays up until the player answers; a later one replaces it.
    SaveSystem::BehaviourDialogs m_dialogs;
};

// The name each ending code is reported under; null for a code that reports nothing.
const char* ResultName(int32_t code)
{
    // A code not listed, 7 for example, gives null, which RunRequest treats as a failure and
    // reports as "FAILED".
    switch (code) {
    case 2: return "SUCCESS";
    case 3: return "DELETED";
    case 4: return "DISABLED";
    case 5: return "SKIPPED";
    case 6: return "ABORTED";
    case 8: return "BACK";
    case 9: return "EMPTY";
    default: return nullptr;
    }
}

} // namespace

ISaveLayerAccess& ISaveLayerAccess::Game()
{
    // One object serves every module that has no access of its own set, so they share a single
    // failure notice.
    static GameSaveLayerAccess game;
    return game;
}

namespace {

template <typename Behaviour>
SaveSystem::BaseBehaviour* MakeBehaviour()
{
    return MemNew<Behaviour>();
}

template <typename Behaviour>
void RegisterBehaviour(SaveSystem::BehaviourRegistry& registry)
{
    // The creator is filed under the 64-bit id of the behaviour's type, so a lookup has to use
    // that same id.
    registry.RegisterCreator(Behaviour::kType.GetId().Get64(), &MakeBehaviour<Behaviour>);
}

template <typename Converter>
void RegisterConverterIfAbsent(SaveGame::ItemUIConverterRegistry& registry)
{
    if (!registry.Find(Converter::kId.Get64())) registry.RegisterCreator(Converter::kId.Get64(), &Converter::Create);
}

} // namespace

// Runs for each module constructed. The behaviours are registered again each time, whereas the
// converters are added only where their id is still free. A registry that does not exist is passed
// over.
void SaveSystemModule::RegisterGameCreators()
{
    if (SaveSystem::BehaviourRegistry* behaviours = SaveSystem::BehaviourRegistry::GetInstance()) {
        RegisterBehaviour<SaveSystem::PhotoSaveBehaviour>(*behaviours);
        RegisterBehaviour<SaveSystem::GhostSaveBehaviour>(*behaviours);
        RegisterBehaviour<SaveSystem::GhostLoadBehaviour>(*behaviours);
    }
    // A converter the game registered otherwise keeps its creator.
    if (SaveGame::ItemUIConverterRegistry* converters = SaveGame::ItemUIConverterRegistry::GetInstance()) {
        RegisterConverterIfAbsent<SaveGame::CareerSaveHeaderObjConverter>(*converters);
        RegisterConverterIfAbsent<SaveGame::SingleChampSaveHeaderObjConverter>(*converters);
        RegisterConverterIfAbsent<SaveGame::PartyChampSaveHeaderObjConverter>(*converters);
        RegisterConverterIfAbsent<SaveGame::PartyRallySaveHeaderObjConverter>(*converters);
        RegisterConverterIfAbsent<SaveGame::SRallySaveHeaderObjConverter>(*converters);
    }
}

SaveSystemModule::SaveSystemModule()
    : m_pRequest(std::make_unique<SaveSystem::OperationHandle>()), m_pLayer(&ISaveLayerAccess::Game()),
      m_pItemSelection(std::make_unique<SaveGame::SaveItemSelectionUI>())
{
    RegisterGameCreators();
    m_queue.reserve(8);
    m_providers.reserve(8);
    m_pItemSelection->SetPageOwner(CXR_ZPlayer::GetInstance());
    m_pItemSelection->RegisterPage(SaveGame::SaveItemSelectionUI::kItemSelectionMovie,
                                   SaveGame::SaveItemSelectionUI::kItemSelectionPage);
    // The constructor does not create the layer. If there is none yet, the slot list is installed
    // later, when AddBinding first asks for the layer.
    InstallItemSelection(SaveSystem::SaveSystemLayer::HasInstance() ? SaveSystem::SaveSystemLayer::GetInstance()
                                                                    : nullptr);
}

void SaveSystemModule::SetLayerAccess(ISaveLayerAccess* layer)
{
    // The access is not owned and must outlive its use here; null brings back the game's own.
    m_pLayer = layer ? layer : &ISaveLayerAccess::Game();
}

// The provider is looked up now and its pointer stored in the entry, so registering another under
// the same id later does not change what is already queued. An unknown id queues nothing and
// returns false.
bool SaveSystemModule::EnqueueRegistered(const ZUN::CObjectId& package, const ZUN::CObjectId& flow,
                                         const ZUN::CObjectId& provider, const ZUN::CObjectId& extra)
{
    for (const Provider& p : m_providers)
        if (p.id.IsEqual(provider)) return Enqueue(package, flow, nullptr, -1, p.provider, extra);
    return false;
}

// This only appends; Update starts the entry. The name is copied, so the caller's text need not
// last. When a provider is given, StartEntry takes the name and slot from it and ignores name and
// requestValue.
bool SaveSystemModule::Enqueue(const ZUN::CObjectId& package, const ZUN::CObjectId& flow, const char* name,
                               int32_t requestValue, ISaveOperationProvider* provider, const ZUN::CObjectId& extra)
{
    Entry e;
    e.package = package;
    e.flow = flow;
    e.extra = extra;
    e.hasName = name != nullptr;
    if (name) e.name = name;
    e.requestValue = requestValue;
    e.provider = provider;
    m_queue.push_back(std::move(e));
    return true;
}

void SaveSystemModule::RegisterProvider(const ZUN::CObjectId& id, ISaveOperationProvider* provider)
{
    // The list stays sorted by id with one entry for each; registering a known id replaces its
    // provider. Providers are not owned.
    auto at = std::lower_bound(m_providers.begin(), m_providers.end(), id,
                               [](const Provider& p, const ZUN::CObjectId& key) { return p.id < key; });
    if (at != m_providers.end() && at->id.IsEqual(id)) at->provider = provider;
    else m_providers.insert(at, Provider{id, provider});
}

// Removes the registration alone; entries already queued keep their pointer to the provider.
void SaveSystemModule::UnregisterProvider(const ZUN::CObjectId& id)
{
    for (auto it = m_providers.begin(); it != m_providers.end(); ++it)
        if (it->id.IsEqual(id)) {
            m_providers.erase(it);
            return;
        }
}

void SaveSystemModule::UnregisterProvider(const ZUN::CObjectId& id, ISaveOperationProvider* provider)
{
    for (auto it = m_providers.begin(); it != m_providers.end(); ++it)
        if (it->id.IsEqual(id)) {
            // The registration goes only if it still names this provider. If A was replaced by B
            // under the same id, unregistering A leaves B in place, yet A is still cleared from
            // the queue below.
            if (it->provider == provider) m_providers.erase(it);
            break;
        }
    // Operations queued with it run without it (its owner is going); a prepared one is not
    // told it ended.
    if (!provider) return;
    for (Entry& e : m_queue)
        if (e.provider == provider) e.provider = nullptr;
}

// Records the code for RunRequest and tells Update whether the queue may go on: only success and
// skipped let the next entry start.
bool SaveSystemModule::SetRequestType(int32_t code)
{
    m_iLastResult = code;
    return code == kResultSuccess || code == kResultSkipped;
}

// Closes a run, either after the last entry or at the first result that stops the queue.
void SaveSystemModule::RunRequest()
{
    const char* name = ResultName(m_iLastResult);
    if (!name) {
        // The save or load did not happen: the player is told, and autosave stops as it
        // does on any error (a later version's data is never written over).
        name = "FAILED";
        ++m_iFailures;
        m_iLastFailure = m_iLastResult;
        s_saveLog.Log(1, "the save operation ended with %d: %s", int(m_iLastResult),
                      m_pLayer->DescribeLastFailure().c_str());
        m_pLayer->SetAutosaveEnabled(false, m_iLastResult == kResultNewerVersion);
        m_pLayer->ShowFailure(m_iLastResult == kResultNewerVersion ? kNewerVersionDialog : kFailedDialog,
                              m_lastPackage);
    }
    // Success turns autosave on and an abort turns it off. Other named endings, such as "DELETED"
    // or "SKIPPED", leave the switch as it was.
    if (m_iLastResult == kResultSuccess) m_pLayer->SetAutosaveEnabled(true, false);
    else if (m_iLastResult == kResultAborted) m_pLayer->SetAutosaveEnabled(false, false);
    // The listener is told last, and Update does nothing after this call, so a listener may call
    // Reset from here.
    if (m_pListener) m_pListener->OnSaveResult(ZUN::CObjectId(name));
}

void SaveSystemModule::Update()
{
    // An entry the busy layer could not take starts once the layer is free; until then the
    // queue waits for it.
    if (m_bStartPending) {
        TryStart();
        return;
    }
    // Running and idle both mean there is no new result to take; any other value ends the current
    // entry.
    const int32_t r = m_pRequest->GetResult();
    if (r != SaveSystem::kResultRunning && r != SaveSystem::kResultIdle) {
        // The provider is told on any ending, failures included, before the result is judged.
        // Clearing m_iNotified keeps Reset from telling it a second time.
        if (m_iCurrent >= 0 && size_t(m_iCurrent) < m_queue.size() && m_queue[m_iCurrent].provider) {
            m_queue[m_iCurrent].provider->OnCompleted();
            m_iNotified = -1;
        }
        // The result is taken: the record goes back to idle so that it is read once.
        m_pRequest->Reset();
        if (SetRequestType(r)) m_bAdvance = true;
        else {
            // The queue stops here: the entries left do not run, and m_bAdvance stays false until
            // Reset.
            m_bAdvance = false;
            RunRequest();
            return;
        }
    }
    if (!m_bAdvance) return;
    // Reset leaves m_iCurrent at -1, so the first step gives entry 0. With two entries, the second
    // success makes it 2, which equals the queue's size and closes the run. An empty queue closes
    // at the first update with the success code Reset stored.
    ++m_iCurrent;
    m_bAdvance = false;
    if (size_t(m_iCurrent) < m_queue.size()) StartEntry(size_t(m_iCurrent));
    else RunRequest();
}

// Settles the instance name and slot of one entry before the layer is asked to start it. The entry
// is held by reference into m_queue, so the queue must not grow meanwhile.
void SaveSystemModule::StartEntry(size_t index)
{
    m_pRequest->Reset();
    Entry& e = m_queue[index];
    m_operationName.clear();
    if (e.provider) {
        // Prepare comes before the name pattern and the request value are read, so a provider can
        // settle both in it. From here until its OnCompleted the provider is owed an ending, which
        // m_iNotified records.
        e.provider->Prepare(e.extra);
        m_iNotified = int32_t(index);
        if (const char* pattern = e.provider->GetNamePattern()) {
            std::string made;
            // If no name can be made, m_operationName stays empty and the operation starts with a
            // null name.
            if (m_pLayer->MakeInstanceName(made, e.package, pattern)) m_operationName = made;
        }
        m_pRequest->m_iInstanceSlot = e.provider->GetRequestValue();
    } else {
        m_pRequest->m_iInstanceSlot = e.requestValue;
        if (e.hasName) m_operationName = e.name;
    }
    // The flag is set before the attempt. TryStart clears it when the layer is free; otherwise it
    // stays set and the next Update tries again with the name and slot already settled.
    m_bStartPending = true;
    TryStart();
}

void SaveSystemModule::TryStart()
{
    if (m_pLayer->IsBusy()) return;
    m_bStartPending = false;
    const Entry& e = m_queue[size_t(m_iCurrent)];
    // Kept for RunRequest, which names this package in the failure notice.
    m_lastPackage = e.package;
    m_pLayer->StartOperation(*m_pRequest, e.package, e.flow,
                             m_operationName.empty() ? nullptr : m_operationName.c_str());
    // A layer that could not start the operation leaves no result: that ends the queue at
    // the next update, and the player is told.
    if (m_pRequest->GetResult() == SaveSystem::kResultIdle) m_pRequest->m_eResult = SaveSystem::kResultReadWriteError;
}

// Must come before a new run is queued, since it empties the queue, and before the listener is
// set, since it clears that too.
void SaveSystemModule::Reset()
{
    // A provider that was prepared but has not been told of an ending is told now, before its
    // entry disappears.
    if (m_iNotified >= 0 && size_t(m_iNotified) < m_queue.size() && m_queue[m_iNotified].provider)
        m_queue[m_iNotified].provider->OnCompleted();
    m_iNotified = -1;
    m_queue.clear();
    m_operationName.clear();
    m_iCurrent = -1;
    m_pListener = nullptr;
    // Together with index -1 this makes the next Update start entry 0.
    m_bAdvance = true;
    m_bStartPending = false;
    m_iLastResult = kResultSuccess;
    m_pRequest->Reset();
    m_iUserValue = 0;
}

namespace {

// The music goes to the sound manager when it exists; the module keeps its tracks either way.
void SwitchMusic(int32_t track)
{
    if (CXR_SoundManager* sound = CXR_SoundManager::PeekInstance()) {
        sound->SetMusicUsage(track);
        sound->Update(0.0f, false);
    }
}

} // namespace

void MusicGame::PlayTrack(int32_t track)
{
    // Track -1 stands for no music and is ignored here; Stop is the way to silence.
    if (track == -1) return;
    SwitchMusic(track);
    // When nothing is playing, the new track also becomes the previous one, so Resume has a track
    // to return to. PlayTrack(3) sets both to 3; PlayTrack(5) then gives current 5 and previous 3.
    if (m_iCurrent == -1) {
        m_iPrevious = track;
    } else {
        m_iPrevious = m_iCurrent;
    }
    m_iCurrent = track;
}

void MusicGame::Stop()
{
    SwitchMusic(-1);
    // The test keeps a second Stop from overwriting the remembered track with -1.
    if (m_iCurrent != -1) {
        m_iPrevious = m_iCurrent;
        m_iCurrent = -1;
    }
}

// After 3, 5 and Stop this brings back 5; called while 5 still plays, it goes back to 3. The
// previous track is left unchanged, so calling it again picks the same one.
void MusicGame::Resume()
{
    SwitchMusic(m_iPrevious);
    m_iCurrent = m_iPrevious;
}
