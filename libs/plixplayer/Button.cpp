// Buttons: records shown by navigation state, transition sounds, condition actions and the
// transition of a released press, and hit tests through the shown records.
#include "libs/plixplayer/Button.h"

#include <algorithm>

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/ZBinParser.h"
#include "platform/engine/Log.h"

namespace {

// Drives placed buttons from the state of their navigation object. AddRecord and AddCondAction
// collect the definition, and Init fills the gaps in the records' state masks. After that, Frame
// brings the children in line with the state and, when the state has changed, plays the sound and
// queues the actions. The shown and previous states belong to each navigation object, while
// records, actions and the sound silencing are kept in the button character. Hit queries go
// through the records marked for hit testing.
bool Shows(uint32_t mask, int32_t state) { return state != 0 && (mask & uint32_t(state)) != 0; }

// The navigation object behind a placed button (every placed button is one).
CXR_ZNavigationObj* NavigationOf(CXR_ZPlacedObj* placed)
{
    return placed && placed->IsNavigationObject() ? static_cast<CXR_ZNavigationObj*>(placed) : nullptr;
}
const CXR_ZNavigationObj* NavigationOf(const CXR_ZPlacedObj* placed)
{
    return placed && placed->IsNavigationObject() ? static_cast<const CXR_ZNavigationObj*>(placed) : nullptr;
}

// The child of the button showing a record: at the record's depth, of the record's
// character when there are several there.
CXR_ZPlacedObj* ChildOf(CXR_ZPlacedObj* placed, const CXR_ZButton::Record& r)
{
    CXR_ZPlacedObj* atDepth = nullptr;
    for (CXR_ZPlacedObj* c = placed->GetFirstChild(); c; c = c->GetNext()) {
        if (c->GetDepth() != r.depth) continue;
        if (c->GetCharacterId() == r.characterId) return c;
        // The first child at this depth is the fallback when none there has the record's
        // character.
        if (!atDepth) atDepth = c;
    }
    return atDepth;
}

} // namespace

CXR_ZButton::~CXR_ZButton()
{
    CXR_ZFlashFile* movie = GetMovie();
    auto release = [movie](CXR_ZAction* a) {
        while (a) a = movie ? a->Release(movie) : nullptr;
    };
    release(m_pActions);
    for (CXR_ZButtonCondAction* c = m_pCondActions; c;) {
        // Read before the delete, since the link lies inside the node.
        CXR_ZButtonCondAction* next = c->GetNext();
        release(c->m_pActions);
        delete c;
        c = next;
    }
}

// Keeps the records sorted by depth, with equal depths in the order they were added: with depths
// 1, 3, 3, a new 3 goes last and a new 2 goes to index 1.
void CXR_ZButton::AddRecord(const Record& record)
{
    auto at = std::upper_bound(m_aRecords.begin(), m_aRecords.end(), record.depth,
                               [](uint16_t depth, const Record& r) { return depth < r.depth; });
    m_aRecords.insert(at, record);
    m_uiStateUnion |= record.states;
}

// Appends, so conditions are later tested in the order they were added. The button owns the node
// from here on and deletes it in its destructor; the node must not be linked to another yet.
void CXR_ZButton::AddCondAction(CXR_ZButtonCondAction* action)
{
    if (!action) return;
    ZUN_CHECK(!action->GetNext(), "CXR_ZButton::AddCondAction", "The next node has been already set up");
    action->m_pButton = this;
    CXR_ZButtonCondAction* last = m_pCondActions;
    if (!last) {
        m_pCondActions = action;
        return;
    }
    while (last->GetNext()) last = last->GetNext();
    last->SetNext(action);
}

void CXR_ZButton::Init()
{
    // The choices below rest on this union of the masks as they were defined, not on bits added
    // along the way. A button whose one record has only kUp ends with kUp, kOver, kDown and
    // kHitTest on it.
    uint32_t all = 0;
    for (const Record& r : m_aRecords) all |= r.states;
    // Every state shows something: a missing over or down state borrows the other one, a
    // button with neither shows its up records throughout.
    if ((all & kOver) && !(all & kDown)) {
        for (Record& r : m_aRecords)
            if (r.states & kOver) r.states |= kDown;
    } else if ((all & kDown) && !(all & kOver)) {
        for (Record& r : m_aRecords)
            if (r.states & kDown) r.states |= kOver;
    } else if (!(all & (kOver | kDown))) {
        for (Record& r : m_aRecords)
            if (r.states & kUp) r.states |= kOver | kDown;
    }
    // Without hit records the button is hit through what it shows normally.
    if (!(all & kHitTest))
        for (Record& r : m_aRecords)
            if (r.states & kUp) r.states |= kHitTest;
    // The union built by AddRecord lacks the bits added above, so it is made anew.
    m_uiStateUnion = 0;
    for (const Record& r : m_aRecords) m_uiStateUnion |= r.states;
    CXR_ZCharacter::Init();
}

// Works in two passes: first the children of records that leave the display are released, then
// children for newly shown records are made. A record shown in both states is left alone, so its
// child lives on with its own timeline position. Returns true only when the displayed state
// changed.
bool CXR_ZButton::UpdateAppearance(CXR_ZPlacedObj* placed)
{
    CXR_ZNavigationObj* nav = NavigationOf(placed);
    if (!nav || !placed->IsVisible()) return false;
    CXR_ZFlashFile* movie = placed->GetMovie();
    int32_t wanted = nav->GetState();
    const int32_t shown = nav->GetDisplayedState();
    // With navigation disabled a button is drawn as normal whatever its state, except while it is
    // pressed.
    if (movie && !movie->IsNavigationEnabled() && wanted != kPressed) wanted = kNormal;
    if (wanted == shown) return false;

    for (const Record& r : m_aRecords) {
        if (Shows(r.states, shown) == Shows(r.states, wanted)) continue;
        if (!Shows(r.states, shown)) continue; // shown in the new state only: made below
        if (CXR_ZPlacedObj* child = ChildOf(placed, r)) {
            child->Uninit();
            if (movie) movie->ReleasePlacedObject(child);
        }
    }
    CXR_ZCharacterMng* characters = GetManager();
    for (const Record& r : m_aRecords) {
        if (!Shows(r.states, wanted) || Shows(r.states, shown) || !movie) continue;
        CXR_ZCharacter* c = characters ? characters->GetCharacter(r.characterId) : nullptr;
        // The first argument asks for a navigation object when the record's character is itself a
        // button; without one, the nested button's Frame would return at once.
        CXR_ZPlacedObj* child = movie->NewPlacedObject(c && c->GetType() == kButton, r.depth, placed);
        if (!child) continue;
        child->SetCharacter(r.characterId);
        child->SetMatrix(r.matrix);
        if (r.hasColour) child->SetColor(r.colour);
        if (characters)
            if (const char* name = characters->GetExports().FindName(r.characterId))
                child->ApplyNameFlags(CXR_ZPlacedObjName::Parse(name));
        // Comes after SetCharacter, since the child is all that the parser is given to work from.
        if (movie->GetParser()) movie->GetParser()->CreateBookMark(child);
        child->Init();
    }
    // Stores the state as drawn, not the navigation state, so later frames return early until the
    // two differ again.
    nav->SetDisplayedState(uint8_t(wanted));
    return true;
}

void CXR_ZButton::PlayTransitionSound(CXR_ZPlacedObj* placed)
{
    CXR_ZNavigationObj* nav = NavigationOf(placed);
    if (!nav || !m_pSound) return;
    const int32_t from = nav->GetPreviousState(), to = nav->GetState();
    // A silenced change is remembered, and the first different one lifts the silence. If 1 to 2
    // was silenced, another 1 to 2 stays silent, while 2 to 4 clears the pair and can play at
    // once.
    if (m_bSuppressSound && (m_iSilencedFrom != 0 || m_iSilencedTo != 0) && (m_iSilencedFrom != from || m_iSilencedTo != to)) {
        m_bSuppressSound = false;
        m_iSilencedFrom = m_iSilencedTo = 0;
    }
    const CXR_ZNavigationMng* navigation = nav->GetNavigationMng();
    const int entry = CXR_ZButtonSound::EntryFor(from, to, navigation && navigation->HadFocus());
    // A change without a sound entry leaves here before it could be remembered as the silenced
    // one.
    if (entry < 0) return;
    if (m_bSuppressSound) {
        // Silenced, and so are its repeats, until a different change comes.
        m_iSilencedFrom = from;
        m_iSilencedTo = to;
        return;
    }
    m_pSound->Play(entry);
}

// Queues the actions of each condition that fires for this change; they are not run here. Each
// action gets its own reference, aimed at the timeline of the button's parent, or at null when the
// button has no parent.
void CXR_ZButton::MakeAction(CXR_ZPlacedObj* placed)
{
    CXR_ZNavigationObj* nav = NavigationOf(placed);
    CXR_ZFlashFile* movie = placed ? placed->GetMovie() : nullptr;
    if (!nav || !movie) return;
    const int32_t from = nav->GetPreviousState(), to = nav->GetState();
    CXR_ZPlacedObj* parent = placed->GetParent();
    CXR_ZBookMark* target = parent ? parent->GetBookMark() : nullptr;
    for (const CXR_ZButtonCondAction* c = m_pCondActions; c; c = c->GetNext()) {
        if (!c->Fires(from, to)) continue;
        ZUN_CHECK(!parent || target, "CXR_ZButton::MakeAction",
                  "Seems to be a strange condition...a Button children of a non Sprite object..");
        for (CXR_ZAction* a = c->m_pActions; a; a = a->GetNext()) {
            CXR_ZActionReference* ref = movie->NewReferenceAction(target);
            // Ends only this condition's actions; the next condition is still tried.
            if (!ref) break;
            ref->SetTemplate(a);
            movie->QueueAction(ref);
        }
    }
    const char* name = placed->GetInstanceName();
    // Releasing a press adds a transition under the instance name, whether or not a condition
    // fired; a button without a name adds none.
    if (from == kPressed && to == kFocused && name && name[0] && movie->GetTransitionMng())
        movie->GetTransitionMng()->AddTransition(name, CXR_ZTransitionMng::kButtonKind, placed);
}

void CXR_ZButton::Frame(CXR_ZPlacedObj* placed, float dt)
{
    CXR_ZNavigationObj* nav = NavigationOf(placed);
    if (!nav) return;
    // Runs even when the state is unchanged, because switching navigation on or off also alters
    // what is drawn.
    UpdateAppearance(placed);
    if (nav->GetPreviousState() == nav->GetState()) return;
    PlayTransitionSound(placed);
    CXR_ZFlashFile* movie = placed->GetMovie();
    // Sounds play regardless of this switch; only actions and transitions depend on it.
    if (movie && movie->IsNavigationEnabled()) MakeAction(placed);
    // Each change is seen once: the navigation object makes the two states equal once its
    // frame has been stepped.
}

// Records are sorted by depth, so this is the hit record with the lowest depth.
const CXR_ZButton::Record* CXR_ZButton::FirstHitRecord() const
{
    for (const Record& r : m_aRecords)
        if (r.states & kHitTest) return &r;
    return nullptr;
}

// The first record that meets the mask decides: if it is not on display the answer is no, and
// later records are not tried.
bool CXR_ZButton::HitTestState(const CXR_ZPlacedObj* placed, const ZUN::GVector2& point, uint32_t mask) const
{
    const CXR_ZNavigationObj* nav = NavigationOf(placed);
    if (!nav) return false;
    for (const Record& r : m_aRecords) {
        if (!(r.states & mask)) continue;
        if (!Shows(r.states, nav->GetDisplayedState())) return false;
        for (const CXR_ZPlacedObj* c = placed->GetFirstChild(); c; c = c->GetNext())
            if (c->GetCharacter() && c->GetCharacter()->HitTestPlaced(c, point)) return true;
        return false;
    }
    return false;
}

// Gives the character that answers for the hit area, or null when there is none. The caller tells
// the two results apart by child: when it is set, the matrix was not filled and the child's own
// placement counts; when it is null, the matrix holds the world placement to use.
const CXR_ZCharacter* CXR_ZButton::HitOutline(const CXR_ZPlacedObj* placed, const CXR_ZPlacedObj** child,
                                              ZUN::GMatrix* matrix) const
{
    const CXR_ZNavigationObj* nav = NavigationOf(placed);
    const Record* r = FirstHitRecord();
    if (!nav || !r) return nullptr;
    if (Shows(r->states, nav->GetDisplayedState())) {
        // Shown now: the child placed for it answers.
        *child = placed->GetFirstChild();
        return *child ? (*child)->GetCharacter() : nullptr;
    }
    // Not shown in this state (a hit area drawn only while idle, the button focused): the
    // record's own character answers where the record would stand.
    const CXR_ZCharacterMng* characters = GetManager();
    const CXR_ZCharacter* c = characters ? characters->GetCharacter(r->characterId) : nullptr;
    if (!c) return nullptr;
    ZUN::GMatrix world;
    placed->ComputeWorldMatrix(world);
    ZUN::GMatrix::Multiply(*matrix, r->matrix, world);
    *child = nullptr;
    return c;
}

bool CXR_ZButton::IntersectRayPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& origin,
                                     const ZUN::GVector2& direction, ZUN::GVector2* nearest) const
{
    const CXR_ZPlacedObj* child = nullptr;
    ZUN::GMatrix matrix;
    const CXR_ZCharacter* c = HitOutline(placed, &child, &matrix);
    if (!c) return false;
    // The matrix is used only when no child stands for the record, the one case in which
    // HitOutline has filled it.
    return child ? c->IntersectRayPlaced(child, origin, direction, nearest) : c->IntersectRay(matrix, origin, direction, nearest);
}

bool CXR_ZButton::GetMiddlePointPlaced(const CXR_ZPlacedObj* placed, ZUN::GVector2* out) const
{
    ZUN_CHECK(out != nullptr, "CXR_ZButton::GetMiddlePointPlaced", "Invalid vector pointer");
    if (!out) return false;
    const CXR_ZPlacedObj* child = nullptr;
    ZUN::GMatrix matrix;
    const CXR_ZCharacter* c = HitOutline(placed, &child, &matrix);
    if (!c) return false;
    return child ? c->GetMiddlePointPlaced(child, out) : c->GetMiddlePoint(matrix, out);
}
