// Told when an event evolution of the career changes what it runs: an event started (its
// container, seed and draws are set), rebuilt after a load, or finished and cleared.
#pragma once

namespace GameData {

class CareerEventEvolution;

class ICareerEventEvolutionSubscriber {
public:
    virtual ~ICareerEventEvolutionSubscriber() = default;
    virtual void OnEventEvolutionChanged(const CareerEventEvolution& evolution) = 0;
};

} // namespace GameData
