// A page of the online race (the ViewState form): it leaves for the results as soon as the
// race is over, whether already when it opens or once the race macro controller says the
// results are in; the race's race-over handling runs first.
#pragma once
#include "fsm/ViewState.h"
#include "game/flow/states/OnlineRaceOverWatch.h"

inline constexpr ZUN::TypeDescriptor kOL_GameViewStateTypeDescriptor{"OL_GameViewState", &kViewStateTypeDescriptor};

class OL_GameViewState : public ViewState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_GameViewStateTypeDescriptor;
    using ViewState::ViewState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Exit() override;
    RaceMacroController* GetRaceController() const { return m_watch.GetRaceController(); }
    bool IsListening() const { return m_watch.IsListening(); }

private:
    OnlineRaceOverWatch m_watch{*this};
};
