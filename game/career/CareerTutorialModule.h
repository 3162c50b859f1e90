// The tutorial over the career record's progress ("CurrentTutorialStep",
// "FiredTutorialDialogs", "IsFirstStepsProgramCompleted", "IsFirstEventCompleted") and the
// database's first steps. It follows the menu states through an observer attached to the
// menu-state publisher it is given.
#pragma once
#include "game/career/ICareerTutorial.h"
#include "game/flow/machine/IQueryDataProvider.h"
#include "fsm/FSMMenuStateEventsObserver.h"
#include "libs/genericlib/Publisher.h"

class IDataQueryModule;

namespace GameData {
class CareerConfig;
}

class CareerTutorialModule : public ICareerTutorial, public IQueryDataProvider {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerTutorialModule;

    // `states` may be null (no menu to follow).
    CareerTutorialModule(GameData::CareerConfig* career, PublisherHelper<FSMMenuStateEventsObserver>* states);
    CareerTutorialModule(const CareerTutorialModule&) = delete;
    CareerTutorialModule& operator=(const CareerTutorialModule&) = delete;
    ~CareerTutorialModule() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    bool IsTutorialActive() const override;
    bool IsBlocking() const override;
    const DB::CareerTutorialStep* AdvanceStep() override;
    bool OnTag(const ZUN::CObjectId& tag) override;
    ZUN::CObjectId GetCurrentStepId() const override;
    ZUN::CObjectId GetMainMenuButtonList() const override;
    bool ShowMainMenuContent() const override;
    bool ShowTeamName() const override;
    ZUN::CObjectId GetShopButtonList() const override;
    ZUN::CObjectId GetPreRaceButtonList() const override;
    ZUN::CObjectId GetGarageButtonList() const override;
    ZUN::CObjectId GetEditCarsButtonList() const override;
    ZUN::CObjectId GetOfficeButtonList() const override;
    const char* GetFsmLabel() const override;
    ZUN::CObjectId GetDialog() const override;
    bool IsCurrentStepShown() const override;
    bool MarkCurrentStepShown() override;
    bool IsFirstTime(const ZUN::CObjectId& trigger) override;
    bool HasCurrentStep() const override;
    bool HasAppliedRespect() const override;
    bool HasQelChampionshipWin() const override;
    void MarkTutorialEnd() override;
    bool IsTutorialOver() const override;
    bool IsShopLiveryColorAvailable() const override;
    void OnStateTransition(const ZUN::CObjectId& from, const ZUN::CObjectId& to) override;
    bool Query(const char* question, std::u16string& answer) const override;
    void RegisterAsQueryProvider() override;
    // Leaves the data-query module it joined (also when the module goes); nothing when it
    // joined none.
    void UnregisterAsQueryProvider();

private:
    class StateMachineObserver final : public FSMMenuStateEventsObserver {
    public:
        explicit StateMachineObserver(CareerTutorialModule& owner) : m_owner(owner) {}
        void OnStateChanged(const char* flow, const char* from, const char* to, const FSMTagArray&,
                            const FSMTagArray&) override;
        void OnStateReturned(const char* flow, const char* from, const char* to, const FSMTagArray&,
                             const FSMTagArray&) override;

    private:
        CareerTutorialModule& m_owner;
    };

    const DB::CareerTutorialStep* CurrentStep() const;

    GameData::CareerConfig* m_pCareer;
    // The data-query module the tutorial joined, kept so that leaving it needs no look-up
    // through a macro controller that may be going already.
    IDataQueryModule* m_pQueries = nullptr;
    StateMachineObserver m_observer{*this};
    SubscriberHelper<FSMMenuStateEventsObserver> m_subscription{&m_observer};
};
