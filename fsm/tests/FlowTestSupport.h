// What the menu-flow tests share: flow files written as XML text into the test program's
// own folder and read the way the game reads them, a factory with the game's
// registrations, and a recorder of what a flow tells its observers.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "fsm/FSMFactory.h"
#include "fsm/MenuFSM.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"

namespace FlowTest {

// Writes the text as a file of the test's folder; the path.
inline std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = QelTest::TempFolder() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

// Reads XML text files (the game reads their images; the reading rules are the same).
class ParseXml {
public:
    ParseXml() : m_saved(GetXmlManager()->GetOptions()) { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    ~ParseXml() { GetXmlManager()->SetOptions(m_saved); }

private:
    uint32_t m_saved;
};

// A factory of its own with the game's rows.
inline std::unique_ptr<CFSMFactory> MakeFactory()
{
    auto factory = std::make_unique<CFSMFactory>();
    Registration::RegisterStateCreators(*factory);
    return factory;
}

// The factory reads one flow file of that text and resolves its templates.
inline bool Read(CFSMFactory& factory, const std::string& name, const std::string& xml)
{
    ParseXml parse;
    const bool read = factory.LoadDescriptorFile(WriteFile(name, xml).c_str());
    factory.ResolveTemplates();
    return read;
}

struct FlowDeleter {
    void operator()(MenuFSM* flow) const { MemDeleteObject(flow); }
};
using FlowPtr = std::unique_ptr<MenuFSM, FlowDeleter>;

// The state a transition of `at` by `label` leads to: the first so labelled, whatever its
// condition; empty when `at` is null or has none.
inline std::string TransitionTarget(const State* at, std::string_view label)
{
    if (at)
        for (const State::Transition& t : at->GetTransitions())
            if (t.label.view() == label) return std::string(t.target.view());
    return std::string();
}

// The way a flow goes by "PROCEED": the states from `at` by the "PROCEED" without a condition
// of each in turn, and last the exit of the flow they reach, or why none is reached.
struct ProceedWay {
    std::vector<const State*> states;
    std::string end;
    // The states' names, then the end.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const State* state : states) names.emplace_back(state->GetName());
        names.push_back(end);
        return names;
    }
};
inline ProceedWay WayByProceed(const MenuFSM& flow, std::string at)
{
    ProceedWay way;
    for (int step = 0; step < 12; ++step) {
        const State* state = flow.FindState(at);
        if (!state) {
            way.end = "no state or exit " + at;
            for (const FSMLabel& exit : flow.GetExitTransitions())
                if (exit.view() == at) way.end = at;
            return way;
        }
        way.states.push_back(state);
        std::string next;
        for (const State::Transition& t : state->GetTransitions())
            if (t.label.view() == "PROCEED" && t.condition.empty()) next = std::string(t.target.view());
        if (next.empty()) {
            way.end = "state " + at + " does not proceed";
            return way;
        }
        at = next;
    }
    way.end = "no exit within 12 states";
    return way;
}
// The same from the state the flow's global `label` leads to.
inline ProceedWay WayByProceedFromLabel(const MenuFSM& flow, const char* label)
{
    const MenuFSM::GlobalLabel* jump = flow.FindLabel(label);
    if (!jump) return ProceedWay{{}, "no label"};
    return WayByProceed(flow, std::string(jump->target.view()));
}

// Every notice as one line: "changed A>B", "returned A>B", "entered B", "exiting A",
// "started A>B", "back A>B".
class Recorder : public MenuFSMEventsObserver {
public:
    std::vector<std::string> log;
    void OnStateChanged(const char* from, const char* to, const FSMTagArray&, const FSMTagArray&) override
    {
        log.push_back(std::string("changed ") + from + ">" + to);
    }
    void OnStateEntered(const char* state, const FSMTagArray&) override { log.push_back(std::string("entered ") + state); }
    void OnStateReturned(const char* from, const char* to, const FSMTagArray&, const FSMTagArray&) override
    {
        log.push_back(std::string("returned ") + from + ">" + to);
    }
    void OnTransitionStarted(const char* current, const char* target, const FSMTagArray&, const FSMTagArray&) override
    {
        log.push_back(std::string("started ") + current + ">" + target);
    }
    void OnStateExiting(const char* state, const FSMTagArray&) override { log.push_back(std::string("exiting ") + state); }
    void OnBackStarted(const char* current, const char* target, const FSMTagArray&, const FSMTagArray&) override
    {
        log.push_back(std::string("back ") + current + ">" + target);
    }
};

} // namespace FlowTest
