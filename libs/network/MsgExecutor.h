// What turns a received payload into the argument of a receiver's member function: nothing,
// the sender's id, a bit stream over the payload, or a payload record read from it.
#pragma once
#include <cstdint>

#include "libs/network/BitStream.h"
#include "libs/network/MessageDispatcher.h"

namespace NET {

class IMsgExecutor {
public:
    // payload: the bytes after the id byte; sender: the sending player's 64-bit id.
    virtual void Execute(uint8_t id, const uint8_t* payload, uint32_t size, uint64_t sender) = 0;
    virtual ~IMsgExecutor() = default;
    // The dispatcher that counts what this executor refuses.
    void SetDispatcher(MessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }

protected:
    void CountRefused()
    {
        if (m_pDispatcher) m_pDispatcher->CountRefused();
    }

private:
    MessageDispatcher* m_pDispatcher = nullptr;
};

// A payload record: written after the id byte, read back from the bytes after it. Read
// answers false for a payload that is short or out of range; the record is then not used.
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

// Binding kinds: 0 nothing, 1 the sender's id, 2 a stream over the payload and the sender's
// id, 7 the payload record read from it and the sender's id.
template <typename R, typename P = NullSerializer>
class MsgExecutor : public IMsgExecutor {
public:
    using Handler0 = void (R::*)();
    using Handler1 = void (R::*)(uint64_t);
    using Handler2 = void (R::*)(BitStream&, uint64_t);
    using Handler7 = void (R::*)(P*, uint64_t);

    MsgExecutor(R* receiver, Handler0 h) : m_pReceiver(receiver), m_iKind(0), m_h0(h) {}
    MsgExecutor(R* receiver, Handler1 h) : m_pReceiver(receiver), m_iKind(1), m_h1(h) {}
    MsgExecutor(R* receiver, Handler2 h) : m_pReceiver(receiver), m_iKind(2), m_h2(h) {}
    MsgExecutor(R* receiver, Handler7 h) : m_pReceiver(receiver), m_iKind(7), m_h7(h) {}

    int GetKind() const { return m_iKind; }

    void Execute(uint8_t, const uint8_t* payload, uint32_t size, uint64_t sender) override
    {
        switch (m_iKind) {
        case 0: (m_pReceiver->*m_h0)(); break;
        case 1: (m_pReceiver->*m_h1)(sender); break;
        case 2: {
            BitStream s = BitStream::BitStreamOnBuffer(payload, size);
            (m_pReceiver->*m_h2)(s, sender);
            break;
        }
        default: {
            BitStream s = BitStream::BitStreamOnBuffer(payload, size);
            P record;
            if (!record.Read(s) || s.ReadFailed()) {
                CountRefused();
                return;
            }
            (m_pReceiver->*m_h7)(&record, sender);
            break;
        }
        }
    }

private:
    R* m_pReceiver;
    int m_iKind;
    Handler0 m_h0 = nullptr;
    Handler1 m_h1 = nullptr;
    Handler2 m_h2 = nullptr;
    Handler7 m_h7 = nullptr;
};

} // namespace NET
