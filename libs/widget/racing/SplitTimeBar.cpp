// The split-time bar: its set-up, its attach and the sector and marker operations.
#include "libs/widget/racing/SplitTimeBar.h"

#include <cstdio>

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/PlacedObj.h"

namespace Widgets::Racing {

namespace {

// Walks up from the object's parent, so an object is not inside itself. A null owner contains
// nothing, which keeps a marker without an object from claiming a label.
bool IsInside(const CXR_ZPlacedObj* object, const CXR_ZPlacedObj* owner)
{
    if (!owner || !object) return false;
    for (const CXR_ZPlacedObj* p = object->GetParent(); p; p = p->GetParent())
        if (p == owner) return true;
    return false;
}

// The movie draws a full sector bar 90 units high.
constexpr double kSectorHeight = 90.0;

} // namespace

SplitTimeBar::SplitTimeBar(const char* name) : Widget(name)
{
    // The sector offsets are neutral until Setup computes them from the sector count.
    for (ZUN::GMatrix& m : m_aTransforms) m.SetIdentity();
}

SplitTimeBar::~SplitTimeBar() { ReleaseObject(); }

// Can run again, for instance after a new sector count: the parts are created the first time only,
// while names, visibility, scale and offsets are written on each call. OnOffer takes no object
// before the first call.
void SplitTimeBar::Setup(uint32_t playerIndex)
{
    m_uiPlayerIndex = playerIndex;
    const bool first = !m_aMarkers;
    if (first) {
        m_aSeparators = std::make_unique<Widget[]>(kSeparators);
        m_aMarkers = std::make_unique<Marker[]>(kMarkers);
        for (int i = 0; i < kSectorSlots; ++i) {
            m_aBars[i] = std::make_unique<ClippedImage>("UNUSED_INTERFACE", true, 3);
            m_aGradients[i] = std::make_unique<ClippedImage>("UNUSED_INTERFACE", true, 3);
        }
    }
    char name[40];
    int opponent = 0;
    for (uint32_t j = 0; j < uint32_t(kMarkers); ++j) {
        Marker& marker = m_aMarkers[j];
        // The player's marker gets no name here, and the opponents are numbered without a gap
        // around it. With player index 2, markers 0 and 1 become opponents 00 and 01, and marker 3
        // becomes opponent 02. MarkerOfBar relies on this numbering. An index of 16 or more leaves
        // all the markers to opponents.
        if (j == playerIndex) {
            marker.image.SetName(nullptr);
            marker.image.SetVisible(true);
        } else {
            std::snprintf(name, sizeof name, "MOV_opponent_%02d", opponent++);
            marker.image.SetName(name);
            marker.image.SetVisible(false);
        }
        marker.label.SetName("TXT_pos");
        marker.label.SetTextMode(CXR_ZEditText::kSemistatic, nullptr);
    }
    // A bar without sectors is drawn as one sector rather than divided by zero.
    const uint32_t sectors = m_uiSectors == 0 ? 1u : m_uiSectors;
    m_uiSectors = sectors;
    // The scale stretches the sectors to fill the height of five full bars, 450 units. Three
    // sectors get 5 / 3, about 1.67, so each is 150 units high.
    m_fSectorScale = 5.0f / float(sectors);
    for (int j = 0; j < kSectorSlots; ++j) {
        const bool shown = uint32_t(j) < sectors;
        std::snprintf(name, sizeof name, "IMG_bar_%02d", j);
        ClippedImage* parts[2] = {m_aBars[j].get(), m_aGradients[j].get()};
        for (ClippedImage* part : parts) {
            part->SetName(name);
            part->SetDirectionY(false);
            part->SetStretchDirections(ClippedImage::kVertical);
            part->SetClipFlag(true);
            part->SetVisible(shown);
            // Rewritten at the end of the first pass, so the second pass names the gradient
            // instead of the bar.
            std::snprintf(name, sizeof name, "IMG_gradientbar_%02d", j);
        }
        m_aTransforms[j].SetIdentity();
        // Shifts each sector by the extra height of those before it. With three sectors the extra
        // is 150 - 90 = 60 units, giving offsets 0, -60 and -120; with five sectors the scale is 1
        // and nothing moves.
        m_aTransforms[j](3, 1) = float(-(double(m_fSectorScale) * kSectorHeight - kSectorHeight) * double(j));
        if (j < kSeparators) {
            std::snprintf(name, sizeof name, "IMG_tacca_%02d", j);
            m_aSeparators[j].SetName(name);
            // There is one separator fewer than there are sectors: three sectors show separators 0
            // and 1.
            m_aSeparators[j].SetVisible(uint32_t(j) + 1 < sectors);
        }
    }
    m_oPlain.SetVisible(false);
}

bool SplitTimeBar::OnOffer(CXR_ZPlacedObj* object)
{
    // The bars and separators are dereferenced below without a check, and they exist only once
    // Setup has created them along with the markers.
    if (!m_aMarkers) return false;
    for (int i = 0; i < kSectorSlots; ++i) {
        ClippedImage* bound = nullptr;
        if (m_aBars[i]->Attach(object)) bound = m_aBars[i].get();
        else if (m_aGradients[i]->Attach(object)) bound = m_aGradients[i].get();
        if (bound) {
            // A newly bound bar starts empty, whatever fill was asked for earlier, and takes the
            // offset computed for its sector.
            bound->SetPercentage(1.0f, 0.0f);
            object->SetTransformOverride(&m_aTransforms[i]);
            return true;
        }
        if (i < kSeparators && m_aSeparators[i].Attach(object)) {
            if (uint32_t(i) + 1 < m_uiSectors) {
                ZUN::GMatrix m;
                m.SetIdentity();
                // Separators divide the bar evenly, measured back from its end. With the end at
                // 450, the start at 0 and three sectors, separator 0 goes to 300 and separator 1
                // to 150.
                m(3, 1) = m_fBarEnd - ((m_fBarEnd - m_fBarStart) / float(m_uiSectors)) * float(i + 1);
                object->SetMatrix(m);
            }
            return true;
        }
    }
    for (int i = 0; i < kMarkers; ++i) {
        Marker& marker = m_aMarkers[i];
        if (marker.image.Attach(object)) return true;
        // Every marker holds a "TXT_pos": each takes only the one inside it.
        if (IsInside(object, marker.image.GetObject()) && marker.label.Attach(object)) return true;
    }
    if (m_oBarEnd.Attach(object)) {
        // The vertical positions of the two end objects are read as they bind; separators and
        // markers are placed from them.
        m_fBarEnd = object->GetLocalMatrix()(3, 1);
        return true;
    }
    if (m_oPlain.Attach(object)) return true;
    if (m_oBarStart.Attach(object)) {
        m_fBarStart = object->GetLocalMatrix()(3, 1);
        return true;
    }
    return false;
}

void SplitTimeBar::CompleteSector(uint32_t sector, uint32_t colour)
{
    // Sectors past the count or past the five slots are ignored, as is any call before Setup has
    // created the bars.
    if (sector >= m_uiSectors || sector >= uint32_t(kSectorSlots) || !m_aBars[sector]) return;
    // A full sector is the sector scale, not 1, because the picture is stretched to its share of
    // the bar. The colour goes to the bar only, not to its gradient.
    m_aBars[sector]->SetPercentage(1.0f, m_fSectorScale);
    m_aGradients[sector]->SetPercentage(1.0f, m_fSectorScale);
    m_aBars[sector]->SetColor(colour);
}

void SplitTimeBar::SetSectorProgress(uint32_t sector, float fraction)
{
    if (sector >= m_uiSectors || sector >= uint32_t(kSectorSlots) || !m_aBars[sector]) return;
    // The fraction is relative to the sector: 0.5 with three sectors becomes about 0.83 of the
    // picture's height. It is not clamped here.
    m_aBars[sector]->SetPercentage(1.0f, fraction * m_fSectorScale);
    m_aGradients[sector]->SetPercentage(1.0f, fraction * m_fSectorScale);
}

void SplitTimeBar::Reset(uint32_t colour)
{
    for (int i = 0; i < kSectorSlots; ++i) {
        // Unbound bars are passed over; OnOffer empties them when they bind.
        if (m_aBars[i] && m_aBars[i]->IsBound()) {
            m_aBars[i]->SetColor(colour);
            m_aBars[i]->SetPercentage(1.0f, 0.0f);
        }
        if (m_aGradients[i] && m_aGradients[i]->IsBound()) m_aGradients[i]->SetPercentage(1.0f, 0.0f);
    }
    if (!m_aMarkers) return;
    const float zero = 0.0f;
    // The player's marker is hidden along with the others and has to be made visible again
    // afterwards.
    for (int i = 0; i < kMarkers; ++i) {
        m_aMarkers[i].image.SetVisible(false);
        m_aMarkers[i].image.SetPosition(&zero, &zero);
    }
}

void SplitTimeBar::SetMarkerVisible(int marker, bool visible)
{
    if (Marker* m = GetMarker(marker)) m->image.SetVisible(visible);
}

void SplitTimeBar::SetMarkerText(int marker, const TextLib::TextEntry& text)
{
    if (Marker* m = GetMarker(marker)) m->label.SetText(text);
}

void SplitTimeBar::SetMarkerColour(int marker, uint32_t colour)
{
    if (Marker* m = GetMarker(marker)) m->image.SetColor(colour);
}

// Call this after Setup: before it there is no marker to name, and each Setup clears the name of
// the player's marker again.
void SplitTimeBar::SetPlayerMarkerName(const char* name)
{
    m_sPlayerMarkerName.Assign(name ? name : "");
    if (Marker* m = GetMarker(int(m_uiPlayerIndex))) m->image.SetName(m_sPlayerMarkerName.c_str());
}

void SplitTimeBar::SetPlainWidgetName(const char* name)
{
    m_sPlainWidgetName.Assign(name ? name : "");
    m_oPlain.SetName(m_sPlainWidgetName.c_str());
}

void SplitTimeBar::SetMarkerPosition(int marker, float y)
{
    if (m_fBarEnd == kUnseen || m_fBarStart == kUnseen) return;
    const float x = 0.0f;
    if (Marker* m = GetMarker(marker)) m->image.SetPosition(&x, &y);
}

void SplitTimeBar::MoveMarker(int marker, uint32_t sector, float fraction)
{
    // This also rejects every sector when the count is zero, before the division below.
    if (sector >= m_uiSectors) return;
    const float step = (m_fBarEnd - m_fBarStart) / float(m_uiSectors);
    // Markers move in the negative direction, like the sector offsets. With the end at 450, the
    // start at 0 and three sectors, a step is 150, so halfway through sector 1 gives -(75 + 150) =
    // -225.
    SetMarkerPosition(marker, -(step * fraction + float(sector) * step));
}

// The controller's record ---------------------------------------------------------------

void SplitTimeBar::ResetSectors(uint32_t colour)
{
    for (Sector& s : m_aSectors) s = Sector{0.0f, colour};
    // Only the shown flag is cleared: a bar keeps its recorded name, colour and last place.
    for (Bar& b : m_aRecordBars) b.shown = false;
    ++m_uiResets;
    Reset(colour);
}

void SplitTimeBar::FillSector(int sector, float ratio)
{
    // The record holds sixteen sectors but the movie draws five at most, so a higher sector can be
    // recorded without being drawn.
    if (sector < 0 || sector >= kMaxSectors) return;
    m_aSectors[sector].fill = ratio;
    SetSectorProgress(uint32_t(sector), ratio);
}

void SplitTimeBar::ColourSector(int sector, uint32_t colour)
{
    if (sector < 0 || sector >= kMaxSectors) return;
    m_aSectors[sector].colour = colour;
    m_aSectors[sector].fill = 1.0f;
    CompleteSector(uint32_t(sector), colour);
}

void SplitTimeBar::SetPlayerBar(int bar)
{
    if (bar == m_iPlayerBar) return;
    m_iPlayerBar = bar;
    // The bar-to-marker mapping has just changed, so markers may stand for other bars. The record
    // is left alone, and each bar needs placing, naming and colouring again.
    for (int m = 0; m < kMarkers; ++m) SetMarkerVisible(m, false);
}

// With player index 2 and player bar 0, bar 0 goes to marker 2, bar 1 to marker 0, bar 2 to marker
// 1 and bar 3 to marker 3. Callers may pass a result of -1 straight on, since GetMarker turns it
// into null and the drawing is skipped.
int SplitTimeBar::MarkerOfBar(int bar) const
{
    if (bar < 0) return -1;
    const int player = int(m_uiPlayerIndex);
    if (bar == m_iPlayerBar) return player < kMarkers ? player : -1;
    // The k-th opponent bar goes on the k-th marker the set-up gave an opponent, the one
    // named "MOV_opponent_" and k.
    const int k = bar < m_iPlayerBar ? bar : bar - 1;
    const int marker = k < player ? k : k + 1;
    return marker < kMarkers ? marker : -1;
}

void SplitTimeBar::HideBar(int i)
{
    if (i < 0 || i >= kMaxBars) return;
    m_aRecordBars[i].shown = false;
    SetMarkerVisible(MarkerOfBar(i), false);
}

void SplitTimeBar::PlaceBar(int i, int sector, float ratio)
{
    if (i < 0 || i >= kMaxBars) return;
    m_aRecordBars[i].shown = true;
    m_aRecordBars[i].sector = sector;
    m_aRecordBars[i].ratio = ratio;
    const int marker = MarkerOfBar(i);
    // A negative sector leaves the marker at its previous position but still shows it. Moving
    // comes before showing, so the marker does not appear at its old place first.
    if (sector >= 0) MoveMarker(marker, uint32_t(sector), ratio);
    SetMarkerVisible(marker, true);
}

void SplitTimeBar::SetBarName(int i, const TextLib::TextEntry& name)
{
    if (i < 0 || i >= kMaxBars) return;
    m_aRecordBars[i].name.Assign(name);
    m_aRecordBars[i].named = true;
    SetMarkerText(MarkerOfBar(i), name);
}

void SplitTimeBar::SetBarColour(int i, uint32_t colour)
{
    if (i < 0 || i >= kMaxBars) return;
    m_aRecordBars[i].colour = colour;
    SetMarkerColour(MarkerOfBar(i), colour);
}

} // namespace Widgets::Racing
