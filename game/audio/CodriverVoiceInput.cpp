// The co-driver voice's request record.
#include "game/audio/CodriverVoiceInput.h"

// Keeps a pending flag and a request block for every kind of speech; all flags start as handled,
// so a fresh record offers the player nothing to take.
CodriverVoiceInput::CodriverVoiceInput()
{
    for (uint8_t& h : m_handled) h = 1;
}

bool CodriverVoiceInput::IsHandled(int kind) const
{
    // The range test comes first, so a bad kind never indexes the array.
    return kind < 0 || kind >= kKindCount || m_handled[kind] != 0;
}

void CodriverVoiceInput::SetHandled(int kind, bool handled)
{
    if (kind >= 0 && kind < kKindCount) m_handled[kind] = handled ? 1 : 0;
}

// Leaves the handled flag alone: emptying a block and marking its request taken are separate
// calls.
void CodriverVoiceInput::ResetBlock(int kind)
{
    switch (kind) {
    case kCrash: m_crash.Reset(); break;
    case kDamage: m_damage.Reset(); break;
    case kPacenote: m_pacenote.Reset(); break;
    case kRallyChampionship: m_rallyChampionship.Reset(); break;
    case kRandomEvent: m_randomEvent.Reset(); break;
    case kSplitTime: m_splitTime.Reset(); break;
    case kStageArrival: m_stageArrival.Reset(); break;
    case kStageFinish: m_stageFinish.Reset(); break;
    case kStandingCar: m_standingCar = 0; break;
    case kStart: m_start = 0; break;
    case kWrongWay: m_wrongWay = 0; break;
    default: break;
    }
}
