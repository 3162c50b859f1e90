// Edit texts: colours and their markup, the instance renderers and their sharing, drawing.
#include "libs/plixplayer/EditText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "libs/plixplayer/ColorsDictionary.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/GfxDynamicText.h"
#include "libs/plixplayer/GfxSemistaticText.h"
#include "libs/plixplayer/GfxStaticText.h"
#include "libs/plixplayer/ISkinManager.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "platform/engine/Log.h"

CXR_ZEditText::CXR_ZEditText(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager)
{
    m_iType = kEditText;
}

// The shared renderers end with the field, as ReleaseTextRenderer passes over them. The glyph user
// has to be taken off while the font reference still keeps the font alive.
CXR_ZEditText::~CXR_ZEditText()
{
    for (CXR_ZGfxStaticText* r : m_aShared) {
        r->Release();
        delete r;
    }
    m_aShared.clear();
    if (m_pFont) {
        if (m_bGlyphUser) m_pFont->RemoveGlyphUser();
        m_pFont->Release();
    }
}

void CXR_ZEditText::SetFont(const char* name)
{
    CXR_ZFlashFile* movie = GetMovie();
    CXR_ZFontMng* fonts = movie ? movie->GetFontMng() : nullptr;
    // An unknown font manager or a null name gives null here, which the other overload refuses, so
    // the font held before stays.
    SetFont(fonts && name ? fonts->GetFont(name) : nullptr);
}

void CXR_ZEditText::SetFont(CXR_ZFont* font)
{
    ZUN_CHECK(font != nullptr, "CXR_ZEditText::SetFont", "NULL font assignment not valid!");
    if (!font) return;
    if (m_pFont) {
        // The registration belongs to the font going out. Clearing the flag makes the next
        // CacheDynamicText register the field with the new font.
        if (m_bGlyphUser) m_pFont->RemoveGlyphUser();
        m_bGlyphUser = false;
        m_pFont->Release();
    }
    m_pFont = font;
}

void CXR_ZEditText::SetFontHeight(uint16_t height)
{
    m_uiFontHeight = height;
    if (m_pFont) m_pFont->SetHeight(height);
}

float CXR_ZEditText::GetTextSize() const
{
    return CXR_ZGfxText::SizeForHeight(m_pFont, m_uiFontHeight);
}

// An appended colour takes the next free entry, not the one asked for: with two entries, index 5
// fills entry 2. Colours therefore have to be set in rising order to land where they are meant.
void CXR_ZEditText::SetColor(uint32_t argb, uint32_t index)
{
    if (index >= kMaxColours) return;
    if (index < m_aColours.size())
        m_aColours[index] = argb;
    else if (m_aColours.size() < kMaxColours)
        m_aColours.push_back(argb);
}

// Every marker run takes the next entry, even when its name finds no colour, so the entries follow
// the order of the runs in the text. The table does not shrink: a shorter text leaves the later
// entries of a longer one in place.
void CXR_ZEditText::ParseColorMarkup(const char16_t* text, const ColorsDictionary* colours)
{
    if (!text) return;
    // A field without a text colour shows its markers white.
    const uint32_t fallback = m_aColours.empty() ? 0xFFFFFFFFu : m_aColours[0];
    uint32_t k = 1;
    for (const char16_t* p = text; *p; ++p) {
        if (*p != CXR_ZGfxText::kColourMarker) continue;
        char name[kMaxMarkerName + 1];
        uint32_t length = 0;
        const char16_t* q = p + 1;
        bool valid = true;
        for (; *q && *q != CXR_ZGfxText::kColourMarker; ++q) {
            // Fifteen characters and the ending zero fill the buffer exactly. A sixteenth
            // character makes the name invalid instead of being cut, so a long name cannot match a
            // shorter one by its beginning.
            if (length == kMaxMarkerName) {
                valid = false;
                break;
            }
            name[length++] = char(*q);
        }
        if (!*q) valid = false;
        name[length] = 0;
        uint32_t colour = fallback;
        // "Default", a name too long, a run the text ends in and a missing dictionary all skip the
        // lookup and keep the fallback.
        if (valid && colours && std::strcmp(name, "Default") != 0) colours->Find(ZUN::CObjectId(name), &colour);
        SetColor(colour, k++);
        // A marker run ends at its second marker, however long its name.
        while (*q && *q != CXR_ZGfxText::kColourMarker) ++q;
        // With p set on the ending zero, the loop's own step would move past the end of the text.
        if (!*q) break;
        // p stands on the closing marker and the loop steps over it, so a closing marker is not
        // read as the opening of another run.
        p = q;
    }
}

void CXR_ZEditText::GetTextBounds(CXR_ZRect* out, const CXR_ZPlacedObj* placed)
{
    *out = CXR_ZRect();
    if (placed && placed->GetTextRenderer()) placed->GetTextRenderer()->GetBounds(out);
}

// The placed object's bound text goes before the field's default, which all instances without one
// have in common.
const TextLib::TextEntry& CXR_ZEditText::SourceOf(const CXR_ZPlacedObj* placed) const
{
    return placed && placed->GetBoundText() ? *placed->GetBoundText() : m_oDefaultText;
}

// A set given to the field itself goes before the player's, so a field outside any movie can still
// look its texts up.
const char16_t* CXR_ZEditText::TextOf(const TextLib::TextEntry& entry) const
{
    TextDictionarySet* set = m_pTexts;
    if (!set)
        if (CXR_ZFlashFile* movie = GetMovie(); movie && movie->GetPlayer())
            set = &movie->GetPlayer()->GetTextDictionarySet();
    return entry.GetRawText(set);
}

const ColorsDictionary* CXR_ZEditText::Colours() const
{
    if (m_pColours) return m_pColours;
    CXR_ZFlashFile* movie = GetMovie();
    return movie && movie->GetPlayer() ? &movie->GetPlayer()->GetColorsDictionary() : nullptr;
}

CXR_ZGfxStaticText* CXR_ZEditText::FindShared(const char16_t* text) const
{
    if (!text) return nullptr;
    for (CXR_ZGfxStaticText* r : m_aShared) {
        const char16_t* t = r->GetText();
        if (!t) continue;
        size_t i = 0;
        while (t[i] && t[i] == text[i]) ++i;
        // The loop stops at the first difference or at the end of both texts, so equal characters
        // here mean both ended. "Play" against "Player" stops at index 4, zero against 'e', and
        // does not match.
        if (t[i] == text[i]) return r;
    }
    return nullptr;
}

CXR_ZGfxText* CXR_ZEditText::RequestText(const char16_t* text, int32_t verticalCode)
{
    if (CXR_ZGfxStaticText* found = FindShared(text)) return found;
    auto* r = new CXR_ZGfxStaticText();
    r->Init(this);
    // From here the field owns the renderer and keeps it until its own destructor, even when no
    // placed object draws with it any more.
    m_aShared.push_back(r);
    r->Reset();
    r->SetText(text, verticalCode);
    return r;
}

// The renderer is stored in the placed object, so the work below runs once for each instance;
// later changes of the text come in through PrepareDraw. The kind decides who owns the result: the
// instance for semistatic and dynamic texts, the field for shared ones.
CXR_ZGfxText* CXR_ZEditText::GetTextRenderer(CXR_ZPlacedObj* placed)
{
    if (!placed) return nullptr;
    if (CXR_ZGfxText* r = placed->GetTextRenderer()) return r;
    const char16_t* text = TextOf(SourceOf(placed));
    NoteShownText(placed, text);
    ParseColorMarkup(text, Colours());
    const int32_t code = VerticalCode(placed->GetVerticalAlignment());
    CXR_ZGfxText* r = nullptr;
    switch (placed->GetTextKind()) {
    case kSemistatic: r = new CXR_ZGfxSemistaticText(); break;
    case kDynamic: r = new CXR_ZGfxDynamicText(); break;
    default: r = RequestText(text, code); break;
    }
    // Kinds 0 and 1 have a new, empty renderer at this point. A shared one has been set up by
    // RequestText, and setting it up again would disturb the other instances drawing with it.
    if (placed->GetTextKind() <= kDynamic) {
        if (placed->GetTextKind() == kDynamic) CacheDynamicText(text);
        r->Init(this);
        r->Reset();
        r->SetText(text, code);
    }
    placed->SetTextRenderer(r);
    return r;
}

void CXR_ZEditText::PrepareDraw(CXR_ZPlacedObj* placed)
{
    // A hidden instance returns before the changed mark is looked at, so by itself it leaves the
    // mark set for when it is shown.
    if (!placed || !placed->IsEffectivelyVisible()) return;
    const TextLib::TextEntry& source = SourceOf(placed);
    CXR_ZGfxText* r = GetTextRenderer(placed);
    if (!source.IsChanged()) return;
    const char16_t* text = TextOf(source);
    NoteShownText(placed, text);
    ParseColorMarkup(text, Colours());
    const int32_t code = VerticalCode(placed->GetVerticalAlignment());
    // Other instances may draw with a shared renderer, so its text is left alone and this instance
    // looks for the one that holds the new text. A renderer of the instance's own is simply given
    // the text.
    if (placed->GetTextKind() >= kSharedStatic)
        r = FindShared(text);
    else if (r)
        r->SetText(text, code);
    placed->SetTextRenderer(r);
    // SourceOf hands out a const entry, hence the cast. The mark is cleared last, once the text
    // has been read and passed on.
    const_cast<TextLib::TextEntry&>(source).ClearChanged();
}

void CXR_ZEditText::Draw(CXR_ZPlacedObj* placed)
{
    if (!placed) return;
    CXR_ZCharacter::Draw(placed); // the frame's summary of what was drawn
    CXR_ZGfxText* r = placed->GetTextRenderer();
    if (!r) return;
    CXR_ZFlashFile* movie = GetMovie();
    UI::MT_Renderer* layer = movie ? movie->GetRenderer() : nullptr;
    if (!layer) return;
    const CXR_ZColorTransform& colour = placed->GetEffectiveColorTransform();
    const bool apply = !colour.IsIdentity();
    const ZUN::GMatrix& world = placed->GetWorldMatrix();
    // The shadow is drawn before the text so that the text covers it.
    if ((placed->GetMoreFlags() & CXR_ZPlacedObj::kShadow) && m_pFont) {
        ZUN::GMatrix shifted = world;
        // The offset is added to the translation row, so the field's own scale and rotation do not
        // change the shadow's distance or direction.
        shifted.m[3][0] += m_pFont->GetShadowOffset().x;
        shifted.m[3][1] += m_pFont->GetShadowOffset().y;
        CXR_ZColorTransform black;
        // Red, green and blue are multiplied by zero while both alpha terms are the field's own,
        // so the shadow fades together with its text.
        black.mul[0] = black.mul[1] = black.mul[2] = 0;
        black.mul[3] = colour.mul[3];
        black.add[3] = colour.add[3];
        r->Draw(layer, shifted, true, black, nullptr);
    }
    // A skinned field takes the skin's colours now, so a changed skin shows at once.
    if (placed->IsSkinned() && movie->GetPlayer())
        if (ISkinManager* skin = movie->GetPlayer()->GetSkinManager()) skin->ColourEditText(placed, movie, this);
    r->Draw(layer, world, apply, colour, nullptr);
    if (CXR_ZPlayer* player = movie->GetPlayer(); player && player->GetDrawnTexts().IsRecording())
        RecordDrawnText(placed, *r, colour, player->GetDrawnTexts());
}

namespace {

// A box of the field's own units on the stage, through its world matrix (axis-aligned
// around the four corners).
CXR_ZRect OnStage(const CXR_ZRect& box, const ZUN::GMatrix& m)
{
    const float xs[2] = {box.left, box.right}, ys[2] = {box.top, box.bottom};
    // The box starts inside out, so the first corner replaces all four edges.
    CXR_ZRect out{1e30f, 1e30f, -1e30f, -1e30f};
    for (float x : xs)
        for (float y : ys) {
            // Points are row vectors, with the translation in row 3. Scaled by 2 and moved by (10,
            // 5), the box (0, 0) to (3, 4) becomes (10, 5) to (16, 13). All four corners are
            // needed, since a rotation can make any of them the outermost.
            const float sx = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
            const float sy = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
            out.left = std::min(out.left, sx);
            out.right = std::max(out.right, sx);
            out.top = std::min(out.top, sy);
            out.bottom = std::max(out.bottom, sy);
        }
    return out;
}

} // namespace

// GetTextRenderer and PrepareDraw call this before they hand the text on, so that RecordDrawnText
// later finds the text that was laid out.
void CXR_ZEditText::NoteShownText(const CXR_ZPlacedObj* placed, const char16_t* text) const
{
    CXR_ZFlashFile* movie = GetMovie();
    if (CXR_ZPlayer* player = movie ? movie->GetPlayer() : nullptr; player && player->GetDrawnTexts().IsRecording())
        player->GetDrawnTexts().NoteText(placed, text);
}

void CXR_ZEditText::RecordDrawnText(const CXR_ZPlacedObj* placed, const CXR_ZGfxText& renderer,
                                    const CXR_ZColorTransform& colour, CXR_ZDrawnTextLog& log) const
{
    CXR_ZDrawnTextLog::Text drawn;
    drawn.movie = GetMovie() ? GetMovie()->GetFileName() : "";
    // The names from the movie's root down to the field; the nearest button's path too.
    std::vector<const CXR_ZPlacedObj*> chain;
    for (const CXR_ZPlacedObj* p = placed; p; p = p->GetParent()) chain.push_back(p);
    // The chain runs from the field at index 0 up to the root, so the first button met is the
    // nearest. An index equal to the chain's size means there is none.
    size_t button = chain.size();
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i]->GetCharacter() && chain[i]->GetCharacter()->GetType() == kButton) {
            button = i;
            break;
        }
    // Walking back from the root builds the path in reading order: an unnamed root, "menu", the
    // button "ok" and the field "label" give "menu/ok/label" with the button "menu/ok". Objects
    // without a name add nothing, and a nameless button leaves the button path empty.
    for (size_t i = chain.size(); i-- > 0;) {
        const char* name = chain[i]->GetInstanceName();
        if (!name || !*name) continue;
        drawn.field += (drawn.field.empty() ? "" : "/") + std::string(name);
        if (i == button) drawn.button = drawn.field;
    }
    // The text laid out for it; one the log never saw (laid out before the log recorded) is
    // read from its entry.
    const std::string* noted = log.FindNotedText(placed);
    drawn.text = noted ? *noted : CXR_ZDrawnTextLog::Readable(TextOf(SourceOf(placed)));
    const ZUN::GMatrix& world = placed->GetWorldMatrix();
    drawn.fieldBox = OnStage(m_oBounds, world);
    CXR_ZRect laidOut;
    renderer.GetBounds(&laidOut);
    if (!drawn.text.empty() && !laidOut.IsEmpty()) drawn.textBox = OnStage(laidOut, world);
    // Entry 0 is the text colour; m_uiColour serves only while the table is empty.
    drawn.colour = CXR_ZGfxText::ApplyColour(GetColorCount() ? m_aColours[0] : m_uiColour, colour);
    log.Add(std::move(drawn));
}

// The kind has to be the one the renderer was made under, for it alone decides whether the
// renderer is deleted here or left to the field.
void CXR_ZEditText::ReleaseTextRenderer(uint8_t kind, CXR_ZGfxText* renderer)
{
    if (!renderer || kind >= kSharedStatic) return; // shared renderers stay with the field
    renderer->Release();
    delete renderer;
}

void CXR_ZEditText::CacheDynamicText(const char16_t* text)
{
    if (!m_pFont) return;
    // The field counts as one glyph user however many dynamic instances it has, which is why
    // SetFont and the destructor each take off just one.
    if (!m_bGlyphUser) {
        m_pFont->AddGlyphUser();
        m_bGlyphUser = true;
    }
    m_pFont->CacheGlyphs(text);
}
