// The binding of a view's plug-in: the named objects offered to it go to the plug-in.
#pragma once
#include "libs/plixplayer/MovieInterface.h"
#include "libs/plixplayer/Plugin.h"

class CXR_ZPluginMovieInterface : public CXR_ZMovieInterface {
public:
    explicit CXR_ZPluginMovieInterface(CXR_ZPlugin* plugin) : m_pPlugin(plugin) {}
    // An unnamed binding hands nothing to its plug-in.
    bool OnOffer(CXR_ZPlacedObj* object) override
    {
        return GetName()[0] != 0 && m_pPlugin && m_pPlugin->OnObjectEvent(object);
    }
    CXR_ZPlugin* GetPlugin() const { return m_pPlugin; }

private:
    CXR_ZPlugin* m_pPlugin;
};
