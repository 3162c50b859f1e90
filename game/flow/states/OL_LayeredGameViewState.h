// A page of the online race (the LayeredViewState form): it leaves for the results as soon as the
// race is over, whether already when it opens or once the race macro controller says the
// results are in; the race's race-over handling runs first.
#pragma once
#include "fsm/LayeredViewState.h"
#include "game/flow/states/OnlineRaceOverWatch.h"

inline constexpr ZUN::TypeDescriptor kOL_LayeredGameViewStateTypeDescriptor{"OL_LayeredGameViewState", &kLayeredViewStateTypeDescriptor};

class OL_LayeredGameViewState : public LayeredViewState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LayeredGameViewStateTypeDescriptor;
    using LayeredViewState::LayeredViewState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Exit() override;
    RaceMacroController* GetRaceController() const { return m_watch.GetRaceController(); }
    bool IsListening() const { return m_watch.IsListening(); }

private:
    OnlineRaceOverWatch m_watch{*this};
};
