/*
 * Steps the computer drivers of one race from a single vehicle list, which SetVehicles must fill
 * before StartRace hands the racing lines to their components. ResetAll and Update both draw from
 * the one Seed, so the order of the list decides which driver gets which random numbers. Update
 * gathers the human rivals before it steps anyone and sets the rubber-band factor last, so a new
 * factor counts from the next step at the earliest.
 */
#include "libs/gamelib/AIManager.h"

#include <algorithm>
#include <cmath>

#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/RacingLineShaper.h"
#include "libs/genericlib/Random.h"
#include "libs/network/base/BitStream.h"

CXR_AIComponent* CXR_AIManager::AIOf(const CXR_BaseVehicle* vehicle)
{
    GameObjectComponent* component = vehicle ? vehicle->GetAIComponent() : nullptr;
    return component ? component->AsAIComponent() : nullptr;
}

void CXR_AIManager::SetVehicles(CXR_BaseVehicle* const* vehicles, int count)
{
    m_vehicles.Clear();
    for (int i = 0; i < count && vehicles; ++i) m_vehicles.PushBack(vehicles[i]);
}

void CXR_AIManager::StartRace(const CXR_SampledSpline* const* lines, int lineCount, const CXR_SampledSpline* track,
                              const AITrackData* data)
{
    m_iLines = std::min(lineCount, kMaxLines);
    const bool shape = data && RacingLineShaper::Shapes(data->Line);
    for (int i = 0; i < m_iLines; ++i) {
        m_apLines[i] = lines ? lines[i] : nullptr;
        if (!shape || !m_apLines[i]) continue;
        // Components follow samples of the shaped copy: it is made once per line.
        if (m_apShapedFrom[i] != lines[i] || m_aoShaped[i].GetSampleCount() != lines[i]->GetSampleCount()) {
            // When shaping returns false the drivers keep the line as given; the source is
            // recorded only on success.
            if (!RacingLineShaper::Shape(*lines[i], data->Line, m_aoShaped[i])) continue;
            m_apShapedFrom[i] = lines[i];
        }
        m_apLines[i] = &m_aoShaped[i];
    }
    // From here `lines` means the manager's own array, so the components get the shaped copies,
    // and a null argument has become an array of null lines.
    lines = m_apLines;
    for (CXR_BaseVehicle* v : m_vehicles) {
        CXR_AIComponent* ai = AIOf(v);
        // Profiles are computed once per race set-up, never again at restarts.
        if (!ai || ai->Initialised) continue;
        ai->SetTrackData(data);
        ai->ManagerFlag = Flags[0] != 0;
        ai->SlowMode = Flags[1] != 0;
        ai->Initialise(lines, std::min(lineCount, CXR_AIComponent::kMaxLines), track, m_pRace, m_vehicles.Data(),
                       int(m_vehicles.Count()));
    }
}

void CXR_AIManager::ResetAll()
{
    for (CXR_BaseVehicle* v : m_vehicles) {
        if (CXR_AIComponent* ai = AIOf(v)) ai->Reset();
        if (CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr) p->SeedRandom(Seed);
        // Drawn for each list entry, even one without a physics component, so the seed a car gets
        // depends on its place in the list and not on what the entries before it hold.
        RandomUnitFloat(&Seed);
    }
}

void CXR_AIManager::UpdateFollowers()
{
    const AIConfig* config = AIConfig::GetInstance();
    // Without a configuration the default of a fresh record applies, which is 0 nodes.
    const int nodes = config ? config->GetParams().FollowerNOfNodes : AIParams().FollowerNOfNodes;
    for (CXR_BaseVehicle* v : m_vehicles) {
        if (!v || !v->ActiveFlag) continue;
        if (CXR_AIComponent* ai = AIOf(v)) ai->UpdateFollower(nodes);
    }
}

void CXR_AIManager::Update(float raceTime, float step)
{
    m_iHumans = 0;
    for (CXR_BaseVehicle* v : m_vehicles) {
        const CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr;
        // Humans past the 21st are left out, which keeps m_apHumans within its bounds.
        if (!p || m_iHumans >= kMaxHumans) continue;
        const uint16_t f = p->GetState();
        if ((f & CXR_AIComponent::kFlagHuman) && !(f & CXR_AIComponent::kFlagNoRival)) m_apHumans[m_iHumans++] = v;
    }
    for (CXR_BaseVehicle* v : m_vehicles) {
        CXR_AIComponent* ai = AIOf(v);
        if (!ai) continue;
        ai->HumanCount = m_iHumans;
        // Entries past HumanCount keep their old pointers, so only the first HumanCount may be
        // read.
        for (int i = 0; i < m_iHumans; ++i) ai->Humans[i] = m_apHumans[i];
        ai->RaceTime = raceTime;
        ai->Update(&Seed, step);
    }
    ApplyRubberBand();
}

CXR_BaseVehicle* CXR_AIManager::FindPlayer() const
{
    // Two passes, so that a local human late in the list still goes before a special human early
    // in it.
    for (CXR_BaseVehicle* v : m_vehicles)
        if (v && v->LocalHuman) return v;
    for (CXR_BaseVehicle* v : m_vehicles)
        if (v && v->SpecialHuman) return v;
    return nullptr;
}

void CXR_AIManager::ApplyRubberBand()
{
    const CXR_BaseVehicle* player = FindPlayer();
    const CXR_PlayComponent* own = player ? player->GetPlayComponent() : nullptr;
    if (!own) return;
    const float mine = own->GetProgressDistance();
    float gap = kNoRivalGap;
    bool any = false;
    for (const CXR_BaseVehicle* v : m_vehicles) {
        if (!v || v == player || !v->GetPlayComponent()) continue;
        // The gap is signed and the smallest one wins: with the player at 500 and rivals at 450
        // and 520 the gaps are -50 and 20, and -50 is kept.
        const float g = v->GetPlayComponent()->GetProgressDistance() - mine;
        gap = any ? std::min(gap, g) : g;
        any = true;
    }
    const CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    const AIConfig* config = AIConfig::GetInstance();
    // No configuration: no rubber band.
    const float factor = config ? config->EvaluateRubberBand(settings ? settings->DifficultyLevel : 0, gap) : 1.0f;
    for (CXR_BaseVehicle* v : m_vehicles) {
        if (v == player) continue;
        if (CXR_AIComponent* ai = AIOf(v)) ai->SpeedFactor = factor;
    }
}

void CXR_AIManager::WriteState(NET::BitStream& stream) const { stream.WriteUInt32(Seed); }

bool CXR_AIManager::ReadState(NET::BitStream& stream)
{
    const uint32_t seed = uint32_t(stream.ReadInt32());
    if (stream.ReadFailed()) return false;
    // The seed is replaced only after a good read, so a failed one leaves the current seed in
    // place.
    Seed = seed;
    return true;
}
