// A debug free-flight camera every world carries. It is bound to the engine but never
// switched on here, so it never takes the world's camera over.
#pragma once
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"

class WorldFreeCamera {
public:
    bool Bind(ZUN::CEngine* engine)
    {
        m_pEngine = engine;
        return engine != nullptr;
    }
    void Update(ZUN::CCamera* current, float time, float elapsed)
    {
        (void)current;
        (void)time;
        (void)elapsed;
    }
    bool IsActive() const { return false; }
    void Reset() {}
    ZUN::CEngine* GetEngine() const { return m_pEngine; }

private:
    ZUN::CEngine* m_pEngine = nullptr;
};
