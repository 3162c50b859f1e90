// A car's mirror reflection handed from the game to the drawing: the game writes the
// reflection of the frame, and at the frame's synchronisation point the drawing side takes
// it. Until the first hand-over both sides hold the plain mirror flip (y negated).
#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/ThreadSync.h"

namespace RenderLib {

class CThreadReflectionMatrix : public ZUN::ThreadSync {
public:
    CThreadReflectionMatrix();

    // Main thread: the reflection the next synchronisation hands over.
    void SetMatrix(const ZUN::GMatrix& reflection);
    const ZUN::GMatrix& GetMatrix() const { return m_mMain; }
    // Render side: the reflection taken at the last synchronisation.
    const ZUN::GMatrix& GetRenderMatrix() const { return m_mRender; }
    // Set by the first synchronisation after a reflection was written.
    bool IsReady() const { return m_bReady; }
    const bool* GetReadyFlag() const { return &m_bReady; }

    // The diagonal (1, -1, 1, 1) both matrices start as.
    static ZUN::GMatrix MirrorFlip();

protected:
    // The synchronisation point: both sides meet, the written reflection crosses over. Never
    // finished.
    bool ThirdHook() override;

private:
    ZUN::GMatrix m_mMain;
    ZUN::GMatrix m_mRender;
    bool m_bWritten = false;
    bool m_bReady = false;
};

} // namespace RenderLib
