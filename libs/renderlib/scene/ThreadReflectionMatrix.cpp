/*
 * Passes a matrix from the writer's copy to the reader's: SetMatrix marks it written, and the next
 * ThirdHook copies it, clears the mark and sets a ready flag that stays set.
 */
#include "libs/renderlib/scene/ThreadReflectionMatrix.h"

namespace RenderLib {

ZUN::GMatrix CThreadReflectionMatrix::MirrorFlip()
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[1][1] = -1.0f;
    return m;
}

CThreadReflectionMatrix::CThreadReflectionMatrix() : m_mMain(MirrorFlip()), m_mRender(MirrorFlip()) {}

void CThreadReflectionMatrix::SetMatrix(const ZUN::GMatrix& reflection)
{
    m_mMain = reflection;
    m_bWritten = true;
}

bool CThreadReflectionMatrix::ThirdHook()
{
    if (m_bWritten) {
        m_mRender = m_mMain;
        m_bWritten = false;
        m_bReady = true;
    }
    return false;
}

} // namespace RenderLib
