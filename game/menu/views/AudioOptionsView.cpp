/*
 * Ties five switches of the audio page to fields of the audio record through one table of switch
 * name, event and reader, which the constructor hands to OptionsPageView with the record's path.
 */
#include "game/menu/views/AudioOptionsView.h"

#include "game/dataviews/OptionRecords.h"

namespace {

using DataView::AudioOptions;
using FrontEnd::OptionKind;

// The cast is unchecked: the readers below may be given nothing but an AudioOptions record.
const AudioOptions& Audio(const void* record) { return *static_cast<const AudioOptions*>(record); }

// The values pass through uint32_t on the way to uint64_t so that a negative one is not
// sign-extended: -1 becomes 4294967295.
const FrontEnd::OptionSwitchRow kAudioRows[] = {
    {"TimingSwitch", "TIMING_COPILOT_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Audio(r).CodriverTiming)); }},
    {"CoDriver", "COPILOT_VOLUME_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Audio(r).CodriverVolume)); }},
    {"MenuSFX", "MENU_SFX_VOLUME_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Audio(r).MenuSfxVolume)); }},
    {"Music", "MUSIC_VOLUME_CHANGED", OptionKind::kIndex, [](const void* r) { return uint64_t(uint32_t(Audio(r).MusicVolume)); }},
    {"RaceSFX", "RACE_SFX_VOLUME_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Audio(r).RaceSfxVolume)); }},
};

} // namespace

// The base gets a pointer and a count; the table has static storage, so the pointer stays valid
// for the view's whole life.
AudioOptionsView::AudioOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : OptionsPageView(movie, name, parent, "Controller/Audio", kAudioRows, std::size(kAudioRows))
{
}
