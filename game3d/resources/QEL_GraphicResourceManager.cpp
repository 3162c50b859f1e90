#include "game3d/resources/QEL_GraphicResourceManager.h"

#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"
#include "game3d/graphic_component/dressing/SponsorDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/ComposedTextureResource.h"
#include "game3d/resources/ResourceWorks.h"
#include "game3d/resources/VehicleCustomization.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "libs/zunutils/TextureWriter.h"
#include "libs/zunutils/GfxFontRegistry.h"
#include "platform/render/Engine.h"

namespace ResourceManagement {

QEL_GraphicResourceManager& QEL_GraphicResourceManager::GetInstance()
{
    static QEL_GraphicResourceManager s_instance;
    return s_instance;
}

QEL_GraphicResourceManager::~QEL_GraphicResourceManager()
{
    DestroyTextureSequence();
    for (ZUN::ITexture*& t : m_apNameTextures) ZUN::AssignRef<ZUN::ITexture>(t, nullptr);
    for (ZUN::ITexture*& t : m_apWorkTextures) ZUN::AssignRef<ZUN::ITexture>(t, nullptr);
}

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
    if (batch && batch == data) {
        batch->ReleaseItems();
        batch->m_uiFinished = 1;
    }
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
    CreateWorkTextures();
    CreateNameTextures();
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

// --- Composed car textures -------------------------------------------------------------

namespace ResourceManagement {

namespace {

const ZUN::CObjectId kTextureConfig("TextureConfig");
const ZUN::CObjectId kTexturePath("TexturePath");
// The shader parameters of a car material's painted texture and of its glass mask.
constexpr uint32_t kDiffuseParam = 0x264084FEu;
constexpr uint32_t kLightingMaskParam = 0x3F9CFD5Du;

// Pictures of a composed texture's description, read as the resources read textures.
class DescriptionPictures : public CLayer2D::TextureLoader {
public:
    explicit DescriptionPictures(ResourcesManager::FileLoader* files) : m_pFiles(files) {}
    ZUN::ITexture* LoadTexture(const char* path, const char* name, uint32_t, uint32_t) override
    {
        std::string why;
        return m_pFiles ? m_pFiles->LoadTexture(path, name, &why) : nullptr;
    }

private:
    ResourcesManager::FileLoader* m_pFiles;
};

bool IsLayer(const CLayer2D* layer, const ZUN::CObjectId& id) { return layer && ZUN::CObjectId(layer->m_name) == id; }

uint32_t KeyColour(uint32_t key)
{
    switch (key) {
    case 0: return 0xFFFF0000u;
    case 1: return 0xFF00FF00u;
    case 2: return 0xFF0000FFu;
    default: return key;
    }
}

const std::string& ParamText(const ResourceParams& request, const char* key, std::string& out)
{
    out = request.GetParam(ZUN::CObjectId(key)).c_str();
    return out;
}

// The texture id the car's configuration gives the material under the shader parameter;
// false when no record of the material has that parameter.
bool FindMaterialTexture(const GCLib::GraphicComponentInterface* car, const ZUN::CObjectId& materialId, uint32_t param,
                         ZUN::CObjectId* textureId)
{
    const GCLib::GraphicConfigHandle* handle = car ? car->GetGraphicConfig() : nullptr;
    const GCLib::sGraphicConfig* config = handle ? handle->GetConfig() : nullptr;
    if (!config) return false;
    const std::string decoration = config->m_szDecoration.c_str();
    const bool decorate = decoration != GCLib::kNoDecoration;
    for (size_t o = 0; o < config->m_pObjsInfoList.Count(); ++o) {
        const GCLib::sObject3dInfo& object = config->m_pObjsInfoList[o];
        for (size_t t = 0; t < object.m_pTextureSetList.Count(); ++t) {
            const GCLib::sTextureSetInfo& set = object.m_pTextureSetList[t];
            std::string material = set.m_szMaterialName.c_str();
            if (decorate && object.m_bUseObjNameDecorated && set.m_bUseMatNameDecorated) material += "@" + decoration;
            if (ZUN::CObjectId(material) != materialId || uint32_t(set.m_eTextureType) != param) continue;
            std::string texture = set.m_szTextureName.c_str();
            if (decorate && object.m_bUseObjNameDecorated && set.m_bUseTextNameDecorated) texture += "@" + decoration;
            *textureId = ZUN::CObjectId(texture);
            return true;
        }
    }
    return false;
}

ZUN::CObject3d* VehicleObjectOf(const GCLib::GraphicComponentInterface* car)
{
    std::vector<ZUN::CObject3d*> roots;
    if (car) car->CollectRootObjects(&roots);
    return roots.empty() ? nullptr : roots.front();
}

CComposedTexture* NewComposedTexture()
{
    CComposedTexture::RegisterClass();
    return static_cast<CComposedTexture*>(ZUN::CTextureManager::Create(CComposedTexture::kClassId));
}

} // namespace

void QEL_GraphicResourceManager::SetLayerColour(CComposedTexture* texture, const ZUN::CObjectId& layerId, uint32_t colour)
{
    if (!texture) return;
    for (size_t i = 0; i < texture->GetLayerCount(); ++i)
        if (CLayer2D* layer = texture->GetLayer(i); IsLayer(layer, layerId)) layer->m_color = ZUN::GColor::FromARGB(colour);
}

void QEL_GraphicResourceManager::ReplaceLayerKeyColour(CComposedTexture* texture, uint32_t key, uint32_t colour)
{
    if (!texture) return;
    const uint32_t wanted = KeyColour(key);
    for (size_t i = 0; i < texture->GetLayerCount(); ++i) {
        CLayer2D* layer = texture->GetLayer(i);
        if (layer && layer->m_color.ToARGB() == wanted) layer->m_color = ZUN::GColor::FromARGB(colour);
    }
}

void QEL_GraphicResourceManager::SetLayerTexture(CComposedTexture* texture, const ZUN::CObjectId& layerId,
                                                 ZUN::ITexture* picture)
{
    if (!texture) return;
    for (size_t i = 0; i < texture->GetLayerCount(); ++i) {
        CLayer2D* layer = texture->GetLayer(i);
        if (!IsLayer(layer, layerId)) continue;
        layer->SetTexture(picture);
        layer->m_bEnabled = true;
    }
}

void QEL_GraphicResourceManager::DisableLayer(CComposedTexture* texture, const ZUN::CObjectId& layerId)
{
    if (!texture) return;
    for (size_t i = 0; i < texture->GetLayerCount(); ++i)
        if (CLayer2D* layer = texture->GetLayer(i); IsLayer(layer, layerId)) layer->m_bEnabled = false;
}

bool QEL_GraphicResourceManager::LoadLayerTexture(const FileEntry* file, CComposedTexture* texture,
                                                  const ZUN::CObjectId& layerId, ResourceComposite& building)
{
    const ResourcesManager::FileHandle handle =
        file && !file->path.empty() ? GetResourcesManager().LoadFile(*file) : ResourcesManager::FileHandle{};
    if (handle.IsInvalid()) {
        DisableLayer(texture, layerId);
        return true;
    }
    building.ReplaceFile(file->label, handle, true);
    ZUN::CWorld* container = GetResourcesManager().AcquireFileWorld(handle);
    if (!container) return false;
    SetLayerTexture(texture, layerId, container->GetTextureManager().GetAt(0));
    ZUN::ObjectRef::Release(container);
    return true;
}

bool QEL_GraphicResourceManager::LoadLayerByLabel(const std::vector<FileEntry>& files, const char* label,
                                                  CComposedTexture* texture, const char* layer,
                                                  ResourceComposite& building)
{
    return LoadLayerTexture(FindLabel(files, ZUN::CObjectId(label)), texture, ZUN::CObjectId(layer), building);
}

CComposedTexture* QEL_GraphicResourceManager::StartComposedTexture(ResourceComposite& resource, const Id& id,
                                                                   const ZUN::CObjectId& type, const Params& request,
                                                                   std::vector<FileEntry>* files)
{
    bool claimed = false;
    BeginResource(static_cast<ComposedTextureResource&>(resource), id, type, &request, &claimed);
    *files = CollectTypeFiles(type, &request);
    CComposedTexture* texture = NewComposedTexture();
    if (!texture) {
        // Only a claim of this build is given back: another build may hold the id.
        if (claimed) CancelResource(resource);
        return nullptr;
    }
    const FileEntry* description = FindLabel(*files, kTextureConfig);
    const FileEntry* pictures = FindLabel(*files, kTexturePath);
    DescriptionPictures loader(GetResourcesManager().GetFileLoader());
    if (description)
        texture->LoadDescription(description->path.c_str(), pictures ? pictures->path.c_str() : "", &loader);
    return texture;
}

Resource* QEL_GraphicResourceManager::EndComposedTexture(ResourceComposite& resource, CComposedTexture* texture)
{
    auto& composed = static_cast<ComposedTextureResource&>(resource);
    if (!texture) {
        composed.ReleaseContents();
        return nullptr;
    }
    composed.SetObject(texture);
    ZUN::ObjectRef::Release(texture);
    Resource* registered = RegisterResource(composed);
    // Refused (another build holds the id): the texture and the kept files go back.
    if (!registered) composed.ReleaseContents();
    return registered;
}

#define QEL_COMPOSED_EARLY_RETURN(id)                                                                          \
    if (Resource* found = FindResource({id, -1}))                                                              \
        return found->GetClassId() == Names::kComposedTextureResource ? found : nullptr;

Resource* QEL_GraphicResourceManager::CreateTextureDetail(const Id& id, const Params& request, const CrewLiveryInfo* info)
{
    QEL_COMPOSED_EARLY_RETURN(id)
    ComposedTextureResource resource({id, -1}, &GetResourcesManager());
    std::vector<FileEntry> files;
    CComposedTexture* t = StartComposedTexture(resource, id, Names::kDetailData, request, &files);
    const bool official = !info || info->m_iTeamFlag != 0;
    if (t) {
        if (!official) {
            LoadLayerByLabel(files, "BigSponsorTexture", t, "sponsormain", resource);
            LoadLayerByLabel(files, "SmallSponsorTexture", t, "sponsorsec", resource);
        } else {
            DisableLayer(t, ZUN::CObjectId("sponsormain"));
            DisableLayer(t, ZUN::CObjectId("sponsorsec"));
        }
        std::string value;
        if (!ParamText(request, "BasePath", value).empty()) {
            LoadLayerByLabel(files, "RallyPlateBonnetTexture", t, "rally_plate_bonnet", resource);
            LoadLayerByLabel(files, "RallyPlateRoofTexture", t, "rally_plate_roof", resource);
            LoadLayerByLabel(files, "RallyPlateRDoorTexture", t, "rally_plate_r_door", resource);
            LoadLayerByLabel(files, "RallyPlateLDoorTexture", t, "rally_plate_l_door", resource);
        } else {
            for (const char* plate : {"rally_plate_bonnet", "rally_plate_roof", "rally_plate_r_door", "rally_plate_l_door",
                                      "rally_plate_glass"})
                DisableLayer(t, ZUN::CObjectId(plate));
        }
        if (!official && !ParamText(request, "LicensePlate", value).empty()) {
            SetLayerColour(t, ZUN::CObjectId("plate"), 0xFF000000u);
            SetLayerTexture(t, ZUN::CObjectId("plate"), m_apNameTextures[kLicensePlateTexture]);
        } else {
            DisableLayer(t, ZUN::CObjectId("plate"));
            DisableLayer(t, ZUN::CObjectId("platesticker"));
        }
        DisableLayer(t, ZUN::CObjectId("numbercol01"));
        DisableLayer(t, ZUN::CObjectId("numbercol03"));
        if (official) DisableLayer(t, ZUN::CObjectId("car_occlusion"));
    }
    return EndComposedTexture(resource, t);
}

Resource* QEL_GraphicResourceManager::CreateLiveryTexture(const Id& id, const Params& request, const CrewLiveryInfo* info)
{
    QEL_COMPOSED_EARLY_RETURN(id)
    ComposedTextureResource resource({id, -1}, &GetResourcesManager());
    std::vector<FileEntry> files;
    CComposedTexture* t = StartComposedTexture(resource, id, Names::kLiveryData, request, &files);
    if (t && info)
        for (int32_t k = 0; k < 3 && k < info->m_iColorCount; ++k) ReplaceLayerKeyColour(t, uint32_t(k), info->m_colors[k]);
    return EndComposedTexture(resource, t);
}

Resource* QEL_GraphicResourceManager::CreateGlassTexture(const Id& id, const Params& request, const CrewLiveryInfo* info)
{
    QEL_COMPOSED_EARLY_RETURN(id)
    ComposedTextureResource resource({id, -1}, &GetResourcesManager());
    std::vector<FileEntry> files;
    CComposedTexture* t = StartComposedTexture(resource, id, Names::kGlassData, request, &files);
    if (t) {
        const ZUN::CObjectId driverFlag("flagdriver"), codriverFlag("flagcodriver");
        bool driverShown = false, codriverShown = false;
        const FileEntry* flags = info ? FindLabel(files, ZUN::CObjectId("NationalityFlagsBin")) : nullptr;
        const ResourcesManager::FileHandle handle =
            flags && !flags->path.empty() ? GetResourcesManager().LoadFile(*flags) : ResourcesManager::FileHandle{};
        if (!handle.IsInvalid()) {
            resource.ReplaceFile(flags->label, handle, true);
            if (ZUN::CWorld* container = GetResourcesManager().AcquireFileWorld(handle)) {
                auto show = [&](const ZUN::CObjectId& nationality, const ZUN::CObjectId& layer) {
                    const CNationalityFlagGfxZun* entry =
                        NationalityFlagDefinitions::GetInstance()->FindById(nationality.Get64());
                    ZUN::ITexture* picture = nullptr;
                    if (entry) {
                        const ZUN::CObjectId textureId(entry->m_szTextureName.c_str());
                        auto& list = container->GetTextureManager();
                        for (size_t i = 0; i < list.GetSize() && !picture; ++i)
                            if (list.GetAt(i) && list.GetAt(i)->GetNameId() == textureId.Get64()) picture = list.GetAt(i);
                    }
                    if (!picture) return false;
                    SetLayerTexture(t, layer, picture);
                    return true;
                };
                driverShown = show(info->m_driverNationality, driverFlag);
                codriverShown = show(info->m_codriverNationality, codriverFlag);
                ZUN::ObjectRef::Release(container);
            }
        }
        if (!driverShown) DisableLayer(t, driverFlag);
        if (!codriverShown) DisableLayer(t, codriverFlag);
        LoadLayerByLabel(files, "RallyPlateGlassTexture", t, "rally_plate_glass", resource);
        if (info) {
            SetLayerColour(t, ZUN::CObjectId("numbercol02"), 0xFFF88300u);
            SetLayerTexture(t, ZUN::CObjectId("numbercol02"), m_apNameTextures[kCarNumberTexture]);
            SetLayerTexture(t, ZUN::CObjectId("NameDriver"), m_apNameTextures[kDriverNameTexture]);
            SetLayerTexture(t, ZUN::CObjectId("NameCodriver"), m_apNameTextures[kCodriverNameTexture]);
        } else {
            for (const char* layer : {"numbercol02", "NameDriver", "NameCodriver"}) DisableLayer(t, ZUN::CObjectId(layer));
        }
    }
    return EndComposedTexture(resource, t);
}

Resource* QEL_GraphicResourceManager::CreateGlassMask(const Id& id, const Params& request, const CrewLiveryInfo* info)
{
    QEL_COMPOSED_EARLY_RETURN(id)
    ComposedTextureResource resource({id, -1}, &GetResourcesManager());
    std::vector<FileEntry> files;
    CComposedTexture* t = StartComposedTexture(resource, id, Names::kGlassMaskData, request, &files);
    if (t) {
        LoadLayerByLabel(files, "BaseTexture", t, "glass_base", resource);
        std::string value;
        if (!ParamText(request, "BasePath", value).empty()) {
            LoadLayerByLabel(files, "RallyPlateGlassTexture", t, "rally_plate_glass", resource);
            SetLayerColour(t, ZUN::CObjectId("rally_plate_glass"), 0xFF2E3192u);
        } else {
            DisableLayer(t, ZUN::CObjectId("rally_plate_glass"));
        }
        SetLayerColour(t, ZUN::CObjectId("glass_base"), 0xFFFFFFFFu);
        const char* crewLayers[] = {"flagdriver", "flagcodriver", "numbercol02", "NameDriver", "NameCodriver"};
        if (info) {
            for (const char* layer : crewLayers) SetLayerColour(t, ZUN::CObjectId(layer), 0xFF2E3192u);
            SetLayerTexture(t, ZUN::CObjectId("numbercol02"), m_apNameTextures[kCarNumberTexture]);
            SetLayerTexture(t, ZUN::CObjectId("NameDriver"), m_apNameTextures[kDriverNameTexture]);
            SetLayerTexture(t, ZUN::CObjectId("NameCodriver"), m_apNameTextures[kCodriverNameTexture]);
        } else {
            for (const char* layer : crewLayers) DisableLayer(t, ZUN::CObjectId(layer));
        }
    }
    return EndComposedTexture(resource, t);
}

#undef QEL_COMPOSED_EARLY_RETURN

// --- Name and work textures, the crew's texts ---------------------------------------------

void QEL_GraphicResourceManager::CreateNameTextures()
{
    static constexpr uint32_t kSizes[kNameTextureCount][2] = {{512, 64}, {512, 64}, {256, 64}, {128, 128}};
    for (int i = 0; i < kNameTextureCount; ++i) {
        if (m_apNameTextures[i]) continue;
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        if (t && t->Create(kSizes[i][0], kSizes[i][1], 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0) != 1) {
            ZUN::ObjectRef::Release(t);
            t = nullptr;
        }
        m_apNameTextures[i] = t;
    }
}

void QEL_GraphicResourceManager::CreateWorkTextures()
{
    // Chassis (the local player's, the others'), then glass and glass mask of each.
    static constexpr uint32_t kWork[kWorkTextureCount][2] = {{2048, 51}, {1024, 51}, {512, 53},
                                                             {256, 51},  {512, 53},  {256, 51}};
    for (int i = 0; i < kWorkTextureCount; ++i) {
        if (m_apWorkTextures[i]) continue;
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        if (t && t->Create(kWork[i][0], kWork[i][0], ZUN::CTexture2D::kFullChain, kWork[i][1], 0, 0, ZUN::kUsageMipTexture,
                           0, 0) != 1) {
            ZUN::ObjectRef::Release(t);
            t = nullptr;
        }
        m_apWorkTextures[i] = t;
    }
}

ZUN::ITexture* QEL_GraphicResourceManager::GetNameTexture(int which) const
{
    return which >= 0 && which < kNameTextureCount ? m_apNameTextures[which] : nullptr;
}

ZUN::ITexture* QEL_GraphicResourceManager::GetWorkTexture(int index) const
{
    return index >= 0 && index < kWorkTextureCount ? m_apWorkTextures[index] : nullptr;
}

void QEL_GraphicResourceManager::SetTextWriters(TextureWriter* plate, TextureWriter* number, TextureWriter* crewNames)
{
    m_pPlateWriter = plate;
    m_pNumberWriter = number;
    m_pCrewNameWriter = crewNames;
}

void QEL_GraphicResourceManager::WriteCarNumberAndPlate(const CrewLiveryInfo& info)
{
    const std::string digits = std::to_string(info.m_iNumber);
    const std::u16string number(digits.begin(), digits.end());
    const std::u16string plate(info.m_szLicensePlate.c_str());
    if (m_pPlateWriter) m_pPlateWriter->WriteNow(nullptr, m_apNameTextures[kLicensePlateTexture], plate);
    if (m_pNumberWriter) m_pNumberWriter->WriteNow(nullptr, m_apNameTextures[kCarNumberTexture], number);
}

void QEL_GraphicResourceManager::WriteCrewNames(const CrewLiveryInfo& info)
{
    if (!m_pCrewNameWriter) return;
    const std::u16string driver(info.m_szDriverName.c_str());
    const std::u16string codriver(info.m_szCodriverName.c_str());
    if (!driver.empty()) m_pCrewNameWriter->WriteNow(nullptr, m_apNameTextures[kDriverNameTexture], driver);
    if (!codriver.empty()) m_pCrewNameWriter->WriteNow(nullptr, m_apNameTextures[kCodriverNameTexture], codriver);
}

// --- Texture-write items ---------------------------------------------------------------

TextureWriteItem QEL_GraphicResourceManager::StartItem(TextureWriteData* batch, GCLib::GraphicComponentInterface* car,
                                                       bool composed)
{
    TextureWriteItem item;
    item.m_oComponentId = car ? car->GetId() : ZUN::CObjectId();
    item.m_pVehicleObject = VehicleObjectOf(car);
    ZUN::ObjectRef::AddRef(item.m_pVehicleObject);
    item.m_pBatchTexture = batch->m_pSourceTexture;
    if (composed) item.m_pComposedTexture = NewComposedTexture();
    return item;
}

void QEL_GraphicResourceManager::RecordBatch(TextureWriteData* batch, CComposedTextureRender* renderer,
                                             GCLib::GraphicComponentInterface* car)
{
    // The car's own root projects its layers: they are laid out in the car's space.
    batch->m_pProjectionObject = VehicleObjectOf(car);
    batch->m_pRenderer = renderer;
    batch->m_pManager = this;
}

void QEL_GraphicResourceManager::CopyEnabledLayers(const Id& resourceId, CComposedTexture* into)
{
    auto* found = dynamic_cast<ComposedTextureResource*>(FindResource({resourceId, -1}));
    const CComposedTexture* from = found ? found->GetObject() : nullptr;
    if (!from || !into) return;
    for (size_t i = 0; i < from->GetLayerCount(); ++i)
        if (const CLayer2D* layer = from->GetLayer(i); layer && layer->m_bEnabled) into->AddLayerCopy(layer);
}

void QEL_GraphicResourceManager::CompleteBatch(TextureWriteData* batch, TextureWriteCompletion* done)
{
    if (batch->IsComplete()) QueueTextureWrite(batch, done);
}

ZUN::ITexture* QEL_GraphicResourceManager::FindCarChassisTexture(const Params& carRequest)
{
    auto* set = dynamic_cast<ResourceComposite*>(FindResource({MakeResourceId(Names::kCarTextures, &carRequest, 0), -1}));
    if (!set) return nullptr;
    ZUN::CWorld* file = set->GetFileWorldByLabel(ZUN::CObjectId("CarChassisDiffTexture"));
    return file ? file->GetTextureManager().GetAt(0) : nullptr;
}

void QEL_GraphicResourceManager::QueueChassisTextureWrite(TextureWriteData* batch, CComposedTextureRender* renderer,
                                                          GCLib::GraphicComponentInterface* car,
                                                          const Params& carRequest, const Params& detailRequest)
{
    if (!batch) return;
    TextureWriteItem item = StartItem(batch, car, false);
    RecordBatch(batch, renderer, car);
    std::string crew;
    item.m_oTargetId = ZUN::CObjectId("Chassis_" + ParamText(carRequest, "CrewId", crew));
    if (!FindResource({MakeResourceId(Names::kCarTextures, &carRequest, 0), -1})) {
        // Without its car textures nothing can be painted; the batch's owner waits for it,
        // so it is finished as a failure rather than dropped.
        ZUN::ObjectRef::Release(item.m_pVehicleObject);
        batch->SetFailed();
        batch->m_uiFinished = 1;
        return;
    }
    auto* detail = dynamic_cast<ComposedTextureResource*>(
        FindResource({MakeResourceId(Names::kDetailData, &detailRequest, 0), -1}));
    if (detail && detail->GetObject()) {
        item.m_pComposedTexture = NewComposedTexture();
        CopyEnabledLayers(detail->GetResourceId().id, item.m_pComposedTexture);
        ZUN::GMatrix inverse;
        if (item.m_pComposedTexture && batch->m_pProjectionObject &&
            D3DXMatrixInverse(&inverse, nullptr, &batch->m_pProjectionObject->GetWorldMatrix()))
            item.m_pComposedTexture->SetReferenceTransform(inverse);
    }
    item.m_pChassisTexture = FindCarChassisTexture(carRequest);
    if (car) {
        car->ReplaceTexture(item.m_oTargetId, item.m_pChassisTexture);
        car->CollectMaterialIdsForTexture(item.m_oTargetId, &batch->m_materialIds);
    }
    ZUN::ObjectRef::AddRef(item.m_pChassisTexture);
    if (!batch->m_items.PushBack(item)) {
        TextureWriteData lost(nullptr);
        lost.m_items.PushBack(item);
        batch->SetFailed();
        batch->m_uiFinished = 1;
        return;
    }
    CompleteBatch(batch, nullptr);
}

void QEL_GraphicResourceManager::QueueLiveryTextureWrite(TextureWriteData* batch, CComposedTextureRender* renderer,
                                                         GCLib::GraphicComponentInterface* car,
                                                         const Params& carTextureRequest, const Params& carRequest,
                                                         const Params& liveryRequest, TextureWriteCompletion* done)
{
    if (!batch) return;
    TextureWriteItem item = StartItem(batch, car, true);
    std::string carId;
    const ZUN::CObjectId material("CHASSIS@Car" + ParamText(carRequest, "CarId", carId));
    FindMaterialTexture(car, material, kDiffuseParam, &item.m_oTargetId);
    if (car) car->CollectMaterialIdsForTexture(item.m_oTargetId, &batch->m_materialIds);
    if (carTextureRequest.GetParamCount() > 0) {
        item.m_pChassisTexture = FindCarChassisTexture(carTextureRequest);
        ZUN::ObjectRef::AddRef(item.m_pChassisTexture);
        if (car && item.m_pChassisTexture) car->ReplaceTexture(item.m_oTargetId, item.m_pChassisTexture);
    }
    CopyEnabledLayers(MakeResourceId(Names::kLiveryData, &liveryRequest, 0), item.m_pComposedTexture);
    CopyEnabledLayers(MakeResourceId(Names::kDetailData, &carRequest, 0), item.m_pComposedTexture);
    RecordBatch(batch, renderer, car);
    ZUN::GMatrix inverse;
    if (item.m_pComposedTexture && batch->m_pProjectionObject &&
        D3DXMatrixInverse(&inverse, nullptr, &batch->m_pProjectionObject->GetWorldMatrix()))
        item.m_pComposedTexture->SetReferenceTransform(inverse);
    if (!batch->m_items.PushBack(item)) {
        TextureWriteData lost(nullptr);
        lost.m_items.PushBack(item);
        batch->SetFailed();
        batch->m_uiFinished = 1;
        return;
    }
    CompleteBatch(batch, done);
}

void QEL_GraphicResourceManager::QueueGlassTextureWrites(TextureWriteData* glass, TextureWriteData* mask,
                                                         CComposedTextureRender* renderer,
                                                         GCLib::GraphicComponentInterface* car, const Params& request,
                                                         TextureWriteCompletion* glassDone,
                                                         TextureWriteCompletion* maskDone)
{
    if (!glass || !mask) return;
    TextureWriteItem glassItem = StartItem(glass, car, true);
    TextureWriteItem maskItem = StartItem(mask, car, true);
    CopyEnabledLayers(MakeResourceId(Names::kGlassData, &request, 0), glassItem.m_pComposedTexture);
    CopyEnabledLayers(MakeResourceId(Names::kGlassMaskData, &request, 0), maskItem.m_pComposedTexture);
    std::string carId;
    const ZUN::CObjectId material("GLASS_FRONT@Car" + ParamText(request, "CarId", carId));
    FindMaterialTexture(car, material, kDiffuseParam, &glassItem.m_oTargetId);
    FindMaterialTexture(car, material, kLightingMaskParam, &maskItem.m_oTargetId);
    if (car) {
        car->CollectMaterialIdsForTexture(glassItem.m_oTargetId, &glass->m_materialIds);
        car->CollectMaterialIdsForTexture(maskItem.m_oTargetId, &mask->m_materialIds);
    }
    RecordBatch(glass, renderer, car);
    RecordBatch(mask, renderer, car);
    const bool glassAdded = glass->m_items.PushBack(glassItem) != nullptr;
    const bool maskAdded = mask->m_items.PushBack(maskItem) != nullptr;
    if (!glassAdded || !maskAdded) {
        TextureWriteData lost(nullptr);
        if (!glassAdded) lost.m_items.PushBack(glassItem);
        if (!maskAdded) lost.m_items.PushBack(maskItem);
        for (TextureWriteData* b : {glass, mask}) {
            b->SetFailed();
            b->m_uiFinished = 1;
        }
        return;
    }
    if (!glass->IsComplete()) return;
    // Targets are told besides the manager's own completion; none is wanted for null.
    TextureWriteCompletion* maskTarget = maskDone;
    TextureWriteCompletion* glassTarget = glassDone;
    // The mask always waits behind the queue, the glass goes first when the sequence idles.
    m_pendingTextureWrites.PushBack(mask);
    m_pendingTextureWriteTargets.PushBack(maskTarget);
    if (m_pRunningTextureWrite) {
        m_pendingTextureWrites.PushBack(glass);
        m_pendingTextureWriteTargets.PushBack(glassTarget);
    } else {
        StartNextTextureWrite(glass, glassTarget);
    }
}

} // namespace ResourceManagement
