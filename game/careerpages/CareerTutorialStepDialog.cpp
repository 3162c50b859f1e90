/*
 * Both functions open a tutorial dialog on a career page and differ only in the trigger: the
 * step's id, or the dialog the step names. They share the tutorial's one shown mark, so whichever
 * runs first for a step keeps the other from opening anything.
 */
#include "game/careerpages/CareerTutorialStepDialog.h"

#include "game/career/ICareerTutorial.h"
#include "game/dialogs/DialogHelper.h"
#include "game/menu/controllers/ControllerFrame.h"

void CareerTutorialStepDialog::ShowOnce(ViewController& page)
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(page);
    if (!tutorial || tutorial->IsCurrentStepShown()) return;
    const ZUN::CObjectId step = tutorial->GetCurrentStepId();
    if (DialogHelper* dialogs = page.GetDialogHelper(); dialogs && !step.IsEmpty())
        dialogs->OpenTrigger(step, &page, page.GetRegistry(), page.GetOwner());
    // Also reached when nothing was opened, so a step without a usable dialog counts as shown too.
    tutorial->MarkCurrentStepShown();
}

void CareerTutorialStepDialog::ShowStepDialogOnce(ViewController& page)
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(page);
    if (!tutorial || tutorial->IsCurrentStepShown()) return;
    const ZUN::CObjectId dialog = tutorial->GetDialog();
    if (DialogHelper* dialogs = page.GetDialogHelper(); dialogs && !dialog.IsEmpty())
        dialogs->OpenTrigger(dialog, &page, page.GetRegistry(), page.GetOwner());
    tutorial->MarkCurrentStepShown();
}
