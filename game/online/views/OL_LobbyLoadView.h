// The page shown while the player gets into a lobby: a loading clip with its information
// text, and the navigation bar's back button, enabled once the clip is ready ("FRM_active"),
// hidden while the match maker leaves (state 13, "OL_PLEASE_WAIT") and back once it is idle.
// Creating a match, the back button reads "CANCEL" and the text "OL_LOBBY_LOAD_HOST". The
// clip goes once the match maker has left (state 14).
#pragma once
#include <cstdint>

#include "game/online/views/OL_BaseView.h"

inline constexpr ZUN::TypeDescriptor kOL_LobbyLoadViewTypeDescriptor{"OL_LobbyLoadView", &kOL_BaseViewTypeDescriptor};

class OL_LobbyLoadView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LobbyLoadViewTypeDescriptor;
    static constexpr const char* kClip = "MOV_lobbyload";
    static constexpr const char* kInfo = "TXT_info";
    // The lobby-entry code of a match the player creates.
    static constexpr int32_t kRouteCreated = 2;

    OL_LobbyLoadView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_LobbyLoadView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    int32_t OnFrameLabel(const char* label) override;
    void Update(float dt) override;

    bool IsMovieHidden() const { return m_bHideMovie; }
    bool IsPleaseWaitShown() const { return m_bPleaseWait; }

private:
    Widgets::Widget* BackButton() const;
    void SetInfo(const char* text);

    bool m_bHideMovie = false;
    bool m_bPleaseWait = false;
};
