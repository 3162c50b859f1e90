// The result of a listing: the worker commits items to the pending list while the listing
// runs, publishing moves them to the list the interface reads each frame.
#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "libs/savesystem/SelectableObj.h"

namespace SaveSystem {

class SelectableList {
public:
    void Begin(size_t expected);
    // A finished item joins the pending list (the listing's thread).
    void Commit(std::unique_ptr<SelectableObj> item);
    // Moves every pending item, in order, to the end of the published list (while in progress).
    void Publish();
    // Publishes, then ends the listing.
    void End();
    bool IsInProgress() const;
    size_t GetPublishedCount() const;
    // Reads a published item in place (null out of range); the list keeps it.
    const SelectableObj* PeekPublished(size_t index) const;
    // Removes the published item and hands it over; null when the index is out of range.
    std::unique_ptr<SelectableObj> Take(size_t index);

private:
    mutable std::recursive_mutex m_listLock;
    mutable std::recursive_mutex m_publishLock;
    bool m_bInProgress = false;
    std::vector<std::unique_ptr<SelectableObj>> m_pending;
    std::vector<std::unique_ptr<SelectableObj>> m_published;
};

} // namespace SaveSystem
