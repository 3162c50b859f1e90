#include "game3d/resources/QEL_GraphicResourceManager.h"

#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"
#include "game3d/graphic_component/dressing/SponsorDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/ResourceWorks.h"
#include "libs/zunutils/GfxFontRegistry.h"
#include "platform/render/Engine.h"

namespace ResourceManagement {

QEL_GraphicResourceManager& QEL_GraphicResourceManager::GetInstance()
{
    static QEL_GraphicResourceManager s_instance;
    return s_instance;
}

QEL_GraphicResourceManager::~QEL_GraphicResourceManager() { DestroyTextureSequence(); }

bool QEL_GraphicResourceManager::QueueTextureWrite(TextureWriteData* batch, TextureWriteCompletion* done)
{
    if (!batch) return false;
    if (!m_pRunningTextureWrite) {
        StartNextTextureWrite(batch, done);
        return true;
    }
    if (!m_pendingTextureWrites.PushBack(batch)) return false;
    if (!m_pendingTextureWriteTargets.PushBack(done)) {
        // The two queues stay parallel.
        m_pendingTextureWrites.PopBack();
        return false;
    }
    return true;
}

void QEL_GraphicResourceManager::StartNextTextureWrite(TextureWriteData* batch, TextureWriteCompletion* done)
{
    m_pRunningTextureWrite = batch;
    m_pRunningTextureWriteTarget = done;
    m_textureSequence.SetCompletion(&m_textureWriteDone);
    m_textureSequence.SetData(batch);
    m_textureSequence.Restart();
}

void QEL_GraphicResourceManager::OnTextureWriteFinished(WorkSequence::SequenceData* data)
{
    TextureWriteData* batch = m_pRunningTextureWrite;
    TextureWriteCompletion* done = m_pRunningTextureWriteTarget;
    m_pRunningTextureWrite = nullptr;
    m_pRunningTextureWriteTarget = nullptr;
    if (batch && batch == data) batch->m_uiFinished = 1;
    if (done) (*done)(data);
    // The target may have queued more: only an idle sequence takes the first waiting batch.
    if (m_pRunningTextureWrite || m_pendingTextureWrites.Empty()) return;
    TextureWriteData* next = m_pendingTextureWrites[0];
    TextureWriteCompletion* nextDone = m_pendingTextureWriteTargets[0];
    m_pendingTextureWrites.RemoveAt(0);
    m_pendingTextureWriteTargets.RemoveAt(0);
    StartNextTextureWrite(next, nextDone);
}

void QEL_GraphicResourceManager::SetUpTextureSequence(ZUN::CThreadManager* threads)
{
    if (m_textureSequence.GetStepCount() == 0) {
        m_textureSequence.AddStep(&m_textureSetupStep);
        m_textureSequence.AddStep(&m_textureWritingStep);
        m_textureSequence.AddStep(&m_textureCompressionStep);
    }
    if (threads) m_textureSequence.AttachThreadManager(threads);
}

void QEL_GraphicResourceManager::DestroyTextureSequence()
{
    m_pendingTextureWrites.Destroy();
    m_pendingTextureWriteTargets.Destroy();
    m_pRunningTextureWrite = nullptr;
    m_pRunningTextureWriteTarget = nullptr;
    m_textureSequence.Destroy();
}

bool QEL_GraphicResourceManager::Initialize(const char* descriptorFile, ZUN::CEngine* engine)
{
    bool result = GraphicResourceManagerBase::Initialize(descriptorFile, engine);
    RegisterResourceWorks();
    // The steps only: whoever attaches the sequence to a thread manager tears it down
    // (DestroyTextureSequence) before that manager goes.
    SetUpTextureSequence(nullptr);
    result = GfxFontRegistry::GetInstance().SetRenderDevice(engine ? engine->GetRenderDevice() : nullptr) && result;
    if (m_bTablesFilled) return result;
    m_bTablesFilled = true;
    m_materialTextureParams = {
        {ZUN::CObjectId("diffuse"), 0x264084FEu},       {ZUN::CObjectId("Normal"), 0x060D0E7Du},
        {ZUN::CObjectId("DiffuseBlurred"), 0x520A0A40u}, {ZUN::CObjectId("DirtMask"), 0x74D48C9Bu},
        {ZUN::CObjectId("DirtMaskBlurred"), 0x35B01123u},
    };
    // The "P" tyre has a dry and a wet asphalt variant.
    m_wheelMaterialPrefixes[kAsphalt] = {"WHEEL_D_ASPH_", "WHEEL_M_ASPH_", "WHEEL_P_ASPHD_", "WHEEL_P_ASPHW_"};
    m_wheelMaterialPrefixes[kGravel] = {"WHEEL_D_GRAV_", "WHEEL_M_GRAV_", "WHEEL_P_GRAV_"};
    m_wheelMaterialPrefixes[kSnow] = {"WHEEL_D_SNOW_", "WHEEL_M_SNOW_", "WHEEL_P_SNOW_"};
    m_wheelPositions = {"FR", "FL", "RR", "RL", "RC"};
    return result;
}

namespace {

const ZUN::CObjectId kTrackType("Track");
const ZUN::CObjectId kTrackBin("TrackBin");
const ZUN::CObjectId kDressingType("GfxZunXmlFiles");
const ZUN::CObjectId kPoolType("CustomTexturePool");

const FileEntry* FindLabel(const std::vector<FileEntry>& files, const ZUN::CObjectId& label)
{
    for (const FileEntry& f : files)
        if (f.label == label) return &f;
    return nullptr;
}

} // namespace

Resource* QEL_GraphicResourceManager::CreateTrack(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1}))
        return found->GetClassId() == Names::kWorldResource ? found : nullptr;
    const std::vector<FileEntry> files = CollectTypeFiles(kTrackType, &request);
    const FileEntry* scene = FindLabel(files, kTrackBin);
    if (!scene) return nullptr;
    std::string why;
    const ResourcesManager::FileHandle handle = GetResourcesManager().LoadWorldFile(scene->path.c_str(), scene->keepLights, &why);
    if (handle.IsInvalid()) return nullptr;
    WorldResource world({id, -1}, &GetResourcesManager());
    BeginWorld(world, id, kTrackType, &request);
    world.ReplaceFile(kTrackBin, handle, true);
    world.SetObject(GetResourcesManager().GetFileWorld(handle));
    // Refused (another build holds the id): the world and children references go back.
    if (!RegisterWorld(world)) world.ReleaseContents();
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kWorldResource ? found : nullptr;
}

Resource* QEL_GraphicResourceManager::ImportGfxZunXmlFiles(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    const std::vector<FileEntry> files = CollectTypeFiles(kDressingType, &request);
    std::string report;
    auto path = [&](const char* label) -> const char* {
        const FileEntry* f = FindLabel(files, ZUN::CObjectId(label));
        return f && !f->path.empty() ? f->path.c_str() : nullptr;
    };
    auto note = [&](const char* what, const char* file, bool read, const std::string& why) {
        report += std::string(what) + ": " + (read ? std::string(file) : why) + '\n';
    };
    // The driver, car, tyre and team descriptions have readers of their own elsewhere.
    for (const char* label : {"GfxZunPilotsXml", "GfxZunVehiclesXml", "GfxZunTyresXml", "GfxZunTeamXml"})
        if (path(label)) report += std::string(label) + ": no reader in this program\n";
    std::string why;
    if (const char* tracks = path("GfxZunTracksXml"))
        note("tracks", tracks, CTrackGfxZunMng::GetInstance()->LoadPackage(tracks, ZUN::CObjectId("DEFAULT_CONTENT"), &why), why);
    if (const char* liveries = path("GfxZunLiveriesXml"))
        note("liveries", liveries, LiveryDefinitions::GetInstance()->Load(liveries, &why), why);
    if (const char* sponsors = path("GfxZunSponsorsXml"))
        note("sponsors", sponsors, SponsorDefinitions::GetInstance()->Load(sponsors, &why), why);
    if (const char* flags = path("GfxZunNationalityFlagsXml"))
        note("flags", flags, NationalityFlagDefinitions::GetInstance()->Load(flags, &why), why);
    {
        ScopedCriticalSection guard(GetLock());
        m_dressingReport = std::move(report);
    }
    ResourceComposite composite({id, -1}, &GetResourcesManager());
    BeginComposite(composite, id, kDressingType, &request);
    RegisterComposite(composite);
    return FindResource({id, -1});
}

Resource* QEL_GraphicResourceManager::CreateCustomTexturePool(const Id& id)
{
    if (Resource* found = FindResource({id, -1}))
        return dynamic_cast<CustomTexturePoolResource*>(found) ? found : nullptr;
    const ResourceParams none;
    CustomTexturePoolResource pool({id, -1}, &GetResourcesManager());
    BeginCustomTexturePool(pool, id, kPoolType, &none);
    pool.SetAlias({kPoolType, -1});
    if (!pool.Initialise(kPoolMainSize, kPoolSecondSize, kPoolThirdSize)) {
        CancelResource(pool);
        return nullptr;
    }
    return RegisterCustomTexturePool(pool);
}

std::string QEL_GraphicResourceManager::GetDressingReport()
{
    ScopedCriticalSection guard(GetLock());
    return m_dressingReport;
}

} // namespace ResourceManagement
