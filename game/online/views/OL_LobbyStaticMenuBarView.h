// The lobby page around its static menu bar: the two scroll-speed inputs reach the lobby
// view ("OL_LobbyView") while the focus is on the bar, and the bar's actions ("READY",
// "LEAVE", "INVITE_FRIEND" ...) go to the lobby view, which takes them as its own.
#pragma once
#include <cstdint>

#include "libs/widget/StaticMenuBarView.h"

inline constexpr ZUN::TypeDescriptor kOL_LobbyStaticMenuBarViewTypeDescriptor{"OL_LobbyStaticMenuBarView",
                                                                              &Widgets::kStaticMenuBarViewTypeDescriptor};

class CXR_ZVOLLobbyStd;

class OL_LobbyStaticMenuBarView : public Widgets::StaticMenuBarView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LobbyStaticMenuBarViewTypeDescriptor;
    static constexpr const char* kLobbyView = "OL_LobbyView";

    OL_LobbyStaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_LobbyStaticMenuBarView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // While the lobby's chat input is active the confirm input is the chat's: its press
    // presses no item of the bar and its release sends the typed line.
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    // The action a pressed item queued goes to the lobby view.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    CXR_ZVOLLobbyStd* FindLobbyView() const;
};
