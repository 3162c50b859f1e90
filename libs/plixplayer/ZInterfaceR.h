// The binding of a placed object as the object and its named descendants see it: each named
// object placed below is offered to it, and it is told when its own object goes.
#pragma once

class CXR_ZPlacedObj;

class IXR_ZInterfaceR {
public:
    virtual ~IXR_ZInterfaceR() = default;
    // The bound object, null when unbound.
    virtual CXR_ZPlacedObj* GetObject() const { return nullptr; }
    // Binds to the object when its instance name matches.
    virtual bool Attach(CXR_ZPlacedObj* object) { return false; }
    // The bound object is going away.
    virtual void Detach() {}
    // The binding has become active on its object.
    virtual void OnAttached() {}
    virtual void Deactivate() {}
    // The binding's own chance to take an offered object.
    virtual bool OnOffer(CXR_ZPlacedObj* object) { return false; }
    // Nested bindings would be reached through it; there are none, so null.
    virtual void* GetChildNode() { return nullptr; }
    // True when the binding (or one chained after it) takes the named object, which is then
    // offered to nobody else.
    virtual bool Offer(CXR_ZPlacedObj* object) { return GetChildNode() ? false : OnOffer(object); }
};
