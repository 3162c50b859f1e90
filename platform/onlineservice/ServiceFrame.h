// The frames the game's online kit and the local online service exchange over one loopback
// TCP connection: {u32 length of what follows, u8 kind, u32 request id, fields}, fields
// little-endian, texts as a u16 byte count and the bytes. Replies carry the id of the
// request they answer; what the service sends unasked carries id 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"

namespace OnlineService {

// What a frame asks or answers. Requests come from the kit, the rest from the service.
enum class FrameKind : uint8_t {
    Availability = 1,     // text game name
    PresenceConnect = 2,  // text nick, text e-mail, text password
    AuthLogin = 3,        // nothing: the connection's account
    PresenceStatus = 4,   // i32 status, text status, text location
    PresenceDisconnect = 5,
    ReportStart = 6,      // u16 game port, key list
    ReportUpdate = 7,     // key list
    ReportStop = 8,
    ListUpdate = 9,       // u32 count, u32 key id each, text filter
    NatCookie = 10,       // u32 address (network order), u16 port, i32 cookie
    UsageReport = 11,     // u32 user id, i32 product id, text version, i32 distribution id
    CompetitionCreate = 12,    // nothing: a new competition session, now the caller's
    CompetitionSetSession = 13, // 40-byte session id: an existing session becomes the caller's
    CompetitionIntention = 14, // u8 authoritative: a connection id in the caller's session
    CompetitionReport = 15,    // a race's report (CompetitionReport.h) for the caller's session
    PresenceCheckUser = 16,    // text nick, text e-mail, text password: is this account good?
    KeepAlive = 17,            // nothing, never answered: a quiet logged-in client is still there
    ReportAddress = 18,        // u32 the host's own address (host order) for its listings to come
    // Record storage (RecordFrame.h has the field lists); each is answered by a RecordReply
    // or a RecordsReply.
    RecordCreate = 20,   // text table, fields
    RecordUpdate = 21,   // text table, i32 record id, fields
    RecordDelete = 22,   // text table, i32 record id
    RecordSearch = 23,   // text table, names, text filter, text sort, i32 offset, i32 maximum,
                         // text target filter, i32 surrounding count, u32 count, i32 owner ids, u8 cache
    RecordOwn = 24,      // text table, names
    RecordSpecific = 25, // text table, u32 count, i32 record ids, names
    RecordCount = 26,    // text table, text filter, u8 cache
    RecordLimit = 27,    // text table
    // The file server: answered by a FileReply.
    FileUpload = 28,     // text file name, text content type, u32 size, the bytes
    FileDownload = 29,   // i32 file id, u32 the most bytes the asker takes

    AvailabilityReply = 65, // i32 answer
    ConnectReply = 66,      // i32 result (0 or the kit's error code), i32 profile id, text ticket
    AuthReply = 67,         // i32 result, certificate bytes, private data bytes
    Done = 68,              // i32 result of a request that only needs an acknowledgement
    ServerAdded = 73,       // one listed host: public and private address, i32 owner's profile id, its keys
    UpdateComplete = 74,    // the list update has named every match
    QueryError = 75,        // text reason
    CompetitionReply = 76,  // i32 result (0 or 1 refused); on 0 the 40-byte id
    PresenceError = 80,     // i32 kit error code, sent unasked
    RecordReply = 81,       // i32 result, i32 first, i32 second (new record id; count; limit and owned)
    RecordsReply = 82,      // i32 result, u32 count, each record's fields
    FileReply = 83,         // text response headers, u32 size, the file's bytes
};

// The most a frame may claim: a longer claim is damage, and closes the connection.
// A whole uploaded file (2 MiB) with its names fits.
constexpr uint32_t kMaxFrameLength = 2u * 1024u * 1024u + 65536u;
// Kind and request id: the least a frame holds after its length.
constexpr uint32_t kFrameHeaderLength = 5;
// Longest text field a frame may carry.
constexpr size_t kMaxTextLength = 4096;
// Most keys one report or list update may name.
constexpr uint32_t kMaxKeys = 256;

constexpr size_t kCertificateSize = 896;
constexpr size_t kPrivateDataSize = 536;
// Competition session and connection ids: 40 characters of [A-Za-z0-9].
constexpr size_t kCompetitionIdSize = 40;

// The answers to an account check (in Done's result): the account is good, or which of its
// three texts is wrong; anything else is a fault of the service.
constexpr int32_t kCheckUserOk = 0;
constexpr int32_t kCheckUserBadEmail = 3585;
constexpr int32_t kCheckUserBadNick = 3586;
constexpr int32_t kCheckUserBadPassword = 3587;

struct Frame {
    FrameKind kind = FrameKind::Done;
    uint32_t requestId = 0;
    std::vector<uint8_t> fields;
};

// Builds one frame's bytes, length first.
class FrameWriter {
public:
    FrameWriter(FrameKind kind, uint32_t requestId);
    FrameWriter& U8(uint8_t v);
    FrameWriter& U16(uint16_t v);
    FrameWriter& U32(uint32_t v);
    FrameWriter& I32(int32_t v);
    FrameWriter& Text(const std::string& text); // cut at kMaxTextLength
    FrameWriter& Bytes(const void* data, size_t size);
    // The finished frame (the writer can be used no further).
    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> m_bytes;
};

// Reads a frame's fields; every read fails (sticky) past the end or on a text too long.
class FieldReader {
public:
    explicit FieldReader(const Frame& frame) : m_reader(frame.fields.data(), frame.fields.size()) {}
    uint8_t U8() { return m_reader.ReadU8(); }
    uint16_t U16() { return m_reader.ReadU16(); }
    uint32_t U32() { return m_reader.ReadU32(); }
    int32_t I32() { return m_reader.ReadI32(); }
    std::string Text();
    bool Bytes(void* out, size_t size) { return m_reader.ReadBytes(out, size); }
    bool Ok() const { return m_reader.Ok(); }
    // Everything read and nothing left over.
    bool Done() const { return m_reader.Ok() && m_reader.Remaining() == 0; }

private:
    ZUN::ByteReader m_reader;
};

// Gathers a byte stream into frames. A length beyond kMaxFrameLength or below the header
// is damage: the assembler stops, says why, and takes nothing more.
class FrameAssembler {
public:
    // The longest frame taken from now on (at most kMaxFrameLength): a frame claiming more
    // damages the stream as soon as its length has come, before its bytes are held.
    void SetMostFrame(uint32_t most) { m_most = most < kMaxFrameLength ? most : kMaxFrameLength; }
    // Appends received bytes.
    void Feed(const uint8_t* data, size_t size);
    // The next whole frame, if one is there.
    bool Next(Frame& out);
    bool Damaged() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // Bytes held that do not yet make a frame.
    size_t Pending() const { return m_bytes.size() - m_start; }

private:
    // Whether the frame at m_start claims a length outside the bounds (the error then set).
    bool CheckHead();

    std::vector<uint8_t> m_bytes;
    uint32_t m_most = kMaxFrameLength;
    size_t m_start = 0;
    uint64_t m_offset = 0; // stream offset of m_start, for the error text
    std::string m_error;
};

} // namespace OnlineService
