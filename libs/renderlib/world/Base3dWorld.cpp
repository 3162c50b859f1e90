/*
 * Runs a 3D world: it loads the environment and configuration records, builds render sections and
 * scenes from them, and carries them through updating, synchronising and drawing. Public requests
 * such as AddScene or Clear post commands to the world's command manager, so AttachToEngine has to
 * come first; methods such as EnterScene, EnterSection and ClearAll change the lists themselves.
 * Update writes m_updateTime, SyncPhase copies it and the current camera for drawing, and Render
 * reads those copies. Environment values reach lights, device and materials through Reset and
 * ApplyEnvironment, which SyncPhase runs when a reset was requested or drawing has just been
 * switched on.
 */
#include "libs/renderlib/world/Base3dWorld.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "libs/genericlib/CountedRef.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/afx/DepthOfField.h"
#include "libs/renderlib/scene/EnvMapScene.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/afx/Rain.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/HeatDistortionRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/RenderStateEntry.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/sections/SkyGradientRenderSection.h"
#include "libs/renderlib/sections/SkyboxRenderSection.h"
#include "libs/renderlib/sections/ShadowRenderSection.h"
#include "libs/renderlib/sections/SpecialRenderSection.h"
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"
#include "libs/renderlib/scene/TargetNames.h"
#include "libs/renderlib/util/RenderMath.h"
#include "libs/renderlib/util/XmlRecord.h"
#include "libs/renderlib/world/Base3dWorldCommands.h"
#include "libs/renderlib/world/Base3dWorldTransferCommands.h"
#include "libs/renderlib/world/WorldResourceLock.h"
#include "libs/zunutils/MainThread.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "libs/zunutils/SHAlongTrack.h"
#include "platform/engine/Thread.h"
#include "platform/render/Animator.h"
#include "platform/render/Effect.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderObject.h"
#include "platform/render/Objects3dManager.h"

namespace RenderLib {

namespace {
const ZUN::LogContext s_configurationLog("RenderLib/WorldConfiguration");
// The section gets this name, and BuildSceneEntries looks it up by the hash of the same text, so
// both have to use this constant.
constexpr const char* kNoFlagSectionName = "RenderSectionNoFlag";
}

static ZUN::TRegistrar<ZUN::CWorld, Base3dWorld, unsigned int> s_worldClass(Base3dWorld::kClassId);

Base3dWorld::Base3dWorld()
{
    // The world starts switched off; UpdatePhase, RenderPhase and most of SyncPhase do nothing
    // until ApplyEnabledAll sets the flags.
    SetEnabled(ZUN::kWorldDisabled);
    RegisterWorldConstructionKinds();
    // This camera is the drawing side's own. SyncPhase copies the current camera into it, so
    // Render does not depend on a camera that the update side is moving.
    m_pRenderCamera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));

    const uint32_t count = ZUN::CThread::GetProcessorsInfo().count;
    // A reported count of 0 or 1 gives one worker, so the arrays below are never empty.
    m_processors = count < 2 ? 1 : count;
    std::vector<uint32_t> first(m_processors), second(m_processors);
    // The numbers count down: four processors give 3, 2, 1, 0 for both schedulers.
    for (uint32_t i = 0; i < m_processors; ++i) first[i] = second[i] = m_processors - 1 - i;
    // The second scheduler is not started when the first one fails. With the flag false, RunTask
    // runs its tasks on the calling thread, so the world works without schedulers too.
    m_bSchedulersRunning = m_scheduler.Initialize("Base3dWorldScheduler", m_processors, first.data(), 0) &&
                           m_secondScheduler.Initialize("Base3dWorldSecondScheduler", m_processors, second.data(), -2);
}

Base3dWorld::~Base3dWorld()
{
    // The schedulers stop before the contents go, because a pushed skinning task works on
    // m_skinning, which ReleaseContents clears.
    m_scheduler.Shutdown();
    m_secondScheduler.Shutdown();
    // An owner that skipped Clear and its synchronisation must not leak what is still here.
    ReleaseContents();
    ReleaseCountedRef(m_pRenderCamera);
    // ClearAll keeps the environment record, so this is where the last one is destroyed. The null
    // pointer makes SetSceneEnvSettings destroy what it holds and store nothing.
    SetSceneEnvSettings(nullptr);
    ReleaseConfiguration();
}

// --- Configuration ---

bool Base3dWorld::IsUpscaling() const
{
    // A world without an engine counts as not upscaling. CreateRenderSection then leaves out an
    // upscaler section, and BuildSceneEntries uses target 3 in place of target 18.
    if (!m_pEngine) return false;
    ZUN::SEngineParams params;
    m_pEngine->GetEngineParameters(&params);
    return params.IsUpscaling();
}

namespace {

// Objects marked "EnvStatic" keep the environment map their file gave them.
bool TakesEnvironmentMap(const ZUN::CObject3d* object)
{
    static constexpr uint64_t kEnvStatic = ZUN::Hash64("EnvStatic");
    // The presence of the property decides, not its value: an object with EnvStatic set to zero or
    // false is left out as well.
    return ZUN::GetObjPropertyByHash(object, kEnvStatic) == nullptr;
}

ZUN::Graphics::ParamSemantic Semantic(uint32_t id) { return ZUN::Graphics::ParamSemantic::FromId(id); }

} // namespace

// Registers the parameters that the world sets on materials, without values. ApplyWorldParameters
// supplies the values later and names the same setter type, scope and semantic for each, so a new
// parameter needs a line in both methods.
int Base3dWorld::Initialize()
{
    using E = MaterialSettingEntry;
    using Vector2 = MaterialParameterSetter<ZUN::GVector2>;
    using Float = MaterialParameterSetter<float>;
    using Vector4 = MaterialParameterSetter<ZUN::GVector4>;
    MaterialSettings& m = m_materialSettings;
    // Reflection, shadows, the dynamic objects' light, the environment map, the statics'
    // light and sky, then the multipliers; the environment gives their values. Entries
    // already there stay: initialising again does not double them.
    m.AddSetter<Vector2>(E::kAll, Semantic(kParamReflectionPerturbation));
    m.AddSetter<Float>(E::kAll, Semantic(kParamReflectionAmount));
    m.AddSetter<Float>(E::kAll, Semantic(kParamFresnelReflection));
    m.AddSetter<Vector2>(E::kAll, Semantic(kParamPerturbationRange));
    m.AddSetter<Float>(E::kAll, Semantic(kParamPerturbationWater));
    // Shadow intensity is registered once per scope because the values differ: dynamic objects
    // take theirs from the vehicle or cockpit record, static ones from the shadow settings.
    m.AddSetter<Float>(E::kDynamic, Semantic(kParamShadowIntensity));
    m.AddSetter<Float>(E::kStatic, Semantic(kParamShadowIntensity));
    m.AddSetter<Float>(E::kAll, Semantic(kParamShadowExpBias));
    m.AddSetter<Float>(E::kAll, Semantic(kParamShadowExpStrength));
    m.AddSetter<MaterialColorKeepAlphaSetter>(E::kDynamic, Semantic(kParamAmbientColor));
    m.AddSetter<MaterialColorKeepAlphaSetter>(E::kDynamic, Semantic(kParamDiffuseColor));
    m.AddSetter<Float>(E::kDynamic, Semantic(kParamDiffuseContrast));
    // The filter makes this setter pass over objects that carry the EnvStatic property.
    m.AddSetter<MaterialResourceSetter>(E::kDynamic, Semantic(kParamEnvironmentMap), TakesEnvironmentMap);
    m.AddSetter<Vector4>(E::kStatic, Semantic(kParamShadowFade));
    m.AddSetter<MaterialColorKeepAlphaSetter>(E::kStatic, Semantic(kParamAmbientColor));
    m.AddSetter<MaterialColorKeepAlphaSetter>(E::kStatic, Semantic(kParamDiffuseColor));
    m.AddSetter<Float>(E::kStatic, Semantic(kParamDiffuseContrast));
    m.AddSetter<MaterialColorSetter>(E::kStatic, Semantic(kParamAmbientHorizon));
    m.AddSetter<Vector4>(E::kStatic, Semantic(kParamSkyLight));
    m.AddSetter<MaterialValueMultiplier<float>>(E::kDynamic, Semantic(kParamDiffuseMinLevel));
    m.AddSetter<MaterialValueMultiplier<float>>(E::kDynamic, Semantic(kParamDiffuseFalloff));
    m.AddSetter<MaterialValueMultiplier<float>>(E::kStatic, Semantic(kParamVertexPaint));
    m.AddSetter<MaterialMultiplierAlphaSetter>(E::kStatic, Semantic(kParamGlobalIllumination));
    return ZUN::CWorld::Initialize();
}

// Sets up the camera, the environment, the world settings and the render sections, in that order,
// and stops at the first step that fails. The environment has to come before the configuration,
// because the section thresholds are read from it while the sections are created. What earlier
// steps set up stays in place after a false return.
bool Base3dWorld::Configure(const char* configurationFile, const char* environmentFile, const char* worldSettingsFile)
{
    // The world and its object list hold the camera; the reference made with it goes.
    auto* camera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
    if (!camera) return false;
    // The viewport is known only when AttachToEngine was given a target interface.
    if (m_pTargets) camera->SetViewport(m_pTargets->GetViewport());
    SetCurrentCamera(camera);
    GetObjectManager().Add(camera);
    ZUN::ObjectRef::Release(camera);
    if (Initialize() != 1) return false;
    // The result is not used, since the test below looks at the record itself. A failed load
    // leaves an environment from an earlier call in place, and the set-up then goes on with that
    // one.
    LoadSceneEnvSettings(environmentFile);
    // Every later step and every frame reads the environment.
    if (!m_pEnvSettings) {
        s_configurationLog.Log(2, "world '%s': no environment from '%s'", configurationFile ? configurationFile : "",
                               environmentFile ? environmentFile : "");
        return false;
    }
    // The settings container is stored in the environment record, so this cannot run before the
    // environment is loaded.
    LoadWorldSettings(worldSettingsFile);
    if (!LoadConfiguration(configurationFile)) return false;
    const SceneEnvSettings::SCamera& view = m_pEnvSettings->m_sCamera;
    // A field of view of 0 in the file means 60 degrees. The factor below turns degrees into
    // radians: 60 becomes about 1.0472.
    const float fovDeg = view.fVerticalFOVDeg == 0.0f ? 60.0f : view.fVerticalFOVDeg;
    camera->SetProjection(fovDeg * 0.017453292519943295f, m_switches.aspectRatio, view.fNearPlane, view.fFarPlane);
    return true;
}

// Makes the suffix that lights of this environment carry in their names. For "Tracks/Day_ENV.xml"
// the folder and the extension go, the letters become lower case, giving "@day_env", and dropping
// the ending leaves "@day". A null path gives just "@".
ZUN::TString Base3dWorld::MakeEnvironmentShortName(const char* path)
{
    std::string_view name(path ? path : "");
    const size_t slash = name.find_last_of("/\\:");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // The folder has already been removed, so a dot in a folder name is not taken for the start of
    // the extension.
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    ZUN::TString shortName = "@";
    for (char c : name) shortName += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (shortName.size() > 4 && shortName.compare(shortName.size() - 4, 4, "_env") == 0)
        shortName.erase(shortName.size() - 4);
    return shortName;
}

bool Base3dWorld::LoadSceneEnvSettings(const char* fileName)
{
    // Both names are cleared before anything can fail. After a failed load the previous settings
    // remain but the suffix is empty, so FindNamedLight looks for plain names.
    m_environmentFile.clear();
    m_environmentShortName.clear();
    if (!fileName || !*fileName) return false;
    SceneEnvSettings* settings = LoadXmlRecord<SceneEnvSettings>(fileName);
    if (!settings) {
        s_configurationLog.Log(2, "environment '%s' could not be read", fileName);
        return false;
    }
    // The world owns the record from here on, and the previous one has been destroyed. Normalize
    // below works on the record now held.
    SetSceneEnvSettings(settings);
    settings->Normalize();
    m_environmentFile = fileName;
    m_environmentShortName = MakeEnvironmentShortName(fileName);
    return true;
}

// Hands the recovery thresholds to the four section classes that take them. Other classes, and a
// world without enabled recovery, keep the section's own values.
void Base3dWorld::ApplyPVSThresholds(CWorldRenderSection* section) const
{
    if (!m_pEnvSettings || !m_pEnvSettings->FramerateRecovery.Enabled) return;
    switch (section->GetClassId()) {
    case kSectionPVS:
    case kSectionEnvmapPVS:
    case kSectionGrass:
    case kSectionTessellablePVS: {
        const auto lower = static_cast<uint32_t>(m_pEnvSettings->FramerateRecovery.PVSMinThreshold);
        const auto upper = static_cast<uint32_t>(m_pEnvSettings->FramerateRecovery.PVSMaxThreshold);
        // The upper threshold is raised to the lower one if need be: a minimum of 200 and a
        // maximum of 100 give 200 for both. The casts to a byte lose nothing because
        // TakeConfiguration has already limited both values to 255.
        section->SetPVSThresholds(static_cast<uint8_t>(lower), static_cast<uint8_t>(upper > lower ? upper : lower));
        break;
    }
    default:
        break;
    }
}

bool Base3dWorld::LoadConfiguration(const char* fileName)
{
    // The old record goes before the new one is read, so a missing or unreadable file leaves the
    // world without a configuration.
    DropConfigurationRecord();
    sWorldXmlConfigXML* record = fileName ? LoadXmlRecord<sWorldXmlConfigXML>(fileName) : nullptr;
    if (!record) return false;
    // The sections take it as they are created.
    CreateLowResMaterial();
    TakeConfiguration(record);
    // The name has to be stored after TakeConfiguration, which drops the previous record and
    // clears this string while doing so.
    m_configurationFile = fileName;
    return true;
}

void Base3dWorld::LoadWorldSettings(const char* fileName)
{
    // An environment that already has a settings container keeps it; a second call changes
    // nothing.
    if (!m_pEnvSettings || m_pEnvSettings->GetWorldSettingContainer()) return;
    WorldSettingContainer* list = WorldSettingContainer::Load(fileName);
    if (!list) {
        // A null or empty name is an ordinary way to get the default container and is not logged.
        // A named file that fails is logged and then gets the default as well.
        if (fileName && *fileName) s_configurationLog.Log(2, "world settings '%s' could not be read", fileName);
        list = WorldSettingContainer::Create();
    }
    m_pEnvSettings->SetWorldSettingContainer(list);
}

void Base3dWorld::CreateLowResMaterial()
{
    // The previous material goes first, so calling this again replaces it instead of keeping two.
    ReleaseCountedRef(m_pLowResMaterial);
    ZUN::CRenderDevice* device = m_pEngine ? m_pEngine->GetRenderDevice() : nullptr;
    auto* material = new ZUN::Material(ZUN::Material::kClassEffectMaterial);
    ZUN::AssignRef(m_pLowResMaterial, material);
    GetMaterialManager().Add(material);
    ZUN::CEffect* effect = device ? device->LoadEffect("LowResMaterial.fx") : nullptr;
    if (!effect) {
        s_configurationLog.Log(2, "LowResMaterial.fx did not load: no low-resolution material");
        // Without its effect the material is useless, so it leaves the manager and the member
        // becomes null. Sections that ask for the low-resolution material are then handed a null
        // pointer.
        GetMaterialManager().Remove(material);
        ReleaseCountedRef(m_pLowResMaterial);
        return;
    }
    material->SetEffect(effect);
    // The reference that came with the loaded effect is given back once the material has been
    // given the effect.
    ZUN::ObjectRef::Release(effect);
    material->SetTechniqueByName("Generic");
}

// Takes ownership of the record and creates its sections. A null record just drops the old one and
// gives false. The record must not be the one already held, because that one is destroyed first.
bool Base3dWorld::TakeConfiguration(sWorldXmlConfigXML* record)
{
    DropConfigurationRecord();
    m_pConfiguration = record;
    if (!m_pConfiguration) return false;
    // The world's identifier is the hash of its configured name, so it changes with the
    // configuration.
    SetId(ZUN::CObjectId(m_pConfiguration->WorldName.c_str()).Get64());
    if (m_pEnvSettings) {
        // Thresholds are handed out as bytes; a negative value reads as a large one.
        SceneEnvSettings::SFramerateRecovery& recovery = m_pEnvSettings->FramerateRecovery;
        // Through the unsigned cast -1 becomes 4294967295 and so ends up as 255, just like 300
        // does. The limited values are written back to the environment record, where
        // ApplyPVSThresholds reads them.
        if (static_cast<uint32_t>(recovery.PVSMinThreshold) > 255) recovery.PVSMinThreshold = 255;
        if (static_cast<uint32_t>(recovery.PVSMaxThreshold) > 255) recovery.PVSMaxThreshold = 255;
    }
    // A null result means the section was left out, and the remaining ones are still created.
    for (const sWorldRenderSectionXML& config : m_pConfiguration->WorldRenderSection)
        if (CWorldRenderSection* section = CreateRenderSection(config)) ApplyPVSThresholds(section);
    return true;
}

void Base3dWorld::ReleaseConfiguration()
{
    DeleteLightProbes();
    DropConfigurationRecord();
    ReleaseCountedRef(m_pLowResMaterial);
    SetCurrentCamera(nullptr);
}

void Base3dWorld::DropConfigurationRecord()
{
    // The record is a reflected object, so it is destroyed through the instancer of its meta class
    // and not with a plain delete.
    if (m_pConfiguration) sWorldXmlConfigXML::GetMetaClass()->GetInstancer()->Destroy(m_pConfiguration);
    m_pConfiguration = nullptr;
    m_configurationFile.clear();
}

// Creates one section from its record, sets it up and hands it over for entry into the world. Null
// comes back for the null kind, for an upscaler without upscaling and for a kind that cannot be
// created; the last case alone is logged and counted.
CWorldRenderSection* Base3dWorld::CreateRenderSection(const sWorldRenderSectionXML& record)
{
    uint32_t kind = 0;
    if (!SectionClassIdFromName(record.ClassId, &kind)) kind = 0;
    if (kind == kSectionNull) return nullptr;
    const bool upscaling = IsUpscaling();
    if (kind == kSectionUpscaler && !upscaling) return nullptr;
    // The photo mode's upscaler always gets a section: the real upscaler when the engine upscales,
    // otherwise a plain copy of the texture to the viewport.
    if (kind == kSectionPhotoModeUpscaler) kind = upscaling ? kSectionUpscaler : kSectionBlitTextureToViewport;
    uint32_t sorting = 0, sorter = 0;
    int32_t reflection = 0;
    PlugInClassIdFromName(record.Sorting, &sorting);
    SorterClassIdFromName(record.SortingFunctor, &sorter);
    ReflectionModeFromName(record.Reflection, &reflection);
    // A priority section does not take the realtime presort and gets the ordinary presort in its
    // place.
    if (kind == kSectionPriority && sorting == kPlugInRealtimePresort) sorting = kPlugInPresort;

    CWorldRenderSection* section = CreateRenderSectionById(kind, sorting, sorter, reflection);
    if (!section) {
        // Data naming a kind this program has no class for loses that section only.
        char text[256];
        std::snprintf(text, sizeof text, "render section '%s': unknown class id '%s', skipped",
                      record.WRSectionName.c_str(), record.ClassId.c_str());
        // The message member keeps the latest problem only, while m_skippedConfiguration counts
        // sections and scenes together.
        m_configurationMessage = text;
        ++m_skippedConfiguration;
        s_configurationLog.Log(2, "%s", text);
        return nullptr;
    }
    section->SetName(record.WRSectionName.c_str());
    // A section from the configuration starts with no flags set. ApplyEnabledAll gives the
    // sections in the list their flags when the world is switched on.
    section->SetEnableFlags(0);
    section->SetFovOverride(record.EnableFovOverride);
    // The first entry whose platform is not 1 supplies the bias and ends the search. With
    // platforms 1, 0, 2 in the list, the second entry is used and the third is not looked at.
    for (const sGlobalMipmapBiasXML& bias : record.GlobalMipmapBias) {
        uint32_t platform = 0;
        PlatformFromName(bias.Platform, &platform);
        if (platform != 1) {
            section->SetMipmapBias(bias.FloatValue);
            break;
        }
    }
    // The pointer is null when the material's effect did not load, which is why LoadConfiguration
    // creates the material before any section.
    if (record.EnableLowResMaterial) section->SetLowResMaterial(m_pLowResMaterial, record.EnableGammaOnLowRes);
    section->SetLowQualityModels(record.EnableLowQualityModels);
    section->SetLowQualityLodProperty(record.LowQualityLODFlag.empty() ? nullptr : record.LowQualityLODFlag.c_str());
    if (!record.DefaultDirLight.empty()) section->SetLightName(record.DefaultDirLight.c_str(), record.EnableAutoSetDirLight);
    else section->SetLightName("", false);
    // Only states that could be converted are collected, and the collected list then replaces
    // whatever the section had before.
    ZUN::CGrowableArray<RenderStateEntry> states;
    for (const sRenderStateXML& state : record.RenderState) {
        RenderStateEntry entry;
        if (MakeRenderStateEntry(state, entry)) states.PushBack(entry);
    }
    section->GetRenderStates() = states;
    // The section is posted here and not put in the list directly, so the returned pointer does
    // not mean that FindRenderSection can already find it.
    AttachRenderSection(record.ObjectFlag.c_str(), section);
    return section;
}

// Creates the scene that the configuration describes under an entry name and posts it to the
// world. The search ignores ASCII case and takes the first match. Without a configuration, a
// matching entry or a known class the answer is false.
bool Base3dWorld::CreateSceneFromConfig(const char* entryName, const char* sceneName, ZUN::CCamera* camera)
{
    if (!m_pConfiguration || !entryName) return false;
    sWorldSceneXML* config = nullptr;
    for (sWorldSceneXML& entry : m_pConfiguration->Scene)
        if (ZUN::EqualsNoCaseAscii(entry.Type, entryName)) {
            config = &entry;
            break;
        }
    if (!config) return false;
    // Class id 0 stands for the default scene. The replacement is written into the configuration
    // record itself, so later uses of this entry see it as well.
    if (config->ClassId == 0) config->ClassId = kSceneDefault;
    CWorldScene* scene = CreateScene(config->ClassId);
    if (!scene) {
        char text[256];
        std::snprintf(text, sizeof text, "scene '%s': unknown class id 0x%08X, skipped", config->Type.c_str(),
                      config->ClassId);
        m_configurationMessage = text;
        ++m_skippedConfiguration;
        s_configurationLog.Log(2, "%s", text);
        return false;
    }
    // Held while it is set up: its set-up hands it to commands that hold it, and a world
    // without its command managers (one set up without an engine) drops them at once, which
    // would free the scene under the set-up.
    ZUN::ObjectRef::AddRef(scene);
    // A world without an engine passes a null device and continues with the set-up.
    scene->Initialize(m_pEngine ? m_pEngine->GetRenderDevice() : nullptr, m_pThreadManager, m_pTargets, this,
                      config->Params.c_str());
    scene->SetName(sceneName ? sceneName : "");
    scene->SetSceneOptions(config->SkipBeginScene, config->SkipCameraUpdate, config->EnableRenderTargetsAutoResolve);
    scene->SetRenderFunctions(this, config->PreRenderFunction.c_str(), config->PostRenderFunction.c_str());
    scene->SetFovOverride(config->FovOverride);
    // The command receives a pointer to the entry inside m_pConfiguration, not a copy of it.
    const bool posted = PostToWorld(MemNew<AddSceneToWorld>(scene, this, config, camera), kPostRunOnce);
    ZUN::ObjectRef::Release(scene);
    return posted;
}

// Creates the section for objects that belong to no other section. It enters the list at once
// instead of through a command, because BuildSceneEntries puts it in a scene straight away.
CWorldRenderSection* Base3dWorld::CreateNoFlagRenderSection()
{
    CWorldRenderSection* section = CreateRenderSectionById(kSectionNoFlag, kPlugInNone, kSorterNone, kReflectionNone);
    if (!section) return nullptr;
    section->SetName(kNoFlagSectionName);
    section->Initialize(m_pEngine ? m_pEngine->GetRenderDevice() : nullptr, m_pThreadManager, this);
    // Unlike a configured section, this one is ready to update and draw from the start.
    section->SetEnableFlags(ZUN::kWorldUpdate | ZUN::kWorldRender);
    EnterSection(kNoFlagSectionName, section);
    return section;
}

// Turns a scene's configuration into the ordered list of its entries, appended to whatever the
// list already holds. The order of the names is the order of the entries; only the section without
// a flag may be put between them.
void Base3dWorld::BuildSceneEntries(const CWorldScene* scene, const sWorldSceneXML& config,
                                    ZUN::CGrowableArray<SceneEntryDesc>& out)
{
    const bool upscaling = IsUpscaling();
    // Remembers where this scene's entries begin, so the insertion below can tell whether one of
    // them comes before the insertion point.
    const size_t first = out.Count();
    // Where the objects of no section are drawn: before the first entry that reads what the
    // scene drew (the effect mixer, the vignetting's input, a capture), so that they are in the
    // picture the after-effects take; after every entry when none does.
    size_t noFlagAt = SIZE_MAX;
    for (const sRenderSectionNameXML& name : config.RenderSectionName) {
        // A name without a section is passed over. That happens for sections the configuration
        // step left out, such as the upscaler when the engine does not upscale.
        CWorldRenderSection* section = FindRenderSection(ZUN::Hash64(name.Name.c_str()));
        if (!section) continue;
        if (auto* sky = dynamic_cast<SkyboxRenderSection*>(section)) {
            // The environment map's sky takes the lit colour times its own multiplier; every
            // other scene blends between lit and unlit. The scene added last decides.
            const bool envMap = scene && scene->GetClassId() == kSceneEnvMap;
            sky->SetColourInterpolation(!envMap);
            sky->SetSkyMultiplier(envMap);
        }
        // A function is made for this entry when its name is not empty, and the hash of the name
        // selects its class. The same applies to the function that runs afterwards.
        IRenderFunction* pre = name.PreRenderFunction.empty()
                                   ? nullptr
                                   : CreateRenderFunction(ZUN::Hash32(name.PreRenderFunction.c_str()),
                                                          const_cast<Base3dWorld*>(this), section,
                                                          name.PreRenderFunction.c_str());
        IRenderFunction* post = name.PostRenderFunction.empty()
                                    ? nullptr
                                    : CreateRenderFunction(ZUN::Hash32(name.PostRenderFunction.c_str()),
                                                           const_cast<Base3dWorld*>(this), section,
                                                           name.PostRenderFunction.c_str());
        SceneEntryTargets targets{0, 0, 0, 0, 0, 0};
        ColorTargetIdFromName(name.OutputRenderTarget, &targets.OutputRenderTarget);
        DepthTargetIdFromName(name.OutputDepthTarget, &targets.OutputDepthTarget);
        ColorTargetIdFromName(name.InputRenderTarget, &targets.InputRenderTarget);
        DepthTargetIdFromName(name.InputDepthTarget, &targets.InputDepthTarget);
        ShadowMapIdFromName(name.InputShadowMap, &targets.InputShadowMap);
        // Without upscaling, target 18 is replaced by target 3 on both sides. An entry that writes
        // it and a later one that reads it therefore still meet on the same target.
        if (!upscaling) {
            if (targets.OutputRenderTarget == 18) targets.OutputRenderTarget = 3;
            if (targets.InputRenderTarget == 18) targets.InputRenderTarget = 3;
        }
        uint32_t check = 0;
        VisibilityCheckFromName(name.VisibilityCheckType, &check);
        // (0: no input named, 1: "NULL".)
        if (noFlagAt == SIZE_MAX && (targets.InputRenderTarget > 1 || targets.InputDepthTarget > 1))
            noFlagAt = out.Count();
        // The position was noted before this entry is added, so it is the index of the first entry
        // that reads an input. With two plain entries followed by a mixer that reads a target, it
        // is 2.
        out.EmplaceBack(section, check, targets, pre, post);
    }
    if (config.AddNoFlagRenderSection) {
        CWorldRenderSection* noFlag = FindRenderSection(ZUN::Hash64(kNoFlagSectionName));
        // The section is made once and found by name afterwards, so several scenes share it.
        if (!noFlag) noFlag = CreateNoFlagRenderSection();
        if (noFlag) {
            // Its targets are those bound before it: the scene's picture as the entries
            // before left it.
            const SceneEntryDesc entry(noFlag, kRootObject, SceneEntryTargets{1, 1, 0, 0, 0, 0});
            // In the example above the section goes to index 2, between the plain entries and the
            // mixer. When the scene's very first entry already reads an input, there is nothing of
            // this scene before it, and the section goes last.
            if (noFlagAt != SIZE_MAX && noFlagAt > first)
                out.InsertAt(noFlagAt, entry);
            else
                out.PushBack(entry);
        }
    }
}

void Base3dWorld::ReleaseContents()
{
    // A scene is held twice, once by the ordered list and once by the map, and both references
    // have to be given back. The map's pass also detaches the scene from the world before letting
    // it go.
    for (CWorldScene*& s : m_scenes) ReleaseCountedRef(s);
    m_scenes.Clear();
    for (auto& entry : m_sceneMap) {
        entry.second->DetachFromWorld();
        ReleaseCountedRef(entry.second);
    }
    m_sceneMap.clear();
    for (auto& entry : m_sections) {
        // The section lets go of its links while it is certainly still alive, since the list holds
        // its reference until the next line.
        entry.second->ReleaseLinks();
        ReleaseCountedRef(entry.second);
    }
    m_sections.clear();
    ZUN::AssignRef<ZUN::CWorld>(m_pSourceWorld, nullptr);
    m_lights.RemoveAll();
    m_particleSystems.RemoveAll();
    m_skinning.Clear();
    // EnterDynamicReflection took one reference per object in this map, and it is released here.
    // The keys are plain numbers and need nothing.
    for (auto& entry : m_reflections) ZUN::ObjectRef::Release(const_cast<ZUN::CObject3d*>(entry.first));
    m_reflections.clear();
    // The remembered slots hold references of their own, apart from those of the section list.
    for (CWorldRenderSection*& s : m_remembered) ReleaseCountedRef(s);
    SetConfiguredLights(nullptr, nullptr, nullptr);
}

ThreadCommandManager* Base3dWorld::MakeCommandManager(uint32_t order)
{
    ThreadCommandManager* manager = CreateThreadCommandManager(m_pThreadManager);
    if (!manager) return nullptr;
    // The order is set before the thread manager gets the command manager, so it is not registered
    // without one.
    manager->SetOrder(order);
    m_pThreadManager->Add(manager);
    return manager;
}

// Connects the world to an engine, its command managers and its targets. It can be called again:
// managers that exist are kept, and those that could not be made before are tried once more.
bool Base3dWorld::AttachToEngine(ZUN::CEngine* engine, RenderTargetInterface* targets)
{
    if (!engine) return false;
    m_pEngine = engine;
    m_pThreadManager = engine->GetThreadManager();
    if (!m_pWorldCommands) {
        m_pWorldCommands = MakeCommandManager(kWorldCommandOrder);
        // The main command is posted only when the world's manager has just been requested, so
        // attaching again does not add a second one.
        PostToWorld(MemNew<Base3dWorldMainCmd>(this), kPostPersistent);
    }
    if (!m_pSceneCommands) m_pSceneCommands = MakeCommandManager(kSceneCommandOrder);
    if (!m_pSectionCommands) m_pSectionCommands = MakeCommandManager(kSectionCommandOrder);
    m_pTargets = targets;
    // The camera is bound before the managers are checked, so it is connected even when one of
    // them is missing and the result is false.
    const bool bound = m_freeCamera.Bind(engine);
    return m_pWorldCommands && m_pSceneCommands && m_pSectionCommands && bound;
}

// Takes over the command in any case. The caller must not touch or delete it after the call,
// whatever the result.
bool Base3dWorld::PostToWorld(CThreadCommand* command, int list)
{
    if (!command) return false;
    if (!m_pWorldCommands) {
        // Without a manager nobody else will delete the command, so it happens here.
        MemDeleteObject(command);
        return false;
    }
    return m_pWorldCommands->Post(command, list);
}

bool Base3dWorld::AddScene(CWorldScene* scene, const ZUN::CGrowableArray<SceneEntryDesc>& entries,
                           ZUN::CCamera* camera)
{
    if (!scene) return false;
    // Held while it is set up, as a scene made from the configuration.
    ZUN::ObjectRef::AddRef(scene);
    // A scene built in code has no parameter text, so null takes the place of the configured
    // string.
    scene->Initialize(m_pEngine ? m_pEngine->GetRenderDevice() : nullptr, m_pThreadManager, m_pTargets, this, nullptr);
    const bool posted = PostToWorld(MemNew<AddSceneToWorld>(scene, this, entries, camera), kPostRunOnce);
    // This only gives back the reference taken above. The caller's own references are the same as
    // before the call.
    ZUN::ObjectRef::Release(scene);
    return posted;
}

bool Base3dWorld::RemoveScene(uint64_t sceneId)
{
    // The search covers scenes that have already entered the map. A scene whose entry is still
    // waiting in the command queue is not found and the result is false.
    CWorldScene* scene = FindScene(sceneId);
    if (!scene) return false;
    return PostToWorld(MemNew<RemoveSceneFromWorld>(scene, this), kPostRunOnce);
}

bool Base3dWorld::AttachRenderSection(const char* objectFlag, CWorldRenderSection* section)
{
    if (!section) return false;
    section->Initialize(m_pEngine ? m_pEngine->GetRenderDevice() : nullptr, m_pThreadManager, this);
    // This comes before posting, so the section has its slot and its disabled mark from the
    // settings before the command can bring it into the list.
    OnSectionCreated(section);
    return PostToWorld(MemNew<AddRenderSection>(objectFlag, section, this), kPostRunOnce);
}

bool Base3dWorld::SetEnabledAll(uint32_t flags) { return PostToWorld(MemNew<SetEnabledAllCmd>(this, flags), kPostRunOnce); }

bool Base3dWorld::Clear()
{
    // Switching off is posted ahead of the clearing command. The result is kept so that a failure
    // here does not stop the clearing from being posted.
    const bool off = SetEnabledAll(ZUN::kWorldDisabled);
    // These pointers belong to the caller, so they are forgotten at once and not when the posted
    // command runs.
    m_pPendingAfx = nullptr;
    m_pPendingSceneAfx = nullptr;
    m_collidables.Clear();
    // The post stands on the left so that it always happens; the answer is true only when both
    // commands were posted.
    return PostToWorld(MemNew<ClearWorldCmd>(this), kPostRunOnce) && off;
}

bool Base3dWorld::Shutdown()
{
    // The termination is posted after the commands of Clear, and also when those could not be
    // posted.
    Clear();
    SetCurrentCamera(nullptr);
    return PostToWorld(MemNew<TerminateWorldCmd>(this), kPostRunOnce);
}

CWorldScene* Base3dWorld::FindScene(uint64_t sceneId) const
{
    auto it = m_sceneMap.find(sceneId);
    return it == m_sceneMap.end() ? nullptr : it->second;
}

CWorldRenderSection* Base3dWorld::FindRenderSection(uint64_t sectionId) const
{
    // The sections are ordered by object flag and not by identifier, so the search is linear. Of
    // two sections with the same identifier, the one nearer the front is found.
    for (const auto& entry : m_sections)
        if (entry.second->GetId() == sectionId) return entry.second;
    return nullptr;
}

void Base3dWorld::CollectRenderSectionsByClass(uint32_t classId, std::vector<CWorldRenderSection*>& out) const
{
    // Results are appended and the caller's list is not cleared, unlike in CollectScenesByClass.
    for (const auto& entry : m_sections)
        if (entry.second->GetClassId() == classId) out.push_back(entry.second);
}

size_t Base3dWorld::GetSpecialRenderSectionCount() const
{
    size_t count = 0;
    for (const auto& entry : m_sections)
        if (dynamic_cast<SpecialRenderSection*>(entry.second)) ++count;
    return count;
}

SpecialRenderSection* Base3dWorld::GetSpecialRenderSection(size_t index) const
{
    // The index counts special sections alone. With a special section, an ordinary one and another
    // special one, index 1 gives the third element of the list. An index past the last gives null.
    for (const auto& entry : m_sections)
        if (auto* special = dynamic_cast<SpecialRenderSection*>(entry.second))
            if (index-- == 0) return special;
    return nullptr;
}

bool Base3dWorld::PlaceInSpecialRenderSection(ZUN::CObject3d* object)
{
    SpecialRenderSection* first = GetSpecialRenderSection(0);
    if (!first) return false;
    // The first special section takes the object, and further ones are not considered.
    first->SetSlotObject(object);
    return true;
}

void Base3dWorld::CollectScenesByClass(uint32_t classId, uint32_t highWord, std::vector<CWorldScene*>& out) const
{
    out.clear();
    // No scene matches a high word other than 0. The list has already been emptied, so the caller
    // gets no stale results.
    if (highWord != 0) return;
    for (const auto& entry : m_sceneMap)
        if (entry.second->GetClassId() == classId) out.push_back(entry.second);
}

void Base3dWorld::InitSceneVisibilityTest(CWorldScene* scene)
{
    if (scene) scene->InitObjectVisibilityTest();
}

bool Base3dWorld::AddObjectToSection(ZUN::CObject3d* object, CWorldRenderSection* section)
{
    return section && section->TryAddObject(object);
}

void Base3dWorld::ClearSectionObjects(CWorldRenderSection* section)
{
    if (section) section->RemoveAllObjects();
}

void Base3dWorld::RunTask(ZUN::CScheduler::TaskFn task, void* argument)
{
    if (!task) return;
    // Without schedulers the task is finished when this returns; with them it may still be
    // running. The argument therefore has to stay valid until WaitForTasks has returned.
    if (m_bSchedulersRunning) m_scheduler.PushTask(task, argument);
    else task(argument);
}

void Base3dWorld::WaitForTasks()
{
    if (m_bSchedulersRunning) m_scheduler.WaitForEndOfAllTasks();
}

// Animators live in an engine manager of plain objects; only animators are advanced.
template <typename Fn>
static void ForEachAnimator(ZUN::TManager<ZUN::Object>& animators, Fn&& fn)
{
    for (size_t i = 0; i < animators.GetSize(); ++i)
        if (auto* animator = dynamic_cast<ZUN::CAnimator*>(animators.GetAt(i))) fn(*animator);
}

// Makes another world the source of animated and shown content. The reference keeps that world
// alive until it is replaced or the contents are cleared; null just lets the current one go.
void Base3dWorld::SetSourceWorld(ZUN::CWorld* world)
{
    ZUN::AssignRef(m_pSourceWorld, world);
    if (!world) return;
    ForEachAnimator(world->GetAnimatorManager(), [](ZUN::CAnimator& a) { a.Play(1); });
    WorldResources shown;
    // Only the objects, the alpha objects and the textures are brought over here. Animators and
    // materials stay with the source world, where AnimateStep and ApplyWind reach them.
    shown.objects = &world->GetObjectManager();
    shown.alphaObjects = &world->GetAlphaObjectManager();
    shown.textures = &world->GetTextureManager();
    // On the main thread the lists are merged at once under the lock. From another thread the
    // transfer is posted as a command.
    if (IsMainThread()) TransferResources(shown);
    else AsyncTransferResources(shown);
}

void Base3dWorld::AnimateStep(float time)
{
    // Exactly -1 asks for the engine's own frame time. Other values, 0 included, are taken as they
    // are.
    if (time == -1.0f && m_pEngine) time = m_pEngine->GetFrameTime();
    // Update clears this flag while the game is paused, which stops both the animators and the
    // skinning below.
    if (!m_bAnimate) return;
    if (m_pSourceWorld)
        ForEachAnimator(m_pSourceWorld->GetAnimatorManager(), [time](ZUN::CAnimator& a) { a.Update(time); });
    // One task skins every software-skinned controller; Update waits for it.
    if (m_skinning.NeedsUpdateSideSkinning()) RunTask(&WorldSkinning::SoftwareSkinningTask, &m_skinning);
}

void Base3dWorld::AnimateObjects(float frameTime, float simulationTime)
{
    // The frame time is overwritten but the simulation time adds up. Two calls with 0.01 and 0.02
    // before the next Update make a single animation step of 0.03.
    m_fAnimatedFrameTime = frameTime;
    m_fRaceAnimationTime += simulationTime;
    // The flag tells a race step of exactly 0 apart from no call at all; without it a standing
    // race would fall back to the elapsed time.
    m_bRaceAnimationTime = true;
}

void Base3dWorld::UpdatePhase()
{
    if (!(GetEnabled() & ZUN::kWorldUpdate)) return;
    // Slot 4 is filled by OnSectionCreated. An empty slot gives null here, and the water step is
    // left out.
    auto* water = dynamic_cast<WaterInteractionRenderSection*>(m_remembered[4]);
    if (!m_updateTime.paused && water && GetCurrentCamera())
        water->UpdateWaterInteraction(GetCurrentCamera(), m_updateTime.frameTime);
    // Update has chosen this step: the race's accumulated time if there was any, otherwise the
    // elapsed time.
    AnimateStep(m_fAnimationStep);
}

void Base3dWorld::RenderPhase()
{
    if (!(GetEnabled() & ZUN::kWorldRender)) return;
    CompileRenderPassSkinPalettes();
}

// The first light of the class whose id is the hash of the name.
static ZUN::CObject3d* FindLight(const ZUN::TManager<ZUN::CObject3d>& lights, uint32_t classId, const char* name)
{
    // The name is hashed once and the lights are compared by number.
    const uint64_t id = ZUN::CObjectId(name).Get64();
    for (size_t i = 0; i < lights.GetSize(); ++i) {
        ZUN::CObject3d* light = lights.GetAt(i);
        if (light->GetClassId() == classId && light->GetId() == id) return light;
    }
    return nullptr;
}

static bool SameNameAnyCase(const char* name, const ZUN::TString& configured)
{
    return ZUN::ToUpperAscii(name) == ZUN::ToUpperAscii(configured);
}

// Looks for the light of the current environment before the general one. With "Sun" and the suffix
// "@day" it tries "Sun@day" first and then "Sun". A null name is treated as empty.
ZUN::CObject3d* Base3dWorld::FindNamedLight(uint32_t classId, const char* name) const
{
    if (!name) name = "";
    // The environment's lights carry its short name so that several environments can share
    // one light list.
    if (!m_environmentShortName.empty())
        if (ZUN::CObject3d* light = FindLight(m_lights, classId, (ZUN::TString(name) + m_environmentShortName).c_str()))
            return light;
    return FindLight(m_lights, classId, name);
}

ZUN::CObject3d* Base3dWorld::FindDirectionalLight(const char* name) const
{
    if (m_pConfiguration && name) {
        // A configured name returns the held light at once, even when that slot is still empty;
        // the list is not searched in that case.
        if (SameNameAnyCase(name, m_pConfiguration->LightForStatics)) return m_pLightForStatics;
        if (SameNameAnyCase(name, m_pConfiguration->LightForDynamics)) return m_pLightForDynamics;
    }
    return FindNamedLight(ZUN::kClassDirectionalLight, name);
}

ZUN::CObject3d* Base3dWorld::FindAmbientLight(const char* name) const
{
    if (m_pConfiguration && name && SameNameAnyCase(name, m_pConfiguration->AmbientLight)) return m_pAmbientLight;
    return FindNamedLight(ZUN::kClassAmbientLight, name);
}

bool Base3dWorld::AddLight(ZUN::CObject3d* light)
{
    // A light that the list refuses does not reach the slots, so they only ever take a light that
    // is in the list too.
    if (!light || !m_lights.Add(light)) return false;
    if (!m_pConfiguration) return true;
    const char* suffix = m_environmentShortName.c_str();
    // Fills a slot only while it is empty, so the first light that matches keeps it until it is
    // removed or the lights are set anew.
    auto take = [&](ZUN::CObject3d*& slot, const ZUN::TString& name, uint32_t classId, bool exactOnly) {
        if (!slot && !name.empty() && MatchNamedObject(light, classId, name.c_str(), suffix, exactOnly))
            ZUN::AssignRef(slot, light);
    };
    take(m_pLightForStatics, m_pConfiguration->LightForStatics, ZUN::kClassDirectionalLight, false);
    take(m_pLightForDynamics, m_pConfiguration->LightForDynamics, ZUN::kClassDirectionalLight, false);
    // The ambient light has to match exactly, while the two directional ones may be matched more
    // loosely. One directional light can fill both slots if both names fit it.
    take(m_pAmbientLight, m_pConfiguration->AmbientLight, ZUN::kClassAmbientLight, true);
    return true;
}

bool Base3dWorld::RemoveLight(ZUN::CObject3d* light)
{
    if (!light) return false;
    // The list may hold the last reference; drop the configured ones first.
    for (ZUN::CObject3d** slot : {&m_pLightForStatics, &m_pLightForDynamics, &m_pAmbientLight})
        if (*slot == light) ZUN::AssignRef<ZUN::CObject3d>(*slot, nullptr);
    const bool removed = m_lights.Remove(light);
    // Sections may still be using the removed light, so each one is marked to settle its light
    // again.
    for (auto& entry : m_sections) entry.second->MarkLightPending();
    return removed;
}

void Base3dWorld::SetConfiguredLights(ZUN::CObject3d* statics, ZUN::CObject3d* dynamics, ZUN::CObject3d* ambient)
{
    // Each slot holds a reference of its own, so passing null for all three is how the lights are
    // let go.
    ZUN::AssignRef(m_pLightForStatics, statics);
    ZUN::AssignRef(m_pLightForDynamics, dynamics);
    ZUN::AssignRef(m_pAmbientLight, ambient);
}

bool Base3dWorld::AddDynamicReflection(ZUN::CObject3d* object, uintptr_t key)
{
    // Key 0 is refused because FindDynamicReflection uses 0 to say that there is none.
    if (!object || !key) return false;
    return PostToWorld(MemNew<AddDynamicReflectionCmd>(object, key, this), kPostRunOnce);
}

bool Base3dWorld::RemoveDynamicReflection(uintptr_t key)
{
    if (!key) return false;
    return PostToWorld(MemNew<RemoveDynamicReflectionCmd>(key, this), kPostRunOnce);
}

// Walks from the object up through its parents and takes the first one registered. A wheel below a
// registered car body thus gets the key of the body unless it is registered itself.
uintptr_t Base3dWorld::FindDynamicReflection(const ZUN::CObject3d* object) const
{
    for (const ZUN::CObject3d* o = object; o; o = o->GetParent()) {
        auto it = m_reflections.find(o);
        if (it != m_reflections.end()) return it->second;
    }
    return 0;
}

void Base3dWorld::EnterDynamicReflection(ZUN::CObject3d* object, uintptr_t key)
{
    auto it = m_reflections.find(object);
    if (it != m_reflections.end()) {
        // An object that is already registered keeps its single reference and just gets the new
        // key. Taking another reference here would leave one over when the entry is dropped.
        it->second = key;
        return;
    }
    ZUN::ObjectRef::AddRef(object);
    m_reflections.emplace(object, key);
}

void Base3dWorld::DropDynamicReflection(uintptr_t key)
{
    // Several objects can share a key, so the whole map is walked and not just up to the first
    // match.
    for (auto it = m_reflections.begin(); it != m_reflections.end();) {
        if (it->second != key) {
            ++it;
            continue;
        }
        // The reference is released before the erase, because the erase destroys the entry that
        // holds the pointer. The iterator returned by erase continues the walk.
        ZUN::ObjectRef::Release(const_cast<ZUN::CObject3d*>(it->first));
        it = m_reflections.erase(it);
    }
}

// --- Loaded content ---

int Base3dWorld::TransferResources(const WorldResources& resources)
{
    // Adding, removing and CollectCollidableObjects use the same mutex, so none of them sees a
    // half-merged list. It is not recursive: code that already holds it must not call these
    // methods.
    std::lock_guard<std::mutex> guard(WorldResourceListLock());
    return WorldResourceTransfer::Transfer(*this, resources);
}

int Base3dWorld::RemoveResources(const WorldResources& resources)
{
    std::lock_guard<std::mutex> guard(WorldResourceListLock());
    return WorldResourceTransfer::Remove(*this, resources);
}

int Base3dWorld::TransferResourcesFrom(ZUN::CWorld* world)
{
    // A null world gives 0.
    return world ? TransferResources(WorldResources::Of(*world)) : 0;
}

int Base3dWorld::RemoveResourcesOf(ZUN::CWorld* world) { return world ? RemoveResources(WorldResources::Of(*world)) : 0; }

int Base3dWorld::AsyncTransferResources(const WorldResources& resources)
{
    // Empty lists count as done and give 1 without a command. Otherwise 1 means that the command
    // was posted, not that the content has arrived, and -1 that it could not be posted.
    if (!resources.TotalSize()) return 1;
    return PostToWorld(MemNew<AsyncTransferResourcesCmd>(resources, this), kPostPersistent) ? 1 : -1;
}

int Base3dWorld::AsyncRemoveResources(const WorldResources& resources)
{
    if (!resources.TotalSize()) return 1;
    return PostToWorld(MemNew<AsyncRemoveResourcesCmd>(resources, this), kPostPersistent) ? 1 : -1;
}

int Base3dWorld::TransferResourcesFromAsync(ZUN::CWorld* world)
{
    return world ? AsyncTransferResources(WorldResources::Of(*world)) : 0;
}

int Base3dWorld::RemoveResourcesOfAsync(ZUN::CWorld* world)
{
    return world ? AsyncRemoveResources(WorldResources::Of(*world)) : 0;
}

// The object in a list of its own, given as objects and, with the flag, as alpha objects.
static WorldResources OneObject(ZUN::TManager<ZUN::CObject3d>& list, ZUN::CObject3d* object, bool alsoAlpha)
{
    // The result only points at the list, which the caller therefore has to keep alive for as long
    // as the resources are used.
    list.Reserve(1);
    list.Add(object);
    WorldResources r;
    r.objects = &list;
    if (alsoAlpha) r.alphaObjects = &list;
    return r;
}

int Base3dWorld::TransferObject(ZUN::CObject3d* object, bool alsoAlpha)
{
    // A null object leaves nothing to do and counts as success, like an empty list in the
    // asynchronous calls.
    if (!object) return 1;
    ZUN::TManager<ZUN::CObject3d> list;
    return TransferResources(OneObject(list, object, alsoAlpha));
}

int Base3dWorld::AsyncTransferObject(ZUN::CObject3d* object, bool alsoAlpha)
{
    if (!object) return 1;
    ZUN::TManager<ZUN::CObject3d> list;
    return AsyncTransferResources(OneObject(list, object, alsoAlpha));
}

void Base3dWorld::RegisterTextures(const uint64_t* textureIds, size_t count)
{
    // The table is built anew, so textures of an earlier call are not kept unless they are named
    // again.
    m_namedTextures.Clear();
    const ZUN::TManager<ZUN::ITexture>& textures = GetTextureManager();
    // Adds the first texture whose name matches the identifier. An identifier without a texture in
    // the manager is passed over silently.
    auto enter = [&](uint64_t id) {
        for (size_t i = 0; i < textures.GetSize(); ++i) {
            ZUN::ITexture* texture = textures.GetAt(i);
            if (texture && texture->GetNameId() == id) {
                m_namedTextures.Add(id, texture);
                return;
            }
        }
    };
    for (size_t i = 0; textureIds && i < count; ++i) enter(textureIds[i]);
    // The colour look-up falls back on the neutral table whatever the list names.
    enter(ZUN::Hash64("NeutralRGBTable", 15));
}

bool Base3dWorld::LoadLightProbes(const char* fileName)
{
    // The old probes go first, so a failed load leaves the world without any. The loader's message
    // is kept in either case.
    DeleteLightProbes();
    std::string message;
    m_pLightProbes = SHAlongTrack::LoadFile(fileName, &message);
    m_lightProbeMessage = message.c_str();
    if (!m_pLightProbes) s_configurationLog.Log(2, "light probes: %s", message.c_str());
    return m_pLightProbes != nullptr;
}

void Base3dWorld::DeleteLightProbes()
{
    SHAlongTrack::Destroy(m_pLightProbes);
    m_pLightProbes = nullptr;
}

void Base3dWorld::OnSectionCreated(CWorldRenderSection* section)
{
    if (!section) return;
    // Slots 0 to 4 hold the flare, the two shadow maps, the heat distortion and the water
    // interaction. Other methods use these numbers directly, so they have to change together. A
    // later section of the same class replaces the earlier one.
    auto remember = [this, section](int slot) { ZUN::AssignRef(m_remembered[slot], section); };
    // The switches are read once, as the section is created. They can disable a section but do not
    // enable one again.
    auto switchedOff = [section](uint8_t allowed) {
        if (!allowed) section->SetDisabledBySettings(true);
    };
    switch (section->GetClassId()) {
    case kSectionAfxFlare: remember(0); break;
    case kSectionShadowMap: remember(1); break;
    case kSectionShadowMapLowRes: remember(2); break;
    case kSectionAfxHeatDistortion: remember(3); break;
    case kSectionWaterInteraction: remember(4); break;
    case kSectionAfxMixer: switchedOff(m_switches.effectMixer); break;
    case kSectionAfxBloom: switchedOff(m_switches.bloom); break;
    case kSectionAfxWaterDrops: switchedOff(m_switches.waterDrops); break;
    case kSectionAfxMotionBlur: switchedOff(m_switches.motionBlur); break;
    case kSectionAfxRain: switchedOff(m_switches.rain); break;
    case kSectionAfxDOF: switchedOff(m_switches.depthOfField); break;
    case kSectionAfxFog: switchedOff(m_switches.fog); break;
    case kSectionParticles: switchedOff(m_switches.particles); break;
    default: break;
    }
}

void Base3dWorld::RequestReset()
{
    // The request stays set until a synchronisation with drawing enabled takes it up.
    m_bResetRequested = true;
    if (m_pEnvSettings) {
        // The counters rise even though no value changed, so that whoever compares them sees the
        // lighting as new.
        ++m_pEnvSettings->m_VehicleLighting.ChangeCounter;
        ++m_pEnvSettings->m_CockpitLighting.ChangeCounter;
    }
    m_materialSettings.MarkAllPending();
}

void Base3dWorld::SetSceneEnvSettings(SceneEnvSettings* settings)
{
    // Passing the record that is already held must do nothing, because otherwise it would be
    // destroyed and then stored again.
    if (settings == m_pEnvSettings) return;
    if (m_pEnvSettings) SceneEnvSettings::GetMetaClass()->GetInstancer()->Destroy(m_pEnvSettings);
    m_pEnvSettings = settings;
}

void Base3dWorld::SetLightProbeParams(float scale, float parameter, bool flag)
{
    m_fLightProbeScale = scale;
    m_fLightProbeParam = parameter;
    m_bLightProbeFlag = flag;
    // UpdateAmbientProbes sends the probes to the device only while this flag is set, and clears
    // it afterwards.
    m_bLightProbeChanged = true;
}

void Base3dWorld::SetPendingAfterEffects(const CXR_AfterEffectsConfig* config,
                                         const ZUN::CGrowableArray<CXR_AfterEffectsConfig>* perScene)
{
    // The world keeps just the pointers. Both objects have to live until the next
    // ApplyPendingAfterEffects or Clear, which forget them.
    m_pPendingAfx = config;
    m_pPendingSceneAfx = perScene;
}

void Base3dWorld::ApplyPendingAfterEffects(const ZUN::GVector3& cameraDirection)
{
    (void)cameraDirection;
    // The settings are passed along with the data, so fog and depth of field can be held back
    // whatever the block says.
    const bool fog = m_switches.fog != 0, dof = m_switches.depthOfField != 0;
    if (m_pPendingAfx) {
        // The block for the whole world goes to the scenes first and the blocks for single scenes
        // follow, so these can overwrite it. Each pointer is cleared after use and applies for one
        // synchronisation.
        for (CWorldScene* scene : m_scenes) m_pPendingAfx->ApplyToScene(scene, fog, dof, &m_namedTextures);
        m_pPendingAfx = nullptr;
    }
    if (m_pPendingSceneAfx) {
        for (const CXR_AfterEffectsConfig& config : *m_pPendingSceneAfx)
            if (CWorldScene* scene = FindScene(config.GetSceneId())) config.ApplyToScene(scene, fog, dof, &m_namedTextures);
        m_pPendingSceneAfx = nullptr;
    }
    // No camera's data switches the rain (its block's rain is no part of what camera data
    // sets): rain falls where the stage's environment says the climate is rainy.
    if (HasRainyClimate())
        for (CWorldScene* scene : m_scenes) {
            // Only the active flag is changed, in a copy of the present parameters, so the other
            // rain settings stay as they were. Rain that is already active is left alone.
            if (CXR_Rain* rain = scene->GetRain(); rain && !rain->GetParams().Active) {
                CXR_Rain::SXR_Params params = rain->GetParams();
                params.Active = true;
                rain->SetParams(params);
            }
            // The rain falls on the camera's lens too (the drops' section is off with the
            // launcher's wet effects): a camera's block that draws no water drops gives way to
            // the rain's own, and a splash's end told the drops' input nothing against it.
            if (CXR_DropManager* drops = scene->GetDropManager()) {
                // The rain's drop settings replace the water settings unless these both draw drops
                // and create new ones. The dirt settings are passed back unchanged.
                if (!drops->GetWaterParams().DoRender || !drops->GetWaterParams().DoDropBorn)
                    drops->SetParams(RainOnTheLens(), drops->GetDirtParams());
                drops->m_uiEmissionMask |= CXR_DropManager::kMaskWater;
            }
        }
    m_wetSurface = WetSurfaceOf(m_pEnvSettings, HasRainyClimate(), m_switches.waterDrops != 0);
    // The water surface counts as drawn only when a water interaction section is remembered and
    // its render flag is set.
    m_waterSurface = WaterSurfaceOf(m_pEnvSettings, m_remembered[4] && (m_remembered[4]->GetEnableFlags() & kEnableRender));
    // The flare's occlusion fade and the drops' simulation step by the frame's time.
    const float frameTime = m_pEngine && m_pEngine->GetRenderDevice() ? m_pEngine->GetRenderDevice()->GetElapsedTime() : 0.0f;
    for (CWorldScene* scene : m_scenes) {
        if (CXR_Flare* flare = scene->GetFlare()) flare->SetFrameTime(frameTime);
        if (CXR_DropManager* drops = scene->GetDropManager()) drops->SetFrameTime(frameTime);
    }
}

// Keeps a level between 0 for full quality and 1 for the strongest saving, which rises on slow
// frames and falls after a run of good ones. Without a device or with recovery switched off, the
// level is 0.
void Base3dWorld::UpdateFramerateRecovery()
{
    ZUN::CRenderDevice* device = m_pEngine ? m_pEngine->GetRenderDevice() : nullptr;
    if (!device || !m_pEnvSettings || !m_pEnvSettings->FramerateRecovery.Enabled) {
        m_fRecoveryLevel = 0.0f;
        return;
    }
    // While held, both the level and the counter stay as they are.
    if (m_updateTime.recoveryHold) return;
    const float frameTime = device->GetElapsedTime();
    // A frame that took no time is as fast as a frame can be.
    const bool slow = frameTime > 0.0f && m_recoveryParams.threshold > m_recoveryParams.targetFrameTime / frameTime;
    // With a target time of 0.02, a frame of 0.04 has a ratio of 0.5, which is slow for any
    // threshold above 0.5. A positive counter counts good frames in a row, a negative one slow
    // frames.
    if (slow) {
        // A single slow frame is ignored; the second in a row raises the level.
        if (m_recoveryCounter >= 0) {
            m_recoveryCounter = -1;
        } else {
            --m_recoveryCounter;
            // The level covers a fixed share of the distance left to 1. With a rise of 0.2 it goes
            // from 0 to 0.2 and then to 0.36.
            m_fRecoveryLevel = m_recoveryParams.rise + (1.0f - m_recoveryParams.rise) * m_fRecoveryLevel;
        }
    } else {
        // The first good frame after slow ones starts the count at 1. The level falls only from
        // the frame at which the count reaches stableFrames.
        m_recoveryCounter = m_recoveryCounter <= 0 ? 1 : m_recoveryCounter + 1;
        if (m_recoveryCounter >= m_recoveryParams.stableFrames)
            m_fRecoveryLevel = (1.0f - m_recoveryParams.fall) * m_fRecoveryLevel;
    }
    // Both movements only approach their ends, so values close to 0 or 1 are set to them exactly.
    // Otherwise a little of the saving would linger for a long time.
    if (m_fRecoveryLevel < 0.01f) m_fRecoveryLevel = 0.0f;
    if (m_fRecoveryLevel > 0.99f) m_fRecoveryLevel = 1.0f;
}

// Advances the world by one frame: times, the sections' data, the free camera and then the scenes.
// The order matters, because the scenes are to find the data of this frame in the sections.
int Base3dWorld::Update(float time, float elapsed)
{
    m_updateTime.frameTime = elapsed;
    // The race's own time, when it gave one, moves the animated objects this update.
    m_fAnimationStep = m_bRaceAnimationTime ? m_fRaceAnimationTime : elapsed;
    // The race time has been used up in this step. Clearing it and the flag makes the next frame
    // collect anew.
    m_fRaceAnimationTime = 0.0f;
    m_bRaceAnimationTime = false;
    m_bAnimate = !m_updateTime.paused;
    // While paused, the total time stands still although the frame time above is still stored.
    if (!m_updateTime.paused)
        m_updateTime.totalTime = static_cast<float>(static_cast<double>(m_updateTime.totalTime) + elapsed);
    HandSectionsTheirFrame();
    m_freeCamera.Update(GetCurrentCamera(), time, elapsed);
    // This follows the update of the free camera, so the eye data are those of the present frame.
    TakeEyeFromFreeCamera();
    int result = 1;
    for (CWorldScene* scene : m_scenes) {
        // Scenes without bit 1 in their flags are left out here; Render tests bit 2 in the same
        // way.
        if (!(scene->GetFlags() & 1)) continue;
        // A scene that fails makes the result 0, but the scenes after it are still updated.
        if (scene->Update(time, elapsed) != 1) result = 0;
    }
    // The skinning task started by AnimateStep must be finished before anyone reads its results,
    // so the update does not return earlier.
    WaitForTasks();
    return result;
}

// Draws the active scenes with this world's times and surface values and puts the device's own
// back afterwards. A return added between the saving and the restoring would leave them set for
// whatever is drawn next.
int Base3dWorld::Render(ZUN::CRenderDevice* device, float time, float elapsed)
{
    if (!device) return 0;
    const float savedTotal = device->GetTotalTime();
    const float savedFrame = device->GetElapsedTime();
    // The device gets the times that SyncPhase copied, and not the arguments, so what is drawn
    // belongs to the synchronised state.
    device->SetTimes(m_renderTime.totalTime, m_renderTime.frameTime);
    // The surfaces this world draws are as wet as its climate makes them; another world
    // drawing on the device finds its own value back.
    const ZUN::SWetSurface savedWet = device->GetWetSurface();
    device->SetWetSurface(m_wetSurface);
    const ZUN::SWaterSurface savedWater = device->GetWaterSurface();
    device->SetWaterSurface(m_waterSurface);
    if (m_pTargets) m_pTargets->ResetShadowMaps();
    // The reflection map is cleared before and after drawing, so neither an earlier map shows up
    // in this world nor this world's map in the next.
    device->SetDynamicReflectionMap(nullptr);
    // The instanced models are prepared with the copied camera and before any scene, as all the
    // scenes draw from the same preparation.
    m_collidables.PrepareInstancingModels(device, m_pRenderCamera);
    int result = 1;
    for (CWorldScene* scene : m_scenes) {
        if (!(scene->GetFlags() & 2)) continue;
        if (scene->Render(device, time, elapsed) != 1) result = 0;
    }
    device->SetTimes(savedTotal, savedFrame);
    device->SetWetSurface(savedWet);
    device->SetWaterSurface(savedWater);
    device->SetDynamicReflectionMap(nullptr);
    return result;
}

// --- What the world hands its post-effect, shadow, heat and water sections ---

void Base3dWorld::HandSectionsTheirFrame()
{
    if (auto* heat = dynamic_cast<HeatDistortionRenderSection*>(m_remembered[3])) heat->SetPaused(m_updateTime.paused);
    // Either shadow slot can be empty or hold another class; the cast then gives null and the slot
    // is passed over.
    for (CWorldRenderSection* section : {m_remembered[1], m_remembered[2]}) {
        auto* shadow = dynamic_cast<ShadowRenderSection*>(section);
        if (!shadow) continue;
        // Without an environment the section draws with the default settings.
        if (m_pEnvSettings) shadow->SetShadowSettings(m_pEnvSettings->m_sShadowSettings);
        shadow->SetShadowFocus(m_shadowFocus, m_fShadowFocusScale);
    }
}

void Base3dWorld::SetCameraFocus(const ZUN::GVector3& focusPosition, const ZUN::GVector3& focusPoint,
                                 const ZUN::GVector3& focusDirection, const ZUN::GVector3& targetVelocity,
                                 float dofRange)
{
    // The shadow focus is stored before the camera is looked at, so the shadows follow it even
    // when there is no camera.
    m_shadowFocus.position = focusPosition;
    m_shadowFocus.direction = focusDirection;
    m_shadowFocus.set = true;
    ZUN::CCamera* camera = GetCurrentCamera();
    // The distance is measured from the camera; without one the effects keep their focus.
    if (!camera) return;
    // The distance runs from the camera to the focus point, which is a separate argument from the
    // focus position that the shadows use.
    const float distance = (camera->GetWorldPosition() - focusPoint).Length();
    for (CWorldScene* scene : m_scenes) {
        if (CXR_DepthOfField* dof = scene->GetDepthOfField()) dof->SetFocus(distance, dofRange);
        if (CXR_AfxMixer* mixer = scene->GetAfxMixer()) mixer->SetFocusDistance(distance);
        if (CXR_MotionBlur* blur = scene->GetMotionBlur()) blur->SetTargetVelocity(targetVelocity);
    }
}

void Base3dWorld::ResetHeatDistortion()
{
    if (auto* heat = dynamic_cast<HeatDistortionRenderSection*>(m_remembered[3])) heat->ClearPendingSources();
}

void Base3dWorld::AddHeatDistortionSource(const ZUN::GVector3& position, float strength, const ZUN::GVector2& scale)
{
    // Without a heat distortion section the source is dropped silently.
    if (auto* heat = dynamic_cast<HeatDistortionRenderSection*>(m_remembered[3]))
        heat->AddSource(HeatDistortionSource{position, strength, scale});
}

void Base3dWorld::CollectCollidableObjects()
{
    // Called by the race's set-up on the loading thread too, while the main one may be
    // merging loaded lists into the world's.
    std::lock_guard<std::mutex> guard(WorldResourceListLock());
    // The set is rebuilt from the world's present objects, so anything collected earlier is
    // forgotten.
    m_collidables.Clear();
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        // A negative level marks an object that cannot be collided with; 0 and above is the level
        // it is collected with.
        const int32_t lod = GetCollidableObjectLod(object);
        if (lod >= 0) m_collidables.AddCollidable(object, lod);
    }
}

// Hands the state of the update over to drawing. Everything Render reads as a copy is taken here,
// and pending resets, after-effects and material values are applied in between.
void Base3dWorld::SyncPhase()
{
    const uint32_t enabled = GetEnabled();
    if (!(enabled & ZUN::kWorldRender)) {
        // With drawing off, only the skinning is synchronised. A requested reset is not cleared
        // and waits until drawing is on again.
        SynchronizeSkinning();
        m_enabledAtLastSync = enabled;
        return;
    }
    // From here until the next synchronisation Render sees these times, even if Update has moved
    // on.
    m_renderTime = m_updateTime;
    bool reset = m_bResetRequested;
    m_bResetRequested = false;
    // Switching drawing on always counts as a reset, because materials and device may not carry
    // this world's values.
    if (!(m_enabledAtLastSync & ZUN::kWorldRender)) reset = true;
    m_enabledAtLastSync = enabled;
    if (reset) Reset();
    SynchronizeSkinning();
    UpdateAmbientProbes();
    // A positive override is applied again at each synchronisation, so it wins over the value a
    // scene received when it was created. Zero or less leaves the scenes alone.
    if (m_fFovOverride > 0.0f)
        for (auto& entry : m_sceneMap) entry.second->SetFovOverride(m_fFovOverride);
    for (size_t i = 0; i < m_particleSystems.GetSize(); ++i) {
        ZUN::CObject3d* object = m_particleSystems.GetAt(i);
        // The list is typed for general objects, so the class is checked before the cast. Objects
        // of other classes stay in the list untouched.
        if (object->GetClassId() != ZUN::CParticleSystem::kClassParticleSystem) continue;
        auto* particles = static_cast<ZUN::CParticleSystem*>(object);
        if (particles->IsBufferSwapNeeded()) particles->SwapBuffers();
    }
    // These are the animators in this world's own manager; AnimateStep advances those of the
    // source world.
    ForEachAnimator(GetAnimatorManager(), [this](ZUN::CAnimator& a) { a.Update(m_updateTime.frameTime); });
    // Bent and moved track objects reach the engine: plain ones and instances alike.
    m_collidables.Synchronize(m_pEngine ? m_pEngine->GetRenderDevice() : nullptr);
    ZUN::GVector3 viewDirection;
    if (ZUN::CCamera* camera = GetCurrentCamera()) {
        // The third row of the world matrix is the viewing direction. Without a camera the vector
        // stays as it was constructed.
        const ZUN::GMatrix& m = camera->GetWorldMatrix();
        viewDirection.Set(m(2, 0), m(2, 1), m(2, 2));
    }
    ApplyPendingAfterEffects(viewDirection);
    if (GetCurrentCamera() && m_pRenderCamera) m_pRenderCamera->Copy(*GetCurrentCamera());
    UpdateFramerateRecovery();
    // This comes last, so values that Reset placed in the settings earlier in this call reach the
    // materials before the next drawing.
    m_materialSettings.ApplyPending();
}

// --- Environment application, camera cuts, the eye and the world's own probe ---

ZUN_METADATA_DEFINE(Base3dWorld::EngrabberData, "Base3DWorld_EngrabberData")
{
    c.Member("Position", &Base3dWorld::EngrabberData::Position);
    c.Member("Direction", &Base3dWorld::EngrabberData::Direction);
    c.Member("Interest", &Base3dWorld::EngrabberData::Interest);
    c.Member("DegFocal", &Base3dWorld::EngrabberData::DegFocal);
    c.Member("RadFocal", &Base3dWorld::EngrabberData::RadFocal);
}

void Base3dWorld::Reset()
{
    ++m_resets;
    // The lights are copied to the record before ApplyEnvironment writes the record to the lights.
    // In the other order, a light moved since loading would jump back to its stored values.
    CopyLightsToEnvSettings(true);
    ApplyEnvironment();
    for (CWorldScene* scene : m_scenes)
        if (CXR_MotionBlur* blur = scene->GetMotionBlur()) blur->RequestReset();
}

// The light shines along the direction; a vertical light turns about the z axis instead.
static ZUN::GMatrix LightFrame(const ZUN::GVector3& direction)
{
    ZUN::GMatrix frame = ZUN::GMatrix::IDENTITY;
    const ZUN::GVector3 origin{0.0f, 0.0f, 0.0f};
    const ZUN::GVector3 up{0.0f, 1.0f, 0.0f};
    ZUN::GVector3 side;
    // A vertical direction is parallel to the up vector and gives a side of length 0: for (0, -1,
    // 0) the cross product is (0, 0, 0). No frame can be built from that, so the z axis serves as
    // up.
    up.Cross(side, direction);
    frame.SetLookAt(origin, direction, side.Length() > 0.0f ? up : ZUN::GVector3{0.0f, 0.0f, 1.0f});
    return frame;
}

// Writes the environment record to the lights, sky, scenes, device, materials, particles and wind.
// Without a record only the counter changes; without a device the parts that need one are left
// out.
void Base3dWorld::ApplyEnvironment()
{
    ++m_environmentApplications;
    if (!m_pEnvSettings) return;
    // A null slot or an object that is not a light makes the cast fail, and the record is then not
    // applied.
    auto light = [](ZUN::CObject3d* object, const SceneEnvSettings::SLightSettings& record) {
        auto* directional = dynamic_cast<ZUN::CLight*>(object);
        if (!directional) return;
        directional->SetColor(record.Color);
        directional->SetIntensity(record.Intensity);
        directional->SetLocalMatrix(LightFrame(record.Direction));
    };
    light(m_pLightForStatics, m_pEnvSettings->LightForStatics);
    light(m_pLightForDynamics, m_pEnvSettings->LightForDynamics);
    ApplySunToSky();
    const uint32_t faceStride = CEnvMapScene::FaceStrideFor(m_pEnvSettings->EnvMapping.FacesPerFrame);
    for (size_t i = 0; i < m_scenes.Count(); ++i)
        if (auto* envMap = dynamic_cast<CEnvMapScene*>(m_scenes[i])) envMap->SetFaceStride(faceStride);
    ZUN::CRenderDevice* device = m_pEngine ? m_pEngine->GetRenderDevice() : nullptr;
    if (auto* ambient = dynamic_cast<ZUN::CLight*>(m_pAmbientLight)) {
        // The colour goes to the light first and the device reads it back from there, so the two
        // agree.
        ambient->SetColor(m_pEnvSettings->GlobalAmbient.GlobalAmbient);
        ZUN::GVector4 colour;
        if (device) device->SetGlobalAmbient(ColorToVector4(ambient->GetColor(), colour));
    }
    const SceneEnvSettings::SShadowParams& shadows = m_pEnvSettings->m_sShadowSettings;
    if (device) {
        device->SetDynamicShadowFadingParams(
            ZUN::GVector2{shadows.m_dynamicShadowFadingParams[0], shadows.m_dynamicShadowFadingParams[1]});
        ZUN::GVector4 colour;
        device->SetLowResAmbient(ColorToVector4(m_pEnvSettings->AmbientForStaticsLowRes, colour));
        device->SetLowResDiffuse(ColorToVector4(m_pEnvSettings->DiffuseForStaticsLowRes, colour));
    }
    // This needs no device, because the values are only stored here; SyncPhase passes them to the
    // materials afterwards.
    ApplyWorldParameters();
    // Scales the 0 to 255 setting to 0 to 1: 51 becomes 0.2.
    const float particleShadow = float(double(uint32_t(shadows.ParticlesShadowColorIntensity)) / 255.0);
    for (size_t i = 0; i < m_particleSystems.GetSize(); ++i) {
        auto* particles = dynamic_cast<ZUN::CParticleSystem*>(m_particleSystems.GetAt(i));
        if (ZUN::CParticleMaterial* material = particles ? particles->GetParticleMaterial() : nullptr)
            material->SetShadowIntensity(particleShadow);
    }
    ApplyWind();
}

bool Base3dWorld::HasRainyClimate() const
{
    if (!m_pEnvSettings) return false;
    const char* climate = m_pEnvSettings->m_sAfxSettings.szClimateStatus;
    // The text stands in an array of fixed size, and the length is limited to it, so a name that
    // fills the array without a closing zero is still read correctly. The comparison is exact,
    // including case.
    const size_t length = strnlen(climate, sizeof m_pEnvSettings->m_sAfxSettings.szClimateStatus);
    return std::string_view(climate, length) == kRainyClimate;
}

CXR_DropManager::WaterParamGroup Base3dWorld::RainOnTheLens()
{
    // About one drop a frame standing and one more for each metre the camera moves forward in
    // it, each from two fifths to one and a fifth of the sprite's unit and gone after two and
    // a half seconds: some dozens on the lens at once, most of the picture clear.
    CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    water.DoDropBorn = true;
    water.StillNewDrops = 1.0f;
    water.SpeedNewDrops = 1.0f;
    water.InclinationNewDrops = 1.0f;
    water.MinSize = 0.4f;
    water.MaxSize = 1.2f;
    water.MaxLife = 2.5f;
    return water;
}

ZUN::SWetSurface Base3dWorld::WetSurfaceOf(const SceneEnvSettings* environment, bool rainy, bool allowed)
{
    ZUN::SWetSurface wet;
    // A dry climate or switched-off wet effects give the default surface.
    if (!environment || !rainy || !allowed) return wet;
    // The reflection's values are the environment file's: held to what draws.
    auto unit = [](float v) { return std::isfinite(v) ? std::fmax(0.0f, std::fmin(1.0f, v)) : 0.0f; };
    const SceneEnvSettings::SDynamicReflection& r = environment->m_sDynamicReflection;
    wet.wetness = 1.0f;
    wet.reflection = unit(r.fReflectionAmount);
    wet.fresnelWeight = unit(r.fFresnelReflRelevance);
    wet.darkening = kWetDarkening;
    const ZUN::GColor& sky = environment->m_sSky.BackgroundColorViewport;
    // The background colour serves as the sky that the wet ground reflects, scaled from bytes to
    // the range 0 to 1.
    wet.sky[0] = sky.r / 255.0f;
    wet.sky[1] = sky.g / 255.0f;
    wet.sky[2] = sky.b / 255.0f;
    return wet;
}

ZUN::SWaterSurface Base3dWorld::WaterSurfaceOf(const SceneEnvSettings* environment, bool waterDrawn)
{
    ZUN::SWaterSurface water;
    if (!environment || !waterDrawn) return water;
    // Here a value that is not finite gives 1 and not 0, which leaves the horizon colour as it is
    // and does not blacken the zenith.
    auto unit = [](float v) { return std::isfinite(v) ? std::fmax(0.0f, std::fmin(1.0f, v)) : 1.0f; };
    const SceneEnvSettings::SSky& sky = environment->m_sSky;
    const ZUN::GColor& c = sky.BackgroundColorViewport;
    const float horizon[3] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
    const float deepen[3] = {unit(sky.fDiffuseMultiplierRed), unit(sky.fDiffuseMultiplierGreen), unit(sky.fDiffuseMultiplierBlue)};
    for (int i = 0; i < 3; ++i) {
        water.horizon[i] = horizon[i];
        // The zenith is the horizon darkened per channel: 204 / 255 is 0.8, and a multiplier of
        // 0.5 makes it 0.4.
        water.zenith[i] = horizon[i] * deepen[i];
    }
    water.reflection = kWaterReflection;
    return water;
}

bool Base3dWorld::HasSunnyClimate() const
{
    if (!m_pEnvSettings) return false;
    const char* climate = m_pEnvSettings->m_sAfxSettings.szClimateStatus;
    // The length is limited to the array here too, for a text without a closing zero.
    const size_t length = strnlen(climate, sizeof m_pEnvSettings->m_sAfxSettings.szClimateStatus);
    return std::string_view(climate, length) == kSunnyClimate;
}

void Base3dWorld::ApplySunToSky()
{
    // The sky is bright where the stage's sun stands: the daylight sky takes its sun from the
    // light the stage is lit by, which shines along its direction, away from the sun. An
    // environment without a sun's direction leaves the sky's own.
    if (!m_pEnvSettings) return;
    const ZUN::GVector3& shines = m_pEnvSettings->LightForStatics.Direction;
    // The test is written with a negation so that a NaN in the direction also ends here. A plain
    // "less or equal" would let it through to the sky.
    if (!(shines.x * shines.x + shines.y * shines.y + shines.z * shines.z > 1e-12f)) return;
    // Every gradient sky gets the opposite of the light's direction: light shining along (0, -1,
    // 0) puts the sun at (0, 1, 0).
    for (const auto& entry : m_sections)
        if (entry.second->GetClassId() == kSectionSkyGradient)
            static_cast<SkyGradientRenderSection*>(entry.second)->GetParams().SunDirection =
                ZUN::GVector3{-shines.x, -shines.y, -shines.z};
}

namespace {

// An unsigned 0-255 setting as the 0-1 value the shaders take.
float Unit(int32_t value) { return float(double(uint32_t(value)) / 255.0); }

} // namespace

// Stores the environment's values under the parameters that Initialize registered. The environment
// must exist; ApplyEnvironment has checked that before calling.
void Base3dWorld::ApplyWorldParameters()
{
    using E = MaterialSettingEntry;
    using Vector2 = MaterialParameterSetter<ZUN::GVector2>;
    using Float = MaterialParameterSetter<float>;
    using Vector4 = MaterialParameterSetter<ZUN::GVector4>;
    const SceneEnvSettings& env = *m_pEnvSettings;
    const SceneEnvSettings::SDynamicReflection& reflection = env.m_sDynamicReflection;
    const SceneEnvSettings::SShadowParams& shadows = env.m_sShadowSettings;
    const LightSourceForDynamic& dynamic = env.m_LightSources.Dynamic;
    MaterialSettings& m = m_materialSettings;
    // The first component comes from the environment and the second from the world's own scale.
    m.SetValue<Vector2>(E::kAll, Semantic(kParamReflectionPerturbation),
                        ZUN::GVector2{reflection.fPerturbationReduction, m_fReflectionPerturbationScale});
    m.SetValue<Float>(E::kAll, Semantic(kParamReflectionAmount), reflection.fReflectionAmount);
    m.SetValue<Float>(E::kAll, Semantic(kParamFresnelReflection), reflection.fFresnelReflRelevance);
    m.SetValue<Vector2>(E::kAll, Semantic(kParamPerturbationRange),
                        ZUN::GVector2{reflection.Perturbation_Min_Max_Range_0_1[0],
                                      reflection.Perturbation_Min_Max_Range_0_1[1]});
    m.SetValue<Float>(E::kAll, Semantic(kParamPerturbationWater), reflection.Perturbation_Water_Range_0_1);
    m.SetValue<Float>(E::kStatic, Semantic(kParamShadowIntensity), Unit(shadows.ShadowColorIntensity));
    // In the cockpit the car's inside is lit by the cockpit record, outside by the vehicle's.
    const int32_t carShadow =
        m_bCockpitLighting ? env.m_CockpitLighting.Shadow.Intensity : env.m_VehicleLighting.Shadow.Intensity;
    m.SetValue<Float>(E::kDynamic, Semantic(kParamShadowIntensity), Unit(carShadow));
    m.SetValue<Float>(E::kAll, Semantic(kParamShadowExpBias), shadows.ShadowExpBias);
    m.SetValue<Float>(E::kAll, Semantic(kParamShadowExpStrength), shadows.ShadowExpStrength);
    m.SetValue<MaterialColorKeepAlphaSetter>(E::kDynamic, Semantic(kParamAmbientColor), dynamic.AmbientColor);
    m.SetValue<MaterialColorKeepAlphaSetter>(E::kDynamic, Semantic(kParamDiffuseColor), dynamic.DiffuseColor);
    m.SetValue<Float>(E::kDynamic, Semantic(kParamDiffuseContrast), dynamic.DiffuseContrast);
    // With the binding switched off, no new value is stored for the environment map. With it on
    // but without targets, null is stored.
    if (m_bEnvMapBinding)
        m.SetValue<MaterialResourceSetter>(E::kDynamic, Semantic(kParamEnvironmentMap),
                                           m_pTargets ? m_pTargets->GetTarget(kTargetEnvCube) : nullptr);
    m.SetValue<Vector4>(E::kStatic, Semantic(kParamShadowFade),
                        ZUN::GVector4{shadows.m_v2ShadowFade.x, shadows.m_v2ShadowFade.y, 0.0f, 0.0f});
    m.SetValue<MaterialColorKeepAlphaSetter>(E::kStatic, Semantic(kParamAmbientColor), env.AmbientForStatics);
    m.SetValue<MaterialColorKeepAlphaSetter>(E::kStatic, Semantic(kParamDiffuseColor), env.m_sDiffuseColor.oColorStatic);
    m.SetValue<Float>(E::kStatic, Semantic(kParamDiffuseContrast), env.m_sDiffuseColor.fContrastStatic);
    m.SetValue<MaterialColorSetter>(E::kStatic, Semantic(kParamAmbientHorizon), env.AmbientHorizonColor);
    m.SetValue<Vector4>(E::kStatic, Semantic(kParamSkyLight), env.SkyLight);
    m.SetValue<MaterialValueMultiplier<float>>(E::kStatic, Semantic(kParamVertexPaint),
                                               env.m_sStaticParamMultipliers.fVertexPaintMultiplier);
    m.SetValue<MaterialMultiplierAlphaSetter>(E::kStatic, Semantic(kParamGlobalIllumination),
                                              env.GlobalIlluminationModulation);
    m.SetValue<MaterialValueMultiplier<float>>(E::kDynamic, Semantic(kParamDiffuseMinLevel),
                                               env.m_sDynamicParamMultipliers.DiffuseMinLevel);
    m.SetValue<MaterialValueMultiplier<float>>(E::kDynamic, Semantic(kParamDiffuseFalloff),
                                               env.m_sDynamicParamMultipliers.DiffuseViewDependantFalloff);
}

void Base3dWorld::ApplyWind()
{
    // The wind acts on materials of the source world, so without one there is nothing to set. The
    // environment is used unchecked below, as the caller has already tested it.
    if (!m_pSourceWorld) return;
    // The semantics are static, so their names are turned into identifiers at the first call and
    // not each time.
    static const ZUN::Graphics::ParamSemantic kGrassWind("g_v2GrassWindData");
    static const ZUN::Graphics::ParamSemantic kWind("g_v2WindData");
    static const ZUN::Graphics::ParamSemantic kTreeWind("g_v2TreeWindData");
    const SceneEnvSettings::SWindSettings& wind = m_pEnvSettings->WindSettings;
    // How far the blades and the branches bend, and how fast they sway.
    const float grass[2] = {wind.GrassFlex, wind.GrassSpeed};
    const float trees[2] = {wind.TreeFlex, wind.TreeSpeed};
    ZUN::TManager<ZUN::Material>& materials = m_pSourceWorld->GetMaterialManager();
    SetMaterialParamOnAll(materials, kGrassWind, grass, sizeof(grass));
    // The general wind parameter gets the same two numbers as the grass; only the trees have
    // values of their own.
    SetMaterialParamOnAll(materials, kWind, grass, sizeof(grass));
    SetMaterialParamOnAll(materials, kTreeWind, trees, sizeof(trees));
}

// Copies the lights' present state into the environment record, the opposite of what
// ApplyEnvironment does. With the switches respected, a record marked NeverChangeThis keeps the
// values from its file, and the light is later set back to them.
void Base3dWorld::CopyLightsToEnvSettings(bool respectSwitches)
{
    if (!m_pEnvSettings) return;
    auto copy = [respectSwitches](ZUN::CObject3d* object, SceneEnvSettings::SLightSettings& record) {
        auto* light = dynamic_cast<ZUN::CLight*>(object);
        if (!light || (respectSwitches && record.NeverChangeThis)) return;
        const ZUN::GMatrix& m = light->GetLocalMatrix();
        // The third row of the matrix is the direction in which the light shines, matching the
        // frame that LightFrame builds.
        record.Direction.Set(m(2, 0), m(2, 1), m(2, 2));
        record.Intensity = light->GetIntensity();
        record.Color = light->GetColor();
    };
    copy(m_pLightForStatics, m_pEnvSettings->LightForStatics);
    copy(m_pLightForDynamics, m_pEnvSettings->LightForDynamics);
    SceneEnvSettings::SGlobalAmbient& ambient = m_pEnvSettings->GlobalAmbient;
    // An ambient light has no direction, and only its colour is stored.
    if (auto* light = dynamic_cast<ZUN::CLight*>(m_pAmbientLight); light && !(respectSwitches && ambient.NeverChangeThis))
        ambient.GlobalAmbient = light->GetColor();
}

void Base3dWorld::OnCameraCut()
{
    // The saving built up in the previous view is dropped, so the new view starts at full quality.
    // The counter of good and slow frames is kept.
    m_fRecoveryLevel = 0.0f;
    for (CWorldScene* scene : m_scenes) {
        scene->RequestReset();
        if (CXR_MotionBlur* blur = scene->GetMotionBlur()) blur->RequestReset();
        if (CXR_DropManager* drops = scene->GetDropManager()) {
            ZUN::CCamera* camera = scene->GetSourceCamera();
            // The drops measure movement from this position. Taking over the new camera's place
            // keeps the jump between two cameras from counting as a journey; without a camera the
            // default vector is used.
            drops->ResetReferencePosition(camera ? camera->GetWorldPosition() : ZUN::GVector3{});
        }
        if (CXR_Flare* flare = scene->GetFlare()) flare->NotifyCameraCut();
    }
}

void Base3dWorld::SetFoliageDetail(bool high)
{
    if (!m_pSourceWorld) return;
    static constexpr uint64_t kCategory = ZUN::Hash64("ZUN_Category");
    static constexpr uint64_t kFoliage = ZUN::Hash64("Foliage");
    ZUN::TManager<ZUN::CObject3d>& objects = m_pSourceWorld->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (object->GetClassId() == ZUN::CLODModel3d::kClassLODModel) {
            // Low detail fixes the model to level 0; high detail returns the choice of level to
            // the model.
            static_cast<ZUN::CLODModel3d*>(object)->SetActiveLOD(high ? ZUN::CLODModel3d::kAutomaticLOD : 0);
            continue;
        }
        if (object->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel) continue;
        const ZUN::GVariant* category = ZUN::GetObjPropertyByHash(object, kCategory);
        // Instanced models of the Foliage category keep their configuration in both modes. Models
        // without a category, or with another one, are switched below.
        if (category && ZUN::Hash64(category->GetStringRef().c_str()) == kFoliage) continue;
        ZUN::CInstancingLODModel3d::Config* config = static_cast<ZUN::CInstancingLODModel3d*>(object)->GetConfig();
        if (high) {
            // High detail only turns the first switch off. The level stays stored but is set to 0
            // again whenever low detail is chosen.
            config->m_bFirstSwitch = 0;
        } else {
            config->m_bFirstSwitch = 1;
            config->m_iLevel = 0;
        }
        config->m_bSecondSwitch = 0;
    }
}

ZUN::GVector3 Base3dWorld::GetStaticsLightDirection() const
{
    // Without a light the result is the zero vector, so callers should not normalise it unchecked.
    if (!m_pLightForStatics) return {0.0f, 0.0f, 0.0f};
    const ZUN::GMatrix& m = m_pLightForStatics->GetLocalMatrix();
    return {m(2, 0), m(2, 1), m(2, 2)};
}

void Base3dWorld::TakeEyeFromFreeCamera()
{
    // The eye keeps its last values while the free camera is not active.
    if (!m_freeCamera.IsActive()) return;
    const ZUN::GMatrix& m = m_freeCamera.GetWorldMatrix();
    m_eye.Position.Set(m(3, 0), m(3, 1), m(3, 2));
    m_eye.Direction.Set(m(2, 0), m(2, 1), m(2, 2));
    // The point of interest lies one direction vector in front of the eye.
    m_eye.Interest = m_eye.Position + m_eye.Direction;
    if (ZUN::CCamera* camera = GetCurrentCamera()) {
        // The camera gives its field of view in radians, and the second value is the same angle in
        // degrees: 1.0472 becomes about 60. Without a camera both stay as they were.
        m_eye.RadFocal = camera->GetFov();
        m_eye.DegFocal = static_cast<float>(camera->GetFov() * (180.0 / 3.14159265358979323846));
    }
}

// Sends the ambient lighting of the dynamic objects to the device, either from the probes along
// the track or from the one forced by the environment. Without an environment or a device nothing
// changes.
void Base3dWorld::UpdateAmbientProbes()
{
    ZUN::CRenderDevice* device = m_pEngine ? m_pEngine->GetRenderDevice() : nullptr;
    if (!m_pEnvSettings || !device) return;
    const LightSourceForDynamic& dynamic = m_pEnvSettings->m_LightSources.Dynamic;
    // Without a forced probe the light-probe set lights the dynamic objects, refreshed when
    // the race moves the position along the track.
    if (!dynamic.ForceAmbientProbe) {
        // Without new parameters the device already has the right probes, so the work is left out.
        // The flag stays set while no probes are loaded, so probes that arrive later are applied
        // at once.
        if (!m_pLightProbes || !m_bLightProbeChanged) return;
        const AmbientLightProbe& m = m_bCockpitLighting ? dynamic.AmbientProbeMultiplier2 : dynamic.AmbientProbeMultiplier;
        m_pLightProbes->SetIntensityScales(m.m_SHLightsIntensityScaleRGB, m.m_SHLightProbesIntensityScaleRGB);
        m_pLightProbes->SetAmbientScales(m.PositiveY, m.NegativeY, m.Sides);
        m_pLightProbes->SetAmbientOffsets(m.PositiveYBias, m.NegativeYBias, m.SideBias);
        // The device's present probe set is removed before the new one is applied, while its scale
        // is kept.
        device->SetLightProbes(nullptr, 0, device->GetLightProbeScale());
        m_pLightProbes->SetPeriod(m_fLightProbeParam);
        m_pLightProbes->SetLooping(m_bLightProbeFlag);
        m_pLightProbes->SetSquareRootColours(true);
        m_pLightProbes->Apply(device, m_fLightProbeScale);
        m_bLightProbeChanged = false;
        return;
    }
    const AmbientLightProbe& forced = dynamic.ForcedProbes;
    // Multiplier and offset are added, not multiplied: 0.5 and 0.1 give 0.6. Alpha is always 1.
    auto colour = [](const ZUN::GVector3& multiplier, const ZUN::GVector3& offset) {
        return ZUN::GVector4{multiplier.x + offset.x, multiplier.y + offset.y, multiplier.z + offset.z, 1.0f};
    };
    const ZUN::GVector4 sides = colour(forced.Sides, forced.SideBias);
    // The third and fourth colours are those for up and down; the other four directions share the
    // colour of the sides.
    const ZUN::GVector4 colours[6] = {sides, sides, colour(forced.PositiveY, forced.PositiveYBias),
                                      colour(forced.NegativeY, forced.NegativeYBias), sides, sides};
    device->SetAmbientLightProbeFromColors(colours);
    // The old coefficients are removed first. If the world's own probe has none, the method ends
    // below and the six colours alone light the objects.
    device->SetLightProbes(nullptr, 0, device->GetLightProbeScale());
    const uint32_t count = m_shProbe.GetCoefficientCount();
    if (count == 0) return;
    device->SetSHIntensityScales(forced.m_SHLightsIntensityScaleRGB, forced.m_SHLightProbesIntensityScaleRGB);
    // The array is sized for the highest order, so the probe's count must not exceed the square of
    // kMaxOrder.
    ZUN::GVector4 coefficients[ZUN::SHLightProbe::kMaxOrder * ZUN::SHLightProbe::kMaxOrder];
    for (uint32_t i = 0; i < count; ++i) {
        const ZUN::GVector3& c = m_shProbe.coefficients[i];
        coefficients[i] = ZUN::GVector4{c.x, c.y, c.z, 0.0f};
    }
    device->SetLightProbes(coefficients, count, device->GetLightProbeScale());
}

// Puts a scene in both the map and the ordered list and takes a reference for each. Entering the
// same scene again changes nothing.
void Base3dWorld::EnterScene(CWorldScene* scene)
{
    if (!scene) return;
    // The map keeps the scene that first came with an identifier and does not replace it.
    auto it = m_sceneMap.find(scene->GetId());
    if (it == m_sceneMap.end()) {
        ZUN::ObjectRef::AddRef(scene);
        m_sceneMap.emplace(scene->GetId(), scene);
    }
    for (CWorldScene* s : m_scenes)
        if (s == scene) return;
    ZUN::ObjectRef::AddRef(scene);
    m_scenes.PushBack(scene);
}

void Base3dWorld::DropScene(CWorldScene* scene)
{
    if (!scene) return;
    for (size_t i = 0; i < m_scenes.Count(); ++i) {
        if (m_scenes[i] != scene) continue;
        // The list's reference goes first. The map still holds one of its own, so the scene is
        // alive when its identifier is read below.
        ReleaseCountedRef(m_scenes[i]);
        m_scenes.RemoveAt(i);
        break;
    }
    auto it = m_sceneMap.find(scene->GetId());
    if (it != m_sceneMap.end()) {
        // The scene is detached before the map's reference goes, since that may be the last one.
        it->second->DetachFromWorld();
        ReleaseCountedRef(it->second);
        m_sceneMap.erase(it);
    }
}

void Base3dWorld::EnterSection(const char* objectFlag, CWorldRenderSection* section)
{
    if (!section) return;
    // Keys are compared in upper case. With "WATER", "TREE" and "GRASS" in the list, "tree" goes
    // after "TREE" and "road" between "TREE" and "GRASS". The list keeps the flag as it was
    // written.
    const ZUN::TString key = ZUN::ToUpperAscii(objectFlag ? objectFlag : "");
    // Descending by key without regard to case; a new section goes after those of an equal key.
    size_t at = 0;
    while (at < m_sections.size() && !(ZUN::ToUpperAscii(m_sections[at].first) < key)) ++at;
    // The list holds its own reference, which ReleaseContents or ClearAll gives back.
    ZUN::ObjectRef::AddRef(section);
    m_sections.insert(m_sections.begin() + static_cast<ptrdiff_t>(at), {ZUN::TString(objectFlag ? objectFlag : ""), section});
    // A sky made after the environment was applied starts under its sun.
    if (section->GetClassId() == kSectionSkyGradient) ApplySunToSky();
}

// Applies one set of flags to the world, its sections, its scenes with their entries, and the
// scene and section command managers. Sections made from the configuration start with no flags and
// get theirs here.
void Base3dWorld::ApplyEnabledAll(uint32_t flags)
{
    SetEnabled(flags);
    // Materials get their own values back when the world is fully switched off, so objects used
    // elsewhere do not keep this world's settings.
    if (flags == ZUN::kWorldDisabled) m_materialSettings.RestoreAll();
    // The reset is only requested here; the next synchronisation carries it out and applies the
    // values again.
    if (flags & ZUN::kWorldRender) RequestReset();
    for (auto& entry : m_sections) entry.second->SetEnableFlags(flags);
    for (auto& entry : m_sceneMap) {
        entry.second->SetFlags(flags);
        for (size_t i = 0; i < entry.second->GetEntryCount(); ++i) entry.second->GetEntry(i)->flags = flags;
    }
    if (m_pSceneCommands) m_pSceneCommands->SetPhaseEnableBits(flags);
    if (m_pSectionCommands) m_pSectionCommands->SetPhaseEnableBits(flags);
    // The collidable objects are reset only when updating and drawing are both switched on and no
    // other flag is set.
    if (flags == (ZUN::kWorldUpdate | ZUN::kWorldRender)) ResetCollidableObjects();
}

// Empties the world: scenes, sections, resources, lights, materials and configuration. The
// environment record is not touched and serves the next configuration until it is replaced.
void Base3dWorld::ClearAll()
{
    SetEnabledAll(ZUN::kWorldDisabled);
    for (CWorldScene*& s : m_scenes) ReleaseCountedRef(s);
    m_scenes.Clear();
    for (auto& entry : m_sceneMap) {
        entry.second->DetachFromWorld();
        ReleaseCountedRef(entry.second);
    }
    m_sceneMap.clear();
    // The scenes are gone, so the commands waiting in their manager are cleared as well; the
    // sections' manager follows after the sections.
    if (m_pSceneCommands) m_pSceneCommands->RequestClear();
    for (auto& entry : m_sections) {
        entry.second->ReleaseLinks();
        ReleaseCountedRef(entry.second);
    }
    m_sections.clear();
    if (m_pSectionCommands) m_pSectionCommands->RequestClear();
    m_skinning.Clear();
    RemoveAllResources();
    m_lights.RemoveAll();
    m_particleSystems.RemoveAll();
    // The table may hold the last reference of a texture the world just let go.
    m_namedTextures.Clear();
    SetConfiguredLights(nullptr, nullptr, nullptr);
    ZUN::AssignRef<ZUN::CWorld>(m_pSourceWorld, nullptr);
    m_materialSettings.Clear();
    // These references would otherwise keep up to five sections alive after the list has been
    // emptied.
    for (CWorldRenderSection*& s : m_remembered) ReleaseCountedRef(s);
    m_freeCamera.Reset();
    ReleaseConfiguration();
    // The world's own manager is cleared last, after the managers of the scenes and sections.
    if (m_pWorldCommands) m_pWorldCommands->RequestClear();
    SetCurrentCamera(nullptr);
}

void Base3dWorld::Terminate()
{
    DeleteLightProbes();
    ReleaseCountedRef(m_pLowResMaterial);
    // The pointers become null after the release. From then on PostToWorld deletes the commands it
    // is given and returns false, until AttachToEngine makes new managers.
    for (ThreadCommandManager** m : {&m_pWorldCommands, &m_pSceneCommands, &m_pSectionCommands}) {
        if (*m) (*m)->Release();
        *m = nullptr;
    }
}

} // namespace RenderLib
