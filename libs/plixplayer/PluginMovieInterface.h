// The binding of a view's plug-in: the named objects offered to it go to the plug-in.
#pragma once
#include "libs/plixplayer/MovieInterface.h"

class CXR_ZPlugin;

class CXR_ZPluginMovieInterface : public CXR_ZMovieInterface {
public:
    explicit CXR_ZPluginMovieInterface(CXR_ZPlugin* plugin) : m_pPlugin(plugin) {}
    // An unnamed binding hands nothing to its plug-in.
    bool OnOffer(CXR_ZPlacedObj* object) override;
    CXR_ZPlugin* GetPlugin() const { return m_pPlugin; }
    void SetName(const char* name) { SetBindingName(name); }

private:
    CXR_ZPlugin* m_pPlugin;
};
