// The game's slot list as the save flows drive it: the flow hands it the listed items, shows
// it for a package, reads the player's answer and closes it. The game's save module
// implements it; the selection step of a flow is its only caller.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

namespace SaveSystem {

class SelectableList;
class SelectableObj;

class IItemSelectionUI {
public:
    class IItemSelectionResponse {
    public:
        virtual ~IItemSelectionResponse() = default;
        // "WAITING_RESPONSE", "ITEMSELECTED_RESPONSE", "BACK_RESPONSE", "CLOSING_RESPONSE" or
        // "CLOSED_RESPONSE".
        virtual ZUN::CObjectId GetResponse() const = 0;
        // The chosen item; null for the new-instance row.
        virtual SelectableObj* GetSelectedItem() const = 0;
    };
    class IItemSelectionUIOptions {
    public:
        virtual ~IItemSelectionUIOptions() = default;
        virtual void SetOption(const ZUN::CObjectId& name, bool value) = 0;
        virtual void SetOption(const ZUN::CObjectId& name, int32_t value) = 0;
        // A copy of the option's value; the empty value when it was never set.
        virtual ZUN::GVariant GetOption(const ZUN::CObjectId& name) const = 0;
    };

    virtual ~IItemSelectionUI() = default;
    virtual IItemSelectionResponse* CreateResponse() = 0;
    virtual IItemSelectionUIOptions* CreateOptions() = 0;
    // Both release and null the caller's pointer.
    virtual void DestroyResponse(IItemSelectionResponse*& response) = 0;
    virtual void DestroyOptions(IItemSelectionUIOptions*& options) = 0;
    virtual bool SetItemList(SelectableList* list) = 0;
    virtual void ShowBusy() = 0;
    virtual void ShowReady() = 0;
    virtual bool UpdateItems() = 0;
    // False (the response untouched) when the package has no page or the page cannot open.
    virtual bool Show(const ZUN::CObjectId& packageId, IItemSelectionResponse* response,
                      IItemSelectionUIOptions* options) = 0;
    // False when no page is open: the response then hears nothing more.
    virtual bool Close(bool error) = 0;
    virtual void ReleaseResponse() = 0;
};

} // namespace SaveSystem
