// A bitmap character: a texture of the movie's texture manager with its size in texels.
// Shapes fill with it; it draws nothing itself.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/Character.h"
#include "ui/render/TextureManager.h"

class CXR_ZBitmap : public CXR_ZCharacter {
public:
    CXR_ZBitmap(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kBitmap; }
    ~CXR_ZBitmap() override;

    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return false; }

    void SetTextureId(const ZUN::CObjectId& id);
    void ChangeTextureId(const ZUN::CObjectId& id);
    void SetSize(uint16_t width, uint16_t height)
    {
        m_uiWidth = width;
        m_uiHeight = height;
    }
    const ZUN::CObjectId& GetTextureId() const { return m_oTextureId; }
    uint16_t GetWidth() const { return m_uiWidth; }
    uint16_t GetHeight() const { return m_uiHeight; }
    const UI::TextureEntry* GetTexture() const { return m_pTexture; }

private:
    UI::TextureManager* Textures() const;

    ZUN::CObjectId m_oTextureId;
    uint16_t m_uiWidth = 0;
    uint16_t m_uiHeight = 0;
    UI::TextureEntry* m_pTexture = nullptr;
    UI::TextureManager* m_pTextureOwner = nullptr; // the manager the entry came from
};
