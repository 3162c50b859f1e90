// What a browsing operation tells the session that runs it.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/genericlib/ObjectId.h"

class ContentItem;

class IBrowserOperationCommunication {
public:
    virtual ~IBrowserOperationCommunication() = default;
    // The operation may be destroyed during this call: its caller touches it no more.
    virtual void OnOperationFinished(uint64_t operationId, const ZUN::CObjectId& result) = 0;
    // The item is handed over; one the session does not keep is deleted with the pointer.
    virtual void OnItemCreated(uint64_t operationId, int32_t index, std::unique_ptr<ContentItem> item) = 0;
    virtual void OnItemRemoved(int32_t index) = 0;
    virtual void OnItemLoaded(int32_t index) = 0;
    virtual void OnItemData(int32_t index, const void* buffer, uint64_t byteCount) = 0;
    virtual void OnItemProgress(int32_t index, int32_t value) = 0;
};
