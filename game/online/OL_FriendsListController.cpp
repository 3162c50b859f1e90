/*
 * Holds the answer to a password question as a response number and a flag, both registered by name
 * and reachable once the constructor has published the controller.
 */
#include "game/online/OL_FriendsListController.h"

ZUN_METADATA_DEFINE(OL_FriendsListController, "OL_FriendsListController")
{
    c.NoInstancer();
    c.Member("PasswordResult", &OL_FriendsListController::m_bPasswordResult);
    c.Member("PasswordResponse", &OL_FriendsListController::m_uiPasswordResponse);
}

OL_FriendsListController::OL_FriendsListController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_FriendsListController::~OL_FriendsListController() = default;

void OL_FriendsListController::SetPasswordAnswer(uint64_t response, bool given)
{
    // The two fields make one answer, so they are set and cleared together.
    m_uiPasswordResponse = response;
    m_bPasswordResult = given;
}

void OL_FriendsListController::ClearPasswordAnswer()
{
    // The flag alone cannot tell a cleared answer from one not given, as both are false; a
    // response other than 0 marks the latter.
    m_uiPasswordResponse = 0;
    m_bPasswordResult = false;
}
