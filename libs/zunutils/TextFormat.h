// How a text is laid out in a texture, read from a small XML file (the keys are the
// member names): start point, alignment, glyph scale and mirroring.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

// Where the start point sits on the text: its left end, right end or middle.
enum eTextAlignment : int32_t { eLEFT = 0, eRIGHT = 1, eCENTER = 2 };

inline const ZUN::Metadata::XmlEnum* GetXmlEnum(eTextAlignment)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"eLEFT", eLEFT}, {"eRIGHT", eRIGHT}, {"eCENTER", eCENTER}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

struct TextFormat {
    bool m_bMirrorVertically = false;
    bool m_bMirrorHorizontally = false;
    // Target pixels per font texel.
    float m_fFontDimension = 0.0f;
    // In 0..1 of the target, y downwards.
    float m_oStartPoint_horiz = 0.0f;
    float m_oStartPoint_vert = 0.0f;
    eTextAlignment m_iTextAlignment = eLEFT;
    ZUN_METADATA_DECLARE(TextFormat);
};
