// A hook around a placed object's drawing: it may suppress the object's own drawing and
// draw after it.
#pragma once

class IXR_ZInterfaceD {
public:
    virtual ~IXR_ZInterfaceD() = default;
    // False skips the object's character and children this frame.
    virtual bool PreDraw(float dt) { return true; }
    // After the object and its children were drawn (or skipped).
    virtual void PostDraw(float dt) {}
    virtual void* GetChildNode() { return nullptr; }
    virtual void* GetNode() { return nullptr; }
};
