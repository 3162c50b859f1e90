// The caller's side of one save operation: what it asks of the flow (a window of instances,
// a slot, filters, a list to fill), how it asks the running step to stop, and the result it
// polls. The caller owns the handle and keeps it alive until the flow it started has ended
// (the result is no longer 0). Subscribers attach before the flow starts: they are told of
// each core request's end on the thread that ran it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/savesystem/CoreOperationEndEvent.h"
#include "libs/savesystem/EResult.h"

namespace SaveSystem {

class SelectableList;

class OperationHandle : public PublisherHelper<CoreOperationEndEvent> {
public:
    OperationHandle() : PublisherHelper<CoreOperationEndEvent>(kDefaultReserve) {}

    // Every field back to its first value (the subscribers stay).
    void Reset();
    EResult GetResult() const { return m_eResult; }
    // Tells every subscriber that a core request ended with `status`.
    void NotifyOperationEnd(EResult status);

    // Set by the caller to ask the running step to stop; cleared when a step accepts.
    uint8_t m_bCancelRequested = 0;
    // Written by the count step.
    int32_t m_iCountedInstances = 0;
    // The window of registered instances a listing reads: from (-1: the start) up to, not
    // including, the end (-1: the last).
    int32_t m_iFirstInstance = -1;
    int32_t m_iEndInstance = -1;
    // The slot to work on when the instance is named by slot (multi-slot packages).
    int32_t m_iInstanceSlot = -1;
    // -1 until an operation starts; written on the main thread only.
    EResult m_eResult = kResultIdle;
    // The list a listing fills; null when none.
    SelectableList* m_pItemList = nullptr;
    // Only these files of the package are loaded or listed (null: all).
    const std::vector<ZUN::CObjectId>* m_pFileFilter = nullptr;
    // A listing reads exactly these instances instead of the window (null: none).
    const std::vector<std::string>* m_pNameFilter = nullptr;
};

} // namespace SaveSystem
