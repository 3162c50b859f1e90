// The binding of a placed object as its named descendants see it: each named object placed
// below is offered to it, and it is told when its own object goes.
#pragma once

class CXR_ZPlacedObj;

class IXR_ZInterfaceR {
public:
    virtual ~IXR_ZInterfaceR() = default;
    // True when the binding takes the named object (it is then offered to nobody else).
    virtual bool Offer(CXR_ZPlacedObj* object) { return false; }
    virtual void Detach() {}
};
