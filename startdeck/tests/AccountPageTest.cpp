// The network page's account check: the missing-text messages, the outcome of a check in
// its colour, one check at a time on a worker whose outcome the dialog's thread takes, the
// check against the local online service, and the account reaching the record only by OK.
#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/SettingsFile.h"

#include "StartdeckTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "cmake/TestTempFolder.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

using namespace Startdeck;
using StartdeckTest::OpenDialog;
using NetPage = CNetworkSettingsDlg;

namespace {

struct AccountDialog : OpenDialog {
    NetPage& page() { return dialog.NetworkPage(); }
    // A check that answers as told, counting its calls.
    void Answer(bool contacted, int32_t result, bool callbackRuns = true)
    {
        page().SetAccountCheck([=, this](const AccountText&, const AccountText&, const AccountText&, int32_t& r) {
            ++calls;
            if (callbackRuns) r = result;
            return contacted;
        });
    }
    std::atomic<int> calls{0};
};

} // namespace

TEST(AccountPage, AMissingTextShowsItsMessageInRedWithoutACheck)
{
    AccountDialog d;
    ASSERT_TRUE(d.Open());
    d.Answer(true, 0);
    EXPECT_FALSE(d.page().IsStatusShown()) << "hidden after set-up";
    const struct {
        const char *nick, *email, *password, *message;
    } cases[] = {
        {"", "", "", "GAMESPY_NO_NICK"},
        {"", "a@b.c", "pw", "GAMESPY_NO_NICK"},
        {"nick", "", "", "GAMESPY_NO_EMAIL"},
        {"nick", "a@b.c", "", "GAMESPY_NO_PASSWORD"},
    };
    for (const auto& c : cases) {
        d.page().SetAccount(c.nick, c.email, c.password);
        EXPECT_FALSE(d.page().OnValidateLogin());
        EXPECT_STREQ(d.page().StatusId(), c.message);
        EXPECT_EQ(d.page().StatusColourCode(), NetPage::kRed);
        EXPECT_TRUE(d.page().IsStatusShown());
        EXPECT_EQ(d.page().Static(NetPage::kStatusLine)->TextColour(), Rgb(255, 0, 0));
    }
    EXPECT_EQ(d.calls, 0);
}

TEST(AccountPage, TheOutcomeOfACheckShowsInItsColour)
{
    AccountDialog d;
    ASSERT_TRUE(d.Open());
    d.page().SetAccount("nick", "a@b.c", "pw");
    const struct {
        bool contacted;
        int32_t result;
        bool callbackRuns;
        const char* message;
        int colour;
    } cases[] = {
        {true, 0, true, "GAMESPY_SUCCESS", NetPage::kGreen},
        {true, 3585, true, "GAMESPY_INVALID_EMAIL", NetPage::kRed},
        {true, 3586, true, "GAMESPY_INVALID_NICK", NetPage::kRed},
        {true, 3587, true, "GAMESPY_INVALID_PASSWORD", NetPage::kRed},
        {true, 99, true, "GAMESPY_ERROR", NetPage::kRed},
        // An earlier success does not stand for a check whose answer never came.
        {true, 0, false, "GAMESPY_ERROR", NetPage::kRed},
        {false, 0, true, "GAMESPY_FAILED", NetPage::kRed},
    };
    for (const auto& c : cases) {
        d.Answer(c.contacted, c.result, c.callbackRuns);
        ASSERT_TRUE(d.page().OnValidateLogin());
        d.page().WaitForAccountCheck();
        EXPECT_STREQ(d.page().StatusId(), c.message) << c.result;
        EXPECT_EQ(d.page().StatusColourCode(), c.colour) << c.result;
        EXPECT_TRUE(d.page().IsStatusShown());
    }
    EXPECT_EQ(d.page().Static(NetPage::kStatusLine)->TextColour(), Rgb(255, 0, 0));
    // A change of language hides the line.
    d.page().Localize();
    EXPECT_FALSE(d.page().IsStatusShown());
}

TEST(AccountPage, OneCheckRunsAtATimeAndItsOutcomeWaitsForTheDialogsThread)
{
    AccountDialog d;
    ASSERT_TRUE(d.Open());
    d.page().SetAccount("nick", "a@b.c", "pw");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    d.page().SetAccountCheck([&, released](const AccountText& nick, const AccountText&, const AccountText&, int32_t& r) {
        released.wait();
        r = nick.View() == "nick" ? 0 : 1;
        return true;
    });
    ASSERT_TRUE(d.page().OnValidateLogin());
    EXPECT_STREQ(d.page().StatusId(), "GAMESPY_VALIDATING");
    EXPECT_EQ(d.page().StatusColourCode(), NetPage::kBlack);
    EXPECT_FALSE(d.page().OnValidateLogin()) << "a second press while the first runs";
    // The edits change under the running check: it keeps its own copies.
    d.page().SetAccount("other", "a@b.c", "pw");
    EXPECT_FALSE(d.page().PumpAccountCheck());
    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d.page().PumpAccountCheck() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_STREQ(d.page().StatusId(), "GAMESPY_SUCCESS");
    EXPECT_FALSE(d.page().IsCheckRunning());
}

TEST(AccountPage, ThePageWaitsForARunningCheckWhenItGoes)
{
    std::atomic<bool> finished{false};
    {
        AccountDialog d;
        ASSERT_TRUE(d.Open());
        d.page().SetAccount("nick", "a@b.c", "pw");
        d.page().SetAccountCheck([&](const AccountText&, const AccountText&, const AccountText&, int32_t&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
            return true;
        });
        ASSERT_TRUE(d.page().OnValidateLogin());
    }
    EXPECT_TRUE(finished);
}

namespace {

// The local online service with one account, reached through the environment's address.
struct LocalService {
    LocalService()
    {
        const std::string db = QelTest::TempFolder() + "accounts.db";
        std::filesystem::remove(db);
        int32_t id = 0;
        std::string error;
        {
            OnlineService::AccountStore store;
            EXPECT_TRUE(store.Open(db, error)) << error;
            EXPECT_TRUE(store.AddAccount("driver", "driver@example.org", "secret", id, error)) << error;
        }
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        EXPECT_TRUE(service.Start(settings, error)) << error;
        setenv("QEL_ONLINE_SERVICE", ("127.0.0.1:" + std::to_string(service.Port())).c_str(), 1);
    }
    ~LocalService() { unsetenv("QEL_ONLINE_SERVICE"); }
    OnlineService::OnlineService service;
};

} // namespace

TEST(AccountPage, TheLocalOnlineServiceChecksTheAccount)
{
    AccountDialog d;
    ASSERT_TRUE(d.Open());
    {
        LocalService local;
        const struct {
            const char *nick, *email, *password, *message;
        } cases[] = {
            {"driver", "driver@example.org", "secret", "GAMESPY_SUCCESS"},
            {"driver", "driver@example.org", "wrong", "GAMESPY_INVALID_PASSWORD"},
            // The service tells no wrong e-mail or nick apart from a wrong password.
            {"driver", "other@example.org", "secret", "GAMESPY_INVALID_PASSWORD"},
            {"nobody", "driver@example.org", "secret", "GAMESPY_INVALID_PASSWORD"},
        };
        for (const auto& c : cases) {
            d.page().SetAccount(c.nick, c.email, c.password);
            ASSERT_TRUE(d.page().OnValidateLogin());
            d.page().WaitForAccountCheck();
            EXPECT_STREQ(d.page().StatusId(), c.message) << c.nick << " " << c.email;
        }
    }
    // Nothing listens there any more.
    LocalService gone;
    gone.service.Stop();
    d.page().SetAccount("driver", "driver@example.org", "secret");
    ASSERT_TRUE(d.page().OnValidateLogin());
    d.page().WaitForAccountCheck();
    EXPECT_STREQ(d.page().StatusId(), "GAMESPY_FAILED");
}

TEST(AccountPage, OkStoresTheAccountInvertedAndExitStoresNothing)
{
    AccountDialog d;
    ASSERT_TRUE(d.Open());
    d.page().SetAccount("nick", "a@b.c", "pw");
    d.dialog.OnExit();
    LauncherSettings saved;
    MakeFreshSettings(saved);
    std::vector<std::string> notes;
    LoadSettingsFile(d.scratch.Record(), saved, notes);
    EXPECT_TRUE(DecodeInvertedText(saved.accountNick).empty()) << "EXIT stores nothing";

    d.dialog.OnOK();
    const LauncherSettings& r = d.dialog.Settings();
    EXPECT_EQ(DecodeInvertedText(r.accountNick).View(), "nick");
    EXPECT_EQ(DecodeInvertedText(r.accountPassword).View(), "pw");
    EXPECT_NE(r.accountPassword.bytes[0], uint8_t('p')) << "stored inverted";
    LoadSettingsFile(d.scratch.Record(), saved, notes);
    EXPECT_EQ(DecodeInvertedText(saved.accountEmail).View(), "a@b.c");
}

TEST(AccountPage, TheEditsTakeWholeCharactersUpToTheirLimitAndHandTheirTextToThePage)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    NetPage& page = open.dialog.NetworkPage();
    TabDialogTemplate::PageEdit* nick = page.Edit(NetPage::kNickEdit);
    ASSERT_NE(nick, nullptr);
    ASSERT_NE(page.Edit(NetPage::kEmailEdit), nullptr);
    ASSERT_TRUE(page.Edit(NetPage::kPasswordEdit) && page.Edit(NetPage::kPasswordEdit)->hidden);
    EXPECT_FALSE(page.Edit(NetPage::kNickEdit)->hidden);

    struct Case {
        std::string before, typed, after;
        const char* what;
    };
    const Case cases[] = {
        {"", "Rally\t\x01\x7F" "Ace", "RallyAce", "control characters are not text"},
        {"", "a\xC3" "b", "ab", "a lead byte without its follower"},
        {"", "\xE2\x82\xAC\x80", "\xE2\x82\xAC", "a lone follower byte"},
        {std::string(49, 'x'), "\xC3\xA9", std::string(49, 'x'), "a two-byte letter does not fit in one byte left"},
        {std::string(49, 'x'), "yz", std::string(49, 'x') + "y", "the field stops at 50 bytes"},
    };
    for (const Case& c : cases) {
        nick->text = c.before;
        nick->Type(c.typed);
        EXPECT_EQ(nick->text, c.after) << c.what;
    }
    nick->text = "Driv\xC3\xA9";
    EXPECT_TRUE(nick->Backspace());
    EXPECT_EQ(nick->text, "Driv") << "the letter goes whole";
    nick->text.clear();
    EXPECT_FALSE(nick->Backspace());

    nick->Type("Navigator");
    page.OnEditChanged(NetPage::kNickEdit);
    EXPECT_TRUE(page.HasNick());
    // The page's texts are what the edits show again, also after a reset.
    page.SetAccount("Other", "", "");
    page.UpdateControls();
    EXPECT_EQ(nick->text, "Other");
    page.ResetDefaults();
    page.UpdateControls();
    EXPECT_TRUE(nick->text.empty());
    EXPECT_FALSE(page.HasNick());
}
