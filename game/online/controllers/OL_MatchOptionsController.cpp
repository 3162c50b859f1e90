/*
 * Edits a private copy of the match's options and writes it to the session's attributes on
 * confirmation. Opening the page or reloading fills the copy from the session, the change events
 * touch the copy alone, and leaving by the back button writes nothing. The session is looked up
 * anew for each read or write, so no pointer to it is kept between events.
 */
#include "game/online/controllers/OL_MatchOptionsController.h"

#include "game/online/controllers/MatchOptions.h"
#include <string_view>

#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace {

// The attribute takes the number in the kind the match already holds it in.
bool SetMatchNumber(ONLINE::OnlineSessionBase& session, std::string_view name, int32_t number, bool notify)
{
    // The type held now decides the type written: with an unsigned value held, 3 goes in as
    // unsigned 3; with any other type held it goes in as a signed integer.
    const ZUN::GVariant& held = session.GetMatchData().GetVariant(name);
    ZUN::GVariant value = ZUN::GVariant::FromInt(number);
    if (held.GetType() == ZUN::GVariant::FromUInt(0).GetType()) value = ZUN::GVariant::FromUInt(uint32_t(number));
    return session.SetMatchAttribute(name, value, notify);
}

} // namespace

ZUN_METADATA_DEFINE(OL_MatchOptionsController, "OL_MatchOptionsController")
{
    using C = OL_MatchOptionsController;
    c.NoInstancer();
    c.Member("Options", &C::m_Options);
}

OL_MatchOptionsController::OL_MatchOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_MatchOptionsController::~OL_MatchOptionsController() = default;

ONLINE::OnlineSessionBase* OL_MatchOptionsController::Session() const
{
    const ONLINE::OnlineManagerBase* manager = m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
    // Null when there is no manager or the manager has no session; callers have to allow for both.
    return manager ? manager->GetSession() : nullptr;
}

void OL_MatchOptionsController::OnActivate() { Reload(); }

// Replaces the page's copy, so choices not yet confirmed are lost.
void OL_MatchOptionsController::Reload() { MatchOptions::ReadFromSession(m_Options, Session()); }

bool OL_MatchOptionsController::WriteToSession()
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session) return false;
    const int32_t mode = m_Options.GameMode;
    // The mode comes from the copy read from the session, and no event here changes it; it decides
    // which counts belong to the match.
    const bool stages = mode == ONLINE::MatchData::kTypeSingleRally || mode == ONLINE::MatchData::kTypeChampionship ||
                        mode == ONLINE::MatchData::kTypeSuperSpecialStage;
    const bool rallies = mode == ONLINE::MatchData::kTypeChampionship;
    // The players hear of the match once, with its last attribute.
    SetMatchNumber(*session, "category", m_Options.CurrentCategory, !stages);
    // Exactly one write carries notify = true. A championship sends category (false), numstages
    // (false), numrallies (true); a single rally sends category (false), numstages (true); a mode
    // without stages sends category (true) alone. A new attribute must keep the true on the last
    // write.
    if (stages) SetMatchNumber(*session, "numstages", m_Options.NumOfStages, !rallies);
    if (rallies) SetMatchNumber(*session, "numrallies", m_Options.NumOfRallies, true);
    return true;
}

void OL_MatchOptionsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    const std::string_view event(name);
    if (event == "RELOAD") {
        // The copy is refilled before the refresh event goes out, so the page reads the new
        // values.
        Reload();
        SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
    } else if (event == "CHANGE_CATEGORY") {
        m_Options.CurrentCategory = value.GetInt();
    } else if (event == "CHANGE_NUM_STAGES") {
        m_Options.NumOfStages = value.GetInt();
    } else if (event == "CHANGE_NUM_RALLIES") {
        m_Options.NumOfRallies = value.GetInt();
    } else if (event == "CONFIRM") {
        // The result is not looked at: the page goes to the lobby even when there was no session
        // to write to.
        WriteToSession();
        FireLabel("GOTO_LOBBY");
    } else if (event == "BACK") {
        // The page's back button (the pad's back presses it) returns to the lobby unchanged.
        FireLabel("BACK");
    }
}
