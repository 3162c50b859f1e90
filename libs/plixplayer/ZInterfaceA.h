// What a binding of a placed object hears from the movie: the frame labels of the object's
// timeline and, when it asked for it at attach time, every frame's update.
#pragma once

class IXR_ZInterfaceA {
public:
    virtual ~IXR_ZInterfaceA() = default;
    virtual void Update(float dt) {}
    // True when the binding took the label.
    virtual bool OnLabel(const char* label) { return false; }
    // Kept for bindings that would answer more about themselves; every binding answers null.
    virtual void* ReservedQuery() { return nullptr; }
    // The tree node of nested bindings; bindings form no tree, so null.
    virtual void* GetNode() { return nullptr; }
    virtual void ReservedHook() {}
    virtual bool ReservedTest() { return false; }
};
