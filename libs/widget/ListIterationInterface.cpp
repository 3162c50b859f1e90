/*
 * Steps by comparing with the end index, so i must start within range.
 */
#include "libs/widget/ListIterationInterface.h"

int32_t ListIterationInterface::Next(int32_t i) const
{
    return i == GetLast() ? i : i + 1;
}

int32_t ListIterationInterface::Previous(int32_t i) const
{
    return i == GetFirst() ? i : i - 1;
}
