#include "game/audio/VoiceRequests.h"

void VoiceEventRequest::Reset() { *this = VoiceEventRequest(); }

void VoiceDamageRequest::Reset() { *this = VoiceDamageRequest(); }

void VoicePacenoteRequest::Reset() { *this = VoicePacenoteRequest(); }
