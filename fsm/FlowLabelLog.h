// What the menus told their flows, in order: the labels the pages and states fired at a flow
// (the game's own jumps among them)
// and the game events a flow passed out to the game when it left. The program's report
// lists them, so that a scripted run shows what each press led to. Main thread only.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class FlowLabelLog {
public:
    // Entries kept; later ones are counted, not kept.
    static constexpr size_t kMaxEntries = 4096;

    // A label ("SKIP_DLC") or a game event ("event SSTAGE_SELECTED"); nothing while muted.
    static void RecordLabel(std::string_view label);
    static void RecordEvent(std::string_view event);
    // A label fired at a flow that names no jump of that name, which the flow drops in the
    // state it stands in: kept once per flow, label and state ("CareerGameModeConf
    // GoToMainMenu in CareerMainMenu"), nothing while muted.
    static void RecordUnhandled(std::string_view flow, std::string_view label, std::string_view state);
    // Oldest first.
    static const std::vector<std::string>& Get();
    // The dropped labels, each once, in the order they first came.
    static const std::vector<std::string>& GetUnhandled();
    // Entries past kMaxEntries that were not kept.
    static size_t GetDropped();
    static void Clear();

    // While one exists, labels fired are not the pages' (a script's own): none is kept.
    class Muted {
    public:
        Muted();
        ~Muted();
        Muted(const Muted&) = delete;
        Muted& operator=(const Muted&) = delete;
    };

private:
    static void Record(std::string entry);
};
