// The navigation's frame step, focus rules, direction search and focus path.
#include "libs/plixplayer/NavigationMng.h"

#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/View.h"

namespace {
// The three probes of a direction search lie 5 screen pixels apart; one pixel is one stage
// unit on the 1280 x 720 virtual screen the movies are made for.
constexpr float kProbeSpacing = 5.0f;

struct DefaultName {
    int32_t code;
    const char* name;
};
// Codes 23 and 25 share one name, so either pad button presses the same on-screen object.
constexpr DefaultName kDefaultNames[] = {
    {22, "PCBTN_CONFIRM"}, {25, "PCBTN_BACK"},   {23, "PCBTN_BACK"},   {27, "PCBTN_EXTRA1"}, {28, "PCBTN_EXTRA2"},
    {29, "PCBTN_EXTRA3"},  {30, "PCBTN_EXTRA4"}, {31, "PCBTN_EXTRA5"}, {32, "PCBTN_EXTRA6"},
};

// The pad buttons that press an object by name: 22 (ok, when nothing has the focus), 23,
// 25 and 27 to 32.
bool IsNamedButtonCode(int32_t code) { return code == 22 || code == 23 || code == 25 || (code >= 27 && code <= 32); }

// The output is zeroed first, so callers that ignore the result work with (0, 0) when there is no
// character.
bool NavCentre(const CXR_ZPlacedObj* o, ZUN::GVector2* out)
{
    out->Set(0.0f, 0.0f);
    return o->GetCharacter() && o->GetCharacter()->GetMiddlePointPlaced(o, out);
}

// Squared distance: enough for comparing, and it spares the root.
float NavDistance2(const ZUN::GVector2& a, const ZUN::GVector2& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

CXR_ZNavigationMng::CXR_ZNavigationMng(CXR_ZInputMng* input, CXR_ZFlashFile* movie) : m_pInput(input), m_pMovie(movie)
{
    ResetPads();
    SetDefaultButtonNames();
}

// The head moves on before DropManager is called, so the loop needs nothing from the object
// afterwards.
CXR_ZNavigationMng::~CXR_ZNavigationMng()
{
    while (CXR_ZNavigationObj* o = m_pFirst) {
        m_pFirst = o->GetNextNavigation();
        o->DropManager();
    }
}

void CXR_ZNavigationMng::SetDefaultButtonNames()
{
    m_aButtonNames.clear();
    for (const DefaultName& d : kDefaultNames) SetButtonObjectName(d.code, d.name);
}

// One entry per code is kept. A null name is stored as an empty string, so the code still counts
// as having an entry.
void CXR_ZNavigationMng::SetButtonObjectName(int32_t code, const char* name)
{
    for (auto& entry : m_aButtonNames)
        if (entry.first == code) {
            entry.second = name ? name : "";
            return;
        }
    m_aButtonNames.emplace_back(code, name ? name : "");
}

// The pointer belongs to the table and holds only until the table is next changed. Null means the
// code has no entry.
const char* CXR_ZNavigationMng::GetButtonObjectName(int32_t code) const
{
    for (const auto& entry : m_aButtonNames)
        if (entry.first == code) return entry.second.c_str();
    return nullptr;
}

void CXR_ZNavigationMng::SetEnabledOnlyPad(int pad, bool on)
{
    // With pad 2 and `on` false, pad 2 is off and the others are on. Pad -1 matches no index, so
    // with `on` true all go off.
    for (int i = 0; i < kPadCount; ++i) m_abPad[i] = i == pad ? on : !on;
}

void CXR_ZNavigationMng::SetPadEnabled(int pad, bool on)
{
    if (pad >= 0 && pad < kPadCount) m_abPad[pad] = on;
}

// Without an input manager all pads end up off.
void CXR_ZNavigationMng::ResetPads()
{
    for (int i = 0; i < kPadCount; ++i) m_abPad[i] = m_pInput && m_pInput->IsDefPadEnabled(i);
}

void CXR_ZNavigationMng::Clear()
{
    m_oFocus.Clear();
    m_bHadFocus = false;
    m_bSearchPending = false;
    m_iSkip = 0;
    m_bNoSkip = false;
}

void CXR_ZNavigationMng::SetFocus(CXR_ZNavigationObj* object)
{
    // Only taking a focus is locked; emptying it must still work, since OnFocusLost relies on
    // that.
    if (object && m_bFocusLock) return;
    if (CXR_ZPlacedObj* old = m_oFocus.Get()) static_cast<CXR_ZNavigationObj*>(old)->ChangeState(CXR_ZNavigationObj::kNormal);
    m_oFocus.Set(object);
    if (object) {
        object->ChangeState(CXR_ZNavigationObj::kFocused);
        // Emptying the focus leaves the binding in place, so the next Refocus can find the object
        // that carries the same interface again.
        m_pFocusBinding = object->GetRegisterInterface();
    }
}

// The centre has to be taken while the object can still be measured; Refocus then hit-tests that
// point if the binding leads nowhere.
void CXR_ZNavigationMng::OnFocusLost(CXR_ZNavigationObj* object)
{
    ZUN::GVector2 c;
    NavCentre(object, &c);
    m_fSearchX = c.x;
    m_fSearchY = c.y;
    m_bSearchPending = true;
    SetFocus(nullptr);
}

// Unlike OnFocusLost, this neither changes the object's state nor notes a point to search from.
void CXR_ZNavigationMng::Forget(CXR_ZNavigationObj* object)
{
    if (m_oFocus.Is(object)) m_oFocus.Set(nullptr);
}

// Chooses a new focus in falling order of preference: the object with the remembered binding, the
// one under the noted centre, the default object, then the first navigable one in the list. The
// focus stays empty when none qualifies.
void CXR_ZNavigationMng::Refocus()
{
    if (CXR_ZPlacedObj* old = m_oFocus.Get()) static_cast<CXR_ZNavigationObj*>(old)->ChangeState(CXR_ZNavigationObj::kNormal);
    CXR_ZNavigationObj* found = nullptr;
    if (m_pFocusBinding) {
        for (CXR_ZNavigationObj* o = m_pFirst; o && !found; o = o->GetNextNavigation())
            if (o->GetRegisterInterface() == m_pFocusBinding) found = o;
        // The binding is used up by one try, found or not; it is set again below from whatever
        // takes the focus.
        m_pFocusBinding = nullptr;
    }
    if (!found && m_bSearchPending) {
        const ZUN::GVector2 point{m_fSearchX, m_fSearchY};
        for (CXR_ZNavigationObj* o = m_pFirst; o && !found; o = o->GetNextNavigation())
            if (o->GetCharacter() && o->IsNavigable() && o->GetCharacter()->HitTestPlaced(o, point)) found = o;
        m_bSearchPending = false;
    }
    // A binding match is not tested for being navigable until here. If it is not, the choice goes
    // straight to the default object, because the hit test ran only when nothing had matched.
    if (!found || !found->IsNavigable()) {
        found = nullptr;
        for (CXR_ZNavigationObj* o = m_pFirst; o; o = o->GetNextNavigation())
            if (o->IsDefault()) {
                if (o->IsNavigable()) found = o;
                // Only the first default object in the list counts, even when it cannot be
                // navigated to.
                break;
            }
    }
    if (!found)
        for (CXR_ZNavigationObj* o = m_pFirst; o && !found; o = o->GetNextNavigation())
            if (o->IsNavigable()) found = o;
    m_oFocus.Set(found);
    if (found) {
        found->ChangeState(CXR_ZNavigationObj::kFocused);
        m_pFocusBinding = found->GetRegisterInterface();
    }
}

// Casts three parallel rays from the object's centre and returns the navigable object with the
// nearest hit. For a centre of (100, 200) and kRight the rays start at y 195, 200 and 205. An edge
// at x 150 hit by all three gives 2500, 2525 and 2600 from the first probe, so 2500 is the
// distance that counts.
CXR_ZNavigationObj* CXR_ZNavigationMng::NavObjSearchFunct(CXR_ZNavigationObj* o, int32_t d, CXR_ZNavigationMng* m)
{
    if (!o || !m) return nullptr;
    ZUN::GVector2 c;
    NavCentre(o, &c);
    ZUN::GVector2 r{0.0f, 0.0f}, s{0.0f, 0.0f};
    switch (d) {
    case kUp: r.Set(0.0f, -1.0f); s.Set(kProbeSpacing, 0.0f); break;
    case kDown: r.Set(0.0f, 1.0f); s.Set(kProbeSpacing, 0.0f); break;
    case kLeft: r.Set(-1.0f, 0.0f); s.Set(0.0f, kProbeSpacing); break;
    case kRight: r.Set(1.0f, 0.0f); s.Set(0.0f, kProbeSpacing); break;
    default: return nullptr;
    }
    const ZUN::GVector2 probes[3] = {ZUN::GVector2{c.x - s.x, c.y - s.y}, c, ZUN::GVector2{c.x + s.x, c.y + s.y}};
    // Distances run from the first probe, so among equal edges the one it crosses wins.
    const ZUN::GVector2& reference = probes[0];
    auto search = [&](const ZUN::GVector2& ray, bool farthest) {
        CXR_ZNavigationObj* kept = nullptr;
        float keptDistance = 0.0f;
        for (CXR_ZNavigationObj* b = m->m_pFirst; b; b = b->GetNextNavigation()) {
            if (b == o || !b->IsNavigable() || !b->GetCharacter()) continue;
            for (const ZUN::GVector2& q : probes) {
                ZUN::GVector2 p;
                if (!b->GetCharacter()->IntersectRayPlaced(b, q, ray, &p)) continue;
                const float dist = NavDistance2(p, reference);
                // The comparisons are strict, so on a tie the object earlier in the list is kept.
                if (!kept || (farthest ? dist > keptDistance : dist < keptDistance)) {
                    kept = b;
                    keptDistance = dist;
                }
            }
        }
        return kept;
    };
    CXR_ZNavigationObj* found = search(r, false);
    // Wrapping looks the opposite way and takes the farthest hit. Going right from x 500 with hits
    // at x 100 and 300 on the first probe, the squared distances are 160000 and 40000, so the one
    // at 100 is chosen.
    if (!found && m->m_bWrap) found = search(ZUN::GVector2{-r.x, -r.y}, true);
    return found;
}

// Takes the first object of that name, ignoring letter case, that is enabled and visible; disabled
// or hidden namesakes before it are passed over.
bool CXR_ZNavigationMng::PressNamed(const char* name, bool press)
{
    for (CXR_ZNavigationObj* o = m_pFirst; o; o = o->GetNextNavigation())
        if (PlixName::EqualNoCase(o->GetInstanceName(), name) && o->IsEffectivelyEnabled() && o->IsEffectivelyVisible()) {
            o->ChangeState(press ? CXR_ZNavigationObj::kPressed : CXR_ZNavigationObj::kFocused);
            return true;
        }
    return false;
}

bool CXR_ZNavigationMng::PressButtonOf(int32_t code, bool press)
{
    if (!IsNamedButtonCode(code)) return false;
    const char* name = GetButtonObjectName(code);
    return name && PressNamed(name, press);
}

// Runs once a frame in a fixed order: repair the focus, stop if disabled or suspended, sit out a
// skipped frame, then handle the messages. The focus is repaired before the stop test, so a
// suspended movie can still gain a focus unless m_bNoFocusStop is set.
void CXR_ZNavigationMng::Update()
{
    if (!m_oFocus.IsNull()) m_bHadFocus = true;
    const bool stopped = !m_bEnabled || IsSuspended();
    CXR_ZPlacedObj* focus = m_oFocus.Get();
    // With the focus lock on and no focus, the whole step is left out, named buttons included.
    if (!focus && m_bFocusLock) return;
    if (!focus && stopped && m_bNoFocusStop) return;
    if (!focus || !static_cast<CXR_ZNavigationObj*>(focus)->IsNavigable()) Refocus();
    if (stopped) {
        if (m_bViewLock && m_pInput) CountViewLockedReleases();
        return;
    }
    // Frames stopped above do not use up the skip; it waits for the first frame that would have
    // read input.
    if (m_iSkip > 0) {
        --m_iSkip;
        return;
    }
    if (!m_pInput) return;
    m_pInput->Lock();
    CXR_ZView* view = m_pMovie ? m_pMovie->GetView() : nullptr;
    const uint32_t count = m_pInput->GetMessageCount();
    for (uint32_t i = 0; i < count; ++i) {
        const SInputMessage& msg = m_pInput->GetMessage(i);
        // A pad the movie does not listen to ends the frame's handling.
        if (!GetPadEnabled(msg.pad)) break;
        const bool press = msg.state == 0;
        // The view sees each message first, and a false result from it keeps the message from the
        // navigation.
        if (view && !(press ? view->OnInputPress(msg) : view->OnInputRelease(msg))) continue;
        // Read anew for each message, because an earlier message of the same frame may have moved
        // the focus.
        auto* current = static_cast<CXR_ZNavigationObj*>(m_oFocus.Get());
        int32_t direction = 0;
        switch (msg.code) {
        case 0: case 6: direction = kUp; break;
        case 1: case 7: direction = kDown; break;
        case 2: case 8: direction = kLeft; break;
        case 3: case 9: direction = kRight; break;
        default: break;
        }
        // Directions start at 1, so 0 means the code is no direction. A direction message ends
        // here even as a release or without a neighbour.
        if (direction) {
            if (press && current)
                if (CXR_ZNavigationObj* n = current->GetNeighbour(direction)) {
                    current->ChangeState(CXR_ZNavigationObj::kNormal);
                    n->ChangeState(CXR_ZNavigationObj::kFocused);
                    m_oFocus.Set(n);
                }
            continue;
        }
        if (msg.code == 22 && current) {
            // Repeats of a held button are swallowed, so one press changes the state once.
            if (msg.repeat == 0) current->ChangeState(press ? CXR_ZNavigationObj::kPressed : CXR_ZNavigationObj::kFocused);
            continue;
        }
        // Code 22 gets this far only without a focus; with one, it acted on the focused object
        // above.
        if (IsNamedButtonCode(msg.code) && GetButtonObjectName(msg.code)) {
            PressButtonOf(msg.code, press);
            // Set for a press or a release, whether or not an object was found. The rest of this
            // frame's messages are still handled; those of the next frame that gets as far as the
            // skip test are not.
            if (!m_bNoSkip) m_iSkip = 1;
        }
    }
    m_pInput->Unlock();
}

// Stops at the first message of a pad that is not listened to, as Update does, so both cover the
// same messages. The caller has checked m_pInput.
void CXR_ZNavigationMng::CountViewLockedReleases()
{
    m_pInput->Lock();
    const uint32_t count = m_pInput->GetMessageCount();
    for (uint32_t i = 0; i < count; ++i) {
        const SInputMessage& msg = m_pInput->GetMessage(i);
        if (!GetPadEnabled(msg.pad)) break;
        if (msg.state != 0) ++m_uiViewLockedReleases;
    }
    m_pInput->Unlock();
}

// Entry 0 is the focused object and later entries are its parents. Without a focus the count is 0,
// which makes RestoreFocusPath return false.
void CXR_ZNavigationMng::SaveFocusPath()
{
    m_uiPathCount = 0;
    for (CXR_ZPlacedObj* p = m_oFocus.Get(); p && m_uiPathCount < kMaxPathLevels; p = p->GetParent()) {
        m_auiPathDepth[m_uiPathCount] = p->GetDepth();
        m_auiPathCharacter[m_uiPathCount] = p->GetCharacterId();
        ++m_uiPathCount;
    }
}

// Walks the display list from the outermost saved level inwards. For saved depths {3, 1} it looks
// for depth 1 among the top objects, goes to that object's children and looks for depth 3 there. A
// level without the wanted depth ends the walk with no candidate.
bool CXR_ZNavigationMng::RestoreFocusPath()
{
    if (m_uiPathCount == 0 || !m_pMovie || !m_pMovie->GetDisplayList()) return false;
    uint16_t k = m_uiPathCount;
    CXR_ZPlacedObj* candidate = nullptr;
    for (CXR_ZPlacedObj* node = m_pMovie->GetDisplayList()->GetFirstObject(); node;) {
        if (node->GetDepth() == m_auiPathDepth[k - 1]) {
            if (--k == 0) {
                candidate = node;
                break;
            }
            node = node->GetFirstChild();
        } else {
            node = node->GetNext();
        }
    }
    // Depths alone led here, so the character id guards against another object now standing at the
    // same depth. The navigation test must come before the cast below.
    if (!candidate || candidate->GetCharacterId() != m_auiPathCharacter[0] || !candidate->IsNavigationObject()) return false;
    auto* nav = static_cast<CXR_ZNavigationObj*>(candidate);
    if (nav->IsNavigable()) {
        m_oFocus.Set(nav);
        nav->SetState(CXR_ZNavigationObj::kFocused);
        return true;
    }
    // The object is back but cannot take the focus, so its centre becomes the search point for
    // Refocus. The result is true even if that finds nothing.
    ZUN::GVector2 c;
    NavCentre(nav, &c);
    m_fSearchX = c.x;
    m_fSearchY = c.y;
    m_bSearchPending = true;
    m_oFocus.Set(nullptr);
    Refocus();
    if (CXR_ZPlacedObj* f = m_oFocus.Get()) static_cast<CXR_ZNavigationObj*>(f)->SetState(CXR_ZNavigationObj::kFocused);
    return true;
}
