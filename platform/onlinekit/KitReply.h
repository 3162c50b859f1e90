// What the local online service answers the kit, read from its frames: each reply kind's
// fields checked whole, so a damaged reply is refused before the kit acts on any of it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/onlineservice/RecordStore.h"
#include "platform/onlineservice/ServiceFrame.h"

namespace OnlineKit {

// One host of a list update, as the master server lists it.
struct ListedServer {
    std::string publicAddress;
    uint16_t publicPort = 0;
    std::string privateAddress;
    uint16_t privatePort = 0;
    bool hasPrivate = false;
    int32_t ownerProfileId = 0; // the hosting account as the service knows it (not positive: nobody's)
    std::vector<std::pair<uint32_t, std::string>> keys; // key id, value text
};

struct KitReply {
    OnlineService::FrameKind kind = OnlineService::FrameKind::Done;
    uint32_t requestId = 0;
    int32_t result = 0;          // availability answer, connect / authentication result, Done's result, pushed error code
    int32_t profileId = 0;       // ConnectReply
    std::string text;            // ConnectReply's ticket, QueryError's reason
    std::vector<uint8_t> certificate; // AuthReply on success
    std::vector<uint8_t> privateData; // AuthReply on success
    ListedServer server;         // ServerAdded
    uint32_t publicAddress = 0;  // UpdateComplete: this machine's address, network order
    std::string competitionId;   // CompetitionReply on success: 40 characters of [A-Za-z0-9]
    int32_t first = 0;           // RecordReply: new record id, count or limit
    int32_t second = 0;          // RecordReply: records owned
    std::vector<OnlineService::RecordValues> records; // RecordsReply
    std::string headers;         // FileReply: the response headers
    std::vector<uint8_t> data;   // FileReply: the file's bytes
};

// Reads a reply frame; false with the reason (kind and what was wrong) when it is not a
// reply or its fields do not read exactly.
bool ReadKitReply(const OnlineService::Frame& frame, KitReply& out, std::string& error);

} // namespace OnlineKit
