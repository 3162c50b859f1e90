// What the race's play rules ask of a bike's trick element: whether it runs a trick container,
// and whether that container has a trick being performed now. The element lives with the
// race's tricks, above this library; the highlights detector finds it among the vehicle's
// elements through this interface.
#pragma once

class TrickPerformer {
public:
    virtual ~TrickPerformer() = default;
    // False while no trick container is attached: there is nothing to ask.
    virtual bool HasTrickContainer() const = 0;
    // True while the attached container's trick is being performed.
    virtual bool IsPerformingTrick() const = 0;
};
