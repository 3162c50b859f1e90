// Where the program's questions to the player go: a dialog named by id, the answers the
// caller accepts, named parameters for its texts, and the caller's response object that the
// dispatcher fills in later. Posting returns a request id (-1 when nothing was posted).
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

class IMessageDispatcher {
public:
    static constexpr uint64_t kNoRequest = ~uint64_t(0);

    class IMessageResponse {
    public:
        virtual ~IMessageResponse() = default;
        virtual void SetResponse(const ZUN::CObjectId& id, const ZUN::GVariant& value) = 0;
        virtual ZUN::CObjectId GetResponseId() const = 0;
        virtual ZUN::GVariant GetResponseValue() const = 0;
        virtual void Reset() = 0;
    };
    class IMessageParams {
    public:
        virtual ~IMessageParams() = default;
    };
    class IExpectedResponses {
    public:
        virtual ~IExpectedResponses() = default;
        virtual size_t Count() const = 0;
        virtual const ZUN::CObjectId& Get(size_t index) const = 0;
    };

    virtual ~IMessageDispatcher() = default;
    // Sets the response to "WAITING_RESPONSE" and returns the request's id.
    virtual uint64_t PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response,
                                 const IExpectedResponses* expected, const IMessageParams* params,
                                 uint32_t flags) = 0;
    virtual uint64_t ShowMessageWithResponses(const ZUN::CObjectId& dialog, IMessageResponse* response,
                                              const IExpectedResponses* expected, uint32_t flags) = 0;
    // Withdraws or closes an earlier request.
    virtual void CloseMessage(uint64_t request, IMessageResponse* response, bool now) = 0;
};

// The program's dispatcher (the dialog manager once it stands); null before one is installed.
IMessageDispatcher* GetMessageDispatcher();
void SetMessageDispatcher(IMessageDispatcher* dispatcher);
