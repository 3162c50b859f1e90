// What the two view states share: the parameter tables handed to their pages and
// controllers, the dialog helper with its descriptor rows, the outcome of the last answered
// dialog and the auto-skip timer that fires "PROCEED" once a visit.
#pragma once
#include <cstdint>
#include <string_view>

#include "game/dialogs/DialogHelper.h"
#include "libs/genericlib/PropertyValueList.h"
#include "libs/widget/NamedParameters.h"

class State;

class ViewStateSettings {
public:
    ViewStateSettings();

    // "ViewParam" / "ControllerParam": name, type name, value text; other counts ignored.
    template <typename List>
    static void SetParam(Widgets::NamedParameters& table, const List& items)
    {
        if (items.Count() != 3) return;
        ZUN::GVariant value;
        value.FromString(items[2].c_str(), items[1].c_str());
        table.Set(items[0].view(), value);
    }
    // "AutoSkipTimeMillis": a given 0 is kept as 1, so that it still fires.
    void SetAutoSkip(uint32_t millis) { autoSkipMillis = millis == 0 ? 1 : millis; }
    // "Dialog": trigger label and dialog id; the trigger becomes one of the state's actions.
    void SetDialog(const PropertyStringList32& items, State& state);
    // "DialogParam": trigger, name, value and optionally "WSTRING".
    void SetDialogParam(const char* text);
    // "DialogTrigger": page event, trigger.
    void SetDialogTrigger(const char* text);
    // "DialogResponse": key, event and, with exactly three items, a flag.
    void SetDialogResponse(const PropertyStringList64& items);
    // "DialogTransition": key, label.
    void SetDialogTransition(const PropertyStringList64& items);

    // The page is up: the timer starts again and may fire once.
    void StartTimer();
    // True once a visit, when the time since StartTimer has reached the auto-skip time.
    bool AutoSkipDue();

    Widgets::NamedParameters viewParams;
    Widgets::NamedParameters controllerParams;
    DialogHelper dialog;
    DialogHelper::DialogOutcome dialogOutcome;
    uint32_t autoSkipMillis = 0; // 0: never
    int64_t counterFrequency = 1;
    int64_t enteredAt = 0;
    bool autoSkipFired = false;
};
