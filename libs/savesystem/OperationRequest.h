// One request of the save core: which package, which kind of work, which instance and slot,
// the targets of its files, and what comes back (the size written, the count).
//
// Until the save layer records bindings, callers bind their objects after preparing:
//   core.PrepareRequest(request, packageId, OperationRequest::kSave, nullptr, 2, "", slot);
//   SaveSystem::MetadataTargetBinder binder;
//   binder.BindObject(&careerHeader);
//   request.Bind(ZUN::CObjectId("Header"), binder);
//   core.Run(request, true); // then poll status.GetStatus() until it is final
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/ElementTarget.h"
#include "libs/savesystem/TextDeviceTarget.h"

namespace SaveSystem {

class BaseTargetBinder;
class EnumerationTemplate;
class OperationStatus;
class SelectableList;

// Limits of a load or a listing.
struct RequestFilter {
    std::vector<ZUN::CObjectId> files;   // only these save files (empty: all)
    std::vector<std::string> names;      // a listing of exactly these instances (empty: the window)
    int32_t firstInstance = -1;          // the window of listed instances: from (-1: the start)
    int32_t endInstance = -1;            // up to, excluded (-1: the last)
};

class OperationRequest {
public:
    enum Kind : int32_t {
        kNone = -1,
        kCheckSpace = 0,
        kSave = 1,
        kLoad = 2,
        kDelete = 3,
        kEnumerate = 4,
        kCount = 5,
        kPlatformList = 6,
        kCheck = 7,
    };
    enum Mode : int32_t { kModeNone = -1, kModeFillRegistry = 0, kModeClearRegistry = 1 };
    static constexpr size_t kMaxName = 31;

    explicit OperationRequest(OperationStatus* status = nullptr) : m_pStatus(status) {}
    virtual ~OperationRequest() = default;
    OperationRequest(const OperationRequest&) = delete;
    OperationRequest& operator=(const OperationRequest&) = delete;

    // Every field back to its first value; targets not yet handed over are deleted.
    void Reset();
    // Binds the target of one save file (or "CustomName" / "CustomDescription") of the
    // prepared request; false when the file has no target or the binder does not fit it.
    bool Bind(const ZUN::CObjectId& fileId, BaseTargetBinder& binder);
    ElementTarget* FindTarget(const ZUN::CObjectId& fileId) const;

    // (size + 1023) / 1024, what the space dialogs show.
    uint64_t GetRequiredKB() const { return (m_uiSize + 1023) / 1024; }

    ZUN::CObjectId m_packageId;
    OperationStatus* m_pStatus = nullptr;
    int32_t m_iMode = kModeNone;
    int32_t m_iKind = kNone;
    const RequestFilter* m_pFilter = nullptr;
    std::string m_instanceName;
    uint64_t m_uiSize = 0;
    int32_t m_iCountedInstances = 0;
    int32_t m_iSlot = -1;
    int32_t m_iFileMask = 2;
    EnumerationTemplate* m_pTemplate = nullptr;
    SelectableList* m_pItemList = nullptr;
    // Taken by the package instance when the request runs.
    std::vector<std::unique_ptr<ElementTarget>> m_targets;
    std::map<ZUN::CObjectId, std::unique_ptr<TextDeviceTarget>> m_specialTargets;
    // The "Contains" kind of each targeted file, which a binder must accept.
    std::map<ZUN::CObjectId, int32_t> m_contents;
};

} // namespace SaveSystem
