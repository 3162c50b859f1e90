// What a binding of a placed object hears from the movie: the frame labels of the object's
// timeline and, when it asks for it, every frame's update.
#pragma once

class IXR_ZInterfaceA {
public:
    virtual ~IXR_ZInterfaceA() = default;
    // True when the binding took the label.
    virtual bool OnLabel(const char* label) { return false; }
    virtual void Update(float dt) {}
};
