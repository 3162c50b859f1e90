// Clears every shared render target once, at the first synchronisation point after the
// targets were made, so that no pass reads memory left over from before.
#pragma once
#include "platform/engine/ThreadSync.h"

namespace RenderLib {

class PrivateRenderTargetManager;

class CClearRenderTargetsHelper {
public:
    class CClearRenderTargetsHelperSync : public ZUN::ThreadSync {
    public:
        explicit CClearRenderTargetsHelperSync(PrivateRenderTargetManager* manager) : m_pManager(manager) {}
        bool IsDone() const { return m_bDone; }

    protected:
        // The clear runs on the render side; once it has, the next synchronisation lets
        // the thread manager free the helper.
        void SecondHook() override;
        bool ThirdHook() override { return m_bDone; }

    private:
        PrivateRenderTargetManager* m_pManager;
        bool m_bDone = false;
    };
};

} // namespace RenderLib
