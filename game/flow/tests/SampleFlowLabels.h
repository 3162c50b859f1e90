// Shared by the game-mode controller tests: the sample's menu flows as the game reads them
// (the flow list's files, templates resolved, the game's state classes), and which of the
// labels a mode fired at its flow that flow has no global jump for. A jump the flow does not
// name is dropped, and the player stays on the page he was on.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fsm/tests/FlowTestSupport.h"
#include "game/flow/director/GameFlowStateRows.h"
#include "platform/engine/FilePaths.h"

namespace sampleflows {

// Every flow of the sample's flow list, read from the installation's folder.
inline std::unique_ptr<CFSMFactory> Load()
{
    auto factory = FlowTest::MakeFactory();
    GameFlow::RegisterStateCreators(*factory);
    FlowTest::ParseXml parse;
    const std::string saved = ZUN::GetInstallRoot();
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    EXPECT_TRUE(factory->LoadDescriptorList("Data\\FSM\\FSMDescriptorList.xml"));
    ZUN::SetInstallRoot(saved.c_str());
    for (const std::string& report : factory->GetReports()) ADD_FAILURE() << report;
    return factory;
}

// The labels of `fired`, each once, that the sample's flow `flow` does not name or names
// towards a state it does not have; "no flow <name>" when the sample has no such flow.
inline std::vector<std::string> Unnamed(std::string_view flow, const std::vector<std::string>& fired)
{
    std::unique_ptr<CFSMFactory> factory = Load();
    FlowTest::FlowPtr machine(factory->CreateFSM(std::string(flow).c_str(), nullptr, nullptr));
    if (!machine) return {"no flow " + std::string(flow)};
    std::vector<std::string> unnamed;
    for (const std::string& label : fired) {
        const MenuFSM::GlobalLabel* jump = machine->FindLabel(label);
        if (jump && machine->FindState(jump->target.view())) continue;
        bool kept = false;
        for (const std::string& seen : unnamed) kept = kept || seen == label;
        if (!kept) unnamed.push_back(label);
    }
    return unnamed;
}

} // namespace sampleflows
