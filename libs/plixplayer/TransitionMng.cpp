// Registering, choosing and playing transitions.
#include "libs/plixplayer/TransitionMng.h"

#include <cstdio>
#include <cstring>

#include "libs/plixplayer/CallbackInterface.h"
#include "libs/plixplayer/DefaultTransitionBehaviour.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"
#include "libs/plixplayer/ZBinParser.h"

namespace {
// An exit goes to this label, with the view's number appended when that is positive, unless a
// label made from the request's own name exists.
constexpr const char kNavExit[] = "FRM_NAV_EXIT";
}

// Leaves `used` and `result` alone: AddTransition sets them itself once the rest is filled in.
void CXR_ZTransitionSlot::Set(const char* n, int32_t k, CXR_ZPlacedObj* o)
{
    std::memset(name, 0, sizeof(name));
    if (n) std::strncpy(name, n, kNameLength);
    kind = k;
    object = o;
}

bool CXR_ZTransitionSlot::MatchesObject(const CXR_ZPlacedObj* o) const
{
    if (!o) return false;
    if (object) return object == o;
    return PlixName::EqualNoCase(name, o->GetInstanceName());
}

bool CXR_ZTransitionSlot::MatchesInterface(const CXR_ZCallbackInterface* binding) const
{
    return binding && MatchesObject(binding->GetObject());
}

bool ParseIndexedName(const char* name, const char* prefix, size_t prefixLength, int32_t* index)
{
    if (!name || !prefix || !PlixName::StartsWithNoCase(name, std::string_view(prefix, prefixLength))) return false;
    if (index) {
        // Reading stops at the first non-digit or once n has reached 100000000, so n never passes
        // 999999999 and fits the 32-bit result. "BTN_12" gives 11; a name with no digits after the
        // prefix gives -1.
        int64_t n = 0;
        for (const char* c = name + prefixLength; *c >= '0' && *c <= '9' && n < 100000000; ++c) n = n * 10 + (*c - '0');
        *index = int32_t(n) - 1;
    }
    return true;
}

// The program-wide handler is looked up once, here; one given to the player later is not seen by
// this manager.
CXR_ZTransitionMng::CXR_ZTransitionMng(CXR_ZFlashFile* movie)
    : m_pMovie(movie),
      m_pBehaviour(movie && movie->GetPlayer() ? movie->GetPlayer()->GetTransitionBehaviour() : nullptr)
{
}

// Forgets the requests and the running exit together, since m_iCurrentExit is an index into the
// slots. The exit permission, the layer and the navigation's lock keep their state.
void CXR_ZTransitionMng::Clear()
{
    for (CXR_ZTransitionSlot& s : m_aSlots) s = CXR_ZTransitionSlot();
    m_uiPending = 0;
    m_iCurrentExit = -1;
}

void CXR_ZTransitionMng::AddTransition(const char* name, int32_t kind, CXR_ZPlacedObj* object)
{
    CXR_ZTransitionSlot* slot = nullptr;
    // Slots are taken from the front, so the search for a duplicate can stop at the first free
    // one. A duplicate returns without asking the view again: the first request's answer stands.
    for (CXR_ZTransitionSlot& s : m_aSlots) {
        if (!s.used) {
            slot = &s;
            break;
        }
        // Compared as stored: a long name matches its own first 32 characters.
        char cut[CXR_ZTransitionSlot::kNameLength + 1] = {};
        if (name) std::strncpy(cut, name, CXR_ZTransitionSlot::kNameLength);
        // Requests without an object (views, the movie's end) are the same when their names
        // and kinds are.
        const bool sameObject = object ? s.MatchesObject(object) : !s.object;
        if (PlixName::EqualNoCase(s.name, cut) && s.kind == kind && sameObject) return;
    }
    // With all 20 slots taken the request is dropped, and the view is not asked about it.
    if (!slot) return;
    slot->Set(name, kind, object);
    // Marked as used before the view is asked, so that a request the view adds from inside
    // OnTransition cannot take this same slot.
    slot->used = true;
    slot->result = kNotHandled;
    CXR_ZView* view = m_pMovie ? m_pMovie->GetView() : nullptr;
    int32_t r = kNotHandled;
    if (view) {
        r = view->OnTransition(*slot);
        if (r == kNotHandled && m_pBehaviour) r = m_pBehaviour->Evaluate(*slot);
        // With exits not allowed the request still waits, but Frame then hands it to the view's
        // OnTransitionTarget instead of playing an animation.
        if (r == kExit && !m_bExitsAllowed) r = kTarget;
    } else if (m_pBehaviour) {
        r = m_pBehaviour->Evaluate(*slot);
    }
    // The slot is freed before the lock and the count are touched. An unhandled request (-1) does
    // stay pending, and Frame treats it as one that is not an exit.
    if (r == kNothing) {
        *slot = CXR_ZTransitionSlot();
        return;
    }
    slot->result = r;
    if (m_pMovie && m_pMovie->GetNavigationMng()) m_pMovie->GetNavigationMng()->SetTransitionLock(true);
    ++m_uiPending;
}

void CXR_ZTransitionMng::Frame(float dt)
{
    if (m_uiPending == 0) return;
    CXR_ZView* view = m_pMovie ? m_pMovie->GetView() : nullptr;
    // While an exit is current nothing else is chosen; a view that is not ready keeps the requests
    // waiting for a later frame.
    if (HasCurrentExit() || (view && !view->IsReady())) return;
    // The strict comparison lets the earliest of equal kinds win: kinds 40, 100, 100 choose slot
    // 1. A kind of 0 or less is never chosen.
    int32_t chosen = -1;
    for (int32_t i = 0; i < XR_MAX_TRANSITION_PENDING; ++i)
        if (m_aSlots[i].used && m_aSlots[i].kind > 0 && (chosen < 0 || m_aSlots[i].kind > m_aSlots[chosen].kind))
            chosen = i;
    if (chosen < 0) return;
    CXR_ZNavigationMng* navigation = m_pMovie ? m_pMovie->GetNavigationMng() : nullptr;
    CXR_ZTransitionSlot& slot = m_aSlots[chosen];
    if (slot.result == kExit) {
        // The slots are kept during an exit, because GetCurrentExit and IsExitLabel still read
        // this one.
        m_iCurrentExit = chosen;
        if (navigation) navigation->SetEnabled(false);
        CXR_ZBinParser* parser = m_pMovie ? m_pMovie->GetParser() : nullptr;
        if (!parser) return;
        const int32_t n = view ? view->GetNavigationLabelNumber() : -1;
        char label[CXR_ZTransitionSlot::kNameLength + 32];
        // A numbered view ignores the request's name: number 3 goes to "FRM_NAV_EXIT3" without
        // first checking that the label exists.
        if (n > 0) {
            std::snprintf(label, sizeof(label), "%s%d", kNavExit, n);
            parser->GoToLabel(label, nullptr);
            return;
        }
        // A request named "BACK" tries "FRM_BACK_EXIT" first, then the plain exit label.
        std::snprintf(label, sizeof(label), "FRM_%s_EXIT", slot.name);
        int frame = parser->FindFrameLabel(label, nullptr);
        if (frame < 0) frame = parser->FindFrameLabel(kNavExit, nullptr);
        // Without either label the timeline would rest where it stopped: the exit ends at
        // the next frame step, as the animation's end would have ended it.
        if (frame >= 0) {
            parser->GoToFrame(uint32_t(frame), nullptr);
        } else {
            parser->Report(parser->GetCursor(), "exit \"%s\": neither \"%s\" nor \"%s\" is a label; the exit ends at once",
                           slot.name, label, kNavExit);
            m_pMovie->EndTimeline();
        }
        return;
    }
    const bool handled = view && view->OnTransitionTarget(slot);
    if (!handled && m_pBehaviour && navigation) navigation->SetTransitionLock(false);
    // Cleared only after the view has seen the chosen slot, which lies in this array. The requests
    // that lost go with it.
    for (CXR_ZTransitionSlot& s : m_aSlots) s = CXR_ZTransitionSlot();
    m_uiPending = 0;
}

// Follows the same choice of labels as Frame. With number 3 only "FRM_NAV_EXIT3" counts; without a
// number the current exit's own label and the plain one both do, since Frame may have gone to
// either.
bool CXR_ZTransitionMng::IsExitLabel(const char* label) const
{
    if (!label) return false;
    const CXR_ZView* view = m_pMovie ? m_pMovie->GetView() : nullptr;
    const int32_t n = view ? view->GetNavigationLabelNumber() : -1;
    char expected[CXR_ZTransitionSlot::kNameLength + 32];
    if (n > 0) {
        std::snprintf(expected, sizeof(expected), "%s%d", kNavExit, n);
        return PlixName::EqualNoCase(label, expected);
    }
    if (HasCurrentExit()) {
        std::snprintf(expected, sizeof(expected), "FRM_%s_EXIT", m_aSlots[m_iCurrentExit].name);
        if (PlixName::EqualNoCase(label, expected)) return true;
    }
    return PlixName::EqualNoCase(label, kNavExit);
}
