// Shows render-to-texture surfaces of the 2D manager on a component: each item names a render
// texture and carries, as its one tag, the id of the component texture it replaces. When the
// 2D manager re-creates or drops the texture, the component follows.
#pragma once
#include <cstdint>
#include <map>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/plixplayer/Z2dManager.h"

namespace GCLib {

class Textures2DObserverBehaviour : public GraphicBehaviourInterface, public CXR_Z2dManager::ZRTTextureObserver {
public:
    static constexpr uint32_t kClassId = 0xD3CF930Bu;

    ~Textures2DObserverBehaviour() override { m_subscription.Detach(); }
    // The 2D manager watched (the game's own by default); set before Initialize.
    void SetManager(CXR_Z2dManager* manager) { m_pManager = manager; }

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override {}

    void OnRenderTextureAcquired(ZUN::ITexture*& texture) override;
    void OnRenderTextureReleased(ZUN::ITexture*& texture) override;

    size_t GetMappedCount() const { return m_map.size(); }

private:
    struct HighWordFirst {
        bool operator()(uint64_t a, uint64_t b) const
        {
            return ZUN::CObjectId::FromHash(a).IsLess(ZUN::CObjectId::FromHash(b));
        }
    };

    CXR_Z2dManager* m_pManager = nullptr;
    SubscriberHelper<CXR_Z2dManager::ZRTTextureObserver> m_subscription{this};
    std::map<uint64_t, ZUN::CObjectId, HighWordFirst> m_map;
};

} // namespace GCLib
