/*
 * Registers the lobby page's fields under fixed names and publishes the controller to the registry
 * when it is built.
 */
#include "game/online/OL_LobbyController.h"

ZUN_METADATA_DEFINE(OL_LobbyController, "OL_LobbyController")
{
    using C = OL_LobbyController;
    c.NoInstancer();
    // The string is the registered name and is independent of the member's own: renaming m_Stage
    // changes nothing outside, while changing "Stage" does.
    c.Member("Stage", &C::m_Stage);
    c.Member("Rally", &C::m_Rally);
    c.Member("Vehicle", &C::m_Vehicle);
    c.Member("Status", &C::m_Status);
    c.Member("Policy", &C::m_iPolicy);
    c.Member("UpdateScrollingText", &C::m_bUpdateScrollingText);
    c.Member("Scroller", &C::m_Scroller);
    c.Member("StageNumber", &C::m_iStageNumber);
    c.Member("StageNumberTotal", &C::m_iStageNumberTotal);
    // The picture fields are bare pointers, null at first, and the controller frees none of them;
    // whoever sets one keeps its text alive.
    c.Member("CategoryIcon", &C::m_szCategoryIcon);
    c.Member("RallyLogo", &C::m_szRallyLogo);
    c.Member("CarLogo", &C::m_szCarLogo);
    c.Member("P1Logo", &C::m_szP1Logo);
    c.Member("P2Logo", &C::m_szP2Logo);
    c.Member("Damages", &C::m_iDamages);
    c.Member("GameMode", &C::m_iGameMode);
    c.Member("NumberOfPlayers", &C::m_iNumberOfPlayers);
    c.Member("IsFullData", &C::m_bIsFullData);
    c.Member("OpponentsPhantomVisible", &C::m_bOpponentsPhantomVisible);
    c.Member("ShowPoints2P", &C::m_bShowPoints2P);
    c.Member("PointsP1", &C::m_iPointsP1);
    c.Member("PointsP2", &C::m_iPointsP2);
    c.Member("IsKilometers", &C::m_bIsKilometers);
}

OL_LobbyController::OL_LobbyController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    // Done in the constructor's body, when the fields already hold their default values.
    m_published.Publish(registry, this);
}

// m_published is declared last, so it is destroyed before the fields registered above.
OL_LobbyController::~OL_LobbyController() = default;
