// The process's one table from a typed message's id (its first byte) to the receiver that
// registered it: a received message goes to that receiver's executor, which turns the
// payload into the argument of one of its member functions.
#pragma once
#include <cstdint>

namespace NET {

class BitStream;
class IMsgExecutor;
class MessageListener;

class MessageDispatcher {
public:
    MessageDispatcher() = default;
    // Deletes every executor still registered.
    ~MessageDispatcher();
    MessageDispatcher(const MessageDispatcher&) = delete;
    MessageDispatcher& operator=(const MessageDispatcher&) = delete;

    // The process's dispatcher, made on first use.
    static MessageDispatcher& Instance();

    // The first registration of an id stays: a second one (by any listener) is refused and
    // the offered executor stays the caller's. On success the dispatcher owns the executor
    // (null: the listener's OnUnhandledMessage receives the id).
    bool Register(uint8_t id, MessageListener* listener, IMsgExecutor* executor);
    // Every registration of the listener goes, its executors deleted.
    void UnregisterListener(const MessageListener* listener);
    // The received message (id byte first) from the sender's 64-bit id to its receiver;
    // nothing for an empty message or an unregistered id.
    void Dispatch(const BitStream& message, uint64_t sender);
    void Dispatch(const uint8_t* bytes, uint32_t size, uint64_t sender);
    void Clear();

    bool IsRegistered(uint8_t id) const { return m_aEntries[id].listener != nullptr; }
    const MessageListener* GetListener(uint8_t id) const { return m_aEntries[id].listener; }
    // When the id's registration was made, counted over the dispatcher's life (0: none).
    uint32_t GetRegistrationSerial(uint8_t id) const { return m_aEntries[id].serial; }
    // Messages an executor refused (a payload that did not read whole or in range).
    uint32_t GetRefusedCount() const { return m_uiRefused; }
    void CountRefused() { ++m_uiRefused; }

private:
    struct Entry {
        MessageListener* listener = nullptr;
        IMsgExecutor* executor = nullptr;
        uint32_t serial = 0;
    };
    Entry m_aEntries[256];
    uint32_t m_uiRefused = 0;
    uint32_t m_uiSerial = 0;
};

} // namespace NET
