// The movie set, focus, shared and in-memory movies, and the two frame halves.
#include "libs/plixplayer/Player.h"

#include <algorithm>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/I3dWorld.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/Z2dManager.h"
#include "platform/render/WorldManager.h"

namespace {
// The step a newly acquired shared movie runs, so that its first frame is placed.
constexpr float kSharedFirstStep = 0.0001f;

// Sort order of m_aOpen: layer, position, stack, then key. With the first three equal, the movie
// with the lower key comes first, so a movie opened later lands behind it in the list and is drawn
// after it.
bool Before(const CXR_ZFlashFile* a, const CXR_ZFlashFile* b)
{
    if (a->GetLayer() != b->GetLayer()) return a->GetLayer() < b->GetLayer();
    if (a->GetPosition() != b->GetPosition()) return a->GetPosition() < b->GetPosition();
    if (a->GetStack() != b->GetStack()) return a->GetStack() < b->GetStack();
    return a->GetKey() < b->GetKey();
}
} // namespace

CXR_ZPlayer::CXR_ZPlayer(ZUN::CInputManager* input)
    : m_pPreviousInstance(s_pInstance), m_pPools(std::make_unique<CXR_ZPlayerPools>())
{
    // The newest player becomes the current one; the destructor puts the previous one back.
    s_pInstance = this;
    m_oInput.SetOwner(this, input);
    m_aShared.reserve(16);
    m_aFinished.reserve(8);
    m_aUpdating.reserve(16);
    m_aHeld.reserve(16);
    // The flag is read only here, so changing it later does not affect this player. The loader has
    // to exist before the texture manager, which is handed its pointer.
    if (s_bAsyncTextureLoading)
        m_pAsyncLoader = std::make_unique<UI::TextureManagerAsyncLoader>(nullptr, kAsyncLoaderName);
    m_pTextures = std::make_unique<UI::TextureManager>(nullptr, kTextureManagerName, m_pAsyncLoader.get());
}

CXR_ZPlayer::~CXR_ZPlayer()
{
    if (s_pInstance == this) s_pInstance = m_pPreviousInstance;
    // Each turn takes the first open movie and makes sure it has left the list, whether or not
    // Close already took it out. Without the check below the loop could meet the same movie again
    // after its Release.
    while (!m_aOpen.empty()) {
        CXR_ZFlashFile* m = m_aOpen.front();
        OnMovieClosing(m);
        m->Close();
        if (!m_aOpen.empty() && m_aOpen.front() == m) m_aOpen.erase(m_aOpen.begin());
        m->Release();
    }
    while (!m_aInMemory.empty()) UnloadFromMemory(m_aInMemory.front().key);
    // From here ReleaseSharedMovie does nothing, so a shared movie that gives back another while
    // being deleted cannot release it a second time. The list is swapped out first, so the loop
    // walks a vector nothing else reaches.
    m_bClosing = true;
    std::vector<CXR_ZFlashFile*> shared;
    shared.swap(m_aShared);
    for (CXR_ZFlashFile* m : shared) delete m;
    // Last: the movies' sounds were made from these libraries.
    m_oSounds.ReleaseAll();
    if (m_p2dManager) {
        // The manager is counted and may outlive this player, so its pointer back is cleared
        // before the reference is given up.
        m_p2dManager->SetPlayer(nullptr);
        ZUN::ObjectRef::Release(m_p2dManager);
        m_p2dManager = nullptr;
    }
    m_aWorlds.clear();
}

// Turns "a/b" into "a\b" and null into an empty string. Letter case is kept; the look-ups by name
// ignore it instead.
std::string CXR_ZPlayer::NormalizeMovieName(const char* name)
{
    std::string s = name ? name : "";
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

bool CXR_ZPlayer::IsOpen(const CXR_ZFlashFile* movie) const
{
    return std::find(m_aOpen.begin(), m_aOpen.end(), movie) != m_aOpen.end();
}

// Inserts at the sorted place, so the movie's layer, position, stack and key must be set before
// the call. A movie already in the list is left where it is.
void CXR_ZPlayer::AddMovie(CXR_ZFlashFile* movie)
{
    if (IsOpen(movie)) return;
    m_aOpen.insert(std::upper_bound(m_aOpen.begin(), m_aOpen.end(), movie, Before), movie);
}

int32_t CXR_ZPlayer::OpenMovie(const char* name, bool wantsFocus, int32_t attachArg, const CXR_ZViewFactory& factory,
                               int32_t layer, int32_t position, const ZUN::CObjectId& renderSection)
{
    return Open(NormalizeMovieName(name), nullptr, 0, wantsFocus, attachArg, factory, layer, position, renderSection);
}

int32_t CXR_ZPlayer::OpenMovieImage(const char* name, const void* image, size_t size, bool wantsFocus,
                                    const CXR_ZViewFactory& factory)
{
    return Open(NormalizeMovieName(name), image, size, wantsFocus, 0, factory, 1, 1, ZUN::CObjectId());
}

// Common path of both open calls: take an idle in-memory copy or load a new movie, set its order
// and view, reset its navigation, then list it and settle the focus.
int32_t CXR_ZPlayer::Open(const std::string& name, const void* image, size_t size, bool wantsFocus, int32_t attachArg,
                          const CXR_ZViewFactory& factory, int32_t layer, int32_t position,
                          const ZUN::CObjectId& section)
{
    m_sLastError.clear();
    CXR_ZFlashFile* movie = nullptr;
    // An in-memory copy serves one opening at a time: while it is open, a second opening of the
    // same name loads a separate movie. A movie given as bytes never uses these copies.
    if (!image)
        for (InMemoryNode& node : m_aInMemory)
            if (!IsOpen(node.movie) && PlixName::EqualNoCase(node.movie->GetFileName(), name)) {
                movie = node.movie;
                // In-memory movies are made with key 0 and get a fresh key at each opening.
                movie->SetKey(m_iNextKey++);
                break;
            }
    if (!movie) {
        movie = new CXR_ZFlashFile(this, m_iNextKey);
        if (!movie->Open(name.c_str(), image, size)) {
            m_sLastError = movie->GetError();
            delete movie;
            return 0;
        }
        // The counter moves only after a successful open. It starts at 1, so the 0 returned on
        // failure is never a movie's key.
        ++m_iNextKey;
    }
    movie->SetLayer(layer);
    movie->SetRenderSection(section);
    movie->SetPosition(position);
    movie->SetWantsFocus(wantsFocus);
    // The caller's factory takes precedence over the attached one. With neither, or when the
    // factory returns null, the movie opens without a new view.
    const CXR_ZViewFactory& make = factory ? factory : m_oViewFactory;
    if (make)
        if (CXR_ZView* view = make(movie, name.c_str())) movie->SetView(view, attachArg);
    // A reused in-memory movie can still carry navigation state from its last opening. The hold
    // must be cleared before OnMovieOpened, because HoldMovie records the current hold as the
    // state to go back to.
    CXR_ZNavigationMng* navigation = movie->GetNavigationMng();
    navigation->ResetPads();
    navigation->SetEnabled(true);
    navigation->SetTransitionLock(false);
    navigation->SetHold(false);
    movie->SetVisible(true);
    AddMovie(movie);
    OnMovieOpened(movie);
    return movie->GetKey();
}

CXR_ZFlashFile* CXR_ZPlayer::FindMovie(int32_t key) const
{
    for (CXR_ZFlashFile* m : m_aOpen)
        if (m->GetKey() == key) return m;
    return nullptr;
}

CXR_ZFlashFile* CXR_ZPlayer::GetMovieAt(size_t index) const { return index < m_aOpen.size() ? m_aOpen[index] : nullptr; }

// The focus is handed on while the movie still exists, and Release comes last because the movie is
// not touched after it. An unknown key is ignored.
void CXR_ZPlayer::CloseMovie(int32_t key)
{
    CXR_ZFlashFile* m = FindMovie(key);
    if (!m) return;
    OnMovieClosing(m);
    m->Close();
    m->Release();
}

// Takes the movie out of the list and out of the focus records without closing or releasing it.
// The focus movie needs the full OnMovieClosing to find a successor; for another one it is enough
// to drop its borrowing records.
void CXR_ZPlayer::RemoveMovie(CXR_ZFlashFile* movie)
{
    auto it = std::find(m_aOpen.begin(), m_aOpen.end(), movie);
    if (it == m_aOpen.end()) return;
    m_aOpen.erase(it);
    ForgetHeldMovie(movie);
    if (m_pFocus == movie) OnMovieClosing(movie);
    else ForgetBorrowing(movie);
}

void CXR_ZPlayer::SetMovieOrder(CXR_ZFlashFile* movie, int32_t layer, int32_t position)
{
    if (movie->GetLayer() == layer && movie->GetPosition() == position) return;
    auto it = std::find(m_aOpen.begin(), m_aOpen.end(), movie);
    const bool was = it != m_aOpen.end();
    // The movie leaves the list before its sort values change: AddMovie searches by halves and
    // needs the rest to be in order. A movie that is not open only stores the new values. The
    // focus stays where it is.
    if (was) m_aOpen.erase(it);
    movie->SetLayer(layer);
    movie->SetPosition(position);
    if (was) AddMovie(movie);
}

void CXR_ZPlayer::SetMovieStack(CXR_ZFlashFile* movie, int32_t stack)
{
    if (movie->GetStack() == stack) return;
    auto it = std::find(m_aOpen.begin(), m_aOpen.end(), movie);
    const bool was = it != m_aOpen.end();
    // Taken out and put back for the same reason as in SetMovieOrder.
    if (was) m_aOpen.erase(it);
    movie->SetStack(stack);
    if (was) AddMovie(movie);
}

void CXR_ZPlayer::SetMovieRenderSection(CXR_ZFlashFile* movie, const ZUN::CObjectId& section)
{
    movie->SetRenderSection(section);
}

// The returned key comes from a counter of its own and is meant for UnloadFromMemory; it is not a
// key for FindMovie or CloseMovie. Loading the same name twice keeps two copies.
int32_t CXR_ZPlayer::LoadInMemory(const char* name, bool releaseCharactersOnReset)
{
    m_sLastError.clear();
    const std::string normal = NormalizeMovieName(name);
    auto* movie = new CXR_ZFlashFile(this, 0);
    movie->SetInMemory(true);
    movie->SetReleaseCharactersOnReset(releaseCharactersOnReset);
    if (!movie->Open(normal.c_str())) {
        m_sLastError = movie->GetError();
        delete movie;
        return 0;
    }
    const int32_t key = m_iNextInMemoryKey++;
    m_aInMemory.push_back({movie, key});
    return key;
}

bool CXR_ZPlayer::UnloadFromMemory(int32_t inMemoryKey)
{
    auto it = std::find_if(m_aInMemory.begin(), m_aInMemory.end(), [&](const InMemoryNode& n) { return n.key == inMemoryKey; });
    if (it == m_aInMemory.end()) return false;
    CXR_ZFlashFile* movie = it->movie;
    m_aInMemory.erase(it);
    // An idle copy is deleted directly. An open one first loses its in-memory mark and then goes
    // through CloseMovie, so that the focus is handed on.
    if (!IsOpen(movie)) {
        delete movie;
    } else {
        movie->SetInMemory(false);
        CloseMovie(movie->GetKey());
    }
    return true;
}

// Every successful call adds one share reference, to be given back with ReleaseSharedMovie under
// the same name. The movie is loaded and stepped once on the first call only; later calls return
// the same object.
CXR_ZFlashFile* CXR_ZPlayer::AcquireSharedMovie(const char* name)
{
    const std::string normal = NormalizeMovieName(name);
    CXR_ZFlashFile* movie = nullptr;
    for (CXR_ZFlashFile* m : m_aShared)
        if (PlixName::EqualNoCase(m->GetFileName(), normal)) movie = m;
    if (!movie) {
        movie = new CXR_ZFlashFile(this, m_iNextKey);
        if (!movie->Open(normal.c_str())) {
            m_sLastError = movie->GetError();
            delete movie;
            return nullptr;
        }
        m_aShared.push_back(movie);
        ++m_iNextKey;
        movie->SetAdvanceAtLeastOneFrame(true);
        movie->AddShareReference(); // held while its first frame is placed
        movie->Update(kSharedFirstStep);
        movie->DropShareReference();
    }
    movie->AddShareReference();
    return movie;
}

bool CXR_ZPlayer::ReleaseSharedMovie(const char* name)
{
    if (m_bClosing) return false;
    const std::string normal = NormalizeMovieName(name);
    auto it = std::find_if(m_aShared.begin(), m_aShared.end(),
                           [&](CXR_ZFlashFile* m) { return PlixName::EqualNoCase(m->GetFileName(), normal); });
    if (it == m_aShared.end()) return false;
    CXR_ZFlashFile* movie = *it;
    // The movie leaves the list before its Release, so a later AcquireSharedMovie loads it anew.
    if (movie->DropShareReference() <= 0) {
        m_aShared.erase(it);
        movie->Release();
    }
    return true;
}

// Records the hold state the movie had, then holds it. A movie can be recorded more than once:
// held twice from free, it has the entries false and true.
void CXR_ZPlayer::HoldMovie(CXR_ZFlashFile* movie)
{
    m_aHeld.push_back({movie, movie->GetNavigationMng()->IsHeld()});
    movie->GetNavigationMng()->SetHold(true);
}

void CXR_ZPlayer::ReleaseHeldMovie(CXR_ZFlashFile* movie)
{
    auto it = std::find_if(m_aHeld.begin(), m_aHeld.end(), [&](const HeldMovie& h) { return h.movie == movie; });
    if (it == m_aHeld.end()) return;
    // The recorded state is put back only if the movie is still held, so a hold lifted elsewhere
    // in the meantime is not imposed again.
    if (movie->GetNavigationMng()->IsHeld()) movie->GetNavigationMng()->SetHold(it->hold);
    m_aHeld.erase(it);
}

// Page A has the focus and lends to panel B: A is held, B gets its old state back, and B becomes
// both focus and borrower. PassInput(B, A) reverses this and, as B is the borrower, clears the
// borrowing.
void CXR_ZPlayer::PassInput(CXR_ZFlashFile* from, CXR_ZFlashFile* to)
{
    if (!from || !to || from == to || !IsOpen(from) || !IsOpen(to)) return;
    HoldMovie(from);
    ReleaseHeldMovie(to);
    // When the lender did not have the focus, the focus stays where it is and only the holds
    // change.
    if (m_pFocus == from) m_pFocus = to;
    // Given back to the lender: nothing borrows any longer.
    if (from == m_pBorrower) ForgetBorrowing(from);
    else if (m_pFocus == to) m_pBorrower = to;
}

void CXR_ZPlayer::MoveInput(CXR_ZFlashFile* to)
{
    CXR_ZFlashFile* from = m_pFocus;
    if (!from || !to || from == to || !IsOpen(from) || !IsOpen(to)) return;
    HoldMovie(from);
    ReleaseHeldMovie(to);
    m_pFocus = to;
}

// Drops the records with the movie on either side, so none keeps a pointer to a movie that has
// gone.
void CXR_ZPlayer::ForgetBorrowing(CXR_ZFlashFile* movie)
{
    if (m_pBorrower == movie) m_pBorrower = nullptr;
    m_aOverBorrower.erase(std::remove_if(m_aOverBorrower.begin(), m_aOverBorrower.end(),
                                         [&](const OverBorrower& o) { return o.movie == movie || o.borrower == movie; }),
                          m_aOverBorrower.end());
}

// Uses up the record, so the input is given back once. The borrower may have left the open list
// since, hence the check before it is returned.
CXR_ZFlashFile* CXR_ZPlayer::TakeBorrowerBack(CXR_ZFlashFile* movie)
{
    auto it = std::find_if(m_aOverBorrower.begin(), m_aOverBorrower.end(),
                           [&](const OverBorrower& o) { return o.movie == movie; });
    if (it == m_aOverBorrower.end()) return nullptr;
    CXR_ZFlashFile* borrower = it->borrower;
    m_aOverBorrower.erase(it);
    return IsOpen(borrower) ? borrower : nullptr;
}

void CXR_ZPlayer::HoldAllExcept(CXR_ZFlashFile* movie)
{
    for (CXR_ZFlashFile* m : m_aOpen)
        if (m != movie) HoldMovie(m);
}

void CXR_ZPlayer::ReleaseAllHeld()
{
    // Entries run oldest first, so the state before the first hold wins: with false then true
    // recorded, the first frees the movie and the second is skipped because it is no longer held.
    for (const HeldMovie& h : m_aHeld)
        if (h.movie->GetNavigationMng()->IsHeld()) h.movie->GetNavigationMng()->SetHold(h.hold);
    m_aHeld.clear();
}

// Removes all of the movie's entries, as it may have several. ReleaseAllHeld follows these
// pointers, so none may stay behind for a closed movie.
void CXR_ZPlayer::ForgetHeldMovie(CXR_ZFlashFile* movie)
{
    m_aHeld.erase(std::remove_if(m_aHeld.begin(), m_aHeld.end(), [&](const HeldMovie& h) { return h.movie == movie; }),
                  m_aHeld.end());
}

// Searches from the end of the sorted list, so the movie drawn last among those wanting the focus
// is chosen. An empty list gives null.
CXR_ZFlashFile* CXR_ZPlayer::FindNextFocusMovie(CXR_ZFlashFile* except) const
{
    for (size_t i = m_aOpen.size(); i-- > 0;)
        if (m_aOpen[i] != except && m_aOpen[i]->WantsFocus()) return m_aOpen[i];
    return nullptr;
}

void CXR_ZPlayer::OnMovieOpened(CXR_ZFlashFile* m)
{
    if (m->WantsFocus()) {
        if (!m_pFocus) {
            // During a Hold the others are held already.
            if (!m_bHold) HoldAllExcept(m);
            m_pFocus = m;
        } else if (m_pFocus == m_pBorrower) {
            // Opened while a movie has borrowed the input (its question): it takes the input
            // while it is up, whatever it ranks against the borrower.
            HoldMovie(m_bHold ? m : m_pFocus);
            // Must come before the next line, while m_pFocus still names the borrower.
            m_aOverBorrower.push_back({m, m_pFocus});
            m_pFocus = m;
        } else if (m->GetLayer() >= m_pFocus->GetLayer() && m->GetPosition() >= m_pFocus->GetPosition()) {
            // Both layer and position must reach those of the focus movie. Against a focus at
            // layer 1, position 2, a newcomer at layer 2, position 1 fails on position and is held
            // below, although it sorts later in the list.
            HoldMovie(m_bHold ? m : m_pFocus);
            m_pFocus = m;
        } else {
            HoldMovie(m);
        }
    } else if (m_pFocus || m_bHold) {
        // A movie that does not want the focus runs free only while no movie has it and no Hold is
        // on.
        HoldMovie(m);
    }
}

// Safe to call again for the same movie: the focus has moved on by then, so only the records are
// cleaned. TakeBorrowerBack must run before ForgetBorrowing, which would erase the record it looks
// for.
void CXR_ZPlayer::OnMovieClosing(CXR_ZFlashFile* m)
{
    ForgetHeldMovie(m);
    CXR_ZFlashFile* borrower = TakeBorrowerBack(m);
    ForgetBorrowing(m);
    if (m_pFocus != m) return;
    // The borrower the movie was opened over comes before the topmost movie wanting the focus.
    CXR_ZFlashFile* next = borrower ? borrower : FindNextFocusMovie(m);
    if (next) {
        // During a Hold the successor gets the focus but stays held; its entry waits for
        // ResumeAfterHold.
        if (!m_bHold) ReleaseHeldMovie(next);
        m_pFocus = next;
    } else {
        // With no focus movie HasInputFocus is true for every movie, so the holds are lifted as
        // well.
        if (!m_bHold) ReleaseAllHeld();
        m_pFocus = nullptr;
    }
}

void CXR_ZPlayer::ApplyNavigationConfig(CXR_ZNavigationMng& navigation, const ZUN::CObjectId& id) const
{
    navigation.ClearButtonObjectNames();
    m_oNavigationConfig.Apply(navigation, id);
}

bool CXR_ZPlayer::RegisterWorldInterface(const ZUN::CObjectId& id, std::unique_ptr<I3dWorld> world)
{
    if (!world || FindNamedObject(id)) return false;
    m_aWorlds.emplace_back(id.Get64(), std::move(world));
    return true;
}

I3dWorld* CXR_ZPlayer::FindNamedObject(const ZUN::CObjectId& id) const
{
    for (const auto& w : m_aWorlds)
        if (w.first == id.Get64()) return w.second.get();
    return nullptr;
}

void CXR_ZPlayer::Hold()
{
    HoldAllExcept(m_pFocus);
    // While this is set, opening and closing movies moves the focus without releasing held ones.
    m_bHold = true;
}

void CXR_ZPlayer::ResumeAfterHold()
{
    ReleaseAllHeld();
    m_bHold = false;
}

void CXR_ZPlayer::Update(float dt)
{
    // Stored before the movies run, so GetLastTimeStep gives them this frame's step.
    m_fLastStep = dt;
    m_oInput.Update(dt);
    // Movies may open or close others while they update, which changes m_aOpen, so the loop walks
    // a copy. A movie opened during the loop gets its first update in the next frame.
    m_aUpdating.assign(m_aOpen.begin(), m_aOpen.end());
    for (CXR_ZFlashFile* m : m_aUpdating) {
        if (!IsOpen(m)) continue; // closed by a movie updated before it
        // False means the movie has finished. It is closed after the loop, once the remaining
        // movies have had their update.
        if (!m->Update(dt)) m_aFinished.push_back(m);
        else if (!IsOpen(m)) m->Release(); // it closed itself on request: it goes too
    }
    for (CXR_ZFlashFile* m : m_aFinished) {
        OnMovieClosing(m);
        m->Close();
        m->Release();
    }
    m_aFinished.clear();
    // Comes after the movies, which use this frame's input in their updates.
    m_oInput.EndFrame();
    m_oSounds.Update(dt);
}

void CXR_ZPlayer::Draw(float dt)
{
    m_oDrawnTexts.BeginFrame();
    if (!m_p2dManager) {
        m_oRenderer.BeginFrame();
        for (CXR_ZFlashFile* m : m_aOpen) m->Draw(dt);
        return;
    }
    CXR_Z2dManager& manager = *m_p2dManager;
    UI::MT_Renderer* front = manager.GetLayer(CXR_Z2dManager::FrontLayerId());
    manager.BeginVertexPools();
    for (size_t i = 0; i < manager.GetLayerCount(); ++i) {
        UI::MT_Renderer* layer = manager.GetLayerAt(i);
        manager.SetCurrentLayer(layer);
        layer->BeginFrame();
        // Each layer goes through the whole open list and takes the movies that belong to it, so
        // inside a layer they keep the sorted order, later ones drawn after earlier ones.
        for (CXR_ZFlashFile* m : m_aOpen) {
            UI::MT_Renderer* own = manager.GetLayer(m->GetRenderSection());
            if ((own ? own : front) == layer) m->Draw(dt);
        }
        layer->EndFrame();
    }
    // Outside the loop no layer is current, and GetDrawRenderer falls back to the player's own
    // renderer.
    manager.SetCurrentLayer(nullptr);
    manager.EndVertexPools();
}

bool CXR_ZPlayer::InitRendering(ZUN::CEngine* engine)
{
    if (m_p2dManager) return true;
    ZUN::CWorld* world = ZUN::CWorldManager::Create(CXR_Z2dManager::kClassId);
    auto* manager = dynamic_cast<CXR_Z2dManager*>(world);
    if (!manager) {
        // A world of another type is released here, as nothing else would hold it.
        if (world) ZUN::ObjectRef::Release(world);
        m_sLastError = "the 2D manager world (class 0x76A2EEE7) could not be created";
        return false;
    }
    // This reference is the one the destructor gives back.
    ZUN::ObjectRef::AddRef(manager);
    m_p2dManager = manager;
    manager->SetPlayer(this);
    if (!manager->Init(engine)) {
        m_sLastError = "the 2D manager's vertex pools or layers could not be made";
        return false;
    }
    manager->CreateCamera();
    return true;
}

// Inside Draw's layer loop this is the layer being recorded, so movies reach the right one without
// being told which it is.
UI::MT_Renderer* CXR_ZPlayer::GetDrawRenderer()
{
    if (m_p2dManager && m_p2dManager->GetCurrentLayer()) return m_p2dManager->GetCurrentLayer();
    return &m_oRenderer;
}
