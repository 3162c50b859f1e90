// The start call: its request byte.
#include "game/audio/StartVoiceMessage.h"

void StartVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_requested = 0;
}
