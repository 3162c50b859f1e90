// The picture strip beside an office negotiation list: the pictures of the listed events or
// sponsors, in the list's order, the window on the list's cursor.
#pragma once
#include <cstdint>
#include <vector>

#include "game/careerpages/CareerPictureStrip.h"

inline constexpr ZUN::TypeDescriptor kCareerOfficeNegotiationStripType{"CareerOfficeNegotiationStrip",
                                                                       &CareerPictureStrip::kType};

class CareerOfficeNegotiationStrip : public CareerPictureStrip {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficeNegotiationStripType;
    using CareerPictureStrip::CareerPictureStrip;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Needs the office and unlockables modules: the list built as the list page builds it,
    // its pictures collected and the window moved to the list's cursor (forced).
    void OnActivate() override;

protected:
    virtual ZUN::CObjectId GetKind() const = 0;
    virtual int32_t GetNewKind() const = 0;
    virtual std::vector<ZUN::CObjectId> GetCandidates() const = 0;
    virtual const char* GetPicture(const ZUN::CObjectId& item) const = 0;
};
