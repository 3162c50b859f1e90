// Fuzz entry: any bytes as what the service sends the kit. Every frame is read as a
// reply: an accepted one holds what its kind promises, a refused one says why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/onlinekit/KitReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineService;
    FrameAssembler assembler;
    assembler.Feed(data, size);
    Frame frame;
    while (assembler.Next(frame)) {
        OnlineKit::KitReply reply;
        std::string error;
        if (!OnlineKit::ReadKitReply(frame, reply, error)) {
            if (error.empty()) __builtin_trap();
            continue;
        }
        if (reply.kind != frame.kind || reply.requestId != frame.requestId) __builtin_trap();
        if (reply.kind == FrameKind::AuthReply && reply.result == 0 &&
            (reply.certificate.size() != kCertificateSize || reply.privateData.size() != kPrivateDataSize))
            __builtin_trap();
        if (reply.kind == FrameKind::ConnectReply && reply.result == 0 && reply.text.size() != 24) __builtin_trap();
        if (reply.server.keys.size() > kMaxKeys) __builtin_trap();
        if (reply.kind == FrameKind::CompetitionReply && reply.result == 0 &&
            reply.competitionId.size() != kCompetitionIdSize)
            __builtin_trap();
    }
    return 0;
}
