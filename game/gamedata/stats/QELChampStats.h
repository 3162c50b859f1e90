// The championship statistics record the main-menu configuration keeps beside the rally
// statistics; the championship's own counts are summed by the end-of-event updates.
#pragma once

class QELChampStats {
public:
    virtual ~QELChampStats() = default;
};
