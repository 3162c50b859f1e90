// What a page browsing stored content hears from its session; every call comes on the main
// thread during the content browser's frame update or a page request.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class ContentItem;

class IBrowserUser {
public:
    virtual ~IBrowserUser() = default;
    virtual void OnSessionClosed() {}
    // The source changed: every item the page held is gone and a new count follows.
    virtual void OnContentReset() {}
    virtual void OnOperationFinished(uint64_t operationId, const ZUN::CObjectId& result) = 0;
    virtual void OnOperationStarted(uint64_t /*operationId*/) {}
    // The session keeps the item; the page may look at it until it is removed.
    virtual void OnItemCreated(int32_t /*index*/, ContentItem* /*item*/) {}
    virtual void OnItemReleased(int32_t /*index*/) {}
    virtual void OnItemReady(int32_t /*index*/) {}
    // The buffer lives only during the call: the page copies what it needs.
    virtual void OnItemData(int32_t /*index*/, const void* /*buffer*/, uint64_t /*byteCount*/) {}
    virtual void OnItemProgress(int32_t /*index*/, int32_t /*value*/) {}
    virtual void OnItemRemoved(int32_t /*index*/) {}
};
