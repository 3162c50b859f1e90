// The career's hidden objectives on a career race's HUD: when the player drives into the
// stretch of an objective the stage tracks, its text pops up in "MOV_objective" (played in
// from "FRM_enter"); leaving the stretch plays it out from "FRM_exit". Told by the career's
// stage statistics, which the race's observer steps.
#pragma once
#include "game/gamedata/career/CareerStageStats.h"
#include "libs/genericlib/Publisher.h"

namespace Widgets {
class Label;
class Widget;
}

class CareerHiddenObjectivesController : public GameData::ICareerHiddenObjectiveSubscriber {
public:
    static constexpr const char* kEnterLabel = "FRM_enter";
    static constexpr const char* kExitLabel = "FRM_exit";

    CareerHiddenObjectivesController() : m_link(this) {}
    CareerHiddenObjectivesController(const CareerHiddenObjectivesController&) = delete;
    CareerHiddenObjectivesController& operator=(const CareerHiddenObjectivesController&) = delete;

    // The pop-up and its text (neither owned; null: nothing shows).
    void SetWidgets(Widgets::Widget* popup, Widgets::Label* text)
    {
        m_pPopup = popup;
        m_pText = text;
    }
    // Listens to the stage statistics' notices (null: to none).
    void Subscribe(GameData::CareerStageStats* stats);
    bool IsSubscribed() const { return m_link.GetPublisher() != nullptr; }

    // Only objectives the database knows act.
    void OnHiddenObjectiveEntered(const ZUN::CObjectId& objective) override;
    void OnHiddenObjectiveLeft(const ZUN::CObjectId& objective) override;

    // What the pop-up was told: how many objectives it showed and left, the last one shown.
    int GetShownCount() const { return m_iShown; }
    int GetLeftCount() const { return m_iLeft; }
    const ZUN::CObjectId& GetLastShown() const { return m_lastShown; }

private:
    SubscriberHelper<GameData::ICareerHiddenObjectiveSubscriber> m_link;
    Widgets::Widget* m_pPopup = nullptr;
    Widgets::Label* m_pText = nullptr;
    int m_iShown = 0;
    int m_iLeft = 0;
    ZUN::CObjectId m_lastShown;
};
