// The three descriptor kinds of the flow files: a machine ("FSM"), a state ("State") and a
// named global jump ("Label"). They add only their kind and their copy to the descriptor
// tree node.
#pragma once
#include "libs/genericlib/Descriptor.h"

inline const ZUN::CObjectId kFSMDescriptorKind{"FSM"};
inline const ZUN::CObjectId kStateDescriptorKind{"State"};
inline const ZUN::CObjectId kLabelDescriptorKind{"Label"};

class FSMDescriptor : public Descriptor {
public:
    using Descriptor::Descriptor;
    void GetTypeId(ZUN::CObjectId& typeId) const override { typeId = kFSMDescriptorKind; }
    Descriptor* Clone() const override { return CloneAs(*this); }
};

class StateDescriptor : public Descriptor {
public:
    using Descriptor::Descriptor;
    void GetTypeId(ZUN::CObjectId& typeId) const override { typeId = kStateDescriptorKind; }
    Descriptor* Clone() const override { return CloneAs(*this); }
};

class LabelDescriptor : public Descriptor {
public:
    using Descriptor::Descriptor;
    void GetTypeId(ZUN::CObjectId& typeId) const override { typeId = kLabelDescriptorKind; }
    Descriptor* Clone() const override { return CloneAs(*this); }
};
