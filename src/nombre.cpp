// Numbers read from the user's text: one rule for typed and pasted text,
// which refuses what it cannot read whole rather than keep a part of it.
#include "nombre.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const espaceInsecable = "\xC2\xA0";        // U+00A0
const char* const espaceFineInsecable = "\xE2\x80\xAF"; // U+202F

// The length of the space that starts at `i` (ASCII, U+00A0 or U+202F), 0 if none.
std::size_t longueurEspace(const std::string& s, std::size_t i)
{
    if (std::isspace(static_cast<unsigned char>(s[i]))) return 1;
    if (s.compare(i, 2, espaceInsecable) == 0) return 2;
    if (s.compare(i, 3, espaceFineInsecable) == 0) return 3;
    return 0;
}

bool chiffre(char c)
{
    return c >= '0' && c <= '9';
}

bool queDesChiffres(const std::string& s)
{
    for (char c : s)
        if (!chiffre(c)) return false;
    return true;
}

// How the current locale writes numbers, from localeconv().
struct Conventions {
    char decimal;
    std::vector<std::string> separateurs;   // of digit groups; empty when none
    std::string groupement;                 // sizes from the right, as localeconv gives them
};

bool commeUnEspace(const std::string& s)
{
    return s == " " || s == espaceInsecable || s == espaceFineInsecable || s == "\xA0";
}

Conventions conventionsLocales()
{
    const std::lconv* lc = std::localeconv();
    Conventions c;
    c.decimal = lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.';
    const std::string separateur = lc->thousands_sep ? lc->thousands_sep : "";
    c.groupement = lc->grouping ? lc->grouping : "";
    const bool groupe = !separateur.empty() && !c.groupement.empty()
                        && c.groupement[0] > 0 && c.groupement[0] != CHAR_MAX;
    if (!groupe) {
        c.groupement.clear();
        return c;
    }
    // A space between groups comes in any of its forms from a spreadsheet.
    if (commeUnEspace(separateur)) c.separateurs = {" ", espaceInsecable, espaceFineInsecable};
    c.separateurs.push_back(separateur);
    return c;
}

// The size of group `rang` counted from the right, 0 when groups stop there.
int tailleGroupe(const std::string& groupement, std::size_t rang)
{
    const std::size_t k = std::min(rang, groupement.size() - 1);
    const char t = groupement[k];
    return t == CHAR_MAX || t <= 0 ? 0 : t;
}

// The integer part cut at the group separators; empty when a character is
// neither a digit nor a separator.
std::vector<std::string> groupes(const std::string& partie, const Conventions& c)
{
    std::vector<std::string> g(1);
    for (std::size_t i = 0; i < partie.size();) {
        if (chiffre(partie[i])) {
            g.back() += partie[i++];
            continue;
        }
        std::size_t longueur = 0;
        for (const std::string& s : c.separateurs)
            if (partie.compare(i, s.size(), s) == 0) longueur = s.size();
        if (longueur == 0) return {};
        g.emplace_back();
        i += longueur;
    }
    return g;
}

// The digits of an integer part written with the locale's grouping: every
// group as long as the grouping says, the first no longer and without a
// leading zero; at least one separator.
std::optional<std::string> chiffresGroupes(const std::string& partie, const Conventions& c)
{
    if (c.groupement.empty()) return std::nullopt;
    const std::vector<std::string> g = groupes(partie, c);
    if (g.size() < 2) return std::nullopt;
    std::string chiffres;
    for (std::size_t i = 0; i < g.size(); ++i) {
        const std::size_t rang = g.size() - 1 - i;
        const std::size_t taille = static_cast<std::size_t>(tailleGroupe(c.groupement, rang));
        const bool premier = i == 0;
        if (g[i].empty() || taille == 0) return std::nullopt;
        if (premier ? (g[i].size() > taille || g[i][0] == '0') : g[i].size() != taille)
            return std::nullopt;
        chiffres += g[i];
    }
    return chiffres;
}

// A mantissa in the locale's grouping, as "digits.digits".
std::optional<std::string> mantisseGroupee(const std::string& m, const Conventions& c)
{
    const std::size_t virgule = m.find(c.decimal);
    const std::string entier = m.substr(0, virgule);
    const std::string fraction = virgule == std::string::npos ? "" : m.substr(virgule + 1);
    if (!queDesChiffres(fraction)) return std::nullopt;
    const std::optional<std::string> chiffres = chiffresGroupes(entier, c);
    if (!chiffres) return std::nullopt;
    return *chiffres + "." + fraction;
}

// "1,520" without a grouping locale: a thousand and some, or one and a half?
bool ambigu(const std::string& entier, const std::string& fraction, char separateur)
{
    return separateur == ',' && fraction.size() == 3 && !entier.empty() && entier.size() <= 3
           && entier[0] != '0';
}

// A mantissa of digits with at most one "." or ",", that character being the
// decimal separator, as "digits.digits".
std::optional<std::string> mantisseSimple(const std::string& m, const Conventions& c)
{
    const std::size_t position = m.find_first_of(".,");
    const std::string entier = m.substr(0, position);
    const std::string fraction = position == std::string::npos ? "" : m.substr(position + 1);
    if (!queDesChiffres(entier) || !queDesChiffres(fraction)) return std::nullopt;
    if (entier.empty() && fraction.empty()) return std::nullopt;
    if (position != std::string::npos && c.groupement.empty() && ambigu(entier, fraction, m[position]))
        return std::nullopt;
    return entier + "." + fraction;
}

// An exponent after the mantissa: "e" or "E", a sign perhaps, digits.
bool exposantValide(const std::string& e)
{
    const std::size_t debut = !e.empty() && (e[0] == '+' || e[0] == '-') ? 1 : 0;
    return e.size() > debut && queDesChiffres(e.substr(debut));
}

} // namespace

std::string sansEspacesAutour(const std::string& texte)
{
    std::size_t debut = 0, fin = texte.size();
    for (std::size_t n; debut < fin && (n = longueurEspace(texte, debut)) > 0;) debut += n;
    // From the end: the longest space form that ends there.
    while (fin > debut) {
        std::size_t n = 0;
        for (std::size_t l = 3; l >= 1 && n == 0; --l)
            if (fin - debut >= l && longueurEspace(texte, fin - l) == l) n = l;
        if (n == 0) break;
        fin -= n;
    }
    return texte.substr(debut, fin - debut);
}

std::optional<double> lireNombre(const std::string& texte)
{
    std::string t = sansEspacesAutour(texte);
    const bool negatif = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);

    const std::size_t e = t.find_first_of("eE");
    const std::string mantisse = t.substr(0, e);
    const std::string exposant = e == std::string::npos ? "" : t.substr(e + 1);
    if (e != std::string::npos && !exposantValide(exposant)) return std::nullopt;

    const Conventions c = conventionsLocales();
    std::optional<std::string> m = mantisseGroupee(mantisse, c);
    if (!m) m = mantisseSimple(mantisse, c);
    if (!m) return std::nullopt;

    // Written afresh in one fixed form, the number is read whatever the locale.
    const std::string ecrit = *m + (e == std::string::npos ? "" : "e" + exposant);
    double v = 0;
    const auto [fin, erreur] = std::from_chars(ecrit.data(), ecrit.data() + ecrit.size(), v);
    if (erreur != std::errc() || fin != ecrit.data() + ecrit.size() || !std::isfinite(v))
        return std::nullopt;
    return negatif ? -v : v;
}

std::string texteExact(double v)
{
    char texte[40];
    int chiffres = 1;
    for (; chiffres < 17; ++chiffres) {
        std::snprintf(texte, sizeof texte, "%.*g", chiffres, v);
        if (std::strtod(texte, nullptr) == v) break;    // NaN never matches: 17 digits
    }
    // An integer part written in full rather than as 1e+02.
    if (std::isfinite(v) && std::fabs(v) >= 1.0)
        chiffres = std::max(chiffres, std::min(17, static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1));
    std::snprintf(texte, sizeof texte, "%.*g", chiffres, v);
    return texte;
}

std::string raisonNonNombre(const std::string& texte)
{
    // On two lines: an alert box does not wrap its message.
    return "\"" + sansEspacesAutour(texte) + "\" is not a number.\nType digits with \".\" or \",\" "
           "as the decimal separator, as in " + texteExact(1520.5) + " or " + texteExact(0.25) +
           ", perhaps an exponent (" + texteExact(1.5) + "e-3); Escape puts back the value.";
}
