// The request that says which resource of a type is wanted: key values sorted by name,
// the requests of the components it is built from, and optional typed custom settings.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

namespace ResourceManagement {

class CockpitConfigParam;
class MenuWorldSettingParam;
class PilotConfigParam;
class VehicleConfigParam;

// Typed settings that do not fit in text (a participant's car customisation). Copies of a
// request get their own clone.
class CustomParamBase {
public:
    virtual CustomParamBase* Clone() const = 0;
    virtual ~CustomParamBase() = default;
};

class ResourceParams {
public:
    using Value = ZUN::TFixedStringA<257>;

    struct KeyParam {
        ZUN::CObjectId key;
        Value value;
    };
    struct SubRequest {
        SubRequest() = default;
        SubRequest(const SubRequest& other);
        SubRequest& operator=(const SubRequest& other);
        SubRequest(SubRequest&&) noexcept = default;
        SubRequest& operator=(SubRequest&&) noexcept = default;

        ZUN::CObjectId resourceId; // the empty id: the manager makes it from type and request
        ZUN::CObjectId typeId;
        std::unique_ptr<ResourceParams> request; // null only after a failed allocation
    };

    ResourceParams() = default;
    ResourceParams(const ResourceParams& other);
    ResourceParams& operator=(const ResourceParams& other) { return Assign(other); }
    ~ResourceParams() { Clear(); }

    ResourceParams& Assign(const ResourceParams& other);
    void Clear();

    // Inserts the value under the key, or replaces the value already held for it.
    KeyParam& AddParam(const ZUN::CObjectId& key, std::string_view value);
    // The value held for the key; a shared empty text when there is none.
    const Value& GetParam(const ZUN::CObjectId& key) const;
    void AddSubRequest(const ZUN::CObjectId& typeId, const ResourceParams& request, const ZUN::CObjectId& resourceId);

    size_t GetParamCount() const { return m_params.size(); }
    const KeyParam& GetParamAt(size_t index) const { return m_params[index]; }
    size_t GetSubRequestCount() const { return m_subRequests.size(); }
    const SubRequest& GetSubRequestAt(size_t index) const { return m_subRequests[index]; }
    // The id the sub-request's resource resolved to (the set manager fills it in).
    void SetSubRequestResourceId(size_t index, const ZUN::CObjectId& id)
    {
        if (index < m_subRequests.size()) m_subRequests[index].resourceId = id;
    }

    const CustomParamBase* GetCustomParam() const { return m_pCustom.get(); }
    // Takes ownership.
    void SetCustomParam(CustomParamBase* custom) { m_pCustom.reset(custom); }
    // Store a copy of the settings; without memory for it the request has none.
    void SetCustomParam(const VehicleConfigParam& custom);
    void SetCustomParam(const PilotConfigParam& custom);
    void SetCustomParam(const CockpitConfigParam& custom);
    void SetCustomParam(const MenuWorldSettingParam& custom);

private:
    size_t LowerBound(const ZUN::CObjectId& key) const;

    std::vector<KeyParam> m_params;
    std::vector<SubRequest> m_subRequests;
    std::unique_ptr<CustomParamBase> m_pCustom;
};

} // namespace ResourceManagement
