/*
 * Turns the credits XML into a flat, depth-first list of rows and serves the page a moving window
 * of pointers into that list. LoadCredits parses into a local result and hands it over only on
 * success; the constructor keeps its rows and scrolling time, or reports the error. The page's
 * events move m_iFirst, and RebuildRows refills m_displayed from it, so the window has to be
 * rebuilt after a change of the rows, the first row or the line count.
 */
#include "game/menu/controllers/CreditsController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/flow/modules/IMusicGame.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Database.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(CreditsController, "CreditsController")
{
    c.Member("RowsToDisplay", &CreditsController::m_displayed);
    c.Member("RowScrollingTime", &CreditsController::m_fRowScrollingTime);
}

namespace {

bool Named(const CXR_XmlElement& e, std::u16string_view name) { return e.IsElement() && e.GetNameView() == name; }

std::string Narrow(const char16_t* text) { return text ? ZUN::Utf16ToUtf8(text) : std::string(); }

// A texture name: a name of the UI texture manager, never a path.
bool IsTextureName(const std::string& name)
{
    // An empty name is refused too, which also covers a "PictureStart" without an "image", as
    // Narrow turns a null attribute into an empty string. "logo" passes; "ui/logo" and "c:logo" do
    // not.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos;
}

// Reads the file's rows: each "Entry" and, depth first, the entries inside it.
class CreditsReader {
public:
    CreditsReader(std::vector<CreditsRow>& rows, std::string& error) : m_rows(rows), m_error(error) {}

    bool ReadEntry(const CXR_XmlElement& entry, int32_t depth, const std::string& where)
    {
        // Depths 0 to 15 pass. The test comes before the row is added, so it bounds the recursion
        // as well as the list.
        if (depth >= CreditsController::kMaxDepth)
            return Fail(where + ": entries nested deeper than " + std::to_string(CreditsController::kMaxDepth));
        if (m_rows.size() >= CreditsController::kMaxRows)
            return Fail(where + ": more than " + std::to_string(CreditsController::kMaxRows) + " rows");
        const size_t index = m_rows.size();
        m_rows.emplace_back();
        // This reference holds only until a nested entry is read: the recursion appends to the
        // same vector and may move its rows. All uses of it therefore come before the second loop.
        CreditsRow& row = m_rows.back();
        row.Hierarchy = depth;
        // The entry's own text: its text nodes, trimmed.
        std::u16string text;
        for (const CXR_XmlElement* child = entry.GetFirstChild(); child; child = child->GetNextSibling())
            if (child->IsText()) text += child->GetTextView();
        row.SetText(text);
        // The entry's own text wins over its "id". The id is cut to kMaxIdLength before it is used
        // as a text name, and "EMPTY_STRING" stands in when there is none.
        if (!row.Text.HasLiteralText()) {
            std::string id = Narrow(entry.FindAttribute(std::string_view("id")));
            if (id.size() > CreditsRow::kMaxIdLength) id.resize(CreditsRow::kMaxIdLength);
            row.Text.SetFromName(id.empty() ? "EMPTY_STRING" : id.c_str(), 0);
        }
        if (const char16_t* color = entry.FindAttribute(std::string_view("color"))) row.Color = Narrow(color);
        else row.Color.clear(); // the depth's default, once the defaults are read
        size_t nested = 0;
        for (const CXR_XmlElement* child = entry.GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!child->IsElement()) continue;
            if (Named(*child, u"Entry")) {
                if (!ReadEntry(*child, depth + 1, where + " entry " + std::to_string(++nested))) return false;
                continue;
            }
            const bool start = Named(*child, u"PictureStart");
            if (!start && !Named(*child, u"PictureStop")) continue;
            // Looked up again by index, because entries nested ahead of this picture may have
            // reallocated m_rows.
            CreditsRow& owner = m_rows[index];
            if (owner.Actions.size() >= CreditsController::kMaxActions)
                return Fail(where + ": more than " + std::to_string(CreditsController::kMaxActions) + " picture actions");
            CreditsPictureAction action;
            action.kind = start ? CreditsPictureAction::kStart : CreditsPictureAction::kStop;
            action.where = Narrow(child->FindAttribute(std::string_view("where")));
            if (action.where.empty()) return Fail(where + ": a picture action without \"where\"");
            if (start) {
                action.image = Narrow(child->FindAttribute(std::string_view("image")));
                if (!IsTextureName(action.image))
                    return Fail(where + ": \"PictureStart\" \"image\" \"" + action.image +
                                "\" is no texture name (a name of the UI textures, not a path)");
            }
            owner.Actions.push_back(std::move(action));
        }
        return true;
    }

private:
    bool Fail(const std::string& reason)
    {
        m_error = reason;
        return false;
    }

    std::vector<CreditsRow>& m_rows;
    std::string& m_error;
};

} // namespace

bool CreditsController::LoadCredits(const char* path, Credits& o_credits, std::string* o_error)
{
    const std::string file = path ? path : "";
    ScopedXmlDocument document(file.c_str());
    if (!document.IsLoaded() || !document.GetRoot()) {
        if (o_error) {
            *o_error = file + ": cannot be read";
            if (document.GetDocument() && !document.GetDocument()->GetLastError().empty())
                *o_error += " (" + document.GetDocument()->GetLastError() + ")";
        }
        return false;
    }
    Credits credits;
    std::vector<std::string> defaults;
    std::string error;
    CreditsReader reader(credits.rows, error);
    size_t entries = 0;
    for (const CXR_XmlElement* e = document.GetRoot()->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (Named(*e, u"Entry")) {
            if (!reader.ReadEntry(*e, 0, "entry " + std::to_string(++entries))) {
                if (o_error) *o_error = file + ": " + error;
                return false;
            }
        } else if (Named(*e, u"DefaultColorNames")) {
            // Names past kMaxDepth are ignored: a row's depth is at most 15, so none could use
            // them. The list may stand after the entries in the file, since colours are given out
            // once the loop is done.
            for (const CXR_XmlElement* name = e->GetFirstChild(); name; name = name->GetNextSibling())
                if (name->IsElement() && defaults.size() < size_t(kMaxDepth))
                    defaults.push_back(Narrow(std::u16string(name->GetValue()).c_str()));
        } else if (Named(*e, u"ScrollingTimeRow")) {
            const float time = e->GetFloat(1.0f);
            credits.rowScrollingTime = std::isfinite(time) && time > 0.0f ? time : 1.0f;
        }
    }
    // Rows without a colour of their own take their depth's default; deeper than the list,
    // its last.
    for (CreditsRow& row : credits.rows) {
        // With two default names, a row at depth 3 takes index min(3, 1) = 1, the second name. A
        // blank name in the list falls back to kDefaultColor as well.
        if (!row.Color.empty()) continue;
        if (defaults.empty()) row.Color = CreditsRow::kDefaultColor;
        else row.Color = defaults[std::min(size_t(row.Hierarchy), defaults.size() - 1)];
        if (row.Color.empty()) row.Color = CreditsRow::kDefaultColor;
    }
    o_credits = std::move(credits);
    if (o_error) o_error->clear();
    return true;
}

CreditsController::CreditsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    if (IMusicGame* music = FrontEnd::GetModule<IMusicGame>(*this)) music->PlayTrack(kCreditsMusic);
    Credits credits;
    if (LoadCredits(kCreditsFile, credits, &m_loadError)) {
        m_rows = std::move(credits.rows);
        m_fRowScrollingTime = credits.rowScrollingTime;
    } else {
        ReportSink::Send("credits", m_loadError);
    }
    // Published last, when the rows and the scrolling time the page reads are in place.
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

CreditsController::~CreditsController()
{
    m_published.UnpublishAll();
    if (IMusicGame* music = FrontEnd::GetModule<IMusicGame>(*this)) music->PlayTrack(kMenuMusic);
}

void CreditsController::SetRows(std::vector<CreditsRow> rows)
{
    m_rows = std::move(rows);
    RebuildRows();
}

void CreditsController::RebuildRows()
{
    const int32_t count = int32_t(m_rows.size());
    // With 30 rows, a first row of 30 wraps to -10, so the window opens on the ten blank lines of
    // the gap. Without rows it wraps as soon as the first row reaches 0.
    if (m_iFirst >= count) {
        m_iFirst = -kGap;
        // Credits without a row (a file refused or empty) have no pass to watch.
        if (count > 0)
            if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(kWatchedEvent, true);
    }
    // The window holds pointers into m_rows, so it must be refilled whenever that vector is
    // replaced, as SetRows does.
    m_displayed.RowPtr.Clear();
    m_displayed.RowPtr.Reserve(size_t(m_iDisplayed));
    for (int32_t i = 0; i < m_iDisplayed; ++i) {
        // A pass is count + kGap lines long. With 30 rows, c = 45 becomes 5 and shows row 5, while
        // 30 to 39 and negative values stay outside the rows and give a null pointer, a blank
        // line.
        int32_t c = m_iFirst + i;
        if (c < 0 || c >= count)
            while (c >= count + kGap && c > 0) c -= count + kGap;
        m_displayed.RowPtr.PushBack(c >= 0 && c < count ? &m_rows[size_t(c)] : nullptr);
    }
}

void CreditsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "INIT_ROWS_COUNT")) {
        m_iDisplayed = std::clamp(value.GetInt(), 0, kMaxRowsToDisplay);
        // With 25 lines and an initial first row of 0, the window starts at -25: it is blank, and
        // row 0 enters at the bottom on the next step. Both INIT events compute this from the two
        // stored values, so they may come in either order.
        m_iFirst = m_iInitialFirst - m_iDisplayed;
        RebuildRows();
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "INIT_INITIAL_FIRST")) {
        m_iInitialFirst = value.GetInt();
        m_iFirst = m_iInitialFirst - m_iDisplayed;
        RebuildRows();
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "FILL_NEW_ROWS")) {
        m_iFirst += value.GetBool() ? 1 : -1;
        RebuildRows();
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}
