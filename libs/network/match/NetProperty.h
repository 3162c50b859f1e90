// A session property: a named value the online session publishes with the hosted match
// (the stage's name as "mapname", the match's custom settings by their keys).
#pragma once
#include <string>

#include "libs/network/base/NetAttribute.h"

namespace NET {

class CNetProperty : public NetAttribute {
public:
    CNetProperty(std::string name, const NetAttribute& value) : NetAttribute(value), m_sName(std::move(name)) {}
    const std::string& GetName() const { return m_sName; }

private:
    std::string m_sName;
};

} // namespace NET
