// What the office's two negotiation pages share: the list of events or sponsors on the
// picture menu bar with the cursor on the first new negotiable one, the focused item's
// detail, the bottom bar's text and confirm, the start of a negotiation in a free office
// slot, and the content's swap clip played a second after the page opens.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerNegotiationList.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

inline constexpr ZUN::TypeDescriptor kCareerOfficeNegotiationControllerType{"CareerOfficeNegotiationController",
                                                                            &ViewController::kType};

class CareerOfficeNegotiationController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficeNegotiationControllerType;
    // Seconds after the page opens (or a swap) before the clip plays.
    static constexpr float kSwapDelay = 1.0f;

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The swap clip's timer.
    void Update(float dt) override;
    // Needs the office and unlockables modules (else the list stays empty): the list, the
    // menu bar, the bottom bar's text, the item at the cursor focused.
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" focuses item n; "MenuBarItemSelected" (and the bottom bar's
    // "CONFIRM" for the focused item) starts its negotiation; "EVENT_SWAP" restarts the
    // clip; "BACK" fires "BACK"; "VIEW_DISPLAYED" gives the list the focus again.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    const std::vector<CareerNegotiationList::Item>& GetItems() const { return m_aItems; }
    int32_t GetFocusedItem() const { return m_iFocused; }
    bool IsSwapPending() const { return m_bSwapPending; }
    void RestartAnimation();
    // When item n is negotiable and a slot is free: its negotiation started, then
    // OnNegotiationStarted. False, nothing started, otherwise.
    bool StartNegotiation(int32_t index);

protected:
    // "Event" or "Sponsor", and the unlockables' kind of its new marks.
    virtual ZUN::CObjectId GetKind() const = 0;
    virtual int32_t GetNewKind() const = 0;
    // "EVENT" or "SPONSOR", as the bottom bar's texts name the page.
    virtual const char* GetTextKind() const = 0;
    virtual const char* GetContentPage() const = 0;
    virtual const char* GetMenuBarPage() const = 0;
    virtual const char* GetClip() const = 0;
    virtual const char* GetStripController() const = 0;
    virtual const char* GetStripScroll() const = 0;
    virtual std::vector<ZUN::CObjectId> GetCandidates() const = 0;
    // The item's picture and balloon on the menu bar.
    virtual const char* GetItemImage(const ZUN::CObjectId& item) const = 0;
    virtual TextLib::TextEntry GetItemBalloon(const ZUN::CObjectId& item) const = 0;
    // The PR the item asks (for the locked text).
    virtual int32_t GetRequiredPR(const ZUN::CObjectId& item) const = 0;
    // The focused item's detail into the page's data view.
    virtual void FillDetail(const CareerNegotiationList::Item& item) = 0;
    // Fires "BACK" unless the page stays.
    virtual void OnNegotiationStarted() = 0;
    // Resource "OFFICE"'s free negotiation slots.
    int32_t GetFreeSlotCount() const;
    TextLib::TextEntry GetDurationText(const ZUN::CObjectId& item) const;
    TextLib::TextEntry GetFreeSlotsText() const;

private:
    void FocusItem(int32_t index);
    void FocusMenuBar();
    TextLib::TextEntry GetBottomText(const CareerNegotiationList::Item& item) const;

    std::vector<CareerNegotiationList::Item> m_aItems;
    int32_t m_iFocused = -1;
    bool m_bSwapPending = true;
    float m_fSwapTimer = 0.0f;
};
