// The match options page: the settings of the match the lobby is in.
#pragma once
#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_MatchOptionsControllerTypeDescriptor{"OL_MatchOptionsController",
                                                                              &ViewController::kType};

class OL_MatchOptionsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_MatchOptionsControllerTypeDescriptor;

    OL_MatchOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_MatchOptionsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLMatchOptions& GetOptions() { return m_Options; }
    // The options of the session of the process's online manager.
    void OnActivate() override;

    ZUN_METADATA_DECLARE(OL_MatchOptionsController);

private:
    DataView::OLMatchOptions m_Options;
    OnlinePages::PublishedController m_published;
};
