// What an online results page knows of going on after a stage: two flags the proceed step
// consults, whether the player may go on ("CanProceed") and ask for a rematch
// ("CanRematch"), and whether the proceed step has run.
#pragma once

struct ResultsProceedState {
    bool m_bProceedAsked = false;
    bool m_bProceedAllowed = false;
    bool m_bCanProceed = false;
    bool m_bCanRematch = false;
    bool m_bProceeded = false;
};
