// Where the program's questions to the player go: a dialog named by id, the answers the
// caller accepts, named parameters for its texts, and the caller's response object that the
// dispatcher fills in later. Posting returns a request id (-1 when nothing was posted, 0 for
// the special dialogs that are not queued).
//
// The interface sits below every library that asks something (the save flows among them);
// the dialog manager implements it above the toolkit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/genericlib/DialogResponseListener.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

class IMessageDispatcher {
public:
    static constexpr uint64_t kNoRequest = ~uint64_t(0);

    // The asker's answer: a dialog view writes the final answer into it.
    class IMessageResponse : public Widgets::IDialogResponseListener {
    public:
        virtual ZUN::CObjectId GetResponseId() const = 0;
        virtual ZUN::GVariant GetResponseValue() const = 0;
        virtual void Reset() = 0;
    };
    // Named values for a dialog's texts, in name order.
    class IMessageParams {
    public:
        virtual ~IMessageParams() = default;
        // False when the name is there already (or cannot be a name).
        virtual bool Add(const std::string& name, const ZUN::GVariant& value) = 0;
        // The value of that name, or a shared empty value.
        virtual const ZUN::GVariant& Get(const std::string& name) const = 0;
        virtual size_t Count() const = 0;
        virtual const std::string& GetNameAt(size_t index) const = 0;
        virtual const ZUN::GVariant& GetValueAt(size_t index) const = 0;
        virtual void Clear() = 0;
    };
    // The answers the asker acts on, in the order it compares them.
    class IExpectedResponses {
    public:
        virtual ~IExpectedResponses() = default;
        virtual bool Add(const ZUN::CObjectId& id) = 0;
        virtual void Clear() = 0;
        virtual size_t Count() const = 0;
        virtual const ZUN::CObjectId& Get(size_t index) const = 0;
    };

    virtual ~IMessageDispatcher() = default;

    // Objects made by the dispatcher go back to it (null is ignored).
    virtual void Release(IMessageResponse* response) { delete response; }
    virtual void Release(IExpectedResponses* expected) { delete expected; }
    virtual void Release(IMessageParams* params) { delete params; }
    // Null when there is no memory.
    virtual IMessageResponse* CreateAsyncResponse() = 0;
    virtual IExpectedResponses* CreateExpectedResponses() = 0;
    virtual IMessageParams* CreateParams() = 0;

    // Sets the response (when given) to "WAITING_RESPONSE" and returns the request's id.
    virtual uint64_t PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response,
                                 const IExpectedResponses* expected, const IMessageParams* params,
                                 uint32_t option) = 0;
    uint64_t ShowMessage(const ZUN::CObjectId& dialog, uint32_t option)
    {
        return PostMessage(dialog, nullptr, nullptr, nullptr, option);
    }
    uint64_t ShowMessageWithParams(const ZUN::CObjectId& dialog, const IMessageParams* params, uint32_t option)
    {
        return PostMessage(dialog, nullptr, nullptr, params, option);
    }
    virtual uint64_t ShowMessageWithResponses(const ZUN::CObjectId& dialog, IMessageResponse* response,
                                              const IExpectedResponses* expected, uint32_t option)
    {
        return PostMessage(dialog, response, expected, nullptr, option);
    }
    // Withdraws a queued request or closes a shown one; `closing` (when given) hears
    // "CLOSING_RESPONSE" while a shown one goes and "CLOSED_RESPONSE" once it is gone (at
    // once for a request that was only queued, or is no longer there); with `detach` the
    // asker hears nothing more.
    virtual void CloseMessage(uint64_t request, IMessageResponse* closing, bool detach) = 0;
    // Every request withdrawn and every dialog closed; askers hear "CLOSED_RESPONSE".
    virtual void CloseAll() {}
};
