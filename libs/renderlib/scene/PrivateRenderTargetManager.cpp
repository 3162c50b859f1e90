/*
 * Creates and owns the render targets of the world renderer in one table indexed by target id, and
 * turns the target numbers of a scene entry into textures to bind. Initialize builds the table
 * group by group, and any failure releases everything made so far. In a frame, ResolveTargets
 * fills a TargetSet and BindTargets puts it on the device. The two share m_parity, which says
 * which scene colour buffer holds the current picture, and the flag telling whether the depth
 * picture was written. The shadow maps in use are held apart from the table, because SetShadowMap
 * and ResetShadowMaps switch them while the targets stay in place.
 */
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"

#include <cmath>

#include "libs/genericlib/CountedRef.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/ClearRenderTargetsHelper.h"
#include "platform/render/Engine.h"
#include "platform/render/ShadowmapManager.h"

namespace RenderLib {

using ZUN::ITexture;

namespace {

// White is the clear colour for shadow maps and depth pictures, next to a depth cleared to 1.0.
// The effect, reflection and environment targets are cleared to transparent black.
constexpr ZUN::GColor kWhite = ZUN::GColor::FromARGB(0xFFFFFFFFu);
constexpr ZUN::GColor kTransparent = ZUN::GColor::FromARGB(0x00000000u);
constexpr uint32_t kTextureUsage = ZUN::kUsageTexture;
constexpr uint32_t kMipUsage = ZUN::kUsageMipTexture;
constexpr uint32_t kTargetUsage = ZUN::kUsageRenderTarget;
constexpr uint32_t kColour = ZUN::kFormatColor;
// Format of the colour targets that carry depth. ResolveTargets binds such a target as the second
// colour, beside the picture itself.
constexpr uint32_t kDepthAsColour = ZUN::kFormatDepthAsColor;
constexpr uint32_t kDepthStencil = ZUN::kFormatDepthStencil;
constexpr uint32_t kResolveAll = 31;

} // namespace

PrivateRenderTargetManager::~PrivateRenderTargetManager() { ReleaseAll(); }

// Rounds to the closer power of two, and a tie goes down. The loop leaves b as the first power
// above n, so b / 2 is the one at or below it, and n goes up only when it lies past the middle.
// 426 has b = 512 and 426 - 256 = 170 > 128, which gives 512. 640 has b = 1024 and 640 - 512 =
// 128, not above 256, which gives 512.
uint32_t PrivateRenderTargetManager::NearestPowerOfTwo(uint32_t n)
{
    // 0, 1 and 2 all give 1, so a tiny picture never yields a target of size 0.
    if (n < 3) return 1;
    // 64 bits wide, because for n from 2^31 up a 32-bit b would shift out to 0 and the loop would
    // not end.
    uint64_t b = 1;
    while (b <= n) b <<= 1;
    return static_cast<uint32_t>(n - b / 2 > b / 4 ? b : b / 2);
}

// Null until Initialize has stored the engine, so m_pEngine has to be set before any group that
// passes Device() on.
ZUN::CRenderDevice* PrivateRenderTargetManager::Device() const
{
    return m_pEngine ? m_pEngine->GetRenderDevice() : nullptr;
}

// The new texture is complete before the old one in the slot is released. A failed creation
// therefore leaves the slot as it was, and callers can treat false as "nothing changed" for this
// id.
bool PrivateRenderTargetManager::Make2D(uint32_t id, uint32_t width, uint32_t height, uint32_t levels,
                                        uint32_t format, uint32_t usage, uint32_t multisample)
{
    ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    if (!t) return false;
    if (!static_cast<ZUN::CTexture2D*>(t)->Create(width, height, levels, format, 0, 1, usage, 0, multisample)) {
        // The texture is not in the table yet, so ReleaseAll would not reach it and it has to be
        // released here.
        ZUN::ObjectRef::Release(t);
        return false;
    }
    ReleaseTarget(id);
    m_targets[id] = t;
    return true;
}

// Same order as Make2D: create, then replace the slot. Callers pass a device for the
// full-resolution depth buffers and null for the others.
bool PrivateRenderTargetManager::MakeDepth(uint32_t id, uint32_t width, uint32_t height, uint32_t usage,
                                           uint32_t format, uint32_t multisample, ZUN::CRenderDevice* device)
{
    ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer);
    if (!t) return false;
    if (!static_cast<ZUN::CDepthBuffer*>(t)->Create(width, height, usage, format, multisample, device)) {
        ZUN::ObjectRef::Release(t);
        return false;
    }
    ReleaseTarget(id);
    m_targets[id] = t;
    return true;
}

// Both ids then share one texture, each slot with its own reference, so ReleaseAll can release
// every slot without knowing which ones are aliases. Remaking the target `of` later does not move
// the alias: it keeps the earlier texture until Alias is called again.
void PrivateRenderTargetManager::Alias(uint32_t id, uint32_t of)
{
    ZUN::AssignRef(m_targets[id], m_targets[of]);
}

// Also called on slots that are still empty, as on the first Make2D for an id. The slot has to end
// up null, since GetTarget and CreateBestReflectionTarget read null as "no such target".
void PrivateRenderTargetManager::ReleaseTarget(uint32_t id) { ReleaseCountedRef(m_targets[id]); }

// Serves the destructor and a half-finished Initialize alike. The shadow maps in use hold
// references of their own besides the table's, so they are released separately. Clearing
// m_bInitialized lets Initialize run again and makes ClearAllRenderTargets do nothing.
void PrivateRenderTargetManager::ReleaseAll()
{
    for (uint32_t id = 0; id < kTargetIdCount; ++id) ReleaseTarget(id);
    ReleaseCountedRef(m_pMainShadow);
    ReleaseCountedRef(m_pLowResShadow);
    m_mainShading.Reset();
    m_lowResShading.Reset();
    m_bInitialized = false;
}

bool PrivateRenderTargetManager::CreateSceneColorGroup()
{
    const RenderTargetSettings& s = m_extended.settings;
    const uint32_t m = s.multisampleLevel;
    // Levels 1 to 3 enlarge the buffers instead of asking for multisampled ones: the targets below
    // are made with multisample 0. A 1280x720 picture gives 2560x720 at level 1 and 2560x1440 at
    // levels 2 and 3. Any other level keeps 1280x720.
    const uint32_t rw = (m >= 1 && m <= 3) ? 2 * s.width : s.width;
    const uint32_t rh = (m == 2 || m == 3) ? 2 * s.height : s.height;
    if (!Make2D(kTargetSceneColor0, rw, rh, 1, m_extended.colorFormat, kTargetUsage, 0)) return false;
    if (!Make2D(kTargetSceneColor1, rw, rh, 1, m_extended.colorFormat, kTargetUsage, 0)) return false;
    if (!MakeDepth(kTargetSceneDepth, rw, rh, ZUN::kUsageSceneDepth, m_extended.depthFormat, 0, nullptr))
        return false;
    if (!Make2D(kTargetDepthAsColor, rw, rh, 1, kDepthAsColour, kTextureUsage, 0)) return false;
    // The buffers above are not multisampled, so the NoAA ids can name the same textures. This
    // must follow the creations, because an alias takes whatever the slot holds at that moment.
    Alias(kTargetSceneColorNoAA0, kTargetSceneColor0);
    Alias(kTargetSceneColorNoAA1, kTargetSceneColor1);
    Alias(kTargetSceneDepthNoAA, kTargetSceneDepth);
    Alias(kTargetDepthAsColorNoAA, kTargetDepthAsColor);

    ZUN::SEngineParams params;
    m_pEngine->GetEngineParameters(&params);
    const bool upscaled = params.IsUpscaling();
    // The screenshot has the size of the shown picture, not of the enlarged render buffers: the
    // display's size when the engine upscales, else the settings' size.
    if (!Make2D(kTargetScreenshot, upscaled ? params.m_uiDisplayWidth : s.width,
                upscaled ? params.m_uiDisplayHeight : s.height, 1, kColour, kTextureUsage, 0))
        return false;

    // The 16:9 picture inside the render buffers.
    const double height = m == 1 ? std::trunc(s.width * 9.0 / 16.0) : std::trunc(rw * 9.0 / 16.0);
    // Centres the 16:9 picture vertically. Level 1 doubles only the width, so there the height
    // comes from the undoubled width. At 1024x768 and level 0 the height is 576 and y = (768 -
    // 576) / 2 = 96. Level 1 gives the same two numbers with a Width of 2048, and level 2 gives
    // 1152 and 192.
    const double y = std::trunc(((m == 1 ? double(s.height) : double(rh)) - height) * 0.5);
    m_viewport.X = 0;
    // A buffer shorter than the 16:9 height makes y negative, and converting that to an unsigned
    // value is undefined, so it becomes 0.
    m_viewport.Y = y > 0.0 ? static_cast<uint32_t>(y) : 0;
    m_viewport.Width = rw;
    m_viewport.Height = static_cast<uint32_t>(height);
    m_viewport.MinZ = 0.0f;
    m_viewport.MaxZ = 1.0f;
    return true;
}

// The second target holds depth as colour. It is the colour destination of the first depth blit,
// which fills it from the scene's depth.
bool PrivateRenderTargetManager::CreateHalfSceneGroup()
{
    const RenderTargetSettings& s = m_extended.settings;
    return Make2D(kTargetHalfScene, s.width / 2, s.height / 2, 1, m_extended.colorFormat, kTextureUsage, 0) &&
           Make2D(kTargetHalfSceneSecond, s.width / 2, s.height / 2, 1, kDepthAsColour, kTextureUsage, 0);
}

// One depth buffer of the cube's face size serves all six faces. It has to be cleared again for
// each face, as ClearAllRenderTargets does.
bool PrivateRenderTargetManager::CreateEnvironmentGroup()
{
    ITexture* cube = ZUN::CTextureManager::Create(ZUN::kClassCubeTexture);
    if (!cube) return false;
    if (!static_cast<ZUN::CCubeTexture*>(cube)->Create(128, 1, kColour, 0, 1, kTextureUsage, 0, 0)) {
        ZUN::ObjectRef::Release(cube);
        return false;
    }
    ReleaseTarget(kTargetEnvCube);
    m_targets[kTargetEnvCube] = cube;
    return MakeDepth(kTargetEnvDepth, 128, 128, ZUN::kUsageDepth, kDepthStencil, 0, nullptr);
}

// Used for the main and the low-resolution shadow maps, with different ids and arguments. The
// references that CreateShadowmaps hands back go straight into the table. If the work buffer then
// fails, the maps stay there and Initialize's ReleaseAll frees them.
bool PrivateRenderTargetManager::CreateShadowGroup(uint32_t colourId, uint32_t depthId, uint32_t workId,
                                                   uint32_t argA, uint32_t argB, uint32_t argC, bool workBuffer)
{
    ITexture* colour = nullptr;
    ITexture* depth = nullptr;
    if (!ZUN::CShadowmapManager::CreateShadowmaps(Device(), true, argA, argB, argC, &colour, &depth)) return false;
    ReleaseTarget(colourId);
    ReleaseTarget(depthId);
    m_targets[colourId] = colour;
    m_targets[depthId] = depth;
    if (workBuffer && (colour || depth)) {
        ITexture* work = m_textureUtils.CreateCompatibleWorkBuffer(colour);
        if (!work) return false;
        ReleaseTarget(workId);
        m_targets[workId] = work;
    }
    return true;
}

// Works from a third of the picture, rounded to powers of two: 1280x720 gives 426x240 and so
// 512x256. Colour, depth and depth picture share that size, because ResolveTargets binds them
// together for output 10. The 2x2 target is what an entry reads while it writes the reflection
// itself.
bool PrivateRenderTargetManager::CreateReflectionGroup()
{
    const RenderTargetSettings& s = m_extended.settings;
    const uint32_t w = NearestPowerOfTwo(s.width / 3);
    const uint32_t h = NearestPowerOfTwo(s.height / 3);
    return Make2D(kTargetReflection, w, h, 4, kColour, kMipUsage, 0) &&
           Make2D(kTargetReflectionAuxBlur, w, h, 1, kColour, kMipUsage, 0) &&
           Make2D(kTargetReflectionLowRes, 2, 2, 1, kColour, kTextureUsage, 0) &&
           MakeDepth(kTargetReflectionDepth, w, h, ZUN::kUsageDepthSmall, kDepthStencil, 0, nullptr) &&
           Make2D(kTargetReflectionDepthColor, w, h, 1, kDepthAsColour, kTextureUsage, 0);
}

// The bloom pair is half the picture rounded to powers of two: 1280x720 gives 640x360 and so
// 512x256. The flare targets are squares with the side of that height, here 256x256. The drop and
// dirt targets start from a third of the picture but do not go below 512x256.
bool PrivateRenderTargetManager::CreatePostEffectGroup()
{
    const RenderTargetSettings& s = m_extended.settings;
    const uint32_t halfW = NearestPowerOfTwo(s.width / 2);
    const uint32_t halfH = NearestPowerOfTwo(s.height / 2);
    const uint32_t auxW = std::max(NearestPowerOfTwo(s.width / 3), 512u);
    const uint32_t auxH = std::max(NearestPowerOfTwo(s.height / 3), 256u);
    return Make2D(kTargetInvertedDepth, s.width, s.height, 1, ZUN::kFormatInvertedDepth, kTextureUsage, 0) &&
           Make2D(kTargetGlow, 512, 256, 1, kColour, kTextureUsage, 0) &&
           Make2D(kTargetBloom, halfW, halfH, 1, kColour, kTextureUsage, 0) &&
           Make2D(kTargetBloom2, halfW, halfH, 1, kColour, kTextureUsage, 0) &&
           Make2D(kTargetFlare, halfH, halfH, 1, kColour, kTextureUsage, 0) &&
           Make2D(kTargetFlare2, halfH, halfH, 1, kColour, kTextureUsage, 0) &&
           Make2D(kTargetDropAux, auxW, auxH, 1, kColour, kTextureUsage, 0) &&
           Make2D(kTargetDirtAux, auxW, auxH, 1, kColour, kTextureUsage, 0);
}

bool PrivateRenderTargetManager::CreateRearViewGroup()
{
    return Make2D(kTargetRearView, 256, 256, 1, kColour, kTextureUsage, 0) &&
           MakeDepth(kTargetRearViewDepth, 256, 256, ZUN::kUsageDepth, kDepthStencil, 0, nullptr) &&
           Make2D(kTargetRearViewSecond, 256, 256, 1, kDepthAsColour, kTextureUsage, 0);
}

// Here the multisample level goes to the textures themselves, unlike in the scene colour group.
// Each multisampled target has a partner of the same size and format with multisample 0.
bool PrivateRenderTargetManager::CreateFullResolutionGroup()
{
    const RenderTargetSettings& s = m_extended.settings;
    const uint32_t m = s.multisampleLevel;
    return Make2D(kTargetFullResColorMS, s.fullWidth, s.fullHeight, 1, m_extended.colorFormat, kTargetUsage, m) &&
           Make2D(kTargetFullResColor, s.fullWidth, s.fullHeight, 1, m_extended.colorFormat, kTargetUsage, 0) &&
           MakeDepth(kTargetFullResDepthMS, s.fullWidth, s.fullHeight, ZUN::kUsageSceneDepth, m_extended.depthFormat,
                     m, Device()) &&
           MakeDepth(kTargetFullResDepth, s.fullWidth, s.fullHeight, ZUN::kUsageSceneDepth, m_extended.depthFormat,
                     0, Device());
}

// A divisor or extent of exactly 0 means no height map and counts as success. Its slots stay
// empty, so GetTarget gives null for them and the clears skip them.
bool PrivateRenderTargetManager::CreateHeightMapGroup()
{
    const RenderTargetSettings& s = m_extended.settings;
    if (s.heightMapDivisor == 0.0f || s.heightMapExtent == 0.0f) return true;
    // The extent reaches to both sides, hence the factor 2. An extent of 50.25 with a divisor of
    // 0.25 gives 402 texels, which the rounding up to a multiple of 4 below turns into 404.
    const double texels = std::trunc(s.heightMapExtent * 2.0 / s.heightMapDivisor);
    // A negative or absurd coverage leaves no height map to make.
    if (!(texels >= 1.0 && texels <= 16384.0)) return false;
    const uint32_t size = (static_cast<uint32_t>(texels) + 3) & ~3u;
    return Make2D(kTargetHeightMap, size, size, 1, ZUN::kFormatHeightMap, kTextureUsage, 0) &&
           Make2D(kTargetHeightMapWork, size, size, 1, ZUN::kFormatHeightMap, kTextureUsage, 0);
}

// Returns true at once when already initialised, and the new settings are then ignored. To apply
// others, ReleaseAll has to run first.
bool PrivateRenderTargetManager::Initialize(ZUN::CEngine* engine, const RenderTargetSettings& settings)
{
    if (m_bInitialized) return true;
    if (!engine) return false;
    // The engine and the extended settings are stored first because the groups read them, the
    // engine through Device() as well.
    m_pEngine = engine;
    m_settings = settings;
    m_extended.settings = settings;
    m_extended.colorFormat = kColour;
    m_extended.depthFormat = kDepthStencil;
    if (!m_textureUtils.Initialize(Device(), nullptr, nullptr)) return false;

    const RenderTargetSettings& s = m_extended.settings;
    // The && chain stops at the first group that fails. The order matters inside it: the scene
    // colour group makes the depth targets that RegisterDepthBlits looks at, and the 2x2 null
    // shadow map has to exist before ResetShadowMaps.
    bool ok = CreateSceneColorGroup() && CreateHalfSceneGroup() && CreateEnvironmentGroup() &&
              CreateShadowGroup(kTargetShadowMap, kTargetShadowMapStencil, kTargetShadowMapWork, s.shadowArgA,
                                s.shadowArgB, s.shadowArgC, s.shadowWorkBuffer != 0) &&
              Make2D(kTargetShadowMapNull, 2, 2, 1, kColour, kTextureUsage, 0) &&
              CreateShadowGroup(kTargetShadowMapLowRes, kTargetShadowMapStencilLowRes, kTargetShadowMapWorkLowRes,
                                s.lowResShadowArgA, s.lowResShadowArgB, s.lowResShadowArgC,
                                s.lowResShadowWorkBuffer != 0) &&
              CreateReflectionGroup() && CreatePostEffectGroup() && CreateRearViewGroup() &&
              CreateFullResolutionGroup() && CreateHeightMapGroup();
    if (!ok) {
        ReleaseAll();
        return false;
    }
    ResetShadowMaps();

    // The helper is given this manager. When the thread manager does not accept it, it is still
    // ours to free.
    auto* helper = MemNew<CClearRenderTargetsHelper::CClearRenderTargetsHelperSync>(this);
    if (!helper || !engine->GetThreadManager()->Add(helper)) {
        if (helper) helper->Free();
        ReleaseAll();
        return false;
    }
    RegisterDepthBlits();
    // Set last, so a manager that failed on the way never counts as ready.
    m_bInitialized = true;
    return true;
}

// The display and the device's depth buffer belong to hardware device 0 and are asked for on each
// call, ahead of the table. For other ids the result is the table's own pointer, without a
// reference added, so whoever keeps it takes one, as ResolveTargets does with AssignRef. An id out
// of range gives null.
ITexture* PrivateRenderTargetManager::GetTarget(uint32_t id) const
{
    if (id == kTargetDisplay || id == kTargetDeviceDepth) {
        ZUN::CRenderDevice* device = m_pEngine ? m_pEngine->GetHardwareDevice(0) : nullptr;
        if (!device) return nullptr;
        return id == kTargetDisplay ? device->GetDisplayBuffer(0, 0, 1) : device->GetDepthStencilBuffer(1);
    }
    return id < kTargetIdCount ? m_targets[id] : nullptr;
}

// The numbers in `ids` are a numbering of their own, not target ids; the switches below translate
// them. Numbers without a case leave their part of the set as Reset left it. The call also changes
// state: an entry that reads and writes the scene colour flips m_parity, so each entry must be
// resolved once and in drawing order.
void PrivateRenderTargetManager::ResolveTargets(const SceneEntryTargets& ids, TargetSet& set)
{
    set.Reset();
    bool swap = false;
    const uint32_t out = ids.OutputRenderTarget;
    if (out == 2 || out == 3) {
        // An entry that reads the scene colour cannot write the same buffer, so it writes the
        // other one. With m_parity 0 it reads kTargetSceneColor0 and writes kTargetSceneColor1. An
        // entry that only writes draws on into the current buffer. Adding the index to the id
        // needs the two ids to be adjacent.
        swap = ids.InputRenderTarget == 2 || ids.InputRenderTarget == 3;
        const uint32_t index = swap ? (m_parity ^ 1) : m_parity;
        ZUN::AssignRef(set.colour[0], GetTarget(kTargetSceneColor0 + index));
        // The depth picture goes along as second colour unless the entry asks for depth target 1.
        // It is null in a frame that does not write it, and the count below then stays 1.
        if (ids.OutputDepthTarget != 1) ZUN::AssignRef(set.colour[1], WrittenDepthPicture());
    } else {
        uint32_t first = 0, second = 0;
        switch (out) {
        case 4: first = kTargetScreenshot; break;
        case 5: first = kTargetEnvCube; break;
        case 6: first = kTargetHalfScene; break;
        case 7: first = kTargetShadowMap; break;
        case 8: first = kTargetShadowMapNull; break;
        case 9: first = kTargetShadowMapLowRes; break;
        case 10: first = kTargetReflection; second = kTargetReflectionDepthColor; break;
        case 11: first = kTargetBestReflection; second = kTargetBestReflectionDepthColor; break;
        case 12: first = kTargetNightReflection; second = kTargetNightReflectionDepthColor; break;
        case 13: first = kTargetGlow; break;
        case 14: first = kTargetRearView; break;
        case 15: first = kTargetInvertedDepth; break;
        case 18: first = kTargetDisplay; break;
        case 19: first = kTargetHeightMap; break;
        case 20: first = kTargetDropAux; break;
        case 21: first = kTargetDirtAux; break;
        default: break;
        }
        if (first) ZUN::AssignRef(set.colour[0], GetTarget(first));
        if (second) ZUN::AssignRef(set.colour[1], GetTarget(second));
    }
    set.colourCount = set.colour[1] ? 2 : 1;

    uint32_t depth = 0;
    switch (ids.OutputDepthTarget) {
    case 2: depth = kTargetSceneDepth; break;
    case 3: depth = kTargetSceneDepthNoAA; break;
    case 4: depth = kTargetEnvDepth; break;
    case 5: depth = kTargetShadowMapStencil; break;
    case 6: depth = kTargetShadowMapStencilLowRes; break;
    case 7: depth = kTargetReflectionDepth; break;
    case 8: depth = kTargetNightReflectionDepth; break;
    case 9: depth = kTargetHalfSceneDepth; break;
    case 10: depth = kTargetRearViewDepth; break;
    default: break;
    }
    if (depth) ZUN::AssignRef(set.depth, GetTarget(depth));

    switch (ids.InputRenderTarget) {
    case 2:
    case 3: ZUN::AssignRef(set.inputColour, GetTarget(kTargetSceneColor0 + m_parity)); break;
    // An entry that writes the reflection gets the low-resolution copy as input, so it does not
    // sample the texture it is drawing into. Case 11 does the same for the best reflection.
    case 10: ZUN::AssignRef(set.inputColour, GetTarget(out == 10 ? kTargetReflectionLowRes : kTargetReflection)); break;
    case 11:
        ZUN::AssignRef(set.inputColour, GetTarget(out == 11 ? kTargetBestReflectionLowRes : kTargetBestReflection));
        break;
    default: break;
    }

    auto orElse = [this](uint32_t first, uint32_t fallback) {
        ITexture* t = GetTarget(first);
        return t ? t : GetTarget(fallback);
    };
    switch (ids.InputDepthTarget) {
    case 2:
        // The depth picture is used only when it was written this frame, as it would otherwise
        // show an older frame. If its slot is empty, the depth buffer itself is read.
        ZUN::AssignRef(set.inputDepth, m_bDepthPictureWritten ? orElse(kTargetDepthAsColor, kTargetSceneDepth)
                                                              : GetTarget(kTargetSceneDepth));
        break;
    case 3:
        ZUN::AssignRef(set.inputDepth, m_bDepthPictureWritten ? orElse(kTargetDepthAsColorNoAA, kTargetSceneDepthNoAA)
                                                              : GetTarget(kTargetSceneDepthNoAA));
        break;
    case 7: ZUN::AssignRef(set.inputDepth, orElse(kTargetReflectionDepthColor, kTargetReflectionDepth)); break;
    case 8:
        ZUN::AssignRef(set.inputDepth, orElse(kTargetNightReflectionDepthColor, kTargetNightReflectionDepth));
        break;
    default: break;
    }

    switch (ids.InputShadowMap) {
    case 0:
    case 2:
    case 3:
        ZUN::AssignRef(set.shadowMap, m_pMainShadow);
        set.shadowShading = m_mainShading;
        break;
    case 4:
        ZUN::AssignRef(set.shadowMap, m_pLowResShadow);
        set.shadowShading = m_lowResShading;
        break;
    // The null map with reset shading data gives the entry a valid texture to sample but no shadow
    // from either real map.
    case 1:
        ZUN::AssignRef(set.shadowMap, GetTarget(kTargetShadowMapNull));
        set.shadowShading.Reset();
        break;
    default: break;
    }

    // Flipped only now, because the input switch above still needs the old value. From here on the
    // buffer just chosen for writing is the current picture, which the next entry reads.
    if (swap) m_parity ^= 1;
}

// Normally binds the set as it is. When a clear is pending, it is done here once, on the first
// targets bound.
int PrivateRenderTargetManager::BindTargets(const TargetSet& set, ZUN::CRenderDeviceTargetContext* context)
{
    if (!context) return 0;
    if (!m_bClearOnNextBind) return context->SetRenderTarget(set.colour, set.colourCount, set.depth);
    // Dropped before the work, so the clear happens for one bind only.
    m_bClearOnNextBind = false;
    ZUN::CRenderDevice* device = context->GetDevice();
    int result = context->SetRenderTarget(set.colour[0], set.depth);
    device->ClearRenderTarget(ZUN::kClearAll, device->GetClearColor(), 1.0f, 0);
    // One clear call carries one colour, and the depth picture needs white rather than the
    // device's clear colour. It is therefore bound and cleared alone, after which the whole set
    // has to be bound again.
    ITexture* depthAsColour = WrittenDepthPicture();
    if (depthAsColour) {
        context->SetRenderTarget(depthAsColour, nullptr);
        device->ClearRenderTarget(ZUN::kClearAll, kWhite, 1.0f, 0);
        result = context->SetRenderTarget(set.colour, set.colourCount, set.depth);
    }
    return result;
}

// The one place that decides whether the depth picture counts this frame, so that ResolveTargets
// and BindTargets agree on it.
ITexture* PrivateRenderTargetManager::WrittenDepthPicture() const
{
    return m_bDepthPictureWritten ? GetTarget(kTargetDepthAsColor) : nullptr;
}

void PrivateRenderTargetManager::SetShadowMap(ITexture* texture, const ZUN::ShadowmapShadingData& data)
{
    // Needed for more than the assignment: empty slots are null too, so a null texture would match
    // one of them below.
    if (!texture) return;
    // The texture itself tells which group it belongs to: colour map, depth-stencil or work buffer
    // of the main or the low-resolution shadow. A texture from neither group changes nothing.
    if (texture == m_targets[kTargetShadowMap] || texture == m_targets[kTargetShadowMapStencil] ||
        texture == m_targets[kTargetShadowMapWork]) {
        ZUN::AssignRef(m_pMainShadow, texture);
        m_mainShading = data;
    } else if (texture == m_targets[kTargetShadowMapLowRes] || texture == m_targets[kTargetShadowMapStencilLowRes] ||
               texture == m_targets[kTargetShadowMapWorkLowRes]) {
        ZUN::AssignRef(m_pLowResShadow, texture);
        m_lowResShading = data;
    }
}

// Both shadows fall back to the null map, so an entry resolved before any SetShadowMap still has a
// texture bound.
void PrivateRenderTargetManager::ResetShadowMaps()
{
    ZUN::AssignRef(m_pMainShadow, m_targets[kTargetShadowMapNull]);
    ZUN::AssignRef(m_pLowResShadow, m_targets[kTargetShadowMapNull]);
    m_mainShading.Reset();
    m_lowResShading.Reset();
}

// Each record holds the done flag, the source, the colour destination and the depth destination; a
// colour of 0 means none. Keys 1 to 3 of BlitDepthOnce are indices 0 to 2. It reads the table to
// pick its sources, so it has to run after the targets are made.
void PrivateRenderTargetManager::RegisterDepthBlits()
{
    const uint32_t source = m_targets[kTargetDepthAsColor] ? kTargetDepthAsColor : kTargetSceneDepth;
    const uint32_t sourceNoAA = m_targets[kTargetDepthAsColor] ? kTargetDepthAsColor : kTargetSceneDepthNoAA;
    m_blits[0] = {false, source, kTargetHalfSceneSecond, kTargetHalfSceneDepth};
    m_blits[1] = {false, source, kTargetDepthAsColorNoAA, kTargetSceneDepthNoAA};
    m_blits[2] = {false, sourceNoAA, 0, kTargetSceneDepth};
    m_bBlitsRegistered = true;
}

// Arms all the records again. Until then BlitDepthOnce refuses a key it has already handled.
void PrivateRenderTargetManager::ResetDepthBlits()
{
    for (DepthBlitRecord& r : m_blits) r.done = false;
}

// True only when this call did the copy. False also covers a copy made earlier, so it does not by
// itself mean that the destination lacks the depth.
bool PrivateRenderTargetManager::BlitDepthOnce(uint32_t key, ZUN::CRenderDeviceTargetContext* context)
{
    if (!m_bBlitsRegistered || key < 1 || key > kDepthBlitKeys || !context) return false;
    DepthBlitRecord& r = m_blits[key - 1];
    if (r.done) return false;
    // A picture of the depth the scene did not write this frame: copied from the depth itself.
    const bool stale = !m_bDepthPictureWritten && (r.source == kTargetDepthAsColor || r.source == kTargetDepthAsColorNoAA);
    ITexture* source = GetTarget(stale ? (key == 3 ? kTargetSceneDepthNoAA : kTargetSceneDepth) : r.source);
    if (!source) return false;
    context->SetRenderTarget(r.colour ? GetTarget(r.colour) : nullptr, GetTarget(r.depth));
    const double w = source->GetWidth();
    const double h = source->GetHeight();
    // Only the 16:9 picture is copied, as texture coordinates of the source. For a 1024x768 source
    // with Y 96 and Height 576, v runs from 96 / 768 = 0.125 to 672 / 768 = 0.875.
    const ZUN::GVector2 topLeft{static_cast<float>(m_viewport.X / w), static_cast<float>(m_viewport.Y / h)};
    const ZUN::GVector2 bottomRight{static_cast<float>((m_viewport.X + double(m_viewport.Width)) / w),
                                    static_cast<float>((m_viewport.Y + double(m_viewport.Height)) / h)};
    const int copied = m_textureUtils.BlitDepth(context, source, topLeft, bottomRight);
    // Marked even when the copy reports failure, so it is not tried again before the reset. A
    // missing source returned earlier and leaves the key open.
    r.done = true;
    return copied != 0;
}

// An existing target counts as success, so repeated requests cost nothing. The sizes come from the
// full picture, not a third of it: 1280x720 gives 1024x512.
bool PrivateRenderTargetManager::CreateBestReflectionTarget(uint32_t id)
{
    if (m_targets[id]) return true;
    const RenderTargetSettings& s = m_settings;
    const uint32_t w = NearestPowerOfTwo(s.width);
    const uint32_t h = NearestPowerOfTwo(s.height);
    switch (id) {
    case kTargetBestReflection: return Make2D(id, w, h, 4, kColour, kMipUsage, 0);
    case kTargetBestReflectionLowRes: return Make2D(id, 2, 2, 1, kColour, kTextureUsage, 0);
    case kTargetBestReflectionDepth: return MakeDepth(id, w, h, ZUN::kUsageDepthSmall, kDepthStencil, 0, nullptr);
    case kTargetBestReflectionDepthColor: return Make2D(id, w, h, 1, kDepthAsColour, kTextureUsage, 0);
    default: return false;
    }
}

bool PrivateRenderTargetManager::CreateBestReflectionTargets(void*)
{
    // Relies on the best-reflection ids being consecutive. An id in the range without a case in
    // CreateBestReflectionTarget would make the whole request fail.
    for (uint32_t id = kTargetBestReflection; id <= kTargetBestReflectionDepthColor; ++id) {
        if (CreateBestReflectionTarget(id)) continue;
        // Only the targets of this request go: the scene targets stay in use mid-game.
        if (id != kTargetBestReflectionLowRes) ReleaseBestReflectionTargets();
        return false;
    }
    return true;
}

void PrivateRenderTargetManager::ReleaseBestReflectionTargets()
{
    for (uint32_t id = kTargetBestReflection; id <= kTargetBestReflectionDepthColor; ++id) ReleaseTarget(id);
}

// Every clear of ClearAllRenderTargets ends up here: bind, clear with depth 1.0 and stencil 0,
// then resolve while the targets are still bound.
void PrivateRenderTargetManager::ClearBound(ZUN::CRenderDeviceTargetContext& context, ITexture* const* colours,
                                            uint32_t count, ITexture* depth, uint32_t flags, ZUN::GColor colour)
{
    ZUN::CRenderDevice* device = context.GetDevice();
    context.SetRenderTarget(colours, count, depth);
    device->ClearRenderTarget(flags, colour, 1.0f, 0);
    device->Resolve(kResolveAll);
}

void PrivateRenderTargetManager::ClearOne(ZUN::CRenderDeviceTargetContext& context, uint32_t colourId,
                                          uint32_t depthId, ZUN::GColor colour)
{
    ITexture* c = GetTarget(colourId);
    // Targets that were never made, such as an unused height map or best reflection, are skipped
    // here, so the caller can list ids without checking them. A depthId of 0 means no depth.
    if (!c) return;
    ClearBound(context, &c, 1, depthId ? GetTarget(depthId) : nullptr, ZUN::kClearAll, colour);
}

// A shadow depth-stencil with its colour map, else alone (depth and stencil only); then
// its work buffer, as a depth buffer or as colour.
void PrivateRenderTargetManager::ClearShadowPair(ZUN::CRenderDeviceTargetContext& context, uint32_t colourId,
                                                 uint32_t depthId, uint32_t workId)
{
    ITexture* depth = GetTarget(depthId);
    ITexture* colour = GetTarget(colourId);
    if (depth) {
        if (colour) ClearBound(context, &colour, 1, depth, ZUN::kClearAll, kWhite);
        else ClearBound(context, nullptr, 0, depth, ZUN::kClearDepth | ZUN::kClearStencil, kWhite);
    }
    if (ITexture* work = GetTarget(workId)) {
        if (work->IsDepthBuffer()) ClearBound(context, nullptr, 0, work, ZUN::kClearDepth | ZUN::kClearStencil, kWhite);
        else ClearBound(context, &work, 1, nullptr, ZUN::kClearColor, kWhite);
    }
}

void PrivateRenderTargetManager::ClearAllRenderTargets()
{
    ZUN::CRenderDevice* device = Device();
    if (!device || !m_bInitialized) return;
    device->BeginScene("ClearAllRenderTargets");
    {
        ZUN::CRenderDeviceTargetContext context(device);
        const ZUN::GColor sceneClear = device->GetEngineParams().clearColor;

        ClearOne(context, kTargetSceneColor0, kTargetSceneDepth, sceneClear);
        ClearOne(context, kTargetSceneColor1, 0, sceneClear);
        ITexture* noAA0 = GetTarget(kTargetSceneColorNoAA0);
        ITexture* noAA1 = GetTarget(kTargetSceneColorNoAA1);
        ITexture* noAADepth = GetTarget(kTargetSceneDepthNoAA);
        // The NoAA ids usually name the same textures as the plain ones, and clearing them again
        // would be wasted work. One differing pointer is enough to clear the whole NoAA group.
        if (noAA0 != GetTarget(kTargetSceneColor0) || noAADepth != GetTarget(kTargetSceneDepth) ||
            noAA1 != GetTarget(kTargetSceneColor1)) {
            ClearOne(context, kTargetSceneColorNoAA0, kTargetSceneDepthNoAA, sceneClear);
            ClearOne(context, kTargetSceneColorNoAA1, 0, sceneClear);
        }

        ClearOne(context, kTargetDepthAsColor, 0, kWhite);
        ClearOne(context, kTargetDepthAsColorNoAA, 0, kWhite);

        for (uint32_t id : {kTargetGlow, kTargetBloom, kTargetBloom2, kTargetFlare, kTargetFlare2, kTargetDropAux,
                            kTargetDirtAux})
            ClearOne(context, id, 0, kTransparent);

        if (ITexture* half = GetTarget(kTargetHalfScene)) {
            // Both half-size targets are bound together, since they take the same clear colour.
            // Without the second one the count drops to 1.
            ITexture* colours[2] = {half, GetTarget(kTargetHalfSceneSecond)};
            ClearBound(context, colours, colours[1] ? 2 : 1, GetTarget(kTargetHalfSceneDepth), ZUN::kClearAll,
                       kTransparent);
        }

        ClearShadowPair(context, kTargetShadowMap, kTargetShadowMapStencil, kTargetShadowMapWork);
        ClearOne(context, kTargetShadowMapNull, 0, kWhite);
        ClearShadowPair(context, kTargetShadowMapLowRes, kTargetShadowMapStencilLowRes, kTargetShadowMapWorkLowRes);

        ClearOne(context, kTargetReflection, kTargetReflectionDepth, kTransparent);
        ClearOne(context, kTargetReflectionAuxBlur, 0, kTransparent);
        ClearOne(context, kTargetReflectionLowRes, 0, kTransparent);
        ClearOne(context, kTargetBestReflection, kTargetBestReflectionDepth, kTransparent);
        ClearOne(context, kTargetBestReflectionLowRes, 0, kTransparent);
        ClearOne(context, kTargetNightReflection, kTargetNightReflectionDepth, kTransparent);

        if (auto* cube = static_cast<ZUN::CCubeTexture*>(GetTarget(kTargetEnvCube))) {
            for (uint32_t face = 0; face < 6; ++face) {
                // Chooses the face that the next bind of the cube draws into, so it has to come
                // before ClearOne.
                cube->SelectFace(face);
                ClearOne(context, kTargetEnvCube, kTargetEnvDepth, kTransparent);
            }
        }

        ClearOne(context, kTargetRearView, kTargetRearViewDepth, kTransparent);
        ClearOne(context, kTargetHeightMap, 0, kTransparent);
        ClearOne(context, kTargetHeightMapWork, 0, kTransparent);
    }
    device->EndScene();
}

} // namespace RenderLib
