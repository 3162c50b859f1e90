// The launcher's online account reaching the first player profile at start-up: with all three
// fields filled in the profile has an online account, which the online login signs in.
#include "game/flow/program/App.h"
#include "game/flow/program/TMX09App.h"
#include "game/flow/tests/ProgramTestSupport.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"

namespace {

// The field as the launcher stores it: every byte complemented, the rest of it zero before.
void StoreInverted(InvertedText& field, const std::string& text)
{
    std::memset(field.bytes, 0xFF, sizeof field.bytes);
    field.encoded = 1;
    if (text.empty()) {
        field.bytes[0] = 0;
        return;
    }
    for (size_t i = 0; i < text.size() && i < InvertedText::kMaxLength; ++i) field.bytes[i] = uint8_t(~uint8_t(text[i]));
}

class AppAccount : public StartedProgram {};

TEST_F(AppAccount, ProfileZeroTakesTheLaunchersAccount)
{
    struct Case {
        const char* nick;
        const char* email;
        const char* password;
        bool online;
    };
    const Case cases[] = {
        {"driver", "driver@example.org", "fastpw", true},
        {"driver", "", "fastpw", false},
        {"", "driver@example.org", "fastpw", false},
        {"driver", "driver@example.org", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nick) + "/" + c.email);
        FakeLauncher::haveRecord = true;
        StoreInverted(FakeLauncher::record.accountNick, c.nick);
        StoreInverted(FakeLauncher::record.accountEmail, c.email);
        StoreInverted(FakeLauncher::record.accountPassword, c.password);
        ZUN::CTMX09App app;
        app.SetEngine(m_engine);
        app.BindToEngine(nullptr, nullptr);
        CXR_ProfileMng* profiles = GetProfileManager();
        ASSERT_NE(profiles, nullptr);
        EXPECT_EQ(profiles->GetTitleId1(), 3712);
        EXPECT_EQ(profiles->GetTitleId2(), 13677);
        EXPECT_TRUE(profiles->IsSignedIn(0));
        EXPECT_EQ(profiles->GetProfile(0)->HasOnlineAccount(), c.online);
        EXPECT_EQ(profiles->GetProfile(0)->GetOnlineUserId(), c.online ? 2u : 0u);
        EXPECT_STREQ(profiles->GetOnlineNick(), c.nick);
        EXPECT_STREQ(profiles->GetOnlineEmail(), c.email);
        EXPECT_STREQ(profiles->GetOnlinePassword(), c.password);
    }
}

} // namespace
