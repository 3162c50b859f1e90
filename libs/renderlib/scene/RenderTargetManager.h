// The program's one render-target manager: the application initialises it at start-up;
// worlds take its interface when they attach to the engine.
#pragma once
#include "libs/genericlib/Singleton.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"

namespace RenderLib {

class RenderTargetManager : public ZUN::TSingleton<RenderTargetManager> {
public:
    RenderTargetManager() = default;
    // Releases every target.
    ~RenderTargetManager() override;

    // The implementation, made on first use and kept until the process ends.
    RenderTargetInterface* GetInterface();
    bool Initialize(ZUN::CEngine* engine, const RenderTargetSettings& settings);
};

} // namespace RenderLib
