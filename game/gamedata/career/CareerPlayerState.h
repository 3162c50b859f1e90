// The career player's money, reputation, respect per respect table and the championship
// team's car; every change through the operations below is told to one listener.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"

namespace GameData {

class ICareerPlayerStateListener {
public:
    virtual ~ICareerPlayerStateListener() = default;
    virtual void OnPlayerStateChanged() = 0;
};

class CareerPlayerState {
public:
    // One respect entry per respect table of the database, at 0.
    CareerPlayerState();

    // Money and reputation stop at the career settings' maxima.
    void AddMoney(int32_t amount);
    void AddReputation(int32_t amount);
    // Never below 0.
    void SpendMoney(uint32_t amount);
    void SetQelVehicle(const ZUN::CObjectId& vehicle);
    // Zero money, reputation and respect (the respect keys stay), no car, no listener.
    void Reset();
    // 0 for a key without entry.
    int32_t GetRespect(const ZUN::CObjectId& key) const;
    // Uncapped and untold; a key without entry changes nothing.
    void AddRespect(const ZUN::CObjectId& key, int32_t amount);
    void SetListener(ICareerPlayerStateListener* listener) { m_pListener = listener; }

    int32_t Money = 0;
    int32_t Reputation = 0;
    ::SortedIdMap<int32_t> Respect;
    ZUN::CObjectId QELVehicle;
    bool CanChangeQelVehicle = true;
    ZUN_METADATA_DECLARE(CareerPlayerState);

private:
    void Changed();

    ICareerPlayerStateListener* m_pListener = nullptr;
};

} // namespace GameData
