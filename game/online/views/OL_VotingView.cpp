/*
 * Shows an online vote as a rolling table of options with a countdown, a preview panel and a
 * winner display. A frame label or an exit raises a start request, which Update sends to the
 * controller; the controller's deliveries then drive the page, and Deliver fills the preview,
 * starts the vote, plays the exit or shows the winner. Moving the selection reports the row to the
 * controller, while pressing a row casts the vote through the session. The flags m_bVoting,
 * m_bWinnerShown and m_bReentry carry the phase between these calls. OnShow looks up the clips the
 * other methods use.
 */
#include "game/online/views/OL_VotingView.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/dataviews/RecordFillers.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/online/controllers/OL_VotingController.h"
#include "game/online/session/OnlineSession.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/onlinelib/OLVotingManager.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

namespace {

// The position in each array is the table's column number, so reordering the names moves the data
// to other widgets.
constexpr const char* kTextColumns[] = {"TXT_name", "TXT_value"};
constexpr const char* kImageColumns[] = {"IMG_check", "IMG_flag"};
// The colour NamedColour falls back to when a name cannot be resolved.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Gives null for a missing parent, a missing child or a child of another type, so callers need a
// single check.
Widgets::Label* LabelIn(Widgets::Widget* parent, const char* name)
{
    return parent ? dynamic_cast<Widgets::Label*>(parent->FindChild(name)) : nullptr;
}

Widgets::Bitmap* ImageIn(Widgets::Widget* parent, const char* name)
{
    return parent ? dynamic_cast<Widgets::Bitmap*>(parent->FindChild(name)) : nullptr;
}

// The slot's picture on the record's list once, for the run's report.
template <typename Slot>
void Remember(std::vector<std::string>& names, const Slot& slot)
{
    // Empty names and names already listed are skipped, so refilling the same preview does not
    // lengthen the list.
    if (!slot.texture.empty() && std::find(names.begin(), names.end(), slot.texture) == names.end())
        names.push_back(slot.texture);
}

} // namespace

// One record shared by all voting pages: its counters add up across them and it outlives each
// page.
OL_VotingView::Record OL_VotingView::s_record;

OL_VotingView::OL_VotingView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent,
                             ONLINE::CXR_OnlineSession* session)
    : OL_BaseView(movie, name, parent), m_pSession(session), m_model(session)
{
    m_rallyAnimator.SetDuration(kPreviewPeriod);
    m_stageAnimator.SetDuration(kPreviewPeriod);
    // The listener reads m_pendingRally when it is called, not when it is set up. If the selection
    // moves several times during an animation, the latest record is the one filled in.
    m_rallyAnimator.SetListener([this] { FillRallyPreview(m_pendingRally); });
    m_oStagePictures.SetOwner(this);
    m_oRallyPictures.SetOwner(this);
    m_stageAnimator.SetListener([this] { FillStagePreview(m_pendingStage); });
}

OL_VotingView::~OL_VotingView()
{
    m_oStagePictures.Release();
    m_oRallyPictures.Release();
    // The roll was given this page as observer in OnShow; the registration is taken back before
    // the members are destroyed.
    m_roll.RemoveObserver(this);
}

// A session given to the constructor wins. Otherwise the manager's current one is looked up at
// each call and not stored, so a changed session is picked up; the result can be null.
ONLINE::CXR_OnlineSession* OL_VotingView::Session() const
{
    if (m_pSession) return m_pSession;
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? dynamic_cast<ONLINE::CXR_OnlineSession*>(manager->GetSession()) : nullptr;
}

uint32_t OL_VotingView::NamedColour(const char* name) const
{
    uint32_t argb = kOpaqueWhite;
    CXR_ZPlayer* player = GetPlayer();
    // A missing player, a null name and a name the dictionary does not hold all give opaque white.
    if (!player || !name || !player->GetColorsDictionary().Find(ZUN::CObjectId(name), &argb)) return kOpaqueWhite;
    return argb;
}

void OL_VotingView::OnShow()
{
    OL_BaseView::OnShow();
    // The table and the roll are set up on the first show, which also keeps the observer and the
    // plugin from being added again. The widget lookups further down run at every show.
    if (!m_bTableBuilt) {
        if (!m_table.IsBuilt() &&
            m_table.Setup(kRows, 0, std::size(kTextColumns), std::size(kImageColumns), 0,
                          PTK_TableRow::kAlternativeLayout, true, kWinnerRowPrefix, kRowPrefix, "MOV_table")) {
            for (uint32_t i = 0; i < std::size(kTextColumns); ++i) m_table.SetItemNameInRows(i, kTextColumns[i]);
            for (uint32_t i = 0; i < std::size(kImageColumns); ++i) m_table.SetImageNameInRows(i, kImageColumns[i]);
            m_table.SetObjectSet(&m_model);
            // Rows the movie placed before they were built bind now.
            if (CXR_ZFlashFile* movie = GetMovie())
                if (CXR_ZDisplayList* list = movie->GetDisplayList()) m_table.BindPlaced(list->GetFirstObject());
        }
        m_roll.SetTable(&m_table);
        m_roll.AddObserver(this);
        AddPlugin(static_cast<CXR_ZPlugin*>(&m_roll));
        m_bTableBuilt = true;
    }
    // Scrolling stays off until StartVoting opens the vote.
    m_roll.SetEnabled(false);
    m_pVote = FindWidget("MOV_vote");
    m_pPreview = FindWidget("MOV_rally_preview");
    m_pWinner = FindWidget("MOV_winner");
    // The sound clip is a child of the winner clip, so it can be looked up only once that clip is
    // found.
    m_pWinSound = m_pWinner ? m_pWinner->FindChild("MOV_win_sound") : nullptr;
    m_pTime = FindWidget("MOV_time");
    m_pTimer = dynamic_cast<Widgets::Label*>(FindWidget("TXT_timer"));
    m_pTitleDetails = dynamic_cast<Widgets::Label*>(FindWidget("TXT_titledetails"));
    Widgets::Widget* track = m_pPreview ? m_pPreview->FindChild("MOV_track0") : nullptr;
    // The pictures of both panels, in the track clip and (when there is one) its twin.
    Widgets::Widget* twin = m_pPreview ? m_pPreview->FindChild("MOV_track1") : nullptr;
    m_oStagePictures.SetImages(kStagePictureSlot, ImageIn(track, "IMG_stage"), ImageIn(twin, "IMG_stage"));
    // IMG_bkg_track1 is also the first rally slot in the loop below: the stage preview and the
    // first rally background share one widget.
    m_oStagePictures.SetImages(kStagePreviewSlot, ImageIn(track, "IMG_bkg_track1"), ImageIn(twin, "IMG_bkg_track1"));
    for (size_t slot = 0; slot < ImageTextureSlots3::kSlots; ++slot) {
        // Slots count from 0 and clip names from 1, so slot 0 is IMG_bkg_track1.
        const std::string name = "IMG_bkg_track" + std::to_string(slot + 1);
        m_oRallyPictures.SetImages(slot, ImageIn(track, name.c_str()), ImageIn(twin, name.c_str()));
    }
    // Both animators drive the same track clip; the kind of vote decides whose pending record gets
    // filled in.
    m_rallyAnimator.SetClip(track);
    m_stageAnimator.SetClip(track);
    m_rallyAnimator.SetMovie(GetMovie());
    m_stageAnimator.SetMovie(GetMovie());
    if (m_pWinner) m_pWinner->SetVisible(false);
    if (m_pTime) m_pTime->SetVisible(false);
    ++s_record.opened;
}

void OL_VotingView::OnDetach()
{
    m_oStagePictures.Release();
    m_oRallyPictures.Release();
    m_roll.SetEnabled(false);
    OL_BaseView::OnDetach();
}

bool OL_VotingView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // Until the table is built, objects go to the base class. Those placed by then are bound in
    // OnShow through BindPlaced.
    if (object && m_table.IsBuilt() && m_table.OnOffer(object)) return true;
    return OL_BaseView::OnObjectEvent(object);
}

void OL_VotingView::OnOnlineFrameLabel(const char* label)
{
    // A null label becomes an empty text, which matches none of the names compared here.
    const std::string_view text = label ? label : "";
    // Asked of the controller from the next frame on: the movie holds its events while it
    // plays its labels.
    if (text == "FRM_NAV_EN") m_bStartRequested = true;
    // The page entered again after its exit segment (the stage vote after the rally vote).
    if (text == "FRM_entrata") m_bReentry = false;
    // After re-entry the winner clip is made visible once more. Clearing the flag lets a later
    // delivery with ShowWinner run the whole winner display again.
    if (text == "FRM_start_end" && m_bReentry && m_bWinnerShown) {
        if (m_pWinner) m_pWinner->SetVisible(true);
        m_bWinnerShown = false;
    }
    m_stageAnimator.OnFrameLabel(label);
    // A super special stage event votes stages only: its rally panel stays as it is.
    const ONLINE::CXR_OnlineSession* session = Session();
    // Without a session the match type is unknown and the rally animator still hears the label.
    if (!session || session->GetMatchData().m_iMatchType != ONLINE::OLVotingManager::kMatchTypeSuperSpecial)
        m_rallyAnimator.OnFrameLabel(label);
}

void OL_VotingView::ResetRowColours()
{
    for (int32_t i = 0; i < kRows; ++i) {
        char name[24];
        // The row number is padded to two digits, so row 3 ends in "03"; OnTransition parses the
        // same form back.
        std::snprintf(name, sizeof name, "%s%02d", kRowPrefix, int(i));
        if (Widgets::Widget* row = FindWidget(name)) row->ResetColorTransform();
    }
}

// Called by Deliver when TriggerVoting is set. It opens input, restarts the countdown, selects the
// first row and clears what the previous winner display left in the flags.
void OL_VotingView::StartVoting(bool rally)
{
    m_bVoting = true;
    m_roll.SetEnabled(true);
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetNavigationEnabled(true);
    if (m_pVote) m_pVote->PlayLabel("FRM_entrata");
    // The length is kept beside the running timer because GetSecondsLeft subtracts the elapsed
    // time from it.
    m_uiTimerSeconds = kVotingSeconds;
    m_voteTimer.StartSeconds(kVotingSeconds);
    m_bTimerShown = true;
    // Moving the selection can notify this page and, through the controller, cause a new delivery;
    // ReceiveData ignores that one while this delivery is still being handled.
    m_roll.SelectRow(0, false, true);
    if (m_pTime) m_pTime->SetVisible(true);
    if (m_pTitleDetails) m_pTitleDetails->SetText(TextLib::TextEntry("OL_VOTING", rally ? 0 : 1));
    // The nav bar says what is voted; without a bar the text goes nowhere and is not kept.
    const TextLib::TextEntry description(rally ? kRallyVoteDescription : kStageVoteDescription, 0);
    if (FrontEnd::ChangeNavBarDescription(description)) {
        m_oShownDescription = description;
        s_record.navBarText = description;
        s_record.navBarKind = rally ? kKindRally : kKindStage;
        s_record.navBarPage = GetName().c_str();
    }
    // A rally has no stage picture: the stage images show for a stage vote only.
    const ImageTextureSlots2::Slot& picture = m_oStagePictures.GetSlot(kStagePictureSlot);
    // Either image can be null when its clip is missing, for example when there is no twin track.
    for (Widgets::Bitmap* image : {picture.image, picture.second})
        if (image) image->SetVisible(!rally);
    // Undoes what ShowWinner left behind from an earlier vote: the player's own check hidden, the
    // winner's row marked.
    if (!rally) {
        m_model.SetShowMyVote(true);
        m_model.SetMarkedRow(-1);
        ResetRowColours();
    }
    if (m_pWinner) m_pWinner->SetVisible(false);
    SetNavButtonState(kNavConfirm, CXR_ZOMultiStateObject::kDefault);
    // Must be cleared here, or Deliver would skip ShowWinner for this vote.
    m_bWinnerShown = false;
    m_iWinner = -1;
    ++s_record.votesShown;
}

// Closes the vote on screen and presents the winning row. Deliver calls it when m_bWinnerShown is
// not set, so repeated deliveries of the same result do not restart the sound.
void OL_VotingView::ShowWinner(int32_t winner)
{
    SetNavButtonState(kNavConfirm, CXR_ZOMultiStateObject::kHidden);
    m_rallyAnimator.Resync();
    m_stageAnimator.Resync();
    // The voting display ends: no navigation, no scrolling, no colours, no check.
    m_bVoting = false;
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetNavigationEnabled(false);
    m_roll.SetEnabled(false);
    ResetRowColours();
    m_model.SetMarkedRow(-1);
    m_model.SetShowMyVote(false);
    m_roll.SetSelectedRow();
    // The table scrolls only when the winning row lies outside the visible window.
    if (!m_roll.IsItemInWindow(winner)) m_roll.SelectRow(winner, true, true);
    m_model.SetMarkedRow(winner);
    // The mark was set in the model, so the table has to read its rows again to show it.
    m_table.Refresh();
    m_uiTimerSeconds = 0;
    // With the flag off, Update leaves the timer label alone and GetSecondsLeft returns 0.
    m_bTimerShown = false;
    if (m_pTime) m_pTime->SetVisible(false);
    if (m_pWinSound) m_pWinSound->PlayLabel("FRM_win_sound");
    if (m_pWinner) m_pWinner->SetVisible(true);
    m_bWinnerShown = true;
    m_iWinner = winner;
    s_record.winnerRow = winner;
}

void OL_VotingView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    // A selection this delivery makes is told to the controller, which delivers again: that
    // one is this one's, already read.
    if (m_bReceiving) return;
    // Held for the whole of Deliver, so a nested call returns at once instead of starting the vote
    // or showing the winner a second time.
    m_bReceiving = true;
    Deliver(context);
    m_bReceiving = false;
}

void OL_VotingView::Deliver(ZUN::CXR_MetadataRegistryContext* context)
{
    OL_BaseView::ReceiveData(context);
    const MetadataQuery page(context);
    MetadataQuery controller;
    page.Select("Controller", controller);
    m_iKind = controller.GetItemInt("VotingSession", 0);
    const bool rally = m_iKind == kKindRally;
    const bool showWinner = controller.GetItemBool("ShowWinner", 0);
    const bool triggerVoting = controller.GetItemBool("TriggerVoting", 0);
    const bool triggerExit = controller.GetItemBool("TriggerExit", 0);
    m_bKm = controller.GetItemBool("IsKm", 0);
    const int32_t currentRally = controller.GetItemInt("CurrentRally", 0);
    const int32_t currentStage = controller.GetItemInt("CurrentStage", 0);
    const int32_t winner = int32_t(controller.GetItemUInt("Winner", 0));
    // The records themselves are the controller's (its registered object).
    const auto* owner = controller.GetCount() > 0 ? static_cast<const OL_VotingController*>(controller.GetItem(0)) : nullptr;
    // Without a controller record there is nothing to preview, and the whole panel is hidden.
    if (m_pPreview) m_pPreview->SetVisible(owner != nullptr);
    // The sign is tested before the cast, because -1 as size_t would be a huge index. An index out
    // of range keeps the pending record and the panel as they were.
    if (owner && rally && currentRally >= 0 && size_t(currentRally) < owner->GetRallies().Rally.Count()) {
        m_pendingRally = owner->GetRallies().Rally[size_t(currentRally)];
        // During an animation the fill is left to the animator's listener, so the panel does not
        // change in mid-movement.
        if (!m_rallyAnimator.IsAnimating()) FillRallyPreview(m_pendingRally);
    } else if (owner && !rally && currentStage >= 0 && size_t(currentStage) < owner->GetStages().Stage.Count()) {
        m_pendingStage = owner->GetStages().Stage[size_t(currentStage)];
        if (!m_stageAnimator.IsAnimating()) FillStagePreview(m_pendingStage);
    }
    if (triggerVoting) {
        StartVoting(rally);
        s_record.kind = m_iKind;
        // The model gives the last index, so a last index of 4 means 5 options.
        s_record.options = m_model.GetLast() + 1;
    }
    if (triggerExit) {
        // The page enters again for the next vote: shown from the next update on.
        m_bReentry = true;
        m_bStartRequested = true;
        if (m_pVote) m_pVote->PlayLabel("FRM_uscita");
        m_rallyAnimator.Resync();
        m_stageAnimator.Resync();
    }
    if (showWinner) {
        // While ShowWinner stays set, later deliveries change nothing here and do not colour the
        // leaders.
        if (!m_bWinnerShown) ShowWinner(winner);
    } else {
        ColourLeaders();
    }
    // Skipped on exit, when the page is leaving this vote's display.
    if (!triggerExit) m_roll.SetSelectedRow();
}

void OL_VotingView::FillStagePreview(const DataView::Stage& stage)
{
    if (!m_pPreview) return;
    if (Widgets::Label* name = LabelIn(m_pPreview, "TXT_name")) name->SetText(stage.Name);
    if (Widgets::Label* title = LabelIn(m_pPreview, "TXT_title_lenght")) {
        // Shown explicitly because FillRallyPreview hides both length lines in the same panel.
        title->SetVisible(true);
        title->SetText(TextLib::TextEntry("LENGTH", 0));
    }
    if (Widgets::Label* length = LabelIn(m_pPreview, "TXT_lenght")) {
        length->SetVisible(true);
        TextLib::TextEntry text("LENGTH_PARAM", 0);
        CXR_ZPlayer* player = GetPlayer();
        // A negative length is raised to 0 before the unsigned cast, which would otherwise turn it
        // into a huge distance. The unit follows the IsKm flag of the last delivery.
        DataView::SetLengthParams(text, uint32_t(std::max(stage.Length, 0)), m_bKm,
                                  player ? &player->GetTextDictionarySet() : nullptr);
        length->SetText(text);
    }
    // Cleared first, so a name without literal text leaves it empty rather than holding the
    // previous stage's name.
    m_previewName.clear();
    if (const char16_t* literal = stage.Name.HasLiteralText() ? stage.Name.GetLiteralText().c_str() : nullptr)
        m_previewName = literal;
    // A stage without pictures passes null to the slot instead of reading past the end of the
    // list.
    m_oStagePictures.Show(kStagePictureSlot, stage.Images.Count() > 0 ? stage.Images[0] : nullptr);
    m_oStagePictures.Show(kStagePreviewSlot, stage.Preview);
    for (size_t slot = 0; slot < ImageTextureSlots2::kSlots; ++slot)
        Remember(s_record.stagePictures, m_oStagePictures.GetSlot(slot));
}

void OL_VotingView::FillRallyPreview(const DataView::Rally& rally)
{
    if (!m_pPreview) return;
    if (Widgets::Label* name = LabelIn(m_pPreview, "TXT_name")) name->SetText(rally.Name);
    // A rally has no single length: the stage lines are hidden.
    for (const char* hidden : {"TXT_title_lenght", "TXT_lenght"})
        if (Widgets::Label* label = LabelIn(m_pPreview, hidden)) label->SetVisible(false);
    for (size_t slot = 0; slot < ImageTextureSlots3::kSlots; ++slot) {
        // Slots beyond the rally's own backgrounds get null: with one background, slot 0 receives
        // it and the others none.
        m_oRallyPictures.Show(slot, slot < rally.Backgrounds.Count() ? rally.Backgrounds[slot] : nullptr);
        Remember(s_record.rallyPictures, m_oRallyPictures.GetSlot(slot));
    }
}

// Colours the visible rows that share the highest count, except the selected one, and returns how
// many lead. With counts 2, 3, 3, 0, the first item 0 and row 1 selected, the highest is 3, rows 1
// and 2 reach it, and only row 2 is coloured, giving 1.
int32_t OL_VotingView::ColourLeaders()
{
    ONLINE::CXR_OnlineSession* session = Session();
    const ONLINE::VotingTask* vote = session ? session->GetCurrentVote() : nullptr;
    if (!vote) return 0;
    const std::vector<uint32_t>& counts = vote->GetCounts();
    // Before the first vote the highest count is 0, and no row counts as leading although all are
    // equal.
    const uint32_t most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    const int32_t current = m_roll.GetSelectedIndex();
    const uint32_t colour = NamedColour(kLeaderColour);
    int32_t coloured = 0;
    for (int32_t i = 0; i < kRows; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "%s%02d", kRowPrefix, int(i));
        Widgets::Widget* row = FindWidget(name);
        // Widgets are numbered within the window and counts by option: row 2 with first item 5 is
        // option 7.
        const int32_t item = i + m_table.GetFirstItem();
        const bool leads = most != 0 && item >= 0 && size_t(item) < counts.size() && counts[size_t(item)] == most &&
                           item != current;
        if (leads) ++coloured;
        // A leading row is counted even when its widget is missing; just the colouring is skipped.
        if (!row) continue;
        if (leads) row->SetColor(colour);
        else row->ResetColorTransform();
    }
    // Keeps the highest number seen so far, not the latest.
    s_record.leadersColoured = std::max(s_record.leadersColoured, coloured);
    return coloured;
}

// Returns true when the session's vote accepted the row. The row is limited to 254 before it
// becomes a byte, so 300 is passed as 254 and does not wrap round to 44.
bool OL_VotingView::CastVote(int32_t row)
{
    ONLINE::CXR_OnlineSession* session = Session();
    if (row < 0 || !session) return false;
    // The vote itself takes the row only while voting is open, from a player allowed to vote,
    // for an option it offers.
    if (!session->GetVotingManager().CastVote(uint8_t(std::min(row, 254)))) return false;
    s_record.castRow = row;
    // After an accepted vote both the row contents and the leader colours may be out of date.
    m_table.Refresh();
    ColourLeaders();
    return true;
}

int32_t OL_VotingView::OnTransition(CXR_ZTransitionSlot& slot)
{
    // The pressed object's own name is preferred; the slot's name serves when there is no object.
    const char* name = slot.object ? slot.object->GetInstanceName() : slot.name;
    int32_t index = -1;
    // Pressed while the page still enters its voting display, a row votes all the same: the
    // players' vote may already be open (it opens on the host's clock, the page enters on this
    // machine's frames), and the session's vote refuses it outside its voting phase.
    if (name && PlixName::StartsWithNoCase(name, kRowPrefix)) {
        // The row pressed: its number in the table, from the window's first item.
        const char* digits = name + std::char_traits<char>::length(kRowPrefix);
        // The tests stop at the first mismatch, so a short name is not read past its end. Suffix
        // "07" with first item 10 gives option 17; any other suffix falls back to the selected
        // row.
        if (digits[0] >= '0' && digits[0] <= '9' && digits[1] >= '0' && digits[1] <= '9' && digits[2] == '\0')
            index = (digits[0] - '0') * 10 + (digits[1] - '0') + m_table.GetFirstItem();
        else
            index = m_roll.GetSelectedIndex();
        // The press is consumed whether or not the vote was accepted, and the base class does not
        // see it.
        CastVote(index);
        return 0;
    }
    return OL_BaseView::OnTransition(slot);
}

void OL_VotingView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The roll's event carries the new row as its argument. It is handled entirely here; other
    // events go on to the base class.
    if (source == static_cast<IObject*>(&m_roll) && event == PTK_RollingTable::kSelectionMovedEvent) {
        ZUN::GVariant row;
        row.SetInt(int32_t(argument));
        SendEventToController("UPDATE_SELECTION", row);
        // Both animators are resynchronised after the controller has been told, by which time its
        // answering delivery may have changed the pending record.
        m_rallyAnimator.Resync();
        m_stageAnimator.Resync();
        if (m_bWinnerShown && m_pWinner) m_pWinner->SetVisible(true);
        if (m_bVoting) ColourLeaders();
        return;
    }
    OL_BaseView::OnNotify(source, event, argument);
}

// With a length of 30 and 12 seconds elapsed the result is 18. Once the elapsed time reaches the
// length it returns 0, which keeps the unsigned subtraction from wrapping.
int32_t OL_VotingView::GetSecondsLeft() const
{
    if (!m_bTimerShown) return 0;
    const uint64_t elapsed = m_voteTimer.GetElapsedSeconds();
    return elapsed >= m_uiTimerSeconds ? 0 : int32_t(m_uiTimerSeconds - elapsed);
}

void OL_VotingView::Update(float dt)
{
    OL_BaseView::Update(dt);
    CXR_ZPlayer* player = GetPlayer();
    // The request waits while the player is holding; with no player it is sent at once.
    if (m_bStartRequested && !(player && player->IsHolding())) {
        // Cleared before the event is sent, so a new request raised by a delivery during the call
        // is kept for the next update.
        m_bStartRequested = false;
        SendEventToController("VOTING_START", ZUN::GVariant());
    }
    if (m_pTimer && m_bTimerShown) {
        TextLib::TextEntry text;
        text.SetNumber(GetSecondsLeft());
        m_pTimer->SetText(text);
    }
    m_rallyAnimator.Update(dt);
    m_stageAnimator.Update(dt);
}
