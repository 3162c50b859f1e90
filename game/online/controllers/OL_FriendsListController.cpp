/*
 * Turns the page's named events into password state, counters and labels. HandleEvent cuts the
 * name at its first comma, updates the flag and the key, then fires a label or calls Refresh.
 * Refresh hands the registry to the page, so the two registered members must hold their new values
 * before it runs. The counters sit in one static Answers shared by every instance, so they outlast
 * a page.
 */
#include "game/online/controllers/OL_FriendsListController.h"

#include <cstring>
#include <string_view>

#include "libs/network/match/NetSessionFormats.h"
#include "libs/widget/View.h"
#include "platform/engine/SecureWipe.h"
#include "platform/engine/String.h"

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

OL_FriendsListController::Answers& OL_FriendsListController::GetAnswers()
{
    static Answers answers;
    return answers;
}

void OL_FriendsListController::SetPasswordAnswer(uint64_t response, bool given)
{
    m_uiPasswordResponse = response;
    m_bPasswordResult = given;
}

void OL_FriendsListController::ClearPasswordAnswer()
{
    m_uiPasswordResponse = 0;
    m_bPasswordResult = false;
}

uint64_t OL_FriendsListController::HashPasswordText(const std::u16string& text) { return NET::MakeMatchKey(text); }

void OL_FriendsListController::HandleEvent(const char* name, const ZUN::GVariant& /*value*/)
{
    if (!name) return;
    const std::string_view event(name);
    const size_t comma = event.find(',');
    // Without a comma the position is npos and substr returns the whole name, so head equals
    // event.
    const std::string_view head = event.substr(0, comma);
    if (comma == std::string_view::npos && event == "JOIN_FRIEND") {
        ++GetAnswers().joins;
        FireLabel("JOIN_FRIEND");
    } else if (event == "BACK") {
        // The page's back button (the pad's back presses it) leaves the page.
        FireLabel("BACK");
    } else if (head == "OL_PASS_GOT_TEXT") {
        // The text after the comma is the password as typed (a comma in it included).
        const std::string_view typed = comma == std::string_view::npos ? std::string_view() : event.substr(comma + 1);
        // An empty entry lowers the flag but leaves the stored key as it was, and the page is not
        // read again.
        if (typed.empty()) {
            m_bPasswordResult = false;
            ++GetAnswers().empty;
            FireLabel("EMPTY_PWD");
            return;
        }
        std::u16string text(ZUN::Utf8ToUtf16(typed));
        m_uiPasswordResponse = HashPasswordText(text);
        // The wipe has to follow the hash, which still reads this text. Its length is in bytes: 8
        // characters wipe 16.
        ZUN::SecureWipe(text.data(), text.size() * sizeof(char16_t));
        m_bPasswordResult = true;
        ++GetAnswers().passwords;
        GetAnswers().lastKey = m_uiPasswordResponse;
        Refresh();
        // The flag is up only while Refresh runs, so a later refresh does not deliver the same
        // password as newly given; the key stays.
        m_bPasswordResult = false;
    } else if (event == "OL_REINPUT_PWD") {
        Refresh();
    } else if (event == "OL_PASS_CANCEL") {
        ++GetAnswers().cancelled;
        // Cleared before Refresh, so the page reads a zero key and a lowered flag.
        ClearPasswordAnswer();
        Refresh();
    }
}

void OL_FriendsListController::Refresh()
{
    ++m_iRefreshes;
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
}
