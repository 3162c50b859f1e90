// The page on which the player picks the car category of the event: a menu bar of the
// mode's categories (the shared "DynamicMenuBarNewDataView"), the nav bar's description of
// the highlighted one and, a second after each highlight, its car brands in the
// "CategorySelectionDataView". A pick goes to the player's choices (or, for the career, to
// the output package as "SelectedCategory") and fires "CATEGORY_SELECTED".
#pragma once
#include <cstdint>

#include "game/dataviews/VehicleRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "libs/genericlib/ObjectId.h"

class CategorySelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCategorySelectionControllerType;
    // The layer of the menu bar whose highlight the page follows.
    static constexpr const char* kMenuBarLayer = "DynamicMenuBarNewLayer";
    // The page of the brand clip and its action.
    static constexpr const char* kContentPage = "CategorySelectionContent";
    static constexpr const char* kBrandClip = "MOV_category_sel";
    // How long the brand clip waits before the last brand shows, in seconds.
    static constexpr float kBrandDelay = 1.0f;

    CategorySelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The list built, the chosen category highlighted and the menu bar filled.
    void OnActivate() override;
    // Counts the brand clip's second down.
    void Update(float dt) override;
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    // The mode's categories afresh, after the page's "UseCareerGroup" and "CheckOwned".
    virtual void BuildCategoryList();
    // Highlights the category at the index: its brands and its description. An index past
    // the list is ignored.
    void SelectCategory(int32_t index);

    const DataView::CategoryList& GetCategories() const { return m_list; }
    int32_t GetCurrentIndex() const { return m_iCurrent; }
    const ZUN::CObjectId& GetSelectedCategory() const { return m_oSelected; }
    bool IsBrandClipPending() const { return m_bPending; }
    int32_t GetLastBrandRow() const { return m_iLastBrandRow; }

protected:
    bool GetFlag(const char* name) const;
    void PlayBrandClip(int32_t frame);
    void Pick(int32_t index);

    DataView::CategoryList m_list;
    int32_t m_iCurrent = 0;
    int32_t m_iFocused = 0;
    ZUN::CObjectId m_oSelected;
    bool m_bPending = false;
    float m_fWaited = 0.0f;
    int32_t m_iLastBrandRow = 0;
};
