#include "libs/zunutils/ComposedTexture.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "libs/zunutils/Layer3D.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/Effect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/TextureDecode.h"

using namespace RenderStateCodes;
using ZUN::Graphics::ParamSemantic;

namespace {

// Numbers the textures' names "Composed N" across the process.
std::atomic<int> g_composedCount{0};

// What the resolves make readable: the finished texture, and a work target.
constexpr uint32_t kResolveTarget = 0x10002;
constexpr uint32_t kResolveWork = 0x50006;
// Filtering and addressing of every full-target quad: each texel of the target takes the
// texel of the picture under its centre, as the processor's painting does.
constexpr uint32_t kQuadFilter = 1;
constexpr uint32_t kQuadAddress = 2;

const ZUN::GColor kOpaqueWhite = ZUN::GColor::FromARGB(0xFFFFFFFFu);
const ZUN::GColor kTransparentBlack = ZUN::GColor::FromARGB(0u);

ZUN::ITexture* CreateComposed()
{
    // Freed by the engine's reference counting (the default deallocation).
    auto* texture = new (std::nothrow) CComposedTexture();
    if (texture) ZUN::ObjectRef::AddRef(texture);
    return texture;
}

void SetVector(ZUN::Material* m, const char* name, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    m->SetUnknownParamRaw(ParamSemantic(name), v, sizeof(v));
}

void FullTargetQuad(ZUN::CRenderDevice* device, ZUN::ITexture* read, ZUN::CRenderDeviceStateContext& states)
{
    DrawTexturedQuad2d(device, read, 0, 0, 1, 1, 0, 0, 1, 1, kOpaqueWhite, kQuadFilter, kQuadFilter, kQuadFilter,
                       kQuadAddress, kQuadAddress, false, &states);
}

// The viewport over the whole of the first bound target: binding a target keeps the viewport
// the game last set (the display's), which would paint only that corner of a larger texture.
void FitViewport(ZUN::CRenderDevice* device)
{
    const ZUN::ITexture* bound = device->GetBoundColor(0);
    if (!bound) return;
    ZUN::SViewport whole;
    whole.Width = bound->GetWidth();
    whole.Height = bound->GetHeight();
    device->SetViewport(whole);
}

// A picture's level 0 as 8-bit red, green, blue, alpha, rows top-down; empty with the reason
// when it keeps no pixels it can give.
bool DecodePicture(const ZUN::ITexture* picture, std::vector<uint8_t>& rgba, std::string& why)
{
    const uint8_t* level = picture->GetLevelData(0);
    if (!level) {
        why = "a layer picture keeps no pixels";
        return false;
    }
    rgba.resize(size_t(picture->GetWidth()) * picture->GetHeight() * 4);
    ZUN::TString error;
    if (ZUN::TextureDecode(picture->GetFormat(), picture->GetWidth(), picture->GetHeight(), level,
                           size_t(picture->GetLevelBytes(0)), rgba.data(), &error))
        return true;
    why = std::string("a layer picture cannot be decoded: ") + error.c_str();
    return false;
}

// The texel of a picture of `pw` x `ph` that covers the centre of texel (x, y) of a target of
// `tw` x `th`: the picture stretched over the whole target.
const uint8_t* Stretched(const std::vector<uint8_t>& rgba, uint32_t pw, uint32_t ph, uint32_t x, uint32_t y,
                         uint32_t tw, uint32_t th)
{
    const uint32_t px = uint32_t((uint64_t(x) * pw) / tw), py = uint32_t((uint64_t(y) * ph) / th);
    return &rgba[(size_t(py) * pw + px) * 4];
}

// The target formats the processor paints: bytes blue, green, red, alpha.
bool IsPaintableFormat(uint32_t format) { return format == ZUN::kFormatColor || format == ZUN::kFormatA8R8G8B8; }

// A render target the update can draw into directly.
bool IsRenderTarget(const ZUN::ITexture* t) { return t->GetUsage() == ZUN::kUsageRenderTarget; }

} // namespace

CComposedTexture::CComposedTexture() : ZUN::ITexture(kClassId) {}

CComposedTexture::~CComposedTexture()
{
    for (CLayer2D* layer : m_layers) MemDeleteObject(layer);
    ZUN::ObjectRef::Release(m_pSource);
    ZUN::ObjectRef::Release(m_pTarget);
}

void CComposedTexture::RegisterClass()
{
    if (auto* registry = ZUN::TRegistry<ZUN::ITexture, unsigned int>::GetInstance())
        registry->RegisterCreator(kClassId, &CreateComposed);
}

void CComposedTexture::Initialize(const std::vector<ZUN::CObject3d*>& objects, const std::vector<ZUN::CMesh*>& meshes,
                                  ZUN::ITexture* source)
{
    m_meshes = meshes;
    m_objects = objects;
    m_oName = ZUN::CObjectId("Composed " + std::to_string(g_composedCount++));
    SetNameId(m_oName.Get64());
    ZUN::AssignRef(m_pSource, source);
    ZUN::AssignRef<ZUN::ITexture>(m_pTarget, nullptr);
}

void CComposedTexture::SetTargetTexture(ZUN::ITexture* texture) { ZUN::AssignRef(m_pTarget, texture); }

bool CComposedTexture::LoadDescription(const char* path, const char* baseFolder, CLayer2D::TextureLoader* loader)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = path ? mng->Open(path, true) : nullptr;
    if (!doc) return true;
    if (mng->LoadDocument(doc, false)) LoadLayers(doc->GetRootElement(), baseFolder, loader);
    mng->Close(doc);
    return true;
}

size_t CComposedTexture::LoadLayers(const CXR_XmlElement* root, const char* baseFolder, CLayer2D::TextureLoader* loader)
{
    if (!root) return 0;
    size_t added = 0;
    for (const CXR_XmlElement* e = root->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        const std::u16string_view name = e->GetName() ? std::u16string_view(e->GetName()) : std::u16string_view();
        CLayer2D* layer = nullptr;
        if (name == u"Layer2D") layer = MemNew<CLayer2D>();
        else if (name == u"Layer3D") layer = MemNew<CLayer3D>();
        if (!layer) continue;
        if (!layer->LoadFromXml(e, baseFolder, loader)) {
            MemDeleteObject(layer);
            continue;
        }
        m_layers.push_back(layer);
        ++added;
    }
    return added;
}

void CComposedTexture::AddLayerCopy(const CLayer2D* layer)
{
    if (!layer) return;
    if (CLayer2D* copy = layer->Clone()) m_layers.push_back(copy);
}

void CComposedTexture::RemoveLayer(CLayer2D* layer)
{
    auto it = std::find(m_layers.begin(), m_layers.end(), layer);
    if (it == m_layers.end()) return;
    m_layers.erase(it);
    MemDeleteObject(layer);
}

bool CComposedTexture::Update(CComposedTextureRender* renderer, std::string* why)
{
    // An update needs what it draws with; a renderer whose shaders or targets did not load
    // paints nothing rather than using them unchecked.
    const char* missing = nullptr;
    if (!m_pTarget) missing = "no target texture";
    else if (!renderer || !renderer->GetDevice()) missing = "no renderer";
    else if (!renderer->GetColorTarget(0) || !renderer->GetColorTarget(1)) missing = "the renderer has no work targets";
    else if (!renderer->GetProjectionMaterial()) missing = "the renderer has no projection material";
    else if (!renderer->GetBlendEffect()) missing = "the renderer has no blend effect";
    if (missing) {
        if (why) *why = std::string(m_oName.IsEmpty() ? "composed texture" : "Composed texture") + ": " + missing;
        return false;
    }
    ZUN::CRenderDevice* device = renderer->GetDevice();
    ZUN::CRenderDeviceTargetContext targets(device);
    ZUN::CRenderDeviceStateContext states(device);
    device->BeginScene("CComposedTexture::Update");

    // A target that cannot be rendered into is painted through a temporary and converted.
    ZUN::ITexture* drawing = m_pTarget;
    ZUN::ITexture* temporary = nullptr;
    if (!IsRenderTarget(m_pTarget)) {
        temporary = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
        if (temporary && static_cast<ZUN::CTexture2D*>(temporary)->Create(
                             m_pTarget->GetWidth(), m_pTarget->GetHeight(), 1, m_pTarget->GetFormat(), 0, 1,
                             ZUN::kUsageRenderTarget, 0, 0) == 1) {
            drawing = temporary;
        } else {
            ZUN::ObjectRef::Release(temporary);
            temporary = nullptr;
        }
    }

    const ZUN::SViewport callers = device->GetViewport();
    targets.SetRenderTarget(drawing, nullptr);
    FitViewport(device);
    states.SetRenderState(kBlend, kBlendEnable, 0);
    states.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
    states.SetRenderState(kPixelTest, kAlphaTest, 0);
    states.SetRenderState(kMisc, kCullMode, 0);
    if (m_pSource) FullTargetQuad(device, m_pSource, states);
    else device->ClearRenderTarget(ZUN::kClearAll, kTransparentBlack, 1.0f, 0);

    states.SetRenderState(kBlend, kBlendEnable, 1);
    states.SetRenderState(kBlend, kBlendSource, kSourceAlpha);
    states.SetRenderState(kBlend, kBlendDestination, kInverseSourceAlpha);
    RenderLayers(targets, states, drawing, renderer);
    device->Resolve(kResolveTarget);

    if (temporary) {
        targets.SetRenderTarget(m_pTarget, nullptr);
        device->RecordBlit(temporary);
        ZUN::ObjectRef::Release(temporary);
    }
    states.Close();
    targets.Close();
    device->SetViewport(callers);
    device->EndScene();
    return true;
}

bool CComposedTexture::PaintPixels(ZUN::ITexture* target, std::string* why) const
{
    std::string reason;
    auto fail = [&](const std::string& text) {
        if (why) *why = "Composed texture: " + text;
        return false;
    };
    if (!target || !target->KeepsPixels() || !IsPaintableFormat(target->GetFormat()))
        return fail("the target keeps no 8-bit colour pixels");
    const uint32_t tw = target->GetWidth(), th = target->GetHeight();
    // The painting in red, green, blue, alpha; the base first.
    std::vector<uint8_t> canvas(size_t(tw) * th * 4, 0);
    std::vector<uint8_t> picture;
    if (m_pSource) {
        if (!DecodePicture(m_pSource, picture, reason)) return fail(reason);
        for (uint32_t y = 0; y < th; ++y)
            for (uint32_t x = 0; x < tw; ++x)
                std::copy_n(Stretched(picture, m_pSource->GetWidth(), m_pSource->GetHeight(), x, y, tw, th), 4,
                            &canvas[(size_t(y) * tw + x) * 4]);
    }
    for (const CLayer2D* layer : m_layers) {
        if (!layer || !layer->m_bEnabled || layer->IsLayer3D() || !layer->GetTexture()) continue;
        const bool multiply = layer->m_iBlendMode == CLayer2D::kBlendMultiply;
        // The drawing blends "Normal" and "Multiply" alone; any other mode draws nothing.
        if (!multiply && layer->m_iBlendMode != CLayer2D::kBlendNormal) continue;
        const ZUN::ITexture* texture = layer->GetTexture();
        // Pictures the device draws (the crew's names, the plate's text) are only on the GPU.
        if (!texture->KeepsPixels()) continue;
        if (!DecodePicture(texture, picture, reason)) return fail(reason);
        const ZUN::GColor c = layer->m_color;
        const uint32_t tint[4] = {c.r, c.g, c.b, c.a};
        for (uint32_t y = 0; y < th; ++y)
            for (uint32_t x = 0; x < tw; ++x) {
                const uint8_t* p = Stretched(picture, texture->GetWidth(), texture->GetHeight(), x, y, tw, th);
                uint8_t* d = &canvas[(size_t(y) * tw + x) * 4];
                const uint32_t alpha = p[3] * tint[3] / 255;
                for (int i = 0; i < 3; ++i) {
                    const uint32_t src = p[i] * tint[i] / 255;
                    // Over: the tinted picture by its coverage; into: the painting times it.
                    const uint32_t top = multiply ? d[i] * src / 255 : src;
                    d[i] = uint8_t((top * alpha + d[i] * (255 - alpha) + 127) / 255);
                }
                d[3] = uint8_t(alpha + d[3] * (255 - alpha) / 255);
            }
    }
    // Level by level: the painting, then the box average of the level above.
    std::vector<uint8_t> level = canvas, finer;
    uint32_t lw = tw, lh = th;
    for (uint32_t l = 0; l < target->GetLevels(); ++l) {
        if (l > 0) {
            finer.swap(level);
            const uint32_t fw = lw, fh = lh;
            lw = target->GetLevelWidth(l);
            lh = target->GetLevelHeight(l);
            level.assign(size_t(lw) * lh * 4, 0);
            for (uint32_t y = 0; y < lh; ++y)
                for (uint32_t x = 0; x < lw; ++x)
                    for (int i = 0; i < 4; ++i) {
                        uint32_t sum = 0, n = 0;
                        for (uint32_t dy = 0; dy < 2; ++dy)
                            for (uint32_t dx = 0; dx < 2; ++dx) {
                                const uint32_t fx = std::min(fw - 1, x * 2 + dx), fy = std::min(fh - 1, y * 2 + dy);
                                sum += finer[(size_t(fy) * fw + fx) * 4 + i];
                                ++n;
                            }
                        level[(size_t(y) * lw + x) * 4 + i] = uint8_t((sum + n / 2) / n);
                    }
        }
        uint32_t pitch = 0;
        auto* bytes = static_cast<uint8_t*>(target->LockLevel(l, &pitch));
        if (!bytes) return fail("a level of the target cannot be written");
        for (uint32_t y = 0; y < lh; ++y)
            for (uint32_t x = 0; x < lw; ++x) {
                const uint8_t* s = &level[(size_t(y) * lw + x) * 4];
                uint8_t* d = bytes + size_t(y) * pitch + size_t(x) * 4;
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = s[3];
            }
        target->UnlockLevel(l);
    }
    return true;
}

void CComposedTexture::RenderLayers(ZUN::CRenderDeviceTargetContext& targets, ZUN::CRenderDeviceStateContext& states,
                                    ZUN::ITexture* drawing, CComposedTextureRender* renderer)
{
    ZUN::CRenderDevice* device = renderer->GetDevice();
    const bool hasMask = renderer->GetMaskTarget(0) != nullptr;
    states.SetRenderState(kBlend, kBlendEnable, 1);
    states.SetRenderState(kBlend, kBlendSource, kSourceAlpha);
    states.SetRenderState(kBlend, kBlendDestination, kInverseSourceAlpha);

    // A run of consecutive "Normal" projected layers shares one projection target and is
    // blended once, each decal already tinted by its own colour.
    std::optional<ZUN::CRenderDeviceTargetContext> batchTargets;
    std::optional<ZUN::CRenderDeviceStateContext> batchStates;
    CLayer3D* lastBatched = nullptr;
    auto blendOver = [&](CLayer2D* layer) {
        targets.SetRenderTarget(drawing, nullptr);
        FitViewport(device);
        states.SetRenderState(kBlend, kBlendEnable, 1);
        states.SetRenderState(kBlend, kBlendSource, kSourceAlpha);
        states.SetRenderState(kBlend, kBlendDestination, kInverseSourceAlpha);
        // The painting's coverage grows by the layer's: alpha over alpha.
        states.SetRenderState(kBlend, kBlendSeparateAlpha, 1);
        states.SetRenderState(kBlend, kBlendAlphaSource, kOne);
        states.SetRenderState(kBlend, kBlendAlphaDestination, kInverseSourceAlpha);
        states.SetRenderState(kPixelTest, kAlphaTest, 0);
        layer->Render(this, renderer);
    };
    auto closeBatch = [&]() {
        if (!hasMask) CoveragePass(lastBatched, renderer);
        device->Resolve(kResolveWork);
        ExpandSeams(renderer, *batchTargets, *batchStates);
        batchStates.reset();
        batchTargets.reset();
        const ZUN::GColor colour = lastBatched->m_color;
        lastBatched->m_color = kOpaqueWhite;
        blendOver(lastBatched);
        lastBatched->m_color = colour;
        lastBatched = nullptr;
    };

    for (CLayer2D* layer : m_layers) {
        if (!layer || !layer->m_bEnabled) continue;
        if (layer->IsLayer3D() && layer->m_iBlendMode == CLayer2D::kBlendNormal) {
            auto* decal = static_cast<CLayer3D*>(layer);
            if (!lastBatched) {
                batchTargets.emplace(device);
                batchStates.emplace(device);
                batchStates->SetRenderState(kBlend, kBlendEnable, 1);
                batchStates->SetRenderState(kPixelTest, kAlphaTest, 0);
                batchStates->SetRenderState(kMisc, kCullMode, 0);
                ZUN::ITexture* bind[2] = {renderer->GetColorTarget(0), renderer->GetMaskTarget(0)};
                batchTargets->SetRenderTarget(bind, hasMask ? 2u : 1u, nullptr);
                FitViewport(device);
                device->ClearRenderTarget(ZUN::kClearAll, kTransparentBlack, 1.0f, 0);
            }
            ProjectLayer(decal, decal->m_color, false, renderer, *batchStates);
            lastBatched = decal;
            continue;
        }
        if (lastBatched) closeBatch();
        layer->Prepare(this, renderer);
        blendOver(layer);
    }
    if (lastBatched) closeBatch();
}

void CComposedTexture::ProjectLayer(CLayer3D* layer, ZUN::GColor colour, bool coverage,
                                    CComposedTextureRender* renderer, ZUN::CRenderDeviceStateContext& states)
{
    ZUN::CRenderDevice* device = renderer->GetDevice();
    ZUN::Material* material = renderer->GetProjectionMaterial();
    const bool hasMask = renderer->GetMaskTarget(0) != nullptr;

    // Rows 2x, 2y, 2z and t - (x + y + z): the box's corner and its full edges; the inverse
    // maps the box onto the unit cube.
    const ZUN::GMatrix& m = layer->m_projector;
    ZUN::GMatrix box = m;
    for (int c = 0; c < 3; ++c) {
        box.m[0][c] = 2.0f * m.m[0][c];
        box.m[1][c] = 2.0f * m.m[1][c];
        box.m[2][c] = 2.0f * m.m[2][c];
        box.m[3][c] = m.m[3][c] - (m.m[0][c] + m.m[1][c] + m.m[2][c]);
    }
    ZUN::GMatrix projector;
    if (!D3DXMatrixInverse(&projector, nullptr, &box)) projector = ZUN::GMatrix::IDENTITY;

    layer->m_pWorkTarget = device->GetBoundColor(0);
    ZUN::ITexture* picture = layer->GetTexture();
    material->SetResource(ParamSemantic::FromId(CComposedTextureRender::kMainTextureSemantic), picture);
    material->SetUnknownResource(ParamSemantic("g_Pass0_Mask"), layer->GetMask());
    const float half[2] = {picture && picture->GetWidth() ? 0.5f / picture->GetWidth() : 0.0f,
                           picture && picture->GetHeight() ? 0.5f / picture->GetHeight() : 0.0f};
    material->SetUnknownParamRaw(ParamSemantic("g_v2TexHalfpixel"), half, sizeof(half));

    const bool coverageOnly = coverage && !hasMask;
    const char* technique = coverageOnly                           ? "ConstAlphaAsMask"
                            : layer->m_bTileU && layer->m_bTileV ? "Generic_tileUV"
                            : layer->m_bTileU                    ? "Generic_tileU"
                            : layer->m_bTileV                    ? "Generic_tileV"
                                                                 : "Generic_border";
    material->SetTechniqueByName(technique);
    const ParamSemantic multiply("g_v4MultiplyColor");
    if (material->HasUnknownParam(multiply))
        SetVector(material, "g_v4MultiplyColor", colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                  colour.a / 255.0f);
    if (material->HasUnknownParam(ParamSemantic("g_v4AlphaScaleOffset"))) {
        // Coverage into alpha keeps 0 for "nothing drawn" apart from the faintest drawn value.
        if (coverageOnly) SetVector(material, "g_v4AlphaScaleOffset", 254.0f / 255, 1.0f / 255, 255.0f / 254, -1.0f / 254);
        else SetVector(material, "g_v4AlphaScaleOffset", 1, 0, 1, 0);
    }
    DrawMeshes(states, material, projector, device);
}

void CComposedTexture::DrawMeshes(ZUN::CRenderDeviceStateContext& states, ZUN::Material* material,
                                  const ZUN::GMatrix& projector, ZUN::CRenderDevice* device)
{
    const ZUN::GMatrix transform = m_reference * projector;
    ZUN::CEffect* effect = material ? material->GetEffect() : nullptr;
    if (m_meshes.empty() || !effect) return;
    const uint32_t passes = material->Begin(&states);
    if (passes == 0) return;
    material->BeginPass(0);
    for (size_t i = 0; i < m_meshes.size(); ++i) {
        ZUN::CMesh* mesh = m_meshes[i];
        ZUN::CObject3d* object = i < m_objects.size() ? m_objects[i] : nullptr;
        if (!mesh) continue;
        uint32_t perDraw = 1;
        if (mesh->GetInstanceBuffer() && mesh->HasIndexBuffer() && mesh->GetNumIndices())
            perDraw = mesh->GetIndexBufferSize() / mesh->GetNumIndices();
        device->SetInstanceBuffer(mesh->GetInstanceBuffer(), mesh->GetInstanceBufferOffset(), mesh->GetNumInstances(),
                                  perDraw);
        mesh->BindBuffers(device);
        const ZUN::GMatrix world = object ? object->GetWorldMatrix() : ZUN::GMatrix::IDENTITY;
        device->SetTransform(ZUN::kTransformWorld, world * transform);
        device->UpdateMatrixParameters(effect);
        effect->CommitChanges();
        device->DrawIndexedPrimitive(mesh->GetPrimitiveType(), 0, 0, mesh->GetNumVertices(), 0,
                                     mesh->GetNumPrimitives());
        for (uint32_t pass = 1; pass < passes; ++pass) {
            material->EndPass();
            material->BeginPass(pass);
            device->DrawIndexedPrimitive(mesh->GetPrimitiveType(), 0, 0, mesh->GetNumVertices(), 0,
                                         mesh->GetNumPrimitives());
        }
        if (passes > 1) {
            material->EndPass();
            material->BeginPass(0);
        }
    }
    material->EndPass();
    material->End();
    device->UnbindBuffers();
}

void CComposedTexture::CoveragePass(CLayer3D* layer, CComposedTextureRender* renderer)
{
    ZUN::CRenderDeviceStateContext coverage(renderer->GetDevice());
    // Alpha only, the largest coverage of all decals kept.
    coverage.SetRenderState(kBlend, kBlendEnable, 1);
    coverage.SetRenderState(kBlend, 37, 0);
    coverage.SetRenderState(kBlend, 36, 4);
    coverage.SetRenderState(kBlend, kBlendSource, 1);
    coverage.SetRenderState(kBlend, kBlendDestination, 1);
    coverage.SetRenderState(kPixelTest, kColourWrite, kWriteAlpha);
    ProjectLayer(layer, kOpaqueWhite, true, renderer, coverage);
}

void CComposedTexture::ExpandSeams(CComposedTextureRender* renderer, ZUN::CRenderDeviceTargetContext& targets,
                                   ZUN::CRenderDeviceStateContext& states)
{
    ZUN::Material* expand = renderer->GetExpandEffect();
    if (!expand) return;
    const bool hasMask = renderer->GetMaskTarget(0) != nullptr;
    if (!expand->SetTechniqueByName(hasMask ? "Expand" : "ExpandAlphaMask")) return;
    ZUN::CRenderDevice* device = renderer->GetDevice();
    const ParamSemantic inverse("g_v2InverseTexture");
    if (expand->HasUnknownParam(inverse)) {
        const float v[2] = {GetWidth() ? 1.0f / GetWidth() : 0.0f, GetHeight() ? 1.0f / GetHeight() : 0.0f};
        expand->SetUnknownParamRaw(inverse, v, sizeof(v));
    }
    states.SetRenderState(kBlend, kBlendEnable, 0);
    states.SetRenderState(kPixelTest, kAlphaTest, 0);
    for (int i = 0; i < 2; ++i) {
        ZUN::ITexture* bind[2] = {renderer->GetColorTarget(1 - i), renderer->GetMaskTarget(1 - i)};
        targets.SetRenderTarget(bind, hasMask ? 2u : 1u, nullptr);
        FitViewport(device);
        expand->SetUnknownResource(ParamSemantic("g_OriginalColorTexture"), renderer->GetColorTarget(i));
        expand->SetUnknownResource(ParamSemantic("g_OriginalMaskTexture"), renderer->GetMaskTarget(i));
        if (expand->HasUnknownParam(ParamSemantic("g_v4AlphaScaleOffset"))) {
            if (hasMask || i == 0) SetVector(expand, "g_v4AlphaScaleOffset", 1, 0, 1, 0);
            else SetVector(expand, "g_v4AlphaScaleOffset", 239.0f / 255, 16.0f / 255, 255.0f / 239, -16.0f / 239);
        }
        if (expand->Begin(&states) == 0) return;
        expand->BeginPass(hasMask ? 0 : static_cast<uint32_t>(i));
        FullTargetQuad(device, renderer->GetColorTarget(i), states);
        expand->EndPass();
        expand->End();
        device->Resolve(kResolveWork);
    }
}

void CComposedTexture::RenderProjection(CLayer3D* layer, CComposedTextureRender* renderer)
{
    if (!layer || !renderer || !renderer->GetDevice() || !renderer->GetProjectionMaterial()) return;
    ZUN::CRenderDevice* device = renderer->GetDevice();
    const bool hasMask = renderer->GetMaskTarget(0) != nullptr;
    ZUN::CRenderDeviceTargetContext targets(device);
    ZUN::CRenderDeviceStateContext states(device);
    states.SetRenderState(kBlend, kBlendEnable, 1);
    states.SetRenderState(kPixelTest, kAlphaTest, 0);
    states.SetRenderState(kMisc, kCullMode, 0);
    layer->m_pWorkTarget = renderer->GetColorTarget(0);
    ZUN::ITexture* bind[2] = {renderer->GetColorTarget(0), renderer->GetMaskTarget(0)};
    const ZUN::SViewport callers = device->GetViewport();
    targets.SetRenderTarget(bind, hasMask ? 2u : 1u, nullptr);
    FitViewport(device);
    device->ClearRenderTarget(ZUN::kClearAll, kTransparentBlack, 1.0f, 0);
    ProjectLayer(layer, kOpaqueWhite, false, renderer, states);
    if (!hasMask) CoveragePass(layer, renderer);
    device->Resolve(kResolveWork);
    ExpandSeams(renderer, targets, states);
    states.Close();
    targets.Close();
    device->SetViewport(callers);
}
