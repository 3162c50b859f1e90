// The view of the replay page over the race played back: its time bar's pointer follows the
// playback position and its interface fades out as its controller says; a key released
// while the interface is hidden asks the controller to show it again.
#pragma once
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

class ReplayView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kReplayViewType;
    static constexpr const char* kPlayingQuery = "Controller/IsPlaying";
    static constexpr const char* kPercentageQuery = "Controller/Percentage";
    static constexpr const char* kAlphaQuery = "Controller/InterfaceAlpha";
    static constexpr const char* kVisibleQuery = "Controller/InterfaceVisible";

    // The page's movie loads the navigation-button icons with it.
    ReplayView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The clips "MOV_fade", "MOV_replay" inside it and "MOV_timebar" inside that, with the
    // bar's "MOV_start", "MOV_end" and "IMG_pointer"; a missing outer clip stops the look-up.
    void OnShow() override;
    // The playing flag each time; the controller's fraction, alpha and visibility are found
    // once, then read every frame.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The interface shown or faded as the controller says, then the pointer moved.
    void Update(float dt) override;
    // A release while the interface is hidden sends "RESET_TIMER" and goes no further.
    bool OnInputRelease(const SInputMessage& message) override;

    // The pointer moved from where the movie placed it by that share of the bar (from its
    // start to its end), once both ends are placed.
    void MovePointer(float fraction);

    bool IsPlaying() const { return m_bPlaying; }
    Widgets::Widget* GetFade() const { return m_pFade; }
    Widgets::Widget* GetPointer() const { return m_pPointer; }
    // The playback's share the bar shows; -1 before the controller's value is found.
    float GetPercentage() const { return m_pPercentage ? *m_pPercentage : -1.0f; }
    bool HasValueReferences() const { return m_pPercentage && m_pAlpha && m_pVisible; }
    // Whether the interface is on the screen: its fade clip found and not hidden.
    bool IsInterfaceShown() const;
    // How many releases the hidden interface swallowed, each sending "RESET_TIMER".
    int32_t GetResetTimerCount() const { return m_iResetTimers; }

private:
    void ApplyInterfaceVisibility();

    Widgets::Widget* m_pFade = nullptr;
    Widgets::Widget* m_pReplay = nullptr;
    Widgets::Widget* m_pTimebar = nullptr;
    Widgets::Widget* m_pStart = nullptr;
    Widgets::Widget* m_pEnd = nullptr;
    Widgets::Widget* m_pPointer = nullptr;
    bool m_bPlaying = true;
    int32_t m_iResetTimers = 0;
    bool m_bMeasured = false;
    float m_fBarX = 0.0f;
    float m_fBarY = 0.0f;
    const float* m_pPercentage = nullptr;
    const int32_t* m_pAlpha = nullptr;
    const bool* m_pVisible = nullptr;
};
