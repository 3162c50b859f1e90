// Base of every statistics object the game-stats registry names and the unlock conditions
// and statistics pages read by member name.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace dblib {

class Statistic {
public:
    virtual ~Statistic() = default;
    // The key the game-stats registry files the object under (the hash of a class's short
    // name; the progression records all answer "Statistic").
    virtual const uint64_t* GetTypeId() const = 0;

    // "Class_Id": the id of "Statistic", the same for every statistics object whatever
    // its class.
    uint64_t GetClassId() const { return *TypeIdOfStatistic(); }
    static const uint64_t* TypeIdOfStatistic();

    ZUN_METADATA_DECLARE(Statistic);
};

} // namespace dblib
