// The details page of a found match: its description, and whether the race information is
// shown.
#pragma once
#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

// One inline object for the whole program, linked to ViewController's descriptor: this page
// descends straight from ViewController and not from the online results base.
inline constexpr ZUN::TypeDescriptor kOL_SearchResultInfoControllerTypeDescriptor{"OL_SearchResultInfoController",
                                                                                  &ViewController::kType};

class OL_SearchResultInfoController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SearchResultInfoControllerTypeDescriptor;

    OL_SearchResultInfoController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                  IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_SearchResultInfoController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The caller fills the description through this reference; it is the very object the page
    // reads as "Info", so it must not be kept beyond the controller's life.
    DataView::OLMatchInfo& GetInfo() { return m_Info; }

    ZUN_METADATA_DECLARE(OL_SearchResultInfoController);

private:
    DataView::OLMatchInfo m_Info;
    // Starts out hidden; the metadata gives the page access to it by name.
    bool m_bShowRaceInfo = false;
    // Comes last among the members, so its destructor runs while the description and the switch
    // still exist.
    OnlinePages::PublishedController m_published;
};
