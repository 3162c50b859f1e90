/*
 * Counts how often the engine's window stops being active and keeps the throttle on both sides of
 * one such loss. OnFrame samples, Read compares with the previous frame, and Print reports.
 */
#include "game/flow/reports/FocusWatch.h"

#include "game/input/InputActionTable.h"
#include "game/input/InputPeripheral.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/Race.h"
#include "platform/engine/Window.h"
#include "platform/render/Engine.h"

void FocusWatch::OnFrame(const ZUN::CEngine& engine)
{
    const ZUN::CWindow* window = engine.GetWindow();
    if (!window) return;
    // -1 means no reading; the uint8_t cast keeps real ones within 0 to 255.
    int throttle = -1;
    if (const auto* race = dynamic_cast<const CRace*>(CurrentRace.Get()))
        if (const InputPeripheral* input = race->GetOwnInputPeripheral(0))
            throttle = uint8_t(input->ReadAction(Input::kInputAccelerate));
    Read(window->IsActive(), throttle);
}

void FocusWatch::Read(bool active, int throttle)
{
    if (m_bActive && !active) {
        ++m_iLosses;
        // Keeps the first loss with a throttle reading in both frames; later ones only raise the
        // count.
        if (m_iBefore < 0 && m_iLastThrottle >= 0 && throttle >= 0) {
            m_iBefore = m_iLastThrottle;
            m_iAfter = throttle;
        }
    }
    // Stored last, because the tests above need the previous frame's values.
    m_bActive = active;
    m_iLastThrottle = throttle;
}

void FocusWatch::Print(std::FILE* out) const
{
    if (m_iLosses == 0) return;
    std::fprintf(out, "Qel2 window focus: lost %d time%s", m_iLosses, m_iLosses == 1 ? "" : "s");
    if (m_iBefore >= 0)
        std::fprintf(out, "; throttle %d the frame before, %d the frame after\n", m_iBefore, m_iAfter);
    else
        std::fprintf(out, "; never while racing\n");
}
