// Lines of the standings and event read-outs.
#include "libs/widget/racing/PilotEvent.h"

#include <algorithm>
#include <new>

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/PlacedObj.h"

namespace Widgets::Racing {

namespace {

// Number and position are drawn from these glyphs only, so a text with other characters needs a
// wider set.
constexpr const char16_t* kDigits = u"0123456789";

} // namespace

// On a miss the colour is left untouched, so the caller sets it beforehand and goes by the found
// flag. With keys 2, 5 and 9, a search for 6 stops at 9, whose key differs, and reports 0.
void PilotEvent::DefaultFormatter::Format(uint32_t* colour, uint32_t participantKey, uint8_t* found) const
{
    auto it = std::lower_bound(m_aEntries.begin(), m_aEntries.end(), participantKey,
                               [](const Entry& e, uint32_t key) { return e.key < key; });
    const bool hit = it != m_aEntries.end() && it->key == participantKey;
    if (found) *found = hit ? 1 : 0;
    if (hit && colour) *colour = it->colour;
}

void PilotEvent::DefaultFormatter::SetColour(uint32_t participantKey, uint32_t colour)
{
    // The search returns the place where the key belongs, so inserting there keeps the ascending
    // order that Format's binary search relies on: 6 goes in before 9.
    auto it = std::lower_bound(m_aEntries.begin(), m_aEntries.end(), participantKey,
                               [](const Entry& e, uint32_t key) { return e.key < key; });
    if (it != m_aEntries.end() && it->key == participantKey) it->colour = colour;
    else m_aEntries.insert(it, Entry{participantKey, colour});
}

PilotEvent::PilotEvent() { Init(); }

PilotEvent::PilotEvent(const char* name) : Widget(name) { Init(); }

PilotEvent::~PilotEvent() { ReleaseObject(); }

void PilotEvent::Init()
{
    m_oName.SetAutomaticScaleIfTooBig(true);
    for (Label* l : {&m_oNumber, &m_oPosition}) {
        l->SetTextMode(CXR_ZEditText::kDynamic, kDigits);
        l->GetText().SetNumber(0);
    }
}

bool PilotEvent::IsInside(const CXR_ZPlacedObj* object) const
{
    const CXR_ZPlacedObj* own = GetObject();
    if (!own || !object) return false;
    // The walk starts at the parent, so the line's own clip does not count as inside itself. Until
    // the line is bound it takes no objects.
    for (const CXR_ZPlacedObj* p = object->GetParent(); p; p = p->GetParent())
        if (p == own) return true;
    return false;
}

bool PilotEvent::OnOffer(CXR_ZPlacedObj* object)
{
    // Every line holds objects of the same names: a line takes only its own.
    if (!IsInside(object)) return false;
    if (m_oName.Attach(object)) {
        // Names change often and come from a known list: their glyphs are kept.
        m_oName.SetTextMode(CXR_ZEditText::kSharedStatic2);
        return true;
    }
    // Stops at the first part that takes the object, so one object never binds to two parts.
    return m_oTime.Attach(object) || m_oTime.Offer(object) || m_oNumber.Attach(object) || m_oPosition.Attach(object) ||
           m_oImage.Attach(object);
}

void PilotEvent::SetNameList(const TextLib::TextEntry* names, int32_t count)
{
    // Only the pointer is kept. A null list or a count of 0 or less gives a count of 0, which
    // makes each name index fall back to the default text.
    m_pNames = names;
    m_iNameCount = names && count > 0 ? count : 0;
}

void PilotEvent::SetDefaultText(const TextLib::TextEntry& text)
{
    m_oDefaultText.Assign(text);
    m_oName.SetText(m_oDefaultText);
}

void PilotEvent::Colour(Widget& widget, bool found, uint32_t colour)
{
    // A line is reused for different drivers: without the reset, one with no colour entry would
    // keep the tint of the driver shown before.
    if (found) widget.SetColor(colour);
    else widget.ResetColorTransform();
}

// Fills only the parts bound at this moment and does not keep the record, so a part that binds
// later shows its values from the next Show on.
int32_t PilotEvent::Show(const Record& record)
{
    if (!IsBound()) return 0;
    uint32_t colour = 0;
    uint8_t found = 0;
    m_pFormatter->Format(&colour, record.participantKey, &found);
    if (m_oName.IsBound()) {
        Colour(m_oName, found, colour);
        // A name index outside the list shows the default text rather than reading past it.
        const bool known = record.nameIndex >= 0 && record.nameIndex < m_iNameCount;
        m_oName.SetText(known ? m_pNames[record.nameIndex] : m_oDefaultText);
    }
    if (m_oNumber.IsBound()) {
        Colour(m_oNumber, found, colour);
        // Changes the label's text entry in place, so RefreshText has to follow for the new number
        // to be drawn.
        m_oNumber.GetText().SetNumber(record.number);
        m_oNumber.RefreshText();
    }
    if (m_oPosition.IsBound()) {
        Colour(m_oPosition, found, colour);
        m_oPosition.GetText().SetNumber(record.position);
        m_oPosition.RefreshText();
    }
    if (m_oTime.GetTimeLabel().IsBound()) {
        Colour(m_oTime, found, colour);
        if (record.isGap) m_oTime.SetGap(record.time);
        else m_oTime.SetTime(record.time);
    }
    if (m_oImage.IsBound()) {
        if (record.hasImageColour) {
            m_oImage.SetColor(record.imageColour);
            m_oImage.SetVisible(true);
        } else {
            m_oImage.SetVisible(false);
        }
    }
    return PlayLabel(nullptr) ? 1 : 0;
}

// The storage must be raw, since nothing is destroyed first, and the finished lines are the
// caller's to destroy.
void PilotEvent::ConstructRange(PilotEvent* first, PilotEvent* last)
{
    PilotEvent* p = first;
    try {
        // The pointer moves on only after a constructor succeeds, so on a failure it stands at the
        // unfinished line. If the third throws, the second and then the first are destroyed and
        // the third is left alone.
        for (; p != last; ++p) new (p) PilotEvent();
    } catch (...) {
        while (p != first) (--p)->~PilotEvent();
        throw;
    }
}

} // namespace Widgets::Racing
