// Plug-ins: their binding, chains and leaving their view.
#include "libs/plixplayer/Plugin.h"

#include "libs/plixplayer/PluginView.h"

// OnObjectEvent offers only through an unnamed binding and this passes on only from a named one,
// so the two cannot call each other endlessly.
bool CXR_ZPluginMovieInterface::OnOffer(CXR_ZPlacedObj* object)
{
    return GetName()[0] != 0 && m_pPlugin && m_pPlugin->OnObjectEvent(object);
}

CXR_ZPlugin::CXR_ZPlugin() : m_oBinding(this) {}

CXR_ZPlugin::~CXR_ZPlugin()
{
    if (m_pView) m_pView->RemovePlugin(this);
    // Closes the gap in the chain: when B leaves A-B-C, A and C point at each other.
    if (m_pParent && m_pParent->m_pChild == this) m_pParent->m_pChild = m_pChild;
    if (m_pChild) m_pChild->m_pParent = m_pParent;
}

bool CXR_ZPlugin::OnObjectEvent(CXR_ZPlacedObj* object)
{
    return m_oBinding.GetName()[0] == 0 ? m_oBinding.Offer(object) : false;
}

void CXR_ZPlugin::AddChild(CXR_ZPlugin* plugin)
{
    if (!plugin || plugin == this) return;
    if (m_pChild) {
        // Hands the plug-in down to the end of the chain, so existing children keep their places.
        m_pChild->AddChild(plugin);
        return;
    }
    m_oBinding.LinkMovieObjectChain(&plugin->m_oBinding);
    m_pChild = plugin;
    plugin->m_pParent = this;
}

CXR_ZPlacedObj* CXR_ZPlugin::FindBoundObject()
{
    if (CXR_ZPlacedObj* o = m_oBinding.GetObject()) return o;
    return m_pParent ? m_pParent->FindBoundObject() : nullptr;
}
