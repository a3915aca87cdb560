// Tables as CSV text for spreadsheets (RFC 4180): UTF-8 with a byte-order
// mark, so that spreadsheets read µ and accents; numbers with every digit of
// the double under the locale's decimal separator, and the field separator
// that spreadsheets of that locale expect.
#ifndef CSV_H
#define CSV_H

#include "nombre.h"    // texteExact, for the numbers of a table

#include <string>
#include <vector>

// ";" where the locale's decimal separator is a comma, "," otherwise.
char separateurChamps();

// Lines of fields as one CSV text: the byte-order mark, fields separated by
// `separateur`, quoted where they hold it, a quote or a line break, every
// line ended by CR LF. An empty line stays empty.
std::string texteCsv(const std::vector<std::vector<std::string>>& lignes, char separateur);

#endif
