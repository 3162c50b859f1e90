// The plain view: layout anchors, focus changes and the movie's exit.
#include "libs/plixplayer/View.h"

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/ZBinParser.h"

namespace {
// The order must follow the Anchor enum: the constructor and the layout rules pick anchors by that
// index.
constexpr const char* kAnchorNames[CXR_ZView::kAnchorCount] = {"LAYOUT_L_169", "LAYOUT_C_169", "LAYOUT_R_169",
                                                              "LAYOUT_L_43",  "LAYOUT_C_43",  "LAYOUT_R_43"};
} // namespace

CXR_ZView::CXR_ZView(CXR_ZFlashFile* movie)
    : m_pMovie(movie),
      m_aAnchors{CXR_ZMovieInterface(kAnchorNames[0]), CXR_ZMovieInterface(kAnchorNames[1]),
                 CXR_ZMovieInterface(kAnchorNames[2]), CXR_ZMovieInterface(kAnchorNames[3]),
                 CXR_ZMovieInterface(kAnchorNames[4]), CXR_ZMovieInterface(kAnchorNames[5])}
{
    m_oLeft.SetIdentity();
    m_oRight.SetIdentity();
    m_oCentre.SetIdentity();
    // The 4:3 anchors only mark places: they never show.
    for (int a = kL43; a <= kR43; ++a) m_aAnchors[a].SetEnabled(false).SetVisible(false);
}

CXR_ZView::~CXR_ZView() = default;

// A transition name set before attaching is forgotten here, so SetPendingExitTransition only has
// effect after this call.
int32_t CXR_ZView::OnAttach(int32_t attachArg)
{
    m_szPendingExit = nullptr;
    return 1;
}

int32_t CXR_ZView::OnFrameLabel(const char* label)
{
    if (label && PlixName::EqualNoCase(label, "FRM_NAV_EN")) {
        // From here on PlayExit starts at once and Update reports focus changes. An exit asked for
        // earlier was only noted, and starts now.
        m_bNavEnabledSeen = true;
        if (m_bExitPending) StartExit();
    }
    return 0;
}

void CXR_ZView::Update(float dt)
{
    CXR_ZNavigationMng* navigation = m_pMovie ? m_pMovie->GetNavigationMng() : nullptr;
    if (!navigation) return;
    const CXR_ZPlacedObjRef focus = navigation->GetFocus();
    // m_oLastFocus is updated after the call, so OnFocusChanged can still read the previous focus.
    // Before the entry label the focus is recorded without being reported, and so is not announced
    // later as a change.
    if (m_bNavEnabledSeen && !focus.IsNull() && !(focus == m_oLastFocus)) OnFocusChanged(focus);
    m_oLastFocus = focus;
    // Focus changes are reported even while the navigation is suspended; the pending transition
    // waits until it is not.
    if (navigation->IsSuspended()) return;
    if (m_szPendingExit) {
        const char* name = m_szPendingExit;
        // Cleared before the request is added, because AddTransition calls back into this view: a
        // name set during that call survives for the next step. Only the pointer is kept, so the
        // string must live until then.
        m_szPendingExit = nullptr;
        if (CXR_ZTransitionMng* transitions = m_pMovie->GetTransitionMng())
            transitions->AddTransition(name, CXR_ZTransitionMng::kViewKind, nullptr);
    }
}

bool CXR_ZView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // Observers hear of the object before it is tried as an anchor, whether or not it turns out to
    // be one.
    NotifyObjectObservers(object);
    return ApplyLayoutAnchors(object);
}

void CXR_ZView::SetEnabledOnlyPad(int pad)
{
    if (m_pMovie && m_pMovie->GetNavigationMng()) m_pMovie->GetNavigationMng()->SetEnabledOnlyPad(pad, true);
}

void CXR_ZView::SetStageOrigin(float x, float y)
{
    if (m_pMovie && m_pMovie->GetDisplayList()) m_pMovie->GetDisplayList()->SetStageOrigin(x, y);
}

void CXR_ZView::AlignStage(float horizontal, float vertical)
{
    if (m_pMovie && m_pMovie->GetDisplayList()) m_pMovie->GetDisplayList()->AlignStage(horizontal, vertical);
}

void CXR_ZView::PlayExit()
{
    if (!m_bNavEnabledSeen) {
        m_bExitPending = true;
        return;
    }
    if (m_pMovie && m_pMovie->GetNavigationMng()) m_pMovie->GetNavigationMng()->SetEnabled(false);
    StartExit();
}

std::string CXR_ZView::EntryLabel() const
{
    return m_iNavLabelNumber > 0 ? "FRM_NAV_EN" + std::to_string(m_iNavLabelNumber) : std::string("FRM_NAV_EN");
}

void CXR_ZView::StartExit()
{
    // The label is looked up before anything is queued, and only when the movie has a parser.
    if (m_pMovie && m_pMovie->GetParser() && m_pMovie->GetParser()->FindFrameLabel("FRM_NAV_EXIT", nullptr) < 0) {
        // With nowhere to go the timeline would rest where it stopped: the exit ends now.
        m_pMovie->GetParser()->Report(m_pMovie->GetParser()->GetCursor(),
                                      "exit: \"FRM_NAV_EXIT\" is not a label; the exit ends at once");
        m_pMovie->EndTimeline();
        m_bExitPending = false;
        return;
    }
    if (m_pMovie)
        if (CXR_ZActionGoToLabel* go = m_pMovie->NewGoToLabelAction(nullptr)) {
            go->SetLabel("FRM_NAV_EXIT");
            m_pMovie->QueueAction(go);
        }
    // Cleared on both ways out, so that a later entry label does not start the same exit again.
    m_bExitPending = false;
}

// Offers the object to each anchor in turn; the first that attaches it settles the result, and
// false means it is no anchor. The two anchors of a pair may be placed in either order: each has a
// rule of its own, and both rules of a pair share one transform.
bool CXR_ZView::ApplyLayoutAnchors(CXR_ZPlacedObj* object)
{
    struct Rule {
        Anchor offered, partner;
        ZUN::GMatrix* transform;
        bool offeredIsWide;
    };
    const Rule rules[] = {
        {kC169, kC43, &m_oCentre, true}, {kL169, kL43, &m_oLeft, true}, {kR169, kR43, &m_oRight, true},
        {kC43, kC169, &m_oCentre, false}, {kL43, kL169, &m_oLeft, false}, {kR43, kR169, &m_oRight, false},
    };
    for (const Rule& rule : rules) {
        if (!m_aAnchors[rule.offered].Attach(object)) continue;
        // On a widescreen the anchor still takes the object but nothing is moved.
        if (s_bWidescreen) return true;
        CXR_ZPlacedObj* wide = rule.offeredIsWide ? object : m_aAnchors[rule.partner].GetObject();
        CXR_ZPlacedObj* narrow = rule.offeredIsWide ? m_aAnchors[rule.partner].GetObject() : object;
        // Done once per view: a 4:3 centre anchor at (160, -20) sets the origin to (-160, 20), and
        // placing it again does not set it again.
        if (rule.offered == kC43 && !m_bCentreApplied) {
            // The 4:3 centre anchor lands on the stage origin.
            m_bCentreApplied = true;
            const ZUN::GMatrix& m = object->GetLocalMatrix();
            SetStageOrigin(-m.m[3][0], -m.m[3][1]);
        }
        // Only the second anchor of a pair to arrive finds its partner. The wide one is then
        // shifted by the difference of the two positions: wide at x 100 and narrow at x 220 give a
        // shift of 120.
        if (wide && narrow) {
            const ZUN::GMatrix& w = wide->GetLocalMatrix();
            const ZUN::GMatrix& n = narrow->GetLocalMatrix();
            rule.transform->SetIdentity();
            rule.transform->m[3][0] = n.m[3][0] - w.m[3][0];
            rule.transform->m[3][1] = n.m[3][1] - w.m[3][1];
            wide->SetTransformOverride(rule.transform);
        }
        return true;
    }
    return false;
}
