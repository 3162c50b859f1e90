/*
 * Joins two sources: the database's fixed career car records and the changeable car states inside
 * the career record given by SetCareer. Until that call the state lookups find nothing, so levels
 * read 0, the selected car's paint reads empty and its setters do nothing. The owned cars form a
 * shuffled list walked by a cursor and refilled when a pass is used up. For the show room,
 * SetCarProvider first chooses where the car comes from; ApplyProviderCar then hands that car, its
 * paint and the next event's track to the 3D resources.
 */
#include "game/career/CareerCarsModule.h"

#include <algorithm>
#include <utility>

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/Resources3dModule.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/gamelib/VehicleCfg.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

// A career car named by its own key or by its car record's.
const DB::CareerVehicle* FindCareerCar(const ZUN::CObjectId& car)
{
    // The car's own key wins if both lookups could match; null means that neither knows the key.
    if (const DB::CareerVehicle* record = DB::FindCareerVehicle(car)) return record;
    return DB::FindCareerVehicleByLinkedId(car);
}

// Compared with a career vehicle's m_oCategory, the same field that MaxLevel uses to pick the
// upgrade limits.
const ZUN::CObjectId kQelUpgradeTable("QEL");

} // namespace

// Seeded from the system's random source, so the draw order differs between runs unless
// SetRandomSeed replaces the seed afterwards.
CareerCarsModule::CareerCarsModule() : m_random(std::random_device{}()) {}

// The method is const for the module only: the state it returns belongs to the career record, and
// the paint and upgrade setters write through this pointer.
GameData::SingleCarState* CareerCarsModule::FindCarState(const ZUN::CObjectId& car) const
{
    if (!m_pCareer || car.IsEmpty()) return nullptr;
    return m_pCareer->m_CareerOffice.FindCarState(car);
}

// 0 stands for three cases alike: no state for the car, no entry for the upgrade, or an entry
// still at level 0.
int32_t CareerCarsModule::GetUpgradeLevel(const ZUN::CObjectId& car, const ZUN::CObjectId& upgrade) const
{
    const GameData::SingleCarState* state = FindCarState(car);
    if (!state) return 0;
    for (const GameData::UpgradeState& entry : state->UpgradeStates.m_aUpgradeState)
        if (entry.m_oUpgradeId.IsEqual(upgrade)) return entry.Level;
    return 0;
}

// `index` is written only when the car is found, so callers start it at 0 and must test the result
// for a negative value before using it. It is taken from the record's own id, so a car named by
// its car record's key gives the same index.
int32_t CareerCarsModule::MaxLevel(const ZUN::CObjectId& car, const ZUN::CObjectId& upgrade, int32_t& index) const
{
    const DB::CareerVehicle* record = FindCareerCar(car);
    if (!record) return -1;
    index = int32_t(DB::GetCareerVehicleIndex(record->GetId()));
    return DB::GetCareerUpgradeMaxLevel(record->m_oCategory, upgrade);
}

// The mark for the next level is stored under the current one. At level 1 of 3 this reads entry 1,
// which speaks for level 2; at level 3 of 3 there is no next level (4 > 3) and the answer is false
// without a look at the table.
bool CareerCarsModule::IsNextUpgradeLevelNew(const ZUN::CObjectId& upgrade, const ZUN::CObjectId& car) const
{
    int32_t index = 0;
    const int32_t max = MaxLevel(car, upgrade, index);
    const int32_t level = GetUpgradeLevel(car, upgrade);
    if (max < 0 || !m_pCareer || level + 1 > max) return false;
    return m_pCareer->NewUpgradeTable.Get(index, upgrade, level);
}

void CareerCarsModule::ClearUpgradeMark(const ZUN::CObjectId& upgrade, const ZUN::CObjectId& car)
{
    int32_t index = 0;
    const int32_t max = MaxLevel(car, upgrade, index);
    const int32_t level = GetUpgradeLevel(car, upgrade);
    // The mark below the current level, as the garage pages expect; nothing at level 0.
    if (max < 0 || !m_pCareer || level + 1 > max || level < 1) return;
    // With the upgrade at level 2 of 3 this clears entry 1, the very one IsNextUpgradeLevelNew
    // read while the upgrade stood at level 1.
    m_pCareer->NewUpgradeTable.Set(index, upgrade, level - 1, false);
}

namespace {

// A car never painted wears the career's default paint.
ZUN::CObjectId PaintOrDefault(const ZUN::CObjectId& worn, ZUN::CObjectId DB::CareerCustomCarData::*standard)
{
    // The member pointer lets one function serve the livery and the three colours. The default is
    // only returned, not written into the car's state, so an unpainted slot follows the settings;
    // without a settings record the result is empty.
    if (!worn.IsEmpty()) return worn;
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    return settings ? settings->m_DefaultCustomCarData.*standard : ZUN::CObjectId();
}

// The paint a career car wears as the car requests take it: the livery, the colours as
// 0xAARRGGBB (the career's default paint for a slot never painted; opaque white for a colour
// the database does not know) and as many of them as the livery shows (one for a livery the
// database does not know).
void WornPaint(const GameData::CareerCarCustomization& look, ResourceManagement::CrewLiveryInfo& out)
{
    // The livery is resolved before the colours because the colour count depends on it, also when
    // it is the default one.
    out.m_liveryId = PaintOrDefault(look.Livery, &DB::CareerCustomCarData::m_oLivery);
    const DB::CareerLivery* livery = DB::FindCareerLivery(out.m_liveryId);
    // Kept within 0 to 3 because three colour slots are filled below: a record asking for 5 paints
    // gives 3, and a negative number gives 0.
    out.m_iColorCount = std::clamp(livery ? livery->m_iNumberOfPaints : 1, 0, 3);
    const std::pair<const ZUN::CObjectId*, ZUN::CObjectId DB::CareerCustomCarData::*> slots[3] = {
        {&look.PrimaryColor, &DB::CareerCustomCarData::m_oPrimaryColor},
        {&look.SecondaryColor, &DB::CareerCustomCarData::m_oSecondaryColor},
        {&look.ThirdColor, &DB::CareerCustomCarData::m_oThirdColor}};
    // All three slots are written even when the livery shows fewer, so that no colour from an
    // earlier paint stays behind in `out`.
    for (size_t i = 0; i < 3; ++i) {
        const DB::CareerColor* c = DB::FindCareerColor(PaintOrDefault(*slots[i].first, slots[i].second));
        // Each channel is cut to its low eight bits so that it cannot spill into its neighbour.
        // For example A 255, R 16, G 32, B 48 packs to 0xFF102030.
        out.m_colors[i] = c ? (uint32_t(c->m_iA & 0xFF) << 24) | (uint32_t(c->m_iR & 0xFF) << 16) |
                                  (uint32_t(c->m_iG & 0xFF) << 8) | uint32_t(c->m_iB & 0xFF)
                            : 0xFFFFFFFFu;
    }
}

} // namespace

bool CareerCarsModule::DressRaceCar(CVehicleCfg& car) const
{
    const DB::CareerVehicle* record = FindCareerCar(car.Vehicle);
    // The state is looked up by the career key, because the race may have named the car by its car
    // record's key.
    const GameData::SingleCarState* state = record ? FindCarState(record->GetId()) : nullptr;
    // Reached both for a car that is no career car and for a career car without a state: either
    // one then wears the selected car's paint.
    if (!state) state = SelectedState();
    if (!state) return false;
    WornPaint(state->CustomizationStates, car.Customization.m_crewLivery);
    return true;
}

// This and the three colour getters below read the selected car. An empty answer therefore means
// no state for that car or no default in the database, while a slot never painted answers with the
// default.
ZUN::CObjectId CareerCarsModule::GetLivery() const
{
    const GameData::SingleCarState* state = SelectedState();
    return state ? PaintOrDefault(state->CustomizationStates.Livery, &DB::CareerCustomCarData::m_oLivery) : ZUN::CObjectId();
}

ZUN::CObjectId CareerCarsModule::GetPrimaryColor() const
{
    const GameData::SingleCarState* state = SelectedState();
    return state ? PaintOrDefault(state->CustomizationStates.PrimaryColor, &DB::CareerCustomCarData::m_oPrimaryColor) : ZUN::CObjectId();
}

ZUN::CObjectId CareerCarsModule::GetSecondaryColor() const
{
    const GameData::SingleCarState* state = SelectedState();
    return state ? PaintOrDefault(state->CustomizationStates.SecondaryColor, &DB::CareerCustomCarData::m_oSecondaryColor) : ZUN::CObjectId();
}

ZUN::CObjectId CareerCarsModule::GetThirdColor() const
{
    const GameData::SingleCarState* state = SelectedState();
    return state ? PaintOrDefault(state->CustomizationStates.ThirdColor, &DB::CareerCustomCarData::m_oThirdColor) : ZUN::CObjectId();
}

// The id is stored unchecked, and an empty one puts the slot back to the career's default. The
// setters here change the record only; it is ApplyProviderCar that hands the paint to the 3D
// scene.
void CareerCarsModule::SetLivery(const ZUN::CObjectId& id)
{
    if (GameData::SingleCarState* state = SelectedState()) state->CustomizationStates.Livery = id;
}

void CareerCarsModule::SetPrimaryColor(const ZUN::CObjectId& id)
{
    if (GameData::SingleCarState* state = SelectedState()) state->CustomizationStates.PrimaryColor = id;
}

void CareerCarsModule::SetSecondaryColor(const ZUN::CObjectId& id)
{
    if (GameData::SingleCarState* state = SelectedState()) state->CustomizationStates.SecondaryColor = id;
}

void CareerCarsModule::SetThirdColor(const ZUN::CObjectId& id)
{
    if (GameData::SingleCarState* state = SelectedState()) state->CustomizationStates.ThirdColor = id;
}

// Moves an existing entry up by one and stops at the limit: with a limit of 3, level 2 becomes 3
// and level 3 stays. A car without an entry for the upgrade gets none added.
void CareerCarsModule::RaiseUpgradeLevel(const ZUN::CObjectId& car, const ZUN::CObjectId& upgrade)
{
    int32_t index = 0;
    const int32_t max = MaxLevel(car, upgrade, index);
    GameData::SingleCarState* state = FindCarState(car);
    if (max < 0 || !state) return;
    for (GameData::UpgradeState& entry : state->UpgradeStates.m_aUpgradeState)
        if (entry.m_oUpgradeId.IsEqual(upgrade) && entry.Level < max) ++entry.Level;
}

// Writes 1 whatever the level was, so a higher level is lowered too.
void CareerCarsModule::SetAllUpgradesToFirstLevel(const ZUN::CObjectId& car)
{
    GameData::SingleCarState* state = FindCarState(car);
    if (!state) return;
    // The loop is bounded by the database's upgrade count as well as by the state's array; entries
    // past that count keep their level.
    const size_t upgrades = DB::GetCareerUpgradeCount();
    for (size_t i = 0; i < state->UpgradeStates.m_aUpgradeState.Count() && i < upgrades; ++i)
        state->UpgradeStates.m_aUpgradeState[i].Level = 1;
}

void CareerCarsModule::BuildOwnedCarList()
{
    // The cursor is reset together with the list and before the early return, so it cannot point
    // past a list that stays empty.
    m_lastDrawn = -1;
    m_ownedCars.Clear();
    const ICareerBuyableItemsModule* buyable =
        GetHandler() ? GetHandler()->GetModule<ICareerBuyableItemsModule>() : nullptr;
    if (!buyable) return;
    for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i) {
        const DB::CareerVehicle* record = DB::GetCareerVehicle(i);
        if (!record || record->m_oCategory.IsEqual(kQelUpgradeTable)) continue;
        // The purchase is looked up by the career key but the list stores the car record's key,
        // which is the form the show room and the category lookup take.
        if (buyable->IsBought(ICareerBuyableItemsModule::kCar, record->GetId())) m_ownedCars.PushBack(record->m_oVehicleKey);
    }
}

// Swaps each position with a random one. With an empty list the loop does not run, so the
// remainder by `n` is never taken with zero.
void CareerCarsModule::ShuffleOwnedCars()
{
    const size_t n = m_ownedCars.Count();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = size_t(m_random()) % n;
        std::swap(m_ownedCars[i], m_ownedCars[j]);
    }
    // The old position means nothing in the new order. The next draw starts at index 0, so cars
    // drawn before the shuffle can come up again.
    m_lastDrawn = -1;
}

void CareerCarsModule::RebuildOwnedCars()
{
    BuildOwnedCarList();
    ShuffleOwnedCars();
}

ZUN::CObjectId CareerCarsModule::DrawNextOwnedCar()
{
    // A used-up pass starts a new one. With three cars and the cursor at 2, 3 >= 3 triggers the
    // rebuild. The addition is done before the cast, so the starting value -1 becomes 0 and does
    // not wrap.
    if (size_t(m_lastDrawn + 1) >= m_ownedCars.Count()) RebuildOwnedCars();
    // Tested again because the rebuild may have found no owned car. m_lastCarDrawn is left alone
    // then, so the pool source goes on showing the car drawn last.
    if (size_t(m_lastDrawn + 1) >= m_ownedCars.Count()) return ZUN::CObjectId();
    ++m_lastDrawn;
    m_lastCarDrawn = m_ownedCars[size_t(m_lastDrawn)];
    return m_lastCarDrawn;
}

void CareerCarsModule::AddOwnedCar(const ZUN::CObjectId& car)
{
    // The list holds the cars' records, as the rebuild fills it.
    const DB::CareerVehicle* record = DB::FindCareerVehicle(car);
    // A key the database does not know is listed as it stands. There is no check for duplicates: a
    // car added twice can be drawn twice in one pass.
    m_ownedCars.PushBack(record ? record->m_oVehicleKey : car);
    ShuffleOwnedCars();
}

// The default branch serves kEventEntry, but kNoSource would land there too; GetProviderCar tests
// for it first, and SetCarProvider calls this only after a step has set a source.
ZUN::CObjectId CareerCarsModule::CarOf(Source source) const
{
    switch (source) {
    case kPoolCar: return m_lastCarDrawn;
    case kSelected: return m_selectedCar;
    // The car the running event is entered with (a career vehicle, shown as its vehicle);
    // none without the programme module.
    default: {
        const ICareerProgram* program = GetHandler() ? GetHandler()->GetModule<ICareerProgram>() : nullptr;
        if (!program) return ZUN::CObjectId();
        const ZUN::CObjectId entry = program->GetEventEntry();
        const DB::CareerVehicle* record = DB::FindCareerVehicle(entry);
        return record ? record->m_oVehicleKey : entry;
    }
    }
}

void CareerCarsModule::SetCarProvider(const ZUN::CObjectId& step)
{
    // A step that is none of the three leaves the earlier source in force, because the function
    // returns before storing anything.
    Source source = kNoSource;
    if (step.IsEqual(GameData::CareerIds::kMainMenuStep))
        source = kPoolCar;
    else if (step.IsEqual(GameData::CareerIds::kPreRaceStep))
        source = kEventEntry;
    else if (step.IsEqual(GameData::CareerIds::kGarageStep))
        source = kSelected;
    else
        return;
    // The category choice follows the car only when the source changes. Entering the same step
    // again leaves the category the player has chosen since.
    if (source != m_source) {
        const DB::Vehicle* vehicle = DB::FindVehicle(CarOf(source));
        ICareerState* state = GetHandler() ? GetHandler()->GetModule<ICareerState>() : nullptr;
        if (vehicle && state && DB::FindCategory(vehicle->m_oCategory)) state->SetCategoryChoice(vehicle->m_oCategory);
    }
    m_source = source;
}

ZUN::CObjectId CareerCarsModule::GetProviderCar() const { return m_source == kNoSource ? ZUN::CObjectId() : CarOf(m_source); }

void CareerCarsModule::ApplyProviderCar()
{
    const ZUN::CObjectId car = GetProviderCar();
    IResources3dModule* resources = GetHandler() ? GetHandler()->GetModule<IResources3dModule>() : nullptr;
    // The player's car is asked for in the paint it wears: the shown car's (named by its
    // career key or by its car record's), or the one the paint pages dress while none is.
    const DB::CareerVehicle* record = car.IsEmpty() ? nullptr : FindCareerCar(car);
    // A car that has no career record or no state gives null here, and its paint is then left
    // alone; the selected car stands in only when there is no car to show at all.
    const GameData::SingleCarState* state = record ? FindCarState(record->GetId()) : car.IsEmpty() ? SelectedState() : nullptr;
    if (auto* scene = dynamic_cast<Resources3dModule*>(resources); scene && state) {
        ResourceManagement::VehicleCustomization custom;
        // Starts from what the scene shows now, so that only the crew livery is replaced and the
        // rest of the customization is kept.
        if (const ResourceManagement::VehicleCustomization* shown = scene->GetPlayerCustomization()) custom = *shown;
        WornPaint(state->CustomizationStates, custom.m_crewLivery);
        scene->SetPlayerCustomization(custom);
    }
    // Without a car the paint above has still been applied, which is what the paint pages need;
    // the cars, the remembered car and the track stay as they were.
    if (car.IsEmpty()) return;
    m_shownCar = car;
    // The menus' scene shows the player's own driver with that car.
    if (resources) {
        // Parallel lists with one entry per car shown, so all three must have the same length; the
        // empty id fills the third.
        ZUN::CGrowableArray<ZUN::CObjectId> drivers, vehicles, extras;
        drivers.PushBack(ZUN::CObjectId("CUSTOM_DRIVER"));
        vehicles.PushBack(car);
        extras.PushBack(ZUN::CObjectId());
        resources->SetMenuCars(0, drivers, vehicles, extras);
    }
    ShowEventTrack();
}

void CareerCarsModule::ShowEventTrack()
{
    CMacroController* handler = GetHandler();
    const ICareerProgram* program = handler ? handler->GetModule<ICareerProgram>() : nullptr;
    if (!program) return;
    ZUN::CObjectId eventId, raceId;
    program->GetNextEvent(eventId, raceId);
    // Both ids must be set: an event without a race to run leaves the show room where it is.
    const DB::CareerEvent* event = eventId.IsEmpty() || raceId.IsEmpty() ? nullptr : DB::FindCareerEvent(eventId);
    if (!event) return;
    ZUN::CObjectId stage;
    if (event->m_oType.IsEqual(DB::kRallyId) || event->m_oType.IsEqual(DB::kChampionshipId)) {
        // For a rally or a championship the race id is a rally key, so a championship shows the
        // rally that comes next and not its first one.
        const DB::Rally* rally = DB::FindRally(raceId);
        if (rally && !rally->m_aStage.Empty()) stage = rally->m_aStage[0];
    } else if (event->m_oType.IsEqual(DB::kTournamentId)) {
        if (const DB::CareerTournament* tournament = DB::FindCareerTournament(event->m_oTournamentId))
            stage = tournament->m_oTrack;
    }
    if (stage.IsEmpty() || !DB::FindRallyOfStage(stage)) return;
    const CTrackGfxZun* graphics = CTrackGfxZunMng::GetInstance()->FindTrackGfx(stage);
    if (!graphics) return;
    // Copied into the member before it is passed on, so the pointer given to the resources stays
    // valid until the next track is set. The name is remembered even without a resources module.
    m_showRoomTrack = graphics->m_szId.c_str();
    if (IResources3dModule* resources = handler->GetModule<IResources3dModule>())
        resources->SetShowRoomSurface(m_showRoomTrack.c_str());
}
