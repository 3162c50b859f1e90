// Operations on zero-terminated UTF-16 texts in plain buffers (names, labels and values
// read from data), and number conversions from wide text.
//
// Every routine that writes into a buffer takes the buffer's capacity in characters
// (terminator included) and never writes past it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/String.h"

namespace GenericLib {

// The one wide-length routine of the engine.
using ZUN::WideLength;

// Copies src with its terminator, cut to capacity - 1 characters. Returns the number of
// characters copied before the terminator.
size_t WideCopy(char16_t* dst, size_t capacity, const char16_t* src);
// Copies at most n characters; when src ends earlier the rest of the n are set to 0. As
// with its narrow model, dst is not terminated when src has n characters or more.
char16_t* WideCopyN(char16_t* dst, const char16_t* src, size_t n);
// As WideCopyN, returning the number of characters copied before a terminator (n when
// src is longer).
size_t WideCopyCount(char16_t* dst, const char16_t* src, size_t n);
// Appends src to the text in dst, cutting to capacity - 1 characters in all.
char16_t* WideAppend(char16_t* dst, size_t capacity, const char16_t* src);
// The first position of ch, or null; searching for 0 finds the terminator.
const char16_t* WideFindChar(const char16_t* text, char16_t ch);
char16_t* WideFindChar(char16_t* text, char16_t ch);
// The difference of the first differing characters (0 when equal).
int WideCompare(const char16_t* a, const char16_t* b);
// The same over at most n characters (0 when n is 0).
int WideCompareN(const char16_t* a, const char16_t* b, size_t n);
// As WideCompare with a-z equal to A-Z (no other letters folded); the difference returned
// is that of the raw characters where the comparison stops.
int WideCompareNoCaseAscii(const char16_t* a, const char16_t* b);
// The low byte of each character into narrow, cut to capacity - 1 bytes; returns narrow.
char* WideToNarrowCopy(char* narrow, size_t capacity, const char16_t* wide);

// Number conversions. A null text reads as empty; a character outside ASCII ends the number.
// atoi of the first 255 characters.
int32_t WideToInt(const char16_t* text);
// strtoul (base 10) of the first 255 characters.
uint32_t WideToUInt(const char16_t* text);
// atof of the first 255 characters.
float WideToFloat(const char16_t* text);
// "%i" of the first 1023 characters: "0x" hexadecimal and leading-0 octal accepted.
int32_t WideScanInt(const char16_t* text);
// "%x" of the first 1023 characters.
uint32_t WideScanHex(const char16_t* text);
// strtod of the whole text; end (when not null) is set to the first character not read.
double WideToDouble(const char16_t* text, const char16_t** end = nullptr);

} // namespace GenericLib
