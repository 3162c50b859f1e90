/*
 * Keeps two copies of the audio settings in step: the page's own record, which the widgets show,
 * and the live values in the options module. Change events write both, CONFIRM commits the
 * module's values, and BACK reverts them and reads the page's copy again. The module is looked up
 * once at construction and may be null, in which case only the page's copy changes.
 */
#include "game/menu/controllers/AudioOptionsController.h"

#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(AudioOptionsController, "AudioOptionsController")
{
    c.Parent<OptionsController>();
    c.Member("Audio", &AudioOptionsController::m_Audio);
}

AudioOptionsController::AudioOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner)
    : OptionsController(page, registry, target, owner), m_pOptions(FrontEnd::GetModule<IOptionsModule>(*this))
{
    if (m_pOptions) {
        // Reverting comes first so that ReadValues copies the stored values and not live ones left
        // over from unconfirmed changes.
        m_pOptions->RevertAudio();
        ReadValues();
    }
    GetPublished().Publish(FrontEnd::PublishedNames::kController, this);
}

// Uses m_pOptions without testing it, so callers must have done so.
void AudioOptionsController::ReadValues()
{
    m_Audio.MenuSfxVolume = m_pOptions->GetMenuSfx();
    m_Audio.RaceSfxVolume = m_pOptions->GetRaceSfx();
    m_Audio.MusicVolume = m_pOptions->GetMusic();
    m_Audio.CodriverVolume = m_pOptions->GetCoDriverVol();
    m_Audio.CodriverTiming = m_pOptions->GetCoDriverTiming();
}

void AudioOptionsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "CONFIRM")) {
        if (m_pOptions) {
            m_pOptions->CommitAudio();
            m_pOptions->NotifyListeners();
        }
        // CONFIRM ends here, whereas BACK goes on to HandleCommonEvent after its own work.
        return;
    }
    if (EventIs(name, "BACK")) {
        if (m_pOptions) {
            m_pOptions->RevertAudio();
            m_pOptions->NotifyListeners();
            // Must follow the revert, or the page's copy would keep the dropped changes.
            ReadValues();
        }
        HandleCommonEvent(name, value);
        return;
    }
    // Each change is kept in the page's copy and heard at once.
    struct Change {
        const char* event;
        int32_t DataView::AudioOptions::*member;
        void (IOptionsModule::*set)(int32_t);
    };
    // Each row ties an event to the field and the setter that take its value: MUSIC_VOLUME_CHANGED
    // with 40 stores 40 in MusicVolume and calls SetMusic(40). An event without a row falls
    // through to HandleCommonEvent.
    static constexpr Change kChanges[] = {
        {"TIMING_COPILOT_CHANGED", &DataView::AudioOptions::CodriverTiming, &IOptionsModule::SetCoDriverTiming},
        {"COPILOT_VOLUME_CHANGED", &DataView::AudioOptions::CodriverVolume, &IOptionsModule::SetCoDriverVol},
        {"MENU_SFX_VOLUME_CHANGED", &DataView::AudioOptions::MenuSfxVolume, &IOptionsModule::SetMenuSfx},
        {"MUSIC_VOLUME_CHANGED", &DataView::AudioOptions::MusicVolume, &IOptionsModule::SetMusic},
        {"RACE_SFX_VOLUME_CHANGED", &DataView::AudioOptions::RaceSfxVolume, &IOptionsModule::SetRaceSfx},
    };
    for (const Change& change : kChanges) {
        if (!EventIs(name, change.event)) continue;
        m_Audio.*change.member = value.GetInt();
        if (m_pOptions) (m_pOptions->*change.set)(value.GetInt());
        return;
    }
    HandleCommonEvent(name, value);
}
