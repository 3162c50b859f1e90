// Opens a hiring page of a career test for one slot, as the office or the garage hands it
// over: an input package holding the slot, read by the page, then the page activated.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "fsm/DataPackage.h"
#include "libs/genericlib/DataPackageClass.h"

template <class Page>
void OpenForSlot(Page& page, int32_t slot)
{
    ZUN::Metadata::DataPackageClass input("Input");
    ZUN::Metadata::Property member;
    ZUN::Metadata::Property::InitInt(member, Page::kSlotMember);
    input.AppendMember(member);
    ASSERT_TRUE(input.AllocateStorage());
    DataPackage(&input).SetValue(Page::kSlotMember, &slot);
    DataPackage package(&input);
    page.ReadInputPackage(package);
    page.OnActivate();
}
