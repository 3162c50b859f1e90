// The row of PC navigation buttons under the menu pages ("PCBTN_back", "PCBTN_confirm",
// "PCBTN_extra1" to "PCBTN_extra4"). The buttons never take the navigation focus; when a
// label's text grows past its field, that button and the ones after it move left by the
// overflow so that no text runs into the next button.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/widget/BehaviourInterface.h"
#include "libs/widget/Plugin.h"
#include "platform/engine/Math.h"

namespace Widgets {

class Button;

class NavBar : public Plugin {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kNavBarTypeDescriptor;
    static constexpr size_t kButtonCount = 6;
    // The buttons in bar order; later ones move with an earlier one's overflow.
    static constexpr const char* kButtonNames[kButtonCount] = {"PCBTN_back",   "PCBTN_confirm", "PCBTN_extra1",
                                                               "PCBTN_extra2", "PCBTN_extra3",  "PCBTN_extra4"};
    // The button icons every nav bar draws from, loaded with the bar.
    static constexpr const char* kIconLibrary = "GfxPak/IconsBtnNavPC.lib";

    // Loads the icon library into its owner's texture manager (when the owner has a player).
    NavBar(const char* name, View* owner);
    ~NavBar() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the six buttons, makes them unselectable, listens to their showing, hiding and
    // label text changes, starts every transform from the identity; then the plug-in's show.
    void OnShow() override;
    // The plug-in's update; then, after a text or visibility change, a realignment when
    // dynamic realignment is on.
    void Update(float dt) override;
    // A click on one of its buttons (a "PCBTN_" name, case aside) queues the button's
    // response as a transition (kind 60) and answers 0; anything else the plug-in's way.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    // Every transform from the identity; each button whose laid-out label passes the right
    // edge of its field moves itself and the later ones left by the overflow; the bound
    // buttons take their transforms.
    void Realign();
    // Lowers the x translation of the transforms from that button to the last; nothing for
    // an index past the last button.
    void ShiftButtons(size_t first, float excess);
    // Hides each button found.
    void HideButtons();

    void SetDynamicRealignment(bool on) { m_bDynamicRealignment = on; }
    bool IsDynamicRealignment() const { return m_bDynamicRealignment; }
    bool IsTextChanged() const { return m_bTextChanged; }
    // Null before the show or when the page has no such button.
    Button* GetButton(size_t i) const { return i < kButtonCount ? m_apButtons[i] : nullptr; }
    const ZUN::GMatrix& GetButtonTransform(size_t i) const { return m_aTransforms[i]; }

private:
    // Marks the bar for realignment.
    class TextUpdatedBehaviour : public IBehaviourInterface {
    public:
        explicit TextUpdatedBehaviour(NavBar* owner) : m_pOwner(owner) {}
        void Execute() override;
        void Reset() override { m_pOwner = nullptr; }

    private:
        NavBar* m_pOwner;
    };

    void ResetTransforms();

    Button* m_apButtons[kButtonCount] = {};
    ZUN::GMatrix m_aTransforms[kButtonCount];
    bool m_bDynamicRealignment = true;
    bool m_bTextChanged = true;
    TextUpdatedBehaviour m_oTextUpdated;
};

} // namespace Widgets
