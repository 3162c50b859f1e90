// The online player-information dialog on top of the opening state: it names the session's
// player when a session runs, and its answer returns as the keyboard's does ("label,text").
#pragma once
#include "game/flow/states/InternalDialogState.h"

inline constexpr ZUN::TypeDescriptor kInternalPlayerInfoDialogStateTypeDescriptor{
    "InternalPlayerInfoDialogState", &kInternalDialogStateTypeDescriptor};

class InternalPlayerInfoDialogState : public InternalDialogState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kInternalPlayerInfoDialogStateTypeDescriptor;
    static constexpr const char* kDialog = "ONLINE_PLAYER_INFO";

    using InternalDialogState::InternalDialogState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void ShowDialog() override;
    void OnAnswer(const char* label) override;
};
