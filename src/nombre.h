// How a text that the user typed or pasted becomes a number under the current
// locale: its decimal separator and its digit grouping. No widgets here: the
// grid's cells, its paste and the axis dialog's fields all read numbers
// through these functions.
#ifndef NOMBRE_H
#define NOMBRE_H

#include <optional>
#include <string>

// A typed text or a pasted field: the number it wholly is, spaces around it
// aside, or none. Typing, pasting and the axis dialog all read numbers here.
// Read whole: a number grouped as the locale groups digits ("1,520.00" under
// en_US, "1 520,5" under fr_FR with a space, a no-break or a narrow no-break
// space, "1.520,5" under de_DE); a number with a single "." or "," taken as
// the decimal separator; an exponent. Not numbers: anything else, hexadecimal,
// nan and infinities, and, where the locale groups no digits, a lone ","
// followed by three digits ("1,520"), which may be grouped or decimal.
std::optional<double> lireNombre(const std::string& texte);

// What a cell says of a text that is not a number: what was typed, what is
// accepted, with examples written as the locale writes them.
std::string raisonNonNombre(const std::string& texte);

// The number in the fewest significant digits that read back as exactly that
// number, with the locale's decimal separator, written out in full where "%g"
// can (1234567 for 1234567, 100 for 100, 0.1 for 0.1, 5e-324 for the smallest
// double).
std::string texteExact(double v);

// The text without the spaces around it (no-break spaces included).
std::string sansEspacesAutour(const std::string& texte);

#endif
