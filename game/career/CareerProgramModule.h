// The season over the career record: the two event slots are its event evolutions, the
// programme its selected race programme and event index, the calendar its current date.
#pragma once
#include "game/career/ICareerProgram.h"
#include "game/flow/modules/ChampionshipStandingsSnapshot.h"

namespace GameData {
class CareerConfig;
class CareerEventEvolution;
class EventContainer;
} // namespace GameData

class CareerProgramModule : public ICareerProgram {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerProgramModule;

    void SetCareer(GameData::CareerConfig* career) { m_pCareer = career; }
    // Null for none.
    void SetListener(ICareerProgramListener* listener) { m_pListener = listener; }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    int32_t StartEvent(const ZUN::CObjectId& event) override;
    int32_t StartNextRace(const ZUN::CObjectId& event) override;
    bool IsEventRunning(const ZUN::CObjectId& event) const override;
    bool IsCurrentContainerOfKind(const ZUN::CObjectId& kind) const override;
    int32_t GetIndexInContainer(const ZUN::CObjectId& kind) const override;
    bool AdvanceToNextEvent() override;
    ZUN::CObjectId GetCurrentEventId() const override;
    ZUN::CObjectId GetSelectedProgram() const override;
    void SelectProgram(const ZUN::CObjectId& program) override;
    void GetNextEvent(ZUN::CObjectId& event, ZUN::CObjectId& race) const override;
    bool GetNextEventDate(GameData::DynamicDate& date) const override;
    bool IsNextEventQel() const override;
    bool IsSeasonOver() const override;
    bool GetPalmaresResult(const ZUN::CObjectId& event, int32_t& position) const override;
    void SetLongRally(bool on) override;
    bool IsLongRally() const override;
    void SetPrimarySponsor(const ZUN::CObjectId& sponsor, bool select) override;
    void SetSecondarySponsor(const ZUN::CObjectId& sponsor, bool select) override;
    ZUN::CObjectId GetPrimarySponsor() const override;
    ZUN::CObjectId GetSecondarySponsor() const override;
    int32_t GetSponsorLevel(const ZUN::CObjectId& sponsor) const override;
    bool IsFirstQelProgram() const override;
    void SetFirstQelProgram(bool first) override;
    int32_t GetSeasonIndex() const override;
    GameData::DynamicDate GetCurrentDate() const override;
    void SetEventEntry(const ZUN::CObjectId& car) override;
    ZUN::CObjectId GetEventEntry() const override;
    int32_t GetLastEventPosition() const override;
    int32_t GetLastChampionshipPosition() const override;
    bool HasStagePositionReward() const override;
    int32_t GetObjectiveCount(const ZUN::CObjectId& level) const override;
    uint32_t GetObjectiveValue(const ZUN::CObjectId& level, int32_t sponsorIndex, int32_t rally,
                               int32_t stage) const override;
    ZUN::CObjectId GetObjectiveId(const ZUN::CObjectId& level, int32_t rally, int32_t stage, int32_t sponsorIndex,
                                  int32_t sponsorLevel) const override;
    bool GetObjectiveRewards(const ZUN::CObjectId& event, const ZUN::CObjectId& eventClass, int32_t sponsorLevel,
                             int32_t& reputation, int32_t& credits) const override;
    void SubscribeToEventEvolution(SubscriberHelper<GameData::ICareerEventEvolutionSubscriber>& helper) override;
    void SetUpInRaceResults(IInRaceResults* results) override;
    const IInRaceResults* GetEndedChampionship(ZUN::CObjectId& event, ZUN::CObjectId& car) const override;
    // Before a championship's end clears its slot: its final standings are copied out of the
    // results module pointed at it, with its event and car, and the module is emptied (the
    // containers it read go back to the pool); the career keeps them packed for its saves.
    // Nothing while the current slot runs no championship.
    void KeepEndedChampionship(IInRaceResults* results);
    // The kept standings dropped, in the career's saves too.
    void ForgetEndedChampionship();
    // A career loaded: the standings its save carried are kept (none when it carried none or
    // they cannot be read back).
    void RestoreEndedChampionship();
    // The kept standings packed within `room` bytes, the most of them that fits (empty when
    // none are kept or nothing fits): what a save whose room is short carries.
    std::vector<uint8_t> PackEndedChampionship(size_t room) const;
    // As many drivers as the championship pages list.
    static constexpr uint32_t kEndedFieldSize = 21;

    // The date of a race (a rally's, or a career tournament's); false for another id.
    static bool GetRaceDate(const ZUN::CObjectId& race, GameData::DynamicDate& date);

private:
    // 1 while the secondary slot runs, else 0 while the primary runs, else -1.
    int32_t CurrentSlot() const;
    // The current slot's chain; null when no event runs.
    GameData::EventContainer* CurrentChain() const;
    // The next race of a running slot (empty ids for a slot whose event record is missing).
    void SlotNextRace(const GameData::CareerEventEvolution& slot, ZUN::CObjectId& event, ZUN::CObjectId& race) const;

    GameData::CareerConfig* m_pCareer = nullptr;
    ICareerProgramListener* m_pListener = nullptr;
    ChampionshipStandingsSnapshot m_endedChampionship;
    ZUN::CObjectId m_endedChampionshipEvent;
    ZUN::CObjectId m_endedChampionshipCar;
};
