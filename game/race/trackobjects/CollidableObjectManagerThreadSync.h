// The collidable-object manager's hook at the engine's synchronisation point: once a frame
// the moved bodies' poses reach the scene, never during a physics step. It stops by itself
// once the manager is gone.
#pragma once
#include "game/race/trackobjects/CollidableObjectManagerLifecycleObserver.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/ThreadSync.h"

class CollidableObjectManager;

class CollidableObjectManagerThreadSync : public ZUN::ThreadSync, public CollidableObjectManagerLifecycleObserver {
public:
    explicit CollidableObjectManagerThreadSync(CollidableObjectManager* manager);
    void OnManagerDestroyed() override { m_pManager = nullptr; }
    CollidableObjectManager* GetManager() const { return m_pManager; }

protected:
    // Runs the manager's graphics synchronisation; "finished" once the manager is gone.
    bool ThirdHook() override;

private:
    CollidableObjectManager* m_pManager;
    SubscriberHelper<CollidableObjectManagerLifecycleObserver> m_oLink{this};
};
