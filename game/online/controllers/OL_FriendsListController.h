// The friends list page's controller: whether the password asked for a friend's private
// match was given, and the dialog's answer as the 64-bit id the page compares. A typed
// password ("OL_PASS_GOT_TEXT,<text>") is kept only as its match key (the one helper every
// match uses) and the typed text is wiped; an empty one fires "EMPTY_PWD". "JOIN_FRIEND"
// fires its label; "OL_REINPUT_PWD" and "OL_PASS_CANCEL" read the page again.
#pragma once
#include <cstdint>
#include <string>

#include "fsm/ViewController.h"
#include "game/online/controllers/PublishedController.h"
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
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The key of a typed password (NET::MakeMatchKey over the text and its terminator).
    static uint64_t HashPasswordText(const std::u16string& text);
    uint64_t GetPasswordResponse() const { return m_uiPasswordResponse; }
    // How often the page data was delivered again (tests without a page read it).
    int32_t GetRefreshCount() const { return m_iRefreshes; }
    // What the pages were answered, for the run report: the joins asked, the passwords given
    // (and the match key the last one made), the empty ones and the entries cancelled.
    struct Answers {
        int32_t joins = 0;
        int32_t passwords = 0;
        int32_t empty = 0;
        int32_t cancelled = 0;
        uint64_t lastKey = 0;
    };
    static Answers& GetAnswers();
    bool GetPasswordResult() const { return m_bPasswordResult; }

    ZUN_METADATA_DECLARE(OL_FriendsListController);

private:
    void Refresh();

    bool m_bPasswordResult = false;
    uint64_t m_uiPasswordResponse = 0;
    int32_t m_iRefreshes = 0;
    OnlinePages::PublishedController m_published;
};
