#include "libs/zunutils/ComposedTexture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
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
#include "platform/render/IndexBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/TextureDecode.h"
#include "platform/render/VertexBuffer.h"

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

// The projector of a decal's box (rows: half-axes x, y, z, then the centre): rows 2x, 2y, 2z
// and t - (x + y + z), the box's corner and its full edges, inverted, so that it maps the
// box onto the unit cube. The identity for a box that is flat.
ZUN::GMatrix BoxProjector(const ZUN::GMatrix& m)
{
    ZUN::GMatrix box = m;
    for (int c = 0; c < 3; ++c) {
        box.m[0][c] = 2.0f * m.m[0][c];
        box.m[1][c] = 2.0f * m.m[1][c];
        box.m[2][c] = 2.0f * m.m[2][c];
        box.m[3][c] = m.m[3][c] - (m.m[0][c] + m.m[1][c] + m.m[2][c]);
    }
    ZUN::GMatrix projector;
    if (!D3DXMatrixInverse(&projector, nullptr, &box)) projector = ZUN::GMatrix::IDENTITY;
    return projector;
}

// The texel of a picture of `w` x `h` a texture coordinate reads, picked texel by texel with
// the edges clamped (what the projection's samplers do).
const uint8_t* PointSample(const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h, double s, double t)
{
    const auto pick = [](double c, uint32_t n) {
        const double f = std::floor(c * n);
        return uint32_t(f < 0 ? 0 : f >= n ? n - 1 : f);
    };
    return &rgba[(size_t(pick(t, h)) * w + pick(s, w)) * 4];
}

uint8_t ToByte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// A point of a vertex stream read as floats; false past the buffer or for an element that is
// not made of floats.
bool ReadFloats(const ZUN::IVertexBuffer* buffer, const ZUN::SVertexElement* e, uint32_t vertex, int count, float* out)
{
    using VD = ZUN::CVertexDeclaration;
    const int have = e->type == VD::kTypeFloat2 ? 2 : e->type == VD::kTypeFloat3 ? 3 : e->type == VD::kTypeFloat4 ? 4 : 0;
    const uint8_t* data = buffer->GetData();
    if (have < count || !data || vertex >= buffer->GetVertexCount()) return false;
    const size_t at = size_t(vertex) * buffer->GetStride() + e->offset;
    if (at + size_t(count) * 4 > size_t(buffer->GetVertexCount()) * buffer->GetStride()) return false;
    std::memcpy(out, data + at, size_t(count) * 4);
    return true;
}

// The target formats the processor paints: bytes blue, green, red, alpha.
bool IsPaintableFormat(uint32_t format) { return format == ZUN::kFormatColor || format == ZUN::kFormatA8R8G8B8; }

// A render target the update can draw into directly.
bool IsRenderTarget(const ZUN::ITexture* t) { return t->GetUsage() == ZUN::kUsageRenderTarget; }

// What a texel of a work picture needs to be read as holding a colour: an alpha above 0.
bool Held(const std::vector<uint8_t>& work, size_t texel) { return work[texel * 4 + 3] != 0; }

} // namespace

void CComposedTexture::SpreadAcrossSeams(std::vector<uint8_t>& work, const std::vector<uint8_t>& meshTexels,
                                         uint32_t size)
{
    const size_t count = size_t(size) * size;
    if (work.size() < count * 4 || meshTexels.size() < count) return;
    // The coverage pass: the faintest alpha on every texel the meshes lie on, the larger kept.
    for (size_t i = 0; i < count; ++i)
        if (meshTexels[i] && work[i * 4 + 3] == 0) work[i * 4 + 3] = 1;
    // Left, right, above, below, then the corners: the first neighbour holding a colour gives it.
    static constexpr int kAround[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    std::vector<uint8_t> before;
    for (int pass = 0; pass < kSeamSpreadTexels; ++pass) {
        before = work;
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x) {
                const size_t at = size_t(y) * size + x;
                if (Held(before, at)) continue;
                for (const auto& d : kAround) {
                    const int64_t nx = int64_t(x) + d[0], ny = int64_t(y) + d[1];
                    if (nx < 0 || ny < 0 || nx >= int64_t(size) || ny >= int64_t(size)) continue;
                    const size_t from = size_t(ny) * size + size_t(nx);
                    if (!Held(before, from)) continue;
                    std::copy_n(&before[from * 4], 4, &work[at * 4]);
                    break;
                }
            }
    }
    // The mark alone is no coverage.
    for (size_t i = 0; i < count; ++i)
        if (work[i * 4 + 3] == 1) work[i * 4 + 3] = 0;
}

CComposedTexture::CComposedTexture() : ZUN::ITexture(kClassId) {}

CComposedTexture::~CComposedTexture()
{
    for (CLayer2D* layer : m_layers) MemDeleteObject(layer);
    for (ZUN::ITexture* t : m_multiplyTargets) ZUN::ObjectRef::Release(t);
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

ZUN::ITexture* CComposedTexture::GetMultiplyTarget(uint32_t width, uint32_t height)
{
    for (ZUN::ITexture* t : m_multiplyTargets)
        if (t->GetWidth() == width && t->GetHeight() == height) return t;
    ZUN::ITexture* made = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    if (!made || static_cast<ZUN::CTexture2D*>(made)->Create(width, height, 1, ZUN::kFormatColor, 0, 1,
                                                             ZUN::kUsageRenderTarget, 0, 0) != 1) {
        ZUN::ObjectRef::Release(made);
        return nullptr;
    }
    m_multiplyTargets.push_back(made);
    return made;
}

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

bool CComposedTexture::PaintPixels(ZUN::ITexture* target, std::string* why, uint32_t workSize) const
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
    // A picture stretched over the painting, tinted and blended by the mode; a premultiplied
    // one (a run of decals) goes over whole where it covers.
    const auto blend = [&](const std::vector<uint8_t>& rgba, uint32_t pw, uint32_t ph, ZUN::GColor c, bool multiply,
                           bool premultiplied) {
        const uint32_t tint[4] = {c.r, c.g, c.b, c.a};
        for (uint32_t y = 0; y < th; ++y)
            for (uint32_t x = 0; x < tw; ++x) {
                const uint8_t* p = Stretched(rgba, pw, ph, x, y, tw, th);
                uint8_t* d = &canvas[(size_t(y) * tw + x) * 4];
                const uint32_t alpha = p[3] * tint[3] / 255;
                for (int i = 0; i < 3; ++i) {
                    const uint32_t src = p[i] * tint[i] / 255;
                    if (premultiplied) {
                        d[i] = uint8_t(std::min<uint32_t>(255, (src * 255 + d[i] * (255 - alpha) + 127) / 255));
                        continue;
                    }
                    // Over: the tinted picture by its coverage; into: the painting times it.
                    const uint32_t top = multiply ? d[i] * src / 255 : src;
                    d[i] = uint8_t((top * alpha + d[i] * (255 - alpha) + 127) / 255);
                }
                d[3] = uint8_t(alpha + d[3] * (255 - alpha) / 255);
            }
    };
    // The decals' work picture, square, of the renderer's work targets' size.
    const uint32_t size = workSize ? workSize : tw;
    std::vector<uint8_t> work, meshTexels;
    bool runOpen = false;
    const auto closeRun = [&]() {
        if (runOpen) {
            SpreadAcrossSeams(work, meshTexels, size);
            blend(work, size, size, kOpaqueWhite, false, true);
        }
        runOpen = false;
    };
    for (const CLayer2D* layer : m_layers) {
        if (!layer || !layer->m_bEnabled || !layer->GetTexture()) continue;
        const bool multiply = layer->m_iBlendMode == CLayer2D::kBlendMultiply;
        const bool normal = layer->m_iBlendMode == CLayer2D::kBlendNormal;
        const ZUN::ITexture* texture = layer->GetTexture();
        if (layer->IsLayer3D()) {
            const auto* decal = static_cast<const CLayer3D*>(layer);
            if (normal) {
                if (!runOpen) {
                    work.assign(size_t(size) * size * 4, 0);
                    meshTexels.assign(size_t(size) * size, 0);
                }
                runOpen = true;
                if (!ProjectOnProcessor(decal, decal->m_color, true, size, work, meshTexels, reason))
                    return fail(reason);
                continue;
            }
            closeRun();
            // Any other mode draws the decal alone and blends it as a flat picture; a mode
            // but "Multiply" blends nothing.
            if (!multiply) continue;
            std::vector<uint8_t> alone(size_t(size) * size * 4, 0), aloneTexels(size_t(size) * size, 0);
            if (!ProjectOnProcessor(decal, kOpaqueWhite, false, size, alone, aloneTexels, reason)) return fail(reason);
            SpreadAcrossSeams(alone, aloneTexels, size);
            blend(alone, size, size, decal->m_color, true, false);
            continue;
        }
        closeRun();
        // The drawing blends "Normal" and "Multiply" alone; any other mode draws nothing.
        if (!multiply && !normal) continue;
        // Pictures the device draws (the crew's names, the plate's text) are only on the GPU.
        if (!texture->KeepsPixels()) continue;
        if (!DecodePicture(texture, picture, reason)) return fail(reason);
        blend(picture, texture->GetWidth(), texture->GetHeight(), layer->m_color, multiply, false);
    }
    closeRun();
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

bool CComposedTexture::ProjectOnProcessor(const CLayer3D* layer, ZUN::GColor colour, bool over, uint32_t size,
                                          std::vector<uint8_t>& work, std::vector<uint8_t>& meshTexels,
                                          std::string& why) const
{
    const ZUN::ITexture* texture = layer->GetTexture();
    const ZUN::ITexture* maskTexture = layer->GetMask();
    // Pictures only the GPU holds are drawn there alone.
    if (!texture || !maskTexture || !texture->KeepsPixels() || !maskTexture->KeepsPixels() || size == 0) return true;
    std::vector<uint8_t> picture, mask;
    if (!DecodePicture(texture, picture, why) || !DecodePicture(maskTexture, mask, why)) return false;
    const uint32_t pw = texture->GetWidth(), ph = texture->GetHeight();
    const uint32_t mw = maskTexture->GetWidth(), mh = maskTexture->GetHeight();
    const ZUN::GMatrix toBox = m_reference * BoxProjector(layer->m_projector);
    const double tint[4] = {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, colour.a / 255.0};
    using VD = ZUN::CVertexDeclaration;

    // One texel of the work picture: the decal at the point q of the box's unit cube, the
    // mask at the mesh's texture coordinates (u, v).
    const auto shade = [&](uint32_t x, uint32_t y, double q[3], double u, double v) {
        if (q[2] < 0.0 || q[2] > 1.0) return;
        if (layer->m_bTileU) q[0] -= std::floor(q[0]);
        else if (q[0] < 0.0 || q[0] > 1.0) return;
        if (layer->m_bTileV) q[1] -= std::floor(q[1]);
        else if (q[1] < 0.0 || q[1] > 1.0) return;
        const uint8_t* p = PointSample(picture, pw, ph, q[0], 1.0 - q[1]);
        const double cover = p[3] / 255.0 * tint[3] * (PointSample(mask, mw, mh, u, v)[0] / 255.0);
        uint8_t* d = &work[(size_t(y) * size + x) * 4];
        for (int i = 0; i < 3; ++i) {
            const double c = p[i] / 255.0 * tint[i];
            d[i] = ToByte(over ? c * cover + d[i] / 255.0 * (1.0 - cover) : c);
        }
        d[3] = ToByte(over ? cover + d[3] / 255.0 * (1.0 - cover) : cover);
    };

    for (size_t m = 0; m < m_meshes.size(); ++m) {
        const ZUN::CMesh* mesh = m_meshes[m];
        if (!mesh || mesh->GetPrimitiveType() != ZUN::CMesh::kTriangleList) continue;
        const ZUN::IVertexBuffer* positions = mesh->GetVertexBuffer(0);
        const ZUN::SVertexElement* position = positions ? positions->FindElement(VD::kUsagePosition, 0) : nullptr;
        const ZUN::IVertexBuffer* coords = nullptr;
        const ZUN::SVertexElement* coord = nullptr;
        for (uint32_t b = 0; b < mesh->GetVertexBufferCount() && !coord; ++b)
            if (const ZUN::IVertexBuffer* buffer = mesh->GetVertexBuffer(b))
                if ((coord = buffer->FindElement(VD::kUsageTexCoord, 0))) coords = buffer;
        // A mesh without places or texture coordinates has nowhere to take a decal.
        if (!position || !coord) continue;
        const ZUN::CObject3d* object = m < m_objects.size() ? m_objects[m] : nullptr;
        const ZUN::GMatrix toCube = (object ? object->GetWorldMatrix() : ZUN::GMatrix::IDENTITY) * toBox;
        const ZUN::IIndexBuffer* indices = mesh->HasIndexBuffer() ? mesh->GetIndexBuffer() : nullptr;
        const uint8_t* indexData = indices ? indices->GetData() : nullptr;
        for (uint32_t t = 0; t < mesh->GetNumPrimitives(); ++t) {
            double sx[3], sy[3], q[3][3], uv[3][2];
            bool readable = true;
            for (int k = 0; k < 3 && readable; ++k) {
                uint32_t vertex = t * 3 + uint32_t(k);
                if (indices) {
                    if (!indexData || vertex >= indices->GetIndexCount()) {
                        readable = false;
                        break;
                    }
                    vertex = indices->ReadIndex(indexData, vertex);
                }
                float p[3], c[2];
                if (!ReadFloats(positions, position, vertex, 3, p) || !ReadFloats(coords, coord, vertex, 2, c)) {
                    readable = false;
                    break;
                }
                const ZUN::GVector3 local{p[0], p[1], p[2]};
                ZUN::GVector3 cube;
                D3DXVec3TransformCoord(&cube, &local, &toCube);
                q[k][0] = cube.x, q[k][1] = cube.y, q[k][2] = cube.z;
                uv[k][0] = c[0], uv[k][1] = c[1];
                // Texel (x, y) takes the mesh's point at texture coordinates (x, y) / size.
                sx[k] = double(c[0]) * size;
                sy[k] = double(c[1]) * size;
            }
            if (!readable) continue;
            const auto edge = [&](int a, int b, double px, double py) {
                return (sx[b] - sx[a]) * (py - sy[a]) - (sy[b] - sy[a]) * (px - sx[a]);
            };
            double area = edge(0, 1, sx[2], sy[2]);
            if (!(std::fabs(area) > 0.0) || !std::isfinite(area)) continue;
            int order[3] = {0, 1, 2};
            if (area < 0) {
                std::swap(order[1], order[2]);
                area = -area;
            }
            const double minX = std::min({sx[0], sx[1], sx[2]}), maxX = std::max({sx[0], sx[1], sx[2]});
            const double minY = std::min({sy[0], sy[1], sy[2]}), maxY = std::max({sy[0], sy[1], sy[2]});
            // Clamped to the picture before they become whole numbers: coordinates far off it
            // are data too.
            const double last = double(size) - 1;
            const int64_t x0 = int64_t(std::clamp(std::ceil(minX), 0.0, double(size)));
            const int64_t x1 = int64_t(std::clamp(std::floor(maxX), -1.0, last));
            const int64_t y0 = int64_t(std::clamp(std::ceil(minY), 0.0, double(size)));
            const int64_t y1 = int64_t(std::clamp(std::floor(maxY), -1.0, last));
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t x = x0; x <= x1; ++x) {
                    double w[3];
                    bool inside = true;
                    for (int k = 0; k < 3 && inside; ++k) {
                        const int a = order[(k + 1) % 3], b = order[(k + 2) % 3];
                        w[order[k]] = edge(a, b, double(x), double(y));
                        // A point on an edge two triangles share belongs to one of them.
                        const double dx = sx[b] - sx[a], dy = sy[b] - sy[a];
                        inside = w[order[k]] > 0 || (w[order[k]] == 0 && (dy > 0 || (dy == 0 && dx < 0)));
                    }
                    if (!inside) continue;
                    meshTexels[size_t(y) * size + size_t(x)] = 1;
                    double point[3] = {0, 0, 0}, u = 0, v = 0;
                    for (int k = 0; k < 3; ++k) {
                        const double l = w[k] / area;
                        for (int i = 0; i < 3; ++i) point[i] += l * q[k][i];
                        u += l * uv[k][0];
                        v += l * uv[k][1];
                    }
                    shade(uint32_t(x), uint32_t(y), point, u, v);
                }
        }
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
    // A run's work target holds its decals' colours already weighed by their coverage: it
    // goes over the painting whole where it covers.
    auto blendOver = [&](CLayer2D* layer, bool premultiplied) {
        targets.SetRenderTarget(drawing, nullptr);
        FitViewport(device);
        states.SetRenderState(kBlend, kBlendEnable, 1);
        states.SetRenderState(kBlend, kBlendSource, premultiplied ? kOne : kSourceAlpha);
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
        blendOver(lastBatched, true);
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
                // Each decal over the ones before it by its coverage, its colour weighed by
                // it and the coverages gathered in alpha.
                batchStates->SetRenderState(kBlend, kBlendEnable, 1);
                batchStates->SetRenderState(kBlend, kBlendSource, kSourceAlpha);
                batchStates->SetRenderState(kBlend, kBlendDestination, kInverseSourceAlpha);
                batchStates->SetRenderState(kBlend, kBlendSeparateAlpha, 1);
                batchStates->SetRenderState(kBlend, kBlendAlphaSource, kOne);
                batchStates->SetRenderState(kBlend, kBlendAlphaDestination, kInverseSourceAlpha);
                batchStates->SetRenderState(kPixelTest, kColourWrite, kWriteAll);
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
        blendOver(layer, false);
    }
    if (lastBatched) closeBatch();
}

void CComposedTexture::ProjectLayer(CLayer3D* layer, ZUN::GColor colour, bool coverage,
                                    CComposedTextureRender* renderer, ZUN::CRenderDeviceStateContext& states)
{
    ZUN::CRenderDevice* device = renderer->GetDevice();
    ZUN::Material* material = renderer->GetProjectionMaterial();
    const bool hasMask = renderer->GetMaskTarget(0) != nullptr;

    const ZUN::GMatrix projector = BoxProjector(layer->m_projector);

    layer->m_pWorkTarget = device->GetBoundColor(0);
    ZUN::ITexture* picture = layer->GetTexture();
    material->SetResource(ParamSemantic::FromId(CComposedTextureRender::kMainTextureSemantic), picture);
    material->SetUnknownResource(ParamSemantic("g_Pass0_Mask"), layer->GetMask());
    // The projection's programs read the picture by its name as well.
    material->SetUnknownResource(ParamSemantic("g_Pass0_Texture"), picture);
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
    // Alpha only, the larger of the mark and the decals' coverage kept.
    coverage.SetRenderState(kBlend, kBlendEnable, 1);
    coverage.SetRenderState(kBlend, kBlendSeparateAlpha, 0);
    coverage.SetRenderState(kBlend, kBlendOperation, kOperationLarger);
    coverage.SetRenderState(kBlend, kBlendSource, kOne);
    coverage.SetRenderState(kBlend, kBlendDestination, kOne);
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
    // The decal alone, as drawn: its Render blends it like a flat layer's picture.
    states.SetRenderState(kBlend, kBlendEnable, 0);
    states.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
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
