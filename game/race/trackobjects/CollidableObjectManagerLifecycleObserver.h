// Told when the collidable-object manager goes, so that nothing calls it afterwards.
#pragma once

class CollidableObjectManagerLifecycleObserver {
public:
    virtual ~CollidableObjectManagerLifecycleObserver() = default;
    virtual void OnManagerDestroyed() = 0;
};
