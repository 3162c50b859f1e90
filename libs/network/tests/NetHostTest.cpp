// Host records over a found match's keys: the slot arithmetic, the game mode, hexadecimal
// ids, borrowed attributes, the cached host name, and host lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "libs/network/match/GS_NetHost.h"
#include "libs/network/match/NetHostListBase.h"

namespace net_host_test {

// A server record over a table of key texts; integers are read from the texts.
class TableServer : public NET::IServerRecord {
public:
    std::map<std::string, std::string> keys;
    // Mutable because both lookups are const overrides; each call counts, whether the key is found
    // or not.
    mutable int lookups = 0;
    int32_t GetIntValue(const char* key, int32_t defaultValue) const override
    {
        ++lookups;
        auto it = keys.find(key);
        // The default is returned only when the key is absent. A key whose text has no leading
        // number gives 0 from atoi, not the default.
        return it == keys.end() ? defaultValue : int32_t(std::atoi(it->second.c_str()));
    }
    const char* GetStringValue(const char* key, const char* defaultValue) const override
    {
        ++lookups;
        auto it = keys.find(key);
        // The pointer leads into the map's own string, so it holds only until that entry is
        // changed or erased.
        return it == keys.end() ? defaultValue : it->second.c_str();
    }
};

TEST(NetHost, SlotsAndPlayersFromKeys)
{
    TableServer server;
    server.keys = {{"maxplayers", "8"}, {"numplayers", "3"}, {"gametype", "102"}, {"joinprog", "1"}};
    NET::CGS_NetHost host(&server);
    EXPECT_EQ(host.GetMaxPlayers(), 8);
    EXPECT_EQ(host.GetNumPlayers(), 3);
    EXPECT_EQ(host.GetPlayerCount(), 3);
    // 8 at most minus 3 present leaves 5.
    EXPECT_EQ(host.GetFreeSlots(), 5);
    EXPECT_EQ(host.GetGameType(), 102);
    EXPECT_TRUE(host.IsJoinInProgressAllowed());
    EXPECT_FALSE(host.UsesStats()); // absent: 0
    EXPECT_EQ(host.GetIntValue("missing"), 0);
    EXPECT_EQ(host.GetIntValue2("maxplayers"), 8);
    EXPECT_EQ(host.GetServer(), &server);
}

TEST(NetHost, OnlyOpenPlayingCountsAsPlaying)
{
    const struct {
        const char* mode;
        bool playing;
    } cases[] = {{"openplaying", true}, {"openwaiting", false}, {"OpenPlaying", false}, {nullptr, false}};
    for (const auto& c : cases) {
        TableServer server;
        // A null mode leaves the key out altogether, which is not the same as storing an empty
        // text.
        if (c.mode) server.keys["gamemode"] = c.mode;
        EXPECT_EQ(NET::CGS_NetHost(&server).IsOpenPlaying(), c.playing) << (c.mode ? c.mode : "(absent)");
    }
}

TEST(NetHost, HexadecimalIds)
{
    // Parsing stops at the first character that is no hexadecimal digit, so "12g4" gives 0x12 (18)
    // and "zz" gives 0. The last text needs 65 bits and saturates to all ones instead of wrapping.
    const struct {
        const char* text; // null: key absent
        uint64_t value;
    } cases[] = {
        {"1a", 26},
        {nullptr, 0},
        {"0x1A", 26},
        {"  ff", 255},
        {"123456789abcdef0", 0x123456789abcdef0ull},
        {"12g4", 0x12},
        {"zz", 0},
        {"1ffffffffffffffff", ~uint64_t(0)},
    };
    for (const auto& c : cases) {
        TableServer server;
        if (c.text) {
            // Both ids get the same text, so one table checks both getters.
            server.keys["hostuid"] = c.text;
            server.keys["sessionid"] = c.text;
        }
        const NET::CGS_NetHost host(&server);
        EXPECT_EQ(host.GetHostUid(), c.value) << (c.text ? c.text : "(absent)");
        EXPECT_EQ(host.GetSessionId(), c.value) << (c.text ? c.text : "(absent)");
    }
}

TEST(NetHost, AttributeBorrowsTheRecordsText)
{
    TableServer server;
    server.keys["track"] = "Forest stage number twelve";
    const NET::CGS_NetHost host(&server);
    NET::NetAttribute a;
    host.GetAttribute(a, "track");
    EXPECT_TRUE(a.IsText());
    EXPECT_TRUE(a.IsBorrowed());
    // Compares addresses, not characters: the attribute must point at the record's own string.
    EXPECT_EQ(a.GetText(), server.keys["track"].c_str());
    // The attribute is reused, so the absent key must replace the earlier track text with an empty
    // one.
    host.GetAttribute(a, "absent");
    EXPECT_TRUE(a.IsText());
    EXPECT_STREQ(a.GetText(), "");
}

TEST(NetHost, HostNameIsConvertedOnceAndCached)
{
    TableServer server;
    // C3 A9 is the UTF-8 form of one letter: the text is 3 + 2 + 6 = 11 bytes but converts to 10
    // UTF-16 units.
    server.keys["hostname"] = "Caf\xC3\xA9 rally";
    NET::CGS_NetHost host(&server);
    uint32_t length = 99;
    EXPECT_EQ(std::u16string(host.GetHostName(length)), u"Caf\u00e9 rally");
    EXPECT_EQ(length, 11u); // bytes of the key's text
    server.keys["hostname"] = "Changed";
    // 99 is a marker no answer here would give, so finding it unchanged shows that nothing was
    // written.
    uint32_t again = 99;
    EXPECT_EQ(std::u16string(host.GetHostName(again)), u"Caf\u00e9 rally");
    EXPECT_EQ(again, 99u); // the cached answer does not write the length

    TableServer nameless;
    NET::CGS_NetHost none(&nameless);
    length = 99;
    EXPECT_EQ(std::u16string(none.GetHostName(length)), u"");
    EXPECT_EQ(length, 0u);

    TableServer longName;
    // Longer than the name buffer: the converted name is cut, with one unit left for the
    // terminator, while the length still reports all 400 bytes.
    longName.keys["hostname"] = std::string(400, 'n');
    NET::CGS_NetHost cut(&longName);
    EXPECT_EQ(std::u16string(cut.GetHostName(length)).size(), NET::CGS_NetHost::kHostNameLength - 1);
    EXPECT_EQ(length, 400u);
}

TEST(NetHostList, KeepsSearchOrderAndVisitsEveryHost)
{
    TableServer a, b;
    NET::CNetHostListBase list;
    list.Append(new NET::CGS_NetHost(&a));
    list.Append(new NET::CGS_NetHost(&b));
    // Stops the test here on a wrong count, since the next lines dereference the hosts.
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetHost(0)->GetServer(), &a);
    EXPECT_EQ(list.GetHost(1)->GetServer(), &b);
    EXPECT_EQ(list.GetHost(2), nullptr);
    int seen = 0;
    for (NET::CGS_NetHost* h : list) seen += h != nullptr;
    EXPECT_EQ(seen, 2);
    int deleted = 0;
    // The callback frees the hosts allocated above, so afterwards only the counter is checked and
    // no host is touched.
    list.ForEach([&](NET::CGS_NetHost* h) {
        delete h;
        ++deleted;
    });
    EXPECT_EQ(deleted, 2);
}

} // namespace
