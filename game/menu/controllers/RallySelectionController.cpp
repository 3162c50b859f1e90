/*
 * Builds the list of rallies the player can pick, narrowed to one filter group, and turns page
 * events into a highlighted index or a pick. RefreshList gathers candidate ids, fills a record for
 * each and keeps those whose groups include the current filter; the constructor and the filter
 * message both run it. m_iCurrentRally is an index into that list, and the background surface and
 * the 3D box both check its range before they use it. Pick stores the choice first, then informs a
 * hosted online session, and fires its label last.
 */
#include "game/menu/controllers/RallySelectionController.h"

#include "game/dataviews/BoxRally3dDataView.h"
#include "game/menu/controllers/BoxPageEvents.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/OnlineModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

ZUN_METADATA_DEFINE(RallySelectionController, "RallySelectionController")
{
    c.Member("CurrentRally", &RallySelectionController::m_iCurrentRally);
    c.Member("MenuBarQuery", &RallySelectionController::m_szMenuBarQuery);
    c.Member("DrawingFace", &RallySelectionController::m_iDrawingFace);
    c.Member("InitialFocus", &RallySelectionController::m_iInitialFocus);
    c.Member("CurrentFilter", &RallySelectionController::m_iCurrentFilter);
    c.Member("FilterGroups", &RallySelectionController::m_filterGroups);
}

RallySelectionController::RallySelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    for (const char* filter : kFilters) m_aFilterIds.PushBack(ZUN::CObjectId(filter));
    // The filter has to be set before RefreshList runs, since the list is matched against it; -1
    // would make CurrentFilterId fall back to kNoFilter.
    m_iCurrentFilter = m_aFilterIds.Count() > 0 ? 0 : -1;
    RefreshList();
    m_published.Publish(kListName, &m_rallies);
    if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
        const ZUN::CObjectId chosen = choices->GetRallyKey();
        // An empty key skips the search. A chosen rally that the current filter does not hold is
        // not found either, and the highlight then stays on index 0.
        for (size_t i = 0; !chosen.IsEmpty() && i < m_rallies.Rally.Count(); ++i)
            if (m_rallies.Rally[i].Key.IsEqual(chosen)) {
                m_iCurrentRally = int32_t(i);
                m_iInitialFocus = int32_t(i);
                break;
            }
    }
    // Still -1 means that no earlier choice was found in the list, so the focus starts on the
    // highlighted entry.
    if (m_iInitialFocus < 0) m_iInitialFocus = m_iCurrentRally;
    UpdateBackgroundSurface();
}

ZUN::CObjectId RallySelectionController::CurrentFilterId() const
{
    if (m_iCurrentFilter < 0 || size_t(m_iCurrentFilter) >= m_aFilterIds.Count()) return ZUN::CObjectId(kNoFilter);
    return m_aFilterIds[size_t(m_iCurrentFilter)];
}

void RallySelectionController::RefreshList()
{
    // This return comes before anything is cleared, so without the choices the previous groups and
    // rallies stay as they were.
    if (!FrontEnd::GetModule<IPlayerChoices>(*this)) return;
    m_filterGroups.Group.Clear();
    for (const ZUN::CObjectId& id : m_aFilterIds) {
        const DB::FilterGroup* group = DB::FindFilterGroup(id);
        // An id the database does not know adds no entry, so the groups shown can be fewer than
        // m_aFilterIds, which is what m_iCurrentFilter indexes.
        if (!group) continue;
        DataView::FilterGroup* entry = m_filterGroups.Group.EmplaceBack();
        if (!entry) break;
        entry->Key = group->GetId();
        entry->Name = group->m_Name;
    }
    ZUN::CGrowableArray<ZUN::CObjectId> candidates;
    // The online manager is asked for only when the online module is reachable; otherwise the list
    // comes from the locally available rallies.
    const ONLINE::CXR_OnlineManager* online =
        FrontEnd::GetModule<IOnlineModule>(*this) ? ONLINE::CXR_OnlineManager::GetInstance() : nullptr;
    if (const ONLINE::OnlineSessionBase* session = online ? online->GetSession() : nullptr) {
        const ONLINE::MatchData& match = session->GetMatchData();
        // A match that carries no "dlc" parameter is treated as having the value 0.
        DB::CollectDataContents(candidates, match.IsParameterSet("dlc") ? uint32_t(match.GetInt("dlc")) : 0u);
    } else {
        DB::GetAvailableRallyIds(candidates);
    }
    const ZUN::CObjectId filter = CurrentFilterId();
    m_rallies.Rally.Clear();
    DataView::Rally candidate;
    for (const ZUN::CObjectId& id : candidates) {
        if (!m_filler.FillRally(candidate, id, false, 0)) continue;
        bool held = false;
        // A rally can belong to several groups; the flag gathers the matches so that it is added
        // once at most.
        for (const ZUN::CObjectId& group : candidate.Groups) held = held || group.IsEqual(filter);
        if (held && !m_rallies.Rally.PushBack(candidate)) break;
    }
}

void RallySelectionController::UpdateBackgroundSurface()
{
    // The index comes straight from the page and the list may have become shorter or empty since,
    // so it is checked here before use.
    if (m_iCurrentRally < 0 || size_t(m_iCurrentRally) >= m_rallies.Rally.Count()) return;
    const CTrackGfxZunMng* tracks = CTrackGfxZunMng::GetInstance();
    const CTrackGfxZun* graphics = tracks ? tracks->FindTrackGfx(m_rallies.Rally[size_t(m_iCurrentRally)].Key) : nullptr;
    IResources3dModule* resources = FrontEnd::GetModule<IResources3dModule>(*this);
    if (graphics && resources) resources->SetShowRoomSurface(graphics->m_szId.c_str());
}

void RallySelectionController::OnActivate()
{
    if (auto* box = FrontEnd::ExistingDataView<DataView::BoxRally3dDataView>()) {
        box->ShowInfo.Set(false);
        box->CommitChanges();
    }
}

void RallySelectionController::OnLayerMessage(const LayerMessage& message)
{
    if (!message.message.IsEqual(ZUN::CObjectId("CHANGE_FILTER"))) return;
    // Steps round the ring of filters: with two of them, 0 goes to 1 and 1 back to 0. A negative
    // index is left alone.
    if (m_iCurrentFilter >= 0 && m_aFilterIds.Count() > 0)
        m_iCurrentFilter = int32_t((size_t(m_iCurrentFilter) + 1) % m_aFilterIds.Count());
    RefreshList();
    FrontEnd::RefreshPage(*this);
}

void RallySelectionController::Pick(int32_t index)
{
    // A disabled rally is listed but cannot be picked; such a pick ends here without a label, so
    // the page stays.
    if (index < 0 || size_t(index) >= m_rallies.Rally.Count() || !m_rallies.Rally[size_t(index)].Enabled) return;
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (!choices) return;
    const ZUN::CObjectId& key = m_rallies.Rally[size_t(index)].Key;
    if (!DB::FindRally(key)) return;
    // The choices can refuse the rally. Returning here keeps the session and the flow from hearing
    // of a rally that was not stored.
    if (!choices->SetRally(key)) return;
    // In an online match the host's pick is the match's rally, told to the players and to
    // the online service's listing (a client's session takes none). A single rally's host
    // chooses no more than the rally ("MATCH_RALLY_SELECTED", back to the lobby); another
    // match's host goes on to its stages.
    const ONLINE::CXR_OnlineManager* online =
        FrontEnd::GetModule<IOnlineModule>(*this) ? ONLINE::CXR_OnlineManager::GetInstance() : nullptr;
    ONLINE::OnlineSessionBase* session = online ? online->GetSession() : nullptr;
    if (session && session->IsHost()) {
        // The match attribute carries the 32-bit hash of the key, not the key itself.
        session->SetMatchAttribute("rally", ZUN::GVariant::FromUInt(key.Hash32()), true);
        if (session->GetMatchData().m_iMatchType == ONLINE::MatchData::kTypeSingleRally) {
            FrontEnd::FireLabel(*this, "MATCH_RALLY_SELECTED");
            return;
        }
    }
    FrontEnd::FireLabel(*this, "RALLY_SELECTED");
}

void RallySelectionController::UpdateBox()
{
    auto* box = FrontEnd::ExistingDataView<DataView::BoxRally3dDataView>();
    if (!box || m_iCurrentRally < 0 || size_t(m_iCurrentRally) >= m_rallies.Rally.Count()) return;
    const DataView::Rally& rally = m_rallies.Rally[size_t(m_iCurrentRally)];
    box->Images.Clear();
    // The images are sized to the highlighted rally's backgrounds, so none of a previous rally
    // with more pictures remain.
    box->Images.Resize(rally.Backgrounds.Count());
    for (size_t i = 0; i < rally.Backgrounds.Count(); ++i) box->Images[i].Set(rally.Backgrounds[i]);
    box->CommitChanges();
}

void RallySelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "MenuBarItemSelected")) {
        Pick(value.GetInt());
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // Alternates between 0 and 1, so that each newly highlighted rally goes with the other
        // face than the one before.
        m_iDrawingFace = 1 - m_iDrawingFace;
        // Stored without a range check; the index has to be set before UpdateBackgroundSurface,
        // which reads it.
        m_iCurrentRally = value.GetInt();
        UpdateBackgroundSurface();
        // The page reads the highlighted rally again: its description goes to the nav bar.
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "UPDATE_BOX3D")) {
        UpdateBox();
    } else {
        FrontEnd::HandleBoxPageEvent(*this, name);
    }
    // Runs for each event, also for one that a branch above has already handled.
    FrontEnd::HandleDescriptionRequest(name, value);
}
