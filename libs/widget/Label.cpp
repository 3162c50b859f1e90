// Labels: texts bound to edit-text objects, their attach, and marquee scrolling.
#include "libs/widget/Label.h"

#include "platform/engine/String.h"

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/WidgetEventName.h"

namespace Widgets {

namespace {
// The scroll timer stops counting here: it only needs to pass the wait before scrolling.
constexpr float kScrollTimerCap = 100.0f;

// Follows object, movie and player in turn and answers null at the first missing link.
TextDictionarySet* TextsOf(const CXR_ZPlacedObj* object)
{
    CXR_ZFlashFile* movie = object ? object->GetMovie() : nullptr;
    return movie && movie->GetPlayer() ? &movie->GetPlayer()->GetTextDictionarySet() : nullptr;
}

// Empty means neither a literal nor an id; an entry with just one of them still has content.
bool IsEmptyText(const TextLib::TextEntry& text) { return !text.HasLiteralText() && text.GetId().IsEmpty(); }

// Codes other than 1 and 2 fall back to left, so 0 and -1 both give kLeft.
CXR_ZEditText::Align AlignOf(int32_t code)
{
    return code == 1 ? CXR_ZEditText::kCentre : code == 2 ? CXR_ZEditText::kRight : CXR_ZEditText::kLeft;
}
} // namespace

Label::Label() : Widget() { InitDefaults(); }

Label::Label(const char* name) : Widget(name) { InitDefaults(); }

Label::Label(const char* name, const char* textName, uint16_t index) : Widget(name), m_oText(textName, index)
{
    InitDefaults();
}

Label::~Label()
{
    // While the text and its transform exist: the object keeps no pointer into the label.
    ReleaseObject();
}

// Row 3 of the matrix is the translation: m[3][0] moves the text in x and m[3][1] in y.
void Label::InitDefaults()
{
    m_oTextTransform.SetIdentity();
    m_oTextTransform.m[3][0] = m_vTextOffset.x;
    m_oTextTransform.m[3][1] = m_vTextOffset.y;
}

// Null both when the label is unbound and when the bound character is not an edit text, so callers
// must test it.
CXR_ZEditText* Label::GetField() const
{
    CXR_ZPlacedObj* o = GetObject();
    return o ? dynamic_cast<CXR_ZEditText*>(o->GetCharacter()) : nullptr;
}

int32_t Label::ParseAlignment(const char* word)
{
    if (!word) return -1;
    if (ZUN::EqualsNoCaseAscii(word, "Left")) return 0;
    if (ZUN::EqualsNoCaseAscii(word, "Center")) return 1;
    if (ZUN::EqualsNoCaseAscii(word, "Right")) return 2;
    return -1;
}

// Brings a newly bound object up to date with settings made before it existed. The setters store
// their value first and touch the object only if there is one, so a setting missing here would be
// lost for labels configured before binding.
void Label::OnAttached()
{
    CXR_ZPlacedObj* object = GetObject();
    CXR_ZEditText* field = GetField();
    if (field) {
        // Without an explicit choice the movie's own alignment becomes the label's, so writing it
        // back below changes nothing visible.
        if (!m_bAlignmentSet) m_iAlignment = field->GetAlignmentCode();
        field->SetTextScale(m_vScaleIfTooBig.x, m_vScaleIfTooBig.y);
        field->SetScaleToFit(m_bAutomaticScale);
        field->m_eAlign = AlignOf(m_iAlignment);
    }
    if (object) {
        // The object receives the address of a member, not a copy; Unregister must take it back
        // before the label goes.
        object->SetTransformOverride(&m_oTextTransform);
        object->SetNoLayout(m_bNoLayout);
        if (m_iTextMode != kKeepTextMode) {
            object->SetTextKind(uint8_t(m_iTextMode));
            if (m_iTextMode == CXR_ZEditText::kDynamic && field && m_pCharacterSet) field->CacheDynamicText(m_pCharacterSet);
        }
    }
    // The movie's text replaces the label's when adoption is on or the label has none, but an
    // empty movie text never wipes what the label holds. SetText also fires the text-changed
    // event, so observers can hear it during attachment.
    if (field && (m_bAdoptMovieText || IsEmptyText(m_oText)) && !IsEmptyText(field->GetDefaultText())) {
        const TextLib::TextEntry authored = field->GetDefaultText();
        SetText(authored);
    }
    if (object) {
        // Compared before SetBoundText, which would make the two equal.
        const bool changed = object->GetBoundText() != &m_oText;
        object->SetBoundText(&m_oText);
        // A shared static text drops the renderer of the text it showed before.
        if (changed && object->GetTextKind() == CXR_ZEditText::kSharedStatic2) object->SetTextRenderer(nullptr);
    }
    // Texts set while unbound were never resolved, because RefreshText needs the object's movie to
    // reach the dictionaries.
    RefreshText();
    Widget::OnAttached();
}

// Clears just the pointers that are still this label's, so a transform or text that someone else
// has since put on the object stays.
void Label::Unregister(CXR_ZPlacedObj* object)
{
    if (object->GetTransformOverride() == &m_oTextTransform) object->SetTransformOverride(nullptr);
    if (object->GetBoundText() == &m_oText) object->SetBoundText(nullptr);
    Widget::Unregister(object);
}

void Label::GetBounds(CXR_ZRect* out) const
{
    if (!out) return;
    *out = CXR_ZRect();
    if (CXR_ZEditText* field = GetField()) field->GetTextBounds(out, GetObject());
}

void Label::RegisterDataProperties()
{
    Widget::RegisterDataProperties();
    using Functor = DataView::DataRequesterFunctor<Label>;
    AddDataRequester(ZUN::CObjectId("Text"), std::make_unique<Functor>(this, &Label::OnTextData));
}

// A model that yields no text entry leaves the current text alone; the answer is false in both
// cases.
bool Label::OnTextData(DataView::IModel* model)
{
    const TextLib::TextEntry* text = nullptr;
    if (DataView::TryGetClassValue(model, &text) && text) SetText(*text);
    return false;
}

// Texts -------------------------------------------------------------------------------

void Label::SetText(const TextLib::TextEntry& text)
{
    m_oText.Assign(text);
    // Marked here as well because RefreshText does nothing while unbound.
    m_oText.MarkChanged();
    RefreshText();
    ResetTextPosition();
    // Fired last, so a listener already finds the new text resolved and back at its offset.
    FireEvent(kEventTextChanged);
}

void Label::SetTextById(const char* name, uint16_t index)
{
    TextLib::TextEntry text;
    text.SetFromName(name, index);
    SetText(text);
}

void Label::SetTextParameter(const char16_t* name, const char16_t* value)
{
    if (!name) return;
    // Placeholder names are at most 16 characters.
    std::u16string_view n(name);
    // A 20-character name is thus looked up by its first 16 characters.
    if (n.size() > 16) n = n.substr(0, 16);
    m_oText.SetParamText(n, value ? value : u"");
    RefreshText();
}

void Label::SetParamValue(const char16_t* name, const TextLib::TextEntryParam& value)
{
    if (!name) return;
    m_oText.SetParamValue(name, value);
    RefreshText();
}

void Label::SetParamEntry(const char16_t* name, const TextLib::TextEntry& value)
{
    if (!name) return;
    m_oText.SetParamEntry(name, value);
    RefreshText();
}

void Label::SetParamFromName(const char16_t* name, const char* textName, uint16_t index)
{
    if (!name) return;
    m_oText.SetParamName(name, textName, index);
    RefreshText();
}

bool Label::HasParam(const char16_t* name) const
{
    CXR_ZPlacedObj* object = GetObject();
    CXR_ZFlashFile* movie = object ? object->GetMovie() : nullptr;
    if (!movie || !name) return false;
    return m_oText.HasPlaceholder(movie->GetTextDictionary(), name);
}

// Changes the id alone: unlike SetText, it does not resolve the text, move it or fire the event.
void Label::ClearText()
{
    m_oText.SetId(ZUN::CObjectId::FromHash(0), 0);
}

void Label::RefreshText()
{
    if (CXR_ZPlacedObj* object = GetObject()) {
        m_oText.Resolve(TextsOf(object));
        m_oText.MarkChanged();
    }
}

// Placement and scrolling -------------------------------------------------------------

void Label::InstallTextTransform()
{
    if (CXR_ZPlacedObj* object = GetObject()) object->SetTransformOverride(&m_oTextTransform);
}

// Returns the marquee to its start. The zeroed timer makes the wait before scrolling run again,
// and clearing the flag drops a pending restart, which would otherwise throw the text to the far
// side on the next step.
void Label::ResetTextPosition()
{
    m_fScrollTimer = 0.0f;
    m_oTextTransform.SetIdentity();
    m_oTextTransform.m[3][0] = m_vTextOffset.x;
    m_oTextTransform.m[3][1] = m_vTextOffset.y;
    m_bScrolledOut = false;
    InstallTextTransform();
}

// Also restarts the scroll wait, since the whole position is reset.
void Label::SetTextOffset(float x, float y)
{
    m_vTextOffset.Set(x, y);
    ResetTextPosition();
}

// The flag keeps a later OnAttached from replacing this choice with the movie's alignment.
void Label::SetTextAlignment(int32_t alignment)
{
    m_iAlignment = alignment;
    m_bAlignmentSet = true;
    if (CXR_ZEditText* field = GetField()) field->m_eAlign = AlignOf(alignment);
}

bool Label::SetTextAlignmentByName(const char* word)
{
    const int32_t code = ParseAlignment(word);
    if (code < 0) return false;
    SetTextAlignment(code);
    return true;
}

void Label::SetTextScaleIfTooBig(float x, float y)
{
    m_vScaleIfTooBig.Set(x, y);
    if (CXR_ZEditText* field = GetField()) field->SetTextScale(x, y);
}

void Label::SetAutomaticScaleIfTooBig(bool on)
{
    m_bAutomaticScale = on;
    if (CXR_ZEditText* field = GetField()) field->SetScaleToFit(on);
}

void Label::SetNoLayout(bool on)
{
    m_bNoLayout = on;
    if (CXR_ZPlacedObj* object = GetObject()) object->SetNoLayout(on);
}

// Stored only; the object gets the mode at the next OnAttached, so call this before binding. The
// character set is held by pointer and must live until then.
void Label::SetTextMode(int32_t mode, const char16_t* characterSet)
{
    m_iTextMode = mode;
    m_pCharacterSet = characterSet;
}

// The sign picks the direction and the magnitude is kept as the step. With horizontal scrolling,
// -1.5 stores 1.5 and selects kScrollRight.
void Label::SetScrollingSpeed(float speed)
{
    if (speed > 0.0f) {
        m_fScrollSpeed = speed;
        m_iScrollMode = m_bVertical ? kScrollUp : kScrollLeft;
    } else if (speed < 0.0f) {
        m_fScrollSpeed = -speed;
        m_iScrollMode = m_bVertical ? kScrollDown : kScrollRight;
    } else {
        m_fScrollSpeed = 0.0f;
        m_iScrollMode = kScrollNone;
    }
}

// Turns the axis but keeps the sense: left pairs with up (negative coordinates) and right with
// down. A stopped label stays stopped.
void Label::SetVerticalScroll(bool vertical)
{
    m_bVertical = vertical;
    if (vertical) {
        if (m_iScrollMode == kScrollLeft) m_iScrollMode = kScrollUp;
        else if (m_iScrollMode == kScrollRight) m_iScrollMode = kScrollDown;
    } else {
        if (m_iScrollMode == kScrollUp) m_iScrollMode = kScrollLeft;
        else if (m_iScrollMode == kScrollDown) m_iScrollMode = kScrollRight;
    }
}

void Label::Update(float dt)
{
    // The wait has to stay within the cap: with a wait of 200 the timer stops growing near 100 and
    // scrolling never begins.
    if (m_fScrollTimer < kScrollTimerCap) m_fScrollTimer += dt;
    if (IsBound() && m_iScrollMode != kScrollNone && m_fScrollTimer >= m_fTimeBeforeScrolling) ScrollStep();
}

// Moves the text by one step or handles one end of the loop. Leaving takes two calls: the first
// reports kEventLeft and sets m_bScrolledOut without moving, the second reports kEventRestarted
// and jumps to the far side. The distance per call is m_fScrollSpeed whatever the frame time, so
// the visible speed follows the update rate.
void Label::ScrollStep()
{
    CXR_ZPlacedObj* object = GetObject();
    CXR_ZEditText* field = GetField();
    if (!object || !field) return;
    CXR_ZRect text;
    field->GetTextBounds(&text, object);
    const float w = text.right - text.left, h = text.bottom - text.top;
    const CXR_ZRect& box = field->m_oBounds;
    object->UpdateWorldTransform();
    const float lx = object->GetLocalMatrix().m[3][0], ly = object->GetLocalMatrix().m[3][1];
    const float wy = object->GetWorldMatrix().m[3][1];
    const float ox = m_vTextOffset.x, oy = m_vTextOffset.y;
    float sx = m_oTextTransform.m[3][0], sy = m_oTextTransform.m[3][1];
    const float v = m_fScrollSpeed;
    if (!m_bVertical) {
        // A text that fits stays still unless scrolling is forced. The offset counts on both
        // sides: with a box from 0 to 200, offset 5 and text.left 0, texts narrower than 190 do
        // not scroll, while one of exactly 190 does.
        if (!m_bForceScrolling && box.right - ox > ox + text.left + w) return;
        if (m_iScrollMode == kScrollLeft) {
            // With lx 10, w 300, v 2 and a start at 0, sx falls to -292 before 10 > 8 holds and
            // the text counts as gone. The next call puts it at 200 for a box 200 wide with
            // text.left 0.
            if (lx > sx + w && !m_bScrolledOut) {
                Scrolled(kEventLeft, +1);
                m_bScrolledOut = true;
            } else if (m_bScrolledOut) {
                Scrolled(kEventRestarted, +1);
                sx = (box.right - box.left) - text.left;
                m_bScrolledOut = false;
            } else {
                sx -= v;
            }
        } else if (m_iScrollMode == kScrollRight) {
            if (sx > w) {
                if (!m_bScrolledOut) {
                    Scrolled(kEventLeft, -1);
                    m_bScrolledOut = true;
                } else {
                    Scrolled(kEventRestarted, -1);
                    sx = -text.left - w;
                    m_bScrolledOut = false;
                }
            } else if (m_bScrolledOut) {
                // Reached when sx is no longer beyond w during the pause, for instance because a
                // placeholder change widened the text, which does not reset the position.
                Scrolled(kEventRestarted, -1);
                sx = -text.left - w;
                m_bScrolledOut = false;
            } else {
                sx += v;
            }
        }
    } else {
        const float bh = box.bottom - box.top;
        if (!m_bForceScrolling && bh - oy > oy + text.top + h) return;
        if (m_iScrollMode == kScrollUp) {
            // The vertical tests read the object's world position instead of sy, with a margin of
            // two steps. With ly 0, text.top 0, h 50 and v 2, the text counts as gone once wy is
            // below -46.
            if (ly > wy + text.top - 2.0f * v + h && !m_bScrolledOut) {
                Scrolled(kEventLeft, +1);
                m_bScrolledOut = true;
            } else if (m_bScrolledOut) {
                Scrolled(kEventRestarted, +1);
                sy = bh - text.top;
                m_bScrolledOut = false;
            } else {
                sy -= v;
            }
        } else if (m_iScrollMode == kScrollDown) {
            if (wy + text.top + 2.0f * v > bh + box.top + ly && !m_bScrolledOut) {
                Scrolled(kEventLeft, -1);
                m_bScrolledOut = true;
            } else if (m_bScrolledOut) {
                Scrolled(kEventRestarted, -1);
                sy = -text.top - h;
                m_bScrolledOut = false;
            } else {
                sy += v;
            }
        }
    }
    // sx and sy are working copies written back here, so observers called above still see the
    // previous position.
    m_oTextTransform.m[3][0] = sx;
    m_oTextTransform.m[3][1] = sy;
    InstallTextTransform();
}

} // namespace Widgets
