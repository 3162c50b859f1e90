// Placed objects: tree links, name flags, life, stepping, drawing and composed transforms.
#include "libs/plixplayer/PlacedObj.h"

#include <cstring>
#include <vector>

#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/View.h"
#include "libs/plixplayer/ZInterfaceA.h"
#include "libs/plixplayer/ZInterfaceD.h"
#include "libs/plixplayer/ZInterfaceR.h"
#include "ui/render/MT_Renderer.h"

namespace {

// An edit text's instance renderer goes back to its field when the object leaves.
void ReleaseInstanceText(CXR_ZPlacedObj* o)
{
    // The type is tested before the cast, since only an edit text can take a renderer back.
    // Clearing the pointer afterwards keeps the destructor from returning the same renderer again
    // after Uninit.
    CXR_ZCharacter* c = o->GetCharacter();
    if (o->GetTextRenderer() && c && c->GetType() == CXR_ZCharacter::kEditText)
        static_cast<CXR_ZEditText*>(c)->ReleaseTextRenderer(o->GetTextKind(), o->GetTextRenderer());
    o->SetTextRenderer(nullptr);
}

} // namespace

// The owner must not be null: even with a parent, it is asked for the text mode. The list the
// object joins is its parent's children, or the display list's top level when there is no parent.
CXR_ZPlacedObj::CXR_ZPlacedObj(uint16_t depth, CXR_ZPlacedObj* parent, CXR_ZDisplayList* owner)
    : m_uiDepth(depth), m_pOwner(owner), m_pParent(parent),
      m_ppListHead(parent ? &parent->m_pFirstChild : owner->GetFirstObjectHead())
{
    m_oLocal.SetIdentity();
    m_oWorld.SetIdentity();
    m_uiTextKind = owner->GetStaticTextMode() ? 2 : 0;
    if (parent) {
        // A child born under a disabled or hidden parent starts with those effective flags off,
        // without a call to OnEffectiveEnabledChanged.
        const bool e = parent->IsEffectivelyEnabled(), v = parent->IsEffectivelyVisible();
        m_uiMoreFlags = uint8_t((m_uiMoreFlags & ~(kEffectivelyEnabled | kEffectivelyVisible)) |
                                (e ? kEffectivelyEnabled : 0) | (v ? kEffectivelyVisible : 0));
    }
    Link();
}

CXR_ZPlacedObj::~CXR_ZPlacedObj()
{
    // An object released without leaving the stage first still lets its binding go.
    DetachBindings();
    ReleaseInstanceText(this);
    Unlink();
}

void CXR_ZPlacedObj::DetachBindings()
{
    IXR_ZInterfaceR* binding = m_pRegister;
    // The member is cleared before Detach runs, so a call that comes back into this object finds
    // no binding and cannot detach it twice.
    m_pRegister = nullptr;
    if (binding) binding->Detach();
    m_pLabelBinding = nullptr;
    m_pFrameBinding = nullptr;
    m_pDraw = nullptr;
    m_pTransformOverride = nullptr;
    m_pColourOverride = nullptr;
}

CXR_ZFlashFile* CXR_ZPlacedObj::GetMovie() const { return m_pOwner->GetMovie(); }

uint32_t CXR_ZPlacedObj::GetNestingDepth() const
{
    uint32_t n = 0;
    for (const CXR_ZPlacedObj* p = m_pParent; p; p = p->m_pParent) ++n;
    return n;
}

void CXR_ZPlacedObj::Link()
{
    // Before the first sibling of greater depth: among equal depths the newest is last.
    CXR_ZPlacedObj* prev = nullptr;
    // With siblings at depths 1, 3, 3 and 5, a new object of depth 3 passes both 3s and lands
    // before the 5.
    CXR_ZPlacedObj* at = *m_ppListHead;
    while (at && at->m_uiDepth <= m_uiDepth) {
        prev = at;
        at = at->m_pNext;
    }
    m_pPrev = prev;
    m_pNext = at;
    if (at) at->m_pPrev = this;
    if (prev) prev->m_pNext = this;
    else *m_ppListHead = this;
}

void CXR_ZPlacedObj::Unlink()
{
    if (m_pPrev) m_pPrev->m_pNext = m_pNext;
    else if (m_ppListHead && *m_ppListHead == this) *m_ppListHead = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = m_pPrev;
    // Clearing the links and the head makes a second call do nothing, which the destructor relies
    // on after Uninit. It also means a loop over siblings must fetch the next one before the
    // current one can leave.
    m_pPrev = m_pNext = nullptr;
    m_ppListHead = nullptr;
}

void CXR_ZPlacedObj::SetCharacter(uint16_t id)
{
    m_uiCharacterId = id;
    m_pCharacter = m_pOwner->GetCharacterMng()->GetCharacter(id);
    // The three flags cache the character's answers so that stepping and drawing need not ask
    // again. They are cleared first, so an id without a character leaves an object that neither
    // steps nor draws itself.
    m_uiFlags &= uint8_t(~(kHasFrameStep | kDraws | kHasDrawPrep));
    if (!m_pCharacter) return;
    if (m_pCharacter->HasFrameStep()) m_uiFlags |= kHasFrameStep;
    if (m_pCharacter->Draws()) m_uiFlags |= kDraws;
    if (m_pCharacter->NeedsDrawPreparation()) m_uiFlags |= kHasDrawPrep;
}

void CXR_ZPlacedObj::ResetPlacement()
{
    // The old matrix and colour stay in their members but count for nothing once these flags are
    // off. The next SetMatrix or SetColor therefore stores its value and marks the subtree even if
    // it equals the old one.
    m_uiFlags &= uint8_t(~(kMatrixSet | kColourSet));
    m_uiMoreFlags &= uint8_t(~kMask);
    m_uiClipDepth = 0;
    MarkMatrixDirty();
    MarkColourDirty();
    OnReplaced();
}

void CXR_ZPlacedObj::ApplyNameFlags(const CXR_ZPlacedObjName& p)
{
    if (p.hasVertical) m_uiVertical = p.vertical;
    if (p.hasHorizontal) m_uiHorizontal = p.horizontal;
    if (p.hasPlatform) {
        // The mask must be stored before SetEnabled, which tests it: on a platform outside the
        // mask, the request to enable turns the object off instead.
        m_uiPlatformMask = p.platformMask;
        SetEnabled(true);
    }
    if (p.enableForced) SetEnabled(true);
    CXR_ZFlashFile* movie = GetMovie();
    m_bSkinned = p.skinned && movie && movie->GetSkinSwitch();
    if (p.shadowSet) m_uiMoreFlags = uint8_t(p.shadow ? (m_uiMoreFlags | kShadow) : (m_uiMoreFlags & ~kShadow));
    m_uiMoreFlags = uint8_t(p.excluded ? (m_uiMoreFlags | kExcluded) : (m_uiMoreFlags & ~kExcluded));
    if (p.hideSeen) SetVisible(false);
    // The remaining name is the tail of a NUL-terminated name, so it is one itself.
    m_szName = p.remaining.empty() ? "" : p.remaining.data();
    // The hook reads the name just set and may replace it, so it comes last. The name is a pointer
    // into the parsed text, which has to outlive its use here.
    OnNameApplied();
}

void CXR_ZPlacedObj::SetClipDepth(uint16_t depth)
{
    m_uiClipDepth = depth;
    m_uiMoreFlags |= kMask;
}

void CXR_ZPlacedObj::Init()
{
    CXR_ZFlashFile* movie = GetMovie();
    if (m_szName[0] && m_bEnabled) {
        // The nearest binding up the tree that takes the named object, else the view.
        bool taken = false;
        for (CXR_ZPlacedObj* p = m_pParent; p && !taken; p = p->m_pParent)
            taken = p->m_pRegister && p->m_pRegister->Offer(this);
        if (!taken && movie && movie->GetView()) movie->GetView()->OnObjectEvent(this);
    }
    // Uninit releases under the same platform test, so the mask must not change in between or the
    // character's count goes out of balance.
    if (m_pCharacter && PlatformMatches()) m_pCharacter->AddRef();
    // A step of zero time lets an enabled character run its frame at placement instead of waiting
    // for the next Frame.
    if (m_pCharacter && m_bEnabled && (m_uiFlags & kHasFrameStep)) m_pCharacter->Frame(this, 0.0f);
    m_uiMoreFlags |= kInitialised;
}

void CXR_ZPlacedObj::Uninit()
{
    // The hook runs first, while the object still has its bindings, children and place in the
    // list.
    OnRemoving();
    // Only an object that went through Init took a reference on its character, so only such a one
    // gives it back.
    if (IsInitialised()) {
        DetachBindings();
        ReleaseInstanceText(this);
        m_uiMoreFlags &= uint8_t(~kInitialised);
        if (m_pCharacter && PlatformMatches()) m_pCharacter->Release();
    }
    RemoveChildren();
    Unlink();
    if (m_pBookMark) {
        CXR_ZFlashFile* movie = GetMovie();
        // Actions tied to the bookmark are purged before it is handed back, so that none is left
        // referring to a released one.
        movie->PurgeActionsFor(m_pBookMark);
        movie->ReleaseBookMark(m_pBookMark);
        m_pBookMark = nullptr;
    }
    // Visible and enabled return to their defaults, though the platform mask can still refuse the
    // second. With the children and bookmark gone, this reaches no other object and cannot replay
    // a one-frame sprite.
    SetVisible(true);
    SetEnabled(true);
}

void CXR_ZPlacedObj::RemoveChildren()
{
    CXR_ZFlashFile* movie = GetMovie();
    // Uninit unlinks the child, which moves m_pFirstChild on to the next one, so the loop takes
    // the head until the list is empty.
    while (CXR_ZPlacedObj* child = m_pFirstChild) {
        child->Uninit();
        if (m_pFirstChild == child) m_pFirstChild = child->m_pNext; // never loop on a stale link
        movie->ReleasePlacedObject(child);
    }
}

void CXR_ZPlacedObj::RemoveChildrenAndRewind()
{
    RemoveChildren();
    if (m_pBookMark) m_pBookMark->Rewind(true);
}

void CXR_ZPlacedObj::Frame(float dt)
{
    // The character steps before the children are walked, so enabled children it places now are
    // stepped in this same frame.
    if (m_pCharacter && (m_uiFlags & kHasFrameStep)) m_pCharacter->Frame(this, dt);
    if (m_pFrameBinding) m_pFrameBinding->Update(dt);
    for (CXR_ZPlacedObj* c = m_pFirstChild; c;) {
        // Fetched before the step, because a child that leaves the stage during its own step has
        // its m_pNext cleared.
        CXR_ZPlacedObj* next = c->m_pNext;
        if (c->m_bEnabled) c->Frame(dt);
        c = next;
    }
    OnFrameStepped();
}

void CXR_ZPlacedObj::PostFrame()
{
    if (m_pCharacter && (m_uiFlags & kHasDrawPrep)) m_pCharacter->PrepareDraw(this);
    for (CXR_ZPlacedObj* c = m_pFirstChild; c; c = c->m_pNext)
        if (c->m_bEnabled && c->m_bVisible) c->PostFrame();
    // Drawing children updated above have already pulled this object's transforms up to date
    // through their parent link; these calls then return at once. They do the work when no child
    // did.
    UpdateWorldTransform();
    UpdateColorTransform();
}

void CXR_ZPlacedObj::Draw(float dt, bool skipMarked)
{
    CXR_ZFlashFile* movie = GetMovie();
    UI::MT_Renderer* renderer = movie ? movie->GetRenderer() : nullptr;
    PostFrame();
    // A PreDraw that returns false suppresses both the object's own content and its children, yet
    // PostDraw is still called. PostFrame has run by then, so the hook sees current transforms.
    if (!m_pDraw || m_pDraw->PreDraw(dt)) {
        if (m_pCharacter && (m_uiFlags & kDraws)) {
            // Without a renderer a mask is drawn as ordinary content.
            if (IsMask() && renderer) {
                renderer->BeginMask();
                m_pCharacter->Draw(this);
                renderer->ApplyMask();
            } else {
                m_pCharacter->Draw(this);
            }
        }
        CXR_ZDisplayList::DrawSiblings(m_pFirstChild, dt, skipMarked, renderer);
    }
    if (m_pDraw) m_pDraw->PostDraw(dt);
}

void CXR_ZPlacedObj::SetEnabled(bool on)
{
    // The platform has the last word: a request to enable is refused when the mask shares no bit
    // with the build's, and a request to disable is always met.
    const bool value = on && PlatformMatches();
    if (value == m_bEnabled) return;
    m_bEnabled = value;
    // A one-frame sprite that stopped after its frame shows its content again.
    if (value && (m_uiFlags & kHasFrameStep) && m_pBookMark && m_pBookMark->IsStopped() &&
        m_pBookMark->GetDefinition() && m_pBookMark->GetDefinition()->frameCount == 1 && !m_pFirstChild &&
        m_pCharacter) {
        m_pBookMark->SetStopped(false);
        m_pBookMark->SetTime(CXR_ZBookMark::kStartTime); // its clock is due at once
        m_pCharacter->Frame(this, 0.0f);
    }
    // This follows the replay above on purpose: children created there copied this object's old
    // effective flag, and this pass corrects them.
    PropagateEnabled();
}

void CXR_ZPlacedObj::PropagateEnabled()
{
    const bool parent = m_pParent ? m_pParent->IsEffectivelyEnabled() : true;
    const bool e = m_bEnabled && parent;
    const bool was = IsEffectivelyEnabled();
    m_uiMoreFlags = uint8_t(e ? (m_uiMoreFlags | kEffectivelyEnabled) : (m_uiMoreFlags & ~kEffectivelyEnabled));
    // The subtree gets its new flags before the hook is called, so code run by the hook sees them
    // consistent. Enabling a child under a disabled parent changes m_bEnabled only: its effective
    // flag stays off and no hook fires.
    for (CXR_ZPlacedObj* c = m_pFirstChild; c; c = c->m_pNext) c->PropagateEnabled();
    if (was != e) OnEffectiveEnabledChanged(e);
}

void CXR_ZPlacedObj::SetVisible(bool on)
{
    if (on == m_bVisible) return;
    m_bVisible = on;
    PropagateVisible();
}

void CXR_ZPlacedObj::PropagateVisible()
{
    const bool parent = m_pParent ? m_pParent->IsEffectivelyVisible() : true;
    const bool v = m_bVisible && parent;
    // The object's own wish stays in m_bVisible, so showing a hidden parent again brings back just
    // the children that were not hidden themselves.
    m_uiMoreFlags = uint8_t(v ? (m_uiMoreFlags | kEffectivelyVisible) : (m_uiMoreFlags & ~kEffectivelyVisible));
    for (CXR_ZPlacedObj* c = m_pFirstChild; c; c = c->m_pNext) c->PropagateVisible();
}

void CXR_ZPlacedObj::MarkMatrixDirty()
{
    // Every descendant's world matrix is built on this one, so the whole subtree is marked. An
    // update cleans the ancestors first, which keeps the rule that a clean object has clean
    // ancestors.
    m_uiFlags |= kMatrixDirty;
    for (CXR_ZPlacedObj* c = m_pFirstChild; c; c = c->m_pNext) c->MarkMatrixDirty();
}

void CXR_ZPlacedObj::MarkColourDirty()
{
    m_uiFlags |= kColourDirty;
    for (CXR_ZPlacedObj* c = m_pFirstChild; c; c = c->m_pNext) c->MarkColourDirty();
}

void CXR_ZPlacedObj::SetMatrix(const ZUN::GMatrix& m)
{
    // Placing the same matrix again costs one comparison and leaves the subtree clean. The first
    // one after a reset is always stored.
    if (!(m_uiFlags & kMatrixSet) || std::memcmp(&m, &m_oLocal, sizeof m) != 0) {
        m_oLocal = m;
        MarkMatrixDirty();
    }
    m_uiFlags |= kMatrixSet;
}

void CXR_ZPlacedObj::SetTransformOverride(const ZUN::GMatrix* m)
{
    // Only the pointer is kept, so the matrix must live as long as it is set. Changing its
    // contents in place goes unnoticed until the object is marked dirty again.
    m_pTransformOverride = m;
    MarkMatrixDirty();
}

void CXR_ZPlacedObj::UpdateWorldTransform()
{
    if (!(m_uiFlags & kMatrixDirty)) return;
    ZUN::GMatrix base;
    if (m_pParent) {
        // The parent is brought up to date first, recursively up to the root, so any object can be
        // updated alone and in any order.
        m_pParent->UpdateWorldTransform();
        base = m_pParent->m_oWorld;
    } else {
        base = m_pOwner->GetRootMatrix();
    }
    if (m_uiFlags & kMatrixSet) ZUN::GMatrix::Multiply(m_oWorld, m_oLocal, base);
    else m_oWorld = base;
    // The override is combined last, as the left operand. Multiply gets m_oWorld as both input and
    // output here, so it has to support that.
    if (m_pTransformOverride) ZUN::GMatrix::Multiply(m_oWorld, *m_pTransformOverride, m_oWorld);
    m_uiFlags &= uint8_t(~kMatrixDirty);
}

void CXR_ZPlacedObj::ComputeWorldMatrix(ZUN::GMatrix& out) const
{
    // Recomputes the whole chain up to the root without reading or writing the cached world matrix
    // or the dirty flag. That suits const callers between frames, at the price of a walk for each
    // call.
    ZUN::GMatrix base;
    if (m_pParent) m_pParent->ComputeWorldMatrix(base);
    else base = m_pOwner->GetRootMatrix();
    if (m_uiFlags & kMatrixSet) ZUN::GMatrix::Multiply(out, m_oLocal, base);
    else out = base;
    if (m_pTransformOverride) ZUN::GMatrix::Multiply(out, *m_pTransformOverride, out);
}

void CXR_ZPlacedObj::SetColor(const CXR_ZColorTransform& t)
{
    if (!(m_uiFlags & kColourSet) || t != m_oPlaceColour) {
        m_oPlaceColour = t;
        MarkColourDirty();
    }
    m_uiFlags |= kColourSet;
}

void CXR_ZPlacedObj::SetColorTransformOverride(const CXR_ZColorTransform* t)
{
    // As with the matrix override, the pointer is kept and not the values; the caller keeps the
    // transform alive and calls again after changing it.
    m_pColourOverride = t;
    MarkColourDirty();
}

void CXR_ZPlacedObj::UpdateColorTransform()
{
    if (!(m_uiFlags & kColourDirty)) return;
    CXR_ZColorTransform start;
    bool notIdentity = false;
    if (m_pColourOverride) {
        // The order of composition is override, then place colour, then whatever the parent or
        // root brings.
        start = (m_uiFlags & kColourSet) ? m_pColourOverride->ComposedWith(m_oPlaceColour) : *m_pColourOverride;
        // Set because a transform was supplied, not because its values were examined: one that
        // changes nothing still counts as not identity.
        notIdentity = true;
    } else if (m_uiFlags & kColourSet) {
        start = m_oPlaceColour;
        notIdentity = true;
    }
    CXR_ZColorTransform outer;
    bool outerSet = false;
    if (m_pParent) {
        m_pParent->UpdateColorTransform();
        outer = m_pParent->m_oEffectiveColour;
        outerSet = m_pParent->IsColorTransformNotIdentity();
    } else {
        outerSet = m_pOwner->GetRootColorTransform(&outer);
    }
    // When neither the parent nor the root has a transform, composing is skipped and the object's
    // own result stands.
    if (outerSet) {
        start = start.ComposedWith(outer);
        notIdentity = true;
    }
    m_oEffectiveColour = start;
    m_uiFlags = uint8_t(notIdentity ? (m_uiFlags | kColourNotIdentity) : (m_uiFlags & ~kColourNotIdentity));
    m_uiFlags &= uint8_t(~kColourDirty);
}

int32_t CXR_ZPlacedObj::DispatchLabel(const char* label)
{
    // The search starts at this object itself, and a binding that declines the label lets it go on
    // to the parent. The result is 1 when a binding took it, otherwise the view's own answer, or 0
    // without a view.
    for (CXR_ZPlacedObj* p = this; p; p = p->m_pParent)
        if (p->m_pLabelBinding && p->m_pLabelBinding->OnLabel(label)) return 1;
    CXR_ZFlashFile* movie = GetMovie();
    CXR_ZView* view = movie ? movie->GetView() : nullptr;
    return view ? view->OnFrameLabel(label) : 0;
}

bool CXR_ZPlacedObj::Restart()
{
    // The timeline is set running even when no frame can be stepped now. A disabled object thus
    // returns false but is no longer stopped.
    if (m_pBookMark) m_pBookMark->SetStopped(false);
    if (m_bEnabled && m_pCharacter && (m_uiFlags & kHasFrameStep)) {
        m_pCharacter->Frame(this, 0.0f);
        return true;
    }
    return false;
}

CXR_ZPlacedObj* CXR_ZPlacedObj::FindByName(const char* name)
{
    if (!name) return nullptr;
    std::vector<CXR_ZPlacedObj*> queue;
    queue.reserve(20);
    queue.push_back(this);
    // The walk is breadth first and includes this object, so the shallowest match wins: a child
    // named "ok" is found before a grandchild of that name under an earlier child. Indexing is
    // needed because push_back may move the vector's storage. Case matters in the comparison.
    for (size_t i = 0; i < queue.size(); ++i) {
        CXR_ZPlacedObj* o = queue[i];
        if (std::strcmp(o->m_szName, name) == 0) return o;
        for (CXR_ZPlacedObj* c = o->m_pFirstChild; c; c = c->m_pNext) queue.push_back(c);
    }
    return nullptr;
}

CXR_ZPlacedObj* CXR_ZPlacedObj::NextInTree() const
{
    if (m_pFirstChild) return m_pFirstChild;
    // With no child, the next object is the nearest following sibling of this object or of an
    // ancestor. The walk does not stop at the subtree it started in, so a caller wanting just that
    // subtree must check for its end.
    for (const CXR_ZPlacedObj* o = this; o; o = o->m_pParent)
        if (o->m_pNext) return o->m_pNext;
    return nullptr;
}
