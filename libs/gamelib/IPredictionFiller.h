// Where a prediction of a car's coming path puts each sample as it falls due: the replica's
// sync object turns the predicted car into the sample it sends.
#pragma once

struct PredictionSchedule;
namespace Physics {
class Vehicle;
}

class IPredictionFiller {
public:
    virtual ~IPredictionFiller() = default;
    // The predicted car as it stands at the schedule's current step becomes sample number
    // schedule.count (the predictor counts it afterwards).
    virtual void Fill(const PredictionSchedule& schedule, const Physics::Vehicle& simulated) = 0;
};
