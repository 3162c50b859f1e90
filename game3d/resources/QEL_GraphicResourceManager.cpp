/*
 * Builds the game's graphic resources on request, from tracks, cars, crews and cockpits to effects
 * and layered car textures, and runs the queue that paints those textures. A typical builder first
 * looks for a resource already registered under the id, then collects the type's files, fills a
 * resource on the stack, registers it and looks the id up again. Link builders join children that
 * were built before them, such as a car body with its crew and tyre textures. For painting, the
 * composed-texture builders prepare layers, the writers put texts into shared name textures, and
 * the Queue methods gather both into batches that one sequence works off in turn. Initialize has
 * to run before painting, and DestroyTextureSequence before the engine goes away.
 */
#include "game3d/resources/QEL_GraphicResourceManager.h"

#include <cstdio>


#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"
#include "game3d/graphic_component/dressing/SponsorDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/graphic_component/gclib/BehaviourConfigHandle.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "game3d/resources/CockpitConfigParam.h"
#include "game3d/resources/CollectRootObjects.h"
#include "game3d/resources/ComposedTextureResource.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceWorks.h"
#include "game3d/resources/TransferWorldResources.h"
#include "game3d/resources/VehicleConfigParam.h"
#include "game3d/resources/VehicleCustomization.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelTyreXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/renderlib/sections/MeshPriorityTable.h"
#include "libs/renderlib/world/MenuWorld.h"
#include "libs/renderlib/world/WorldViewSettings.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "libs/zunutils/GfxFontRegistry.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "libs/zunutils/TextureWriter.h"
#include "libs/zunutils/WheelOcclusion.h"
#include "platform/engine/Object.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/WorldManager.h"

namespace ResourceManagement {

// The manager is made on the first call and lives until the program exits, so whatever it ties to
// the engine has to be let go by an explicit call and cannot wait for the destructor.
QEL_GraphicResourceManager& QEL_GraphicResourceManager::GetInstance()
{
    static QEL_GraphicResourceManager s_instance;
    return s_instance;
}

// The sequence goes first, so that no batch is still queued when the name and work textures it may
// use lose the manager's references.
QEL_GraphicResourceManager::~QEL_GraphicResourceManager()
{
    DestroyTextureSequence();
    for (ZUN::ITexture*& t : m_apNameTextures) ZUN::AssignRef<ZUN::ITexture>(t, nullptr);
    for (ZUN::ITexture*& t : m_apWorkTextures) ZUN::AssignRef<ZUN::ITexture>(t, nullptr);
}

// Starts the batch at once when none is running and otherwise appends it to the waiting ones.
// Batch and completion are kept as plain pointers, so both must live until the batch has finished.
// False means that the batch was not taken, because it was null or a queue could not grow, and its
// completion will then not be called.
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

// The running pair is recorded before Restart, so that a completion finds its batch in
// OnTextureWriteFinished however soon it comes. Call this only while no batch is running: the pair
// is overwritten without a look at what it held.
void QEL_GraphicResourceManager::StartNextTextureWrite(TextureWriteData* batch, TextureWriteCompletion* done)
{
    m_pRunningTextureWrite = batch;
    m_pRunningTextureWriteTarget = done;
    m_textureSequence.SetCompletion(&m_textureWriteDone);
    m_textureSequence.SetData(batch);
    m_textureSequence.Restart();
}

// Closes the running batch, tells its target and starts the next one. With A running and B
// waiting, A's end releases A's items, sets its finished flag and calls A's target. If that target
// queues D, the manager already counts as idle, so D starts at once and B waits until D is done;
// if it queues nothing, B starts here.
void QEL_GraphicResourceManager::OnTextureWriteFinished(WorkSequence::SequenceData* data)
{
    // The pair is moved to locals and cleared before anything is called, because the target may
    // call QueueTextureWrite, which decides by m_pRunningTextureWrite whether to start or to wait.
    TextureWriteData* batch = m_pRunningTextureWrite;
    TextureWriteCompletion* done = m_pRunningTextureWriteTarget;
    m_pRunningTextureWrite = nullptr;
    m_pRunningTextureWriteTarget = nullptr;
    // The items are released before the flag is set, so an owner that watches m_uiFinished does
    // not see it set while the items still hold their references. Data that is not the recorded
    // batch changes no batch here.
    if (batch && batch == data) {
        batch->ReleaseItems();
        batch->m_uiFinished = 1;
    }
    if (done) (*done)(data);
    // The target may have queued more: only an idle sequence takes the first waiting batch.
    if (m_pRunningTextureWrite || m_pendingTextureWrites.Empty()) return;
    // Both front entries are copied before either queue is shortened, and both queues lose the
    // same index, which keeps batch and target together.
    TextureWriteData* next = m_pendingTextureWrites[0];
    TextureWriteCompletion* nextDone = m_pendingTextureWriteTargets[0];
    m_pendingTextureWrites.RemoveAt(0);
    m_pendingTextureWriteTargets.RemoveAt(0);
    StartNextTextureWrite(next, nextDone);
}

// Tells an owner whether the manager still points at its batch, be it running or waiting. Within
// the batch's own completion the answer is already false, since OnTextureWriteFinished clears the
// running pointer before it calls the target.
bool QEL_GraphicResourceManager::HoldsTextureWrite(const TextureWriteData* batch) const
{
    if (!batch) return false;
    if (batch == m_pRunningTextureWrite) return true;
    for (size_t i = 0; i < m_pendingTextureWrites.Count(); ++i)
        if (m_pendingTextureWrites[i] == batch) return true;
    return false;
}

// The step count guards against adding the steps twice, so a later call only attaches another
// thread manager. The order of adding is the order of the work: setup, writing, compression.
void QEL_GraphicResourceManager::SetUpTextureSequence(ZUN::CThreadManager* threads)
{
    if (m_textureSequence.GetStepCount() == 0) {
        m_textureSequence.AddStep(&m_textureSetupStep);
        m_textureSequence.AddStep(&m_textureWritingStep);
        m_textureSequence.AddStep(&m_textureCompressionStep);
    }
    if (threads) m_textureSequence.AttachThreadManager(threads);
}

// Waiting batches are forgotten without a call to their targets and without a finished flag, so an
// owner must not go on waiting for a batch after this. The pointers are cleared before the
// sequence itself is destroyed.
void QEL_GraphicResourceManager::DestroyTextureSequence()
{
    m_pendingTextureWrites.Destroy();
    m_pendingTextureWriteTargets.Destroy();
    m_pRunningTextureWrite = nullptr;
    m_pRunningTextureWriteTarget = nullptr;
    m_textureSequence.Destroy();
}

// Can be called again: the works, the sequence's thread manager and the fonts' render device are
// renewed each time, while textures and name tables are made once, guarded by m_bTablesFilled. A
// failed base initialisation does not stop the rest; it only shows in the returned value.
bool QEL_GraphicResourceManager::Initialize(const char* descriptorFile, ZUN::CEngine* engine)
{
    bool result = GraphicResourceManagerBase::Initialize(descriptorFile, engine);
    RegisterResourceWorks();
    // The batches run at the engine's hooks from now on; whoever destroys the engine tears
    // the sequence down first (DestroyTextureSequence), since this manager outlives it.
    SetUpTextureSequence(engine ? engine->GetThreadManager() : nullptr);
    // The call stands to the left of && so that the fonts get their device even when the base
    // initialisation has failed.
    result = GfxFontRegistry::GetInstance().SetRenderDevice(engine ? engine->GetRenderDevice() : nullptr) && result;
    if (m_bTablesFilled) return result;
    m_bTablesFilled = true;
    CreateWorkTextures();
    CreateNameTextures();
    // Each pair joins the label of a tyre texture file to the shader parameter that receives the
    // texture. ApplyTyreMaterialTextures and ClearTyreMaterialTextures walk this same table, so
    // whatever the one sets the other can take away.
    m_materialTextureParams = {
        {ZUN::CObjectId("diffuse"), 0x264084FEu},       {ZUN::CObjectId("Normal"), 0x060D0E7Du},
        {ZUN::CObjectId("DiffuseBlurred"), 0x520A0A40u}, {ZUN::CObjectId("DirtMask"), 0x74D48C9Bu},
        {ZUN::CObjectId("DirtMaskBlurred"), 0x35B01123u},
    };
    // The "P" tyre has a dry and a wet asphalt variant.
    m_wheelMaterialPrefixes[kAsphalt] = {"WHEEL_D_ASPH_", "WHEEL_M_ASPH_", "WHEEL_P_ASPHD_", "WHEEL_P_ASPHW_"};
    m_wheelMaterialPrefixes[kGravel] = {"WHEEL_D_GRAV_", "WHEEL_M_GRAV_", "WHEEL_P_GRAV_"};
    m_wheelMaterialPrefixes[kSnow] = {"WHEEL_D_SNOW_", "WHEEL_M_SNOW_", "WHEEL_P_SNOW_"};
    // CollectWheelMaterials joins prefix, position and a tail. For a car decorated "Car7",
    // "WHEEL_D_GRAV_" and "FR" become "WHEEL_D_GRAV_FRB@Car7", the name InstanceWheelPart gives to
    // a wheel's second material. The prefixes, the positions and that naming have to change
    // together.
    m_wheelPositions = {"FR", "FL", "RR", "RL", "RC"};
    return result;
}

namespace {

const ZUN::CObjectId kTrackType("Track");
const ZUN::CObjectId kTrackBin("TrackBin");
const ZUN::CObjectId kTrackSky("Sky");
const ZUN::CObjectId kTrackPhotoGrades("PhotoGrades");
const ZUN::CObjectId kDressingType("GfxZunXmlFiles");
const ZUN::CObjectId kPoolType("CustomTexturePool");

// The first entry with the label wins. The pointer leads into the caller's vector, so it is good
// only while that vector lives unchanged; null means that the type names no such file.
const FileEntry* FindLabel(const std::vector<FileEntry>& files, const ZUN::CObjectId& label)
{
    for (const FileEntry& f : files)
        if (f.label == label) return &f;
    return nullptr;
}

} // namespace

// Only the "TrackBin" scene is required; without it, or when it cannot be loaded, no track is
// built. The scene is loaded before the resource is begun, so these early returns have no claim on
// the id to give back.
Resource* QEL_GraphicResourceManager::CreateTrack(const Id& id, const Params& request)
{
    // An id already held by another kind of resource answers null, and no second build is tried.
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
    // The worlds every stage shares beside the track's: the sky (a track without one is raced
    // under the clear colour) and photo mode's colour tables (without them its grades show
    // the picture as it is).
    for (const ZUN::CObjectId& label : {kTrackSky, kTrackPhotoGrades}) {
        // A companion that is not named, is a texture or cannot be loaded is passed over, and the
        // track is built without it.
        const FileEntry* companion = FindLabel(files, label);
        if (!companion || companion->isTexture) continue;
        const ResourcesManager::FileHandle companionHandle = GetResourcesManager().LoadFile(*companion, &why);
        if (!companionHandle.IsInvalid()) world.ReplaceFile(label, companionHandle, false);
    }
    // The track scene's world becomes the resource's object; the companions stay beside it as
    // files, to be found by their labels.
    world.SetObject(GetResourcesManager().GetFileWorld(handle));
    // Refused (another build holds the id): the world and children references go back.
    if (!RegisterWorld(world)) world.ReleaseContents();
    // The lookup serves both outcomes: it finds the world just registered or, after a refusal,
    // whatever another build has put under the id by now.
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kWorldResource ? found : nullptr;
}

// Reads each named definition file into its own singleton. Every file is optional and a refused
// one does not stop the others: it only leaves its reason in the dressing report. The resource is
// registered in either case, so asking again with the same id does not read the files again.
Resource* QEL_GraphicResourceManager::ImportGfxZunXmlFiles(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    const std::vector<FileEntry> files = CollectTypeFiles(kDressingType, &request);
    std::string report;
    // Gives null for a missing entry and for an empty path alike, so the blocks below skip both.
    // The text belongs to an entry of files, which lives to the end of the method.
    auto path = [&](const char* label) -> const char* {
        const FileEntry* f = FindLabel(files, ZUN::CObjectId(label));
        return f && !f->path.empty() ? f->path.c_str() : nullptr;
    };
    // Adds one line per file: "cars: " and the path when it was read, "cars: " and the reason when
    // it was refused. The reason is taken by reference, because Load writes it while the arguments
    // of this very call are worked out; a copy could hold the text from before.
    auto note = [&](const char* what, const char* file, bool read, const std::string& why) {
        report += std::string(what) + ": " + (read ? std::string(file) : why) + '\n';
    };
    std::string why;
    if (const char* pilots = path("GfxZunPilotsXml"))
        note("drivers", pilots, QelPilotXmlParser::GetInstance()->Load(pilots, &why), why);
    if (const char* cars = path("GfxZunVehiclesXml"))
        note("cars", cars, QelVehicleXmlParser::GetInstance()->Load(cars, &why), why);
    if (const char* tyres = path("GfxZunTyresXml"))
        note("tyres", tyres, QelTyreXmlParser::GetInstance()->Load(tyres, &why), why);
    if (const char* tracks = path("GfxZunTracksXml"))
        note("tracks", tracks, CTrackGfxZunMng::GetInstance()->LoadPackage(tracks, ZUN::CObjectId("DEFAULT_CONTENT"), &why), why);
    if (const char* teams = path("GfxZunTeamXml"))
        note("teams", teams, QelTeamXmlParser::GetInstance()->Load(teams, &why), why);
    if (const char* liveries = path("GfxZunLiveriesXml"))
        note("liveries", liveries, LiveryDefinitions::GetInstance()->Load(liveries, &why), why);
    if (const char* sponsors = path("GfxZunSponsorsXml"))
        note("sponsors", sponsors, SponsorDefinitions::GetInstance()->Load(sponsors, &why), why);
    if (const char* flags = path("GfxZunNationalityFlagsXml"))
        note("flags", flags, NationalityFlagDefinitions::GetInstance()->Load(flags, &why), why);
    {
        // The report is put together without the lock and only moved in under it, so
        // GetDressingReport sees either the old text or the whole new one.
        ScopedCriticalSection guard(GetLock());
        m_dressingReport = std::move(report);
    }
    // The composite gets no files of its own here. Its registration records that the import has
    // been done, which the first line of the method relies on.
    ResourceComposite composite({id, -1}, &GetResourcesManager());
    BeginComposite(composite, id, kDressingType, &request);
    RegisterComposite(composite);
    return FindResource({id, -1});
}

// A resource found under the id counts only when it really is a texture pool. The pool takes no
// request, so an empty parameter set stands in for it in the begin step.
Resource* QEL_GraphicResourceManager::CreateCustomTexturePool(const Id& id)
{
    if (Resource* found = FindResource({id, -1}))
        return dynamic_cast<CustomTexturePoolResource*>(found) ? found : nullptr;
    const ResourceParams none;
    CustomTexturePoolResource pool({id, -1}, &GetResourcesManager());
    BeginCustomTexturePool(pool, id, kPoolType, &none);
    pool.SetAlias({kPoolType, -1});
    // The begin step has claimed the id; cancelling gives the claim back, so that a failed start
    // does not block a later try.
    if (!pool.Initialise(kPoolMainSize, kPoolSecondSize, kPoolThirdSize)) {
        CancelResource(pool);
        return nullptr;
    }
    return RegisterCustomTexturePool(pool);
}

namespace {

// A marker's copy draws and is told apart on its own: its meshes and properties are copied
// with its objects.
constexpr uint32_t kCloneMarker = kCloneMeshes | kCloneUserData;

// Declared ahead because the marker and the ghost spline builders need it before its definition
// among the car helpers.
ZUN::CWorld* NewWorld();

// Climbs from the first object in the list to the top of its hierarchy. Objects under another top
// are not looked at, and a null or empty world gives null. The object is lent, without a
// reference.
ZUN::CObject3d* TopOfFirstObject(ZUN::CWorld* world)
{
    if (!world || world->GetObjectManager().GetSize() == 0) return nullptr;
    ZUN::CObject3d* top = world->GetObjectManager().GetAt(0);
    while (top && top->GetParent()) top = top->GetParent();
    return top;
}

// Fog follows the general switch, the other eight effects follow m_bFeatures by position: index 0
// sets depth of field, index 3 shadows, index 7 rain. The pointer table therefore has to keep the
// order of the settings array.
RenderLib::Base3dWorld::EffectSwitches SwitchesOf(const WorldViewSettings& settings)
{
    RenderLib::Base3dWorld::EffectSwitches switches;
    switches.fog = settings.m_bEnabled ? 1 : 0;
    uint8_t* const optional[8] = {&switches.depthOfField, &switches.waterDrops, &switches.bloom,
                                  &switches.shadows,      &switches.effectMixer, &switches.particles,
                                  &switches.motionBlur,   &switches.rain};
    for (int i = 0; i < 8; ++i) *optional[i] = settings.m_bFeatures[i] ? 1 : 0;
    switches.aspectRatio = settings.m_fAspectRatio;
    switches.settingA = settings.m_iMode;
    switches.settingB = settings.m_iMultisample;
    return switches;
}

} // namespace

// Builds one marker from a copy of its scene. The loaded scene stays in the cache as the source
// and the marker draws the copy. All steps that can fail come before BeginWorld, so the error
// returns have no claim to cancel, only references to release.
Resource* QEL_GraphicResourceManager::CreateTrackSign(const Id& id, const Id& typeId, const Params& request)
{
    if (Resource* found = FindResource({id, -1}))
        return found->GetClassId() == Names::kWorldResource ? found : nullptr;
    const std::vector<FileEntry> files = CollectTypeFiles(typeId, &request);
    const FileEntry* scene = FindLabel(files, ZUN::CObjectId("TrackSignBin"));
    if (!scene) {
        SetBuildError("the marker type names no \"TrackSignBin\" scene");
        return nullptr;
    }
    ResourcesManager& cache = GetResourcesManager();
    std::string why;
    const ResourcesManager::FileHandle source = cache.LoadWorldFile(scene->path.c_str(), scene->keepLights, &why);
    if (source.IsInvalid()) {
        SetBuildError(why);
        return nullptr;
    }
    // The copy starts with one local reference. Each way out releases it: after a failed clone,
    // after a failed filing, and at the end once the cache and the marker have the world.
    ZUN::CWorld* copy = NewWorld();
    bool copied = false;
    // The loaded scene is held only while it is cloned. If it has no objects, copied stays false
    // and the empty copy is thrown away below.
    if (ZUN::CWorld* loaded = cache.AcquireFileWorld(source)) {
        if (ZUN::CObject3d* top = TopOfFirstObject(loaded))
            copied = CloneObjectHierarchy(top, kCloneMarker, &copy->GetObjectManager(), &copy->GetMeshManager(),
                                          &copy->GetMaterialManager()) != nullptr;
        ZUN::ObjectRef::Release(loaded);
    }
    if (!copied) {
        ZUN::ObjectRef::Release(copy);
        SetBuildError(scene->path + ": the marker's scene holds no object");
        return nullptr;
    }
    const std::string cloneName = scene->path + "_Cloned";
    const ResourcesManager::FileHandle cloned = cache.AddFileWorld(copy, cloneName.c_str());
    if (cloned.IsInvalid()) {
        ZUN::ObjectRef::Release(copy);
        SetBuildError(cloneName + ": the copied scene could not be filed");
        return nullptr;
    }
    WorldResource marker({id, -1}, &cache);
    BeginWorld(marker, id, typeId, &request);
    // The marker keeps both files: the source the copy was made from and the copy itself, so
    // ReleaseContents lets go of both when the registration is refused.
    marker.AttachFile(ZUN::CObjectId("TrackSignBin"), source, false);
    marker.AttachFile(Names::kCloned, cloned, true);
    marker.SetObject(copy);
    ZUN::ObjectRef::Release(copy);
    if (!RegisterWorld(marker)) marker.ReleaseContents();
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kWorldResource ? found : nullptr;
}

// Loads each named effect into the render device and stops at the first failure, with the device's
// message as the build error. Effects loaded before that one stay with the device. The composite
// is registered only when all of them went through.
Resource* QEL_GraphicResourceManager::ImportShaders(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    ZUN::CRenderDevice* device = GetEngine() ? GetEngine()->GetRenderDevice() : nullptr;
    if (!device) {
        SetBuildError("the effects cannot be loaded without a render device");
        return nullptr;
    }
    for (const FileEntry& file : CollectTypeFiles(Names::kShaders, &request)) {
        ZUN::CEffect* effect = device->LoadEffect(file.path.c_str());
        if (!effect) {
            SetBuildError(device->GetLastEffectError().c_str());
            return nullptr;
        }
        // The device keeps what it loaded; the import holds no effect itself.
        ZUN::ObjectRef::Release(effect);
    }
    ResourceComposite composite({id, -1}, &GetResourcesManager());
    BeginComposite(composite, id, Names::kShaders, &request);
    RegisterComposite(composite);
    return FindResource({id, -1});
}

// Resources are attached through file handles, but this picture is read as a bare texture. It is
// therefore put into a world of its own, which is filed under "phantom_spline" and gives the
// handle to attach.
Resource* QEL_GraphicResourceManager::ImportPhantomSplineTextures(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    const std::vector<FileEntry> files = CollectTypeFiles(Names::kPhantomSpline, &request);
    const FileEntry* picture = FindLabel(files, Names::kPhantomSplineTexture);
    if (!picture || picture->path.empty()) {
        SetBuildError("the ghost spline type names no \"PhantomSplineTexture\"");
        return nullptr;
    }
    ResourcesManager& cache = GetResourcesManager();
    std::string why;
    ZUN::ITexture* texture = cache.GetFileLoader()->LoadTexture(picture->path.c_str(), "phantom_spline_dds", &why);
    if (!texture) {
        SetBuildError(why.empty() ? picture->path + ": cannot be read" : why);
        return nullptr;
    }
    ZUN::CWorld* holder = NewWorld();
    // From here there are two local references, on the texture and on the holder, and both the
    // failure path and the end of the method release the two. The texture joins the holder only
    // after the filing has succeeded.
    const ResourcesManager::FileHandle handle = cache.AddFileWorld(holder, "phantom_spline");
    if (handle.IsInvalid()) {
        ZUN::ObjectRef::Release(texture);
        ZUN::ObjectRef::Release(holder);
        SetBuildError("phantom_spline: the texture's world could not be filed");
        return nullptr;
    }
    holder->GetTextureManager().Add(texture);
    TextureResource spline({id, -1}, &cache);
    BeginTexture(spline, id, Names::kPhantomSpline, &request);
    spline.AttachFile(Names::kPhantomSplineTexture, handle, true);
    spline.SetObject(texture);
    if (!RegisterTexture(spline)) spline.ReleaseContents();
    ZUN::ObjectRef::Release(texture);
    ZUN::ObjectRef::Release(holder);
    return FindResource({id, -1});
}

// Needs a description file; the scene which that description names is optional. The menu world is
// set up from the description first and then takes over the resources of the loaded scene.
Resource* QEL_GraphicResourceManager::CreateMenuWorld(const Id& id, const Params& request,
                                                      const WorldViewSettings& settings)
{
    if (Resource* found = FindResource({id, -1}))
        return found->GetClassId() == Names::kWorldResource ? found : nullptr;
    const std::vector<FileEntry> files = CollectTypeFiles(Names::kMenuWorld, &request);
    const FileEntry* description = FindLabel(files, Names::kMenuWorldSceneFile);
    if (!description || description->path.empty()) {
        SetBuildError("the menu world type names no \"MenuWorldSceneFile\"");
        return nullptr;
    }
    auto* menu = static_cast<RenderLib::MenuWorld*>(RenderLib::CreateMenuWorld());
    if (!menu) {
        SetBuildError("no memory for the menu world");
        return nullptr;
    }
    // The local reference spans the whole build and is given back right after the resource has
    // taken the world.
    ZUN::ObjectRef::AddRef(menu);
    menu->SetId(id.Get64());
    RenderLib::Base3dWorld::SceneDescription scene;
    scene.engine = GetEngine();
    scene.switches = SwitchesOf(settings);
    // The path points into an entry of files and is used by the setup call below while the vector
    // is still alive.
    scene.sceneFilePath = description->path.c_str();
    menu->SetupFromSceneFile(scene);
    ResourcesManager& cache = GetResourcesManager();
    ResourcesManager::FileHandle handle;
    // With "ScnFile0" missing or empty nothing is loaded, the handle stays invalid and no file is
    // attached later.
    if (const char* sceneFile = menu->GetSceneFile()->GetValue("ScnFile0"); sceneFile && *sceneFile) {
        std::string why;
        handle = cache.LoadWorldFile(sceneFile, true, &why);
        if (ZUN::CWorld* loaded = handle.IsInvalid() ? nullptr : cache.AcquireFileWorld(handle)) {
            // The menu world takes what it needs while the loaded world is held. The file itself
            // stays with the resource through its handle.
            menu->TransferResourcesFrom(loaded);
            ZUN::ObjectRef::Release(loaded);
        } else {
            // A scene that cannot be loaded does not end the build: the menu world is still
            // registered, and the error text tells why its scene is missing.
            SetBuildError(why);
        }
    }
    WorldResource world({id, -1}, &cache);
    BeginWorld(world, id, Names::kMenuWorld, &request);
    if (!handle.IsInvalid()) world.AttachFile(Names::kMenuWorldSceneFile, handle, true);
    world.SetObject(menu);
    ZUN::ObjectRef::Release(menu);
    if (!RegisterWorld(world)) world.ReleaseContents();
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kWorldResource ? found : nullptr;
}

// Fills the shared priority table from the first file of the type. The composite registered
// afterwards holds nothing of the table and only shows that it has been loaded.
Resource* QEL_GraphicResourceManager::CreateCarMeshPriority(const Id& id)
{
    if (Resource* found = FindResource({id, -1})) return found;
    const std::vector<FileEntry> files = CollectTypeFiles(Names::kCarMeshPriorityXml, nullptr);
    if (files.empty() || files.front().path.empty()) {
        SetBuildError("the mesh-priority type names no file");
        return nullptr;
    }
    RenderLib::MeshPriorityTable* table = RenderLib::MeshPriorityTable::GetInstance();
    if (!table->Load(files.front().path.c_str())) {
        SetBuildError("the mesh priorities cannot be read: " + table->GetError());
        return nullptr;
    }
    const ResourceParams none;
    ResourceComposite composite({id, -1}, &GetResourcesManager());
    BeginComposite(composite, id, Names::kCarMeshPriorityXml, &none);
    RegisterComposite(composite);
    return FindResource({id, -1});
}

namespace {

template <typename TRecord, typename TLoad>
TRecord* LoadParticleRecord(const std::vector<FileEntry>& files, const ZUN::CObjectId& label, TLoad load,
                            std::string* why)
{
    // A missing entry, an empty path and a refused file all end in null, with the reason in why.
    const FileEntry* file = FindLabel(files, label);
    if (!file || file->path.empty()) {
        *why = "the particle type names no record file";
        return nullptr;
    }
    // The loader's smart pointer gives its record up here, so the caller owns the bare pointer and
    // has to hand it to a resource.
    return load(file->path.c_str(), why).release();
}

} // namespace

// The record is read before the resource is begun, so a bad file needs no cancel. Once the record
// is set, the resource owns it, and a refused registration frees it through ReleaseContents.
Resource* QEL_GraphicResourceManager::ImportParticleSystem(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    std::string why;
    ZUN_SLegacyPSystem* record = LoadParticleRecord<ZUN_SLegacyPSystem>(
        CollectTypeFiles(Names::kParticleSystem, &request), Names::kSLegacyPSystem, LoadLegacyParticleSystem, &why);
    if (!record) {
        SetBuildError(why);
        return nullptr;
    }
    ResourceImpl<ZUN_SLegacyPSystem> system({id, -1}, &GetResourcesManager());
    BeginParticleSystem(system, id, Names::kParticleSystem, &request);
    system.SetObject(record);
    if (!RegisterParticleSystem(system)) system.ReleaseContents();
    return FindResource({id, -1});
}

// Goes the same way as ImportParticleSystem, with the particle type's record and loader in place
// of the system's.
Resource* QEL_GraphicResourceManager::ImportParticleType(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    std::string why;
    ZUN_SLegacyPType* record = LoadParticleRecord<ZUN_SLegacyPType>(
        CollectTypeFiles(Names::kParticleType, &request), Names::kSLegacyPType, LoadLegacyParticleType, &why);
    if (!record) {
        SetBuildError(why);
        return nullptr;
    }
    ResourceImpl<ZUN_SLegacyPType> type({id, -1}, &GetResourcesManager());
    BeginParticleType(type, id, Names::kParticleType, &request);
    type.SetObject(record);
    if (!RegisterParticleType(type)) type.ReleaseContents();
    return FindResource({id, -1});
}

// Returns a copy made under the lock, so the caller can read it while another import replaces the
// stored text. It is empty until a dressing import has run.
std::string QEL_GraphicResourceManager::GetDressingReport()
{
    ScopedCriticalSection guard(GetLock());
    return m_dressingReport;
}

// --- Cars, crews, cockpits and name plates

namespace {

const ZUN::CObjectId kInvalidCockpitName("GFX_ZUN__Invalid");
const ZUN::CObjectId kFrontGlass("Glass_F");
const ZUN::CObjectId kSideGlass("GLASS_FL");
const ZUN::CObjectId kWiperBehaviour("WiperBehaviour");
const ZUN::CObjectId kDriverNameTextureNamePool("DriverNameTextureNamePool");
const ZUN::CObjectId kChassisDiffTexture("CarChassisDiffTexture");
const ZUN::CObjectId kFakeDirtTexture("FakeDirtTexture");
const ZUN::CObjectId kFakeDirtMaskTexture("FakeDirtMaskTexture");
const ZUN::CObjectId kDirtSlot("dirt01");
const ZUN::CObjectId kDirtMaskSlot("dirt_mask01");
const ZUN::CObjectId kGravelTerrain("GRAV");
const ZUN::CObjectId kSnowTerrain("SNOW");
const ZUN::CObjectId kWheelOcclusionName("WheelOcclusion");
// The name display's "name" value and its "level" colour (bytes 0x40, 0xDB, 0x54, 0xFF).
constexpr uint32_t kDriverNameValue = 2;
constexpr uint32_t kDriverNameLevelColour = 0xFF54DB40u;
// The occlusion of a car's four wheels, one car per object.
constexpr uint32_t kOcclusionFourWheels = 2;
// Copies keep the meshes and the objects' own properties.
constexpr uint32_t kCloneWheelParts = kCloneMeshes | kCloneUserData;
// The name pool's textures: one level, format 2, usage flags 1 and 4.
constexpr uint32_t kNameTextureLevels = 1, kNameTextureFormat = 2, kNameTexturePool = 0, kNameTextureFlags = 1,
                   kNameTextureUsage = 4;

// Joined with a surface and the car's decoration, as in "RIM_INT_GRAV@Car7". Names without an
// object in the car's scene are passed over.
const char* const kRimPrefixes[] = {"RIM_", "RIM_INT_", "RIM_EXT_"};
const char* const kTyreLetters[] = {"D", "M", "P"};
// Position 0 is the spare wheel.
const char* const kWheelDummyPositions[] = {"_RC", "_FL", "_RL", "_FR", "_RR"};
// Derived from the table, so the dummy array and the loops in BuildWheelInstances follow when a
// position is added.
constexpr size_t kPositionCount = sizeof(kWheelDummyPositions) / sizeof(kWheelDummyPositions[0]);
// The tarmac tyres may come as one "ASPH" set or as a dry and a wet one, hence the three tarmac
// names. ApplyTyreMaterialTextures treats them as a single surface.
const char* const kWheelSurfaces[] = {"ASPH", "ASPHD", "ASPHW", "GRAV", "SNOW", "GRAV_SNOW"};

// Searches the list for the 64-bit id made from the name and returns the first match. The object
// is lent, without a reference; null stands for no world as well as for no match.
ZUN::CObject3d* FindObjectByName(ZUN::CWorld* world, const std::string& name)
{
    if (!world) return nullptr;
    const uint64_t id = ZUN::CObjectId(std::string_view(name)).Get64();
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (objects.GetAt(i)->GetId() == id) return objects.GetAt(i);
    return nullptr;
}

// Never fails: with no component, no configuration or no decoration it returns an empty text, so
// that callers can build names without checking.
std::string DecorationOf(const GCLib::GraphicComponentInterface* component)
{
    const GCLib::GraphicConfigHandle* config = component ? component->GetGraphicConfig() : nullptr;
    const char* decoration = config ? config->GetDecoration() : nullptr;
    return decoration ? decoration : "";
}

// The extent along y, in the object's own box. BuildWheelInstances compares the spare's dummy with
// the rim by it.
float BoxHeight(const ZUN::CObject3d* object)
{
    const ZUN::GBox& box = object->GetBoundingBox();
    return box.max.y - box.min.y;
}

// A texture file is held as a world with its picture at index 0. The texture is lent; a caller
// that keeps it has to add a reference.
ZUN::ITexture* FirstTexture(ZUN::CWorld* world)
{
    return world ? world->GetTextureManager().GetAt(0) : nullptr;
}

// Every flagged file of the children (and theirs) joins the world, in child order.
void TransferChildren(const Resource& resource, ZUN::CWorld* world)
{
    for (size_t c = 0; c < resource.GetChildCount(); ++c) {
        const Resource* child = resource.GetChild(c);
        if (!child) continue;
        for (size_t f = 0; f < child->GetFileCount(); ++f) {
            const Resource::FileEntry& file = child->GetFileAt(f);
            if (file.transfer && file.world) TransferWorldResources(*world, *file.world);
        }
        // The child's own files come before those of its children, and both before the next child,
        // so files arrive in the order of the resource tree.
        TransferChildren(*child, world);
    }
}

// The caller gets the world with one reference and must release it on every way out, also after
// the world has been filed or given to a resource.
ZUN::CWorld* NewWorld()
{
    ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
    ZUN::ObjectRef::AddRef(world);
    return world;
}

// Passes null through: no resource, another kind of resource and a resource without an object all
// give null. The link builders can therefore feed it a child that was not found.
GCLib::GraphicComponentInterface* ComponentOf(Resource* resource)
{
    auto* component = dynamic_cast<GraphicComponentResource*>(resource);
    return component ? component->GetObject() : nullptr;
}

// Only settings that say their assets were not found lead to false. No settings at all, or
// settings of another class, keep the categories, since each cast then gives null.
bool KeepsCategories(const CustomParamBase* settings)
{
    if (const auto* car = dynamic_cast<const VehicleConfigParam*>(settings)) return car->m_bAssetsFound;
    if (const auto* crew = dynamic_cast<const PilotConfigParam*>(settings)) return crew->m_bAssetsFound;
    if (const auto* cockpit = dynamic_cast<const CockpitConfigParam*>(settings)) return cockpit->m_bAssetsFound;
    return true;
}

} // namespace

// A thread manager set on this manager goes before the engine's. With neither of them the result
// is null.
ZUN::CThreadManager* QEL_GraphicResourceManager::GetThreadManager() const
{
    if (m_pThreadManager) return m_pThreadManager;
    return GetEngine() ? GetEngine()->GetThreadManager() : nullptr;
}

// There is one text for the whole manager, so it tells about the latest build that wrote it and
// not about a certain id. Many builders empty it on success, and a copy is returned so that it can
// be read outside the lock.
std::string QEL_GraphicResourceManager::GetLastBuildError()
{
    ScopedCriticalSection guard(GetLock());
    return m_buildError;
}

void QEL_GraphicResourceManager::SetBuildError(std::string why)
{
    ScopedCriticalSection guard(GetLock());
    m_buildError = std::move(why);
}

// For a resource that has been through its begin step: the id is freed for another try, then what
// the local object has gathered is given back. A caller whose error text is already stored should
// not come here, because the text is replaced.
void QEL_GraphicResourceManager::AbandonBuild(Resource& resource, std::string why)
{
    SetBuildError(std::move(why));
    CancelResource(resource);
    // The begin step counted the children: a cancelled build gives them back.
    resource.ReleaseContents();
}

void QEL_GraphicResourceManager::DropCopiedScene(Resource& resource, const ResourcesManager::FileHandle& copy)
{
    // The copy was made for this build alone: once the build lets go of it, the cache does.
    resource.DetachFile(copy);
    GetResourcesManager().RemoveFile(copy);
}

// Goes through the world's flat object list, so it reaches only objects that are in the list at
// the time of the call.
void QEL_GraphicResourceManager::MarkVehicleObjects(ZUN::CWorld* world)
{
    if (!world) return;
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i) objects.GetAt(i)->SetProperty("IS_VEHICLE_OBJECT", ZUN::GVariant::FromBool(true));
}

// Marks the vehicle's objects in any case, and clears their categories only when the settings say
// that the assets were not found.
void QEL_GraphicResourceManager::PrepareObjects(ZUN::CWorld* world, bool keepCategories)
{
    MarkVehicleObjects(world);
    if (keepCategories || !world) return;
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i) SetObjectCategory(objects.GetAt(i), "");
}

// Serves driver and co-driver alike, told apart by typeId. Scene and animations are two files
// whose resources are brought together in a new world, and the component is made from that world
// with the graphic and behaviour configurations.
Resource* QEL_GraphicResourceManager::CreateCrewIndividual(const Id& id, const Id& typeId, const Params& request,
                                                           const PilotConfigParam* settings)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kGraphicComponentResource) return found;
    ResourcesManager& files = GetResourcesManager();
    const std::vector<FileEntry> typeFiles = CollectTypeFiles(typeId, &request);
    const FileEntry& scene = FindFileDescriptor(typeFiles, Names::kCrewIndividualBin);
    GraphicComponentResource crew({id, -1}, &files);
    BeginGraphicComponent(crew, id, typeId, &request);

    // A scene another crew member uses already is read again: the two must not share
    // objects.
    std::string why;
    ResourcesManager::FileHandle handle;
    // The cache knows a scene by its path. The first crew member gets "crew/a.bin" as it is; a
    // second one with the same path gets a separate reading filed as "crew/a.bin_LoadedTwice".
    if (files.FindFile(ZUN::CObjectId(std::string_view(scene.path))).IsInvalid())
        handle = files.LoadWorldFile(scene.path.c_str(), scene.keepLights, &why);
    else
        handle = files.LoadWorldFileCopy(scene.path.c_str(), scene.keepLights,
                                         (std::string(scene.path) + "_LoadedTwice").c_str(), &why);
    // When the load succeeds but the attaching is refused, why is still empty, so a text of its
    // own is used.
    if (handle.IsInvalid() || !crew.AttachFile(scene.label, handle, true)) {
        AbandonBuild(crew, why.empty() ? "crew scene not attached" : why);
        return nullptr;
    }
    const FileEntry& animations = FindFileDescriptor(typeFiles, Names::kCrewAnimationsBin);
    const ResourcesManager::FileHandle animationHandle =
        files.LoadWorldFile(animations.path.c_str(), animations.keepLights, &why);
    if (animationHandle.IsInvalid() || !crew.AttachFile(animations.label, animationHandle, false)) {
        AbandonBuild(crew, why.empty() ? "crew animations not attached" : why);
        return nullptr;
    }

    // The scene gives all its resources to the new world; the animation file gives only its
    // animation list, so that no other content of that file gets into the crew member.
    ZUN::CWorld* world = NewWorld();
    if (ZUN::CWorld* sceneWorld = files.GetFileWorld(handle)) TransferWorldResources(*world, *sceneWorld);
    if (ZUN::CWorld* animationWorld = files.GetFileWorld(animationHandle))
        TransferWorldResources(*world, *animationWorld, kWorldListAnimations);
    std::string name;
    // The file name without its folder and extension becomes the component's name.
    GenericLib::SplitPath(scene.path.c_str(), nullptr, nullptr, &name, nullptr);
    PrepareObjects(world, KeepsCategories(settings));

    const FileEntry& graphic = FindFileDescriptor(typeFiles, Names::kGraphicConfig);
    const FileEntry& behaviour = FindFileDescriptor(typeFiles, Names::kBehaviourConfig);
    GCLib::GraphicComponentInterface* component = GCLib::CreateGraphicComponentFromFiles(
        graphic.path.c_str(), behaviour.path.c_str(), world, name.c_str(), GetThreadManager(), true, &why);
    if (component) {
        // The id is set before the component can be found through the registered resource, so that
        // later steps, such as the texture items that store GetId, read the right one.
        component->SetId(id);
        crew.SetObject(component);
        // A successful build empties the error text; otherwise GetLastBuildError would still
        // report an older failure.
        if (!RegisterGraphicComponent(crew)) crew.ReleaseContents();
        else SetBuildError({});
    } else {
        AbandonBuild(crew, why);
    }
    ZUN::ObjectRef::Release(world);
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kGraphicComponentResource ? found : nullptr;
}

// Loads a scene and files a full copy of it under cloneName, so that several cars can start from
// one cached scene and still own their objects. The two handles are written only on success, and
// nothing is attached here: the caller attaches both. On failure the error text is already set.
bool QEL_GraphicResourceManager::LoadClonedScene(const FileEntry& file, const std::string& cloneName,
                                                 ResourcesManager::FileHandle* source,
                                                 ResourcesManager::FileHandle* clone)
{
    ResourcesManager& files = GetResourcesManager();
    std::string why;
    const ResourcesManager::FileHandle loaded = files.LoadWorldFile(file.path.c_str(), file.keepLights, &why);
    if (loaded.IsInvalid()) {
        SetBuildError(why);
        return false;
    }
    ZUN::CWorld* copy = NewWorld();
    if (ZUN::CWorld* sceneWorld = files.AcquireFileWorld(loaded)) {
        // Cloning starts from the root objects only. Children come along with their root, so going
        // through the whole list would copy them more than once.
        std::vector<ZUN::CObject3d*> roots;
        CollectRootObjects(sceneWorld->GetObjectManager(), &roots);
        for (ZUN::CObject3d* root : roots)
            CloneObjectHierarchy(root, kCloneWheelParts, &copy->GetObjectManager(), &copy->GetMeshManager(),
                                 &copy->GetMaterialManager());
        ZUN::ObjectRef::Release(sceneWorld);
    }
    // The local reference ends right after the filing: on success the cache keeps the world, on
    // failure the copy goes with the release.
    const ResourcesManager::FileHandle cloned = files.AddFileWorld(copy, cloneName.c_str());
    ZUN::ObjectRef::Release(copy);
    if (cloned.IsInvalid()) {
        SetBuildError(cloneName + ": the copied scene could not be filed");
        return false;
    }
    if (source) *source = loaded;
    if (clone) *clone = cloned;
    return true;
}

// For optional texture files: one that cannot be loaded is left out without an error. Only the
// file's textures join the car's world, while the file itself stays attached to the resource under
// its label.
void QEL_GraphicResourceManager::AttachExtraSceneFile(const FileEntry& file, ZUN::CWorld* world, Resource& resource)
{
    ResourcesManager& files = GetResourcesManager();
    const ResourcesManager::FileHandle handle = files.LoadFile(file);
    if (handle.IsInvalid()) return;
    if (ZUN::CWorld* loaded = files.AcquireFileWorld(handle)) {
        if (world) TransferWorldResources(*world, *loaded, kWorldListTextures);
        ZUN::ObjectRef::Release(loaded);
    }
    resource.AttachFile(file.label, handle, false);
}

// The order matters. The scene copy first receives the occlusion object, the children's files and
// the extra textures, and then its objects are marked. The component is made from that world,
// after which come the wheel instances and the behaviours. Tyre templates have to be in the world
// before the wheels are looked up by name.
Resource* QEL_GraphicResourceManager::CreateRaceCar(const Id& id, const Params& request,
                                                    const VehicleConfigParam* settings)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kGraphicComponentResource) return found;
    ResourcesManager& files = GetResourcesManager();
    const std::vector<FileEntry> typeFiles = CollectTypeFiles(Names::kCar, &request);
    GraphicComponentResource car({id, -1}, &files);
    BeginGraphicComponent(car, id, Names::kCar, &request);
    const FileEntry& scene = FindFileDescriptor(typeFiles, Names::kRaceCarBin);

    CWheelOcclusion* occlusion = nullptr;
    // Without settings the car gets its wheel occlusion; only settings can turn it off.
    if (!settings || settings->m_bWheelOcclusion) {
        occlusion = new CWheelOcclusion();
        // This local reference is released on every way out, including the ones taken before the
        // object reaches a world.
        ZUN::ObjectRef::AddRef(occlusion);
        // The car's id makes the name distinct: for a CarId of "7" it is "WheelOcclusion@Car7".
        const std::string name = std::string("WheelOcclusion@Car") + std::string(request.GetParam(Names::kCarId).view());
        occlusion->SetId(ZUN::CObjectId(std::string_view(name)).Get64());
        // A car without its occlusion file still races: the object stays inert.
        occlusion->Init(GetEngine(), kOcclusionFourWheels, 1,
                        FindFileDescriptor(typeFiles, Names::kWheelOcclusionConfig).path.c_str());
    }
    // The crew's id is part of the name, so two crews in the same model get separate copies:
    // "cars/a.bin" with CrewId "12" is filed as "cars/a.bin12_Cloned", with "15" as
    // "cars/a.bin15_Cloned".
    const std::string cloneName =
        std::string(scene.path) + std::string(request.GetParam(Names::kCrewId).view()) + "_Cloned";
    ResourcesManager::FileHandle source, clone;
    // LoadClonedScene has stored the reason already. The claim and the children are therefore
    // given back step by step, since AbandonBuild would write over that text.
    if (!LoadClonedScene(scene, cloneName, &source, &clone)) {
        CancelResource(car);
        car.ReleaseContents();
        ZUN::ObjectRef::Release(occlusion);
        return nullptr;
    }
    car.AttachFile(Names::kRaceCarBin, source, false);
    car.AttachFile(Names::kCloned, clone, true);
    // This is the filed copy itself and not a further world, so everything added from here on
    // belongs to the copy and goes when the copy goes.
    ZUN::CWorld* world = files.AcquireFileWorld(clone);
    if (occlusion) world->GetObjectManager().Add(occlusion);
    TransferChildren(car, world);
    for (const FileEntry& f : typeFiles)
        if (f.isTexture) AttachExtraSceneFile(f, world, car);
    // Marking comes before the wheel instances are made. The instances are cloned with their
    // properties, so they take the vehicle mark over from their templates, although they are not
    // in the list yet.
    PrepareObjects(world, KeepsCategories(settings));

    std::string why;
    GCLib::GraphicComponentInterface* component = GCLib::CreateGraphicComponentFromConfig(
        FindFileDescriptor(typeFiles, Names::kGraphicConfig).path.c_str(), world, nullptr, GetThreadManager(), &why);
    if (component) {
        BuildWheelInstances(world, component);
        if (occlusion) component->AddObject3d(occlusion, "WheelOcclusion");
        // The behaviours are loaded and applied only now, when the wheel instances and the
        // occlusion object are already part of the component. Until the release below, the smart
        // pointer frees them if the load fails.
        auto behaviours = std::make_unique<GCLib::BehaviourConfigHandle>();
        if (!behaviours->Load(FindFileDescriptor(typeFiles, Names::kBehaviourConfig).path.c_str())) {
            // Not prepared yet: nothing of it reached the render side, so it goes at once,
            // with the occlusion object and the world references.
            MemDeleteObject(component);
            ZUN::ObjectRef::Release(occlusion);
            ZUN::ObjectRef::Release(world);
            DropCopiedScene(car, clone);
            AbandonBuild(car, behaviours->GetError());
            return nullptr;
        }
        component->ApplyBehaviourConfig(behaviours.release());
    }
    ZUN::ObjectRef::Release(occlusion);
    ZUN::ObjectRef::Release(world);
    if (!component) {
        // The private copy leaves the resource and the cache first; AbandonBuild then frees the id
        // and gives back the shared source and the children.
        DropCopiedScene(car, clone);
        AbandonBuild(car, why);
        return nullptr;
    }
    component->SetId(id);
    car.SetObject(component);
    if (!RegisterGraphicComponent(car)) {
        car.ReleaseContents();
        return nullptr;
    }
    SetBuildError({});
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kGraphicComponentResource ? found : nullptr;
}

// Makes the car's wheels out of templates. For a car decorated "Car7" the dummy
// "DUMMY_RADIUS_FL@Car7" gives the place and the tyre "WHEEL_D_GRAV@Tyres_D" the shape; the result
// is registered with the component as "WHEEL_D_GRAV_FL" and has the id of "WHEEL_D_GRAV_FL@Car7".
// Templates and dummies that are missing are skipped.
void QEL_GraphicResourceManager::BuildWheelInstances(ZUN::CWorld* world, GCLib::GraphicComponentInterface* car)
{
    if (!world || !car) return;
    const std::string decoration = DecorationOf(car);
    const std::string at = "@" + decoration;
    ZUN::CObject3d* dummies[kPositionCount];
    for (size_t p = 0; p < kPositionCount; ++p)
        dummies[p] = FindObjectByName(world, std::string("DUMMY_RADIUS") + kWheelDummyPositions[p] + at);
    // Index 0 is the spare because "_RC" stands first in the position table. It may be null, and
    // then neither strap nor offset is made.
    ZUN::CObject3d* spare = dummies[0];

    // An instance joins the world's object list with every object of its hierarchy (a
    // template's children, a valve or a brake disc, are copied with it and would otherwise
    // belong to no world).
    auto place = [&](ZUN::CObject3d* part, const std::string& name) {
        if (!part) return;
        // An explicit stack walks the hierarchy. All its objects go into the world's list, but
        // only the top one is handed to the component under the instance's name.
        std::vector<ZUN::CObject3d*> pending{part};
        while (!pending.empty()) {
            ZUN::CObject3d* object = pending.back();
            pending.pop_back();
            world->GetObjectManager().Add(object);
            for (size_t c = 0; c < object->GetChildCount(); ++c) pending.push_back(object->GetChild(c));
        }
        car->AddObject3d(part, name.c_str());
        // InstanceWheelPart returned the part with a reference; it is dropped once the world and
        // the component have the part.
        ZUN::ObjectRef::Release(part);
    };
    auto instanceAtEveryDummy = [&](const std::string& baseName, ZUN::CObject3d* wheelTemplate, float offset) {
        // Makes at most five instances per template, one for each dummy the car has.
        for (size_t p = 0; p < kPositionCount; ++p) {
            if (!dummies[p]) continue;
            const std::string name = baseName + kWheelDummyPositions[p];
            // Only the spare wheel is moved.
            place(InstanceWheelPart(name, decoration, wheelTemplate, dummies[p], p == 0 ? offset : 0.0f), name);
        }
    };

    for (const char* surface : kWheelSurfaces) {
        ZUN::CObject3d* rim = FindObjectByName(world, std::string("RIM_") + surface + at);
        ZUN::CObject3d* strap = FindObjectByName(world, "BELT" + at);
        float offset = 0.0f;
        if (spare && rim) {
            // The offset is the difference in height between the spare's dummy and the rim of this
            // surface. With a dummy 0.70 high and a rim 0.62 high the spare moves by 0.08; without
            // a spare or a rim the offset stays 0.
            offset = BoxHeight(spare) - BoxHeight(rim);
            // One strap template serves all surfaces. Each surface with a rim gets its own
            // instance, such as "BELT_GRAV", because the offset depends on the rim.
            if (strap) {
                const std::string name = std::string("BELT_") + surface;
                place(InstanceWheelPart(name, decoration, strap, spare, offset), name);
            }
        }
        // Tyre templates have the tyre's letter after the "@" and not the car's decoration, unlike
        // the rims below, which are looked up with the car's own.
        for (const char* letter : kTyreLetters) {
            const std::string baseName = std::string("WHEEL_") + letter + "_" + surface;
            if (ZUN::CObject3d* tyre = FindObjectByName(world, baseName + "@Tyres_" + letter))
                instanceAtEveryDummy(baseName, tyre, offset);
        }
        for (const char* prefix : kRimPrefixes) {
            const std::string baseName = std::string(prefix) + surface;
            if (ZUN::CObject3d* part = FindObjectByName(world, baseName + at))
                instanceAtEveryDummy(baseName, part, offset);
        }
    }
}

// Returns a renamed and placed copy with one reference for the caller, or null when the template
// or the dummy is missing or the cloning fails. It does not add the copy to any world; the place
// step in BuildWheelInstances does that.
ZUN::CObject3d* QEL_GraphicResourceManager::InstanceWheelPart(const std::string& name, const std::string& decoration,
                                                              ZUN::CObject3d* wheelTemplate, ZUN::CObject3d* dummy,
                                                              float offset)
{
    if (!wheelTemplate || !dummy) return nullptr;
    ZUN::TManager<ZUN::CObject3d> objects;
    ZUN::TManager<ZUN::Object> meshes;
    ZUN::CObject3d* part = CloneObjectHierarchy(wheelTemplate, kCloneWheelParts, &objects, &meshes, nullptr);
    if (!part) return nullptr;
    // The clone lies in the two local lists, which are emptied at the end. The reference taken
    // here keeps the part alive beyond that.
    ZUN::ObjectRef::AddRef(part);
    part->SetId(ZUN::CObjectId(std::string_view(name + "@" + decoration)).Get64());
    // The part becomes a sibling of the dummy, so the dummy's local matrix puts it in the same
    // place without any conversion.
    if (ZUN::CObject3d* parent = dummy->GetParent()) parent->AddChild(part);
    // The dummy's place, moved along its first axis by the offset.
    ZUN::GMatrix matrix = dummy->GetLocalMatrix();
    // Row 3 holds the position and row 0 the first axis. With an offset of 0.08, an axis of (0, 0,
    // 1) and a position of (1, 0.3, -2), the part ends at (1, 0.3, -1.92).
    for (int c = 0; c < 3; ++c) matrix(3, c) += matrix(0, c) * offset;
    part->SetLocalMatrix(matrix);
    if (const auto* partMeshes = part->GetMeshArray()) {
        // Materials are lettered in mesh order, and a mesh without a material uses up no letter.
        // The first material of "WHEEL_D_GRAV_FL" on "Car7" becomes "WHEEL_D_GRAV_FLA@Car7", the
        // second "WHEEL_D_GRAV_FLB@Car7". CollectWheelMaterials looks for the B names, so the tyre
        // textures depend on this order.
        char letter = 'A';
        for (const ZUN::TRef<ZUN::CMesh>& mesh : *partMeshes) {
            if (!mesh || !mesh->GetMaterial()) continue;
            const std::string materialName = name + letter + "@" + decoration;
            mesh->GetMaterial()->SetNameId(ZUN::CObjectId(std::string_view(materialName)).Get64());
            ++letter;
        }
    }
    // A part may have no buffer controller. One that has already been set up is left alone, so the
    // shared manager is not given to it twice.
    auto* buffers = static_cast<GCLib::BufferController*>(part->GetControllerById(GCLib::BufferController::kControllerId));
    if (buffers && !buffers->IsInitialized()) buffers->Initialize(&GCLib::BufferControllersManager::Instance());
    objects.RemoveAll();
    meshes.RemoveAll();
    return part;
}

// A negative surface means all surfaces. Each prefix is tried at each position, so the four tarmac
// prefixes and five positions make 20 lookups. Names the car does not have are dropped, and a null
// car gives an empty list.
std::vector<int32_t> QEL_GraphicResourceManager::CollectWheelMaterials(GCLib::GraphicComponentInterface* car,
                                                                       int surface) const
{
    std::vector<int32_t> found;
    if (!car) return found;
    const std::string tail = "B@" + DecorationOf(car);
    for (int s = 0; s < kSurfaceCount; ++s) {
        if (surface >= 0 && s != surface) continue;
        for (const std::string& prefix : m_wheelMaterialPrefixes[s])
            for (const std::string& position : m_wheelPositions) {
                const int32_t material = car->FindMaterialByName((prefix + position + tail).c_str());
                if (material >= 0) found.push_back(material);
            }
    }
    return found;
}

// Puts the textures of one tyre resource on the wheel materials of the surface it is made for.
// That surface is read from the resource's alias, which CreateTyreTexture sets from the terrain
// type; an alias other than gravel or snow counts as tarmac.
void QEL_GraphicResourceManager::ApplyTyreMaterialTextures(GCLib::GraphicComponentInterface* car,
                                                           Resource* tyreTexture)
{
    if (!car || !tyreTexture) return;
    const ZUN::CObjectId& alias = tyreTexture->GetAlias().id;
    // The tarmac list serves every tarmac variant ("ASPHD", "ASPHW").
    const int surface = alias == kGravelTerrain ? kGravel : alias == kSnowTerrain ? kSnow : kAsphalt;
    const std::vector<int32_t> materials = CollectWheelMaterials(car, surface);
    for (const MaterialTextureParam& param : m_materialTextureParams) {
        // A texture the resource does not have leaves the parameter as it is. That is why the link
        // builders clear the materials before they apply a new set.
        ZUN::ITexture* texture = FirstTexture(tyreTexture->GetFileWorldByLabel(param.label));
        if (!texture) continue;
        for (int32_t material : materials) car->SetMaterialTexture(material, param.shaderParamId, texture);
    }
}

// Takes the tyre textures off the wheel materials of all surfaces, so that nothing of the former
// tyres remains where the new ones bring no texture. A null car is harmless, since its material
// list is empty.
void QEL_GraphicResourceManager::ClearTyreMaterialTextures(GCLib::GraphicComponentInterface* car)
{
    const std::vector<int32_t> materials = CollectWheelMaterials(car, -1);
    for (const MaterialTextureParam& param : m_materialTextureParams)
        for (int32_t material : materials) car->SetMaterialTexture(material, param.shaderParamId, nullptr);
}

// Gathers the tyre's texture files under their labels; one that cannot be loaded is left out, and
// the rest still make a resource.
Resource* QEL_GraphicResourceManager::CreateTyreTexture(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    ResourcesManager& files = GetResourcesManager();
    ResourceComposite tyre({id, -1}, &files);
    BeginComposite(tyre, id, Names::kTyreTexture, &request);
    for (const FileEntry& f : CollectTypeFiles(Names::kTyreTexture, &request)) {
        const ResourcesManager::FileHandle handle = files.LoadFile(f);
        if (!handle.IsInvalid()) tyre.AttachFile(f.label, handle, true);
    }
    // The terrain becomes the alias. ApplyTyreMaterialTextures picks the wheel materials by it, so
    // the request has to name the terrain in the same words that it compares with.
    tyre.SetAlias({ZUN::CObjectId(request.GetParam(Names::kTerranType).view()), -1});
    return RegisterComposite(tyre);
}

namespace {

// The child the entry named: its own id, else the id its request makes.
Resource* ChildOf(GraphicResourceManagerBase& manager, const ResourceComposite& resource,
                  const ResourceParams::SubRequest& entry)
{
    const ZUN::CObjectId id =
        entry.resourceId.IsEmpty() ? manager.MakeResourceId(entry.typeId, entry.request.get(), 0) : entry.resourceId;
    // Looks only among the resource's own children, so a resource that exists elsewhere in the
    // cache but was not made a child gives null.
    return resource.FindChild(id);
}

} // namespace

// Builds no graphics of its own: it dresses the child car with the child textures and registers
// the pair. Car and car textures are both required, tyre textures are optional.
Resource* QEL_GraphicResourceManager::LinkMenuCar(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    ResourceComposite menuCar({id, -1}, &GetResourcesManager());
    BeginComposite(menuCar, id, Names::kMenuCar, &request);
    Resource* car = nullptr;
    Resource* textures = nullptr;
    std::string chassis;
    // The entries may come in any order, so the first pass only finds the car and its textures;
    // the tyres are applied in a second pass, when the car is known.
    for (size_t i = 0; i < request.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& entry = request.GetSubRequestAt(i);
        if (entry.typeId == Names::kCar) car = ChildOf(*this, menuCar, entry);
        if (entry.typeId == Names::kCarTextures) {
            textures = ChildOf(*this, menuCar, entry);
            // The texture slot is named after the crew: a CrewId of "12" gives "Chassis_12", the
            // same name QueueChassisTextureWrite uses as its target.
            chassis = "Chassis_";
            if (entry.request) chassis += std::string(entry.request->GetParam(Names::kCrewId).view());
        }
    }
    GCLib::GraphicComponentInterface* component = ComponentOf(car);
    if (!component || !textures) {
        AbandonBuild(menuCar, "a menu car needs its car and its textures");
        return nullptr;
    }
    for (size_t i = 0; i < request.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& entry = request.GetSubRequestAt(i);
        if (entry.typeId == Names::kTyreTexture) ApplyTyreMaterialTextures(component, ChildOf(*this, menuCar, entry));
    }
    if (ZUN::ITexture* t = FirstTexture(textures->GetFileWorldByLabel(kChassisDiffTexture)))
        component->ReplaceTexture(ZUN::CObjectId(std::string_view(chassis)), t);
    if (ZUN::ITexture* t = FirstTexture(textures->GetFileWorldByLabel(kFakeDirtTexture)))
        component->ReplaceTexture(kDirtSlot, t);
    if (ZUN::ITexture* t = FirstTexture(textures->GetFileWorldByLabel(kFakeDirtMaskTexture)))
        component->ReplaceTexture(kDirtMaskSlot, t);
    // The component is prepared after the tyre, chassis and dirt textures are in place.
    component->Prepare();
    return RegisterComposite(menuCar);
}

// Changes the tyres on a car that already exists. The composite adds no component: it works on the
// child car itself, so whoever else shows that car sees the change as well.
Resource* QEL_GraphicResourceManager::CustomizeCar(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1})) return found;
    ResourceComposite custom({id, -1}, &GetResourcesManager());
    BeginComposite(custom, id, Names::kCustomMenuCar, &request);
    GCLib::GraphicComponentInterface* component = nullptr;
    for (size_t i = 0; i < request.GetSubRequestCount(); ++i)
        if (request.GetSubRequestAt(i).typeId == Names::kCar)
            component = ComponentOf(ChildOf(*this, custom, request.GetSubRequestAt(i)));
    if (!component) {
        AbandonBuild(custom, "a customised car needs its car");
        return nullptr;
    }
    // The old textures go before the new ones are applied; in the other order the clearing would
    // take the new ones away again.
    ClearTyreMaterialTextures(component);
    for (size_t i = 0; i < request.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& entry = request.GetSubRequestAt(i);
        if (entry.typeId == Names::kTyreTexture) ApplyTyreMaterialTextures(component, ChildOf(*this, custom, entry));
    }
    return RegisterComposite(custom);
}

// Makes the phantom car from its own scene copy. Unlike the race car, its files are attached only
// when the component exists, so a failure before that has no attached file to detach.
Resource* QEL_GraphicResourceManager::CreatePhantomCar(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kGraphicComponentResource) return found;
    GraphicComponentResource phantom({id, -1}, &GetResourcesManager());
    BeginGraphicComponent(phantom, id, Names::kPhantomCar, &request);
    const std::vector<FileEntry> typeFiles = CollectTypeFiles(Names::kPhantomCar, &request);
    const FileEntry& scene = FindFileDescriptor(typeFiles, Names::kPhantomCarBin);
    ResourcesManager::FileHandle source, clone;
    if (!LoadClonedScene(scene, std::string(scene.path) + "_Cloned", &source, &clone)) {
        CancelResource(phantom);
        phantom.ReleaseContents();
        return nullptr;
    }
    std::string why;
    // The copy is held only while the component is made from it. After that the cache's entry
    // stands for it, until the resource attaches the handle.
    ZUN::CWorld* world = GetResourcesManager().AcquireFileWorld(clone);
    GCLib::GraphicComponentInterface* component = GCLib::CreateGraphicComponentFromFiles(
        FindFileDescriptor(typeFiles, Names::kGraphicConfig).path.c_str(),
        FindFileDescriptor(typeFiles, Names::kBehaviourConfig).path.c_str(), world, nullptr, GetThreadManager(), false,
        &why);
    ZUN::ObjectRef::Release(world);
    if (!component) {
        // Nothing attached yet: only the copy, which no one else knows, goes.
        GetResourcesManager().RemoveFile(clone);
        AbandonBuild(phantom, why);
        return nullptr;
    }
    phantom.AttachFile(Names::kPhantomCarBin, source, false);
    phantom.AttachFile(Names::kCloned, clone, true);
    component->SetId(id);
    phantom.SetObject(component);
    if (!RegisterGraphicComponent(phantom)) {
        phantom.ReleaseContents();
        return nullptr;
    }
    SetBuildError({});
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kGraphicComponentResource ? found : nullptr;
}

// Joins a finished car body with its crew into one vehicle. The body is required; a driver or
// co-driver that is missing goes to the vehicle maker as null.
Resource* QEL_GraphicResourceManager::LinkRaceCarAndCrew(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kGraphicComponentResource) return found;
    GraphicComponentResource raceCar({id, -1}, &GetResourcesManager());
    BeginGraphicComponent(raceCar, id, Names::kRaceCar, &request);
    Resource *car = nullptr, *driver = nullptr, *codriver = nullptr;
    for (size_t i = 0; i < request.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& entry = request.GetSubRequestAt(i);
        if (entry.typeId == Names::kCar) car = ChildOf(*this, raceCar, entry);
        if (entry.typeId == Names::kCrewDriver) driver = ChildOf(*this, raceCar, entry);
        if (entry.typeId == Names::kCrewCodriver) codriver = ChildOf(*this, raceCar, entry);
    }
    GCLib::GraphicComponentInterface* body = ComponentOf(car);
    // Both conditions end the build here, and the text tells them apart: with a body at hand it
    // can only be the vehicle maker that is missing.
    if (!body || !m_pVehicleMaker) {
        AbandonBuild(raceCar, body ? "no vehicle graphics to link car and crew" : "a race car needs its car");
        return nullptr;
    }
    // The body may still have textures from an earlier use, so its wheel materials are emptied
    // before this request's tyres are applied.
    ClearTyreMaterialTextures(body);
    for (size_t i = 0; i < request.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& entry = request.GetSubRequestAt(i);
        if (entry.typeId == Names::kTyreTexture) ApplyTyreMaterialTextures(body, ChildOf(*this, raceCar, entry));
    }
    const VehicleComponentMaker::CrewSeats seats{ZUN::CObjectId("DRIVERPOS"), ZUN::CObjectId("Dummy_pilota"),
                                                 ZUN::CObjectId("Dummy_copilota")};
    GCLib::GraphicComponentInterface* vehicle =
        m_pVehicleMaker->MakeVehicle(body, ComponentOf(driver), ComponentOf(codriver), seats);
    if (!vehicle) {
        AbandonBuild(raceCar, "the race car could not be made");
        return nullptr;
    }
    vehicle->SetThreadManager(GetThreadManager());
    vehicle->SetId(id);
    raceCar.SetObject(vehicle);
    if (!RegisterGraphicComponent(raceCar)) {
        raceCar.ReleaseContents();
        return nullptr;
    }
    SetBuildError({});
    return FindResource({id, -1});
}

// Loads a scene and brings its resources into a new world that the caller owns with one reference.
// The handle is written even when the load fails and is then invalid. Null is returned only for a
// failed load, with the error text already set.
ZUN::CWorld* QEL_GraphicResourceManager::LoadSceneIntoNewWorld(const FileEntry& file, bool keepCategories,
                                                               ResourcesManager::FileHandle* handle)
{
    ResourcesManager& files = GetResourcesManager();
    std::string why;
    *handle = files.LoadWorldFile(file.path.c_str(), file.keepLights, &why);
    if (handle->IsInvalid()) {
        SetBuildError(why);
        return nullptr;
    }
    ZUN::CWorld* world = NewWorld();
    if (ZUN::CWorld* loaded = files.AcquireFileWorld(*handle)) {
        TransferWorldResources(*world, *loaded);
        ZUN::ObjectRef::Release(loaded);
    }
    PrepareObjects(world, keepCategories);
    return world;
}

// Lets the build fall back once to the invalid cockpit.
Resource* QEL_GraphicResourceManager::CreateCockpit(const Id& id, const Params& request,
                                                    const CockpitConfigParam* settings)
{
    return BuildCockpit(id, request, settings, true);
}

Resource* QEL_GraphicResourceManager::BuildCockpit(const Id& id, const Params& request,
                                                   const CockpitConfigParam* settings, bool fallback)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kGraphicComponentResource) return found;
    const std::vector<FileEntry> typeFiles = CollectTypeFiles(Names::kCockpit, &request);
    const FileEntry& scene = FindFileDescriptor(typeFiles, Names::kCockpitBin);
    ResourcesManager::FileHandle handle;
    ZUN::CWorld* world = LoadSceneIntoNewWorld(scene, KeepsCategories(settings), &handle);
    if (!world) return nullptr;
    std::string why;
    GCLib::GraphicComponentInterface* component = GCLib::CreateGraphicComponentFromFiles(
        FindFileDescriptor(typeFiles, Names::kGraphicConfig).path.c_str(),
        FindFileDescriptor(typeFiles, Names::kBehaviourConfig).path.c_str(), world, nullptr, GetThreadManager(), false,
        &why);
    if (!component) {
        // The world goes before the fallback runs, because the second build loads a scene and
        // makes a world of its own.
        ZUN::ObjectRef::Release(world);
        SetBuildError(why);
        // The invalid cockpit stands in, once: when it cannot be built either, the car has
        // no cockpit rather than the builder calling itself for ever.
        if (!fallback) return nullptr;
        ResourceParams invalid;
        invalid.AddParam(Names::kCarId, "GFX_ZUN__Invalid");
        invalid.AddParam(Names::kCockpitId, "GFX_ZUN__Invalid");
        // The caller's settings are copied, so marking the assets as not found does not change the
        // original.
        CockpitConfigParam invalidSettings = settings ? *settings : CockpitConfigParam();
        // Its categories are cleared whenever the caller gave settings.
        if (settings) invalidSettings.m_bAssetsFound = false;
        invalid.SetCustomParam(invalidSettings);
        return BuildCockpit(id, invalid, &invalidSettings, false);
    }
    // The resource is begun only now. Had it been begun before the component was made, the
    // fallback would meet the claim of its own caller on the same id.
    GraphicComponentResource cockpit({id, -1}, &GetResourcesManager());
    BeginGraphicComponent(cockpit, id, Names::kCockpit, &request);
    cockpit.AttachFile(Names::kCockpitBin, handle, true);
    component->SetId(id);
    cockpit.SetObject(component);
    if (!RegisterGraphicComponent(cockpit)) cockpit.ReleaseContents();
    else SetBuildError({});
    ZUN::ObjectRef::Release(world);
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kGraphicComponentResource ? found : nullptr;
}

Resource* QEL_GraphicResourceManager::CreateHands(const Id& id, const Params& request,
                                                  const PilotConfigParam* settings)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kGraphicComponentResource) return found;
    const std::vector<FileEntry> typeFiles = CollectTypeFiles(Names::kHands, &request);
    ResourcesManager::FileHandle handle;
    ZUN::CWorld* world =
        LoadSceneIntoNewWorld(FindFileDescriptor(typeFiles, Names::kHandsBin), KeepsCategories(settings), &handle);
    if (!world) return nullptr;
    std::string why;
    GCLib::GraphicComponentInterface* component = GCLib::CreateGraphicComponentFromFiles(
        FindFileDescriptor(typeFiles, Names::kGraphicConfig).path.c_str(),
        FindFileDescriptor(typeFiles, Names::kBehaviourConfig).path.c_str(), world, nullptr, GetThreadManager(), false,
        &why);
    if (component) {
        GraphicComponentResource hands({id, -1}, &GetResourcesManager());
        BeginGraphicComponent(hands, id, Names::kHands, &request);
        hands.AttachFile(Names::kHandsBin, handle, true);
        component->SetId(id);
        hands.SetObject(component);
        if (!RegisterGraphicComponent(hands)) hands.ReleaseContents();
        else SetBuildError({});
    } else {
        SetBuildError(why);
    }
    ZUN::ObjectRef::Release(world);
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kGraphicComponentResource ? found : nullptr;
}

// Joins the child cockpit and the child hands into one in-car component. Unlike the crew of a race
// car, both children are required. The wipers are set afterwards on the joined component.
Resource* QEL_GraphicResourceManager::LinkCockpitAndHands(const Id& id, const Params& request,
                                                          const CockpitConfigParam* settings)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kGraphicComponentResource) return found;
    GraphicComponentResource linked({id, -1}, &GetResourcesManager());
    BeginGraphicComponent(linked, id, Names::kCockpitAndHands, &request);
    Resource *cockpit = nullptr, *hands = nullptr;
    for (size_t i = 0; i < request.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& entry = request.GetSubRequestAt(i);
        if (entry.typeId == Names::kCockpit) cockpit = ChildOf(*this, linked, entry);
        if (entry.typeId == Names::kHands) hands = ChildOf(*this, linked, entry);
    }
    if (!cockpit || !hands || !m_pVehicleMaker) {
        AbandonBuild(linked, m_pVehicleMaker ? "the in-car view needs its cockpit and its hands"
                                            : "no vehicle graphics to link cockpit and hands");
        return nullptr;
    }
    const VehicleComponentMaker::CockpitParts parts{kFrontGlass, kSideGlass, kWiperBehaviour};
    GCLib::GraphicComponentInterface* component =
        m_pVehicleMaker->MakeCockpit(ComponentOf(cockpit), ComponentOf(hands), parts);
    if (!component) {
        AbandonBuild(linked, "the in-car view could not be made");
        return nullptr;
    }
    component->SetId(id);
    component->SetThreadManager(GetThreadManager());
    if (settings && settings->m_pWipers)
        for (int i = 0; i < 2; ++i) {
            // The settings point at two records, one for each wiper. A record that is not enabled
            // is passed over, and that wiper keeps what the maker gave it.
            const CockpitConfigParam::WiperRecord& wiper = settings->m_pWipers[i];
            if (wiper.m_bEnabled) m_pVehicleMaker->SetCockpitWiper(component, i, wiper.m_fAngle, wiper.m_fSpeed);
        }
    // The lens drops' wipers, from the wiper file the car's cockpit names (a car without one
    // has none; a refused file leaves them off and says why).
    for (size_t i = 0; i < request.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& entry = request.GetSubRequestAt(i);
        if (entry.typeId != Names::kCockpit || !entry.request) continue;
        // The wiper file is looked up with the cockpit child's own request, because the joined
        // request does not name the cockpit's files itself.
        const std::vector<FileEntry> cockpitFiles = CollectTypeFiles(Names::kCockpit, entry.request.get());
        const FileEntry& wipers = FindFileDescriptor(cockpitFiles, Names::kWiperConfig);
        std::string refused;
        // The file is tried only when the cockpit names one. A refusal is reported only when it
        // comes with a reason, and it does not stop the build.
        if (!wipers.path.empty() && !m_pVehicleMaker->LoadCockpitLensWipers(component, wipers.path.c_str(), &refused) &&
            !refused.empty())
            std::fprintf(stderr, "cockpit wipers: %s\n", refused.c_str());
        // One cockpit entry is enough; further ones would load the lens wipers again on the same
        // component.
        break;
    }
    linked.SetObject(component);
    if (!RegisterGraphicComponent(linked)) {
        linked.ReleaseContents();
        return nullptr;
    }
    SetBuildError({});
    return FindResource({id, -1});
}

// Makes the name display: its font goes into the shared registry, the icon scene is cloned so that
// this display has its own objects, and the vehicle maker sets the text up on the finished
// component.
Resource* QEL_GraphicResourceManager::CreateDriverName(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kGraphicComponentResource) return found;
    ResourcesManager& files = GetResourcesManager();
    GraphicComponentResource plate({id, -1}, &files);
    BeginGraphicComponent(plate, id, Names::kDriverName, &request);
    const std::vector<FileEntry> typeFiles = CollectTypeFiles(Names::kDriverName, &request);
    std::string folder, name;
    GenericLib::SplitPath(FindFileDescriptor(typeFiles, Names::kFontFile).path.c_str(), nullptr, &folder, &name,
                          nullptr);
    GfxFontRegistry& fonts = GfxFontRegistry::GetInstance();
    // Loading and finding are two steps, since the registry keeps the font and hands it out by
    // name. Null covers a failed load as well as a font that is not found afterwards.
    CGfxFont* font = fonts.Load(folder.c_str(), name.c_str()) ? fonts.Find(name.c_str()) : nullptr;
    if (!font || !m_pVehicleMaker) {
        AbandonBuild(plate, font ? "no vehicle graphics to set the name display up" : "the name font is missing");
        return nullptr;
    }
    std::string why;
    const FileEntry& icons = FindFileDescriptor(typeFiles, Names::kIconBin);
    const ResourcesManager::FileHandle handle = files.LoadWorldFile(icons.path.c_str(), false, &why);
    if (handle.IsInvalid()) {
        AbandonBuild(plate, why);
        return nullptr;
    }
    plate.AttachFile(Names::kIconBin, handle, false);
    ZUN::CWorld* loaded = files.AcquireFileWorld(handle);
    // An icon file without objects skips this whole part, and the plate is then registered without
    // a component.
    if (loaded && loaded->GetObjectManager().GetSize() > 0) {
        ZUN::CObject3d* top = loaded->GetObjectManager().GetAt(0)->GetRoot();
        ZUN::CWorld* world = NewWorld();
        CloneObjectHierarchy(top, kCloneMeshes, &world->GetObjectManager(), &world->GetMeshManager(),
                             &world->GetMaterialManager());
        // The copy is filed under the resource's own id, so the name displays do not share one
        // entry.
        const ResourcesManager::FileHandle copy = files.AddFileWorld(world, id);
        if (!copy.IsInvalid()) plate.AttachFile(Names::kCloned, copy, true);
        // The clone call fills the object, mesh and material lists of the new world; the textures
        // come over separately from the loaded scene.
        TransferWorldResources(*world, *loaded, kWorldListTextures);
        MarkVehicleObjects(world);
        GCLib::GraphicComponentInterface* component = GCLib::CreateGraphicComponentFromFiles(
            FindFileDescriptor(typeFiles, Names::kGraphicConfig).path.c_str(),
            FindFileDescriptor(typeFiles, Names::kBehaviourConfig).path.c_str(), world, nullptr, GetThreadManager(),
            false, &why);
        ZUN::ObjectRef::Release(world);
        if (!component) {
            ZUN::ObjectRef::Release(loaded);
            AbandonBuild(plate, why);
            return nullptr;
        }
        component->SetId(id);
        m_pVehicleMaker->SetUpDriverName(component, GetEngine(), font, kDriverNameValue, kDriverNameLevelColour);
        plate.SetObject(component);
    }
    ZUN::ObjectRef::Release(loaded);
    if (!RegisterGraphicComponent(plate)) plate.ReleaseContents();
    else SetBuildError({});
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kGraphicComponentResource ? found : nullptr;
}

// Makes one blank texture for each text item of the name display, in the size of that item, and
// keeps them together in a world. The display has to be built first, as the first child of this
// request.
Resource* QEL_GraphicResourceManager::CreateDriverNameTexturePool(const Id& id, const Params& request)
{
    if (Resource* found = FindResource({id, -1}))
        if (found->GetClassId() == Names::kWorldResource) return found;
    WorldResource pool({id, -1}, &GetResourcesManager());
    BeginWorld(pool, id, Names::kDriverNameTexturePool, &request);
    // Checked right after the begin step, which takes the children in. Without a child there is no
    // display whose sizes could be asked for.
    if (pool.GetChildCount() == 0) {
        AbandonBuild(pool, "the name textures need their name display");
        return nullptr;
    }
    ZUN::CWorld* world = NewWorld();
    // The first sub-request tells the type and the first child is the matching resource, so the
    // display must stand first in the request. In other cases the pool is registered without
    // textures.
    if (request.GetSubRequestCount() > 0 && request.GetSubRequestAt(0).typeId == Names::kDriverName &&
        m_pVehicleMaker) {
        if (GCLib::GraphicComponentInterface* plate = ComponentOf(pool.GetChild(0)))
            for (const auto& [width, height] : m_pVehicleMaker->GetTextItemSizes(plate)) {
                ZUN::ITexture* texture = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
                auto* texture2d = static_cast<ZUN::CTexture2D*>(texture);
                if (!texture2d) continue;
                // Create returns 1 on success. A texture that could not be made is not added, and
                // the local reference is released either way.
                if (texture2d->Create(width, height, kNameTextureLevels, kNameTextureFormat, kNameTexturePool,
                                      kNameTextureFlags, kNameTextureUsage, 0, 0) == 1)
                    world->GetTextureManager().Add(texture);
                ZUN::ObjectRef::Release(texture);
            }
    }
    pool.SetObject(world);
    ZUN::ObjectRef::Release(world);
    pool.SetAlias({kDriverNameTextureNamePool, -1});
    if (!RegisterWorld(pool)) pool.ReleaseContents();
    else SetBuildError({});
    Resource* found = FindResource({id, -1});
    return found && found->GetClassId() == Names::kWorldResource ? found : nullptr;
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
    // The file loader is lent and has to outlive this object, which itself lives only for the
    // reading of one description.
    explicit DescriptionPictures(ResourcesManager::FileLoader* files) : m_pFiles(files) {}
    ZUN::ITexture* LoadTexture(const char* path, const char* name, uint32_t, uint32_t) override
    {
        std::string why;
        // Without a loader, or for a picture that cannot be read, the result is null. The reason
        // is not passed on.
        return m_pFiles ? m_pFiles->LoadTexture(path, name, &why) : nullptr;
    }

private:
    ResourcesManager::FileLoader* m_pFiles;
};

bool IsLayer(const CLayer2D* layer, const ZUN::CObjectId& id) { return layer && ZUN::CObjectId(layer->m_name) == id; }

// The keys 0, 1 and 2 stand for opaque pure red, green and blue; any other value is taken as the
// colour itself. So key 1 gives 0xFF00FF00, and 0xFF123456 gives 0xFF123456.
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
    // The result refers to the caller's own string, so the next call with the same string changes
    // what an earlier result shows.
    out = request.GetParam(ZUN::CObjectId(key)).c_str();
    return out;
}

// The texture id the car's configuration gives the material under the shader parameter;
// false when no record of the material has that parameter.
bool FindMaterialTexture(const GCLib::GraphicComponentInterface* car, const ZUN::CObjectId& materialId, uint32_t param,
                         ZUN::CObjectId* textureId)
{
    // A missing car, handle or configuration counts as not found. On false the caller's texture id
    // is left as it was.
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
            // The configuration may hold plain names that get the car's decoration only here:
            // "CHASSIS" with the decoration "Car7" becomes "CHASSIS@Car7", the form the callers
            // ask for. That needs the flag of the object and that of the material name.
            if (decorate && object.m_bUseObjNameDecorated && set.m_bUseMatNameDecorated) material += "@" + decoration;
            if (ZUN::CObjectId(material) != materialId || uint32_t(set.m_eTextureType) != param) continue;
            std::string texture = set.m_szTextureName.c_str();
            // The texture's name has a flag of its own, so a decorated material can still point to
            // an undecorated texture.
            if (decorate && object.m_bUseObjNameDecorated && set.m_bUseTextNameDecorated) texture += "@" + decoration;
            *textureId = ZUN::CObjectId(texture);
            return true;
        }
    }
    return false;
}

// Takes the first root object of the car as the one that stands for it. The object is lent, and
// the result is null without a car or without roots.
ZUN::CObject3d* VehicleObjectOf(const GCLib::GraphicComponentInterface* car)
{
    std::vector<ZUN::CObject3d*> roots;
    if (car) car->CollectRootObjects(&roots);
    return roots.empty() ? nullptr : roots.front();
}

CComposedTexture* NewComposedTexture()
{
    // The class is registered before each creation, because the texture manager makes the object
    // from its class id alone.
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

// Recolours each layer whose colour is exactly the key, whatever its name. A layer that differs in
// a single bit, alpha included, stays as it is.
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
        // Giving a layer a picture also turns it on. CopyEnabledLayers takes only enabled layers,
        // so without that the picture would not reach the painting.
        layer->SetTexture(picture);
        layer->m_bEnabled = true;
    }
}

// The layer stays in the texture but is passed over by CopyEnabledLayers. Each layer of that name
// is turned off.
void QEL_GraphicResourceManager::DisableLayer(CComposedTexture* texture, const ZUN::CObjectId& layerId)
{
    if (!texture) return;
    for (size_t i = 0; i < texture->GetLayerCount(); ++i)
        if (CLayer2D* layer = texture->GetLayer(i); IsLayer(layer, layerId)) layer->m_bEnabled = false;
}

// Puts a file's first texture on a layer. A picture that is missing or cannot be loaded is no
// error: the layer is turned off and the result is still true. False means that the file was
// loaded but its world could not be had.
bool QEL_GraphicResourceManager::LoadLayerTexture(const FileEntry* file, CComposedTexture* texture,
                                                  const ZUN::CObjectId& layerId, ResourceComposite& building)
{
    const ResourcesManager::FileHandle handle =
        file && !file->path.empty() ? GetResourcesManager().LoadFile(*file) : ResourcesManager::FileHandle{};
    if (handle.IsInvalid()) {
        DisableLayer(texture, layerId);
        return true;
    }
    // The file joins the resource being built, so the picture stays loaded for as long as the
    // composed texture may need it. The handle can only be valid here if file is not null.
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

// First half of each composed-texture build: it claims the id, collects the files and reads the
// description that sets up the layers for the caller to adjust. The resource must really be a
// ComposedTextureResource, as the cast is not checked. The texture, null included, has to go to
// EndComposedTexture.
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
    // A type without a description leaves the texture as it was created. Without a picture folder
    // an empty path goes to the description.
    if (description)
        texture->LoadDescription(description->path.c_str(), pictures ? pictures->path.c_str() : "", &loader);
    return texture;
}

// Second half of the build: hands the texture to the resource, drops the local reference and
// registers. For a null texture it only gives back what the resource holds, so callers need no
// path of their own for it.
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

// Adjusts the layers that lie over the livery: sponsors, rally plates and the licence plate. A
// crew without livery info counts as official, as does one with a team flag; its sponsor, licence
// plate and "car_occlusion" layers are turned off. Other crews get sponsor pictures and, if the
// request has a plate text, their own plate.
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
        // The rally plates depend on "BasePath": with it each layer gets its picture, without it
        // the plate layers are all turned off.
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
            // The layer points at the shared plate texture and not at a copy, so it shows whatever
            // WriteCarNumberAndPlate wrote last.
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
    // Replaces up to three key colours by the crew's own. With two colours the red and the green
    // layers change and the blue ones keep their key; without info the description's colours stay.
    if (t && info)
        for (int32_t k = 0; k < 3 && k < info->m_iColorCount; ++k) ReplaceLayerKeyColour(t, uint32_t(k), info->m_colors[k]);
    return EndComposedTexture(resource, t);
}

// Puts the nationality flags, the rally plate, the number and the names on the glass. Number and
// names come from the shared name textures, so those have to be written for this crew before the
// glass is painted.
Resource* QEL_GraphicResourceManager::CreateGlassTexture(const Id& id, const Params& request, const CrewLiveryInfo* info)
{
    QEL_COMPOSED_EARLY_RETURN(id)
    ComposedTextureResource resource({id, -1}, &GetResourcesManager());
    std::vector<FileEntry> files;
    CComposedTexture* t = StartComposedTexture(resource, id, Names::kGlassData, request, &files);
    if (t) {
        const ZUN::CObjectId driverFlag("flagdriver"), codriverFlag("flagcodriver");
        bool driverShown = false, codriverShown = false;
        // Without crew info there are no nationalities to look up, so the flags file is not even
        // loaded.
        const FileEntry* flags = info ? FindLabel(files, ZUN::CObjectId("NationalityFlagsBin")) : nullptr;
        const ResourcesManager::FileHandle handle =
            flags && !flags->path.empty() ? GetResourcesManager().LoadFile(*flags) : ResourcesManager::FileHandle{};
        if (!handle.IsInvalid()) {
            // Keeping the flags file with the resource keeps the chosen pictures alive after the
            // container is released below.
            resource.ReplaceFile(flags->label, handle, true);
            if (ZUN::CWorld* container = GetResourcesManager().AcquireFileWorld(handle)) {
                // Goes from the nationality to its definition, from there to a texture name and
                // then to the texture of that name in the flags file. If any step finds nothing
                // the result is false, and the caller turns the layer off.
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

// Builds the mask that goes with the glass texture. It uses the same layer names, but in flat
// colours: white for the base and one common colour for the rally plate, the flags, the number and
// the names.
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
            // The flag layers only change colour here and keep the pictures of the description;
            // number and names also get the shared name textures below.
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
        // Textures that exist are kept, so a further call only fills slots that are still empty.
        if (m_apNameTextures[i]) continue;
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        // Create returns 1 on success. Otherwise the texture is released and its slot stays null,
        // and GetNameTexture then returns null for it. Render-target usage lets the texts be drawn
        // into them.
        if (t && t->Create(kSizes[i][0], kSizes[i][1], 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0) != 1) {
            ZUN::ObjectRef::Release(t);
            t = nullptr;
        }
        m_apNameTextures[i] = t;
    }
}

void QEL_GraphicResourceManager::CreateWorkTextures()
{
    // Chassis (the local player's, the others'), then glass and glass mask of each. They keep
    // 8-bit colour: without a drawing backend the painting is laid into them on the
    // processor, and a backend's conversion copies the GPU's painting into them.
    static constexpr uint32_t kWorkSizes[kWorkTextureCount] = {2048, 1024, 512, 256, 512, 256};
    for (int i = 0; i < kWorkTextureCount; ++i) {
        // By index: 0 and 1 are the chassis of the local player (2048) and of the others (1024), 2
        // and 3 the local player's glass (512) and mask (256), 4 and 5 the same for the others.
        // BindPaintedTextures relies on these numbers.
        if (m_apWorkTextures[i]) continue;
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        if (t && t->Create(kWorkSizes[i], kWorkSizes[i], ZUN::CTexture2D::kFullChain, ZUN::kFormatColor, 0, 0,
                           ZUN::kUsageMipTexture, 0, 0) != 1) {
            ZUN::ObjectRef::Release(t);
            t = nullptr;
        }
        m_apWorkTextures[i] = t;
    }
}

// Gives null for an index out of range and for a texture that could not be created. The texture is
// lent; the manager keeps its reference.
ZUN::ITexture* QEL_GraphicResourceManager::GetNameTexture(int which) const
{
    return which >= 0 && which < kNameTextureCount ? m_apNameTextures[which] : nullptr;
}

ZUN::ITexture* QEL_GraphicResourceManager::GetWorkTexture(int index) const
{
    return index >= 0 && index < kWorkTextureCount ? m_apWorkTextures[index] : nullptr;
}

// Sets up the three text writers with their fonts and layouts. A font that is missing ends the
// build, while a missing layout only leaves the writer's format as it is.
Resource* QEL_GraphicResourceManager::InitTextureWriter(const Id& id, const Params& request)
{
    static const ZUN::CObjectId kTextureWriterType("TextureWriter");
    if (Resource* found = FindResource({id, -1})) return found;
    ResourceComposite writers({id, -1}, &GetResourcesManager());
    BeginComposite(writers, id, kTextureWriterType, &request);
    const std::vector<FileEntry> files = CollectTypeFiles(kTextureWriterType, &request);
    struct WriterFiles {
        const char* font;
        const char* layout;
        // The crew names and the number are written as masks into the alpha channel.
        bool alphaOnly;
    };
    // Row i sets up m_aTextWriters[i], so the rows must stand in the order of the writer constants
    // used below.
    static const WriterFiles kWriterFiles[kTextWriterCount] = {
        {"NameFontFile", "NameWriterConfig", true},
        {"NumberFontFile", "NumberWriterConfig", true},
        {"LicensePlateFontFile", "LicensePlateWriterConfig", false},
    };
    GfxFontRegistry& fonts = GfxFontRegistry::GetInstance();
    for (int i = 0; i < kTextWriterCount; ++i) {
        const std::string& fontPath = FindFileDescriptor(files, ZUN::CObjectId(kWriterFiles[i].font)).path;
        std::string folder, name;
        GenericLib::SplitPath(fontPath.c_str(), nullptr, &folder, &name, nullptr);
        // The path is tested first, so that no load is tried with an empty name. A failed load and
        // a font that cannot be found afterwards both give null.
        CGfxFont* font = !fontPath.empty() && fonts.Load(folder.c_str(), name.c_str()) ? fonts.Find(name.c_str()) : nullptr;
        if (!font) {
            AbandonBuild(writers, std::string(kWriterFiles[i].font) + ": the font \"" + fontPath + "\" cannot be read");
            return nullptr;
        }
        TextureWriter& writer = m_aTextWriters[i];
        writer.SetFont(font);
        writer.Init(GetEngine());
        const std::string& layout = FindFileDescriptor(files, ZUN::CObjectId(kWriterFiles[i].layout)).path;
        if (!layout.empty()) writer.ApplyTextFormat(GetEngine(), layout.c_str());
        writer.SetAlphaOnly(kWriterFiles[i].alphaOnly);
    }
    // Reached only when all three fonts are there. After an earlier failure the writer pointers
    // are not touched, so no half-finished set of writers is put into use.
    SetTextWriters(&m_aTextWriters[kPlateWriter], &m_aTextWriters[kNumberWriter], &m_aTextWriters[kCrewNameWriter]);
    if (!RegisterComposite(writers)) writers.ReleaseContents();
    else SetBuildError({});
    return FindResource({id, -1});
}

// The writers are lent and have to outlive their use here. A null writer turns its kind of text
// off, as the Write methods test for it.
void QEL_GraphicResourceManager::SetTextWriters(TextureWriter* plate, TextureWriter* number, TextureWriter* crewNames)
{
    m_pPlateWriter = plate;
    m_pNumberWriter = number;
    m_pCrewNameWriter = crewNames;
}

// Paints at once into the shared textures, so the texts are those of the last crew written. A
// layer that shows them has to be painted before the next crew's turn.
void QEL_GraphicResourceManager::WriteCarNumberAndPlate(const CrewLiveryInfo& info)
{
    const std::string digits = std::to_string(info.m_iNumber);
    // The decimal digits are widened one by one, which works because they have the same codes in
    // UTF-16: the number 42 becomes the two units "4" and "2".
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
    // An empty name is not written, so its texture keeps what it showed before.
    if (!driver.empty()) m_pCrewNameWriter->WriteNow(nullptr, m_apNameTextures[kDriverNameTexture], driver);
    if (!codriver.empty()) m_pCrewNameWriter->WriteNow(nullptr, m_apNameTextures[kCodriverNameTexture], codriver);
}

// --- Texture-write items ---------------------------------------------------------------

TextureWriteItem QEL_GraphicResourceManager::StartItem(TextureWriteData* batch, GCLib::GraphicComponentInterface* car,
                                                       bool composed)
{
    // Fills what the items have in common. The reference on the vehicle object travels with the
    // item: it belongs to the batch once the item is added, and must be released by hand if the
    // item is given up before that.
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
    // PlaceByProjection reads the projection object from the batch, so a batch has to be recorded
    // before its item is placed.
    batch->m_pRenderer = renderer;
    batch->m_pManager = this;
}

// Copies the layers of a registered composed texture, so the painting does not depend on the
// resource staying as it is. Layers turned off are left out, and a resource that is missing adds
// none.
void QEL_GraphicResourceManager::CopyEnabledLayers(const Id& resourceId, CComposedTexture* into)
{
    auto* found = dynamic_cast<ComposedTextureResource*>(FindResource({resourceId, -1}));
    const CComposedTexture* from = found ? found->GetObject() : nullptr;
    if (!from || !into) return;
    for (size_t i = 0; i < from->GetLayerCount(); ++i)
        if (const CLayer2D* layer = from->GetLayer(i); layer && layer->m_bEnabled) into->AddLayerCopy(layer);
}

// A batch made for several items goes to the queue only when the last of them is in; until then
// this does nothing and the batch stays with its owner.
void QEL_GraphicResourceManager::CompleteBatch(TextureWriteData* batch, TextureWriteCompletion* done)
{
    if (batch->IsComplete()) QueueTextureWrite(batch, done);
}

// Finds the car's textures through the id its request makes; nothing is loaded here. The texture
// is lent, and null means that the textures are not built or have no chassis file.
ZUN::ITexture* QEL_GraphicResourceManager::FindCarChassisTexture(const Params& carRequest)
{
    auto* set = dynamic_cast<ResourceComposite*>(FindResource({MakeResourceId(Names::kCarTextures, &carRequest, 0), -1}));
    if (!set) return nullptr;
    ZUN::CWorld* file = set->GetFileWorldByLabel(ZUN::CObjectId("CarChassisDiffTexture"));
    return file ? file->GetTextureManager().GetAt(0) : nullptr;
}

void QEL_GraphicResourceManager::PlaceByProjection(const TextureWriteData& batch, TextureWriteItem& item)
{
    // The inverse of the car's world matrix takes world positions into the car's own space, so the
    // painting does not depend on where the car stands. A matrix that cannot be inverted leaves
    // the texture's transform unchanged.
    ZUN::GMatrix inverse;
    if (item.m_pComposedTexture && batch.m_pProjectionObject &&
        D3DXMatrixInverse(&inverse, nullptr, &batch.m_pProjectionObject->GetWorldMatrix()))
        item.m_pComposedTexture->SetReferenceTransform(inverse);
}

// Both marks are needed: the failure for the result, and the finished flag because the owner waits
// for it. No completion is called.
void QEL_GraphicResourceManager::FailBatch(TextureWriteData* batch)
{
    batch->SetFailed();
    batch->m_uiFinished = 1;
}

// Passes the item's references on, whatever the result: to the batch on success, to a short-lived
// batch that frees them on failure. The caller must not release them afterwards.
bool QEL_GraphicResourceManager::AddItem(TextureWriteData* batch, const TextureWriteItem& item)
{
    if (batch->m_items.PushBack(item)) return true;
    // The item's references go with a batch of its own; the batch waited on ends failed.
    TextureWriteData lost(nullptr);
    lost.m_items.PushBack(item);
    FailBatch(batch);
    return false;
}

// Paints the crew's details over the car's own chassis picture. The car must have its textures
// built; a missing detail resource only means that no layers are laid over them.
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
        FailBatch(batch);
        return;
    }
    auto* detail = dynamic_cast<ComposedTextureResource*>(
        FindResource({MakeResourceId(Names::kDetailData, &detailRequest, 0), -1}));
    if (detail && detail->GetObject()) {
        // The composed texture is made only when there are details to lay out, which is why
        // StartItem is asked for an item without one.
        item.m_pComposedTexture = NewComposedTexture();
        CopyEnabledLayers(detail->GetResourceId().id, item.m_pComposedTexture);
        PlaceByProjection(*batch, item);
    }
    item.m_pChassisTexture = FindCarChassisTexture(carRequest);
    if (car) {
        // The car first gets the plain chassis picture under the target id, and then the materials
        // that use this id are collected for the batch.
        car->ReplaceTexture(item.m_oTargetId, item.m_pChassisTexture);
        car->CollectMaterialIdsForTexture(item.m_oTargetId, &batch->m_materialIds);
    }
    // The chassis texture was only lent by the lookup, while the item gives its references back
    // later, so it needs one of its own.
    ZUN::ObjectRef::AddRef(item.m_pChassisTexture);
    if (!AddItem(batch, item)) return;
    CompleteBatch(batch, nullptr);
}

// Paints livery and details onto the texture that the car's configuration names for its body. With
// a CarId of "7" the material looked for is "CHASSIS@Car7".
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
    // An empty request means that the chassis picture is not to be changed; the item then goes
    // without one.
    if (carTextureRequest.GetParamCount() > 0) {
        item.m_pChassisTexture = FindCarChassisTexture(carTextureRequest);
        ZUN::ObjectRef::AddRef(item.m_pChassisTexture);
        if (car && item.m_pChassisTexture) car->ReplaceTexture(item.m_oTargetId, item.m_pChassisTexture);
    }
    // The livery's layers are added before the details, which fixes the order in which the
    // painting finds them.
    CopyEnabledLayers(MakeResourceId(Names::kLiveryData, &liveryRequest, 0), item.m_pComposedTexture);
    CopyEnabledLayers(MakeResourceId(Names::kDetailData, &carRequest, 0), item.m_pComposedTexture);
    RecordBatch(batch, renderer, car);
    PlaceByProjection(*batch, item);
    if (!AddItem(batch, item)) return;
    CompleteBatch(batch, done);
}

// Null stands for no car, for a body material without a diffuse texture in the configuration, and
// for whatever FindTexture does not find.
ZUN::Object* QEL_GraphicResourceManager::FindBodyTexture(const GCLib::GraphicComponentInterface* car,
                                                         const std::string& carId)
{
    ZUN::CObjectId texture;
    if (!car || !FindMaterialTexture(car, ZUN::CObjectId("CHASSIS@Car" + carId), kDiffuseParam, &texture)) return nullptr;
    return car->FindTexture(texture);
}

// Points the car's materials at the shared work textures. The local player's car uses 0 for the
// body, 2 for the glass and 3 for the mask; other cars use 1, 4 and 5. A material the
// configuration does not name is passed over.
void QEL_GraphicResourceManager::BindPaintedTextures(GCLib::GraphicComponentInterface* car, const std::string& carId,
                                                     bool localPlayer, bool glass)
{
    if (!car) return;
    ZUN::CObjectId target;
    if (FindMaterialTexture(car, ZUN::CObjectId("CHASSIS@Car" + carId), kDiffuseParam, &target))
        car->ReplaceTexture(target, GetWorkTexture(localPlayer ? 0 : 1));
    if (!glass) return;
    const ZUN::CObjectId windscreen("GLASS_FRONT@Car" + carId);
    if (FindMaterialTexture(car, windscreen, kDiffuseParam, &target))
        car->ReplaceTexture(target, GetWorkTexture(localPlayer ? 2 : 4));
    if (FindMaterialTexture(car, windscreen, kLightingMaskParam, &target))
        car->ReplaceTexture(target, GetWorkTexture(localPlayer ? 3 : 5));
}

// Glass and mask are two batches made from one request, aimed at two parameters of the same front
// glass material. They succeed or fail together, so a null batch on either side means that neither
// is queued.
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
    // The items are added directly and not with AddItem, because one that cannot be stored has to
    // fail both batches.
    const bool glassAdded = glass->m_items.PushBack(glassItem) != nullptr;
    const bool maskAdded = mask->m_items.PushBack(maskItem) != nullptr;
    if (!glassAdded || !maskAdded) {
        TextureWriteData lost(nullptr);
        // Only an item that was not stored goes to the short-lived batch, which frees its
        // references. One that was stored is already owned by its own batch and must not be put in
        // twice.
        if (!glassAdded) lost.m_items.PushBack(glassItem);
        if (!maskAdded) lost.m_items.PushBack(maskItem);
        FailBatch(glass);
        FailBatch(mask);
        return;
    }
    if (!glass->IsComplete()) return;
    // Targets are told besides the manager's own completion; none is wanted for null.
    TextureWriteCompletion* maskTarget = maskDone;
    TextureWriteCompletion* glassTarget = glassDone;
    // The mask always waits behind the queue, the glass goes first when the sequence idles.
    m_pendingTextureWrites.PushBack(mask);
    // Batch and target are pushed in pairs, because OnTextureWriteFinished takes both from the
    // same index.
    m_pendingTextureWriteTargets.PushBack(maskTarget);
    // While batch A runs, the order becomes A, mask, glass. When nothing runs the glass starts at
    // once, and its end takes the first waiting batch, which is how the mask gets its turn.
    if (m_pRunningTextureWrite) {
        m_pendingTextureWrites.PushBack(glass);
        m_pendingTextureWriteTargets.PushBack(glassTarget);
    } else {
        StartNextTextureWrite(glass, glassTarget);
    }
}

} // namespace ResourceManagement
