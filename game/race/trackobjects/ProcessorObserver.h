// Told when a pooled body of a track-object processor starts standing for an object and when
// it stops: the cloth listener hangs cloth between the poles that have bodies.
#pragma once
#include "libs/genericlib/Publisher.h"

struct PoolSlot;

class ProcessorObserver {
public:
    virtual ~ProcessorObserver() = default;
    virtual void OnObjectActivated(const PoolSlot& slot) = 0;
    virtual void OnObjectReleased(const PoolSlot& slot) = 0;
};
