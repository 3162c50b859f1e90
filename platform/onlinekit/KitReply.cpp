// Reading the local online service's replies.
#include "platform/onlinekit/KitReply.h"

#include <cctype>

#include "platform/onlineservice/RecordFrame.h"

namespace OnlineKit {

using OnlineService::FieldReader;
using OnlineService::FrameKind;

// Fills a local reply and moves it to out at the very end, so out is untouched on failure. Every
// refusal sets error.
bool ReadKitReply(const OnlineService::Frame& frame, KitReply& out, std::string& error)
{
    KitReply reply;
    reply.kind = frame.kind;
    reply.requestId = frame.requestId;
    // Fields are read in the order they were written. Single reads are not checked; Ok() is asked
    // before a value is relied on, and Done() after the last one.
    FieldReader in(frame);
    switch (frame.kind) {
    case FrameKind::AvailabilityReply:
    case FrameKind::Done:
    case FrameKind::PresenceError:
        reply.result = in.I32();
        break;
    case FrameKind::ConnectReply:
        reply.result = in.I32();
        reply.profileId = in.I32();
        reply.text = in.Text();
        // Applies to successful logins only: a refused one may come without a profile or ticket.
        if (in.Ok() && reply.result == 0 && (reply.profileId <= 0 || reply.text.size() != 24)) {
            error = "connect reply: a login without a profile id or a 24-character ticket";
            return false;
        }
        break;
    case FrameKind::AuthReply:
        reply.result = in.I32();
        // The two blocks follow a zero result only. Their sizes are fixed, so no length is read; a
        // failure that carried them anyway would be refused as too long at the end.
        if (in.Ok() && reply.result == 0) {
            reply.certificate.resize(OnlineService::kCertificateSize);
            reply.privateData.resize(OnlineService::kPrivateDataSize);
            in.Bytes(reply.certificate.data(), reply.certificate.size());
            in.Bytes(reply.privateData.data(), reply.privateData.size());
        }
        break;
    case FrameKind::ServerAdded: {
        ListedServer& s = reply.server;
        s.publicAddress = in.Text();
        s.publicPort = in.U16();
        s.privateAddress = in.Text();
        s.privatePort = in.U16();
        s.hasPrivate = in.U8() != 0;
        s.ownerProfileId = in.I32();
        const uint32_t count = in.U32();
        // The count comes from the frame, so it is bounded before the loop trusts it.
        if (in.Ok() && count > OnlineService::kMaxKeys) {
            error = "server record: " + std::to_string(count) + " keys, at most " +
                    std::to_string(OnlineService::kMaxKeys);
            return false;
        }
        // Asking Ok() on each pass ends the loop at the first short read instead of adding empty
        // keys up to the count.
        for (uint32_t i = 0; i < count && in.Ok(); ++i) {
            const uint32_t key = in.U32();
            std::string value = in.Text();
            s.keys.emplace_back(key, std::move(value));
        }
        break;
    }
    case FrameKind::UpdateComplete:
        reply.publicAddress = in.U32();
        break;
    case FrameKind::QueryError:
        reply.text = in.Text();
        break;
    case FrameKind::CompetitionReply:
        reply.result = in.I32();
        if (in.Ok() && reply.result == 0) {
            reply.competitionId.assign(OnlineService::kCompetitionIdSize, '\0');
            in.Bytes(reply.competitionId.data(), reply.competitionId.size());
            for (char ch : reply.competitionId)
                if (in.Ok() && !std::isalnum(static_cast<unsigned char>(ch))) {
                    error = "competition reply: an id with a character other than a letter or digit";
                    return false;
                }
        }
        break;
    case FrameKind::RecordReply:
        reply.result = in.I32();
        reply.first = in.I32();
        reply.second = in.I32();
        break;
    case FrameKind::RecordsReply:
        reply.result = in.I32();
        if (in.Ok() && !OnlineService::ReadRecords(in, reply.records)) {
            error = "records reply (request " + std::to_string(frame.requestId) +
                    "): too many records or fields, an unknown value type, or a field cut short";
            return false;
        }
        break;
    case FrameKind::FileReply: {
        reply.headers = in.Text();
        const uint32_t size = in.U32();
        // Bounds the claimed size before the resize: a damaged value could otherwise ask for up to
        // 4 GB. Comparing with the whole frame is rough, since the headers take part of it; the
        // exact shortage shows up when the bytes are read.
        if (in.Ok() && size > frame.fields.size()) {
            error = "file reply: " + std::to_string(size) + " bytes claimed, fewer sent";
            return false;
        }
        if (in.Ok()) {
            reply.data.resize(size);
            in.Bytes(reply.data.data(), size);
        }
        break;
    }
    // Kinds that are not replies, such as requests, end here too.
    default:
        error = "reply of unknown kind " + std::to_string(unsigned(frame.kind)) + " (request " +
                std::to_string(frame.requestId) + ")";
        return false;
    }
    // Catches both a frame that ran out and one with bytes left over. Ok() tells them apart in the
    // message: still true means there were extra bytes.
    if (!in.Done()) {
        error = "reply of kind " + std::to_string(unsigned(frame.kind)) + " (request " + std::to_string(frame.requestId) +
                "): fields " + (in.Ok() ? "longer than its kind holds" : "cut short or a text too long");
        return false;
    }
    out = std::move(reply);
    return true;
}

} // namespace OnlineKit
