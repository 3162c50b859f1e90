// Text written into textures (driver names, car numbers, licence plates, icon labels):
// a background is copied into a work target, the text's glyphs are laid out with a bitmap
// font (shrunk, limited, fitted, aligned or mirrored as configured) and drawn as quads, and
// the result is converted into the destination texture. Drawing needs the render device,
// so a writer asked to draw later hands the drawing to a sync object that runs it in the
// render-side hook of the next frames until it succeeds.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CEngine;
class CRenderDevice;
class CRenderDeviceStateContext;
class ITexture;
} // namespace ZUN
class CGfxFont;

class TextureWriter {
public:
    class SynchCmdTexture;

    TextureWriter() = default;
    TextureWriter(const TextureWriter&) = delete;
    TextureWriter& operator=(const TextureWriter&) = delete;
    // A drawing still posted is unbound and taken off the engine's thread manager.
    ~TextureWriter();

    // Keeps the engine (device and thread manager) and makes the colour opaque white;
    // false without an engine.
    bool Init(ZUN::CEngine* engine);
    void SetFont(CGfxFont* font);
    CGfxFont* GetFont() const { return m_pFont; }
    // Reads a "TextFormat" file: mirroring switched on where it says so, start point,
    // alignment and glyph scale; a file that cannot be read, or whose numbers are not
    // finite, changes nothing. False then.
    bool ApplyTextFormat(ZUN::CEngine* engine, const char* fileName);

    // Mirroring can only be switched on.
    void SetMirrorVertically() { m_bMirrorVertically = true; }
    void SetMirrorHorizontally() { m_bMirrorHorizontally = true; }
    // The start point in 0..1 of the target, and what it marks of the text (0 left end,
    // 1 right end, 2 middle).
    void SetLayout(float startX, float startY, int32_t alignment);
    void SetFontDimension(float value) { m_fFontDimension = value; }
    void SetScale(float horizontal, float vertical)
    {
        m_fScaleX = horizontal;
        m_fScaleY = vertical;
    }
    void SetColor(ZUN::GColor colour) { m_colour = colour; }
    // After the glyphs, the whole target's alpha is made opaque.
    void SetOpaqueAlphaPass(bool on) { m_bOpaqueAlpha = on; }
    // False: the glyphs leave the blue channel alone.
    void SetWriteBlue(bool on) { m_bWriteBlue = on; }
    // The glyphs write alpha only, over a target cleared to transparent white.
    void SetAlphaOnly(bool on) { m_bAlphaOnly = on; }
    // The text is squeezed to this width (0..1 of the target) when wider.
    void SetLimitWidth(bool on, float maximumWidth);
    // The text is scaled to fit the box and centred in its height.
    void SetFitBox(bool on, float width, float height);

    // Ignored without a destination or a font. Take references to the textures, copy the
    // text and draw at once (callers on the render side) or through a posted sync object.
    // The work target may be the source itself: the text is then drawn over the picture.
    bool WriteNow(ZUN::ITexture* source, ZUN::ITexture* destination, const std::u16string& text,
                  ZUN::ITexture* workTarget = nullptr);
    bool WriteLater(ZUN::ITexture* source, ZUN::ITexture* destination, const std::u16string& text,
                    ZUN::ITexture* workTarget = nullptr);
    // A new texture shaped like the source (size and format), named; one reference for the caller.
    ZUN::ITexture* CreateTargetTexture(ZUN::ITexture* source, const char* name);
    // A new destination holding the text once the posted drawing ran; null without a font.
    ZUN::ITexture* WriteToNewTexture(ZUN::ITexture* source, const std::u16string& text, const char* name);

    // Forgets the drawing asked for: its textures are given back and a posted drawing is
    // taken off the engine's thread manager. The font stays.
    void Cancel();

    // The drawing: false when nothing is pending or the device is lost (the drawing then
    // stays pending for a later frame).
    bool Render();

    bool IsPending() const { return m_bPending; }
    bool HasPostedCommand() const { return m_pCommand != nullptr; }
    float GetStartX() const { return m_fStartX; }
    float GetStartY() const { return m_fStartY; }
    int32_t GetAlignment() const { return m_iAlignment; }
    float GetFontDimension() const { return m_fFontDimension; }
    bool IsMirroredVertically() const { return m_bMirrorVertically; }
    bool IsMirroredHorizontally() const { return m_bMirrorHorizontally; }
    ZUN::GColor GetColor() const { return m_colour; }
    ZUN::ITexture* GetSource() const { return m_pSource; }

private:
    friend class SynchCmdTexture;
    bool TakeRequest(ZUN::ITexture* source, ZUN::ITexture* destination, const std::u16string& text,
                     ZUN::ITexture* workTarget);
    void DrawGlyphs(ZUN::CRenderDevice* device, ZUN::CRenderDeviceStateContext* states, float targetWidth,
                    float targetHeight);
    void OnCommandGone(SynchCmdTexture* command);

    std::u16string m_text;
    CGfxFont* m_pFont = nullptr;
    float m_fFontDimension = 1.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    bool m_bMirrorVertically = false;
    bool m_bMirrorHorizontally = false;
    bool m_bOpaqueAlpha = false;
    bool m_bWriteBlue = true;
    bool m_bAlphaOnly = false;
    bool m_bLimitWidth = false;
    float m_fMaxWidth = 1.0f;
    bool m_bFitBox = false;
    float m_fBoxWidth = 1.0f;
    float m_fBoxHeight = 1.0f;
    int32_t m_iAlignment = 2;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    ZUN::CEngine* m_pEngine = nullptr;
    SynchCmdTexture* m_pCommand = nullptr;
    ZUN::ITexture* m_pSource = nullptr;
    ZUN::ITexture* m_pWorkTarget = nullptr;
    ZUN::ITexture* m_pDestination = nullptr;
    bool m_bPending = false;
    ZUN::GColor m_colour = ZUN::GColor::FromARGB(0xFFFFFFFFu);
};

class TextureWriter::SynchCmdTexture : public ZUN::ThreadSync {
public:
    // Made through the engine allocator, carrying the thread manager's identity words.
    static SynchCmdTexture* Create(ZUN::CThreadManager* manager);
    ~SynchCmdTexture() override;
    void SetWriter(TextureWriter* writer) { m_pWriter = writer; }
    bool IsDone() const { return m_bDone; }
    // The drawing was done: the writer is forgotten and the engine frees the object.
    void Finish()
    {
        m_pWriter = nullptr;
        m_bDone = true;
    }

protected:
    void SecondHook() override;
    // True once a drawing succeeded: the engine then frees the object.
    bool ThirdHook() override { return m_bDone; }

private:
    TextureWriter* m_pWriter = nullptr;
    bool m_bDone = false;
};
