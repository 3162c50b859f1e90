// The standings list and the sequence of its lines.
#include "libs/widget/racing/Standings.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>


namespace Widgets::Racing {

namespace {

// The labels the movie may report between two clears: every line's start and end label
// and the list's own few.
constexpr size_t kSeenRoom = 8;

} // namespace

Standings::Standings(uint8_t rowCount) : m_uiRowCount(rowCount), m_aSlots(rowCount) { MakeLines(); }

// The lines are capped at 255 because their count is a byte, while the slots keep the full number:
// 300 rows give 255 lines and 300 slots. A negative count gives none of either.
Standings::Standings(const char* name, int rows)
    : Widget(name), m_uiRowCount(uint8_t(rows < 0 ? 0 : rows > 255 ? 255 : rows)), m_aSlots(size_t(rows < 0 ? 0 : rows))
{
    MakeLines();
}

Standings::~Standings() { ReleaseObject(); }

void Standings::MakeLines()
{
    m_aRows = std::make_unique<PilotEvent[]>(m_uiRowCount);
    m_aOwnRows = std::make_unique<PilotEvent[]>(m_uiRowCount);
    // Two entries for each row: the first half is for the ordinary lines, the second for the
    // player's own lines.
    m_aShown = std::make_unique<Shown[]>(size_t(m_uiRowCount) * 2);
    char name[32];
    for (int i = 0; i < m_uiRowCount; ++i) {
        std::snprintf(name, sizeof name, "MOV_row%02d", i);
        m_aRows[i].SetName(name);
        m_aRows[i].SetVisible(false);
        std::snprintf(name, sizeof name, "MOV_row_your%02d", i);
        m_aOwnRows[i].SetName(name);
        m_aOwnRows[i].SetVisible(false);
    }
    m_aPending.reserve(m_uiRowCount);
    m_aSeen.reserve(size_t(m_uiRowCount) * 2 + kSeenRoom);
}

bool Standings::OnOffer(CXR_ZPlacedObj* object)
{
    for (int i = 0; i < m_uiRowCount; ++i)
        if (m_aRows[i].Attach(object) || m_aRows[i].Offer(object)) return true;
    for (int i = 0; i < m_uiRowCount; ++i)
        if (m_aOwnRows[i].Attach(object) || m_aOwnRows[i].Offer(object)) return true;
    return false;
}

// Each place in the list has two widgets, an ordinary line and the player's own; the record's key
// picks one and the other is hidden. The chosen line is filled only when something about it
// changed.
void Standings::PutRow(const Record& record, int index)
{
    const bool own = record.participantKey == PilotEvent::kPlayerKey;
    PilotEvent& line = own ? m_aOwnRows[index] : m_aRows[index];
    PilotEvent& other = own ? m_aRows[index] : m_aOwnRows[index];
    other.SetVisible(false);
    const bool longForm = record.isGap ? m_bGapLongForm : m_bTimeLongForm;
    // With ten rows, the player's own line at index 3 uses entry 13 and the ordinary one entry 3.
    Shown& shown = m_aShown[size_t(own ? m_uiRowCount + index : index)];
    // The same record is not enough to skip the work: a line that was hidden, bound to another
    // object or switched between long and short form has to be filled again.
    if (shown.valid && line.IsVisible() && shown.object == line.GetObject() && shown.longForm == longForm &&
        IsSameRecord(shown.record, record))
        return;
    line.ResetTime();
    line.GetTime().SetLongForm(longForm);
    line.SetVisible(true);
    line.Fill(record);
    shown.record = record;
    shown.object = line.GetObject();
    shown.longForm = longForm;
    shown.valid = true;
}

bool Standings::IsSameRecord(const Record& a, const Record& b)
{
    // The image colour counts only when the records have one, so a leftover value in an unused
    // field does not force a refill.
    return a.participantKey == b.participantKey && a.nameIndex == b.nameIndex && a.number == b.number &&
           a.position == b.position && a.time == b.time && a.isGap == b.isGap &&
           a.hasImageColour == b.hasImageColour && (!a.hasImageColour || a.imageColour == b.imageColour);
}

// Call this whenever something outside the record changes what a line displays; otherwise PutRow
// would find an equal record and leave the old contents standing.
void Standings::ForgetShown()
{
    for (size_t i = 0; i < size_t(m_uiRowCount) * 2; ++i) m_aShown[i].valid = false;
}

// Fills the line, then brings it in. The first line, or any line without sequencing, plays at
// once; a later one waits until the line above has finished.
void Standings::ShowRow(const Record& record, int index)
{
    if (!IsBound() || index < 0 || index >= m_uiRowCount) return;
    PutRow(record, index);
    if (index == 0 || !m_bSequenced) {
        Play();
        return;
    }
    char end[33], start[33];
    // Labels count from 1 and indices from 0, so index 2 waits for "FRM_2_end" and then plays
    // "FRM_3".
    std::snprintf(end, sizeof end, "FRM_%i_end", index);
    std::snprintf(start, sizeof start, "FRM_%i", index + 1);
    if (HasSeen(ZUN::CObjectId(end))) PlayLabel(start);
    else {
        // A line shown again while it waits keeps its one place in the list.
        for (const Label32& p : m_aPending)
            if (p.view() == start) return;
        // Update plays this label once the movie has reported the end label.
        m_aPending.emplace_back(start);
    }
}

void Standings::UpdateRow(const Record& record, int index)
{
    if (!IsBound() || index < 0 || index >= m_uiRowCount) return;
    // Only the contents change; the movie is not played, so a line already on screen does not come
    // in again.
    PutRow(record, index);
}

bool Standings::HasSeen(const ZUN::CObjectId& label) const
{
    for (const ZUN::CObjectId& id : m_aSeen)
        if (id.IsEqual(label)) return true;
    return false;
}

bool Standings::OnLabel(const char* label)
{
    if (!label) return false;
    const ZUN::CObjectId id(label);
    // A label is kept once: the list stays as long as the labels a movie has.
    if (!HasSeen(id)) m_aSeen.push_back(id);
    // ClearRows empties the list of seen labels, so the "FRM_hidden" just added goes with the
    // rest.
    if (ZUN::EqualsNoCaseAscii(std::string_view(label), std::string_view("FRM_hidden"))) {
        Notify(0, 0);
        ClearRows();
    }
    return false;
}

void Standings::Update(float)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_aPending.size(); ++i) {
        const char* label = m_aPending[i].c_str();
        // "FRM_<n>" waits for the end of line n - 1; the whole number counts (lines from 10).
        const long row = std::strtol(label + 4, nullptr, 10);
        char end[33];
        std::snprintf(end, sizeof end, "FRM_%li_end", row - 1);
        if (HasSeen(ZUN::CObjectId(end))) {
            PlayLabel(label);
            continue;
        }
        // Labels still waiting slide down over those already played and keep their order. If the
        // first of three plays, the other two move to places 0 and 1 and the resize drops the
        // last.
        if (kept != i) m_aPending[kept] = m_aPending[i];
        ++kept;
    }
    m_aPending.resize(kept);
}

void Standings::ShowEnd()
{
    if (m_bSequenced) PlayLabel("FRM_end");
    else Play();
}

// Leaves the lines filled while the movie plays out; they are cleared in OnLabel when "FRM_hidden"
// is reported. This counts as two plays.
void Standings::Hide()
{
    Play();
    PlayLabel("FRM_hidden");
}

void Standings::ClearRows()
{
    m_aPending.clear();
    // Old end labels must not survive into the next showing: a leftover "FRM_1_end" would start
    // the second line without waiting for the first.
    m_aSeen.clear();
    for (int i = 0; i < m_uiRowCount; ++i) {
        m_aRows[i].SetVisible(false);
        m_aOwnRows[i].SetVisible(false);
    }
    // With the flags cleared, the next ShowRow for a slot treats its row as new and brings it in
    // again.
    for (Slot& s : m_aSlots) s.shown = false;
    ForgetShown();
    ++m_uiClears;
}

void Standings::Play()
{
    ++m_uiPlayed;
    // An empty name records a play without a label, which tells it apart from a jump to a named
    // one.
    m_sLastPlayed.Assign("");
    Widget::PlayLabel(nullptr);
}

void Standings::PlayLabel(const char* label)
{
    ++m_uiPlayed;
    m_sLastPlayed.Assign(label ? label : "");
    Widget::PlayLabel(label);
}

void Standings::SetNameList(const TextLib::TextEntry* names, int32_t count)
{
    // The records hold only an index into the names, so an equal record may now stand for a
    // different name.
    ForgetShown();
    for (int i = 0; i < m_uiRowCount; ++i) {
        m_aRows[i].SetNameList(names, count);
        m_aOwnRows[i].SetNameList(names, count);
    }
}

void Standings::SetTimePlaceholder(const TextLib::TextEntry& text)
{
    ForgetShown();
    for (int i = 0; i < m_uiRowCount; ++i) {
        m_aRows[i].SetTimePlaceholder(text);
        m_aOwnRows[i].SetTimePlaceholder(text);
    }
}

void Standings::SetDefaultText(const TextLib::TextEntry& text)
{
    ForgetShown();
    for (int i = 0; i < m_uiRowCount; ++i) {
        m_aRows[i].SetDefaultText(text);
        m_aOwnRows[i].SetDefaultText(text);
    }
}

void Standings::ResetTimes()
{
    // The lines lose their times while the remembered records still hold them; without this,
    // showing the same record again would be skipped.
    ForgetShown();
    for (int i = 0; i < m_uiRowCount; ++i) {
        m_aRows[i].ResetTime();
        m_aOwnRows[i].ResetTime();
    }
}

void Standings::SetNameAutoScale(bool on)
{
    ForgetShown();
    for (int i = 0; i < m_uiRowCount; ++i) {
        m_aRows[i].SetNameAutoScale(on);
        m_aOwnRows[i].SetNameAutoScale(on);
    }
}

PilotEvent::Record Standings::ToRecord(const Row& row)
{
    Record record;
    // The key only separates the player from everyone else: all other rows share 0, which sends
    // them to the ordinary lines.
    record.participantKey = row.isPlayer ? PilotEvent::kPlayerKey : 0;
    record.nameIndex = row.rosterIndex;
    record.number = row.driver;
    record.position = row.position;
    record.time = row.time;
    record.isGap = row.showGap ? 1 : 0;
    record.hasImageColour = row.hasColour ? 1 : 0;
    record.imageColour = row.colour;
    return record;
}

bool Standings::ShowRow(int r, const Row& row)
{
    if (r < 0 || r >= GetRowCount()) return false;
    // Read before the slot is marked below, since it decides both how the row is shown and the
    // result: true for a row that was not shown before.
    const bool fresh = !m_aSlots[size_t(r)].shown;
    m_aSlots[size_t(r)].row = row;
    m_aSlots[size_t(r)].shown = true;
    m_bTableShown = true;
    // A new row comes in after the one above it; a row shown already changes in place.
    if (r < m_uiRowCount) {
        if (fresh) ShowRow(ToRecord(row), r);
        else UpdateRow(ToRecord(row), r);
    }
    return fresh;
}

void Standings::HideTable()
{
    m_bTableShown = false;
    ++m_uiHides;
    // The movie plays the table out; its "FRM_hidden" then clears the lines.
    if (IsBound()) Hide();
}

void Standings::SetNames(const TextLib::TextEntry* names, int count)
{
    // Replaces the whole list: a count of zero or less leaves it empty, and names past kMaxNames
    // are dropped. The lines themselves get their names through SetNameList.
    m_aNames.clear();
    for (int i = 0; i < count && i < kMaxNames; ++i) m_aNames.emplace_back().Assign(names[i]);
}

} // namespace Widgets::Racing
