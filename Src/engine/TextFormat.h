// Interface text lines that the program uses as printf formats ("%d turns left")
// come from the language files, so they are outside input: a line with a stray
// "%s" or a missing "%d" would read arguments that were never passed. Each such
// line is checked against the conversions its caller passes, and a built-in wording
// stands in for a line that does not match.
#pragma once
#include <cstddef>

// True when line is a printf format whose conversions are exactly `conversions`,
// one letter each in order: 'd' (also written %i), 'u', 'x' (also %X), 'c', 's'.
// Flags, a field width and a precision are allowed; "%%" is a literal percent sign.
// Length modifiers, '*' widths, positional arguments, "%n" and any other conversion
// make the line fail, as does a lone '%' at the end. A null line fails.
bool CheckTextFormat(const char* line, const char* conversions);

// line when it passes CheckTextFormat, else fallback.
const char* CheckedTextFormat(const char* line, const char* conversions, const char* fallback);

// Formats the arguments with line when it passes CheckTextFormat against
// `conversions`, else with fallback (a format of the program's own that matches).
// Returns what snprintf returns.
int FormatTextLine(char* out, size_t size, const char* line, const char* conversions,
                   const char* fallback, ...);
