/*
 * Builds a table's text in memory: texteCsv joins the fields in order with the separator its
 * caller passes, and champ quotes those that need it.
 */
#include "csv.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

char separateurChamps()
{
    // Until the program calls setlocale, the "C" locale holds and its point gives ",".
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] == ',' ? ';' : ',';
}

namespace {

std::string champ(const std::string& texte, char separateur)
{
    if (texte.find_first_of(std::string(1, separateur) + "\"\r\n") == std::string::npos)
        return texte;
    std::string cite = "\"";
    // An inner quote is doubled so that it does not end the field: a"b becomes "a""b".
    for (char c : texte) cite += c == '"' ? std::string("\"\"") : std::string(1, c);
    return cite + "\"";
}

} // namespace

std::string texteCsv(const std::vector<std::vector<std::string>>& lignes, char separateur)
{
    std::string texte = "\xEF\xBB\xBF";
    for (const auto& ligne : lignes) {
        for (size_t i = 0; i < ligne.size(); ++i) {
            if (i > 0) texte += separateur;
            texte += champ(ligne[i], separateur);
        }
        texte += "\r\n";
    }
    return texte;
}
