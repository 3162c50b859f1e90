// The lobby page's controller: the match's stage, rally, car and status texts, the scrolling
// help, the stage count, the pictures of the category, rally, car and head-to-head pair,
// the match settings shown and the head-to-head points.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/text/TextEntry.h"

inline constexpr ZUN::TypeDescriptor kOL_LobbyControllerTypeDescriptor{"OL_LobbyController", &ViewController::kType};

class OL_LobbyController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LobbyControllerTypeDescriptor;

    OL_LobbyController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                       IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_LobbyController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    ZUN_METADATA_DECLARE(OL_LobbyController);

private:
    TextLib::TextEntry m_Stage;
    TextLib::TextEntry m_Rally;
    TextLib::TextEntry m_Vehicle;
    TextLib::TextEntry m_Status;
    int32_t m_iPolicy = 0;
    bool m_bUpdateScrollingText = false;
    TextLib::TextEntry m_Scroller;
    int16_t m_iStageNumber = 0;
    int16_t m_iStageNumberTotal = 0;
    const char16_t* m_szCategoryIcon = nullptr;
    const char16_t* m_szRallyLogo = nullptr;
    const char16_t* m_szCarLogo = nullptr;
    const char16_t* m_szP1Logo = nullptr;
    const char16_t* m_szP2Logo = nullptr;
    int16_t m_iDamages = 0;
    int16_t m_iGameMode = 0;
    int32_t m_iNumberOfPlayers = 0;
    bool m_bIsFullData = false;
    bool m_bOpponentsPhantomVisible = false;
    bool m_bShowPoints2P = false;
    int32_t m_iPointsP1 = 0;
    int32_t m_iPointsP2 = 0;
    bool m_bIsKilometers = false;
    OnlinePages::PublishedController m_published;
};
