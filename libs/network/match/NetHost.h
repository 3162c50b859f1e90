// A match found by a search, as the search manager shows and joins it.
#pragma once
#include <cstdint>

#include "libs/network/base/NetAttribute.h"

namespace NET {

class INetHost {
public:
    virtual ~INetHost() = default;
    virtual int32_t GetMaxPlayers() const = 0;
    virtual int32_t GetFreeSlots() const = 0;
    virtual int32_t GetNumPlayers() const = 0;
    virtual int32_t GetPlayerCount() const = 0;
    // A text attribute borrowing the key's text from the record (the empty text when absent).
    virtual void GetAttribute(NetAttribute& out, const char* key) const = 0;
    // The host's name as wide text; `length` gets the name's length in bytes the first time.
    virtual const char16_t* GetHostName(uint32_t& length) = 0;
    virtual int32_t GetGameType() const = 0;
    virtual bool IsOpenPlaying() const = 0;
    virtual int32_t GetIntValue(const char* key) const = 0;
    virtual uint64_t GetUInt64Value(const char* key) const = 0;
    virtual int32_t GetIntValue2(const char* key) const = 0;
    virtual uint64_t GetHostUid() const = 0;
};

} // namespace NET
