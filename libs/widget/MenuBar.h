// The common base of the menu bars: a row of item buttons with one selected item. It keeps
// the selected index across returns to its page (the state's internal package, member
// "MenuBar_LastFocusedObj", for bars whose "SaveData" holds "LastFocusedObj"), centres its
// visible items in the area of the movie object "IMG_size" (again whenever an item is shown
// or hidden), and reaches the page's nav bar to describe the selected item.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/widget/BehaviourInterface.h"
#include "libs/widget/Plugin.h"
#include "platform/engine/Math.h"

namespace TextLib {
class TextEntry;
}

class CXR_ZPlacedObj;

namespace Widgets {

class Widget;

class MenuBar : public Plugin {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kMenuBarTypeDescriptor;
    static constexpr uint32_t kMaxItems = 9;
    // Saved indices at or above this are ignored.
    static constexpr uint32_t kNoSavedIndex = 999;
    static constexpr const char* kSavedIndexMember = "MenuBar_LastFocusedObj";
    static constexpr const char* kSaveDataName = "LastFocusedObj";

    MenuBar(const char* name, View* owner);
    ~MenuBar() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    virtual int32_t GetSelectedIndex() const { return m_iSelected; }
    virtual void SelectItem(int32_t index) {}
    virtual void SetCircularNavigation(bool circular) = 0;
    // Fills the item and icon objects the alignment places (nothing by default).
    virtual void CollectAlignmentObjects() {}

    // Looks up "IMG_size", then the plug-in's show.
    void OnShow() override;
    // "FRM_init" (any case) realigns.
    void OnFrameLabel(const char* label) override;
    // The member "MenuBar_LastFocusedObj", always.
    void DeclareInternalPackage(ZUN::Metadata::DataPackageClass* package) override;
    // With "LastFocusedObj" among the save-data names: the selected index.
    void FillInternalPackage(ZUN::Metadata::DataPackageClass* package) override;
    // With "LastFocusedObj" and the member present: a saved index below 999 is selected.
    void ReadInternalPackage(ZUN::Metadata::DataPackageClass* package) override;

    // Centres the visible items in the size area: nothing without the area, its object, or
    // with dynamic alignment off.
    void Realign();
    void SetDynamicAlignment(bool on) { m_bDynamicAlignment = on; }
    bool IsDynamicAlignment() const { return m_bDynamicAlignment; }
    void SetAlignmentSpacing(uint32_t spacing) { m_uiAlignmentSpacing = spacing; }
    uint32_t GetAlignmentSpacing() const { return m_uiAlignmentSpacing; }
    // The nav bar's description text and confirm button of a page that holds its own nav
    // bar: the owner's child view "NavBarView", its plug-in "NavBar", that plug-in's widget;
    // null when a step fails.
    Widget* FindNavScrollingText() const;
    Widget* FindNavConfirmButton() const;
    // The nav bar scrolls that text / shows or hides its confirm button: the page's own nav
    // bar when it holds one, else the shared nav bar (the page "NavBar" on a layer of its
    // own), through the shared nav-bar data view as every page reaches it. False when
    // neither is there.
    bool ShowNavDescription(const TextLib::TextEntry& text) const;
    bool ShowNavConfirm(bool shown) const;
    // The same description from the view home: its own nav bar view's, else the shared one.
    static bool ShowNavDescriptionFrom(const View* home, const TextLib::TextEntry& text);
    const ZUN::GMatrix& GetItemTransform(size_t i) const { return m_aTransforms[i]; }
    uint32_t GetMaxItems() const { return m_uiMaxItems; }

protected:
    // Runs the alignment when an item button is shown or hidden.
    class ButtonVisibilityBehaviour : public IBehaviourInterface {
    public:
        explicit ButtonVisibilityBehaviour(MenuBar* owner) : m_pOwner(owner) {}
        void Execute() override;
        void Reset() override { m_pOwner = nullptr; }

    private:
        MenuBar* m_pOwner;
    };

    void SetSelected(int32_t index) { m_iSelected = index; }
    Widget* FindNavBarWidget(const char* name) const;
    static Widget* FindNavBarWidgetOf(const View* owner, const char* name);
    IBehaviourInterface* GetVisibilityBehaviour() { return &m_oVisibility; }

    std::vector<CXR_ZPlacedObj*> m_aItemObjects;
    std::vector<CXR_ZPlacedObj*> m_aIconObjects;

private:
    int32_t m_iSelected = 0;
    uint32_t m_uiAlignmentSpacing = 10;
    bool m_bDynamicAlignment = true;
    ZUN::GMatrix m_aTransforms[kMaxItems];
    Widget* m_pSizeArea = nullptr;
    ButtonVisibilityBehaviour m_oVisibility;
    uint32_t m_uiMaxItems = kMaxItems;
};

} // namespace Widgets
