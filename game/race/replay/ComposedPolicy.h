// Two recording policies combined by an operator ("PolicyOperator", "FirstPolicy",
// "SecondPolicy"); the composed policy owns all three.
#pragma once
#include "game/race/replay/PolicyOperator.h"
#include "game/race/replay/RecordingPolicy.h"

namespace Replay {

class ComposedPolicy : public RecordingPolicy {
public:
    ComposedPolicy() = default;
    ComposedPolicy(const ComposedPolicy&) = delete;
    ComposedPolicy& operator=(const ComposedPolicy&) = delete;
    ~ComposedPolicy() override;

    uint64_t GetClassId() const override;
    void Observe(const RecordingContext& context) override;
    // Without its operator or either policy it never fires (and Check refuses it).
    bool ShouldRecord() const override;
    void EndStep() override;
    void Bind(CAbsRace* race) override;
    bool Check(std::string& error) const override;

    PolicyOperator* m_pOperator = nullptr;
    RecordingPolicy* m_pFirst = nullptr;
    RecordingPolicy* m_pSecond = nullptr;
    ZUN_METADATA_DECLARE(ComposedPolicy);
};

} // namespace Replay
