// The one receiver of every session and race message: for each message id (64 and up) the
// listener that registered it first, and the executor that turns the payload into the
// argument of that listener's handler.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

namespace NET {

class BitStream;
class CNetPlayerBase;
class IMsgExecutor;
class MessageListener;

class MessageDispatcher {
public:
    // The process's dispatcher, made on first use and kept to the program's end.
    static MessageDispatcher& Instance();

    // A dispatcher of its own (a test that runs two machines in one process gives each one).
    MessageDispatcher() = default;
    ~MessageDispatcher();
    MessageDispatcher(const MessageDispatcher&) = delete;
    MessageDispatcher& operator=(const MessageDispatcher&) = delete;

    // Files the executor (may be none) for the id on behalf of the listener; an id already
    // filed, by anyone, keeps its first registration and the call answers false. The
    // executor counts what it refuses on this dispatcher.
    bool Register(uint8_t id, MessageListener* listener, std::unique_ptr<IMsgExecutor> executor);
    // Drops every registration of the listener, with its executors.
    void UnregisterListener(const MessageListener* listener);
    // One whole received message: its first byte is the id, the rest its payload. Nothing
    // happens for an empty message or an id nobody filed.
    void Dispatch(const uint8_t* message, uint32_t length, CNetPlayerBase* sender);
    // The message that starts at the stream's read position (rounded up to a byte) and runs
    // to the stream's end.
    void Dispatch(BitStream& stream, CNetPlayerBase* sender);
    // Deletes every executor and empties the table.
    void Clear();

    bool IsRegistered(uint8_t id) const { return m_aRegistrations.count(id) != 0; }
    const MessageListener* GetListener(uint8_t id) const;
    size_t GetRegistrationCount() const { return m_aRegistrations.size(); }
    // When the id was filed, counted over the dispatcher's life (0: not filed).
    uint32_t GetRegistrationSerial(uint8_t id) const;

    // Messages an executor refused: a payload shorter than the record it carries, or one
    // that does not read whole or in range.
    uint32_t GetRefusedCount() const { return m_uiRefused; }
    void CountRefused() { ++m_uiRefused; }

private:
    struct Registration {
        MessageListener* listener = nullptr;
        std::unique_ptr<IMsgExecutor> executor;
        uint32_t serial = 0;
    };
    std::map<uint8_t, Registration> m_aRegistrations;
    uint32_t m_uiRefused = 0;
    uint32_t m_uiSerial = 0;
};

} // namespace NET
