/*
 * Reads a stage's call points and curve icons from XML and turns the car's progress into notices.
 * The constructor loads the file, takes its place at the car and registers the object by name;
 * after that each frame reads the car's state and steps. A step finds the point whose stretch of
 * road holds the car and calls it once, which either offers a notice to the one-place slot or, for
 * a "TIME" point, drives the split-time or race controller directly. Reset and step both rely on
 * the points standing in ascending distance.
 */
#include "game/codriver/CodriverPacenotesController.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/codriver/CodriverRaceController.h"
#include "game/codriver/CodriverSplitTimeController.h"
#include "game/codriver/PacenoteTiming.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/RaceDistanceOverride.h"
#include "libs/gamelib/RaceStandings.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(CXR_PaceNoteIcon, "CXR_PaceNoteIcon")
{
    c.Member("PaceNoteType", &CXR_PaceNoteIcon::PaceNoteType);
    c.Member("Distance", &CXR_PaceNoteIcon::Distance);
}

ZUN_METADATA_DEFINE(CodriverPacenotesController::AudioPacenoteDescriptor,
                    "CodriverPacenotesController::AudioPacenoteDescriptor")
{
    using D = CodriverPacenotesController::AudioPacenoteDescriptor;
    c.Member("Distance", &D::Distance);
    c.Member("NumOfNotes", &D::NumOfNotes);
    // Notes 6 and 7 are kept but not shown.
    c.Member("Notes0", &D::Notes0);
    c.Member("Notes1", &D::Notes1);
    c.Member("Notes2", &D::Notes2);
    c.Member("Notes3", &D::Notes3);
    c.Member("Notes4", &D::Notes4);
    c.Member("Notes5", &D::Notes5);
}

namespace {
using NoteWord = char[CodriverPacenotesController::kMaxWord + 1];
// Lets Note(i) index eight separately named arrays, which the metadata needs as single members.
// The order here is the note order, and an index above 7 would read past the table.
constexpr NoteWord CodriverPacenotesController::AudioPacenoteDescriptor::*kNoteWords[] = {
    &CodriverPacenotesController::AudioPacenoteDescriptor::Notes0, &CodriverPacenotesController::AudioPacenoteDescriptor::Notes1,
    &CodriverPacenotesController::AudioPacenoteDescriptor::Notes2, &CodriverPacenotesController::AudioPacenoteDescriptor::Notes3,
    &CodriverPacenotesController::AudioPacenoteDescriptor::Notes4, &CodriverPacenotesController::AudioPacenoteDescriptor::Notes5,
    &CodriverPacenotesController::AudioPacenoteDescriptor::Notes6, &CodriverPacenotesController::AudioPacenoteDescriptor::Notes7};
} // namespace

char* CodriverPacenotesController::AudioPacenoteDescriptor::Note(size_t i) { return this->*kNoteWords[i]; }
const char* CodriverPacenotesController::AudioPacenoteDescriptor::Note(size_t i) const { return this->*kNoteWords[i]; }

ZUN_METADATA_DEFINE(CodriverPacenotesController, "CodriverPacenotesController")
{
    c.NoInstancer();
    c.Member("AudioNotes", &CodriverPacenotesController::m_aAudioNotes);
    c.Member("NoteIcons", &CodriverPacenotesController::m_aNoteIcons);
    c.Action("Add Video Note", &CodriverPacenotesController::AddVideoNote);
    c.Action("Del Video Note", &CodriverPacenotesController::DelVideoNote);
    c.Action("Add Audio Note", &CodriverPacenotesController::AddAudioNote);
    c.Action("Del Audio Note", &CodriverPacenotesController::DelAudioNote);
}

namespace {

const ZUN::CObjectId kTimeNote("TIME");

// The attribute as narrow text, cut to `limit` characters.
std::string Attribute(const CXR_XmlElement* element, const char* name, size_t limit)
{
    const char16_t* text = element->FindAttribute(std::string_view(name));
    std::string narrow = text ? ZUN::Utf16ToUtf8(text) : std::string();
    // The limit counts bytes of the converted text, so the result fits a char array of `limit` + 1
    // with its terminator.
    if (narrow.size() > limit) narrow.resize(limit);
    return narrow;
}

// A float attribute; false when it is absent or empty.
bool FloatAttribute(const CXR_XmlElement* element, const char* name, float& value)
{
    const std::string text = Attribute(element, name, 64);
    if (text.empty()) return false;
    // Text that is not a number still counts as present: strtof gives 0 for it.
    value = std::strtof(text.c_str(), nullptr);
    return true;
}

} // namespace

CodriverPacenotesController::CodriverPacenotesController(CXR_PlayComponent* play, const char* path,
                                                         CodriverRaceController* race,
                                                         CodriverSplitTimeController* splitTime)
    : m_pPlay(play), m_pRace(race), m_pSplitTime(splitTime)
{
    // Read before the reset, which looks for the car's place among the loaded points.
    ReadFile(path, m_aAudioNotes, m_aNoteIcons);
    Reset();
    const CXR_BaseVehicle* vehicle = play ? play->Owner : nullptr;
    m_registryName = std::to_string(vehicle ? vehicle->m_oDriver.Get64() : ZUN::CObjectId().Get64()) +
                     ".Codriver.AudioPacenotes";
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // A name already taken stays with its holder; m_bRegistered is then false and the destructor
    // leaves the registry alone.
    if (!registry->Find(m_registryName.c_str()))
        m_bRegistered = registry->InsertObject(m_registryName.c_str(), this) != nullptr;
}

CodriverPacenotesController::~CodriverPacenotesController()
{
    if (!m_bRegistered) return;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* b = registry->Find(m_registryName.c_str());
    // Unregisters only while the name still leads to this object, so an entry that another object
    // has taken over survives.
    if (b && b->pObject == this) registry->Unregister(m_registryName.c_str());
}

bool CodriverPacenotesController::ReadFile(const char* path, ZUN::CGrowableArray<AudioPacenoteDescriptor>& notes,
                                           ZUN::CGrowableArray<CXR_PaceNoteIcon>& icons)
{
    notes.Clear();
    icons.Clear();
    if (!path || !*path) return false;
    ScopedXmlDocument document(path);
    if (!document.IsLoaded() || !document.GetRoot()) return false;
    ReadRoot(document.GetRoot(), notes, icons);
    return true;
}

void CodriverPacenotesController::ReadRoot(const CXR_XmlElement* root,
                                           ZUN::CGrowableArray<AudioPacenoteDescriptor>& notes,
                                           ZUN::CGrowableArray<CXR_PaceNoteIcon>& icons)
{
    for (CXR_XmlElement* list : SoundXml::ElementChildren(root)) {
        if (SoundXml::NameIs(list, "PacenotesList")) {
            for (CXR_XmlElement* point : SoundXml::ElementChildren(list)) {
                AudioPacenoteDescriptor d;
                // A point without a distance is left out whole, since it could not be placed on
                // the stage.
                if (!SoundXml::NameIs(point, "Pacenotes") || !FloatAttribute(point, "distance", d.Distance)) continue;
                for (CXR_XmlElement* note : SoundXml::ElementChildren(point)) {
                    if (!SoundXml::NameIs(note, "Note")) continue;
                    // Notes from the ninth on are ignored.
                    if (size_t(d.NumOfNotes) >= kMaxNotes) break;
                    const std::string word = Attribute(note, "type", kMaxWord);
                    // The word was cut to 7 bytes, so with its terminator it fills the 8-byte
                    // array at most.
                    std::memcpy(d.Note(size_t(d.NumOfNotes)), word.c_str(), word.size() + 1);
                    ++d.NumOfNotes;
                }
                // Kept in file order; nothing sorts the points later.
                notes.PushBack(d);
            }
        } else if (SoundXml::NameIs(list, "CurveFlagList")) {
            for (CXR_XmlElement* flag : SoundXml::ElementChildren(list)) {
                CXR_PaceNoteIcon icon;
                const std::string type = Attribute(flag, "type", CXR_PaceNoteIcon::kMaxType);
                std::memcpy(icon.PaceNoteType, type.c_str(), type.size() + 1);
                // Unlike a call point, an icon without a distance is kept, at 0.
                FloatAttribute(flag, "distance", icon.Distance);
                icons.PushBack(icon);
            }
        }
    }
}

CodriverPacenotesController::CarState CodriverPacenotesController::ReadCar() const
{
    CarState car;
    // The default state has inactive physics, so without a play component a step calls nothing.
    if (!m_pPlay) return car;
    car.StageDistance = m_pPlay->GetStageDistance();
    car.WrongWayCounter = m_pPlay->GetWrongWayCounter();
    const CXR_BaseVehicle* vehicle = m_pPlay->Owner;
    const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (physics) {
        car.PhysicsActive = physics->IsSimulationActive();
        car.Speed = physics->GetSpeed();
    }
    return car;
}

void CodriverPacenotesController::ResetAt(float stageDistance)
{
    m_slot.Clear();
    m_uiNextIndex = 0;
    m_iTimeNotesPassed = 0;
    m_iLastCalled = -1;
    m_pDistanceOverride = nullptr;
    if (m_aAudioNotes.Count() == 0) return;
    m_fStartDistance = stageDistance;
    // Counts the points strictly behind the car: with points at 50, 120 and 300 and the car at 130
    // the index ends at 2. A point exactly at the car is not behind it and can still be called.
    while (m_uiNextIndex < m_aAudioNotes.Count() && m_aAudioNotes[m_uiNextIndex].Distance < m_fStartDistance)
        ++m_uiNextIndex;
    if (m_uiNextIndex > 0) {
        // Marks the nearest point behind as called already; otherwise the first step would find
        // the car in its stretch and speak it.
        m_iLastCalled = int(m_uiNextIndex) - 1;
        m_pDistanceOverride = RaceDistanceOverride::Current();
    }
}

void CodriverPacenotesController::Step(const CarState& car)
{
    const size_t count = m_aAudioNotes.Count();
    if (count == 0) return;
    // A reset beyond the last point leaves the index equal to the count; here it becomes a valid
    // index again.
    if (m_uiNextIndex >= count) m_uiNextIndex = uint32_t(count - 1);
    const float p = PacenoteTiming::Position(car.StageDistance, m_fStartDistance, m_fTimingOffset);
    // While the car stands, its physics is off or the wrong-way counter is at 4 or more, the step
    // ends with no call and no move to another point.
    if (car.WrongWayCounter >= 4 || !car.PhysicsActive || car.Speed < 0.1f) return;

    const uint32_t previous = m_uiNextIndex;
    int candidate = -1;
    for (size_t i = 0; i < count; ++i) {
        // A point owns the stretch up to the next one: with points at 50, 120 and 300, p = 130
        // selects index 1. The last stretch has no end, and ahead of the first point nothing
        // matches. When the car jumps over several points in one frame, only the one it lands in
        // is considered.
        const bool reached = m_aAudioNotes[i].Distance <= p;
        const bool before = i + 1 == count || p < m_aAudioNotes[i + 1].Distance;
        if (!reached || !before) continue;
        // Follows the car backwards too, so this is the point around the car and not the furthest
        // one reached.
        m_uiNextIndex = uint32_t(i);
        // A point before the previous one normally gives no candidate. From the last point, with
        // an override held since the reset and its flag set, it does: of five points, going from
        // index 4 to 0 yields 0.
        const bool widened = previous == count - 1 && m_pDistanceOverride && m_pDistanceOverride->Flag;
        if (i >= previous || widened) candidate = int(i);
        break;
    }
    // The same point is found in every frame until the next one is reached; this keeps it to one
    // call.
    if (candidate < 0 || candidate == m_iLastCalled) return;
    // Recorded before the call, so a notice dropped by a full slot is not offered again in the
    // next frame.
    m_iLastCalled = candidate;
    Call(size_t(candidate));
}

void CodriverPacenotesController::Call(size_t index)
{
    const AudioPacenoteDescriptor& d = m_aAudioNotes[index];
    CodriverPacenotesNotification n;
    n.NoteCount = uint32_t(d.NumOfNotes < 0 ? 0 : d.NumOfNotes);
    // The count is a public member also exposed through the metadata, so it is held to 0..8 before
    // it indexes the words.
    if (n.NoteCount > kMaxNotes) n.NoteCount = kMaxNotes;
    for (uint32_t i = 0; i < n.NoteCount; ++i) n.Notes[i].Id = ZUN::CObjectId(std::string_view(d.Note(i)));
    if (n.NoteCount == 0) return;
    // Only the first word decides; further words on a "TIME" point are ignored.
    if (n.Notes[0].Id == kTimeNote) {
        const RaceStandings* standings = RaceStandings::Current();
        // On the rally's last stage the first "TIME" point only arms the race controller, and
        // later ones check the split. On other stages, or without standings, each one checks the
        // split.
        if (m_iTimeNotesPassed == 0 && standings && standings->LastStageOfRally) {
            if (m_pRace) m_pRace->m_bEnableUpdate = true;
        } else if (m_pSplitTime) {
            m_pSplitTime->CheckSplit();
        }
        // Counted on both paths, since the choice above depends on whether a "TIME" point came
        // before.
        ++m_iTimeNotesPassed;
        return;
    }
    PostNotification(n);
}
