#include "libs/gamelib/Overprint3DContainer.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "ui/page/PageLoader.h"
#include "ui/page/ResourceCache.h"
#include "ui/page/ResourceDictionary.h"
#include "ui/render/MT_Renderer.h"

namespace {

// Vertices of one frame's pools: labels over a full field of cars with their gauges.
constexpr uint32_t kPoolSizes[] = {5000, 13000};
constexpr uint32_t kPoolCount = 2;
// The pages are placed in the scene: their vertices carry depth.
constexpr uint32_t kPoolMode = 1;
const char* const kRendererNames[Overprint3DContainer::kPageManagerCount] = {"Overprint3D", "Overprint3DNoZBuffer"};

void AddLine(std::string* error, const std::string& line)
{
    if (!error) return;
    if (!error->empty()) *error += '\n';
    *error += line;
}

} // namespace

Overprint3DContainer::~Overprint3DContainer()
{
    m_poOwner.reset();
    for (int i = kRenderEntryCount - 1; i >= 0; --i) m_aEntries[size_t(i)] = RenderEntry();
    for (int i = kPageManagerCount - 1; i >= 0; --i) m_aManagers[size_t(i)].Clear();
    ReleaseRendering();
}

void Overprint3DContainer::ReleaseRendering()
{
    for (UI::PageManger& m : m_aManagers) m.GetRenderer().Release();
    for (UI::VertexManager& v : m_aVertexManagers) v.Release();
    m_pEngine = nullptr;
}

bool Overprint3DContainer::Setup(ZUN::CEngine* engine, std::string* error)
{
    ReleaseRendering();
    if (!engine) {
        AddLine(error, "the 3D overprint has no engine to draw with");
        return false;
    }
    for (UI::VertexManager& v : m_aVertexManagers)
        if (!v.Initialize(engine, kRendererNames[0], kPoolSizes, kPoolCount, kPoolMode)) {
            ReleaseRendering();
            AddLine(error, "the 3D overprint's vertex pools cannot be made");
            return false;
        }
    for (int i = 0; i < kPageManagerCount; ++i)
        if (!m_aManagers[size_t(i)].GetRenderer().Initialize(engine, kRendererNames[i], kPoolSizes, kPoolCount,
                                                             kPoolMode, m_aVertexManagers.data())) {
            ReleaseRendering();
            AddLine(error, std::string("the 3D overprint's renderer ") + kRendererNames[i] + " cannot be made");
            return false;
        }
    m_pEngine = engine;
    return true;
}

bool Overprint3DContainer::LoadPageList(int manager, const char* fileName, std::string* error)
{
    UI::PageManger* pages = GetPageManager(manager);
    if (!pages) {
        AddLine(error, "no page manager " + std::to_string(manager));
        return false;
    }
    XmlMetadataSerializer loader;
    auto* list = static_cast<UI::PageManger::PageList*>(loader.LoadObject(fileName, UI::PageManger::PageList::GetMetaClass()));
    if (!list) {
        AddLine(error, std::string(fileName ? fileName : "") + ": " +
                           (loader.GetError().empty() ? std::string("not a page list") : loader.GetError()));
        return false;
    }
    bool ok = true;
    for (const UI::PageManger::PageEntry& entry : list->Entries) {
        std::string why;
        UI::Page* page = UI::PageLoader::LoadPage(entry.PageFileName.c_str(), &why);
        if (!page) {
            AddLine(error, why);
            ok = false;
            continue;
        }
        UI::ResourceDictionary* dictionary = nullptr;
        if (!entry.ResourceFile.empty()) {
            dictionary = UI::PageLoader::LoadDictionary(entry.ResourceFile.c_str(), &why);
            if (!dictionary) {
                // Without its dictionary the page's fonts and textures would never be let go.
                AddLine(error, why);
                MemDeleteObject(page);
                ok = false;
                continue;
            }
            // The page's fonts and texture sets come into the cache for as long as it lives
            // (the manager unloads them with it); a page whose resources are not all there
            // is left out.
            if (!UI::ResourceCache::Instance().LoadDictionary(*dictionary, &why)) {
                AddLine(error, std::string(entry.ResourceFile.c_str()) + ": " + why);
                MemDeleteObject(dictionary);
                MemDeleteObject(page);
                ok = false;
                continue;
            }
        }
        page->Initialize(m_pEngine);
        pages->AddPage(page, dictionary);
    }
    UI::PageManger::PageList::GetMetaClass()->GetInstancer()->Destroy(list);
    return ok;
}

bool Overprint3DContainer::IsEntryInUse(int index) const
{
    for (const UI::PageManger& m : m_aManagers)
        if (m.GetCurrentPageIndex() == index) return true;
    return false;
}

void Overprint3DContainer::Update(float dt)
{
    if (m_poOwner) m_poOwner->Update(dt);
    // The entries opened are the ones closed, even when a page moves a manager on meanwhile.
    bool inUse[kRenderEntryCount] = {};
    for (int i = 0; i < kRenderEntryCount; ++i) inUse[i] = m_bActive && IsEntryInUse(i);
    for (int i = 0; i < kRenderEntryCount; ++i)
        if (inUse[i]) m_aEntries[size_t(i)].Begin();
    // Both renderers fill the same frame of the ring: its pool is opened once around them.
    UI::VertexManager* pool = IsSetUp() ? &m_aVertexManagers[m_aManagers[0].GetRenderer().GetFillIndex()] : nullptr;
    if (pool) pool->BeginFrame();
    for (UI::PageManger& m : m_aManagers) m.Render(dt);
    if (pool) pool->EndFrame();
    for (int i = 0; i < kRenderEntryCount; ++i)
        if (inUse[i]) m_aEntries[size_t(i)].End();
}

void Overprint3DContainer::Render(ZUN::CRenderDeviceStateContext* context)
{
    if (!IsSetUp()) return;
    for (UI::PageManger& m : m_aManagers) m.GetRenderer().Render(context, 0, 0);
}

void Overprint3DContainer::PublishObject(const char* name, void* object)
{
    const uint64_t id = ZUN::Hash64(name);
    for (UI::PageManger& m : m_aManagers) m.SetValue(id, UI::PageManger::kValueObject, object);
}
