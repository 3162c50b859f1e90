// A player-made driver's texts on the car: at the engine's second hook of the next frame the
// car number and licence plate, then the crew's names, are written with the graphic
// resource manager's text writers; the synchronisation point after that lets it go.
#pragma once
#include "game3d/resources/VehicleCustomization.h"
#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CThreadManager;
}

namespace ResourceManagement {

class QEL_GraphicResourceManager;

class CustomTextureCmd : public ZUN::ThreadSync {
public:
    // The texts of `info` (copied), written through `graphics`, which outlives the engine's
    // thread manager.
    CustomTextureCmd(QEL_GraphicResourceManager* graphics, const CrewLiveryInfo& info);

    // Makes a command and adds it to `threads`; false (nothing added) without a thread
    // manager or memory.
    static bool Post(ZUN::CThreadManager* threads, QEL_GraphicResourceManager* graphics, const CrewLiveryInfo& info);

    bool IsWritten() const { return m_bWritten; }

protected:
    void SecondHook() override;
    bool ThirdHook() override { return m_bWritten; }

private:
    QEL_GraphicResourceManager* m_pGraphics;
    CrewLiveryInfo m_info;
    bool m_bWritten = false;
};

} // namespace ResourceManagement
