// The figures of a standard curve: transformations, the two least-squares
// passes, rounding residues, the range of readings, back-calculated standards
// and the summary a lab checks.
#include "figures.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- transformations

double concentrationNaturelle(int kind, double v)
{
    switch (kind) {
    case 1: return std::exp(v);
    case 2: return std::pow(10.0, v);
    case 3: return v != 0.0 ? 1.0 / v : 0.0;    // a zero stays zero
    default: return v;
    }
}

double concentrationTransformee(int kind, double v)
{
    switch (kind) {
    case 1: return std::log(v);
    case 2: return std::log10(v);
    case 3: return 1.0 / v;
    default: return v;
    }
}

bool transformationImpossible(int kind, double v)
{
    switch (kind) {
    case 1:
    case 2: return v <= 0.0;
    case 3: return v == 0.0;
    default: return false;
    }
}

// ---------------------------------------------------------------- the curve

double valeurPolynome(const Vecteur& coefficients, double x)
{
    double somme = 0.0;
    for (int k = 0; k < coefficients.taille; ++k)
        somme = somme + puissance(x, k) * coefficients.valeurs[k];
    return somme;
}

// ---------------------------------------------------------------- the fit
//
// The normal equations solved through the adjugate lose every digit by degree
// 4 or 5 on typical dilution series (concentrations 0..1000 square to 1e6 and
// up to the tenth power in the normal matrix). The fit therefore works on a
// centred and scaled Vandermonde matrix, by Householder QR, in quadruple
// precision, and rounds to double only at the very end.

namespace {

#ifdef __SIZEOF_FLOAT128__
typedef __float128 Reel;
const Reel EPSILON_REEL = 0x1p-112;
#else
typedef long double Reel;
const Reel EPSILON_REEL = LDBL_EPSILON;
#endif

Reel valeurAbsolue(Reel v)
{
    return v < 0 ? -v : v;
}

// Newton's iteration from the double root, so that no quad maths library is
// needed; the argument is first brought into the range of a double.
Reel racine(Reel v)
{
    if (!(v > 0)) return 0;
    if (v - v != 0) return v;   // infinite: no scaling would bring it back
    Reel facteur = 1;
    while (v > Reel(0x1p900)) { v *= Reel(0x1p-200); facteur *= Reel(0x1p100); }
    while (v < Reel(0x1p-900)) { v *= Reel(0x1p200); facteur *= Reel(0x1p-100); }
    Reel r = std::sqrt(static_cast<double>(v));
    for (int i = 0; i < 3; ++i) r = (r + v / r) / 2;
    return r * facteur;
}

// The abscissae are mapped onto [-1, 1] by t = (x - centre) / echelle, which
// keeps the powers of t, and so the columns, of comparable size.
struct Cadrage {
    Reel centre;
    Reel echelle;
};

Cadrage cadrer(const std::vector<Reel>& abscisses)
{
    Reel mini = abscisses[0], maxi = abscisses[0];
    for (Reel a : abscisses) {
        mini = std::min(mini, a);
        maxi = std::max(maxi, a);
    }
    return {(mini + maxi) / 2, (maxi - mini) / 2};
}

// Column k holds t^k for every point.
std::vector<std::vector<Reel>> colonnesVandermonde(const std::vector<Reel>& abscisses, const Cadrage& cadrage,
                                                   int n)
{
    const int m = static_cast<int>(abscisses.size());
    std::vector<std::vector<Reel>> colonnes(n, std::vector<Reel>(m));
    for (int i = 0; i < m; ++i) {
        const Reel t = (abscisses[i] - cadrage.centre) / cadrage.echelle;
        Reel p = 1;
        for (int k = 0; k < n; ++k) {
            colonnes[k][i] = p;
            p *= t;
        }
    }
    return colonnes;
}

// Q is kept as its reflectors, never formed. R's diagonal has its own vector;
// the entries above it are left in the reduced columns, R(k, j) in colonnes[j][k].
struct FactorisationQR {
    std::vector<std::vector<Reel>> colonnes;
    std::vector<std::vector<Reel>> reflecteurs;
    std::vector<Reel> normes2;
    std::vector<Reel> diagonale;

    int nbLignes() const { return static_cast<int>(colonnes[0].size()); }
    int nbColonnes() const { return static_cast<int>(colonnes.size()); }
};

// Only rows from `debut` on: reflector k is zero above row k.
Reel produitScalaire(const std::vector<Reel>& u, const std::vector<Reel>& v, int debut)
{
    Reel s = 0;
    for (int i = debut; i < static_cast<int>(u.size()); ++i) s += u[i] * v[i];
    return s;
}

// col <- (I - 2 v v^T / v^T v) col, with v the k-th reflector.
void appliquerReflecteur(const FactorisationQR& qr, int k, std::vector<Reel>& col)
{
    const std::vector<Reel>& v = qr.reflecteurs[k];
    const Reel f = 2 * produitScalaire(v, col, k) / qr.normes2[k];
    for (int i = k; i < static_cast<int>(v.size()); ++i) col[i] -= f * v[i];
}

// Zeroes column k below the diagonal and carries the reflection over to the
// columns still to come. False when the column depends on the previous ones.
bool etapeHouseholder(FactorisationQR& qr, int k)
{
    const std::vector<Reel>& colonne = qr.colonnes[k];
    const Reel norme = racine(produitScalaire(colonne, colonne, k));
    if (!(norme > 0)) return false;
    // The sign opposite to the pivot's, so that v[k] comes without cancellation.
    const Reel alpha = colonne[k] > 0 ? -norme : norme;
    std::vector<Reel>& v = qr.reflecteurs[k];
    for (int i = k; i < qr.nbLignes(); ++i) v[i] = colonne[i];
    v[k] -= alpha;
    const Reel vv = produitScalaire(v, v, k);
    if (!(vv > 0)) return false;
    qr.normes2[k] = vv;
    qr.diagonale[k] = alpha;
    for (int j = k + 1; j < qr.nbColonnes(); ++j) appliquerReflecteur(qr, k, qr.colonnes[j]);
    return true;
}

bool factoriser(std::vector<std::vector<Reel>> colonnes, FactorisationQR& qr)
{
    const int n = static_cast<int>(colonnes.size());
    const int m = static_cast<int>(colonnes[0].size());
    qr.colonnes = std::move(colonnes);
    qr.reflecteurs.assign(n, std::vector<Reel>(m, 0));
    qr.normes2.assign(n, 0);
    qr.diagonale.assign(n, 0);
    for (int k = 0; k < n; ++k)
        if (!etapeHouseholder(qr, k)) return false;
    return true;
}

std::vector<Reel> appliquerQt(const FactorisationQR& qr, std::vector<Reel> y)
{
    for (int k = 0; k < qr.nbColonnes(); ++k) appliquerReflecteur(qr, k, y);
    return y;
}

// Solves R c = (Q^T y)[0..n) from the last unknown up.
std::vector<Reel> remonter(const FactorisationQR& qr, const std::vector<Reel>& qty)
{
    const int n = qr.nbColonnes();
    std::vector<Reel> c(n);
    for (int k = n - 1; k >= 0; --k) {
        Reel s = qty[k];
        for (int j = k + 1; j < n; ++j) s -= qr.colonnes[j][k] * c[j];
        c[k] = s / qr.diagonale[k];
    }
    return c;
}

// Q applied to Q^T y with its residual rows zeroed: the orthogonal projection
// of y, obtained without going through the coefficients.
std::vector<Reel> projection(const FactorisationQR& qr, const std::vector<Reel>& qty)
{
    const int n = qr.nbColonnes();
    std::vector<Reel> w(qr.nbLignes(), 0);
    for (int i = 0; i < n; ++i) w[i] = qty[i];
    for (int k = n - 1; k >= 0; --k) appliquerReflecteur(qr, k, w);
    return w;
}

// Back to powers of x: Horner on the polynomial t = x / echelle - centre / echelle.
std::vector<Reel> versMonomes(const std::vector<Reel>& coefT, const Cadrage& cadrage)
{
    const int n = static_cast<int>(coefT.size());
    const Reel pente = 1 / cadrage.echelle;
    const Reel origine = -cadrage.centre / cadrage.echelle;
    std::vector<Reel> coef(n, 0);
    coef[0] = coefT[n - 1];
    for (int k = n - 2; k >= 0; --k) {
        for (int j = n - 1; j >= 1; --j) coef[j] = coef[j] * origine + coef[j - 1] * pente;
        coef[0] = coef[0] * origine + coefT[k];
    }
    return coef;
}

// Least squares of `cibles` by a polynomial of degree n - 1 of `abscisses`.
// Gives the coefficients in the monomial basis and, in `ajustees`, the fitted
// values (the orthogonal projection of the targets, accurate whatever the
// conditioning). Returns false when the columns are dependent.
// With `racines` (the square roots of the weights) each row of the system
// and its target is multiplied by its own: the weighted least squares, whose
// fitted values come back divided by them.
bool moindresCarres(const std::vector<Reel>& abscisses, const std::vector<Reel>& cibles, int n,
                    std::vector<Reel>& coef, std::vector<Reel>* ajustees,
                    const std::vector<Reel>* racines = nullptr)
{
    const Cadrage cadrage = cadrer(abscisses);
    if (!(cadrage.echelle > 0)) return false;
    FactorisationQR qr;
    std::vector<std::vector<Reel>> colonnes = colonnesVandermonde(abscisses, cadrage, n);
    std::vector<Reel> y = cibles;
    if (racines) {
        for (std::vector<Reel>& c : colonnes)
            for (std::size_t i = 0; i < c.size(); ++i) c[i] *= (*racines)[i];
        for (std::size_t i = 0; i < y.size(); ++i) y[i] *= (*racines)[i];
    }
    if (!factoriser(std::move(colonnes), qr)) return false;
    const std::vector<Reel> qty = appliquerQt(qr, y);
    if (ajustees) {
        *ajustees = projection(qr, qty);
        if (racines)
            for (std::size_t i = 0; i < ajustees->size(); ++i) (*ajustees)[i] /= (*racines)[i];
    }
    coef = versMonomes(remonter(qr, qty), cadrage);
    return true;
}

// Number of distinct values, those closer than `tolerance` counted as one.
int nbDistinctes(std::vector<Reel> valeurs, Reel tolerance)
{
    if (valeurs.empty()) return 0;
    std::sort(valeurs.begin(), valeurs.end());
    int nb = 1;
    for (std::size_t i = 1; i < valeurs.size(); ++i)
        if (valeurs[i] - valeurs[i - 1] > tolerance) ++nb;
    return nb;
}

} // namespace

Vecteur ajusterCourbe(const double* concentrations, const double* lectures, int nbPoints, int degre)
{
    return ajusterCourbePonderee(concentrations, lectures, nullptr, nbPoints, degre, nullptr);
}

Vecteur ajusterCourbePonderee(const double* concentrations, const double* lectures,
                              const double* poids, int nbPoints, int degre, Vecteur* reponse)
{
    const int n = std::max(degre + 1, 0);
    Vecteur resultat(n);
    for (int k = 0; k < n; ++k) resultat.valeurs[k] = std::numeric_limits<double>::quiet_NaN();
    if (reponse) *reponse = resultat;
    if (n == 0 || nbPoints < n) return resultat;

    std::vector<Reel> x(nbPoints), y(nbPoints), racines;
    Reel sommeY = 0;
    for (int i = 0; i < nbPoints; ++i) {
        if (!std::isfinite(concentrations[i]) || !std::isfinite(lectures[i])) return resultat;
        x[i] = concentrations[i];
        y[i] = lectures[i];
        sommeY += valeurAbsolue(y[i]);
    }
    if (poids) {
        racines.resize(nbPoints);
        for (int i = 0; i < nbPoints; ++i) {
            if (!(poids[i] > 0) || !std::isfinite(poids[i])) return resultat;
            racines[i] = racine(static_cast<Reel>(poids[i]));
        }
    }
    const std::vector<Reel>* r = poids ? &racines : nullptr;

    // Pass 1: the readings as a polynomial of the concentrations. Replicate
    // standards are welcome; it takes n distinct concentrations.
    if (nbDistinctes(x, 0) < n) return resultat;
    std::vector<Reel> a, ajustees;
    if (!moindresCarres(x, y, n, a, &ajustees, r)) return resultat;

    // Pass 2: the concentrations as a polynomial of the fitted readings. Those
    // readings carry the rounding of the projection, a few units of the working
    // precision of the readings' size: readings closer than that are one value.
    const Reel tolerance = 16 * Reel(nbPoints) * Reel(n) * EPSILON_REEL * sommeY;
    if (nbDistinctes(ajustees, tolerance) < n) return resultat;
    std::vector<Reel> b;
    if (!moindresCarres(ajustees, x, n, b, nullptr, r)) return resultat;

    for (int k = 0; k < n; ++k) resultat.valeurs[k] = static_cast<double>(b[k]);
    if (reponse)
        for (int k = 0; k < n; ++k) reponse->valeurs[k] = static_cast<double>(a[k]);
    return resultat;
}

// ---------------------------------------------------------------- the curve chosen

bool estLogistique(TypeCourbe t)
{
    return t == TypeCourbe::Logistique4 || t == TypeCourbe::Logistique5;
}

const char* nomCourbe(TypeCourbe t)
{
    switch (t) {
    case TypeCourbe::Logistique4: return "4-parameter logistic (4PL)";
    case TypeCourbe::Logistique5: return "5-parameter logistic (5PL)";
    default: return "Polynomial";
    }
}

const char* nomCourtCourbe(TypeCourbe t)
{
    switch (t) {
    case TypeCourbe::Logistique4: return "4PL";
    case TypeCourbe::Logistique5: return "5PL";
    default: return "polynomial";
    }
}

const char* nomPonderation(Ponderation p)
{
    switch (p) {
    case Ponderation::InverseX: return "Weights 1/x";
    case Ponderation::InverseX2: return "Weights 1/x²";
    case Ponderation::InverseY: return "Weights 1/y";
    case Ponderation::InverseY2: return "Weights 1/y²";
    default: return "No weights";
    }
}

const char* nomCourtPonderation(Ponderation p)
{
    switch (p) {
    case Ponderation::InverseX: return "1/x";
    case Ponderation::InverseX2: return "1/x²";
    case Ponderation::InverseY: return "1/y";
    case Ponderation::InverseY2: return "1/y²";
    default: return "none";
    }
}

std::optional<double> poidsStandard(Ponderation p, double x, double y)
{
    double w = 1.0;
    switch (p) {
    case Ponderation::InverseX: w = 1.0 / x; break;
    case Ponderation::InverseX2: w = 1.0 / (x * x); break;
    case Ponderation::InverseY: w = 1.0 / y; break;
    case Ponderation::InverseY2: w = 1.0 / (y * y); break;
    default: return 1.0;
    }
    if (!(w > 0) || !std::isfinite(w)) return std::nullopt;
    return w;
}

// ---------------------------------------------------------------- rounding residues

namespace {

constexpr double PART_RESIDUELLE = 1e-8;

} // namespace

EchelleStandards echelleStandards(const double* concentrations, const double* lectures,
                                  int nbPoints)
{
    EchelleStandards e{0.0, 0.0};
    for (int i = 0; i < nbPoints; ++i) {
        e.concentration = std::max(e.concentration, std::fabs(concentrations[i]));
        e.lecture = std::max(e.lecture, std::fabs(lectures[i]));
    }
    return e;
}

void annulerCoefficientsResiduels(Vecteur& b, const EchelleStandards& e)
{
    const double seuil = PART_RESIDUELLE * e.concentration;
    for (int k = 0; k < b.taille; ++k)
        if (std::fabs(b.valeurs[k]) * puissance(e.lecture, k) < seuil) b.valeurs[k] = 0.0;
}

double erreurAffichee(double ecart, const EchelleStandards& e)
{
    return ecart < PART_RESIDUELLE * e.concentration ? 0.0 : ecart;
}

PlageLectures plageDesLectures(const double* lectures, int nbPoints)
{
    PlageLectures p = {lectures[0], lectures[0]};
    // fmin and fmax pass over a NaN: it says nothing about where the standards lie.
    for (int i = 1; i < nbPoints; ++i) {
        p.basse = std::fmin(p.basse, lectures[i]);
        p.haute = std::fmax(p.haute, lectures[i]);
    }
    return p;
}

// ---------------------------------------------------------------- the fit's text

namespace {

// "%g" and the like under the locale, as every number the program shows.
// As long as the text needs: "%+.1f" of a huge deviation runs to 300 digits.
template <typename... Valeurs>
std::string formater(const char* format, Valeurs... valeurs)
{
    const int n = std::snprintf(nullptr, 0, format, valeurs...);
    std::string texte(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(texte.data(), texte.size(), format, valeurs...);
    texte.resize(texte.size() - 1);
    return texte;
}

} // namespace

std::vector<std::string> lignesCoefficients(int degre, const Vecteur& b)
{
    std::vector<std::string> lignes = {formater(" Fitting degree %d", degre)};
    for (int k = 0; k < b.taille; ++k) lignes.push_back(formater("a%d= %g", k, b.valeurs[k]));
    return lignes;
}

// ---------------------------------------------------------------- back-calculated standards

namespace {

// Bioanalytical guidance (ICH M10): a standard passes within 15 % of its
// nominal concentration, 20 % at the lowest one; a run passes when at least
// six standards, and at least 75 % of them, pass.
constexpr double LIMITE = 15.0;
constexpr double LIMITE_PLUS_BASSE = 20.0;
constexpr int STANDARDS_MINIMUM = 6;

// Decimal concentrations are not exact in binary: a deviation that is the
// limit in decimal may come out a few units of the last place above it.
constexpr double TOLERANCE_LIMITE = 1e-9;

// The lowest non-zero level, by magnitude; NaN when there is none.
double plusBasNiveau(const std::vector<StandardRecalcule>& standards)
{
    double bas = std::numeric_limits<double>::quiet_NaN();
    for (const StandardRecalcule& s : standards) {
        const double niveau = std::fabs(s.naturelle);
        if (niveau != 0.0 && !(niveau >= bas)) bas = niveau;
    }
    return bas;
}

void juger(StandardRecalcule& s, double niveauBas)
{
    if (s.naturelle == 0.0) return;    // a blank has no deviation
    s.deviation = (s.naturelleRecalculee - s.naturelle) / s.naturelle * 100.0;
    s.limite = std::fabs(s.naturelle) == niveauBas ? LIMITE_PLUS_BASSE : LIMITE;
    // Written so that a NaN deviation is outside.
    s.horsLimite = !(std::fabs(*s.deviation) <= s.limite * (1.0 + TOLERANCE_LIMITE));
}

// In the grid's units, as fitted; NaN when the concentrations do not vary.
double coefficientDetermination(const std::vector<StandardRecalcule>& standards)
{
    if (standards.empty()) return std::numeric_limits<double>::quiet_NaN();
    double somme = 0.0;
    for (const StandardRecalcule& s : standards) somme += s.concentration;
    const double moyenne = somme / static_cast<double>(standards.size());
    double residus = 0.0, total = 0.0;
    for (const StandardRecalcule& s : standards) {
        residus += (s.concentration - s.recalcule) * (s.concentration - s.recalcule);
        total += (s.concentration - moyenne) * (s.concentration - moyenne);
    }
    if (total == 0.0) return std::numeric_limits<double>::quiet_NaN();
    return 1.0 - residus / total;
}

// Each standard against its limit, the counts, R² and the acceptance rule,
// whatever curve back-calculated the standards.
void jugerStandards(BilanStandards& b)
{
    const double niveauBas = plusBasNiveau(b.standards);
    for (StandardRecalcule& s : b.standards) {
        juger(s, niveauBas);
        if (!s.deviation) continue;
        ++b.avecDeviation;
        if (!s.horsLimite) ++b.dansLimites;
    }
    b.r2 = coefficientDetermination(b.standards);
    b.acceptable = b.dansLimites >= STANDARDS_MINIMUM && 4 * b.dansLimites >= 3 * b.avecDeviation;
}

} // namespace

BilanStandards bilanStandards(const std::vector<int>& lignes,
                              const std::vector<double>& concentrations,
                              const std::vector<double>& lectures,
                              const Vecteur& fit, int transformation)
{
    BilanStandards b{};
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        StandardRecalcule s{};
        s.ligne = lignes[i];
        s.concentration = concentrations[i];
        s.lecture = lectures[i];
        s.recalcule = valeurPolynome(fit, s.lecture);
        s.naturelle = concentrationNaturelle(transformation, s.concentration);
        s.naturelleRecalculee = concentrationNaturelle(transformation, s.recalcule);
        b.standards.push_back(s);
    }
    jugerStandards(b);
    return b;
}

std::vector<std::string> lignesBilan(const BilanStandards& b)
{
    std::vector<std::string> lignes = {
        formater("R²= %g", b.r2),
        formater("%d of %d standards within ±15 %% (±20 %% at the lowest)", b.dansLimites,
                 b.avecDeviation)};
    if (!b.acceptable)
        lignes.push_back("Below the acceptance rule: at least 6 standards, 75 % of them within limits.");
    return lignes;
}

std::string texteRecalcul(const StandardRecalcule& s)
{
    if (s.auDelaDuPlateau) {
        if (!s.deviation) return "Beyond the plateau (blank): no concentration";
        return formater("Beyond the plateau: no concentration (nominal %g): outside ±%g %%",
                        s.naturelle, s.limite);
    }
    if (!s.deviation) return formater("Back-calculated %g (blank)", s.naturelleRecalculee);
    std::string texte = formater("Back-calculated %g (%+.1f %% from %g)", s.naturelleRecalculee,
                                 *s.deviation, s.naturelle);
    if (s.horsLimite) texte += formater(": outside ±%g %%", s.limite);
    return texte;
}

// ---------------------------------------------------------------- the fit as made

namespace {

// The polynomial written out, lowest power first: "b0 + b1·x + b2·x²".
std::string textePolynome(const Vecteur& b, const char* variable)
{
    static const char* const exposants[] = {"", "", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string texte;
    for (int k = 0; k < b.taille; ++k) {
        const double v = b.valeurs[k];
        std::string terme;
        if (k == 0) terme = formater("%g", v);
        else terme = formater(" %s %g·%s%s", std::signbit(v) ? "−" : "+", std::fabs(v), variable,
                              k < 10 ? exposants[k] : "");
        texte += terme;
    }
    return texte;
}

// R² over the readings: 1 - sum (y - f(x))^2 / sum (y - mean y)^2 over the
// standards fitted; NaN when the readings do not vary.
double r2Lectures(const Ajustement& a)
{
    double somme = 0.0;
    int n = 0;
    for (std::size_t i = 0; i < a.lignes.size(); ++i)
        if (a.ajustes[i]) {
            somme += a.lectures[i];
            ++n;
        }
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    const double moyenne = somme / n;
    double residus = 0.0, total = 0.0;
    for (std::size_t i = 0; i < a.lignes.size(); ++i) {
        if (!a.ajustes[i]) continue;
        const double x = concentrationNaturelle(a.transformation, a.concentrations[i]);
        const double e = a.lectures[i] - valeurLogistique(a.logistique, x);
        residus += e * e;
        total += (a.lectures[i] - moyenne) * (a.lectures[i] - moyenne);
    }
    if (total == 0.0) return std::numeric_limits<double>::quiet_NaN();
    return 1.0 - residus / total;
}

// R² in the grid's units over the standards fitted, as bilanStandards
// computes it over all of them.
double r2Concentrations(const Ajustement& a)
{
    double somme = 0.0;
    int n = 0;
    for (std::size_t i = 0; i < a.bilan.standards.size(); ++i)
        if (a.ajustes[i]) {
            somme += a.bilan.standards[i].concentration;
            ++n;
        }
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    const double moyenne = somme / n;
    double residus = 0.0, total = 0.0;
    for (std::size_t i = 0; i < a.bilan.standards.size(); ++i) {
        if (!a.ajustes[i]) continue;
        const StandardRecalcule& s = a.bilan.standards[i];
        residus += (s.concentration - s.recalcule) * (s.concentration - s.recalcule);
        total += (s.concentration - moyenne) * (s.concentration - moyenne);
    }
    if (total == 0.0) return std::numeric_limits<double>::quiet_NaN();
    return 1.0 - residus / total;
}

const char* nomTransformationCourt(int kind)
{
    switch (kind) {
    case 1: return "Ln";
    case 2: return "Log 10";
    case 3: return "1/Data";
    default: return "no";
    }
}

// The standards back-calculated through a logistic curve, judged as a
// polynomial's are; a reading beyond the plateau has no concentration, so a
// NaN one, and its deviation is outside.
BilanStandards bilanLogistique(const Ajustement& a)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    BilanStandards b{};
    for (std::size_t i = 0; i < a.lignes.size(); ++i) {
        StandardRecalcule s{};
        s.ligne = a.lignes[i];
        s.concentration = a.concentrations[i];
        s.lecture = a.lectures[i];
        const std::optional<double> x = concentrationLogistique(a.logistique, s.lecture);
        s.auDelaDuPlateau = !x;
        s.naturelle = concentrationNaturelle(a.transformation, s.concentration);
        s.naturelleRecalculee = x ? *x : nan;
        s.recalcule = x ? concentrationTransformee(a.transformation, *x) : nan;
        b.standards.push_back(s);
    }
    jugerStandards(b);
    return b;
}

// The rows of each concentration, levels in order of natural concentration.
std::vector<NiveauStandards> regrouperNiveaux(const Ajustement& a)
{
    std::vector<NiveauStandards> niveaux;
    for (std::size_t i = 0; i < a.lignes.size(); ++i) {
        auto n = std::find_if(niveaux.begin(), niveaux.end(), [&](const NiveauStandards& v) {
            return v.concentration == a.concentrations[i];
        });
        if (n == niveaux.end()) {
            NiveauStandards v{};
            v.concentration = a.concentrations[i];
            v.naturelle = concentrationNaturelle(a.transformation, v.concentration);
            n = niveaux.insert(niveaux.end(), v);
        }
        n->lignes.push_back(a.lignes[i]);
    }
    std::stable_sort(niveaux.begin(), niveaux.end(),
                     [](const NiveauStandards& u, const NiveauStandards& v) { return u.naturelle < v.naturelle; });
    return niveaux;
}

double lectureDeLigne(const Ajustement& a, int ligne)
{
    const auto i = std::find(a.lignes.begin(), a.lignes.end(), ligne) - a.lignes.begin();
    return a.lectures[static_cast<std::size_t>(i)];
}

// The mean, SD and CV of the level's readings, and its mean reading
// back-calculated through the curve.
void mesurerNiveau(NiveauStandards& v, const Ajustement& a)
{
    const double n = static_cast<double>(v.lignes.size());
    double somme = 0.0;
    for (int l : v.lignes) somme += lectureDeLigne(a, l);
    v.moyenne = somme / n;
    double carres = 0.0;
    for (int l : v.lignes) carres += (lectureDeLigne(a, l) - v.moyenne) * (lectureDeLigne(a, l) - v.moyenne);
    v.ecartType = std::sqrt(carres / (n - 1.0));
    v.cv = v.ecartType / std::fabs(v.moyenne) * 100.0;
    // Written so that a NaN CV (a mean reading of 0) is flagged.
    v.cvHorsLimite = !(v.cv <= LIMITE_CV);
    const std::optional<double> x = concentrationDeLecture(a, v.moyenne);
    v.auDelaDuPlateau = !x;
    v.recalcule = x ? concentrationNaturelle(a.transformation, *x)
                    : std::numeric_limits<double>::quiet_NaN();
    if (v.naturelle != 0.0) v.deviation = (v.recalcule - v.naturelle) / v.naturelle * 100.0;
}

std::vector<NiveauStandards> niveauxDesStandards(const Ajustement& a)
{
    std::vector<NiveauStandards> niveaux;
    for (NiveauStandards& v : regrouperNiveaux(a)) {
        if (v.lignes.size() < 2) continue;
        mesurerNiveau(v, a);
        niveaux.push_back(v);
    }
    return niveaux;
}

} // namespace

std::string texteCvNiveau(const NiveauStandards& n)
{
    return formater("replicates CV %.1f %% (over %g %%)", n.cv, LIMITE_CV);
}

Ajustement ajuster(const std::vector<int>& lignes, const std::vector<double>& concentrations,
                   const std::vector<double>& lectures, int degre, int transformation)
{
    ChoixCourbe choix;
    choix.degre = degre;
    return ajuster(lignes, concentrations, lectures, choix, transformation);
}

Ajustement ajuster(const std::vector<int>& lignes, const std::vector<double>& concentrations,
                   const std::vector<double>& lectures, const ChoixCourbe& choix,
                   int transformation)
{
    const int n = static_cast<int>(lignes.size());
    const int degre = choix.degre;
    Ajustement a{degre, transformation, lignes, concentrations, lectures, Vecteur(degre + 1),
                 {}, {}, {}, {}};
    a.courbe = choix.type;
    a.ponderation = choix.poids;

    // The standards whose weight can be formed, and those weights.
    std::vector<double> x, y, xNaturels, poids;
    for (int i = 0; i < n; ++i) {
        const double naturelle = concentrationNaturelle(transformation, concentrations[i]);
        const std::optional<double> w = poidsStandard(choix.poids, naturelle, lectures[i]);
        a.ajustes.push_back(w.has_value());
        if (!w) {
            ++a.exclus;
            continue;
        }
        x.push_back(concentrations[i]);
        xNaturels.push_back(naturelle);
        y.push_back(lectures[i]);
        poids.push_back(*w);
    }
    const int m = static_cast<int>(x.size());
    const bool pondere = choix.poids != Ponderation::Aucune;
    const EchelleStandards e = echelleStandards(concentrations.data(), lectures.data(), n);
    a.plage = m > 0 ? plageDesLectures(y.data(), m) : plageDesLectures(lectures.data(), n);

    std::vector<std::string> details;
    if (pondere) details.push_back(nomPonderation(choix.poids));
    if (a.exclus > 0)
        details.push_back(formater("%d standard%s left out of the fit: %s weight cannot be formed",
                                   a.exclus, a.exclus > 1 ? "s" : "", a.exclus > 1 ? "their" : "its"));

    if (estLogistique(choix.type)) {
        const bool cinq = choix.type == TypeCourbe::Logistique5;
        const char* nom = nomCourtCourbe(choix.type);
        const AjustementLogistique l = ajusterLogistique(xNaturels, y, pondere ? poids : std::vector<double>(), cinq);
        if (!l.determine) {
            a.determine = false;
            a.texte = {formater("The standards do not determine a %s curve: %s.", nom, l.raison.c_str())};
            if (a.exclus > 0) a.texte.push_back(details.back());
            return a;
        }
        a.logistique = l.p;
        a.coefficients = Vecteur(0);
        a.bilan = bilanLogistique(a);
        for (const StandardRecalcule& s : a.bilan.standards)
            a.erreurs.push_back(erreurAffichee(std::fabs(s.concentration - s.recalcule), e));
        a.bilan.r2 = r2Lectures(a);
        a.niveaux = niveauxDesStandards(a);
        a.texte = {formater(" Fitting %s", nom), formater("a= %g", l.p.a), formater("b= %g", l.p.b),
                   formater("c= %g", l.p.c), formater("d= %g", l.p.d)};
        if (cinq) a.texte.push_back(formater("g= %g", l.p.g));
        for (const std::string& d : details) a.texte.push_back(d);
        if (transformation != 0)
            a.texte.push_back(formater("Fitted on natural concentrations: the %s transformation undone",
                                       nomTransformationCourt(transformation)));
        for (const std::string& ligne : lignesBilan(a)) a.texte.push_back(ligne);
        return a;
    }

    a.coefficients = ajusterCourbePonderee(x.data(), y.data(), pondere ? poids.data() : nullptr, m,
                                           degre, &a.reponse);
    annulerCoefficientsResiduels(a.coefficients, e);
    annulerCoefficientsResiduels(a.reponse, {e.lecture, e.concentration});
    // Rounding residues of an exact fit are shown as the exact zero they stand for.
    for (int i = 0; i < n; ++i)
        a.erreurs.push_back(erreurAffichee(
            std::fabs(concentrations[i] - valeurPolynome(a.coefficients, lectures[i])), e));
    a.bilan = bilanStandards(lignes, concentrations, lectures, a.coefficients, transformation);
    if (a.exclus > 0) a.bilan.r2 = r2Concentrations(a);
    a.niveaux = niveauxDesStandards(a);
    a.texte = lignesCoefficients(degre, a.coefficients);
    a.texte.push_back("Response: reading = " + textePolynome(a.reponse, "x"));
    if (degre == 1)
        a.texte.push_back(formater("Slope %g, intercept %g", a.reponse.valeurs[1], a.reponse.valeurs[0]));
    for (const std::string& d : details) a.texte.push_back(d);
    for (const std::string& ligne : lignesBilan(a)) a.texte.push_back(ligne);
    return a;
}

std::vector<std::string> lignesBilan(const Ajustement& a)
{
    std::vector<std::string> lignes = lignesBilan(a.bilan);
    std::string r2 = lignes.front();
    if (estLogistique(a.courbe)) r2 += " (over the readings)";
    if (a.ponderation != Ponderation::Aucune)
        r2 += formater("; weights %s", nomCourtPonderation(a.ponderation));
    lignes.front() = r2;
    if (!a.niveaux.empty())
        lignes.insert(lignes.begin() + 2, formater("%d of %d levels within %g %% CV", niveauxDansCv(a),
                                                   static_cast<int>(a.niveaux.size()), LIMITE_CV));
    return lignes;
}

std::optional<double> concentrationDeLecture(const Ajustement& a, double lecture)
{
    if (!estLogistique(a.courbe)) return valeurPolynome(a.coefficients, lecture);
    const std::optional<double> x = concentrationLogistique(a.logistique, lecture);
    if (!x) return std::nullopt;
    return a.transformation == 0 ? *x : concentrationTransformee(a.transformation, *x);
}

bool lectureAuDelaDuPlateau(const Ajustement& a, double lecture)
{
    return estLogistique(a.courbe) && auDelaDuPlateau(a.logistique, lecture);
}

std::string texteAuDelaDuPlateau(const Ajustement& a)
{
    return formater("Beyond the plateau: the curve's readings lie strictly between a= %g and d= %g",
                    a.logistique.a, a.logistique.d);
}

std::string formuleCourbe(const Ajustement& a)
{
    switch (a.courbe) {
    case TypeCourbe::Logistique4: return "y = d + (a - d) / (1 + (x/c)^b)";
    case TypeCourbe::Logistique5: return "y = d + (a - d) / (1 + (x/c)^b)^g";
    default: break;
    }
    std::string f = "x = a0";
    for (int k = 1; k <= a.degre; ++k) f += formater(" + a%d*y^%d", k, k);
    return f;
}

const StandardRecalcule* figuresDeLigne(const Ajustement& a, int ligne)
{
    for (const StandardRecalcule& s : a.bilan.standards)
        if (s.ligne == ligne) return &s;
    return nullptr;
}

const NiveauStandards* niveauDeLigne(const Ajustement& a, int ligne)
{
    for (const NiveauStandards& n : a.niveaux)
        if (std::find(n.lignes.begin(), n.lignes.end(), ligne) != n.lignes.end()) return &n;
    return nullptr;
}

int niveauxDansCv(const Ajustement& a)
{
    return static_cast<int>(std::count_if(a.niveaux.begin(), a.niveaux.end(),
                                          [](const NiveauStandards& n) { return !n.cvHorsLimite; }));
}
