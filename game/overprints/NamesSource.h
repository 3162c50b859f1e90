// Where the standings table takes its drivers' names: the database's driver records of the
// race's participants, a time attack's driver and its ghost, or the names an online race's
// settings carry.
#pragma once
#include <cstdint>

#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

class INamesSource {
public:
    // A race's field: no names source gives more names.
    static constexpr int kMaxNames = 21;
    virtual ~INamesSource() = default;
    virtual void GetNames(TextLib::TextEntry (&names)[kMaxNames], int& count) = 0;
};

class DatabaseNamesSource : public INamesSource {
public:
    explicit DatabaseNamesSource(const ZUN::CGrowableArray<CVehicleCfg*>& participants);
    void GetNames(TextLib::TextEntry (&names)[kMaxNames], int& count) override;

private:
    ZUN::CGrowableArray<ZUN::CObjectId> drivers;
};

class TimeAttackNamesSource : public INamesSource {
public:
    explicit TimeAttackNamesSource(const ZUN::CObjectId& driver) : driver(driver) {}
    void GetNames(TextLib::TextEntry (&names)[kMaxNames], int& count) override;

private:
    ZUN::CObjectId driver;
};

// The names come from the current race's settings, which a peer sent: more than a field's
// worth is refused beyond the first kMaxNames (and reported).
class OnlineNamesSource : public INamesSource {
public:
    void GetNames(TextLib::TextEntry (&names)[kMaxNames], int& count) override;
};
