// The settings pages' shared protocol.
#include "startdeck/core/TabDialogTemplate.h"

#include <algorithm>
#include <cmath>

#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/Localizator.h"
#include "startdeck/core/MessageBox.h"

namespace Startdeck {

// Supplies what settings pages have in common: taking over the launcher's data, keeping the page's
// controls, editing text fields and writing the INI file. A page is given its parent first;
// attaching then copies the launcher's pointers and INI path before calling the page's own
// LoadFromSettings and Localize, which may rely on them. Controls are added by id and found again
// by a linear search that gives null for an unknown id. Apart from the lists, which are held by
// pointer, they lie directly in vectors, so a reference from an Add method may dangle after the
// next Add of that kind.
bool TabDialogTemplate::AttachToLauncher()
{
    if (!m_pParent) return false;
    m_pLauncher = m_pParent;
    m_pLocalizator = m_pLauncher->Localizator();
    m_pDevices = m_pLauncher->Devices();
    m_iniPath = m_pLauncher->Paths().iniPath;
    LoadFromSettings();
    Localize();
    return true;
}

bool TabDialogTemplate::PreTranslateTab(bool ctrlHeld, bool shiftHeld, bool altHeld)
{
    // Without Ctrl, or with Alt held, the key is left to others. The launcher test also covers a
    // page that was never attached.
    if (!ctrlHeld || altHeld || !m_pLauncher) return false;
    m_pLauncher->StepPage(shiftHeld);
    return true;
}

namespace {
template <typename Control>
Control* FindControl(std::vector<Control>& controls, int id)
{
    // The first match wins, so a second control added under the same id could not be reached by
    // id.
    for (Control& c : controls)
        if (c.Id() == id) return &c;
    return nullptr;
}
// The same for the page's own entries, which keep their id as a member.
template <typename Entry>
Entry* FindEntry(std::vector<Entry>& entries, int id)
{
    for (Entry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}
} // namespace

CComboBox* TabDialogTemplate::List(int id)
{
    // The lists need their own loop because they are held through unique_ptr; the pointer returned
    // stays good while further lists are added.
    for (const auto& l : m_lists)
        if (l->Id() == id) return l.get();
    return nullptr;
}
CTransparentCheckBox* TabDialogTemplate::CheckBox(int id) { return FindControl(m_checks, id); }
CTransparentStatic* TabDialogTemplate::Static(int id) { return FindControl(m_statics, id); }

CTransparentStatic& TabDialogTemplate::AddStatic(int id, const CTransparentStatic::Rect& rect, uint32_t style,
                                                 bool visible)
{
    m_statics.emplace_back().Create(id, rect, style, visible);
    return m_statics.back();
}

CTransparentCheckBox& TabDialogTemplate::AddCheckBox(int id, const CTransparentStatic::Rect& rect, const char* text,
                                                     bool visible)
{
    CTransparentCheckBox& box = m_checks.emplace_back();
    box.Create(id, rect, visible);
    box.SetWindowText(text);
    return box;
}

CxSkinButton* TabDialogTemplate::Button(int id)
{
    PageButton* entry = FindEntry(m_buttons, id);
    return entry ? &entry->button : nullptr;
}

// Taking exactly six ints by reference makes the compiler refuse a shorter array, so the indexes 0
// to 5 below stay in bounds.
CxSkinButton& TabDialogTemplate::AddButton(int id, const CxSkinButton::Rect& rect, const int (&bitmaps)[6])
{
    PageButton& added = m_buttons.emplace_back();
    added.id = id;
    CxSkinButton& b = added.button;
    b.Subclass(0);
    b.SetSkin(bitmaps[0], bitmaps[1], bitmaps[2], bitmaps[3], bitmaps[4], bitmaps[5], 1, false, 0,
              CxSkinButton::kTextCenter);
    b.Move(rect.left, rect.top, rect.Width(), rect.Height());
    b.SetTextColor(0);
    b.SetHoverTextColor(0);
    b.Show(true);
    return b;
}

TabDialogTemplate::PageSlider* TabDialogTemplate::Slider(int id) { return FindEntry(m_sliders, id); }

TabDialogTemplate::PageEdit* TabDialogTemplate::Edit(int id) { return FindEntry(m_edits, id); }

TabDialogTemplate::PageEdit& TabDialogTemplate::AddEdit(int id, const CxSkinButton::Rect& rect, size_t maxBytes,
                                                        bool hidden)
{
    PageEdit& e = m_edits.emplace_back();
    e.id = id;
    e.rect = rect;
    e.maxBytes = maxBytes;
    e.hidden = hidden;
    return e;
}

namespace {

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead one.
size_t SequenceLength(unsigned char lead)
{
    // Bytes 0x80 to 0xBF only continue a sequence and fall through to 0. 0xC0 and 0xC1 could only
    // start overlong forms, and leads above 0xF4 would pass U+10FFFF, so these give 0 as well.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return lead >= 0xC2 ? 2 : 0;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return lead <= 0xF4 ? 4 : 0;
    return 0;
}

} // namespace

bool TabDialogTemplate::PageEdit::Type(std::string_view typed)
{
    bool changed = false;
    for (size_t i = 0; i < typed.size();) {
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        size_t n = SequenceLength(lead);
        // The length is checked before the continuation bytes are read, and `whole` stops the loop
        // below, so a sequence cut off at the end is never read past.
        bool whole = n != 0 && i + n <= typed.size();
        for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
        // Control characters and broken sequences are not text; a character that does not fit
        // ends the typing, as the field is full.
        if (!whole || lead < 0x20 || lead == 0x7F) {
            // A broken sequence is skipped by one byte, not by its claimed length, so good text
            // after it survives: 0xE2 followed by "A" drops 0xE2 and still appends the "A".
            i += n && whole ? n : 1;
            continue;
        }
        // The limit counts bytes, not characters. With 49 of 50 bytes used, a two-byte character
        // ends the typing, even if a one-byte character follows it.
        if (text.size() + n > maxBytes) break;
        text.append(typed.substr(i, n));
        changed = true;
        i += n;
    }
    return changed;
}

bool TabDialogTemplate::PageEdit::Backspace()
{
    if (text.empty()) return false;
    // Steps back over continuation bytes to the lead byte, so a whole character goes. For the
    // bytes 61 C3 A9, `end` moves from 2 to 1 and 61 remains.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    return true;
}

TabDialogTemplate::PageMeter* TabDialogTemplate::Meter(int id) { return FindEntry(m_meters, id); }

TabDialogTemplate::PageSlider& TabDialogTemplate::AddSlider(int id, const CxSkinButton::Rect& rect, int rangeMin,
                                                            int rangeMax)
{
    PageSlider& s = m_sliders.emplace_back();
    s.id = id;
    s.rect = rect;
    s.rangeMin = rangeMin;
    s.rangeMax = rangeMax;
    // Starts at the low end because the member's default of 0 could lie outside the range, for
    // example in 10 to 20.
    s.position = rangeMin;
    return s;
}

TabDialogTemplate::PageMeter& TabDialogTemplate::AddMeter(int id, const CxSkinButton::Rect& rect, int rangeMin,
                                                          int rangeMax)
{
    PageMeter& m = m_meters.emplace_back();
    m.id = id;
    m.rect = rect;
    m.rangeMin = rangeMin;
    m.rangeMax = rangeMax;
    m.level = rangeMin;
    return m;
}

int TabDialogTemplate::PageSlider::PositionAt(int x, int thumbWidth) const
{
    // The thumb's centre runs from 9 pixels in from the left end to 9 in from the right.
    const int travel = rect.Width() - thumbWidth - 18;
    // A control too narrow for its thumb would divide by zero or turn the direction round. The
    // range test also gives std::clamp below the ordered bounds it requires.
    if (travel <= 0 || rangeMax <= rangeMin) return rangeMin;
    // Inverse of CTransparentSlideControl::ThumbX. With left 0, width 200 and a 22 pixel thumb,
    // travel is 160; x = 100 gives (100 - 9 - 11) / 160 = 0.5, which is position 50 of 0 to 100.
    const double f = double(x - rect.left - 9 - thumbWidth / 2) / double(travel);
    const int position = rangeMin + int(std::lround(f * double(rangeMax - rangeMin)));
    // A drag beyond either end makes f negative or greater than 1, so the result is held to the
    // range.
    return std::clamp(position, rangeMin, rangeMax);
}

void TabDialogTemplate::StartTimer(int id, int periodMs)
{
    // Reusing the entry keeps one timer per id, however often a page starts it.
    for (Timer& t : m_timers)
        if (t.id == id) {
            t.periodMs = periodMs;
            return;
        }
    m_timers.push_back({id, periodMs});
}

std::string TabDialogTemplate::Text(const char* stringId) const
{
    return m_pLocalizator ? m_pLocalizator->GetText(stringId) : std::string(stringId);
}

void TabDialogTemplate::WarnIniValue(const std::string& text) const
{
    ShowMessageBox("Config.ini: " + text, MessageKind::Warning);
}

bool TabDialogTemplate::WriteIni(const char* section, std::initializer_list<ProfileEntry> entries)
{
    std::string error;
    if (WriteProfileStrings(m_iniPath, section, entries, &error)) return true;
    // Set on failure only; a later success does not clear it, so it has meaning only right after a
    // false result.
    m_lastError = error;
    return false;
}

void TabDialogTemplate::LocalizeCaption(const char* stringId)
{
    // Without a localizer the caption keeps its former text.
    if (m_pLocalizator) m_szCaption = m_pLocalizator->GetText(stringId);
}

} // namespace Startdeck
