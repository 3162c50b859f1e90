// What the office's staff hiring page and the garage's mechanics hiring page share: the
// people the racing team can hire now for the chosen slot on the picture menu bar, the
// focused candidate's record and salary beside the person now in the slot, the team's
// levels as they would be after the contract with an arrow per level, and the contract
// signed once the player has confirmed it. A page's traits name its department, its data
// view and its texts.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/WrappedProperty.h"

template <class Traits>
class CareerMemberManagementPage : public ViewController {
public:
    using PageDataView = typename Traits::PageDataView;
    using Member = typename Traits::Member;
    using Team = typename Traits::Team;
    static constexpr const char* kSlotMember = Traits::kSlotMember;
    static constexpr const char* kContentPage = Traits::kContentPage;
    static constexpr const char* kMenuBarPage = Traits::kMenuBarPage;
    static constexpr const char* kClip = "MOV_garage";
    // Seconds after the page opens (or a step of the bar) before the clip plays.
    static constexpr float kAnimationDelay = 1.0f;

    using ViewController::ViewController;

    // The clip's timer.
    void Update(float dt) override;
    // Needs the office module: the team's levels, the slot's member, the note on the next
    // contracts, the candidates on the menu bar with the cursor on the first new one (else
    // the last), and the page's text in the bottom bar.
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" focuses candidate n (outside the list: nothing); "CONFIRM"
    // (or the bar's own press of the focused candidate) asks "ASK_HIRE" for an empty slot,
    // "ASK_CHANGE" for an occupied one, when the candidate is affordable;
    // "SUBSCRIBE_CONTRACT" (the question's yes) signs once a visit and fires "BACK"; "BACK"
    // fires "BACK"; "EVENT_SWAP" restarts the clip.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    // The slot the hub page chose.
    void ReadInputPackage(DataPackage& package) override;

    // The person's record into the row, the salary into the page and whether the money
    // covers it; false, and nothing changed, without the record.
    bool FillMemberModel(Member& row, const ZUN::CObjectId& member);
    // "freccia_giu" below 0, "freccia_uguale" at 0, "freccia_su" above.
    static void SetDeltaArrow(Widgets::DataView::WrappedProperty<const char*>& arrow, int32_t difference);
    // The team's levels now, kept as the base of the preview.
    void SnapshotTeam(Team& team);
    // The team's levels with the focused candidate in the slot.
    void UpdateHirePreview();
    // The tutorial's step of the page's hire completed when it is the current one.
    bool TriggerFirstHireTutorial();
    void RestartGarageAnimation();

    int32_t GetSelectedSlot() const { return m_iSelectedSlot; }
    bool IsSlotEmpty() const { return m_bSlotEmpty; }
    const std::vector<ZUN::CObjectId>& GetCandidates() const { return m_aCandidates; }
    int32_t GetFocusedCandidate() const { return m_iFocused; }
    bool IsAffordable() const { return m_bAffordable; }
    bool IsContractSigned() const { return m_bSigned; }
    bool IsAnimationPending() const { return m_bAnimationPending; }
    static PageDataView* GetDataView();

private:
    void FocusCandidate(int32_t index);
    void FocusMenuBar();
    void Confirm();
    void Sign();

    int32_t m_iSelectedSlot = -1;
    bool m_bSlotEmpty = true;
    std::vector<ZUN::CObjectId> m_aCandidates;
    int32_t m_iFocused = -1;
    // The team's three skill totals of the department and their sum when the page opened.
    int32_t m_aTeamSkills[3] = {0, 0, 0};
    int32_t m_iTeamOverall = 0;
    bool m_bAffordable = false;
    bool m_bSigned = false;
    bool m_bAnimationPending = true;
    float m_fAnimationTimer = 0.0f;
};
