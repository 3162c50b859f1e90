// The team's cars over the career record's car states and new-upgrade marks. The owned
// cars (outside the championship's "QEL" upgrade table) are kept in a shuffled list drawn
// from one at a time; the shuffle uses the module's own generator, seeded once when the
// module is made (tests set the seed). The show room's car comes from the source the
// page's step names; what the show room was last asked to show is kept for the 3D side.
#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "game/career/ICareerCars.h"
#include "libs/genericlib/GrowableArray.h"

class CVehicleCfg;
namespace GameData {
class CareerConfig;
struct SingleCarState;
} // namespace GameData

class CareerCarsModule : public ICareerCars {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerCarsModule;

    CareerCarsModule();
    void SetCareer(GameData::CareerConfig* career) { m_pCareer = career; }
    void SetRandomSeed(uint32_t seed) { m_random.seed(seed); }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    void SetSelectedCar(const ZUN::CObjectId& car) override { m_selectedCar = car; }
    ZUN::CObjectId GetSelectedCar() const override { return m_selectedCar; }
    int32_t GetUpgradeLevel(const ZUN::CObjectId& car, const ZUN::CObjectId& upgrade) const override;
    bool IsNextUpgradeLevelNew(const ZUN::CObjectId& upgrade, const ZUN::CObjectId& car) const override;
    void ClearUpgradeMark(const ZUN::CObjectId& upgrade, const ZUN::CObjectId& car) override;
    ZUN::CObjectId GetLivery() const override;
    ZUN::CObjectId GetPrimaryColor() const override;
    ZUN::CObjectId GetSecondaryColor() const override;
    ZUN::CObjectId GetThirdColor() const override;
    void SetLivery(const ZUN::CObjectId& id) override;
    void SetPrimaryColor(const ZUN::CObjectId& id) override;
    void SetSecondaryColor(const ZUN::CObjectId& id) override;
    void SetThirdColor(const ZUN::CObjectId& id) override;
    void RaiseUpgradeLevel(const ZUN::CObjectId& car, const ZUN::CObjectId& upgrade) override;
    void SetAllUpgradesToFirstLevel(const ZUN::CObjectId& car) override;
    ZUN::CObjectId DrawNextOwnedCar() override;
    void AddOwnedCar(const ZUN::CObjectId& car) override;
    void SetCarProvider(const ZUN::CObjectId& step) override;
    void ApplyProviderCar() override;
    ZUN::CObjectId GetProviderCar() const override;
    void RebuildOwnedCars() override;
    // Dresses a race's car in the paint of the career car it is: the car its car record
    // names, else the selected car (the career's default paint for a slot never painted).
    // False, and the car untouched, without a career car state for it.
    bool DressRaceCar(CVehicleCfg& car) const;

    const ZUN::CGrowableArray<ZUN::CObjectId>& GetOwnedCars() const { return m_ownedCars; }
    // The car the show room was last asked to show; empty before.
    const ZUN::CObjectId& GetShownCar() const { return m_shownCar; }
    // The track the show room was last put on (its graphics key); empty before.
    const std::string& GetShowRoomTrack() const { return m_showRoomTrack; }

private:
    enum Source : int32_t { kNoSource = -1, kPoolCar = 0, kEventEntry = 1, kSelected = 2 };

    GameData::SingleCarState* FindCarState(const ZUN::CObjectId& car) const;
    GameData::SingleCarState* SelectedState() const { return FindCarState(m_selectedCar); }
    // The highest level of the upgrade for the car's upgrade table; -1 for an unknown
    // career car, with its running index in `index`.
    int32_t MaxLevel(const ZUN::CObjectId& car, const ZUN::CObjectId& upgrade, int32_t& index) const;
    void BuildOwnedCarList();
    void ShuffleOwnedCars();
    ZUN::CObjectId CarOf(Source source) const;
    // The show room goes to the track of the event the player drives next: the first stage
    // of the rally it runs next, a tournament's own track. Nothing without a programme, for
    // a stage of no available rally or a track without graphics.
    void ShowEventTrack();

    GameData::CareerConfig* m_pCareer = nullptr;
    ZUN::CObjectId m_selectedCar;
    ZUN::CGrowableArray<ZUN::CObjectId> m_ownedCars;
    int32_t m_lastDrawn = -1;
    Source m_source = kNoSource;
    ZUN::CObjectId m_lastCarDrawn;
    ZUN::CObjectId m_shownCar;
    std::string m_showRoomTrack;
    std::minstd_rand m_random;
};
