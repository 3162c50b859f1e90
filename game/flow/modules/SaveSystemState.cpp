/*
 * Hands a flow's save operations to the save-system module and turns the outcome into a flow
 * label. Operations must be added before entry, because OnEnter queues the list as it stands then.
 * Each update drives the module, which reports back through OnSaveResult. Labels and result names
 * come from one table, and two process-wide strings collect the ended runs of all instances.
 */
#include "game/flow/modules/SaveSystemState.h"

#include "game/flow/modules/OnlineModule.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "game/savegame/ItemSelectionUIView.h"

SaveSystemState::SaveSystemState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner)
{
    // Without an owner the pointer stays null: nothing is then queued or updated, though
    // invitations are still blocked and unblocked.
    m_pSaveSystem = owner ? owner->GetModule<ISaveSystemModule>() : nullptr;
}

void SaveSystemState::AddOperation(const PropertyStringList64& texts)
{
    const size_t n = texts.Count();
    if (n == 0) return;
    Operation op;
    auto id = [&](size_t i) { return ZUN::CObjectId(texts[i].c_str()); };
    if (n == 1) {
        op.second = id(0);
    } else {
        op.first = id(0);
        op.second = id(1);
        // Adding ("A", "x") and then ("B", "y") leaves "A+B"; an operation given by a single text
        // names no package and adds nothing here.
        if (!texts[0].empty()) m_packages += (m_packages.empty() ? "" : "+") + std::string(texts[0].c_str());
        if (n >= 3) op.helper = id(2);
        if (n >= 4) op.fourth = id(3);
    }
    m_operations.PushBack(op);
}

namespace {

struct ResultRow {
    const char* result;
    const char* label;
};
// Results that share a label look the same to the flow: ABORTED, DISABLED and FAILED all fire
// DISABLED_MC. Only the noted name keeps them apart.
const ResultRow kResults[] = {{"SUCCESS", "PROCEED_MC"}, {"ABORTED", "DISABLED_MC"}, {"DISABLED", "DISABLED_MC"},
                              {"DELETED", "BACK_MC"},    {"SKIPPED", "PROCEED_MC"},  {"EMPTY", "EMPTY_MC"},
                              {"BACK", "BACK_MC"},       {"FAILED", "DISABLED_MC"}};

const ResultRow* FindResult(const ZUN::CObjectId& result)
{
    for (const ResultRow& row : kResults)
        if (result.EqualsName(row.result)) return &row;
    return nullptr;
}

// The runs that ended, kept for the program's report; a run past the room is not kept.
constexpr size_t kEndedRunsRoom = 16 * 1024;
std::string g_endedRuns;
std::string g_endedPackageRuns;

void Note(std::string& runs, const std::string& run)
{
    // A run that does not fit is dropped whole, but a shorter one after it may still be added, so
    // a nearly full list can have gaps.
    if (runs.size() + run.size() < kEndedRunsRoom) runs += (runs.empty() ? "" : ", ") + run;
}

} // namespace

const char* SaveSystemState::LabelFor(const ZUN::CObjectId& result)
{
    const ResultRow* row = FindResult(result);
    return row ? row->label : nullptr;
}

const char* SaveSystemState::NameOf(const ZUN::CObjectId& result)
{
    const ResultRow* row = FindResult(result);
    return row ? row->result : nullptr;
}

const std::string& SaveSystemState::GetEndedRuns() { return g_endedRuns; }

void SaveSystemState::NoteEndedRun(const std::string& name, const char* result)
{
    Note(g_endedRuns, name + " " + (result ? result : "OTHER"));
}

const std::string& SaveSystemState::GetEndedPackageRuns() { return g_endedPackageRuns; }

bool SaveSystemState::TakesInput() const
{
    // The cast also gives null for a null module or another implementation of the interface; the
    // state then takes no input.
    const auto* saves = dynamic_cast<const SaveSystemModule*>(m_pSaveSystem);
    const SaveGame::SaveItemSelectionUI* slots = saves ? saves->GetItemSelection() : nullptr;
    if (!slots || slots->GetState() != SaveGame::SaveItemSelectionUI::kStateShown || !slots->IsListReady())
        return false;
    SaveGame::IItemSelectionUIView* view = slots->GetView();
    if (!view || !view->IsReady()) return false;
    // Still filling its rows (the busy mark shown), it ignores presses.
    const auto* page = dynamic_cast<const ItemSelectionUIView*>(view);
    return page && !page->IsBusy();
}

void SaveSystemState::OnEnter()
{
    // Blocking comes before the early return below because OnExit unblocks whether or not there is
    // a save system.
    if (IInviteModule* invite = GameFlow::FindModule<IInviteModule>(*this)) invite->Block();
    // The online game mode holds its error reporting back while the save runs.
    if (IOnlineModule* online = GameFlow::FindModule<IOnlineModule>(*this)) online->Leave();
    if (!m_pSaveSystem) return;
    const ZUN::CObjectId none("");
    for (const Operation& op : m_operations) {
        // The fourth id is passed on only together with a helper id; without a helper it is
        // ignored.
        if (op.helper.IsEmpty()) m_pSaveSystem->Enqueue(op.first, op.second, nullptr, -1, nullptr, none);
        else m_pSaveSystem->EnqueueRegistered(op.first, op.second, op.helper, op.fourth);
    }
    m_pSaveSystem->SetUserValue(m_bGoOnAfterDelete ? 1 : 0);
    m_pSaveSystem->SetListener(this);
}

void SaveSystemState::OnUpdate()
{
    if (m_pSaveSystem) m_pSaveSystem->Update();
}

void SaveSystemState::OnExit()
{
    // The module is reset before invitations are unblocked, so one handled at that point does not
    // meet this state's queue still set up.
    if (m_pSaveSystem) m_pSaveSystem->Reset();
    // A pending invitation is handled now.
    if (IInviteModule* invite = GameFlow::FindModule<IInviteModule>(*this)) invite->Unblock();
    if (IOnlineModule* online = GameFlow::FindModule<IOnlineModule>(*this)) online->Rejoin();
}

void SaveSystemState::OnSaveResult(const ZUN::CObjectId& result)
{
    const char* name = NameOf(result);
    const char* told = name ? name : "OTHER";
    Note(g_endedRuns, std::string(GetName()) + " " + told);
    if (!m_packages.empty()) Note(g_endedPackageRuns, m_packages + " " + told);
    // Both lists are written before this, as firing the label may move the flow on. An unknown
    // result is noted as OTHER but fires nothing.
    if (const char* label = LabelFor(result)) GameFlow::FireLabel(*this, label);
}
