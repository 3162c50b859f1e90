/*
 * Binds each layout field to its XML key, which lets the serializer in
 * TextureWriter::ApplyTextFormat fill a TextFormat by name.
 */
#include "libs/zunutils/TextFormat.h"

ZUN_METADATA_DEFINE(TextFormat, "TextFormat")
{
    c.Member("m_bMirrorVertically", &TextFormat::m_bMirrorVertically);
    c.Member("m_bMirrorHorizontally", &TextFormat::m_bMirrorHorizontally);
    c.Member("m_fFontDimension", &TextFormat::m_fFontDimension);
    c.Member("m_oStartPoint_horiz", &TextFormat::m_oStartPoint_horiz);
    c.Member("m_oStartPoint_vert", &TextFormat::m_oStartPoint_vert);
    c.Member("m_iTextAlignment", &TextFormat::m_iTextAlignment);
}
