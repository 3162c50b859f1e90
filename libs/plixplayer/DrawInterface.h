// The base of draw hooks that bindings install in their object: it knows the object it
// draws around while its binding is attached.
#pragma once
#include "libs/plixplayer/ZInterfaceD.h"

class CXR_ZPlacedObj;

class CXR_ZDrawInterface : public IXR_ZInterfaceD {
public:
    bool PreDraw(float dt) override = 0;
    void PostDraw(float dt) override = 0;
    void SetTarget(CXR_ZPlacedObj* object) { m_pTarget = object; }
    CXR_ZPlacedObj* GetTarget() const { return m_pTarget; }

private:
    CXR_ZPlacedObj* m_pTarget = nullptr;
};
