// Executors: what turns a received payload into the argument of one receiver's handler.
// `MsgExecutor` reads a payload record through a bit stream (or hands over the stream, the
// sender or nothing); `CastMsgExecutor` reads a fixed record whose byte layout starts at the
// message's id byte.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/network/base/BitStream.h"
#include "libs/network/match/NetPlayerBase.h"

namespace NET {

class MessageDispatcher;

class IMsgExecutor {
public:
    // payload: the bytes after the id byte, size of them; sender may be none.
    virtual void Execute(uint8_t id, const uint8_t* payload, uint32_t size, CNetPlayerBase* sender) = 0;
    virtual ~IMsgExecutor() = default;
    // The dispatcher that filed this executor counts what it refuses.
    void SetDispatcher(MessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }

protected:
    void CountRefused();

private:
    MessageDispatcher* m_pDispatcher = nullptr;
};

// A payload that writes and reads itself through a bit stream. Read answers false for a
// payload that is short or out of range; the record is then not handed on.
class SerializableInterface {
public:
    virtual ~SerializableInterface() = default;
    virtual void Write(BitStream& stream) const = 0;
    virtual bool Read(BitStream& stream) = 0;
};

// The empty payload.
class NullSerializer : public SerializableInterface {
public:
    void Write(BitStream&) const override {}
    bool Read(BitStream&) override { return true; }
};

inline uint64_t SenderId(const CNetPlayerBase* sender) { return sender ? sender->GetId() : 0; }

template <class R, class P>
class MsgExecutor : public IMsgExecutor {
public:
    // The binding kinds: what the handler receives.
    enum Kind : uint8_t {
        kNothing = 0,
        kSender = 1,
        kStream = 2,
        kPayload = 6,
        kPayloadAndSender = 7,
    };

    static std::unique_ptr<IMsgExecutor> Make(R* receiver, void (R::*handler)())
    {
        auto e = std::unique_ptr<MsgExecutor>(new MsgExecutor(receiver, kNothing));
        e->m_pfnNothing = handler;
        return e;
    }
    static std::unique_ptr<IMsgExecutor> Make(R* receiver, void (R::*handler)(uint64_t))
    {
        auto e = std::unique_ptr<MsgExecutor>(new MsgExecutor(receiver, kSender));
        e->m_pfnSender = handler;
        return e;
    }
    static std::unique_ptr<IMsgExecutor> Make(R* receiver, void (R::*handler)(BitStream&, uint64_t))
    {
        auto e = std::unique_ptr<MsgExecutor>(new MsgExecutor(receiver, kStream));
        e->m_pfnStream = handler;
        return e;
    }
    static std::unique_ptr<IMsgExecutor> Make(R* receiver, void (R::*handler)(P*))
    {
        auto e = std::unique_ptr<MsgExecutor>(new MsgExecutor(receiver, kPayload));
        e->m_pfnPayload = handler;
        return e;
    }
    static std::unique_ptr<IMsgExecutor> Make(R* receiver, void (R::*handler)(P*, uint64_t))
    {
        auto e = std::unique_ptr<MsgExecutor>(new MsgExecutor(receiver, kPayloadAndSender));
        e->m_pfnPayloadAndSender = handler;
        return e;
    }

    void Execute(uint8_t, const uint8_t* payload, uint32_t size, CNetPlayerBase* sender) override
    {
        switch (m_eKind) {
        case kNothing: (m_pReceiver->*m_pfnNothing)(); break;
        case kSender: (m_pReceiver->*m_pfnSender)(SenderId(sender)); break;
        case kStream: {
            BitStream stream = BitStream::BitStreamOnBuffer(payload, size);
            (m_pReceiver->*m_pfnStream)(stream, SenderId(sender));
            break;
        }
        case kPayload:
        case kPayloadAndSender: {
            P record{};
            BitStream stream = BitStream::BitStreamOnBuffer(payload, size);
            if (!record.Read(stream) || stream.ReadFailed()) {
                CountRefused();
                return;
            }
            if (m_eKind == kPayload)
                (m_pReceiver->*m_pfnPayload)(&record);
            else
                (m_pReceiver->*m_pfnPayloadAndSender)(&record, SenderId(sender));
            break;
        }
        }
    }

    Kind GetKind() const { return m_eKind; }

private:
    MsgExecutor(R* receiver, Kind kind) : m_pReceiver(receiver), m_eKind(kind) {}

    R* m_pReceiver;
    Kind m_eKind;
    void (R::*m_pfnNothing)() = nullptr;
    void (R::*m_pfnSender)(uint64_t) = nullptr;
    void (R::*m_pfnStream)(BitStream&, uint64_t) = nullptr;
    void (R::*m_pfnPayload)(P*) = nullptr;
    void (R::*m_pfnPayloadAndSender)(P*, uint64_t) = nullptr;
};

// S is a fixed record: `S::kSize` bytes from the id byte on, read by `S::Read` (stream)
// starting at the id byte. A message shorter than the record is dropped and counted refused.
template <class R, class S>
class CastMsgExecutor : public IMsgExecutor {
public:
    enum Kind : uint8_t {
        kRecordAndSender = 4,
        kRecord = 5,
    };

    static std::unique_ptr<IMsgExecutor> Make(R* receiver, void (R::*handler)(const S*, uint64_t))
    {
        auto e = std::unique_ptr<CastMsgExecutor>(new CastMsgExecutor(receiver, kRecordAndSender));
        e->m_pfnRecordAndSender = handler;
        return e;
    }
    static std::unique_ptr<IMsgExecutor> Make(R* receiver, void (R::*handler)(const S*))
    {
        auto e = std::unique_ptr<CastMsgExecutor>(new CastMsgExecutor(receiver, kRecord));
        e->m_pfnRecord = handler;
        return e;
    }

    void Execute(uint8_t, const uint8_t* payload, uint32_t size, CNetPlayerBase* sender) override
    {
        if (uint64_t(size) + 1 < S::kSize) {
            CountRefused();
            return;
        }
        S record{};
        BitStream stream = BitStream::BitStreamOnBuffer(payload - 1, S::kSize);
        record.Read(stream);
        if (m_eKind == kRecord)
            (m_pReceiver->*m_pfnRecord)(&record);
        else
            (m_pReceiver->*m_pfnRecordAndSender)(&record, SenderId(sender));
    }

    Kind GetKind() const { return m_eKind; }

private:
    CastMsgExecutor(R* receiver, Kind kind) : m_pReceiver(receiver), m_eKind(kind) {}

    R* m_pReceiver;
    Kind m_eKind;
    void (R::*m_pfnRecord)(const S*) = nullptr;
    void (R::*m_pfnRecordAndSender)(const S*, uint64_t) = nullptr;
};

} // namespace NET
