// The common part of the in-race HUD views: the movie the UI player opened for an overprint
// gets one of these from the overprint view factory (the kind picked by the movie's name).
// It ties the view to the race's human car, draws only while the HUD is shown (the show
// count of OverprintVisibility.h; the navigator map draws always) and takes the race's
// overprint configuration at set-up.
#pragma once
#include <cstdint>

#include "libs/plixplayer/PluginView.h"

class CXR_BaseVehicle;
namespace GameData {
class OverprintConfig;
}

class OverprintView : public CXR_ZPluginView {
public:
    // The overprint lies over the race: the movie's own stage colour is not drawn.
    explicit OverprintView(CXR_ZFlashFile* movie);

    // The plug-ins' attach; the target is looked up when none was given before.
    int32_t OnAttach(int32_t attachArg) override;
    void OnDetach() override;
    // Drawn (and advanced) only while the HUD is shown, or always when the kind says so.
    bool OnBeforeFrame(float dt) override;
    // While the movie runs an exit: 0. "EXIT", "RESTART", "REPLAY" and "ENDRACE" (in any
    // letter case) are exits the race flow acts on: 2. Others go to the plug-ins.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    // Keeps the configuration (the race's; it outlives the view) and applies it.
    virtual void Setup(const GameData::OverprintConfig* config) { m_pConfig = config; }
    // The current race's first human car becomes the target (none: it stays null).
    virtual void InitWindow();
    // Shows or hides the kind's elements by the player's options and the mode's permissions.
    virtual void ApplyVideoOptions() {}

    CXR_BaseVehicle* GetTarget() const { return m_pTarget; }
    void SetTarget(CXR_BaseVehicle* target) { m_pTarget = target; }
    const GameData::OverprintConfig* GetConfig() const { return m_pConfig; }
    bool IsAlwaysDrawn() const { return m_bAlwaysDraw; }

protected:
    void SetAlwaysDrawn(bool on) { m_bAlwaysDraw = on; }
    // The kinds give the target to their vehicle controllers here.
    virtual void OnTargetChosen() {}

private:
    CXR_BaseVehicle* m_pTarget = nullptr;
    const GameData::OverprintConfig* m_pConfig = nullptr;
    bool m_bAlwaysDraw = false;
};
