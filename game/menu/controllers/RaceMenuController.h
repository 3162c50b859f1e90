// The page shown before each stage of an offline event: names the driver whose turn it is,
// describes the coming stage and lets the player start it or leave the event. It is never
// made by itself: the flow makes one of its kinds by class name (single stage, tournament,
// time attack ...). While it lives it is published as "Views.RaceMenuController", where
// the page binds its data ("Views.RaceMenuController/MenuData"). Its owner is the race's
// macro controller; an owner of another class is not kept.
#pragma once
#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class IPlayerChoices;
class IRaceMenuHost;

class RaceMenuController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuControllerType;
    static constexpr const char* kPublishedName = "Views.RaceMenuController";
    static constexpr const char* kRefreshInfoEvent = "REFRESH_INFO";

    RaceMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                       IFSMTransitionHandler* target, CMacroController* owner);
    ~RaceMenuController() override = default;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The record is filled before the page shows.
    void OnActivate() override;
    // "REFRESH_INFO" refills the record and hands it to the page again; "START_POS_LEFT"
    // and "START_POS_RIGHT" choose the lane (0, 1) and fire "DO_START_STAGE";
    // "START_TIME_ATTACK" (see StartTimeAttack); "CONFIRM_LEAVE_RACE" goes on as "BACK"; "BACK" and "CONFIRM_LEAVE_RACE_TO_MAIN" mark how the race is left
    // and fire "LEAVE_RACE_CONFIRMED"; "LEAVE_TO_MAIN_SELECTED" fires "LEAVE_RACE_TO_MAIN";
    // "CAR_SETUP", "REPAIR", "RALLY_OVERVIEW" and "CHAMP_OVERVIEW" are fired as they are (the
    // flow's set-up, service park and the event's overviews).
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The kind's part of a refresh: its ticker line (and, for the kinds, the driver's number
    // and colour).
    virtual void FillTicker() {}
    // The kind's ticker first, then the driver, the stage and the rally of the player's
    // choices; without the choices only the flags are cleared. What cannot be looked up
    // keeps its value.
    void RefreshInfo();
    // 0 for a single player (or no choices), 2 when two or more players take turns.
    int32_t GetMenuKind() const;

    // The race's macro controller that owns the page; null when the owner is of another
    // class or none.
    IRaceMenuHost* GetRaceOwner() const { return m_pRaceOwner; }
    const DataView::RaceMenu& GetMenuData() const { return m_data; }

    ZUN_METADATA_DECLARE(RaceMenuController);

protected:
    IPlayerChoices* GetChoices() const;
    DataView::RaceMenu& MenuData() { return m_data; }
    // The single-player kinds' ticker: the driver's number (0 alone, else the player whose
    // turn it is, from 1), his colour, and the chosen rally's description.
    void FillDriverAndRallyTicker(bool numberOnlyWhenAlone);
    // "START_TIME_ATTACK": an ordinary stage starts at once; on a two-lane stage the player
    // takes the active ghost's lane, else is asked for one ("SELECT_LANE").
    void StartTimeAttack();

private:
    DataView::RaceMenu m_data;
    DataViewFiller m_filler;
    FrontEnd::PublishedNames m_published;
    IRaceMenuHost* m_pRaceOwner = nullptr;
};
