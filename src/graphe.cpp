#include "graphe.h"

#include "figures.h"
#include "nombre.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

namespace {

// Beyond this a coordinate lies outside any window; X11 itself carries
// coordinates on 16 bits, and a double outside int range cannot be converted.
constexpr int limitePixel = 30000;

// Labelled marks per axis, and small marks per axis: a step tiny beside the
// range would otherwise keep a draw busy for ever.
constexpr int etiquettesMax = 50;
constexpr int petitesMarquesMax = 10000;

int bornerPixel(long long p)
{
    if (p < -limitePixel) return -limitePixel;
    if (p > limitePixel) return limitePixel;
    return static_cast<int>(p);
}

// Truncates toward zero; NaN and huge values land out of sight.
int bornerPixel(double p)
{
    if (!(p >= -limitePixel)) return -limitePixel;
    if (p > limitePixel) return limitePixel;
    return static_cast<int>(p);
}

// On a logarithmic axis the decades are evenly spaced: valeurMin and
// valeurMax are both above zero there.
double valeurPixelLog(double v, const AxeValeurs& r, int debut, int fin)
{
    const double bas = std::log10(r.valeurMin), haut = std::log10(r.valeurMax);
    return (std::log10(v) - bas) * static_cast<double>(fin - debut) / (haut - bas) + debut;
}

double valeurPixel(double v, const AxeValeurs& r, int debut, int fin)
{
    return (v - r.valeurMin) * static_cast<double>(fin - debut) / (r.valeurMax - r.valeurMin)
           + debut;
}

bool dansLaPlage(double v, const AxeValeurs& r)
{
    return r.valeurMin <= v && v <= r.valeurMax;
}

// Calls marque(v) for each small mark of the record, from its first mark up
// to its maximum, and stops once the step no longer moves the running value.
template <class Marque>
void pourPetitesMarques(const AxeValeurs& r, Marque marque)
{
    if (r.nbMarques <= 0) return;
    const double pas = r.intervalle / (r.nbMarques + 1.0);
    double v = r.premiereMarque;
    for (int n = 0; v <= r.valeurMax && n < petitesMarquesMax; ++n) {
        marque(v);
        const double suivante = v + pas;
        if (suivante == v) break;
        v = suivante;
    }
}

struct Etiquette {
    char texte[32];
    int largeur;
};

Etiquette etiquette(double v)
{
    Etiquette e;
    std::snprintf(e.texte, sizeof e.texte, "%g", v);
    e.largeur = static_cast<int>(fl_width(e.texte));
    return e;
}

bool dans(int v, int bas, int haut)
{
    return bas <= v && v <= haut;
}

// Pixels between the marks' labels and an axis title.
constexpr int ESPACE_TITRE = 4;

// A column's title as an axis shows it: the spaces that pad it in the grid go.
std::string titreAxe(const std::string& titre)
{
    const std::size_t debut = titre.find_first_not_of(' ');
    if (debut == std::string::npos) return "";
    return titre.substr(debut, titre.find_last_not_of(' ') - debut + 1);
}

} // namespace

// ---------------------------------------------------------------- Graphe

Graphe::Graphe(int x, int y, int w, int h, char*)
    : Fl_Widget(x, y, w, h, nullptr),
      couleurFond(FL_WHITE),
      couleurAxes(FL_BLACK),
      couleurCadre(FL_BLACK),
      tableau(nullptr),
      clicX(0), clicY(0),
      axeActif(0),
      boutonActif(0),
      axeXValeurs{0.0, 20.0, 0.0, 2.0, 3},
      axeYValeurs{0.0, 2.0, 0.0, 0.2, 1},
      axeXSuitStandards(true),
      axeYSuitStandards(true),
      coefficients(nullptr)
{
    for (int Graphe::* c : coordonnees) this->*c = 0;
    placerAxes();
}

Graphe::~Graphe() = default;

// The eight end points as members, in the order of the Coordonnee codes.
int Graphe::* const Graphe::coordonnees[NB_COORDONNEES] = {
    &Graphe::xDebutAxeX, &Graphe::yDebutAxeX, &Graphe::xFinAxeX, &Graphe::yFinAxeX,
    &Graphe::xDebutAxeY, &Graphe::yDebutAxeY, &Graphe::xFinAxeY, &Graphe::yFinAxeY};

namespace {

bool horizontale(int c)
{
    return c % 2 == 0;    // x coordinates have even codes
}

} // namespace

void Graphe::placerAxes()
{
    for (bool& d : deplacees) d = false;
}

namespace {

// Pixels between the plot's frame and anything drawn beside it.
constexpr int BORD = 2;

} // namespace

// The start places, as fractions of the plot: the origin at 20 % of its width
// and 85 % of its height, the X axis to 90 % of the width, the Y axis to 15 %
// of the height; nearer the middle where the labels and the titles need more
// room: the Y title and labels left of the Y axis, the X labels and title
// under the X axis, half the widest X label right of its end, the top Y
// label's ascent above the Y axis.
int Graphe::placeDeDepart(Coordonnee c)
{
    const long long X = x(), Y = y(), W = w(), H = h();
    const int hauteur = fl_height(), descente = fl_descent();
    switch (c) {
    case X_DEBUT_AXE_X: case X_DEBUT_AXE_Y: case X_FIN_AXE_Y: {
        const int gauche = BORD + hauteur + ESPACE_TITRE + largeurEtiquettes(axeYValeurs) + 5;
        return bornerPixel(X + std::max<long long>(W * 20 / 100, gauche));
    }
    case X_FIN_AXE_X:
        return bornerPixel(X + std::min<long long>(W * 90 / 100, W - BORD - largeurEtiquettes(axeXValeurs) / 2));
    case Y_DEBUT_AXE_X: case Y_FIN_AXE_X: case Y_DEBUT_AXE_Y: {
        const int bas = 10 + fl_size() + ESPACE_TITRE + hauteur + descente + BORD;
        return bornerPixel(Y + std::min<long long>(H * 85 / 100, H - bas));
    }
    default:    // Y_FIN_AXE_Y
        return bornerPixel(Y + std::max<long long>(H * 15 / 100, BORD + hauteur - descente));
    }
}

// A dragged end point from its proportion, the product first and the
// division truncating toward zero, so that coming back to a size gives it
// its pixel again; the others at their start places, measured in the plot's font.
void Graphe::mettreEnPage()
{
    fl_font(FL_TIMES, 14);
    for (int c = 0; c < NB_COORDONNEES; ++c) {
        if (!deplacees[c]) {
            this->*coordonnees[c] = placeDeDepart(static_cast<Coordonnee>(c));
            continue;
        }
        const long long origine = horizontale(c) ? x() : y();
        const long long taille = horizontale(c) ? w() : h();
        this->*coordonnees[c] =
            bornerPixel(origine + proportions[c].decalage * taille / proportions[c].taille);
    }
}

// A dragged end point lies where the pointer put it, and keeps that place in
// proportion when the plot is resized.
void Graphe::placer(Coordonnee c, int pixel)
{
    this->*coordonnees[c] = pixel;
    const int taille = horizontale(c) ? w() : h();
    deplacees[c] = taille != 0;
    if (taille != 0) proportions[c] = {pixel - (horizontale(c) ? x() : y()), taille};
}

void Graphe::resetPosition()
{
    placerAxes();
    redraw();
}

// The axes keep their place in proportion of the plot: the proportions, not
// the rounded pixels, carry over, so that coming back to a size puts the
// axes back on the same pixels, through any size between, zero included.
void Graphe::resize(int nx, int ny, int nw, int nh)
{
    Fl_Widget::resize(nx, ny, nw, nh);
    mettreEnPage();
}

int Graphe::pixelX(double v)
{
    if (logX) {
        // Zero and below have no place on a logarithmic axis: they stand at its start.
        if (!(v > 0)) return xDebutAxeX;
        return bornerPixel(valeurPixelLog(v, axeXValeurs, xDebutAxeX, xFinAxeX));
    }
    return bornerPixel(valeurPixel(v, axeXValeurs, xDebutAxeX, xFinAxeX));
}

int Graphe::pixelY(double v)
{
    return bornerPixel(valeurPixel(v, axeYValeurs, yDebutAxeY, yFinAxeY));
}

bool Graphe::dansLesAxes(double concentration, double lecture)
{
    if (logX && !(concentration > 0)) return false;
    return dansLaPlage(concentration, axeXValeurs) && dansLaPlage(lecture, axeYValeurs);
}

void Graphe::draw()
{
    fl_push_clip(x(), y(), w(), h());
    mettreEnPage();
    fl_color(couleurFond);
    fl_rectf(x(), y(), w(), h());
    fl_color(couleurCadre);
    fl_rect(x(), y(), w(), h());
    tracerAxes();
    if (tableau) tracerCourbe();
    if (ajustement && estLogistique(ajustement->courbe)) tracerLogistique();
    else if (coefficients) tracerFit();
    tracerSelection();
    fl_pop_clip();
}

// Both axes two pixels thick: the X axis grows upward, the Y axis rightward.
void Graphe::tracerAxes()
{
    fl_color(couleurAxes);
    fl_line(xDebutAxeX, yDebutAxeX, xFinAxeX, yFinAxeX);
    fl_line(xDebutAxeX, yDebutAxeX - 1, xFinAxeX, yFinAxeX - 1);
    fl_line(xDebutAxeY, yDebutAxeY, xFinAxeY, yFinAxeY);
    fl_line(xDebutAxeY + 1, yDebutAxeY, xFinAxeY + 1, yFinAxeY);
    tracerMarquesX();
    tracerTitres(tracerMarquesY());
}

// Ticks hang under the X axis; labels are centred under their tick, on every
// tick, or every second, third... from the first where wide labels would run
// into each other.
void Graphe::tracerMarquesX()
{
    if (logX) {
        tracerMarquesXLog();
        return;
    }
    const AxeValeurs& r = axeXValeurs;
    const int pas = pasEtiquettesX();
    double v = r.premiereMarque;
    for (int n = 0; v <= r.valeurMax && n < etiquettesMax; ++n, v += r.intervalle) {
        const int p = pixelX(v);
        fl_line(p, yDebutAxeX, p, yDebutAxeX + 10);
        if (n % pas != 0) continue;
        const Etiquette e = etiquette(v);
        fl_draw(e.texte, p - e.largeur / 2, yDebutAxeX + 10 + fl_size());
    }
    pourPetitesMarques(r, [this](double v) {
        const int p = pixelX(v);
        fl_line(p, yDebutAxeX, p, yDebutAxeX + 4);
    });
}

// A logarithmic axis: a labelled mark at each power of ten, and at 2 and 5
// times it when the axis spans three decades or fewer; a small mark at each
// other whole multiple, 2 to 9 times a power of ten. A label that would run
// into the one before it is left out.
void Graphe::tracerMarquesXLog()
{
    for (const MarqueLog& m : marquesLog(axeXValeurs)) {
        const int p = pixelX(m.valeur);
        if (!m.etiquetee) {
            fl_line(p, yDebutAxeX, p, yDebutAxeX + 4);
            continue;
        }
        fl_line(p, yDebutAxeX, p, yDebutAxeX + 10);
    }
    int finPrecedente = -limitePixel;
    for (const MarqueLog& m : marquesLog(axeXValeurs)) {
        if (!m.etiquetee) continue;
        const int p = pixelX(m.valeur);
        const Etiquette e = etiquette(m.valeur);
        const int debut = p - e.largeur / 2;
        if (debut < finPrecedente + 6) continue;
        fl_draw(e.texte, debut, yDebutAxeX + 10 + fl_size());
        finPrecedente = debut + e.largeur;
    }
}

// The smallest whole number of tick intervals wider than the widest label
// and a gap, so that labels that far apart never touch.
int Graphe::pasEtiquettesX()
{
    constexpr int ECART_ETIQUETTES = 6;
    const AxeValeurs& r = axeXValeurs;
    const int largeurMax = largeurEtiquettes(r);
    const int intervallePixels = std::max(1, pixelX(r.premiereMarque + r.intervalle) - pixelX(r.premiereMarque));
    return (largeurMax + ECART_ETIQUETTES + intervallePixels - 1) / intervallePixels;
}

int Graphe::largeurEtiquettes(const AxeValeurs& r)
{
    int largeurMax = 0;
    double v = r.premiereMarque;
    for (int n = 0; v <= r.valeurMax && n < etiquettesMax; ++n, v += r.intervalle)
        largeurMax = std::max(largeurMax, etiquette(v).largeur);
    return largeurMax;
}

// Ticks stand left of the Y axis; labels end where the tick ends.
int Graphe::tracerMarquesY()
{
    const AxeValeurs& r = axeYValeurs;
    int largeurMax = 0;
    double v = r.premiereMarque;
    for (int n = 0; v <= r.valeurMax && n < etiquettesMax; ++n, v += r.intervalle) {
        const int p = pixelY(v);
        fl_line(xDebutAxeY, p, xDebutAxeY - 5, p);
        const Etiquette e = etiquette(v);
        fl_draw(e.texte, xDebutAxeY - e.largeur - 5, p);
        largeurMax = std::max(largeurMax, e.largeur);
    }
    pourPetitesMarques(r, [this](double v) {
        const int p = pixelY(v);
        fl_line(xDebutAxeY, p, xDebutAxeY - 2, p);
    });
    return largeurMax;
}

// Each axis is named after its column of the standards grid, beyond its
// labels: the X title centred under them, the Y title upright along the
// axis, left of the widest label.
void Graphe::tracerTitres(int largeurEtiquettesY)
{
    if (!tableau) return;
    const std::string titreX = titreAxe(tableau->titreColonne(1));
    const std::string titreY = titreAxe(tableau->titreColonne(2));
    const int lX = static_cast<int>(fl_width(titreX.c_str()));
    const int baseEtiquettesX = yDebutAxeX + 10 + fl_size();
    fl_draw(titreX.c_str(), xDebutAxeX + (xFinAxeX - xDebutAxeX) / 2 - lX / 2,
            baseEtiquettesX + ESPACE_TITRE + fl_height());
    // Turned a quarter left, the text rises from its start and its ascent
    // lies left of its baseline.
    const int lY = static_cast<int>(fl_width(titreY.c_str()));
    const int baseY = xDebutAxeY - 5 - largeurEtiquettesY - ESPACE_TITRE - fl_descent();
    fl_draw(90, titreY.c_str(), baseY, yFinAxeY + (yDebutAxeY - yFinAxeY) / 2 + lY / 2);
}

// Only the standards inside both ranges are drawn; the rest are not clamped.
void Graphe::tracerCourbe()
{
    bool aZero = false;
    for (int i = 1; i <= tableau->getNbLigne(); ++i) {
        const double* concentration = tableau->getValeur(i, 1);
        const double* lecture = tableau->getValeur(i, 2);
        if (!concentration || !lecture) continue;
        if (dansLesAxes(*concentration, *lecture)) {
            tracerPoint(*concentration, *lecture);
        } else if (logX && *concentration == 0 && dansLaPlage(*lecture, axeYValeurs)) {
            // A blank on a logarithmic axis: at its start, behind a break mark.
            tracerPoint(*concentration, *lecture);
            aZero = true;
        }
    }
    if (aZero) tracerCoupure();
}

// Two short slanted strokes across the X axis just after its start: the
// axis does not run down to zero.
void Graphe::tracerCoupure()
{
    const int x = xDebutAxeX + 8, y = yDebutAxeX;
    fl_color(couleurFond);
    fl_rectf(x - 1, y - 2, 6, 3);
    fl_color(couleurAxes);
    fl_line(x - 2, y + 3, x + 1, y - 4);
    fl_line(x + 2, y + 3, x + 5, y - 4);
}

void Graphe::tracerPoint(double x, double y)
{
    fl_rectf(pixelX(x), pixelY(y), 4, 4, FL_BLACK);
}

// The fit gives the concentration of a read value, so the curve is sampled
// along the Y axis: one dot per hundredth of its range.
void Graphe::tracerFit()
{
    const AxeValeurs& r = axeYValeurs;
    const double pas = (r.valeurMax - r.valeurMin) / 100.0;
    fl_color(FL_BLACK);
    double y = r.valeurMin;
    for (int n = 0; y <= r.valeurMax && n < 110; ++n, y += pas) {
        const double c = valeurPolynome(*coefficients, y);
        if (dansLesAxes(c, y)) fl_point(pixelX(c), pixelY(y));
    }
}

// The concentration at an x pixel, the inverse of pixelX.
double Graphe::valeurX(int pixel)
{
    const AxeValeurs& r = axeXValeurs;
    if (xFinAxeX == xDebutAxeX) return r.valeurMin;
    if (logX) {
        const double bas = std::log10(r.valeurMin), haut = std::log10(r.valeurMax);
        return std::pow(10.0, bas + (haut - bas) * (pixel - xDebutAxeX) / double(xFinAxeX - xDebutAxeX));
    }
    return r.valeurMin + (r.valeurMax - r.valeurMin) * (pixel - xDebutAxeX) / double(xFinAxeX - xDebutAxeX);
}

// A logistic curve gives the reading of a concentration: one point per
// horizontal pixel of the X axis, joined, where it lies inside both axes.
void Graphe::tracerLogistique()
{
    const Ajustement& a = *ajustement;
    fl_color(FL_BLACK);
    bool precedent = false;
    int px = 0, py = 0;
    for (int p = std::min(xDebutAxeX, xFinAxeX); p <= std::max(xDebutAxeX, xFinAxeX); ++p) {
        const double v = valeurX(p);
        const double naturelle = concentrationNaturelle(a.transformation, v);
        const double y = naturelle >= 0 ? valeurLogistique(a.logistique, naturelle)
                                        : std::numeric_limits<double>::quiet_NaN();
        const bool visible = std::isfinite(y) && dansLesAxes(v, y);
        if (visible) {
            const int qy = pixelY(y);
            if (precedent) fl_line(px, py, p, qy);
            else fl_point(p, qy);
            px = p;
            py = qy;
        }
        precedent = visible;
    }
}

void Graphe::axeXLogarithmiqueParDefaut(bool logarithmique)
{
    if (!logXFixe) changerEchelleX(logarithmique);
}

void Graphe::fixerAxeXLogarithmique(bool logarithmique)
{
    logXFixe = true;
    changerEchelleX(logarithmique);
}

// A range the user set that a logarithmic axis cannot show (down to zero or
// below) gives way to one that follows the standards.
void Graphe::changerEchelleX(bool logarithmique)
{
    if (logX == logarithmique) return;
    logX = logarithmique;
    if (logX && !(axeXValeurs.valeurMin > 0)) axeXSuitStandards = true;
    if (axeXSuitStandards) suivreStandards();
    redraw();
}

void Graphe::tracerSelection()
{
    fl_color(FL_BLUE);
    if (axeActif == 1) {
        const int m = xDebutAxeX + (xFinAxeX - xDebutAxeX) / 2;
        fl_rectf(xDebutAxeX, yDebutAxeX - 5, 10, 10);
        fl_rectf(xFinAxeX - 9, yFinAxeX - 5, 10, 10);
        fl_rectf(m - 5, yFinAxeX - 5, 10, 10);
    } else if (axeActif == 2) {
        const int m = yFinAxeY + (yDebutAxeY - yFinAxeY) / 2;
        fl_rectf(xDebutAxeY - 4, yDebutAxeY - 9, 10, 10);
        fl_rectf(xFinAxeY - 4, yFinAxeY, 10, 10);
        fl_rectf(xFinAxeY - 4, m - 5, 10, 10);
    }
}

void Graphe::setAxeXValeurs(AxeValeurs& valeurs)
{
    axeXValeurs = valeurs;
    redraw();
}

void Graphe::setAxeYValeurs(AxeValeurs& valeurs)
{
    axeYValeurs = valeurs;
    redraw();
}

AxeValeurs* Graphe::getAxeXValeurs() { return &axeXValeurs; }
AxeValeurs* Graphe::getAxeYValeurs() { return &axeYValeurs; }

void Graphe::fixerAxeXValeurs(AxeValeurs& valeurs)
{
    axeXSuitStandards = false;
    setAxeXValeurs(valeurs);
}

void Graphe::fixerAxeYValeurs(AxeValeurs& valeurs)
{
    axeYSuitStandards = false;
    setAxeYValeurs(valeurs);
}

void Graphe::suivreStandards()
{
    if (!tableau) return;
    std::vector<double> concentrations, lectures;
    for (int i = 1; i <= tableau->getNbLigne(); ++i) {
        const double* concentration = tableau->getValeur(i, 1);
        const double* lecture = tableau->getValeur(i, 2);
        if (!concentration || !lecture) continue;
        concentrations.push_back(*concentration);
        lectures.push_back(*lecture);
    }
    if (axeXSuitStandards)
        axeXValeurs = logX ? axeCouvrantLog(axeXValeurs, concentrations)
                           : axeCouvrant(axeXValeurs, concentrations);
    if (axeYSuitStandards) axeYValeurs = axeCouvrant(axeYValeurs, lectures);
}

// ---------------------------------------------------------------- round axes

namespace {

// m times 10 to the power k, as near the decimal number as a double gets:
// powers of ten up to 1e22 are exact, so dividing by one rounds only once.
double pasRond(int m, int k)
{
    if (k >= 0) return m * std::pow(10.0, k);
    if (k >= -308) return m / std::pow(10.0, -k);
    return m * std::pow(10.0, k);
}

// How many whole intervals fit below v. Typed values and round intervals are
// decimal: a quotient that binary rounding left a hair off a whole number
// (0.3 / 0.05 gives 5.999999999999999) counts as that whole number.
double rang(double v, double pas)
{
    const double q = v / pas;
    const double entier = std::round(q);
    return std::fabs(q - entier) <= 1e-9 * std::fabs(q) ? entier : std::floor(q);
}

// The plot places its labelled marks by adding the interval again and again,
// which can overshoot the product n x pas by a rounding: the last mark is
// labelled only if the maximum is where that sum lands.
double derniereMarque(double premiere, double pas, int n)
{
    double v = premiere;
    for (int i = 0; i < n; ++i) v += pas;
    return v;
}

// Everything the plot needs of a record, and every value inside it.
bool couvre(const AxeValeurs& r, double bas, double haut)
{
    return r.valeurMin <= bas && haut <= r.valeurMax && r.valeurMax > r.valeurMin
           && std::isfinite(r.valeurMax - r.valeurMin) && r.intervalle > 0;
}

// The record with marks every pas from bas to just past haut, when that takes
// at most 10 intervals and the plot can use it.
std::optional<AxeValeurs> surPas(double bas, double haut, double pas, int nbMarques)
{
    if (!(pas > 0) || !std::isfinite(pas)) return std::nullopt;
    const double nBas = rang(bas, pas), nHaut = rang(haut, pas) + 1;
    if (nHaut - nBas > 10) return std::nullopt;
    // A quotient rounded up to a whole number must not leave the lowest value out.
    const double minimum = std::min(nBas * pas, bas);
    const int n = static_cast<int>(nHaut - nBas);
    const double maximum = std::max(nHaut * pas, derniereMarque(minimum, pas, n));
    const AxeValeurs r{minimum, maximum, minimum, pas, nbMarques};
    if (!couvre(r, bas, haut)) return std::nullopt;
    return r;
}

} // namespace

std::vector<MarqueLog> marquesLog(const AxeValeurs& r)
{
    std::vector<MarqueLog> marques;
    if (!(r.valeurMin > 0) || !(r.valeurMax > r.valeurMin) || !std::isfinite(r.valeurMax)) return marques;
    const int k0 = static_cast<int>(std::floor(std::log10(r.valeurMin)));
    const int k1 = static_cast<int>(std::ceil(std::log10(r.valeurMax)));
    const bool unDeuxCinq = k1 - k0 <= 3;
    for (int k = k0; k <= k1 && marques.size() < static_cast<std::size_t>(petitesMarquesMax); ++k) {
        for (int m = 1; m <= 9; ++m) {
            const double v = pasRond(m, k);
            // Within a hair of the ends, which are themselves round numbers.
            if (v < r.valeurMin * (1 - 1e-12) || v > r.valeurMax * (1 + 1e-12)) continue;
            marques.push_back({v, m == 1 || (unDeuxCinq && (m == 2 || m == 5))});
        }
    }
    return marques;
}

AxeValeurs axeCouvrantLog(const AxeValeurs& actuel, const std::vector<double>& valeurs)
{
    double bas = std::numeric_limits<double>::infinity(), haut = 0;
    for (double v : valeurs)
        if (v > 0 && std::isfinite(v)) {
            bas = std::min(bas, v);
            haut = std::max(haut, v);
        }
    AxeValeurs r = actuel;
    if (!(haut > 0)) {
        // Nothing to place: one decade, from 1 to 10.
        r.valeurMin = 1;
        r.valeurMax = 10;
    } else {
        r.valeurMin = pasRond(1, static_cast<int>(std::floor(std::log10(bas))));
        r.valeurMax = pasRond(1, static_cast<int>(std::ceil(std::log10(haut))));
        // A rounding of log10 must not leave an end value out.
        if (r.valeurMin > bas) r.valeurMin /= 10;
        if (r.valeurMax < haut) r.valeurMax *= 10;
        if (!(r.valeurMax > r.valeurMin)) r.valeurMax = r.valeurMin * 10;
    }
    r.premiereMarque = r.valeurMin;
    r.intervalle = r.valeurMin;
    return r;
}

AxeValeurs axeCouvrant(const AxeValeurs& actuel, const std::vector<double>& valeurs)
{
    std::vector<double> finies;
    std::copy_if(valeurs.begin(), valeurs.end(), std::back_inserter(finies),
                 [](double v) { return std::isfinite(v); });
    if (finies.empty()) return actuel;
    const auto [plusPetite, plusGrande] = std::minmax_element(finies.begin(), finies.end());
    const double bas = *plusPetite < 0 ? *plusPetite : 0.0;
    double haut = *plusGrande;
    if (haut == bas) {
        if (bas == 0) return actuel;
        haut = 0.0;    // all at one negative value: shown up to 0, as a positive one is from 0
    }
    const double etendue = haut - bas;
    if (!std::isfinite(etendue)) return actuel;

    // An interval of a tenth of the span or less needs more than 10: start
    // below it and take the first round interval that needs no more than 10;
    // one as large as the span needs at most 2.
    const int k0 = static_cast<int>(std::floor(std::log10(etendue))) - 2;
    for (int k = k0; k <= k0 + 3; ++k) {
        for (int m : {1, 2, 5}) {
            if (const auto r = surPas(bas, haut, pasRond(m, k), actuel.nbMarques)) return *r;
        }
    }
    return actuel;
}

// ---------------------------------------------------------------- mouse

int Graphe::handle(int event)
{
    switch (event) {
    case FL_PUSH:
        appuyer();
        return 1;
    case FL_DRAG:
        glisser(Fl::event_x(), Fl::event_y());
        return 1;
    case FL_ENTER:
        return 1;    // so that the plot is told when the pointer leaves
    case FL_LEAVE:
        quitter();
        return 1;
    default:
        return Fl_Widget::handle(event);
    }
}

// A press grabs a handle of the axis selected before it, then selects the
// axis under it; the press that completes a double click opens that axis's dialog.
void Graphe::appuyer()
{
    mettreEnPage();
    clicX = Fl::event_x();
    clicY = Fl::event_y();
    if (axeActif == 1) boutonActif = axeXBoutonClick();
    else if (axeActif == 2) boutonActif = axeYBoutonClick();
    // At the origin both axes lie under the press: a handle grabbed keeps its axis.
    const bool poigneePrise = boutonActif != 0 && (axeActif == 1 ? axeXClick() : axeYClick());
    if (!poigneePrise) selectionnerSousLaSouris();
    redraw();
    if (Fl::event_clicks() > 0) {
        Fl::event_clicks(0);
        do_callback();
    }
}

void Graphe::selectionnerSousLaSouris()
{
    if (axeXClick()) {
        axeActif = 1;
    } else if (axeYClick()) {
        axeActif = 2;
    } else {
        boutonActif = 0;
        axeActif = 0;
    }
}

// The grabbed end follows the pointer itself along the axis; the middle
// handle carries the whole axis sideways.
void Graphe::glisser(int x, int y)
{
    if (axeActif == 1) {
        if (boutonActif == 1) placer(X_DEBUT_AXE_X, x);
        else if (boutonActif == 2) {
            placer(Y_DEBUT_AXE_X, y);
            placer(Y_FIN_AXE_X, y);
        } else if (boutonActif == 3) placer(X_FIN_AXE_X, x);
        else return;
    } else if (axeActif == 2) {
        if (boutonActif == 1) placer(Y_DEBUT_AXE_Y, y);
        else if (boutonActif == 2) {
            placer(X_DEBUT_AXE_Y, x);
            placer(X_FIN_AXE_Y, x);
        } else if (boutonActif == 3) placer(Y_FIN_AXE_Y, y);
        else return;
    } else {
        return;
    }
    redraw();
}

void Graphe::quitter()
{
    if (axeActif <= 0) return;
    axeActif = 0;
    boutonActif = 0;
    redraw();
}

int Graphe::axeSelection() { return axeActif; }

int Graphe::axeXBoutonClick()
{
    const int m = xDebutAxeX + (xFinAxeX - xDebutAxeX) / 2;
    if (dans(clicX, xDebutAxeX, xDebutAxeX + 10) && dans(clicY, yDebutAxeX - 5, yDebutAxeX + 5))
        return 1;
    if (dans(clicX, xFinAxeX - 9, xFinAxeX + 1) && dans(clicY, yFinAxeX - 5, yFinAxeX + 5))
        return 3;
    if (dans(clicX, m - 5, m + 5) && dans(clicY, yFinAxeX - 5, yFinAxeX + 5))
        return 2;
    return 0;
}

int Graphe::axeYBoutonClick()
{
    const int m = yFinAxeY + (yDebutAxeY - yFinAxeY) / 2;
    if (dans(clicX, xDebutAxeY - 4, xDebutAxeY + 6) && dans(clicY, yDebutAxeY - 9, yDebutAxeY + 1))
        return 1;
    if (dans(clicX, xFinAxeY - 4, xFinAxeY + 6) && dans(clicY, yFinAxeY, yFinAxeY + 10))
        return 3;
    if (dans(clicX, xFinAxeY - 4, xFinAxeY + 6) && dans(clicY, m - 5, m + 5))
        return 2;
    return 0;
}

bool Graphe::axeXClick()
{
    return dans(clicX, xDebutAxeX, xFinAxeX) && dans(clicY, yDebutAxeX - 6, yDebutAxeX + 6);
}

bool Graphe::axeYClick()
{
    return dans(clicX, xDebutAxeY - 6, xDebutAxeY + 6) && dans(clicY, yFinAxeY, yDebutAxeY);
}

// ---------------------------------------------------------------- DefAxes

namespace {

// A value field that reads numbers as the grid's cells do (nombre.h): "."
// or "," as the decimal separator, so "2.5" typed under a comma locale is 2,5
// and not 2. The toolkit's own field would take only its locale's character
// (or cut the number at the other one), so its text field takes every key
// and the change callback keeps what a number is made of.
class SaisieDecimale : public Fl_Value_Input {
public:
    SaisieDecimale(int x, int y, int w, int h, const char* label)
        : Fl_Value_Input(x, y, w, h, label)
    {
        input.type(FL_NORMAL_INPUT);
        input.callback(saisieCb, this);
    }

    // The toolkit sets its text field back to its numeric kind on each event
    // it passes on; keys then go to the text field directly.
    int handle(int evenement) override
    {
        const int traite = Fl_Value_Input::handle(evenement);
        input.type(FL_NORMAL_INPUT);
        return traite;
    }

private:
    static void saisieCb(Fl_Widget*, void* data) { static_cast<SaisieDecimale*>(data)->saisie(); }

    void saisie()
    {
        normaliserTexte();
        // A number still being typed ("1e", "-") keeps the value it had.
        const std::optional<double> lu = lireNombre(input.value());
        if (!lu) return;
        const double v = *lu;
        if (v != value() || (when() & FL_WHEN_NOT_CHANGED)) {
            set_value(v);
            set_changed();
            if (when()) do_callback();
        }
    }

    // Anything a number cannot hold goes; the cursor stays where it was among
    // the characters kept.
    void normaliserTexte()
    {
        const std::string avant = input.value();
        std::string apres;
        int position = input.position(), marque = input.mark();
        for (std::size_t i = 0; i < avant.size(); ++i) {
            const char c = avant[i];
            if ((c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '+' || c == '-' || c == '.' ||
                c == ',')
                apres += c;
            else {
                if (static_cast<int>(i) < input.position()) --position;
                if (static_cast<int>(i) < input.mark()) --marque;
            }
        }
        if (apres == avant) return;
        input.value(apres.c_str());
        input.position(position, marque);
    }
};

} // namespace

DefAxes::DefAxes(int x, int y, int w, int h, const char* label)
    : Fl_Group(0, 0, w, h, label)
{
    box(FL_BORDER_BOX);
    color(222);

    maximumInput = new SaisieDecimale(220, 40, 110, 25, "Maximum value ");
    maximumInput->callback(defAxeCb, this);
    minimumInput = new SaisieDecimale(220, 75, 110, 25, "Minimum value");
    minimumInput->callback(defAxeCb, this);
    premiereMarqueInput = new SaisieDecimale(220, 110, 110, 25, "First mark ");
    premiereMarqueInput->callback(defAxeCb, this);
    intervalleInput = new SaisieDecimale(220, 145, 110, 25, "Interval between marks");
    intervalleInput->callback(defAxeCb, this);

    appliquerBouton = new Fl_Button(220, 225, 110, 25, "Apply");
    appliquerBouton->color(103);

    erreurSortie = new Fl_Output(30, 225, 165, 25);
    erreurSortie->box(FL_BORDER_BOX);
    erreurSortie->color(211);
    titreSortie = new Fl_Output(25, 5, 165, 25);
    titreSortie->box(FL_BORDER_BOX);
    titreSortie->color(119);

    clear_visible_focus();

    nbMarquesSpinner = new Fl_Spinner(240, 180, 70, 25, "number of thick marks");
    nbMarquesSpinner->maximum(10.0);
    nbMarquesSpinner->minimum(0.0);
    nbMarquesSpinner->value(0.0);

    explication = new Fl_Box(FL_FLAT_BOX, 25, 258, 305, 62, nullptr);
    explication->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
    explication->labelsize(13);

    position(x, y);
    end();
}

DefAxes::~DefAxes() = default;

// ---------------------------------------------------------------- callbacks

namespace {

// The tests that "Apply" makes, in order; a later failure overwrites an
// earlier one. A NaN fails every comparison it enters.
int codeErreurAxe(const AxeValeurs& r)
{
    int code = 0;
    if (!(r.valeurMax > r.valeurMin)) code = 1;
    if (!(r.premiereMarque >= r.valeurMin)) code = 2;
    if (!(r.valeurMax > r.premiereMarque)) code = 3;
    if (!(r.intervalle > 0)) code = 4;
    return code;
}

// What each refusal means and how to mend it, by code from 1.
const char* const explicationsErreurAxe[] = {
    "The maximum must be greater than the minimum: raise the maximum or lower the minimum.",
    "The first mark lies below the minimum, outside the range: make it the minimum or more.",
    "The first mark lies at or above the maximum, outside the range: lower it or raise the maximum.",
    "The interval between marks must be greater than 0: type the step from one mark to the next.",
};

// The error field and the explanation under it: a code of 0 clears both.
void montrerErreurAxe(DefAxes* d, int code)
{
    if (code == 0) {
        d->erreurSortie->value(" ");
        d->explication->label(nullptr);
        d->explication->redraw();
        return;
    }
    char message[32];
    std::snprintf(message, sizeof message, " Error # %d", code);
    d->erreurSortie->value(message);
    d->explication->label(explicationsErreurAxe[code - 1]);
    d->explication->redraw();
}

// The spinner's value truncated toward zero, kept inside the spinner's range.
int nombreDeMarques(Fl_Spinner* s)
{
    const double v = s->value();
    if (!(v >= s->minimum())) return static_cast<int>(s->minimum());
    if (v > s->maximum()) return static_cast<int>(s->maximum());
    return static_cast<int>(v);
}

AxeValeurs lireDialogue(DefAxes* d)
{
    return AxeValeurs{d->minimumInput->value(), d->maximumInput->value(),
                      d->premiereMarqueInput->value(), d->intervalleInput->value(),
                      nombreDeMarques(d->nbMarquesSpinner)};
}

void remplirDialogue(DefAxes* d, const AxeValeurs& r)
{
    d->nbMarquesSpinner->value(r.nbMarques);
    d->maximumInput->value(r.valeurMax);
    d->minimumInput->value(r.valeurMin);
    d->premiereMarqueInput->value(r.premiereMarque);
    d->intervalleInput->value(r.intervalle);
}

void ouvrirAxeX(StdGui* gui)
{
    const AxeValeurs r = *gui->graphe->getAxeXValeurs();
    // Through NaN first, which differs from every value: the first mark and
    // the interval are always shown afresh, 0 included.
    gui->defAxeX->premiereMarqueInput->value(std::nan(""));
    gui->defAxeX->intervalleInput->value(std::nan(""));
    remplirDialogue(gui->defAxeX, r);
    // On a logarithmic axis the marks are the decades': the dialog says so.
    gui->defAxeX->titreSortie->value(gui->graphe->axeXLogarithmique() ? " X axis (log, > 0)" : " X axis");
    std::cout << r.premiereMarque << std::endl;
    std::cout << r.intervalle << std::endl;
    gui->fenetreAxeX->set_modal();
    gui->fenetreAxeX->show();
}

void ouvrirAxeY(StdGui* gui)
{
    remplirDialogue(gui->defAxeY, *gui->graphe->getAxeYValeurs());
    gui->fenetreAxeY->show();
}

// Hands tested settings to the plot and closes the dialog, or shows why not.
// A logarithmic axis places its own marks and takes values above zero only.
void appliquerAxe(DefAxes* d, Fl_Window* fenetre, Graphe* graphe,
                  void (Graphe::*poser)(AxeValeurs&), bool logarithmique = false)
{
    AxeValeurs r = lireDialogue(d);
    if (logarithmique) {
        if (!(r.valeurMin > 0) || !(r.valeurMax > 0)) {
            d->erreurSortie->value(" Log axis: values > 0 only");
            return;
        }
        r.premiereMarque = r.valeurMin;
        r.intervalle = r.valeurMin;
    }
    const int code = codeErreurAxe(r);
    montrerErreurAxe(d, code);
    if (code != 0) return;
    (graphe->*poser)(r);
    fenetre->hide();
}

} // namespace

void grapheCb(Fl_Widget* w, void* data)
{
    switch (static_cast<StdGui*>(data)->graphe->axeSelection()) {
    case 1: axeXCb(w, data); break;
    case 2: axeYCb(w, data); break;
    default: break;
    }
}

// A changed value makes the last refusal obsolete.
void defAxeCb(Fl_Widget*, void* data)
{
    montrerErreurAxe(static_cast<DefAxes*>(data), 0);
}

void axeXCb(Fl_Widget*, void* data)
{
    ouvrirAxeX(static_cast<StdGui*>(data));
}

void axeYCb(Fl_Widget*, void* data)
{
    ouvrirAxeY(static_cast<StdGui*>(data));
}

void axeXAppliquerCb(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    appliquerAxe(gui->defAxeX, gui->fenetreAxeX, gui->graphe, &Graphe::fixerAxeXValeurs,
                 gui->graphe->axeXLogarithmique());
}

void axeYAppliquerCb(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    appliquerAxe(gui->defAxeY, gui->fenetreAxeY, gui->graphe, &Graphe::fixerAxeYValeurs);
}

void resetAxePositionCb(Fl_Widget*, void* data)
{
    static_cast<StdGui*>(data)->graphe->resetPosition();
}
