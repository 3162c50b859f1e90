/*
 * Puts a request block back to empty by assigning a freshly constructed one over it, so the member
 * defaults in the header alone define what empty means.
 */
#include "game/audio/VoiceRequests.h"

void VoiceEventRequest::Reset() { *this = VoiceEventRequest(); }

void VoiceDamageRequest::Reset() { *this = VoiceDamageRequest(); }

void VoicePacenoteRequest::Reset() { *this = VoicePacenoteRequest(); }

void VoiceRandomEventRequest::Reset() { *this = VoiceRandomEventRequest(); }

void VoiceStageArrivalRequest::Reset() { *this = VoiceStageArrivalRequest(); }

void VoiceStageFinishRequest::Reset() { *this = VoiceStageFinishRequest(); }
