/*
 * Turns the saved header of a slot item into a title and a list of detail rows for the slot
 * selection page. Each converter first checks the item's kind and state through Loaded, then
 * writes the labels and, in the same order, the values. The four rally and championship converters
 * share OpenModeDetails, which settles empty, missing and unknown slots before a value is made. A
 * failed lookup of the rally or stage changes the item's own state, so later calls refuse that
 * item. RegisterSaveHeaderConverters makes the converters available by id.
 */
#include "game/savegame/SaveHeaderObjConverters.h"

#include <string>

#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/savesystem/SaveHeaderTemplates.h"

namespace SaveGame {

using SaveSystem::SelectableObj;
using TextLib::TextEntry;

namespace {

// The item when it is of that kind and was read; null otherwise.
template <typename Item>
Item* Loaded(SelectableObj* item)
{
    // The kind is compared by the descriptor's address, so only an exact match passes; this is
    // what makes the static_cast below valid. The null test has to come first.
    if (!item || item->GetTypeDescriptor() != &Item::kType || item->m_eState != SelectableObj::kStateLoaded)
        return nullptr;
    return static_cast<Item*>(item);
}

// Pads the number to two digits: row 3 with suffix "Title" gives "TextInfo03Title", row 12 with no
// suffix gives "TextInfo12".
ZUN::CObjectId RowId(const char* prefix, int row, const char* suffix)
{
    return ZUN::CObjectId(std::string(prefix) + (row < 10 ? "0" : "") + std::to_string(row) + suffix);
}

// The label rows: numbered "TextInfo01Title" onwards, then the date's label.
void AddLabels(ItemDetailRows& rows, std::initializer_list<const char*> labels)
{
    // Counts from 1 as Values does, so the label "TextInfo02Title" and the value "TextInfo02" form
    // a pair. The order and number of labels must therefore match the values added later.
    int row = 1;
    for (const char* label : labels) rows.emplace_back(RowId("TextInfo", row++, "Title"), TextEntry(label, 0));
    // The date's label carries no number and so does not shift the numbered pairs.
    rows.emplace_back(ZUN::CObjectId("TextInfoDataTitle"), TextEntry("SLOT_SEL_DATE", 0));
}

// The value rows in order: numbered ones, then the date and the time.
class Values {
public:
    // Keeps a reference, so the row list must outlive this object.
    explicit Values(ItemDetailRows& rows) : m_rows(rows) {}
    // Each call takes the next number, so a value left out would move all later ones up to the
    // wrong labels.
    void Add(TextEntry text) { m_rows.emplace_back(RowId("TextInfo", m_next++, ""), std::move(text)); }
    void AddNumber(int32_t value)
    {
        TextEntry text;
        text.SetNumber(value);
        Add(std::move(text));
    }
    void AddText(const char16_t* text, size_t capacity)
    {
        // A name that fills its whole buffer has no terminating zero, so the scan also stops at
        // the capacity; that test comes before the read to keep it within the buffer.
        size_t length = 0;
        while (length < capacity && text[length]) ++length;
        TextEntry entry;
        entry.SetText(std::u16string_view(text, length));
        Add(std::move(entry));
    }
    void AddDateAndTime(const BaseSaveHeader& header)
    {
        m_rows.emplace_back(ZUN::CObjectId("TextInfoData"), IItemUIConverter::MakeDate(header));
        m_rows.emplace_back(ZUN::CObjectId("TextInfoTime"), IItemUIConverter::MakeTime(header));
    }
    // A never-saved slot: every value row of the kind says so.
    void AddEmpty(int numbered)
    {
        // A count of 5 fills "TextInfo01" to "TextInfo05"; it has to equal the number of labels.
        for (int i = 0; i < numbered; ++i) Add(TextEntry("EMPTY_SLOT", 0));
        m_rows.emplace_back(ZUN::CObjectId("TextInfoData"), TextEntry("EMPTY_SLOT", 0));
        m_rows.emplace_back(ZUN::CObjectId("TextInfoTime"), TextEntry("EMPTY_SLOT", 0));
    }

private:
    ItemDetailRows& m_rows;
    // The number of the next value row; it belongs to this object, so one Values must serve a
    // whole set of details.
    int m_next = 1;
};

// Builds a text of the kind "element, index of total". The index is shown as given, so callers
// pass it counted from 1.
TextEntry UtilText(const TextEntry& element, int32_t index, int32_t total)
{
    TextEntry text("SAVE_UTIL_TEXT", 0);
    text.SetParamEntry(u"Element", element);
    text.SetParamInt(u"Index", index);
    text.SetParamInt(u"Total", total);
    return text;
}

// An unknown driver gives an empty text rather than no text, so the row is still added and the
// rows after it keep their numbers.
TextEntry PilotName(const ZUN::CObjectId& id)
{
    const DB::IPilot* pilot = DB::FindPilot(id);
    return pilot ? pilot->GetCompleteName() : TextEntry();
}

// As with the driver, an unknown car leaves an empty row and does not make the slot unusable.
TextEntry CarName(const ZUN::CObjectId& id)
{
    const DB::Vehicle* vehicle = DB::FindVehicle(id);
    return vehicle ? vehicle->m_Texts : TextEntry();
}

// The title: "SAVE_SLOT" with the driver's name when the database knows the driver.
void PilotTitle(TextEntry& title, const ZUN::CObjectId& pilotId)
{
    // The title's name is set before the lookup, so a driver the database lacks still leaves a
    // valid title, only without its parameter.
    title.SetFromName("SAVE_SLOT", 0);
    if (const DB::IPilot* pilot = DB::FindPilot(pilotId)) title.SetParamEntry(u"Index", pilot->GetCompleteName());
}

// Decides between made and missing content only; callers have already ruled out an unusable item.
IItemUIConverter::Code ContentCode(const DLCDependentSaveHeader& header)
{
    return IItemUIConverter::IsContentAvailable(header) ? IItemUIConverter::kMade : IItemUIConverter::kMissingContent;
}

// The rally and the stage a header names (the stage at the place in the high 16 bits of
// `stageIndex`); null, and the item marked corrupted, when the database does not know them.
bool FindRallyAndStage(SelectableObj& item, const ZUN::CObjectId& rallyId, int32_t stageIndex, const DB::Rally*& rally,
                       const DB::Track*& stage)
{
    rally = DB::FindRally(rallyId);
    // The cast comes before the shift so that a negative index does not stay negative: -1 gives
    // place 65535, which the bounds test then turns down.
    const size_t place = uint32_t(stageIndex) >> 16;
    // The rally is tested before its stage list is read, and the place before it is used as an
    // index.
    stage = rally && place < rally->m_aStage.Count() ? DB::FindTrack(rally->m_aStage[place]) : nullptr;
    if (rally && stage) return true;
    // The mark stays on the item: Loaded rejects it from now on, and the selection page treats it
    // as corrupted without asking a converter.
    item.m_eState = SelectableObj::kStateCorrupted;
    return false;
}

// The low 16 bits count from 0. An index of 0x00020003 names the stage at place 2 of the rally and
// is shown as number 4.
int32_t StageNumber(int32_t stageIndex) { return (stageIndex & 0xFFFF) + 1; }

// What the details of a rally or championship slot open with: the labels, then either the empty
// slot's values (kMade, nothing more to add), missing content, an item the database does not
// know (kUnusable), or the rally and stage its values are made from (`Ready`).
struct ModeDetails {
    // The defaults describe the empty slot: kMade with no rally or stage. A caller that finds
    // Ready false returns this code as it is.
    IItemUIConverter::Code code = IItemUIConverter::kMade;
    const DB::Rally* rally = nullptr;
    const DB::Track* stage = nullptr;
    bool Ready() const { return rally && stage; }
};

ModeDetails OpenModeDetails(ItemDetailRows& rows, Values& values, SelectableObj& item,
                            const DLCDependentSaveHeader& h, std::initializer_list<const char*> labels,
                            const ZUN::CObjectId& rallyId, int32_t stageIndex)
{
    // The labels go in before the outcome is known, so missing content or an unknown rally leaves
    // labels without values. The selection page clears the rows unless the code is kMade.
    AddLabels(rows, labels);
    ModeDetails details;
    // An empty slot is settled first, so neither its content nor its rally and stage ids are
    // looked at.
    if (!h.WasSaved()) {
        // Taking the count from the labels keeps the empty values in step with them.
        values.AddEmpty(int(labels.size()));
        return details;
    }
    if (!IItemUIConverter::IsContentAvailable(h)) {
        details.code = IItemUIConverter::kMissingContent;
        return details;
    }
    // Both pointers must be found; if only the rally is, stage stays null and Ready still answers
    // false.
    if (!FindRallyAndStage(item, rallyId, stageIndex, details.rally, details.stage))
        details.code = IItemUIConverter::kUnusable;
    return details;
}

} // namespace

IItemUIConverter::Code CareerSaveHeaderObjConverter::MakeTitle(TextEntry& title, SelectableObj* item)
{
    const auto* career = Loaded<CareerSaveHeaderObj>(item);
    // The title is left untouched here; the page puts its own text in place for this code.
    if (!career) return kUnusable;
    const CareerSaveHeader& h = career->m_header;
    size_t length = 0;
    while (length < CareerSaveHeader::kNameLength && h.m_PlayerName[length]) ++length;
    title.SetFromName("SAVE_SLOT", 0);
    title.SetParamText(u"Index", std::u16string_view(h.m_PlayerName, length));
    return kMade;
}

IItemUIConverter::Code CareerSaveHeaderObjConverter::MakeDetails(ItemDetailRows& rows, SelectableObj* item)
{
    const auto* career = Loaded<CareerSaveHeaderObj>(item);
    if (!career) return kUnusable;
    const CareerSaveHeader& h = career->m_header;
    // Career details need no rally, stage or content check, so they do not go through
    // OpenModeDetails.
    AddLabels(rows, {"SLOT_SEL_PLAYER_NAME", "SLOT_SEL_TEAM_NAME", "SLOT_SEL_CURRENT_COMPLETION", "SLOT_SEL_REPUTATION",
                     "SLOT_SEL_CURRENT_SEASON"});
    Values values(rows);
    if (!h.WasSaved()) {
        // Must equal the number of labels above.
        values.AddEmpty(5);
        return kMade;
    }
    // From here the values follow the order of the five labels: player, team, completion,
    // reputation, season.
    values.AddText(h.m_PlayerName, CareerSaveHeader::kNameLength);
    values.AddText(h.m_TeamName, CareerSaveHeader::kNameLength);
    values.AddNumber(h.m_Completion);
    values.AddNumber(h.m_RepLevel);
    // Seasons count from 0 in the game, from 1 for the player.
    values.AddNumber(h.m_Season + 1);
    values.AddDateAndTime(h);
    return kMade;
}

IItemUIConverter::Code PartyChampSaveHeaderObjConverter::MakeTitle(TextEntry& title, SelectableObj* item)
{
    const auto* champ = Loaded<PartyChampSaveHeaderObj>(item);
    if (!champ) return kUnusable;
    // The title is written even when content is missing; the code tells the caller whether to use
    // it.
    PilotTitle(title, champ->m_header.m_FirstPlayer);
    return ContentCode(champ->m_header);
}

IItemUIConverter::Code PartyChampSaveHeaderObjConverter::MakeDetails(ItemDetailRows& rows, SelectableObj* item)
{
    // Not const, unlike in MakeTitle, because the lookup may mark the item corrupted.
    auto* champ = Loaded<PartyChampSaveHeaderObj>(item);
    if (!champ) return kUnusable;
    const PartyChampSaveHeader& h = champ->m_header;
    Values values(rows);
    const ModeDetails d = OpenModeDetails(rows, values, *champ, h,
                                          {"SLOT_SEL_PLAYERS_NUMBER", "SLOT_SEL_CURRENT_RALLY", "SLOT_SEL_NEXT_STAGE"},
                                          h.m_RallyHash, h.m_iCurrentSStageIndex);
    // Covers three outcomes at once: the empty slot returns kMade with its rows complete, the
    // others their own code. Past this line the rally and stage are not null.
    if (!d.Ready()) return d.code;
    values.AddNumber(h.m_ucNumPlayers);
    // The rally index counts from 0: index 1 of 6 rallies is shown with Index 2 and Total 6.
    values.Add(UtilText(d.rally->m_Name, h.m_iCurrentRallyIndex + 1, h.m_iNumRallies));
    values.Add(UtilText(d.stage->m_Texts, StageNumber(h.m_iCurrentSStageIndex), h.m_iNumStages));
    values.AddDateAndTime(h);
    return kMade;
}

IItemUIConverter::Code PartyRallySaveHeaderObjConverter::MakeTitle(TextEntry& title, SelectableObj* item)
{
    const auto* rally = Loaded<PartyRallySaveHeaderObj>(item);
    if (!rally) return kUnusable;
    PilotTitle(title, rally->m_header.m_PlayerHash);
    return ContentCode(rally->m_header);
}

IItemUIConverter::Code PartyRallySaveHeaderObjConverter::MakeDetails(ItemDetailRows& rows, SelectableObj* item)
{
    auto* party = Loaded<PartyRallySaveHeaderObj>(item);
    if (!party) return kUnusable;
    const PartyRallySaveHeader& h = party->m_header;
    Values values(rows);
    const ModeDetails d = OpenModeDetails(rows, values, *party, h,
                                          {"SLOT_SEL_PLAYERS_NUMBER", "SLOT_SEL_RALLY", "SLOT_SEL_NEXT_STAGE"},
                                          h.m_RallyHash, h.m_iCurrentSStageIndex);
    if (!d.Ready()) return d.code;
    values.AddNumber(h.m_ucNumPlayers);
    // A single rally has no place in a series, so its plain name is enough, without index and
    // total.
    values.Add(d.rally->m_Name);
    // The total here is the number of events, where the championship uses the number of stages.
    values.Add(UtilText(d.stage->m_Texts, StageNumber(h.m_iCurrentSStageIndex), h.m_iNumEvents));
    values.AddDateAndTime(h);
    return kMade;
}

IItemUIConverter::Code SingleChampSaveHeaderObjConverter::MakeTitle(TextEntry& title, SelectableObj* item)
{
    const auto* champ = Loaded<SingleChampSaveHeaderObj>(item);
    if (!champ) return kUnusable;
    PilotTitle(title, champ->m_header.m_PilotHash);
    return ContentCode(champ->m_header);
}

IItemUIConverter::Code SingleChampSaveHeaderObjConverter::MakeDetails(ItemDetailRows& rows, SelectableObj* item)
{
    auto* champ = Loaded<SingleChampSaveHeaderObj>(item);
    if (!champ) return kUnusable;
    const SingleChampSaveHeader& h = champ->m_header;
    Values values(rows);
    const ModeDetails d = OpenModeDetails(rows, values, *champ, h,
                                          {"SLOT_SEL_PLAYER_NAME", "SLOT_SEL_CURRENT_RALLY", "SLOT_SEL_NEXT_STAGE",
                                           "SLOT_SEL_CAR", "SLOT_SEL_CHAMPIONSHIP_POSITION"},
                                          h.m_RallyHash, h.m_iCurrentSStageIndex);
    if (!d.Ready()) return d.code;
    // The five values must stay in the order of the labels: driver, rally, stage, car, position.
    values.Add(PilotName(h.m_PilotHash));
    values.Add(UtilText(d.rally->m_Name, h.m_iCurrentRallyIndex + 1, h.m_iNumRallies));
    values.Add(UtilText(d.stage->m_Texts, StageNumber(h.m_iCurrentSStageIndex), h.m_iNumStages));
    values.Add(CarName(h.m_CarHash));
    // The position is shown as stored, with no 1 added as for the rally index.
    values.AddNumber(h.m_iChampPosition);
    values.AddDateAndTime(h);
    return kMade;
}

IItemUIConverter::Code SRallySaveHeaderObjConverter::MakeTitle(TextEntry& title, SelectableObj* item)
{
    if (!item) return kUnusable;
    // Tested before Loaded, which would turn a corrupted item down without a title. The result is
    // kUnusable all the same, so callers see no difference in the code.
    if (item->m_eState == SelectableObj::kStateCorrupted) {
        title.SetFromName("CORRUPTED_SAVE", 0);
        return kUnusable;
    }
    const auto* rally = Loaded<SRallySaveHeaderObj>(item);
    if (!rally) return kUnusable;
    PilotTitle(title, rally->m_header.m_PilotHash);
    return ContentCode(rally->m_header);
}

IItemUIConverter::Code SRallySaveHeaderObjConverter::MakeDetails(ItemDetailRows& rows, SelectableObj* item)
{
    auto* single = Loaded<SRallySaveHeaderObj>(item);
    if (!single) return kUnusable;
    const SingleRallySaveHeader& h = single->m_header;
    Values values(rows);
    // The event index is packed like the other modes' stage index: place in the high 16 bits,
    // number in the low ones.
    const ModeDetails d = OpenModeDetails(rows, values, *single, h,
                                          {"SLOT_SEL_PLAYER_NAME", "SLOT_SEL_RALLY", "SLOT_SEL_NEXT_STAGE",
                                           "SLOT_SEL_CAR", "SLOT_SEL_RALLY_POSITION"},
                                          h.m_RallyHash, h.m_iCurrentEventIndex);
    if (!d.Ready()) return d.code;
    values.Add(PilotName(h.m_PilotHash));
    values.Add(d.rally->m_Name);
    values.Add(UtilText(d.stage->m_Texts, StageNumber(h.m_iCurrentEventIndex), h.m_iNumEvents));
    values.Add(CarName(h.m_CarHash));
    // Shown as stored, without an offset.
    values.AddNumber(h.m_iRallyPosition);
    values.AddDateAndTime(h);
    return kMade;
}

void RegisterSaveHeaderConverters()
{
    ItemUIConverterRegistry* registry = ItemUIConverterRegistry::GetInstance();
    // Without a registry nothing is registered and the caller is not told.
    if (!registry) return;
    // The selection page creates its converter by this id, so a package has to be registered with
    // the same one as its converterId.
    registry->RegisterCreator(CareerSaveHeaderObjConverter::kId.Get64(), &CareerSaveHeaderObjConverter::Create);
    registry->RegisterCreator(PartyChampSaveHeaderObjConverter::kId.Get64(), &PartyChampSaveHeaderObjConverter::Create);
    registry->RegisterCreator(PartyRallySaveHeaderObjConverter::kId.Get64(), &PartyRallySaveHeaderObjConverter::Create);
    registry->RegisterCreator(SingleChampSaveHeaderObjConverter::kId.Get64(),
                              &SingleChampSaveHeaderObjConverter::Create);
    registry->RegisterCreator(SRallySaveHeaderObjConverter::kId.Get64(), &SRallySaveHeaderObjConverter::Create);
}

} // namespace SaveGame
