// The career tutorial's dialog of the current step, as a career page shows it when it is
// displayed: once per step, through the page's dialog helper.
#pragma once

class ViewController;

class CareerTutorialStepDialog {
public:
    // When the tutorial's current step has not been shown: the dialog of its trigger (the
    // step's id) is opened on the page, when the page has a dialog helper, and the step is
    // marked shown. Nothing without the tutorial module.
    static void ShowOnce(ViewController& page);
    // The same with the step's own dialog as the trigger (the new career's identity pages):
    // when the current step has not been shown, its dialog, unless it names none, is opened
    // on the page and the step is marked shown. Nothing without the tutorial module.
    static void ShowStepDialogOnce(ViewController& page);
};
