// The online overlay kept on screen above the lobby and the race: the view of the online
// overprint movie, bound to it by the online overprint holder. Its widgets (who joins and
// leaves, the microphone, the timers, the chat) come with the online pages.
#pragma once
#include "libs/genericlib/IObject.h"
#include "libs/plixplayer/PluginView.h"

class OLOverprint : public CXR_ZPluginView, public IObject {
public:
    // `movie`: the overprint movie the view is made on.
    explicit OLOverprint(CXR_ZFlashFile* movie) : CXR_ZPluginView(movie) {}
    ~OLOverprint() override = default;

    // The movie owns its view: it releases it when it closes.
    void Release() override { delete this; }
};
