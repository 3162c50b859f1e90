// A movie's life, frame clock and script queue.
#include "libs/plixplayer/FlashFile.h"

#include <new>

#include "libs/genericlib/PathUtils.h"
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DefaultTransitionBehaviour.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/PlayerPools.h"
#include "libs/plixplayer/SoundMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/View.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/text/TextDictionarySet.h"
#include "ui/render/TextureManager.h"

namespace {
// Texture kind of the movies' textures.
constexpr int32_t kMovieTextureKind = 4;
// GetReports returns a reference, so the empty list it gives without a parser has to outlive the
// call.
const std::vector<std::string> kNoReports;
} // namespace

// The pools are the player's. Without a player there are none, and NewAction then returns null.
CXR_ZFlashFile::CXR_ZFlashFile(CXR_ZPlayer* player, int32_t key)
    : m_iKey(key), m_pPlayer(player), m_pPools(player ? &player->GetPools() : nullptr)
{
}

CXR_ZFlashFile::~CXR_ZFlashFile() { Shutdown(); }

CXR_ZFontMng* CXR_ZFlashFile::GetFontMng() const { return m_pPlayer ? &m_pPlayer->GetFontMng() : nullptr; }

CXR_ZTextDictionary* CXR_ZFlashFile::GetTextDictionary() const
{
    if (!m_pPlayer || m_sDictionary.empty()) return nullptr;
    TextDictionarySet& set = m_pPlayer->GetTextDictionarySet();
    const int slot = set.FindSlot(m_sDictionary.c_str());
    return slot < 0 ? nullptr : set.GetDictionary(size_t(slot));
}

UI::MT_Renderer* CXR_ZFlashFile::GetRenderer() const { return m_pPlayer ? m_pPlayer->GetDrawRenderer() : nullptr; }

const std::vector<std::string>& CXR_ZFlashFile::GetReports() const
{
    return m_pParser ? m_pParser->GetReports() : kNoReports;
}

// The managers are made before the parser opens the file, since the parser works on this movie and
// may reach them from its first tag. When opening fails, everything made here is taken down again
// by Shutdown and only the error text is left.
bool CXR_ZFlashFile::Open(const char* name, const void* image, size_t imageSize)
{
    m_sFileName = name ? name : "";
    m_fFrameRate = 0.0f;
    m_fAccumulator = 0.0f;
    m_bVisible = true;
    m_bPaused = false;
    m_sError.clear();

    std::string drive, directory, base;
    GenericLib::SplitPath(m_sFileName.c_str(), &drive, &directory, &base, nullptr);
    m_sDictionary = drive + directory + m_pPlayer->GetTextFolder() + base + ".ztd";
    // Remembers whether the load succeeded, so that Shutdown unloads only a dictionary this movie
    // loaded.
    m_bOwnsDictionary = m_pPlayer->GetTextDictionarySet().LoadDictionary(m_sDictionary.c_str());

    m_pCharacters = std::make_unique<CXR_ZCharacterMng>(this);
    m_pDisplayList = std::make_unique<CXR_ZDisplayList>(this, m_pCharacters.get());
    m_pTextures = std::make_unique<UI::TextureManager>(nullptr, m_sFileName.c_str(), m_pPlayer->GetAsyncLoader());
    m_pSounds = std::make_unique<CXR_ZSoundMng>(this, &m_pPlayer->GetSoundMng());
    m_pNavigation = std::make_unique<CXR_ZNavigationMng>(&m_pPlayer->GetInputMng(), this);
    m_pTransitions = std::make_unique<CXR_ZTransitionMng>(this);

    // The texture library lies in a graphics folder beside the movie's folder's parent
    // ("Data\UI\Menu.mwf": "Data\GfxPak\Menu.lib"), or at the top ("Menu\Sample.mwf":
    // "GfxPak\Sample.lib").
    m_sLibrary.clear();
    if (!directory.empty()) {
        std::string parent;
        // The directory ends in a separator. Without it the last folder is split off like a file
        // name, so "Data\UI\" gives the parent "Data\".
        GenericLib::SplitPath(directory.substr(0, directory.size() - 1).c_str(), nullptr, &parent, nullptr, nullptr);
        m_sLibrary = (parent.empty() ? std::string() : parent) + m_pPlayer->GetGraphicsFolder() + base +
                     m_pPlayer->GetGraphicsExtension();
    }
    // The result is not looked at: a movie whose texture library does not load still opens.
    m_pTextures->LoadTexture(m_sLibrary.c_str(), kMovieTextureKind);

    m_pPending = nullptr;
    m_bCloseRequested = false;
    m_pParser = std::make_unique<CXR_ZBinParser>(this);
    if (!m_pParser->Open(m_sFileName.c_str(), image, imageSize)) {
        // The error is copied first because Shutdown destroys the parser that holds it.
        m_sError = m_pParser->GetError();
        Shutdown();
        return false;
    }
    m_pDisplayList->AlignStage(0.5f, 0.5f);
    return true;
}

// Runs the frames the elapsed time has earned, then navigation, the view, the transitions and a
// requested close. False means that the timeline could not go on or that its end was accepted; the
// steps after the frame loop are then skipped.
bool CXR_ZFlashFile::Update(float dt)
{
    if (dt >= kMaxStep) dt = kMaxStep;
    // A paused movie still gives its view the elapsed time, while timeline, sounds, navigation and
    // transitions stand still.
    if (m_bPaused) {
        if (m_pView) m_pView->Update(dt);
        return true;
    }
    m_pTextures->ProcessCompletedLoads();
    m_fAccumulator += dt;
    // Whole frames earned; a movie's own rate may be anything positive, so the count is
    // limited before it becomes a number of frames to run.
    const double earned = double(m_fAccumulator) * double(m_fFrameRate);
    // At 25 frames a second, 0.1 seconds earn 2.5 frames: two are run and 0.02 seconds stay for
    // the next call. Frames above the limit stay in the accumulator too and are earned again
    // later.
    int count = earned >= double(kMaxFramesPerUpdate) ? kMaxFramesPerUpdate : int(earned);
    m_fAccumulator -= float(double(count) / double(m_fFrameRate));
    const bool first = m_bFirstUpdate;
    if (m_bFirstUpdate) {
        m_bFirstUpdate = false;
        // The opening frame comes on top of the earned ones and costs no time, so a new or rewound
        // movie shows it even when the first step is very short.
        ++count;
    }
    // With m_bAdvanceOne set, an update runs at least one frame, again without taking time from
    // the accumulator.
    if (count == 0 && m_bAdvanceOne) count = 1;
    const float step = 1.0f / m_fFrameRate;
    for (int i = 0; i < count; ++i) {
        if (!StepTimeline()) return false;
        // Parsing a frame may queue script actions. They run before the display list steps, so
        // that this step already works with what they changed.
        RunPendingActions();
        m_pDisplayList->FrameStep(step);
        m_pSounds->Update(step);
    }
    if (first && m_pView && m_pView->ExpectsEntryLabel() && m_pParser) {
        // A page whose movie lacks its entry label would never count as shown.
        const std::string entry = m_pView->EntryLabel();
        if (m_pParser->FindFrameLabel(entry.c_str(), nullptr) < 0) {
            m_pParser->Report(m_pParser->GetCursor(), "entry: \"%s\" is not a label; the page is shown at once",
                              entry.c_str());
            // The view is told of the label as if the timeline had reached it, which lets the page
            // count as shown.
            m_pParser->OnFrameLabel(entry.c_str());
        }
    }
    // A movie without the input focus still updates its navigation, but under a lock. The earlier
    // state is kept so that a lock set for another reason, as by OnTimelineEnd in the loop above,
    // is put back and not lifted.
    const bool locked = m_pNavigation->IsTransitionLocked();
    if (!m_pPlayer->HasInputFocus(this)) m_pNavigation->SetTransitionLock(true);
    m_pNavigation->Update();
    if (!m_pPlayer->HasInputFocus(this)) m_pNavigation->SetTransitionLock(locked);
    // The view gets one update for each frame run, with the frame's length and not the elapsed
    // time; an update that ran no frame leaves it alone.
    for (int i = 0; i < count; ++i)
        if (m_pView) m_pView->Update(step);
    m_pTransitions->Frame(dt);
    // A close request is taken up only by an update that ran a frame; otherwise it stays set for a
    // later one. The mark is cleared before closing, so one request closes once.
    for (int i = 0; i < count; ++i)
        if (m_bCloseRequested) {
            m_bCloseRequested = false;
            Close();
        }
    return true;
}

void CXR_ZFlashFile::RunPendingActions()
{
    size_t run = 0;
    while (m_pPending) {
        // Frames whose scripts jump to each other would queue actions for ever.
        if (++run > kMaxActionsPerPass) {
            if (m_pParser)
                m_pParser->Report(m_pParser->GetCursor(), "more than %zu script actions in one frame: the rest are dropped",
                                  kMaxActionsPerPass);
            ReleasePendingActions();
            break;
        }
        // The action stays at the head of the queue while it runs, so actions it queues are linked
        // behind it. m_pRunning keeps PurgeActionsFor from freeing it meanwhile.
        m_pRunning = m_pPending;
        m_pRunning->DoAction(this);
        // The next action is read only after the run, because the action may have added to the
        // queue or purged the one that followed it.
        m_pPending = m_pRunning->GetNext();
        ReleaseAction(m_pRunning);
        m_pRunning = nullptr;
    }
    // Values and object references never outlive the pass that pushed them.
    m_uiStackCount = 0;
}

bool CXR_ZFlashFile::StepTimeline()
{
    if (!m_pParser) return false;
    // A requested end is used up here and takes the place of parsing for this frame.
    if (m_bEndTimeline) {
        m_bEndTimeline = false;
        return OnTimelineEnd();
    }
    if (m_pParser->Parse(nullptr) == -1) return OnTimelineEnd();
    return true;
}

// Decides what follows the last frame. A current exit transition is performed and the movie stays,
// its navigation locked; without one the view and the behaviour are asked about "MOVIEEND". True
// keeps the movie running, false passes up through Update as its end.
bool CXR_ZFlashFile::OnTimelineEnd()
{
    m_pSounds->StopAll(true);
    CXR_ZDefaultTransitionBehaviour* behaviour = m_pPlayer->GetTransitionBehaviour();
    if (CXR_ZTransitionSlot* exit = m_pTransitions->GetCurrentExit()) {
        if (m_pView) m_pView->OnTransitionTarget(*exit);
        if (behaviour) behaviour->Perform(exit->name);
        m_pNavigation->SetTransitionLock(true);
        return true;
    }
    int32_t result = 1;
    if (m_pView) {
        CXR_ZTransitionSlot end;
        end.Set("MOVIEEND", CXR_ZTransitionMng::kMovieEnd, nullptr);
        end.used = true;
        result = m_pView->OnTransition(end);
        // The view's -1 leaves the decision to the behaviour. Only 0 ends the movie, so without a
        // view, or with -1 and no behaviour, it stays.
        if (result == -1 && behaviour) result = behaviour->Evaluate(end);
    }
    if (result == 0) return false;
    if (behaviour) behaviour->Perform("MOVIEEND");
    m_pNavigation->SetTransitionLock(true);
    return true;
}

// The view can hold back the display list through OnBeforeFrame, but OnAfterFrame is called all
// the same and the result is still true. False means that the movie is hidden or has no display
// list.
bool CXR_ZFlashFile::Draw(float dt)
{
    if (!m_bVisible || !m_pDisplayList) return false;
    if (!m_pView || m_pView->OnBeforeFrame(dt)) m_pDisplayList->Draw(dt);
    if (m_pView) m_pView->OnAfterFrame(dt);
    return true;
}

int32_t CXR_ZFlashFile::SetView(CXR_ZView* view, int32_t attachArg)
{
    m_pView = view;
    if (view && view->GetMovie() != this) view->SetMovie(this);
    const int32_t result = view ? view->OnAttach(attachArg) : 0;
    // Close and Shutdown call OnDetach only while this is set and then clear it, so a movie that
    // is closed and later shut down detaches its view once.
    m_bViewAttached = view != nullptr;
    return result;
}

void CXR_ZFlashFile::SetNavigationEnabled(bool on)
{
    if (m_pNavigation) m_pNavigation->SetEnabled(on);
}

bool CXR_ZFlashFile::IsNavigationEnabled() const { return m_pNavigation && m_pNavigation->IsEnabled(); }

void CXR_ZFlashFile::Pause()
{
    // A second Pause would save the navigation as disabled, and Resume could then not bring it
    // back.
    if (m_bPaused) return;
    m_bPaused = true;
    // The part of a frame saved up is dropped here and again in Resume, so the movie goes on with
    // a full frame's wait.
    m_fAccumulator = 0.0f;
    m_bSavedNavigation = IsNavigationEnabled();
    SetNavigationEnabled(false);
}

void CXR_ZFlashFile::Resume()
{
    if (!m_bPaused) return;
    m_bPaused = false;
    m_fAccumulator = 0.0f;
    SetNavigationEnabled(m_bSavedNavigation);
}

// Builds the action in a block of the player's action pool, so it has to go back through
// ReleaseAction and never through delete. Null means no pools or no free block; QueueAction
// ignores a null action.
template <typename T>
T* CXR_ZFlashFile::NewAction(CXR_ZBookMark* target)
{
    static_assert(sizeof(T) <= 256, "an action must fit the action pool's blocks");
    void* block = m_pPools ? m_pPools->Actions().Alloc() : nullptr;
    return block ? new (block) T(target) : nullptr;
}

CXR_ZActionGoToFrame* CXR_ZFlashFile::NewGoToFrameAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionGoToFrame>(t); }
CXR_ZActionGoToLabel* CXR_ZFlashFile::NewGoToLabelAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionGoToLabel>(t); }
CXR_ZActionNextFrame* CXR_ZFlashFile::NewNextFrameAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionNextFrame>(t); }
CXR_ZActionPrevFrame* CXR_ZFlashFile::NewPrevFrameAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionPrevFrame>(t); }
CXR_ZActionReference* CXR_ZFlashFile::NewReferenceAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionReference>(t); }
CXR_ZActionPlay* CXR_ZFlashFile::NewPlayAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionPlay>(t); }
CXR_ZActionStop* CXR_ZFlashFile::NewStopAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionStop>(t); }
CXR_ZActionStopSounds* CXR_ZFlashFile::NewStopSoundsAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionStopSounds>(t); }
CXR_ZActionGetURL* CXR_ZFlashFile::NewGetURLAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionGetURL>(t); }
CXR_ZActionGetVariable* CXR_ZFlashFile::NewGetVariableAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionGetVariable>(t); }
CXR_ZActionGetMember* CXR_ZFlashFile::NewGetMemberAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionGetMember>(t); }
CXR_ZActionCallMethod* CXR_ZFlashFile::NewCallMethodAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionCallMethod>(t); }
CXR_ZActionPop* CXR_ZFlashFile::NewPopAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionPop>(t); }
CXR_ZActionPush* CXR_ZFlashFile::NewPushAction(CXR_ZBookMark* t) { return NewAction<CXR_ZActionPush>(t); }

void CXR_ZFlashFile::ReleaseAction(CXR_ZAction* action)
{
    if (!action) return;
    // The memory belongs to the pool, so the destructor is called by hand and the block is then
    // given back.
    action->~CXR_ZAction();
    m_pPools->Actions().Free(action);
}

// The queue takes the action over and releases it after its run, when its target is purged or when
// the queue is dropped.
void CXR_ZFlashFile::QueueAction(CXR_ZAction* action)
{
    if (!action) return;
    action->SetNext(nullptr);
    // A frame of many bindings queues many actions: appended at the kept last one.
    if (!m_pPending) m_pPending = action;
    else m_pPendingLast->SetNext(action);
    // This pointer may be stale once the queue has run empty. It is read only while m_pPending is
    // set, so emptying the queue needs to clear the head alone.
    m_pPendingLast = action;
}

// Takes out the queued actions aimed at one bookmark, so that none of them runs on it later.
void CXR_ZFlashFile::PurgeActionsFor(const CXR_ZBookMark* target)
{
    CXR_ZAction* prev = nullptr;
    for (CXR_ZAction* a = m_pPending; a;) {
        CXR_ZAction* next = a->GetNext();
        // The action running now stays linked: the queue takes it out when it is done.
        if (a->GetTarget() == target && a != m_pRunning) {
            // No kept action before this one means it was the head, so the head moves on.
            if (prev) prev->SetNext(next);
            else m_pPending = next;
            ReleaseAction(a);
        } else {
            prev = a;
        }
        a = next;
    }
    // prev is now the last action kept, or null for an empty queue. Without this, QueueAction
    // could append to an action already released.
    m_pPendingLast = prev;
}

void CXR_ZFlashFile::ReleasePendingActions()
{
    while (m_pPending) {
        CXR_ZAction* next = m_pPending->GetNext();
        ReleaseAction(m_pPending);
        m_pPending = next;
    }
    // The values on the stack were meant for the actions just dropped, so they go as well.
    m_uiStackCount = 0;
}

// A full stack refuses the value and an empty one leaves the caller's output untouched; both
// report it by returning false.
bool CXR_ZFlashFile::PushValue(const CXR_ZActionValue& v)
{
    if (m_uiStackCount >= kStackCapacity) return false;
    m_aStack[m_uiStackCount++] = v;
    return true;
}

bool CXR_ZFlashFile::PopValue(CXR_ZActionValue* out)
{
    if (m_uiStackCount == 0) return false;
    *out = m_aStack[--m_uiStackCount];
    return true;
}

CXR_ZPlacedObj* CXR_ZFlashFile::NewPlacedObject(bool navigation, uint16_t depth, CXR_ZPlacedObj* parent)
{
    if (navigation) {
        void* block = m_pPools->Navigation().Alloc();
        return block ? new (block) CXR_ZNavigationObj(depth, parent, m_pDisplayList.get(), m_pNavigation.get()) : nullptr;
    }
    void* block = m_pPools->Placed().Alloc();
    return block ? new (block) CXR_ZPlacedObj(depth, parent, m_pDisplayList.get()) : nullptr;
}

void CXR_ZFlashFile::ReleasePlacedObject(CXR_ZPlacedObj* placed)
{
    if (!placed) return;
    // The kind has to be read before the destructor ends the object, and it picks the pool: a
    // block must go back to the one NewPlacedObject took it from.
    const bool navigation = placed->IsNavigationObject();
    placed->~CXR_ZPlacedObj();
    if (navigation) m_pPools->Navigation().Free(placed);
    else m_pPools->Placed().Free(placed);
}

CXR_ZBookMark* CXR_ZFlashFile::NewBookMark()
{
    void* block = m_pPools->BookMarks().Alloc();
    return block ? new (block) CXR_ZBookMark() : nullptr;
}

void CXR_ZFlashFile::ReleaseBookMark(CXR_ZBookMark* mark)
{
    if (!mark) return;
    mark->~CXR_ZBookMark();
    m_pPools->BookMarks().Free(mark);
}

bool CXR_ZFlashFile::LoadTexture(const char* name)
{
    return m_pTextures && m_pTextures->LoadTexture(name, kMovieTextureKind);
}

bool CXR_ZFlashFile::LoadTextureSet(const char* name, bool asynchronous)
{
    return m_pTextures && m_pTextures->RequestTexture(name, kMovieTextureKind, asynchronous);
}

CXR_ZFlashFile* CXR_ZFlashFile::GetImportedMovie(const char* name)
{
    // A movie already filed is returned without acquiring it again, so this movie holds one share
    // of it however often it imports from it.
    for (CXR_ZFlashFile* m : m_aImported)
        if (PlixName::EqualNoCase(m->GetFileName(), name)) return m;
    // A movie never imports from itself: it would hold a share of itself for ever.
    if (PlixName::EqualNoCase(CXR_ZPlayer::NormalizeMovieName(name), CXR_ZPlayer::NormalizeMovieName(GetFileName())))
        return nullptr;
    CXR_ZFlashFile* m = m_pPlayer->AcquireSharedMovie(name);
    // A movie that cannot open is not filed: the array holds movies only.
    if (m) m_aImported.push_back(m);
    return m;
}

void CXR_ZFlashFile::ReleaseImportedMovies()
{
    std::vector<CXR_ZFlashFile*> imported;
    // The member list is emptied before the shares are given back, so code run by a release finds
    // no movie in it that may be gone.
    imported.swap(m_aImported);
    for (CXR_ZFlashFile* m : imported) m_pPlayer->ReleaseSharedMovie(m->GetFileName());
}

// Takes the movie off the player, detaches the view and clears the stage. The view itself is not
// released here; that is left to Release or Shutdown.
void CXR_ZFlashFile::Close()
{
    if (m_pPlayer) m_pPlayer->RemoveMovie(this);
    if (m_pView && m_bViewAttached) {
        m_pView->OnDetach();
        m_bViewAttached = false;
    }
    if (m_pDisplayList) m_pDisplayList->RemoveAllObjects();
}

void CXR_ZFlashFile::Rewind()
{
    if (m_pParser) m_pParser->Restart();
    m_fAccumulator = 0.0f;
    // The next Update runs the opening frame at once, as for a movie just opened.
    m_bFirstUpdate = true;
}

// Deletes the movie, or with m_bInMemory set winds it back for another showing. In that case the
// parser, the managers and the text dictionary stay, so the movie can start again without Open.
// The caller must not use the pointer afterwards unless it knows that the movie is kept.
void CXR_ZFlashFile::Release()
{
    if (!m_bInMemory) {
        delete this;
        return;
    }
    Rewind();
    m_pNavigation->Clear();
    m_pSounds->StopAll(true);
    m_pTransitions->Clear();
    if (m_pView) {
        m_pView->Release();
        m_pView = nullptr;
        m_bViewAttached = false;
    }
    m_bCloseRequested = false;
    m_pDisplayList->SetStageOrigin(0.0f, 0.0f);
    ReleasePendingActions();
    // The placed objects go before the characters they show are released below.
    m_pDisplayList->RemoveAllObjects();
    m_pDisplayList->ReleaseRenderTargets();
    if (m_bReleaseCharactersOnReset) {
        m_pCharacters->ReleaseAll();
        // The characters come back as the timeline defines them again from its first tag.
        m_pCharacters->SetNFlashDefinedChars(m_pCharacters->GetNFlashDefinedChars());
    }
    m_pTextures->ReleaseAll();
    m_bWantsFocus = false;
    ReleaseImportedMovies();
}

// Both the destructor and a failed Open come through here, so it can run twice: members are tested
// before use, and what has been released is reset to null or false.
void CXR_ZFlashFile::Shutdown()
{
    ReleasePendingActions();
    // A menu sound still playing when its movie goes plays to its end under the player.
    if (m_pSounds) m_pSounds->StopAll(true);
    if (m_pDisplayList) {
        m_pDisplayList->RemoveAllObjects();
        m_pDisplayList->ReleaseRenderTargets();
    }
    if (m_pView) {
        if (m_bViewAttached) m_pView->OnDetach();
        m_bViewAttached = false;
        m_pView->Release();
        m_pView = nullptr;
    }
    // The display list was built with a pointer to the character manager, so it is destroyed
    // first.
    m_pDisplayList.reset();
    m_pCharacters.reset();
    if (m_bOwnsDictionary && m_pPlayer) m_pPlayer->GetTextDictionarySet().UnloadDictionary(m_sDictionary.c_str());
    m_bOwnsDictionary = false;
    m_pTextures.reset();
    m_pSounds.reset();
    m_pNavigation.reset();
    m_pTransitions.reset();
    if (m_pParser) m_pParser->Close();
    m_pParser.reset();
    m_pPending = nullptr;
    m_bCloseRequested = false;
    if (m_pPlayer) ReleaseImportedMovies();
    m_sFileName.clear();
}
