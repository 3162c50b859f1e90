#include "platform/render/TextureConversion.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace ZUN {

namespace {

// Per texture, by the serial no other texture of the process shares (so a texture freed
// and another made at its address do not meet).
struct TextureRecord {
    int32_t state = 0;
    uint32_t status = 0;
    const CRenderDevice* pendingOn = nullptr;
    // The pending conversion's textures (a reference on each until it is written).
    ITexture* source = nullptr;
    ITexture* target = nullptr;
};

struct ConversionTable {
    std::mutex lock;
    std::unordered_map<uint32_t, TextureRecord> records;
    size_t started = 0;
};

ConversionTable& Table()
{
    static ConversionTable table;
    return table;
}

} // namespace

bool CTextureConversion::ConvertTexture(CRenderDevice* device, const ITexture* source, const ITexture* target)
{
    if (!device || !source || !target || source == target || !source->IsCreated() || !target->IsCreated())
        return false;
    ITexture* from = const_cast<ITexture*>(source);
    ITexture* into = const_cast<ITexture*>(target);
    ObjectRef::AddRef(from);
    ObjectRef::AddRef(into);
    ITexture* replaced[2] = {};
    {
        ConversionTable& t = Table();
        std::lock_guard<std::mutex> guard(t.lock);
        TextureRecord& r = t.records[target->GetSerial()];
        // A second request before the first was written: the newer source is converted.
        replaced[0] = r.source;
        replaced[1] = r.target;
        r.source = from;
        r.target = into;
        r.status |= kStatusConversionPending;
        r.pendingOn = device;
        ++t.started;
    }
    ObjectRef::Release(replaced[0]);
    ObjectRef::Release(replaced[1]);
    return true;
}

size_t CTextureConversion::CompleteConversions(const CRenderDevice* device)
{
    // Taken from the table first: the backend's copies and the references' release run
    // without the table's lock.
    std::vector<std::pair<ITexture*, ITexture*>> written;
    {
        ConversionTable& t = Table();
        std::lock_guard<std::mutex> guard(t.lock);
        for (auto& [serial, r] : t.records) {
            if (r.pendingOn != device || !(r.status & kStatusConversionPending)) continue;
            r.status &= ~kStatusConversionPending;
            r.state = kStateConverted;
            r.pendingOn = nullptr;
            written.emplace_back(r.source, r.target);
            r.source = nullptr;
            r.target = nullptr;
        }
    }
    // A device with a drawing backend copies on the GPU; one that only records has nothing
    // to copy (its painting is laid into the target on the processor).
    IRenderBackend* backend = device ? device->GetBackend() : nullptr;
    for (auto& [source, target] : written) {
        if (backend && source && target) backend->ConvertTexture(*source, *target);
        ObjectRef::Release(source);
        ObjectRef::Release(target);
    }
    return written.size();
}

size_t CTextureConversion::GetPendingCount(const CRenderDevice* device)
{
    ConversionTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    size_t pending = 0;
    for (const auto& [serial, r] : t.records)
        if (r.pendingOn == device && (r.status & kStatusConversionPending)) ++pending;
    return pending;
}

size_t CTextureConversion::GetStartedCount()
{
    ConversionTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.started;
}

int32_t CTextureConversion::GetEngineState(const ITexture* texture)
{
    if (!texture) return 0;
    ConversionTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.records.find(texture->GetSerial());
    return it == t.records.end() ? 0 : it->second.state;
}

void CTextureConversion::SetEngineState(const ITexture* texture, int32_t state)
{
    if (!texture) return;
    ConversionTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.records[texture->GetSerial()].state = state;
}

uint32_t CTextureConversion::GetStatusWord(const ITexture* texture)
{
    if (!texture) return 0;
    ConversionTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.records.find(texture->GetSerial());
    return it == t.records.end() ? 0 : it->second.status;
}

} // namespace ZUN
