// How the plug-in view combines its plug-ins' answers:
//   OnAttach                  base first, then every plug-in
//   OnDetach                  every plug-in, then base
//   OnFrameLabel, Update      base first, then every plug-in
//   OnFocusChanged            every plug-in, then base
//   OnObjectEvent             the first plug-in that takes the object; base when none does
//   OnInputPress, -Release    every plug-in must accept; the first refusal answers false
//   OnTransition              the first answer other than -1; else -1
//   IsReady                   every plug-in must be ready
#include "libs/plixplayer/PluginView.h"

#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/Plugin.h"

// Each plug-in's view pointer is cleared because its destructor would otherwise call RemovePlugin
// on a dead view. The next pointer is saved before it is reset.
CXR_ZPluginView::~CXR_ZPluginView()
{
    for (CXR_ZPlugin* p = m_pFirstPlugin; p;) {
        CXR_ZPlugin* next = p->m_pNext;
        p->m_pView = nullptr;
        p->m_pNext = nullptr;
        p = next;
    }
}

CXR_ZPluginView* CXR_ZPluginView::AddPlugin(CXR_ZPlugin* plugin)
{
    if (!plugin) return nullptr;
    // A plug-in has a single next pointer and so can be in one view's list only.
    if (plugin->m_pView) return plugin->m_pView;
    plugin->m_pView = this;
    plugin->m_pNext = nullptr;
    CXR_ZPlugin** at = &m_pFirstPlugin;
    while (*at) at = &(*at)->m_pNext;
    *at = plugin;
    // Children follow their parent, so adding A of the chain A-B-C appends A, B, C. A child linked
    // with AddChild after this point is not attached by it.
    if (plugin->m_pChild) AddPlugin(plugin->m_pChild);
    return nullptr;
}

// Walking the links rather than the plug-ins lets the first entry be removed like any other. Only
// this plug-in leaves; its children stay in the list. One that is not found changes nothing.
void CXR_ZPluginView::RemovePlugin(CXR_ZPlugin* plugin)
{
    for (CXR_ZPlugin** at = &m_pFirstPlugin; *at; at = &(*at)->m_pNext)
        if (*at == plugin) {
            *at = plugin->m_pNext;
            plugin->m_pNext = nullptr;
            plugin->m_pView = nullptr;
            return;
        }
}

int32_t CXR_ZPluginView::OnAttach(int32_t attachArg)
{
    const int32_t r = CXR_ZView::OnAttach(attachArg);
    // The next pointer is read after the call, here and in the other loops, so a plug-in must not
    // remove or destroy itself inside such a call: RemovePlugin clears that pointer.
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext) p->OnViewAttached();
    return r;
}

void CXR_ZPluginView::OnDetach()
{
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext) p->OnViewDetached();
    CXR_ZView::OnDetach();
}

int32_t CXR_ZPluginView::OnFrameLabel(const char* label)
{
    const int32_t r = CXR_ZView::OnFrameLabel(label);
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext) p->OnFrameLabel(label);
    return r;
}

void CXR_ZPluginView::Update(float dt)
{
    CXR_ZView::Update(dt);
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext) p->Update(dt);
}

bool CXR_ZPluginView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext) {
        CXR_ZPluginMovieInterface& binding = p->GetBinding();
        bool taken = false;
        // The marker name sends the object to the binding itself, and an empty name sends it to
        // the plug-in. A plug-in whose binding has any other name is passed over.
        if (PlixName::EqualNoCase(binding.GetName(), CXR_ZPlugin::kUnusedInterface)) taken = binding.Offer(object);
        else if (binding.GetName()[0] == 0) taken = p->OnObjectEvent(object);
        if (taken) return true;
    }
    return CXR_ZView::OnObjectEvent(object);
}

bool CXR_ZPluginView::OnInputPress(const SInputMessage& message)
{
    // After a refusal neither the later plug-ins nor the base view see the message, so the list
    // order matters.
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext)
        if (!p->OnInputPress(message)) return false;
    return CXR_ZView::OnInputPress(message);
}

bool CXR_ZPluginView::OnInputRelease(const SInputMessage& message)
{
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext)
        if (!p->OnInputRelease(message)) return false;
    return CXR_ZView::OnInputRelease(message);
}

int32_t CXR_ZPluginView::OnTransition(CXR_ZTransitionSlot& slot)
{
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext) {
        const int32_t r = p->OnTransition(slot);
        // Any value but -1 ends the search, 0 included.
        if (r != -1) return r;
    }
    return CXR_ZView::OnTransition(slot);
}

bool CXR_ZPluginView::IsReady()
{
    // Stops at the first plug-in that is not ready, so later ones cannot count on being asked each
    // time.
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext)
        if (!p->IsReady()) return false;
    return CXR_ZView::IsReady();
}

void CXR_ZPluginView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    for (CXR_ZPlugin* p = m_pFirstPlugin; p; p = p->m_pNext) p->OnFocusChanged(focus);
    CXR_ZView::OnFocusChanged(focus);
}
