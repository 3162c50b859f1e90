// An edit text character: a text field with its options, font, colour, layout and the key
// of its initial text in the movie's dictionary.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/Rect.h"

class CXR_ZFont;

class CXR_ZEditText : public CXR_ZCharacter {
public:
    enum Align : uint8_t { kLeft = 0, kRight = 1, kCentre = 2 };

    CXR_ZEditText(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kEditText; }
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return true; }
    bool NeedsDrawPreparation() const override { return true; }
    void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const override
    {
        GetBoundsRule(placed, m_oBounds, out, withOverride);
    }

    CXR_ZRect m_oBounds;
    bool m_bWordWrap = false, m_bMultiline = false, m_bPassword = false, m_bReadOnly = false;
    bool m_bAutoSize = false, m_bNoSelect = false, m_bBorder = false, m_bUseOutlines = false;
    CXR_ZFont* m_pFont = nullptr;
    uint16_t m_uiFontHeight = 0;
    bool m_bHasColour = false;
    uint32_t m_uiColour = 0xFFFFFFFFu;
    bool m_bHasLayout = false;
    Align m_eAlign = kLeft;
    uint16_t m_uiLeftMargin = 0, m_uiRightMargin = 0, m_uiIndent = 0, m_uiLeading = 0;
    bool m_bHasText = false;
    ZUN::CObjectId m_oText;
};
