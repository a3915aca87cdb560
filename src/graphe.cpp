#include "graphe.h"

#include "matrice.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>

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

int fraction(int origine, int taille, int pourcent)
{
    return bornerPixel(origine + static_cast<long long>(taille) * pourcent / 100);
}

// A coordinate kept in the same proportion of the widget after a resize.
int proportion(int valeur, int ancienneOrigine, int ancienneTaille, int origine, int taille)
{
    const long long decalage = static_cast<long long>(valeur) - ancienneOrigine;
    return bornerPixel(origine + decalage * taille / ancienneTaille);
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
      axeXValeurs{0.0, 20.0, 2.0, 2.0, 3},
      axeYValeurs{0.0, 2.0, 0.0, 0.2, 1},
      axeXSuitStandards(true),
      axeYSuitStandards(true),
      coefficients(nullptr)
{
    placerAxes();
}

Graphe::~Graphe() = default;

void Graphe::placerAxes()
{
    placerAxesX();
    placerAxesY();
}

void Graphe::placerAxesX()
{
    xDebutAxeX = fraction(x(), w(), 25);
    xFinAxeX = fraction(x(), w(), 90);
    xDebutAxeY = fraction(x(), w(), 20);
    xFinAxeY = xDebutAxeY;
}

void Graphe::placerAxesY()
{
    yDebutAxeX = fraction(y(), h(), 85);
    yFinAxeX = yDebutAxeX;
    yDebutAxeY = fraction(y(), h(), 80);
    yFinAxeY = fraction(y(), h(), 15);
}

void Graphe::resetPosition()
{
    placerAxes();
    redraw();
}

// The axes keep their place in proportion; a plot that had no width or no
// height kept no proportion, so its axes start again from the start fractions.
void Graphe::resize(int nx, int ny, int nw, int nh)
{
    const int x0 = x(), y0 = y(), w0 = w(), h0 = h();
    Fl_Widget::resize(nx, ny, nw, nh);
    if (w0 == 0) {
        placerAxesX();
    } else {
        xDebutAxeX = proportion(xDebutAxeX, x0, w0, nx, nw);
        xFinAxeX = proportion(xFinAxeX, x0, w0, nx, nw);
        xDebutAxeY = proportion(xDebutAxeY, x0, w0, nx, nw);
        xFinAxeY = proportion(xFinAxeY, x0, w0, nx, nw);
    }
    if (h0 == 0) {
        placerAxesY();
    } else {
        yDebutAxeX = proportion(yDebutAxeX, y0, h0, ny, nh);
        yFinAxeX = proportion(yFinAxeX, y0, h0, ny, nh);
        yDebutAxeY = proportion(yDebutAxeY, y0, h0, ny, nh);
        yFinAxeY = proportion(yFinAxeY, y0, h0, ny, nh);
    }
}

int Graphe::pixelX(double v)
{
    return bornerPixel(valeurPixel(v, axeXValeurs, xDebutAxeX, xFinAxeX));
}

int Graphe::pixelY(double v)
{
    return bornerPixel(valeurPixel(v, axeYValeurs, yDebutAxeY, yFinAxeY));
}

bool Graphe::dansLesAxes(double concentration, double lecture)
{
    return dansLaPlage(concentration, axeXValeurs) && dansLaPlage(lecture, axeYValeurs);
}

void Graphe::draw()
{
    fl_push_clip(x(), y(), w(), h());
    fl_font(FL_TIMES, 14);
    fl_color(couleurFond);
    fl_rectf(x(), y(), w(), h());
    fl_color(couleurCadre);
    fl_rect(x(), y(), w(), h());
    tracerAxes();
    if (tableau) tracerCourbe();
    if (coefficients) tracerFit();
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
    tracerMarquesY();
}

// Ticks hang under the X axis; labels are centred under their tick.
void Graphe::tracerMarquesX()
{
    const AxeValeurs& r = axeXValeurs;
    double v = r.premiereMarque;
    for (int n = 0; v <= r.valeurMax && n < etiquettesMax; ++n, v += r.intervalle) {
        const int p = pixelX(v);
        fl_line(p, yDebutAxeX, p, yDebutAxeX + 10);
        const Etiquette e = etiquette(v);
        fl_draw(e.texte, p - e.largeur / 2, yDebutAxeX + 10 + fl_size());
    }
    pourPetitesMarques(r, [this](double v) {
        const int p = pixelX(v);
        fl_line(p, yDebutAxeX, p, yDebutAxeX + 4);
    });
}

// Ticks stand left of the Y axis; labels end where the tick ends.
void Graphe::tracerMarquesY()
{
    const AxeValeurs& r = axeYValeurs;
    double v = r.premiereMarque;
    for (int n = 0; v <= r.valeurMax && n < etiquettesMax; ++n, v += r.intervalle) {
        const int p = pixelY(v);
        fl_line(xDebutAxeY, p, xDebutAxeY - 5, p);
        const Etiquette e = etiquette(v);
        fl_draw(e.texte, xDebutAxeY - e.largeur - 5, p);
    }
    pourPetitesMarques(r, [this](double v) {
        const int p = pixelY(v);
        fl_line(xDebutAxeY, p, xDebutAxeY - 2, p);
    });
}

// Only the standards inside both ranges are drawn; the rest are not clamped.
void Graphe::tracerCourbe()
{
    for (int i = 1; i <= tableau->getNbLigne(); ++i) {
        const double* concentration = tableau->getValeur(i, 1);
        const double* lecture = tableau->getValeur(i, 2);
        if (!concentration || !lecture) continue;
        if (dansLesAxes(*concentration, *lecture)) tracerPoint(*concentration, *lecture);
    }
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
    if (axeXSuitStandards) axeXValeurs = axeCouvrant(axeXValeurs, concentrations);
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
    clicX = Fl::event_x();
    clicY = Fl::event_y();
    if (axeActif == 1) boutonActif = axeXBoutonClick();
    else if (axeActif == 2) boutonActif = axeYBoutonClick();
    if (axeXClick()) {
        axeActif = 1;
    } else if (axeYClick()) {
        axeActif = 2;
    } else {
        boutonActif = 0;
        axeActif = 0;
    }
    redraw();
    if (Fl::event_clicks() > 0) {
        Fl::event_clicks(0);
        do_callback();
    }
}

// The grabbed end follows the pointer itself along the axis; the middle
// handle carries the whole axis sideways.
void Graphe::glisser(int x, int y)
{
    if (axeActif == 1) {
        if (boutonActif == 1) xDebutAxeX = x;
        else if (boutonActif == 2) yDebutAxeX = yFinAxeX = y;
        else if (boutonActif == 3) xFinAxeX = x;
        else return;
    } else if (axeActif == 2) {
        if (boutonActif == 1) yDebutAxeY = y;
        else if (boutonActif == 2) xDebutAxeY = xFinAxeY = x;
        else if (boutonActif == 3) yFinAxeY = y;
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

DefAxes::DefAxes(int x, int y, int w, int h, const char* label)
    : Fl_Group(0, 0, w, h, label)
{
    box(FL_BORDER_BOX);
    color(222);

    maximumInput = new Fl_Value_Input(220, 40, 110, 25, "Maximum value ");
    maximumInput->callback(defAxeCb, this);
    minimumInput = new Fl_Value_Input(220, 75, 110, 25, "Minimum value");
    minimumInput->callback(defAxeCb, this);
    premiereMarqueInput = new Fl_Value_Input(220, 110, 110, 25, "First mark ");
    premiereMarqueInput->callback(defAxeCb, this);
    intervalleInput = new Fl_Value_Input(220, 145, 110, 25, "Interval between marks");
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
    // Through 0 first: the first mark and the interval are always shown afresh.
    gui->defAxeX->premiereMarqueInput->value(0.0);
    gui->defAxeX->intervalleInput->value(0.0);
    remplirDialogue(gui->defAxeX, r);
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
void appliquerAxe(DefAxes* d, Fl_Window* fenetre, Graphe* graphe,
                  void (Graphe::*poser)(AxeValeurs&))
{
    AxeValeurs r = lireDialogue(d);
    const int code = codeErreurAxe(r);
    if (code == 0) {
        (graphe->*poser)(r);
        fenetre->hide();
        d->erreurSortie->value(" ");
        return;
    }
    char message[32];
    std::snprintf(message, sizeof message, " Error # %d", code);
    d->erreurSortie->value(message);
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
    static_cast<DefAxes*>(data)->erreurSortie->value(" ");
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
    appliquerAxe(gui->defAxeX, gui->fenetreAxeX, gui->graphe, &Graphe::fixerAxeXValeurs);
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
