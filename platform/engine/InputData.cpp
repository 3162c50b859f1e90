#include "platform/engine/InputData.h"

#include <cstddef>

namespace ZUN {

namespace {

// Scan codes of the keys the game's pages read.
constexpr CInputData kKeys[] = {
    {1, CInputData::kKey, "ESCAPE"}, {2, CInputData::kKey, "1"},      {3, CInputData::kKey, "2"},
    {4, CInputData::kKey, "3"},      {5, CInputData::kKey, "4"},      {6, CInputData::kKey, "5"},
    {7, CInputData::kKey, "6"},      {8, CInputData::kKey, "7"},      {9, CInputData::kKey, "8"},
    {10, CInputData::kKey, "9"},     {11, CInputData::kKey, "0"},     {14, CInputData::kKey, "BACK"},
    {15, CInputData::kKey, "TAB"},   {16, CInputData::kKey, "Q"},     {17, CInputData::kKey, "W"},
    {18, CInputData::kKey, "E"},     {19, CInputData::kKey, "R"},     {20, CInputData::kKey, "T"},
    {21, CInputData::kKey, "Y"},     {22, CInputData::kKey, "U"},     {23, CInputData::kKey, "I"},
    {24, CInputData::kKey, "O"},     {25, CInputData::kKey, "P"},     {28, CInputData::kKey, "RETURN"},
    {29, CInputData::kKey, "CONTROL"}, {30, CInputData::kKey, "A"},   {31, CInputData::kKey, "S"},
    {32, CInputData::kKey, "D"},     {33, CInputData::kKey, "F"},     {34, CInputData::kKey, "G"},
    {35, CInputData::kKey, "H"},     {36, CInputData::kKey, "J"},     {37, CInputData::kKey, "K"},
    {38, CInputData::kKey, "L"},     {42, CInputData::kKey, "SHIFT"}, {44, CInputData::kKey, "Z"},
    {45, CInputData::kKey, "X"},     {46, CInputData::kKey, "C"},     {47, CInputData::kKey, "V"},
    {48, CInputData::kKey, "B"},     {49, CInputData::kKey, "N"},     {50, CInputData::kKey, "M"},
    {57, CInputData::kKey, "SPACE"}, {59, CInputData::kKey, "F1"},    {60, CInputData::kKey, "F2"},
    {61, CInputData::kKey, "F3"},    {62, CInputData::kKey, "F4"},    {63, CInputData::kKey, "F5"},
    {64, CInputData::kKey, "F6"},    {65, CInputData::kKey, "F7"},    {66, CInputData::kKey, "F8"},
    {67, CInputData::kKey, "F9"},    {68, CInputData::kKey, "F10"},   {87, CInputData::kKey, "F11"},
    {88, CInputData::kKey, "F12"},   {200, CInputData::kKey, "UP"},
    {203, CInputData::kKey, "LEFT"}, {205, CInputData::kKey, "RIGHT"}, {208, CInputData::kKey, "DOWN"},
};

// A pad's controls; a wheel is a pad whose triggers are its pedals.
constexpr CInputData kPadControls[] = {
    {0, CInputData::kButton, "A"},
    {1, CInputData::kButton, "B"},
    {2, CInputData::kButton, "X"},
    {3, CInputData::kButton, "Y"},
    {4, CInputData::kButton, "LB"},
    {5, CInputData::kButton, "RB"},
    {6, CInputData::kButton, "BACK"},
    {7, CInputData::kButton, "START"},
    {8, CInputData::kButton, "DPAD_UP"},
    {9, CInputData::kButton, "DPAD_DOWN"},
    {10, CInputData::kButton, "DPAD_LEFT"},
    {11, CInputData::kButton, "DPAD_RIGHT"},
    {14, CInputData::kButton, "LS"},
    {15, CInputData::kButton, "RS"},
    {16, CInputData::kAxisPositive, "LT"},
    {17, CInputData::kAxisPositive, "RT"},
};

template <size_t N>
const CInputData* Find(const CInputData (&table)[N], int32_t id)
{
    for (const CInputData& input : table)
        if (input.m_iId == id) return &input;
    return nullptr;
}

} // namespace

const CInputData* FindInputData(int32_t id, int32_t kind)
{
    switch (kind) {
    case kInputDataKeyboard:
    case kInputDataKeys: return Find(kKeys, id);
    case kInputDataPad:
    case kInputDataWheel: return Find(kPadControls, id);
    default: return nullptr;
    }
}

} // namespace ZUN
