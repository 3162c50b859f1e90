// The loading page's controller: which loading screen is shown and how it behaves, fixed
// when the page opens, published as "Controller" with one member "LoadingData". An online
// game always proceeds by itself.
#pragma once
#include "game/dataviews/OptionRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"

class LoadingController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kLoadingControllerType;
    // The screen shown when no player choices name one.
    static constexpr const char* kQuickLoading = "QuickLoading";

    LoadingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                      CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The loading data of a screen: its record's fields, "AutoProceed" forced on online;
    // all zero when the database has no such screen.
    static DataView::Loading MakeLoadingData(const ZUN::CObjectId& screen, bool online);
    const DataView::Loading& GetLoadingData() const { return m_data; }

    ZUN_METADATA_DECLARE(LoadingController);

private:
    DataView::Loading m_data;
    FrontEnd::PublishedNames m_published;
};
