// The career's information strip, shown above the career pages: the player's name, the
// team's, the credits, the season, the career's date, the reputation level and the
// completion. It follows the career's standing and date as they change: the strip opened
// last is the career state's listener, and gives that place up when it goes.
#pragma once
#include "fsm/ViewController.h"
#include "game/career/ICareerState.h"

namespace DataView {
class CareerInfoOverlayDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerInfoOverlayControllerType{"CareerInfoOverlayController",
                                                                     &ViewController::kType};

class CareerInfoOverlayController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerInfoOverlayControllerType;
    using ViewController::ViewController;
    // The career state keeps its listener only while it is this strip's.
    ~CareerInfoOverlayController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The strip filled, and this strip the career state's listener.
    void OnActivate() override;
    // "REFRESH_CFG", in any case, fills the strip again; other events are ignored.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // Fills the strip's data view from the career modules: each module missing leaves its
    // entries as they were; without the data view nothing is written.
    void Refresh();

    // The strip's data view, when the layer manager keeps one.
    static DataView::CareerInfoOverlayDataView* GetDataView();
    // The career state's listener this strip registers.
    const ICareerStateListener* GetListener() const { return &m_listener; }

private:
    class Listener : public ICareerStateListener {
    public:
        explicit Listener(CareerInfoOverlayController& owner) : m_owner(owner) {}
        void OnCareerDateChanged(const GameData::DynamicDate&) override { m_owner.Refresh(); }
        void OnPlayerStateChanged() override { m_owner.Refresh(); }

    private:
        CareerInfoOverlayController& m_owner;
    };

    TextLib::TextEntry TeamName() const;

    Listener m_listener{*this};
};
