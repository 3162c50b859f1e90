// What hears the co-driver's notifications: the voice and the crew's animations.
#pragma once

class CodriverNotification;

class CodriverListener {
public:
    virtual ~CodriverListener() = default;
    virtual void OnCodriverNotification(const CodriverNotification& notification) = 0;
};
