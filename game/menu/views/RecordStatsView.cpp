/*
 * Links two switches, the records controller and a table of rows. OnShow looks up the widgets that
 * the other methods use, so these methods check for null pointers. The switches hold 32-bit folded
 * ids, which are turned back into database entries before a full 64-bit id goes to the controller.
 * Requests go out through Ask, and the answer is read from the page data in ReceiveData, which
 * fills the rows and the scrolling text.
 */
#include "game/menu/views/RecordStatsView.h"

#include <cstdio>
#include <string>

#include "game/dataviews/PTK_TextfieldHashListModel.h"
#include "game/dataviews/RallyRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Switch.h"
#include "libs/widget/TimeGapText.h"
#include "platform/engine/String.h"

namespace {

// A switch value is signed, so the hash is stored by its bits and cast back to unsigned for the
// lookup. Hash 0xFFFFFFFE, for example, is held as -2 and is looked up as 0xFFFFFFFE again.
int32_t FoldOf(const ZUN::CObjectId& id) { return int32_t(id.Hash32()); }

// The page asks for records as it enters too, while the player still holds its events: the
// controller hears the request at once, or the page would open on no stage's records.
void Ask(const Widgets::View& page, const char* name, const ZUN::GVariant& value)
{
    if (Widgets::IActionController* controller = page.GetController()) controller->SendEvent(name, value, ZUN::CObjectId());
}

} // namespace

RecordStatsView::RecordStatsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}

RecordStatsView::~RecordStatsView() { StopObserving(); }

// Clears both pointers after leaving the switches, so a second call does nothing. OnShow and the
// destructor both rely on that.
void RecordStatsView::StopObserving()
{
    if (m_pRallySwitch) m_pRallySwitch->RemoveObserver(this);
    if (m_pStageSwitch) m_pStageSwitch->RemoveObserver(this);
    m_pRallySwitch = m_pStageSwitch = nullptr;
}

void RecordStatsView::OnShow()
{
    View::OnShow();
    Widgets::Widget* table = FindWidget("MOV_table");
    for (int32_t i = 0; i < kRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MOV_row%02d", int(i));
        Row& row = m_aRows[size_t(i)];
        // The row is emptied first, so a widget not found this time leaves a null pointer rather
        // than the one from an earlier showing.
        row = Row();
        // Without "MOV_table" the row is looked for in the whole page. A row that is not found
        // keeps all its pointers null, and ReceiveData passes over it.
        row.row = table ? table->FindChild(name) : FindWidget(name);
        if (!row.row) continue;
        row.number = dynamic_cast<Widgets::Label*>(row.row->FindChild("TXT_num"));
        row.player = dynamic_cast<Widgets::Label*>(row.row->FindChild("TXT_player"));
        row.time = dynamic_cast<Widgets::Label*>(row.row->FindChild("TXT_best_time"));
        row.brand = dynamic_cast<Widgets::Bitmap*>(row.row->FindChild("IMG_carBrand"));
    }
    // The text stays hidden until the "FRM_NAV_EN" label shows it in OnFrameLabel.
    if (Widgets::Label* scrolling = FindScrollingText()) scrolling->SetVisible(false);
    // The old switches are left before the pointers are replaced; afterwards there would be no way
    // to reach them to remove this observer.
    StopObserving();
    m_pRallySwitch = dynamic_cast<Widgets::Switch*>(FindPlugin("RallySwitch"));
    m_pStageSwitch = dynamic_cast<Widgets::Switch*>(FindPlugin("StageSwitch"));
    // Done before the view observes the switches, so setting the first stage here does not come
    // back through OnNotify as a request for records.
    SynchroniseStages();
    if (m_pRallySwitch) m_pRallySwitch->AddObserver(this);
    if (m_pStageSwitch) m_pStageSwitch->AddObserver(this);
}

void RecordStatsView::SynchroniseStages()
{
    // Both switches, a rally known to the database and a list model of the expected type are
    // needed; otherwise the stage switch keeps its list and value.
    if (!m_pRallySwitch || !m_pStageSwitch) return;
    const DB::Rally* rally = DB::FindRallyByHash32(uint32_t(m_pRallySwitch->GetValue()), false);
    auto* stages = dynamic_cast<PTK_TextfieldHashListModel*>(m_pStageSwitch->GetModel());
    if (!rally || !stages) return;
    // The stage switch's list becomes the rally's stages.
    stages->Clear();
    // A stage missing from the database still gets a row, with an empty text. The list therefore
    // keeps the rally's stage count and order, and its key still comes from the rally's own id.
    for (const ZUN::CObjectId& id : rally->m_aStage) {
        const DB::Track* track = DB::FindTrack(id);
        stages->AddRow(track ? track->m_Texts : TextLib::TextEntry(), FoldOf(id));
    }
    // A rally without stages leaves an empty list and the switch's value untouched.
    if (!rally->m_aStage.Empty()) m_pStageSwitch->ChangeValue(FoldOf(rally->m_aStage[0]), true);
}

// Turns the stage switch's folded value back into a track, because the controller is sent the full
// id. If no track has that hash, neither event is sent.
void RecordStatsView::RequestRecords()
{
    if (!m_pStageSwitch) return;
    const DB::Track* track = DB::FindTrackByHash32(uint32_t(m_pStageSwitch->GetValue()), false);
    if (!track) return;
    ZUN::GVariant stage;
    stage.SetObjectId(track->GetId().Get64());
    Ask(*this, "GET_RECORDS", stage);
    Ask(*this, "REFRESH", ZUN::GVariant());
}

int32_t RecordStatsView::OnFrameLabel(const char* label)
{
    // The base handles the label first, and its result is returned whatever is done here.
    const int32_t result = View::OnFrameLabel(label);
    if (label && PlixName::EqualNoCase(label, "FRM_NAV_EN")) {
        RequestRecords();
        if (Widgets::Label* scrolling = FindScrollingText()) scrolling->SetVisible(true);
    }
    return result;
}

void RecordStatsView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // A null source is refused here because a switch that was not found is null too and would
    // compare equal to it below.
    if (event != Widgets::Switch::kValueChangedEvent || !source) return;
    // The switch is converted to IObject before comparing, since a base class part can lie at
    // another address than the whole object.
    if (source == static_cast<IObject*>(m_pRallySwitch)) SynchroniseStages();
    else if (source == static_cast<IObject*>(m_pStageSwitch)) RequestRecords();
}

// Searched afresh at each call and not stored, so callers must expect null. A widget of the right
// name that is not a label gives null as well.
Widgets::Label* RecordStatsView::FindScrollingText() const
{
    for (size_t i = 0; i < GetChildViewCount(); ++i) {
        const View* child = GetChildView(i);
        if (!child || child->GetName() != "NavBarView") continue;
        const Widgets::Plugin* bar = child->FindPlugin("NavBar");
        for (size_t w = 0; bar && w < bar->GetWidgetCount(); ++w) {
            Widgets::Widget* widget = bar->GetWidget(w);
            if (widget && widget->GetId().EqualsName("TXT_scrolling")) return dynamic_cast<Widgets::Label*>(widget);
        }
    }
    return nullptr;
}

void RecordStatsView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    View::BindDataRequesters(context);
    if (!context) return;
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    // The reader returns an untyped address, so this cast holds only while "Controller/Stage"
    // publishes an object id. Null means the path reached nothing.
    const auto* stage = static_cast<const ZUN::CObjectId*>(m_reader.ResolveRegistryPathText("Controller/Stage"));
    const DB::Track* track = stage ? DB::FindTrack(*stage) : nullptr;
    if (!track) return;
    ZUN::GVariant id;
    id.SetObjectId(track->GetId().Get64());
    Ask(*this, "GET_RECORDS", id);
    const DB::Rally* rally = DB::FindRallyOfStage(track->GetId());
    // The records have already been asked for at this point; only the moving of the switches is
    // given up.
    if (!rally || !m_pRallySwitch || !m_pRallySwitch->GetModel()) return;
    // The rally goes before the stage: a rally change reported to OnNotify rebuilds the stage list
    // and selects its first stage, which would undo a stage set earlier.
    m_pRallySwitch->ChangeValue(FoldOf(rally->GetId()), true);
    if (m_pStageSwitch) m_pStageSwitch->ChangeValue(FoldOf(track->GetId()), true);
}

void RecordStatsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    View::ReceiveData(context);
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (!context) return;
    const auto* records = static_cast<const DataView::TrackRecordsList*>(m_reader.ResolveRegistryPathText("Controller/Records"));
    // Without records the rows and the scrolling text keep what they show.
    if (!records) return;
    for (int32_t i = 0; i < kRows; ++i) {
        const Row& row = m_aRows[size_t(i)];
        // With three records, rows 0 to 2 are shown and 3 to 9 hidden. Hidden rows keep their old
        // contents, and records past the tenth are not read.
        const bool shown = size_t(i) < records->Records.Count();
        if (row.row) row.row->SetVisible(shown);
        if (!shown) continue;
        const DataView::TrackRecord& record = records->Records[size_t(i)];
        if (row.number) {
            TextLib::TextEntry number;
            number.SetNumber(record.Position);
            row.number->SetText(number);
        }
        if (row.player) {
            TextLib::TextEntry player;
            player.SetText(std::u16string_view(record.PlayerName));
            row.player->SetText(player);
        }
        if (row.time) {
            TextLib::TextEntry time;
            Widgets::FormatRaceTime(time, record.RecordTime);
            row.time->SetText(time);
        }
        // A record without a logo name leaves the bitmap's texture unchanged.
        if (row.brand && record.CarLogo && record.CarLogo[0]) row.brand->SetTextureByName(record.CarLogo);
    }
    // The race and win counts of the rally and the stage in the nav bar's scrolling text.
    if (Widgets::Label* scrolling = FindScrollingText()) {
        // The text is chosen first, as the named counts below are parameters of it.
        scrolling->SetTextById("SCROLL_BAR_STATS_TIME_RECORDS", 0);
        const struct {
            const char16_t* name;
            int32_t value;
        } counts[] = {{u"RacesInRally", records->RallyRacedTimes},
                      {u"WonInRally", records->RallyNumWon},
                      {u"RacesInStage", records->TrackRacedTimes},
                      {u"WonInStage", records->TrackNumWon}};
        for (const auto& count : counts) {
            // Room for the largest unsigned 32-bit number, 4294967295: ten digits and the
            // terminator.
            char digits[16];
            std::snprintf(digits, sizeof digits, "%u", uint32_t(count.value));
            scrolling->SetTextParameter(count.name, ZUN::Utf8ToUtf16(digits).c_str());
        }
    }
}
