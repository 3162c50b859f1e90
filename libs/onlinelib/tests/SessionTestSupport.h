// Shared by the session tests and the welcome block's fuzz target: a match maker whose
// state, clock and players the test sets and which records what it is asked to send.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetHost.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/match/IServerRecord.h"
#include "libs/network/match/NetProperty.h"

namespace SessionTest {

// Plays the match maker from plain fields: a test sets host, state, netTime and the players, and
// the getters hand these back unchanged. Sends, kicks and session properties are appended to
// vectors in call order, while starting, ending and leaving only raise counters and leave state
// alone. ClearSpectators is the one override that moves state itself. TableServer and TableHost
// supply a listed match whose properties are read from a map of texts.
struct ScriptedMatchMaker : NET::INetMatchMaker {
    struct Sent {
        // Because 0 marks a send to all, a player with id 0 could not be told from a broadcast in
        // the record.
        uint64_t to = 0; // 0: every player
        std::vector<uint8_t> bytes;
    };

    NET::CGS_NetPlayer* AddPlayer(uint64_t id, bool local = false, bool host = false, bool spectator = false,
                                  int32_t latency = 0)
    {
        clients.emplace_back();
        NET::CGS_NetClient& c = clients.back();
        c.SetLocalPlayer("player" + std::to_string(id), 0, id);
        c.SetClientId(id);
        c.SetLocal(local);
        c.SetHost(host);
        c.SetSpectator(spectator);
        c.SetLatency(latency);
        players.push_back(c.GetPlayer(0));
        return players.back();
    }
    // Drops only the pointer from the list; the client stays in the deque, so a player pointer the
    // test kept is still usable.
    void RemovePlayer(uint64_t id)
    {
        for (size_t i = 0; i < players.size(); ++i)
            if (players[i]->GetId() == id) players.erase(players.begin() + long(i));
    }
    static std::vector<uint8_t> Bytes(NET::BitStream& s)
    {
        return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
    }

    void SetMatchKeyText(const std::u16string&) override {}
    void SetMatchKey(uint64_t) override {}
    int32_t Initialise(NET::CNetMatchMakingCallback*, int32_t, uint32_t) override { return 1; }
    void Shutdown() override {}
    void RequestLeave() override {}
    bool SendToPlayer(NET::CGS_NetPlayer* player, NET::BitStream& stream, uint32_t, uint32_t, uint32_t) override
    {
        // The bytes are copied, so the record outlives the caller's stream. The three number
        // arguments are dropped and cannot be checked.
        sent.push_back({player->GetId(), Bytes(stream)});
        return true;
    }
    bool SendToAll(NET::BitStream& stream, uint32_t, uint32_t, uint32_t) override
    {
        sent.push_back({0, Bytes(stream)});
        return true;
    }
    void CreateSession(NET::CGS_NetSessionCreateFormat*) override {}
    void SearchSessions(NET::CGS_NetSessionQueryFormat*, int32_t, NET::CNetSearchCompleteCallback*, HostOrder) override {}
    void JoinSession(NET::CGS_NetHost*) override {}
    void JoinSessionByReference(const NET::SessionReference&) override {}
    void QuickJoin(NET::CGS_NetSessionQueryFormat*, HostOrder) override {}
    void CancelQuickJoin() override {}
    void CancelSearch() override {}
    void LeaveSession() override { ++leaves; }
    void StartGame() override { ++starts; }
    void EndGame() override { ++ends; }
    void SetJoinable(bool) override {}
    void Update(float seconds) override { lastUpdateSeconds = seconds; }
    // Starts negative so that a test can tell "never updated" from an update of 0 seconds.
    float lastUpdateSeconds = -1.0f;
    // Network and local time are the same value, so no offset ever shows between them.
    int32_t GetNetTime() override { return int32_t(netTime); }
    int32_t GetLocalTime() override { return int32_t(netTime); }
    void RestartClockSync() override {}
    bool IsClockSynchronised() override { return true; }
    bool IsHost() const override { return host; }
    int32_t GetState() const override { return state; }
    void GetPlayers(std::vector<NET::CGS_NetPlayer*>& out) override { out = players; }
    void KickPlayer(uint64_t id, int32_t) override { kicked.push_back(id); }
    void SetPeerOpen(uint32_t) override {}
    void ClearMatchKey() override {}
    void SetSessionProperty(const NET::CNetProperty& property) override { properties.push_back(property); }
    void ClearSpectators() override
    {
        ++lobbyRestarts;
        state = 5;
    }

    // A deque because growing at the end leaves earlier clients in place; a vector would move them
    // and could break the pointers in players.
    std::deque<NET::CGS_NetClient> clients;
    std::vector<NET::CGS_NetPlayer*> players;
    std::vector<Sent> sent;
    std::vector<uint64_t> kicked;
    std::vector<NET::CNetProperty> properties;
    uint32_t netTime = 0;
    bool host = false;
    int32_t state = 0;
    int32_t starts = 0;
    int32_t ends = 0;
    int32_t leaves = 0;
    int32_t lobbyRestarts = 0;
};

// A listed match over a table of key texts; the host owns its table.
struct TableServer : NET::IServerRecord {
    std::map<std::string, std::string> keys;
    // The default is for an absent key only. A key whose text does not start with a number gives
    // 0, and "12abc" gives 12.
    int32_t GetIntValue(const char* key, int32_t defaultValue) const override
    {
        auto it = keys.find(key);
        return it == keys.end() ? defaultValue : int32_t(std::atoi(it->second.c_str()));
    }
    // The result points into the map's own string, so it lasts only until that entry is changed or
    // removed.
    const char* GetStringValue(const char* key, const char* defaultValue) const override
    {
        auto it = keys.find(key);
        return it == keys.end() ? defaultValue : it->second.c_str();
    }
};
struct TableHost : NET::CGS_NetHost {
    // The base is constructed before the server member, so it receives the address of an object
    // that does not exist yet. The table is filled in the body, once both are constructed.
    explicit TableHost(std::map<std::string, std::string> keys) : NET::CGS_NetHost(&server) { server.keys = std::move(keys); }
    TableServer server;
};

} // namespace SessionTest
