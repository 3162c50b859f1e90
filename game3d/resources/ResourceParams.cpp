/*
 * Stores a request as key values sorted by id, plus nested requests and optional custom settings,
 * and copies all three deeply. AddParam and GetParam share LowerBound, so the sort order must hold
 * after every insertion. Copying recurses: Assign copies the sub-requests, whose copy constructor
 * calls CopyRequest, which copies a whole request again.
 */
#include "game3d/resources/ResourceParams.h"

#include "game3d/resources/CockpitConfigParam.h"
#include "game3d/resources/MenuWorldSettingParam.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/VehicleConfigParam.h"

#include <new>

namespace ResourceManagement {

namespace {

const ResourceParams::Value& EmptyValue()
{
    // Built on first use and kept for the whole run, so GetParam can return a reference even when
    // the key is absent.
    static const ResourceParams::Value kEmpty;
    return kEmpty;
}

std::unique_ptr<ResourceParams> CopyRequest(const ResourceParams* source)
{
    if (!source) return nullptr;
    return std::unique_ptr<ResourceParams>(new (std::nothrow) ResourceParams(*source));
}

} // namespace

ResourceParams::SubRequest::SubRequest(const SubRequest& other)
    : resourceId(other.resourceId), typeId(other.typeId), request(CopyRequest(other.request.get()))
{
}

ResourceParams::SubRequest& ResourceParams::SubRequest::operator=(const SubRequest& other)
{
    if (this != &other) {
        resourceId = other.resourceId;
        typeId = other.typeId;
        // The new copy is complete before the old request is freed.
        request = CopyRequest(other.request.get());
    }
    return *this;
}

ResourceParams::ResourceParams(const ResourceParams& other) { Assign(other); }

ResourceParams& ResourceParams::Assign(const ResourceParams& other)
{
    if (this == &other) return *this;
    m_params = other.m_params;
    m_subRequests = other.m_subRequests;
    // Clone makes an object of the same kind without this code knowing which.
    m_pCustom.reset(other.m_pCustom ? other.m_pCustom->Clone() : nullptr);
    return *this;
}

void ResourceParams::Clear()
{
    m_pCustom.reset();
    // Swapping with an empty vector also gives back the memory, which clear would keep.
    std::vector<SubRequest>().swap(m_subRequests);
    std::vector<KeyParam>().swap(m_params);
}

size_t ResourceParams::LowerBound(const ZUN::CObjectId& key) const
{
    // Finds the first entry not less than the key. With three entries and a key equal to the last,
    // lo goes 0 to 2, then hi drops to 2 and the result is 2; a key above all gives 3, the size,
    // hence the bounds test in both callers.
    size_t lo = 0;
    size_t hi = m_params.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (m_params[mid].key.IsLess(key)) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

ResourceParams::KeyParam& ResourceParams::AddParam(const ZUN::CObjectId& key, std::string_view value)
{
    size_t at = LowerBound(key);
    if (at < m_params.size() && m_params[at].key.IsEqual(key)) {
        m_params[at].value = value;
        return m_params[at];
    }
    KeyParam entry;
    entry.key.Assign(key);
    entry.value = value;
    // Inserting at the lower bound keeps the order. The returned reference lasts until the next
    // insertion.
    return *m_params.insert(m_params.begin() + ptrdiff_t(at), entry);
}

const ResourceParams::Value& ResourceParams::GetParam(const ZUN::CObjectId& key) const
{
    size_t at = LowerBound(key);
    if (at < m_params.size() && m_params[at].key.IsEqual(key)) return m_params[at].value;
    return EmptyValue();
}

void ResourceParams::AddSubRequest(const ZUN::CObjectId& typeId, const ResourceParams& request,
                                   const ZUN::CObjectId& resourceId)
{
    SubRequest entry;
    entry.typeId = typeId;
    entry.resourceId = resourceId;
    // Copied before the list grows, so a request may be added to itself.
    entry.request = CopyRequest(&request);
    m_subRequests.push_back(std::move(entry));
}

void ResourceParams::SetCustomParam(const VehicleConfigParam& custom)
{
    // The old settings are freed before Clone runs, so custom must not be the object held here.
    m_pCustom.reset();
    m_pCustom.reset(custom.Clone());
}

void ResourceParams::SetCustomParam(const PilotConfigParam& custom)
{
    m_pCustom.reset();
    m_pCustom.reset(custom.Clone());
}

void ResourceParams::SetCustomParam(const CockpitConfigParam& custom)
{
    m_pCustom.reset();
    m_pCustom.reset(custom.Clone());
}

void ResourceParams::SetCustomParam(const MenuWorldSettingParam& custom)
{
    m_pCustom.reset();
    m_pCustom.reset(custom.Clone());
}

} // namespace ResourceManagement
