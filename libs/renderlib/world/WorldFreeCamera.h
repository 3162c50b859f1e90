// A debug free-flight camera every world carries. It is bound to the engine but nothing in
// the game switches it on, so it never takes the world's camera over; a debugging tool that
// does switch it on places it by its world matrix, and the world then reports that eye.
#pragma once
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"

class WorldFreeCamera {
public:
    bool Bind(ZUN::CEngine* engine)
    {
        m_pEngine = engine;
        return engine != nullptr;
    }
    // Flies only while switched on and while the world has a camera to take over.
    void Update(ZUN::CCamera* current, float time, float elapsed)
    {
        (void)time;
        (void)elapsed;
        m_bActive = current != nullptr && m_bEnabled;
    }
    bool IsActive() const { return m_bActive && m_bEnabled; }
    void Reset() { m_bActive = false; }
    ZUN::CEngine* GetEngine() const { return m_pEngine; }

    // The debugging switch; off unless a tool sets it.
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetWorldMatrix(const ZUN::GMatrix& matrix) { m_matrix = matrix; }
    const ZUN::GMatrix& GetWorldMatrix() const { return m_matrix; }

private:
    ZUN::CEngine* m_pEngine = nullptr;
    bool m_bActive = false;
    bool m_bEnabled = false;
    ZUN::GMatrix m_matrix = ZUN::GMatrix::IDENTITY;
};
