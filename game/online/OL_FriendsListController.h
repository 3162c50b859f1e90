// The friends list page's controller: whether the password asked for a friend's private
// match was given, and the dialog's answer as the 64-bit id the page compares.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_FriendsListControllerTypeDescriptor{"OL_FriendsListController",
                                                                             &ViewController::kType};

class OL_FriendsListController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_FriendsListControllerTypeDescriptor;

    OL_FriendsListController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_FriendsListController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The password dialog answered: its answer's id, and whether a password came with it.
    void SetPasswordAnswer(uint64_t response, bool given);
    // The answer was used: nothing of it stays readable.
    void ClearPasswordAnswer();
    uint64_t GetPasswordResponse() const { return m_uiPasswordResponse; }
    bool GetPasswordResult() const { return m_bPasswordResult; }

    ZUN_METADATA_DECLARE(OL_FriendsListController);

private:
    bool m_bPasswordResult = false;
    uint64_t m_uiPasswordResponse = 0;
    OnlinePages::PublishedController m_published;
};
