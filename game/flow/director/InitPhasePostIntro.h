// After the intro: waits for the game data, empties the start-up RAM drive, waits for the
// menus' 3D scene, preloads the common and menu resources and proceeds once they are in.
#pragma once
#include "fsm/DefaultState.h"

inline constexpr ZUN::TypeDescriptor kInitPhasePostIntroTypeDescriptor{"InitPhasePostIntro",
                                                                       &kDefaultStateTypeDescriptor};

// Empties the RAM drive the start-up filled and registers again the files that must stay
// there (the composed custom-car textures, once they exist).
void ReleaseStartupRamFiles();

class InitPhasePostIntro : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kInitPhasePostIntroTypeDescriptor;
    using DefaultState::DefaultState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool IsPreloadRequested() const { return m_bPreloadRequested; }
    bool Is3dReady() const { return m_b3dReady; }
    bool IsPostIntroDone() const { return m_bPostIntroDone; }

protected:
    void OnEnter() override;
    void OnUpdate() override;

private:
    bool m_bPreloadRequested = false;
    // Kept across entries: once the menu scene was ready it stays so.
    bool m_b3dReady = false;
    bool m_bPostIntroDone = false;
};
