// Text layout: words, blanks, line breaks and colour markers placed line by line, then
// condensed to the box and aligned.
#include "libs/plixplayer/GfxText.h"

#include <cmath>

#include "libs/plixplayer/Font.h"

namespace {

// Breaks a text into pieces and places their glyphs line by line. LayoutText runs the loop:
// LayoutLine handles one break run, blank run, marker or word at the pen and reports what it
// consumed, and the loop moves the pen, the remaining space and the line index. Glyphs first get
// positions relative to the box in the font's units. A last pass, which needs the final line
// widths, condenses, aligns and scales them to the stage.
bool IsLineBreak(const char16_t* p) { return p[0] == 10 || (p[0] == 13 && p[1] == 10); }
// A carriage return counts as a blank unless a line feed follows, in which case the pair is a line
// break.
bool IsBlank(const char16_t* p) { return p[0] == 32 || p[0] == 9 || (p[0] == 13 && p[1] != 10); }
bool IsWordChar(const char16_t* p)
{
    return p[0] != 0 && p[0] != CXR_ZGfxText::kColourMarker && !IsLineBreak(p) && !IsBlank(p);
}

// One layout in progress.
struct Layout {
    const CXR_ZFont* font;
    CXR_ZGlyph* glyphs; // null: measuring only
    uint32_t count = 0;
    bool full = false; // kMaxGlyphs placed
    float lineHeight = 0;
    const CXR_ZGlyph* space = nullptr;

    void Place(const CXR_ZGlyph& g, float x, float y, uint16_t line)
    {
        // The limit holds when only measuring too, so a measured text is cut at the same glyph as
        // a placed one.
        if (count == CXR_ZGfxText::kMaxGlyphs) {
            full = true;
            return;
        }
        if (glyphs) {
            CXR_ZGlyph& out = glyphs[count];
            out = g;
            out.m_vPosition = {x, y};
            out.m_uiLine = line;
        }
        ++count;
    }
};

// What one step did. A piece with a break but nothing consumed means a word did not fit and is to
// be tried again on the next line.
struct Piece {
    uint32_t consumed = 0;
    float width = 0;
    uint32_t breaks = 0;
    bool end = false;
};

Piece LayoutLine(Layout& l, const char16_t* p, float penX, float penY, float remaining, bool singleLine, uint16_t line)
{
    Piece piece;
    if (!p || *p == 0) {
        piece.end = true;
        return piece;
    }
    if (IsLineBreak(p)) {
        // In single-line mode a break is swallowed: it adds no width and no line, so the text runs
        // on.
        if (singleLine) {
            piece.consumed = p[0] == 13 ? 2 : 1; // the pair counts as one break
            return piece;
        }
        // A run of breaks is one piece: a line feed followed by a return and line feed consumes 3
        // characters and gives 2 breaks.
        while (IsLineBreak(p + piece.consumed)) {
            piece.consumed += p[piece.consumed] == 13 ? 2 : 1;
            ++piece.breaks;
        }
        return piece;
    }
    if (IsBlank(p)) {
        const float advance = l.space ? l.font->GetAdvance(*l.space) : 0.0f;
        uint32_t n = 0;
        while (IsBlank(p + n)) {
            // Without a space glyph the blanks are consumed but take no width and place nothing.
            if (l.space) l.Place(*l.space, penX + advance * float(n), penY, line);
            ++n;
        }
        piece.consumed = n;
        piece.width = advance * float(n);
        // Blanks that do not fit take no width: with 5 left and two blanks of 4, the pen stays and
        // the next word still sees 5.
        if (piece.width > remaining && !singleLine) piece.width = 0;
        return piece;
    }
    if (*p == CXR_ZGfxText::kColourMarker) {
        uint32_t i = 1;
        while (p[i] && p[i] != CXR_ZGfxText::kColourMarker) ++i;
        // The characters between two markers are skipped, and the pair leaves one marker glyph of
        // no width. An unpaired marker is dropped alone and the text after it is laid out
        // normally.
        if (p[i] == CXR_ZGfxText::kColourMarker) {
            piece.consumed = i + 1;
            if (const CXR_ZGlyph* g = l.font->GetGlyph(CXR_ZGfxText::kColourMarker)) {
                CXR_ZGlyph marker = *g;
                marker.m_bColourMarker = true;
                l.Place(marker, penX, penY, line);
            }
        } else {
            piece.consumed = 1;
        }
        return piece;
    }
    // A word: measured first, so that a word given up places nothing. The glyphs found
    // are kept for placing (a longer word looks them up again).
    constexpr uint32_t kKept = 64;
    const CXR_ZGlyph* found[kKept];
    uint32_t n = 0;
    float width = 0;
    while (IsWordChar(p + n)) {
        const CXR_ZGlyph* g = l.font->GetGlyph(p[n]);
        if (n < kKept) found[n] = g;
        if (g) width += l.font->GetAdvance(*g);
        ++n;
    }
    // A word wider than the whole box is refused on each line until single-line mode places it or
    // kMaxLines cuts the text. With a height of 50 and lines of 10, it lands on the fifth line.
    if (width > remaining && !singleLine) {
        piece.breaks = 1;
        return piece;
    }
    float x = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (const CXR_ZGlyph* g = i < kKept ? found[i] : l.font->GetGlyph(p[i])) {
            l.Place(*g, penX + x, penY, line);
            x += l.font->GetAdvance(*g);
        }
    piece.consumed = n;
    piece.width = width;
    return piece;
}

} // namespace

uint32_t CXR_ZGfxText::ApplyColour(uint32_t argb, const CXR_ZColorTransform& t)
{
    // The transform numbers its channels red 0, green 1, blue 2, alpha 3. Results must stay within
    // 0 to 255, or the shifts would carry them into the neighbouring channel.
    const uint32_t a = t.Apply(3, int(argb >> 24)), r = t.Apply(0, int((argb >> 16) & 255)),
                   g = t.Apply(1, int((argb >> 8) & 255)), b = t.Apply(2, int(argb & 255));
    return a << 24 | r << 16 | g << 8 | b;
}

float CXR_ZGfxText::SizeForHeight(const CXR_ZFont* font, uint16_t height)
{
    const CXR_ZGlyph* space = font && height ? font->GetGlyph(32) : nullptr;
    // A height of 24 over a space 32 tall gives 0.75. The test above 0 also keeps the division
    // from a zero height.
    return space && space->m_vSize.y > 0.0f ? float(height) / space->m_vSize.y : 1.0f;
}

bool CXR_ZGfxText::LayoutText(const char16_t* text, const CXR_ZRect& stageBox, const CXR_ZFont* font,
                              int32_t verticalCode, int32_t horizontalCode, CXR_ZRect* outBounds, CXR_ZGlyph* glyphs,
                              uint32_t* outCount, float condensing, float* outScale, bool* truncated, float size)
{
    // The outputs are set before any return, so an empty text reports no glyphs, empty bounds and
    // scale 1, and counts as fitting.
    if (outCount) *outCount = 0;
    if (outBounds) *outBounds = CXR_ZRect();
    if (outScale) *outScale = 1.0f;
    if (truncated) *truncated = false;
    if (!text || *text == 0 || !font) return true;
    // Laid out in the font's units, in the box as the font sees it, and then brought to the
    // stage: glyphs, advances and lines all grow by the size alike.
    if (!(size > 0.0f) || !std::isfinite(size)) size = 1.0f;
    const CXR_ZRect box{stageBox.left / size, stageBox.top / size, stageBox.right / size, stageBox.bottom / size};

    Layout l{font, glyphs};
    l.space = font->GetGlyph(32);
    l.lineHeight = l.space ? l.space->m_vSize.y : 0.0f;
    float lineWidths[kMaxLines] = {};

    const float boxWidth = box.Width(), boxHeight = box.Height();
    float penX = 0, penY = 0, remainingW = boxWidth, remainingH = boxHeight, widest = 0;
    uint32_t line = 0;
    // Wrapping needs room for two lines: with lines of 10, a height of 19 is single-line and 20 is
    // not. The test is repeated after each break, so the last line that has room takes the rest of
    // the text.
    bool singleLine = remainingH < 2 * l.lineHeight;
    bool cut = false;
    const char16_t* p = text;
    for (;;) {
        const uint32_t before = l.count;
        const Piece piece = LayoutLine(l, p, penX, penY, remainingW, singleLine, uint16_t(line));
        if (piece.end) break;
        // Glyphs placed before the limit was hit stay in the count, though the width of this piece
        // is not added to its line.
        if (l.full) {
            cut = true;
            break;
        }
        (void)before;
        penX += piece.width;
        remainingW -= piece.width;
        p += piece.consumed;
        lineWidths[line] = boxWidth - remainingW;
        widest = std::max(widest, lineWidths[line]);
        if (piece.breaks) {
            // Checked before the line index moves, as it indexes lineWidths; the highest line is
            // kMaxLines - 1.
            if (line + piece.breaks >= kMaxLines) {
                cut = true;
                break;
            }
            remainingW = boxWidth;
            penX = 0;
            penY += float(piece.breaks) * l.lineHeight;
            remainingH -= float(piece.breaks) * l.lineHeight;
            if (remainingH < 2 * l.lineHeight) singleLine = true;
            for (uint32_t k = 1; k < piece.breaks; ++k) lineWidths[line + k] = 0;
            line += piece.breaks;
        }
    }

    float textWidth = widest;
    const float textHeight = float(line + 1) * l.lineHeight;
    float scale = 1.0f;
    bool fits = !cut;
    if (boxWidth < textWidth) {
        // Too wide a text is either squeezed to exactly the box (250 in 200 gives 0.8) or scaled
        // by the given factor, which may still leave it wider than the box. Both answer false.
        if (std::fabs(condensing) < 0.001f) {
            scale = boxWidth / textWidth;
            textWidth = boxWidth;
        } else {
            scale = condensing;
            textWidth *= condensing;
        }
        fits = false;
    }
    float ox = box.left, oy = box.top;
    // Aligns the block as a whole; single lines are aligned inside it below. Vertical codes other
    // than these two stay at the top.
    if (verticalCode == kVCentre) oy += (boxHeight - textHeight) / 2;
    if (verticalCode == kVBottom) oy += boxHeight - textHeight;
    if (horizontalCode == kHCentre) ox += (boxWidth - textWidth) / 2;
    if (horizontalCode == kHRight) ox += boxWidth - textWidth;

    if (glyphs)
        for (uint32_t i = 0; i < l.count; ++i) {
            CXR_ZGlyph& g = glyphs[i];
            // Condensing acts on x only and comes before the origin is added, since otherwise the
            // box's own offset would shrink too.
            g.m_vPosition.x *= scale;
            g.m_vSize.x *= scale;
            g.m_vPosition.x += ox;
            g.m_vPosition.y += oy;
            // What this line lacks to the widest one. In a box of 200 with a block of 120, a
            // centred line of 80 moves 40 with the block and 20 here, 60 in all, which is (200 -
            // 80) / 2.
            const float slack = textWidth - lineWidths[g.m_uiLine] * scale;
            if (horizontalCode == kHCentre) g.m_vPosition.x += slack / 2;
            if (horizontalCode == kHRight) g.m_vPosition.x += slack;
            // Back from the font's units to the stage; this has to follow the alignment, which was
            // worked out in the divided box.
            g.m_vPosition = {g.m_vPosition.x * size, g.m_vPosition.y * size};
            g.m_vSize = {g.m_vSize.x * size, g.m_vSize.y * size};
            // The copied corners are replaced by a quad of the final size, relative to
            // m_vPosition: top left, bottom left, top right, bottom right. DrawGlyphs builds its
            // triangles on this order.
            g.m_aCorner[0] = {0, 0};
            g.m_aCorner[1] = {0, g.m_vSize.y};
            g.m_aCorner[2] = {g.m_vSize.x, 0};
            g.m_aCorner[3] = {g.m_vSize.x, g.m_vSize.y};
        }
    if (outCount) *outCount = l.count;
    if (outScale) *outScale = scale;
    if (outBounds) *outBounds = {ox * size, oy * size, (ox + textWidth) * size, (oy + textHeight) * size};
    if (truncated) *truncated = cut;
    return fits;
}
