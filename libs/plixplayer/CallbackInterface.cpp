// Bindings: attaching by name, the offer down a chain, and leaving objects cleanly.
#include "libs/plixplayer/CallbackInterface.h"

#include "libs/plixplayer/DrawInterface.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/View.h"

// Ties a binding to the placed object of its name and keeps the pointers on both sides in step.
// Offer passes an object down the chain, and Attach installs the hooks and applies the stored
// enabled and visible values. ReleaseObject takes the hooks out of the object again, while Detach
// clears only the binding's side. The chain is a singly linked list whose later members point at
// its root; the root's own root pointer is null.
CXR_ZCallbackInterface::CXR_ZCallbackInterface() = default;

CXR_ZCallbackInterface::CXR_ZCallbackInterface(const char* name) : m_sName(name ? name : "") {}

CXR_ZCallbackInterface::~CXR_ZCallbackInterface()
{
    // Virtual calls in this destructor no longer reach a subclass, so its own Unregister runs only
    // if its destructor has called ReleaseObject; the call here then finds no object.
    ReleaseObject();
    Unchain();
}

void CXR_ZCallbackInterface::ReleaseObject()
{
    if (!m_pObject) return;
    Unregister(m_pObject);
    m_pObject = nullptr;
    m_bActive = false;
}

CXR_ZCallbackInterface& CXR_ZCallbackInterface::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    if (m_pObject) m_pObject->SetEnabled(enabled);
    return *this;
}

CXR_ZCallbackInterface& CXR_ZCallbackInterface::SetVisible(bool visible)
{
    m_bVisible = visible;
    if (m_pObject) m_pObject->SetVisible(visible);
    return *this;
}

void CXR_ZCallbackInterface::Unregister(CXR_ZPlacedObj* object)
{
    // Each slot is cleared only while it still holds this binding, so hooks installed by another
    // one stay.
    if (object->GetLabelBinding() == this) object->SetLabelBinding(nullptr);
    if (object->GetFrameBinding() == this) object->SetFrameBinding(nullptr);
    if (object->GetRegisterInterface() == this) object->SetRegisterInterface(nullptr);
    if (m_pDraw) {
        if (object->GetDrawInterface() == m_pDraw) object->SetDrawInterface(nullptr);
        m_pDraw->SetTarget(nullptr);
        m_pDraw = nullptr;
    }
}

bool CXR_ZCallbackInterface::Attach(CXR_ZPlacedObj* object)
{
    if (!object) return false;
    if (!PlixName::EqualNoCase(object->GetInstanceName(), m_sName)) return false;
    // Attaching the bound object again succeeds without installing anything twice.
    if (object == m_pObject) return true;
    // Another object of the same name takes over: the first keeps nothing of this binding.
    if (m_pObject) Unregister(m_pObject);
    // Another binding of the same name had the object: it lets it go as if it had left.
    if (IXR_ZInterfaceR* previous = object->GetRegisterInterface(); previous && previous != this) {
        if (auto* binding = dynamic_cast<CXR_ZCallbackInterface*>(previous)) binding->ReleaseObject();
        else previous->Detach();
    }
    object->SetCallbackInterfaces(this, (NeedsUpdate() & 1) != 0);
    object->SetRegisterInterface(this);
    m_pObject = object;
    CXR_ZFlashFile* movie = object->GetMovie();
    m_pView = movie ? movie->GetView() : nullptr;
    m_pDraw = GetDrawInterface();
    if (m_pDraw) {
        m_pDraw->SetTarget(object);
        object->SetDrawInterface(m_pDraw);
    }
    for (CXR_ZCallbackInterface* p = m_pNext; p; p = p->m_pNext) p->m_pView = m_pView;
    object->SetEnabled(m_bEnabled);
    object->SetVisible(m_bVisible);
    // A binding that moves here from another object while active does not get the hook again.
    if (!m_bActive) OnAttached();
    return true;
}

void CXR_ZCallbackInterface::Detach()
{
    // Runs while m_pObject is still set, so an override can still reach the object.
    if (m_bActive) Deactivate();
    m_pObject = nullptr;
    if (m_pDraw) m_pDraw->SetTarget(nullptr);
    m_pDraw = nullptr;
    // The object's movie (and its view) may go next: unbound bindings keep no view of it.
    m_pView = nullptr;
    for (CXR_ZCallbackInterface* p = m_pNext; p; p = p->m_pNext)
        if (!p->m_pObject) p->m_pView = nullptr;
}

void CXR_ZCallbackInterface::OnAttached()
{
    m_bActive = true;
    if (m_pView) m_pView->NotifyObjectObservers(m_pObject);
}

bool CXR_ZCallbackInterface::Offer(CXR_ZPlacedObj* object)
{
    // The binding does not try itself here. In a chain A, B, C, A.Offer runs A's hook, B's Attach,
    // B's hook, C's Attach and C's hook, and stops at the first that accepts.
    if (OnOffer(object)) return true;
    if (!m_pNext) return false;
    if (m_pNext->Attach(object)) return true;
    return m_pNext->Offer(object);
}

void CXR_ZCallbackInterface::LinkMovieObjectChain(CXR_ZCallbackInterface* binding)
{
    if (!binding || binding == this) return;
    if (!m_pRoot && binding->m_sName.empty()) binding->m_sName = m_sName.empty() ? kUnnamedMovie : m_sName;
    // Linking through a later member still stores the head as root, so the root is one step away.
    binding->m_pRoot = m_pRoot ? m_pRoot : this;
    CXR_ZCallbackInterface* last = this;
    while (last->m_pNext) last = last->m_pNext;
    last->m_pNext = binding;
}

void CXR_ZCallbackInterface::Unchain()
{
    // The bindings this one was the root of are rooted where it was, or at its successor.
    CXR_ZCallbackInterface* heir = m_pRoot ? m_pRoot : m_pNext;
    // The links run forward only, so the predecessor is searched for from the root; a head has
    // none.
    if (m_pRoot) {
        for (CXR_ZCallbackInterface* p = m_pRoot; p; p = p->m_pNext)
            if (p->m_pNext == this) {
                p->m_pNext = m_pNext;
                break;
            }
    }
    for (CXR_ZCallbackInterface* p = m_pNext; p; p = p->m_pNext)
        if (p->m_pRoot == this) p->m_pRoot = p == heir ? nullptr : heir;
    m_pNext = nullptr;
    m_pRoot = nullptr;
}
