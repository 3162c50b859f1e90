// One flow of the flows file: its parameters (read by the steps as their configuration) and
// the ordered ids of the steps it runs.
//
//   <BehaviourFlow>
//     <FlowId>SaveCareer</FlowId>
//     <Config><Param Id="StoreInstanceName" Type="bool">yes</Param></Config>
//     <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId> ...</BehaviourList>
//   </BehaviourFlow>
#pragma once
#include <map>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

class CXR_XmlElement;

namespace SaveSystem {

class BehaviourFlow {
public:
    static constexpr size_t kMaxIdText = 1023;
    static constexpr size_t kMaxStringParameter = 31;

    // Reads a "BehaviourFlow" element into `out`; the flow's id (the empty-name id when it
    // has no "FlowId").
    static ZUN::CObjectId Read(const CXR_XmlElement* element, BehaviourFlow& out);

    // The first definition of an id wins: false (and nothing changes) when it is present.
    bool AddParameter(const ZUN::CObjectId& id, ZUN::GVariant value);
    const ZUN::GVariant* FindParameter(const ZUN::CObjectId& id) const;
    // A "bool" parameter's value; `fallback` when the flow does not set it.
    bool GetBool(const ZUN::CObjectId& id, bool fallback = false) const;
    void AddBehaviour(const ZUN::CObjectId& id) { m_behaviours.push_back(id); }
    const std::vector<ZUN::CObjectId>& GetBehaviours() const { return m_behaviours; }
    size_t GetParameterCount() const { return m_parameters.size(); }

private:
    std::map<ZUN::CObjectId, ZUN::GVariant> m_parameters; // sorted by id
    std::vector<ZUN::CObjectId> m_behaviours;
};

} // namespace SaveSystem
