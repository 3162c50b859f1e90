// The pages' drawn texts and their label faults, frame by frame.
#include "game/flow/reports/PageTextsWatch.h"

#include <algorithm>
#include <set>

#include "libs/plixplayer/Player.h"

// The log is switched on in two ways because the movie player may or may not exist yet: the static
// setting is for a player made later, the direct call for one already there.
void PageTextsWatch::Install()
{
    CXR_ZDrawnTextLog::SetRecordingFromStart(true);
    if (CXR_ZPlayer* player = CXR_ZPlayer::GetInstance()) player->GetDrawnTexts().SetRecording(true);
}

void PageTextsWatch::OnFrame()
{
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    if (!player) return;
    // The player may be made after the report's start: its log is turned on when first seen.
    if (!player->GetDrawnTexts().IsRecording()) {
        // The log was off until now, so there is no recorded frame to judge; reading begins with
        // the next call.
        player->GetDrawnTexts().SetRecording(true);
        return;
    }
    Read(player->GetDrawnTexts().GetTexts());
}

// Both kinds of slash end a folder, and the name stops at its first dot, not its last:
// "ui/nav_bar.en.gfx" gives "nav_bar".
std::string PageTextsWatch::PageName(const std::string& movie)
{
    const size_t slash = movie.find_last_of("\\/");
    std::string name = slash == std::string::npos ? movie : movie.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Takes one whole frame at a time: groups its texts by page, gathers the frame's faults, then
// updates how long each has stood. Calling it twice for one frame would count that frame twice.
void PageTextsWatch::Read(const std::vector<Text>& texts)
{
    std::map<std::string, std::vector<Text>> byPage;
    // The map sorts pages by name, so the order in which they were first drawn is kept apart for
    // m_pages.
    std::vector<std::string> order;
    for (const Text& text : texts) {
        const std::string page = PageName(text.movie);
        if (!byPage.count(page)) order.push_back(page);
        byPage[page].push_back(text);
    }
    // Being a set, it holds a fault once even when two texts of the frame give the same wording,
    // so the count below rises by one a frame at the most.
    std::set<std::string> present;
    for (std::string& fault : FindCoveredTexts(texts)) present.insert(std::move(fault));
    for (const std::string& page : order) {
        // The page must be looked up before its texts are stored below, or it would never count as
        // new.
        if (!m_last.count(page)) m_pages.push_back(page);
        for (std::string& fault : FindFaults(page, byPage[page])) present.insert(std::move(fault));
        // The move empties the group, so it has to follow FindFaults. A page missing from this
        // frame keeps the texts of the last frame it drew.
        m_last[page] = std::move(byPage[page]);
    }
    // A fault stands while it is seen frame after frame; one gone starts again from nothing.
    for (auto it = m_standing.begin(); it != m_standing.end();)
        it = present.count(it->first) ? std::next(it) : m_standing.erase(it);
    // Equality makes a standing fault report once, at its tenth frame running. One seen for nine
    // frames and then gone for one starts again at 1. The search of m_faults stops a second entry
    // when a reported fault goes away and later stands again.
    for (const std::string& fault : present)
        if (++m_standing[fault] == kSteadyFrames && std::find(m_faults.begin(), m_faults.end(), fault) == m_faults.end())
            m_faults.push_back(fault);
}

std::vector<std::string> PageTextsWatch::FindFaults(const std::string& page, const std::vector<Text>& texts)
{
    std::vector<std::string> faults;
    // Each button's label: its visible fields' texts in the order drawn.
    std::vector<std::string> buttons;
    std::map<std::string, std::string> labels;
    for (const Text& text : texts) {
        // Texts outside a button have no label to judge, and a zero top byte of the colour marks a
        // field as not visible.
        if (text.button.empty() || (text.colour >> 24) == 0) continue;
        if (!labels.count(text.button)) buttons.push_back(text.button);
        std::string& label = labels[text.button];
        // An empty field is a fault of its own even if the button's other fields have text; it
        // adds nothing to the label.
        if (text.text.empty())
            faults.push_back(page + " " + text.field + " empty");
        else
            label += (label.empty() ? "" : " ") + text.text;
    }
    std::map<std::string, std::string> firstWith; // label -> the first button drawing it
    for (const std::string& button : buttons) {
        const std::string& label = labels[button];
        if (label.empty()) continue;
        // emplace leaves an existing entry alone, so later buttons are compared with the first
        // one. Buttons A, B and C all reading "Yes" give "A and B" and "A and C", but not "B and
        // C".
        auto [it, added] = firstWith.emplace(label, button);
        if (!added) faults.push_back(page + " " + it->second + " and " + button + " both \"" + label + "\"");
    }
    return faults;
}

namespace {

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at 10
// and one starting at 10 are clear of each other.
bool Overlap(const CXR_ZRect& a, const CXR_ZRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

std::vector<std::string> PageTextsWatch::FindCoveredTexts(const std::vector<Text>& texts)
{
    // The button bar's buttons drawn: the boxes of their labels' fields.
    std::vector<CXR_ZRect> bar;
    // The bar's boxes are gathered in a pass of their own, since its texts may come after those of
    // the pages it covers.
    for (const Text& text : texts)
        if (PageName(text.movie) == kButtonBarPage && !text.button.empty() && (text.colour >> 24) != 0)
            bar.push_back(text.fieldBox);
    std::vector<std::string> faults;
    for (const Text& text : texts) {
        if (PageName(text.movie) == kButtonBarPage || text.text.empty() || (text.colour >> 24) == 0 || text.textBox.IsEmpty())
            continue;
        // The page's side is the laid-out text, not its field, so a wide field whose words stay
        // clear of the bar is no fault.
        for (const CXR_ZRect& button : bar)
            if (Overlap(text.textBox, button)) {
                faults.push_back(PageName(text.movie) + " " + text.field + " under the button bar");
                // One fault a text is enough, even when it runs under several buttons.
                break;
            }
    }
    return faults;
}

const std::vector<PageTextsWatch::Text>& PageTextsWatch::GetLastTexts(const std::string& page) const
{
    // Gives the returned reference something lasting to refer to when the page was never drawn.
    static const std::vector<Text> s_none;
    const auto it = m_last.find(page);
    return it == m_last.end() ? s_none : it->second;
}

void PageTextsWatch::Print(std::FILE* out) const
{
    for (const std::string& page : m_pages) {
        std::string line;
        // A field without a name is shown as "-" so that its text still has something in front of
        // it.
        for (const Text& text : GetLastTexts(page))
            line += (line.empty() ? "" : ", ") + (text.field.empty() ? std::string("-") : text.field) + " \"" + text.text + "\"";
        std::fprintf(out, "Qel2 drawn texts %s: %s\n", page.c_str(), line.empty() ? "none" : line.c_str());
    }
    std::string faults;
    for (const std::string& fault : m_faults) faults += (faults.empty() ? "" : "; ") + fault;
    std::fprintf(out, "Qel2 label faults: %s\n", faults.empty() ? "none" : faults.c_str());
}
