/*
 * Draws a line of text with a bitmap font into a texture, over a source picture if there is one. A
 * request is stored by TakeRequest and marked pending; WriteNow renders it at once, while
 * WriteLater posts a command to the engine's thread manager whose SecondHook calls Render. Render
 * draws into a work target, copies the result to the destination when the two differ, and ends the
 * request. Writer and command point at each other, so Cancel, Render and the command's destructor
 * each take care to cut that link.
 */
#include "libs/zunutils/TextureWriter.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "libs/zunutils/GfxFont.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "libs/zunutils/TextFormat.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"
#include "platform/render/Objects3dManager.h"

using namespace RenderStateCodes;

namespace {
// Linear filtering and clamped addressing for every quad of a text.
constexpr uint32_t kTextFilter = 2;
constexpr uint32_t kTextAddress = 2;
// What the work target's resolve makes readable.
constexpr uint32_t kTextResolve = 0x10002;
// The smallest glyph scale automatic shrinking goes down to, and its step.
constexpr float kMinScale = 0.1f;
constexpr float kScaleStep = 0.1f;

const ZUN::GColor kWhite = ZUN::GColor::FromARGB(0xFFFFFFFFu);

// Makes a texture with a single level and hands its reference to the caller, who must release it.
// When Create answers anything but 1 the texture is released here, so callers have only null to
// check for.
ZUN::ITexture* NewTexture(uint32_t width, uint32_t height, uint32_t format, uint32_t usage)
{
    ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    if (!t) return nullptr;
    if (static_cast<ZUN::CTexture2D*>(t)->Create(width, height, 1, format, 0, 0, usage, 0, 0) != 1) {
        ZUN::ObjectRef::Release(t);
        return nullptr;
    }
    return t;
}

// The device cannot draw: lost (its driver object says so) or switched off by the engine.
bool CannotRender(ZUN::CRenderDevice* device)
{
    return !device || device->IsLost() || device->GetNativeDevice()->TestCooperativeLevel() != 0;
}
} // namespace

// Cancel comes first because a posted command holds a plain pointer to this writer and would call
// into it after its end.
TextureWriter::~TextureWriter()
{
    Cancel();
    ZUN::ObjectRef::Release(m_pFont);
}

// Drops the request and its textures undrawn; the font and the layout stay for the next request.
void TextureWriter::Cancel()
{
    ZUN::ObjectRef::Release(m_pSource);
    ZUN::ObjectRef::Release(m_pWorkTarget);
    ZUN::ObjectRef::Release(m_pDestination);
    m_pSource = m_pWorkTarget = m_pDestination = nullptr;
    m_bPending = false;
    if (m_pCommand) {
        SynchCmdTexture* posted = m_pCommand;
        // The command forgets the writer before it is removed. If removal destroys it, its
        // destructor then has nobody to call back, and if it still runs, SecondHook does nothing.
        posted->SetWriter(nullptr);
        m_pCommand = nullptr;
        if (m_pEngine && m_pEngine->GetThreadManager()) m_pEngine->GetThreadManager()->Remove(posted);
    }
}

// Each call puts the text colour back to white. ApplyTextFormat comes through here too, so a
// colour chosen before it has to be set again.
bool TextureWriter::Init(ZUN::CEngine* engine)
{
    m_pEngine = engine;
    m_colour = kWhite;
    return engine != nullptr;
}

void TextureWriter::SetFont(CGfxFont* font) { ZUN::AssignRef(m_pFont, font); }

bool TextureWriter::ApplyTextFormat(ZUN::CEngine* engine, const char* fileName)
{
    if (!fileName) return false;
    const ZUN::Metadata::Class* cls = TextFormat::GetMetaClass();
    auto* format = static_cast<TextFormat*>(XmlMetadataSerializer().LoadObject(fileName, cls));
    if (!format) return false;
    // Numbers that are not finite place no text: the file is refused as unreadable.
    if (!std::isfinite(format->m_fFontDimension) || !std::isfinite(format->m_oStartPoint_horiz) ||
        !std::isfinite(format->m_oStartPoint_vert)) {
        cls->GetInstancer()->Destroy(format);
        return false;
    }
    // The setters are called only for flags that are set, so a format without mirroring leaves the
    // writer's present mirroring as it was.
    if (format->m_bMirrorHorizontally) SetMirrorHorizontally();
    if (format->m_bMirrorVertically) SetMirrorVertically();
    SetLayout(format->m_oStartPoint_horiz, format->m_oStartPoint_vert, format->m_iTextAlignment);
    Init(engine);
    m_fFontDimension = format->m_fFontDimension;
    cls->GetInstancer()->Destroy(format);
    return true;
}

void TextureWriter::SetLayout(float startX, float startY, int32_t alignment)
{
    m_fStartX = startX;
    m_fStartY = startY;
    m_iAlignment = alignment;
}

// The maximum is a fraction of the target's width. DrawGlyphs meets it by squeezing the glyphs
// sideways and leaves their height alone.
void TextureWriter::SetLimitWidth(bool on, float maximumWidth)
{
    m_bLimitWidth = on;
    m_fMaxWidth = maximumWidth;
}

void TextureWriter::SetFitBox(bool on, float width, float height)
{
    m_bFitBox = on;
    m_fBoxWidth = width;
    m_fBoxHeight = height;
}

// Needs a destination and a font; source and work target may be null. A refused request changes
// nothing, so one stored earlier stays in place.
bool TextureWriter::TakeRequest(ZUN::ITexture* source, ZUN::ITexture* destination, const std::u16string& text,
                                ZUN::ITexture* workTarget)
{
    if (!destination || !m_pFont) return false;
    ZUN::AssignRef(m_pSource, source);
    ZUN::AssignRef(m_pWorkTarget, workTarget);
    ZUN::AssignRef(m_pDestination, destination);
    m_text = text;
    return true;
}

// When Render cannot draw, for instance on a lost device, the request stays pending and keeps its
// textures.
bool TextureWriter::WriteNow(ZUN::ITexture* source, ZUN::ITexture* destination, const std::u16string& text,
                             ZUN::ITexture* workTarget)
{
    if (!TakeRequest(source, destination, text, workTarget)) return false;
    m_bPending = true;
    return Render();
}

bool TextureWriter::WriteLater(ZUN::ITexture* source, ZUN::ITexture* destination, const std::u16string& text,
                               ZUN::ITexture* workTarget)
{
    if (!m_pEngine || !m_pEngine->GetThreadManager()) return false;
    // This replaces a request still waiting for its command. With A and then B asked for before
    // the command runs, only B is drawn and A's destination is left as it was.
    if (!TakeRequest(source, destination, text, workTarget)) return false;
    m_bPending = true;
    if (m_pCommand) return true; // the posted command draws the latest request
    SynchCmdTexture* command = SynchCmdTexture::Create(m_pEngine->GetThreadManager());
    if (!command) return false;
    command->SetWriter(this);
    m_pCommand = command;
    m_pEngine->GetThreadManager()->Add(command);
    return true;
}

ZUN::ITexture* TextureWriter::CreateTargetTexture(ZUN::ITexture* source, const char* name)
{
    if (!source) return nullptr;
    ZUN::ITexture* t = NewTexture(source->GetWidth(), source->GetHeight(), source->GetFormat(), ZUN::kUsageTexture);
    if (t && name) t->SetNameId(ZUN::Hash64(name, std::char_traits<char>::length(name)));
    return t;
}

// The texture is returned before the text is in it, as drawing waits for the posted command. The
// request holds its own reference, apart from the one the caller receives.
ZUN::ITexture* TextureWriter::WriteToNewTexture(ZUN::ITexture* source, const std::u16string& text, const char* name)
{
    if (!m_pFont) return nullptr;
    ZUN::ITexture* destination = CreateTargetTexture(source, name);
    if (!destination) return nullptr;
    WriteLater(source, destination, text, nullptr);
    return destination;
}

bool TextureWriter::Render()
{
    if (!m_bPending) return false;
    ZUN::CRenderDevice* device = m_pEngine ? m_pEngine->GetRenderDevice() : nullptr;
    if (CannotRender(device) || !m_pDestination) return false;

    ZUN::ITexture* made = nullptr;
    ZUN::ITexture* target = m_pWorkTarget;
    if (!target) {
        // Without a work target from the caller, a temporary one of the destination's size and
        // format is used and released at the end of the drawing.
        made = NewTexture(m_pDestination->GetWidth(), m_pDestination->GetHeight(), m_pDestination->GetFormat(),
                          ZUN::kUsageRenderTarget);
        target = made;
    }
    if (!target) return false;

    auto* camera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
    ZUN::ITexture* shaped = m_pSource ? m_pSource : m_pDestination;
    ZUN::SViewport viewport;
    viewport.Width = shaped->GetWidth();
    viewport.Height = shaped->GetHeight();
    camera->SetViewport(viewport);

    device->BeginScene("Target Rendering");
    camera->BeginCameraUpdate(device);
    device->SetViewport(viewport);
    ZUN::CRenderDeviceTargetContext targets(device);
    targets.SetRenderTarget(target, nullptr);
    ZUN::CRenderDeviceStateContext states(device);

    // When the work target is the source itself, its picture is already in place: clearing would
    // wipe it, and drawing it would read the texture being written.
    const bool drawsOverSource = target == m_pSource;
    if (!drawsOverSource) {
        // With alpha only, the glyphs never touch the colour channels, so the clear sets them to
        // white and leaves alpha at zero for the text to fill.
        const ZUN::GColor clear = m_bAlphaOnly ? ZUN::GColor::FromARGB(0x00FFFFFFu) : ZUN::GColor::FromARGB(0u);
        device->ClearRenderTarget(ZUN::kClearAll, clear, 1.0f, 0);
    }
    // Blending is off for the source picture so that its alpha is copied as it is; the glyphs
    // after it are blended by their own alpha.
    states.SetRenderState(kBlend, kBlendEnable, 0);
    if (!drawsOverSource && m_pSource)
        DrawTexturedQuad2d(device, m_pSource, 0, 0, 1, 1, 0, 0, 1, 1, kWhite, kTextFilter, kTextFilter, kTextFilter, kTextAddress, kTextAddress,
                           false, nullptr);
    states.SetRenderState(kBlend, kBlendEnable, 1);
    states.SetRenderState(kBlend, kBlendSource, kSourceAlpha);
    states.SetRenderState(kBlend, kBlendDestination, kInverseSourceAlpha);
    uint32_t mask = kWriteAll;
    if (!m_bWriteBlue) mask &= ~kWriteBlue;
    if (m_bAlphaOnly) mask &= kWriteAlpha;
    states.SetRenderState(kPixelTest, kColourWrite, mask);

    DrawGlyphs(device, &states, float(target->GetWidth()), float(target->GetHeight()));

    if (!m_bWriteBlue) states.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
    // A white quad over the whole target writes alpha alone. Blending is still on, and with a
    // source alpha of 1 the result is 1 * 1 + old * 0 = 1 everywhere.
    if (m_bOpaqueAlpha) {
        states.SetRenderState(kPixelTest, kColourWrite, kWriteAlpha);
        DrawTexturedQuad2d(device, nullptr, 0, 0, 1, 1, 0, 0, 1, 1, kWhite, kTextFilter, kTextFilter, kTextFilter, kTextAddress, kTextAddress,
                           false, &states);
        states.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
    }

    // The resolve has to come before the switch of targets, because the blit into the destination
    // reads the work target.
    device->Resolve(kTextResolve);
    if (target != m_pDestination) {
        // Converted: the destination receives the work target's picture.
        targets.SetRenderTarget(m_pDestination, nullptr);
        device->RecordBlit(target);
    }

    // Closed in the reverse order of opening: states, targets, camera, then the scene.
    states.Close();
    targets.Close();
    camera->EndCameraUpdate();
    device->EndScene();

    m_bPending = false;
    ZUN::ObjectRef::Release(made);
    // Work target and destination are let go once drawn. The source is kept until the next request
    // or Cancel replaces it.
    ZUN::AssignRef<ZUN::ITexture>(m_pWorkTarget, nullptr);
    ZUN::AssignRef<ZUN::ITexture>(m_pDestination, nullptr);
    ZUN::ObjectRef::Release(camera);
    if (m_pCommand) {
        // Drawn: a posted command has nothing left to do and is freed at the next synchronisation.
        m_pCommand->Finish();
        m_pCommand = nullptr;
    }
    return true;
}

// Works in fractions of the target: a glyph's size in texels is divided by W or H and multiplied
// by the common scale s and the scale of its axis. The text is measured first, then fitted, and
// only then drawn, since alignment needs the final width.
void TextureWriter::DrawGlyphs(ZUN::CRenderDevice* device, ZUN::CRenderDeviceStateContext* states, float W,
                               float H)
{
    if (!m_pFont || m_text.empty() || W <= 0.0f || H <= 0.0f) return;
    const size_t n = m_text.size();
    float scaleX = m_fScaleX, scaleY = m_fScaleY;

    // Shrink in steps until the text fits across the target; at the smallest scale it is
    // drawn as it is, running past the edge. The height is the tallest glyph at the first scale.
    float s = m_fFontDimension;
    float width = 0.0f, height = 0.0f;
    for (;;) {
        width = 0.0f;
        bool shrink = false;
        for (size_t i = 0; i < n; ++i) {
            const SGfxGlyph* g = m_pFont->FindGlyph(m_text[i]);
            // One character without a glyph leaves the whole text undrawn.
            if (!g) return;
            // The last glyph counts with its own width instead of its advance, so the gap after it
            // does not widen the text.
            const float span = i + 1 == n ? g->m_vSize.x : m_pFont->GetGlyphAdvance(*g);
            width += span / W * s * scaleX;
            height = std::max(height, g->m_vSize.y / H * s * scaleY);
            // Written as a negated range so that a width that is not a number also asks for
            // shrinking. On a 512 wide target, 600 texels of text measure 1.17 at scale 1, 1.05 at
            // 0.9 and 0.94 at 0.8, where the loop stops. The exact comparison with kMinScale works
            // because the step below assigns that very constant.
            if (!(width >= 0.0f && width <= 1.0f) && s != kMinScale) {
                shrink = true;
                break;
            }
        }
        if (!shrink) break;
        // A scale a step cannot lower (not a number, or so large the step is lost in it)
        // goes straight to the smallest, so that shrinking always ends.
        const float next = std::max(s - kScaleStep, kMinScale);
        s = next < s ? next : kMinScale;
    }

    if (m_bLimitWidth && width > m_fMaxWidth && width > 0.0f) {
        const float r = m_fMaxWidth / width;
        width *= r;
        scaleX *= r;
    }
    float penY = m_fStartY;
    if (m_bFitBox && width > 0.0f && height > 0.0f) {
        // The smaller ratio keeps the proportions and can also enlarge. Text of 0.5 by 0.1 in a
        // box of 0.8 by 0.3 gives min(1.6, 3) = 1.6, so it becomes 0.8 by 0.16 and the pen moves
        // down by 0.07.
        const float r = std::min(m_fBoxWidth / width, m_fBoxHeight / height);
        width *= r;
        height *= r;
        scaleX *= r;
        scaleY *= r;
        // Centred in the box's height: only the pen moves, so a redraw lands in the same place.
        penY += (m_fBoxHeight - height) / 2.0f;
    }

    float x = m_fStartX;
    // The start point is the text's right end here: a start of 0.9 and a width of 0.3 put the pen
    // at 0.6.
    if (m_iAlignment == eRIGHT) x -= width;
    else if (m_iAlignment == eCENTER) x -= width / 2.0f;

    ZUN::ITexture* texture = m_pFont->GetTexture();
    for (size_t k = 0; k < n; ++k) {
        // Mirroring sideways takes both the reversed order and the swapped u below: "AB" becomes a
        // mirrored B followed by a mirrored A.
        const size_t i = m_bMirrorHorizontally ? n - 1 - k : k;
        // No null check is needed: the last measuring pass ran through the whole text and found a
        // glyph for each character.
        const SGfxGlyph* g = m_pFont->FindGlyph(m_text[i]);
        const float x1 = x + g->m_vSize.x / W * s * scaleX;
        const float y1 = penY + g->m_vSize.y / H * s * scaleY;
        float u0 = g->m_aTexCoord[0].x, u1 = g->m_aTexCoord[3].x;
        float v0 = g->m_aTexCoord[0].y, v1 = g->m_aTexCoord[3].y;
        if (m_bMirrorHorizontally) std::swap(u0, u1);
        if (m_bMirrorVertically) std::swap(v0, v1);
        if (texture)
            DrawTexturedQuad2d(device, texture, x, penY, x1, y1, u0, v0, u1, v1, m_colour, kTextFilter, kTextFilter, kTextFilter,
                               kTextAddress, kTextAddress, false, states);
        x += m_pFont->GetGlyphAdvance(*g) / W * s * scaleX;
    }
}

// The comparison matters because Render forgets a finished command before it is freed. WriteLater
// may have posted a new one by then, and the old one's end must not clear that pointer.
void TextureWriter::OnCommandGone(SynchCmdTexture* command)
{
    // The engine frees a finished command: the writer must not name it afterwards.
    if (m_pCommand == command) m_pCommand = nullptr;
}

TextureWriter::SynchCmdTexture* TextureWriter::SynchCmdTexture::Create(ZUN::CThreadManager* manager)
{
    auto* command = MemNew<SynchCmdTexture>();
    if (command && manager) command->CopyIdentityFrom(*manager);
    return command;
}

TextureWriter::SynchCmdTexture::~SynchCmdTexture()
{
    if (m_pWriter) m_pWriter->OnCommandGone(this);
}

// Render finishes the command only after it has drawn; when it refuses, the command is not
// finished here and the request stays pending.
void TextureWriter::SynchCmdTexture::SecondHook()
{
    if (m_pWriter) m_pWriter->Render();
}
