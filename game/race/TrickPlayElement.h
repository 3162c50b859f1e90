// A rider's trick points: difficulty and performance for every trick performed, variety,
// audience and combo bonuses at each landing. Observers hear every change with the totals
// before it.
#pragma once
#include <cstdint>

#include "game/race/TrickContainer.h"
#include "libs/gamelib/PlayElement.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Publisher.h"

class Trick;
class TrickVehicleElement;

class TrickPlayElement : public PlayElement, public TrickContainer::Listener {
public:
    static constexpr size_t kMaxCombos = 32;
    // Of a longer combo only the first tricks are kept: it never matches and always counts as new.
    static constexpr size_t kMaxComboTricks = 6;

    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        bool bNotUsed = false;
        ZUN_METADATA_DECLARE(Params);
    };

    struct Points {
        int32_t m_DifficultyPoints = 0;
        int32_t m_PerformancePoints = 0;
        int32_t m_VarietyPoints = 0;
        int32_t m_AudienceInvolvmentPoints = 0;
        ZUN_METADATA_DECLARE(Points);
    };

    struct PointsUpdateParams {
        Points m_PrevSessionState; // the totals before the change
        Points m_Increment;
        const Trick* m_pTrick = nullptr; // null for a landing's bonus
        ZUN_METADATA_DECLARE(PointsUpdateParams);
    };

    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnPointsUpdate(const ZUN::Metadata::Class* recordClass, const PointsUpdateParams& record) = 0;
    };

    TrickPlayElement();
    ~TrickPlayElement() override;

    uint64_t GetClassId() const override;
    void Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
              const Settings* settings, const PlayElement::Params* params) override;
    // Subscribes, once, to the container of the vehicle's trick element.
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;

    void SetPointConfig(const TrickContainer::PointConfig* config) { m_pPointConfig = config; }
    // Listens to this container (what the first update does with the vehicle's).
    void Subscribe(TrickContainer& container);

    void OnTrickPerformed(const TrickContainer::SessionList& session) override;
    void OnSessionEnded(const TrickContainer::SessionList& session) override;
    // How many times this combo was landed, this time included.
    int32_t RecordCombo(const TrickContainer::SessionList& session);

    Publisher<Observer>& GetObservers() { return m_observers; }
    const Points& GetPoints() const { return m_points; }
    size_t GetComboCount() const { return m_history.Count(); }

    bool m_bNotUsed = false;
    ZUN_METADATA_DECLARE(TrickPlayElement);

private:
    struct Combo {
        int32_t timesSeen = 0;
        uint32_t count = 0;
        const Trick* tricks[kMaxComboTricks] = {};
    };

    void Send(const Points& increment, const Trick* trick);

    PublisherHelper<Observer> m_observers{8};
    SubscriberHelper<TrickContainer::Listener> m_subscription{this};
    TrickVehicleElement* m_pTricks = nullptr;
    bool m_bLookedUp = false;
    Points m_points;
    int32_t m_iFallCount = 0;
    ZUN::CGrowableArray<Combo> m_history;
    const TrickContainer::PointConfig* m_pPointConfig = nullptr;
};
