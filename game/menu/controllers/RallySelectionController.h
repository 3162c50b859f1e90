// The page on which the player picks the rally of his event: the available rallies (in an
// online session those of the match's content packs) that the current filter group holds,
// a filter the page's "CHANGE_FILTER" steps through, the 3D box of the highlighted rally
// and the menu's ground after it. A pick goes to the player's choices and fires
// "RALLY_SELECTED". Published as "Controller" and its list as "Controller.RalliesList".
#pragma once
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"

class RallySelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallySelectionControllerType;
    static constexpr const char* kMenuBarQuery = "Controller.RalliesList/Rally";
    static constexpr const char* kListName = "Controller.RalliesList";
    // The filter groups the page steps through, in order; "FILTER_NULL" filters while there is none.
    static constexpr const char* kFilters[] = {"FILTER_GROUP_ALL", "FILTER_GROUP_EXTRA"};
    static constexpr const char* kNoFilter = "FILTER_NULL";

    RallySelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The 3D box shows no information while the rallies are listed.
    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "CHANGE_FILTER": the next filter group, the list again and the page refreshed.
    void OnLayerMessage(const LayerMessage& message) override;

    // The filter groups' names and the rallies the current filter holds, afresh; nothing
    // without the player's choices.
    void RefreshList();
    // The menu's ground becomes the highlighted rally's track graphics' surface.
    void UpdateBackgroundSurface();

    const DataView::RallyList& GetRallies() const { return m_rallies; }
    const DataView::FilterGroupList& GetFilterGroups() const { return m_filterGroups; }
    int32_t GetCurrentRally() const { return m_iCurrentRally; }
    int32_t GetCurrentFilter() const { return m_iCurrentFilter; }
    int32_t GetInitialFocus() const { return m_iInitialFocus; }
    int32_t GetDrawingFace() const { return m_iDrawingFace; }

    ZUN_METADATA_DECLARE(RallySelectionController);

protected:
    void Pick(int32_t index);
    void UpdateBox();
    ZUN::CObjectId CurrentFilterId() const;

    int32_t m_iCurrentRally = 0;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    int32_t m_iDrawingFace = 0;
    int32_t m_iInitialFocus = -1;
    int32_t m_iCurrentFilter = -1;
    DataView::FilterGroupList m_filterGroups;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aFilterIds;
    DataView::RallyList m_rallies;
    DataViewFiller m_filler;
    FrontEnd::PublishedNames m_published;
};
