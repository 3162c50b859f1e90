// The stage of one movie: the tree of placed objects its timeline builds, the stage's size
// and place on the 1280 x 720 virtual screen, the root transform and colour every object
// inherits, and the drawing of the tree in depth order with clipping masks.
#pragma once
#include <cstdint>

#include "libs/plixplayer/ActionScriptInterface.h"
#include "libs/plixplayer/ColorTransform.h"
#include "platform/engine/Math.h"

class CXR_ZPlacedObj;
class CXR_ZCharacterMng;
class CXR_ZFlashFile;
namespace UI {
class MT_Renderer;
}

class CXR_ZDisplayList : public IXR_ZActionScriptInterface {
public:
    static constexpr float kScreenWidth = 1280.0f;
    static constexpr float kScreenHeight = 720.0f;
    static constexpr int kRenderTargetSlots = 8;

    CXR_ZDisplayList(CXR_ZFlashFile* movie, CXR_ZCharacterMng* characters);
    ~CXR_ZDisplayList() override;
    CXR_ZDisplayList(const CXR_ZDisplayList&) = delete;
    CXR_ZDisplayList& operator=(const CXR_ZDisplayList&) = delete;

    // Breadth-first, top-level objects first; exact comparison.
    IXR_ZActionScriptInterface* FindObjectByName(const char* name) override;
    CXR_ZPlacedObj* FindPlacedByName(const char* name);
    // The list itself for "_root", else the object of that name.
    IXR_ZActionScriptInterface* ResolveTarget(const char* name);

    void SetStageSize(float width, float height);
    void SetBackgroundColor(uint32_t argb);
    void SetStageOrigin(float x, float y);
    float GetStageOriginX() const { return m_fOriginX; }
    float GetStageOriginY() const { return m_fOriginY; }
    void AlignStage(float fx, float fy);
    void MoveStageTo(float x, float y);
    void SetAlpha(int16_t alpha);
    void SetRootColorTransform(const CXR_ZColorTransform& t);
    void SetRenderTarget(int slot, const void* texture);
    // What the slot draws (null outside the slots or when empty).
    const void* GetRenderTarget(int slot) const
    {
        return slot >= 0 && slot < kRenderTargetSlots ? m_apRenderTargets[slot] : nullptr;
    }
    // The transform of objects marked 3D: S x c x a x b x U, where S takes the virtual
    // screen to (-1, 1) with y up and U takes it back (row vectors: the left one first).
    void Set3DTransform(const ZUN::GMatrix& a, const ZUN::GMatrix& b, const ZUN::GMatrix& c);
    const ZUN::GMatrix& GetMovieTransform() const { return m_oMovieTransform; }
    void FrameStep(float dt);
    void Draw(float dt);
    void RemoveAllObjects();
    void ReleaseRenderTargets();

    // Draws a sibling list in depth order: a mask opens before the objects it clips and
    // closes before the first sibling whose depth reaches its clip depth, or at the end.
    static void DrawSiblings(CXR_ZPlacedObj* first, float dt, bool skipMarked, UI::MT_Renderer* renderer);

    const ZUN::GMatrix& GetRootMatrix() const { return m_oStageMatrix; }
    // The root colour transform; true when one was given.
    bool GetRootColorTransform(CXR_ZColorTransform* out) const
    {
        *out = m_oRootColour;
        return m_bRootColourSet;
    }
    CXR_ZPlacedObj* GetFirstObject() const { return m_pFirst; }
    CXR_ZPlacedObj** GetFirstObjectHead() { return &m_pFirst; }
    float GetStageWidth() const { return m_fWidth; }
    float GetStageHeight() const { return m_fHeight; }
    float GetAlignmentX() const { return m_fAlignX; }
    float GetAlignmentY() const { return m_fAlignY; }
    uint32_t GetBackgroundColor() const { return m_uiBackground; }
    CXR_ZFlashFile* GetMovie() const { return m_pMovie; }
    CXR_ZCharacterMng* GetCharacterMng() const { return m_pCharacters; }
    bool GetStaticTextMode() const { return m_bStaticText; }
    void SetStaticTextMode(bool on) { m_bStaticText = on; }
    void SetBackgroundEnabled(bool on) { m_bBackground = on; }
    void SetDrawn(bool on) { m_bDrawn = on; }
    bool WasDrawnOnce() const { return m_bDrawnOnce; }

private:
    void UpdateStageMatrix();

    bool m_bDrawn = true;
    uint32_t m_uiBackground = 0;
    bool m_bBackground = true;
    float m_fWidth = kScreenWidth, m_fHeight = kScreenHeight;
    float m_fOriginX = 0, m_fOriginY = 0;
    float m_fAlignX = 0, m_fAlignY = 0;
    CXR_ZPlacedObj* m_pFirst = nullptr;
    const void* m_apRenderTargets[kRenderTargetSlots] = {};
    CXR_ZCharacterMng* m_pCharacters;
    CXR_ZFlashFile* m_pMovie;
    ZUN::GMatrix m_oStageMatrix;
    CXR_ZColorTransform m_oRootColour;
    bool m_bRootColourSet = false;
    bool m_bStaticText = false;
    bool m_bDrawnOnce = false;
    ZUN::GMatrix m_oMovieTransform;
};
