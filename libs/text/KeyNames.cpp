// Names of keyboard keys as the keyboard shows them, for "press a key" texts when the
// dictionaries have no name for an input. The platform has no keyboard layout to ask, so
// these are the names of the standard English layout.
#include <cstddef>

#include "libs/text/TextEntry.h"

namespace TextLib {

namespace {

struct KeyName {
    int key;
    const char16_t* name;
};

constexpr KeyName kKeyNames[] = {
    {8, u"Backspace"},   {9, u"Tab"},          {13, u"Enter"},       {16, u"Shift"},     {17, u"Ctrl"},
    {18, u"Alt"},        {19, u"Pause"},       {20, u"Caps Lock"},   {27, u"Esc"},       {32, u"Space"},
    {33, u"Page Up"},    {34, u"Page Down"},   {35, u"End"},         {36, u"Home"},      {37, u"Left"},
    {38, u"Up"},         {39, u"Right"},       {40, u"Down"},        {45, u"Insert"},    {46, u"Delete"},
    {96, u"Num 0"},      {97, u"Num 1"},       {98, u"Num 2"},       {99, u"Num 3"},     {100, u"Num 4"},
    {101, u"Num 5"},     {102, u"Num 6"},      {103, u"Num 7"},      {104, u"Num 8"},    {105, u"Num 9"},
    {106, u"Num *"},     {107, u"Num +"},      {109, u"Num -"},      {110, u"Num Del"},  {111, u"Num /"},
    {112, u"F1"},        {113, u"F2"},         {114, u"F3"},         {115, u"F4"},       {116, u"F5"},
    {117, u"F6"},        {118, u"F7"},         {119, u"F8"},         {120, u"F9"},       {121, u"F10"},
    {122, u"F11"},       {123, u"F12"},        {144, u"Num Lock"},   {145, u"Scroll Lock"},
    {160, u"Shift"},     {161, u"Right Shift"}, {162, u"Ctrl"},      {163, u"Right Ctrl"}, {164, u"Alt"},
    {165, u"Right Alt"}, {186, u";"},          {187, u"="},          {188, u","},        {189, u"-"},
    {190, u"."},         {191, u"/"},          {192, u"`"},          {219, u"["},        {220, u"\\"},
    {221, u"]"},         {222, u"'"},
};

// Letters and digits name themselves.
constexpr char16_t kSelfNamed[] = u"0\0" u"1\0" u"2\0" u"3\0" u"4\0" u"5\0" u"6\0" u"7\0" u"8\0" u"9\0"
                                  u"A\0" u"B\0" u"C\0" u"D\0" u"E\0" u"F\0" u"G\0" u"H\0" u"I\0" u"J\0"
                                  u"K\0" u"L\0" u"M\0" u"N\0" u"O\0" u"P\0" u"Q\0" u"R\0" u"S\0" u"T\0"
                                  u"U\0" u"V\0" u"W\0" u"X\0" u"Y\0" u"Z";

} // namespace

const char16_t* GetKeyDisplayName(int virtualKey)
{
    if (virtualKey >= '0' && virtualKey <= '9') return kSelfNamed + 2 * (virtualKey - '0');
    if (virtualKey >= 'A' && virtualKey <= 'Z') return kSelfNamed + 2 * (10 + virtualKey - 'A');
    for (const KeyName& k : kKeyNames)
        if (k.key == virtualKey) return k.name;
    return nullptr;
}

} // namespace TextLib
