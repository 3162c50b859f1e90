// The focus of a career hub page (the office's, the garage's): a menu bar page beside a
// content page of slots, the side holding the focus, kept over a visit to another page
// ("IsMenuBarFocused" in the page's internal package), and the slot the content hands on
// (in the output package while the content has the focus, or always when the page only
// picks a slot).
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"

class CareerHubFocus {
public:
    static constexpr const char* kFocusMember = "IsMenuBarFocused";

    // The two pages by name, the content's button that takes the focus and the output
    // package's member for the chosen slot.
    CareerHubFocus(const char* menuBarPage, const char* contentPage, const char* firstContentButton,
                   const char* slotMember);

    bool IsMenuBarFocused() const { return m_bMenuBarFocused; }
    void SetMenuBarFocused(bool focused) { m_bMenuBarFocused = focused; }
    int32_t GetSelectedSlot() const { return m_iSelectedSlot; }
    void SetSelectedSlot(int32_t slot) { m_iSelectedSlot = slot; }
    bool IsOnlySlotSelection() const { return m_bOnlySlotSelection; }
    void SetOnlySlotSelection(bool only) { m_bOnlySlotSelection = only; }

    // The side the page is on takes the focus: the menu bar (its enable action given
    // menuBarTarget) with the content's taken away, or the content's first button.
    void Apply(const ViewController& page, const Widgets::ActionArguments& menuBarTarget) const;
    // Into the content: the menu bar gives the focus up (the side changes only when it has
    // that action), the content's first button takes it.
    void ToContent(const ViewController& page);
    // Back to the menu bar: the content gives it up and the page is on the menu bar; when
    // the menu bar can take the focus, its initial focus becomes initialFocus and it takes
    // it (on its focused button by name with nameButton).
    void ToMenuBar(const ViewController& page, int32_t initialFocus, bool nameButton);
    // The shared menu bar's focused button by name, the menu bar's enable action's target
    // (its movie keeps no navigation of its own once the focus was taken away); none
    // without a named button.
    static Widgets::ActionArguments FocusedMenuBarButton();

    void DeclareOutputPackage(DataPackageBuilder& builder) const;
    void FillOutputPackage(DataPackage& package);
    void DeclareInternalPackage(DataPackageBuilder& builder) const;
    void FillInternalPackage(DataPackage& package);
    void ReadInternalPackage(DataPackage& package);

private:
    bool HandsOnSlot() const { return !m_bMenuBarFocused || m_bOnlySlotSelection; }

    const char* m_szMenuBarPage;
    const char* m_szContentPage;
    const char* m_szFirstContentButton;
    const char* m_szSlotMember;
    bool m_bMenuBarFocused = true;
    int32_t m_iSelectedSlot = -1;
    bool m_bOnlySlotSelection = false;
};
