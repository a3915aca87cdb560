// The plot of the standard-curve window (standards and fitted curve on two
// axes) and the dialog that sets the value range and marks of one axis.
#ifndef GRAPHE_H
#define GRAPHE_H

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Widget.H>

#include <vector>

class Tableau;
class Vecteur;
struct Ajustement;

// The value settings of one axis, copied by value between plot and dialog.
struct AxeValeurs {
    double valeurMin;
    double valeurMax;
    double premiereMarque;
    double intervalle;
    int nbMarques;
};

// Settings under which an axis shows every finite value given: from the
// smallest value (0 when none is negative) to just past the largest, with the
// smallest interval of 1, 2 or 5 times a power of ten that needs at most 10 of
// them, and the first mark at the minimum; nbMarques is kept. With no finite
// value, only zeros, or values no finite record can hold, `actuel` is returned.
AxeValeurs axeCouvrant(const AxeValeurs& actuel, const std::vector<double>& valeurs);

// The same for a logarithmic axis: from the power of ten at or below the
// smallest value above zero to the one at or above the largest (one decade
// at least; 1 to 10 with none above zero). Values of zero or below are left
// out: the plot puts them at the axis's start. First mark and interval are
// the minimum: a logarithmic axis places its own marks.
AxeValeurs axeCouvrantLog(const AxeValeurs& actuel, const std::vector<double>& valeurs);

// The marks of a logarithmic axis of this range, lowest first: labelled at
// each power of ten, and at 2 and 5 times it over three decades or fewer;
// small at the other whole multiples, 2 to 9 times a power of ten.
struct MarqueLog {
    double valeur;
    bool etiquetee;
};
std::vector<MarqueLog> marquesLog(const AxeValeurs& r);

class Graphe : public Fl_Widget {
    Fl_Color couleurFond;
    Fl_Color couleurAxes;
    Fl_Color couleurCadre;

public:
    Tableau* tableau;          // the standards grid, borrowed

private:
    int clicX, clicY;
    int axeActif;
    int boutonActif;
    AxeValeurs axeXValeurs;
    int xDebutAxeX, yDebutAxeX;
    int xFinAxeX, yFinAxeX;
    AxeValeurs axeYValeurs;
    int xDebutAxeY, yDebutAxeY;
    int xFinAxeY, yFinAxeY;
    // An axis shows the standards as they change until the user sets it.
    bool axeXSuitStandards;
    bool axeYSuitStandards;
    bool logX = false;
    bool logXFixe = false;      // the user chose the scale

public:
    Vecteur* coefficients;     // the current polynomial fit, borrowed; null without one
    // The current fit, borrowed; null without a fit. A logistic curve is
    // drawn from it, as a line through one point per horizontal pixel.
    const Ajustement* ajustement = nullptr;

    // The concentration axis on a logarithmic scale: what the user set in
    // "Graph", else what the curve wants (on for a logistic curve).
    bool axeXLogarithmique() const { return logX; }
    void axeXLogarithmiqueParDefaut(bool logarithmique);
    void fixerAxeXLogarithmique(bool logarithmique);

    Graphe(int x, int y, int w, int h, char* label = nullptr);
    ~Graphe() override;

    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;

    void setAxeXValeurs(AxeValeurs& valeurs);
    void setAxeYValeurs(AxeValeurs& valeurs);
    AxeValeurs* getAxeXValeurs();
    AxeValeurs* getAxeYValeurs();
    void resetPosition();      // both axes back to their start positions, values kept

    // The settings a user applied: that axis no longer follows the standards.
    void fixerAxeXValeurs(AxeValeurs& valeurs);
    void fixerAxeYValeurs(AxeValeurs& valeurs);
    // Axes that still follow the standards take settings that show all of
    // them (the complete rows of the grid); the caller redraws.
    void suivreStandards();

    // Mouse selection: the selected axis (0 none, 1 X, 2 Y), and what the last
    // press (clicX, clicY) hit: a handle (0 none, 1 start, 2 middle, 3 end) or an axis.
    int axeSelection();
    int axeXBoutonClick();
    int axeYBoutonClick();
    bool axeXClick();
    bool axeYClick();

private:
    // The eight end points by code; x coordinates have even codes.
    enum Coordonnee {
        X_DEBUT_AXE_X, Y_DEBUT_AXE_X, X_FIN_AXE_X, Y_FIN_AXE_X,
        X_DEBUT_AXE_Y, Y_DEBUT_AXE_Y, X_FIN_AXE_Y, Y_FIN_AXE_Y, NB_COORDONNEES
    };
    static int Graphe::* const coordonnees[NB_COORDONNEES];

    // Where an end point lies in the plot: `decalage` pixels from its left or
    // top edge out of a width or height of `taille`.
    struct Proportion {
        long long decalage;
        long long taille;
    };
    Proportion proportions[NB_COORDONNEES];
    // End points the user dragged keep their proportion; the others sit at
    // the start places, which meet at the axes' origin and leave the labels
    // and titles their room.
    bool deplacees[NB_COORDONNEES];

    void placerAxes();             // every end point back to its start place
    void mettreEnPage();           // every end point's pixel for the present size and labels
    int placeDeDepart(Coordonnee c);
    void placer(Coordonnee c, int pixel);

    int pixelX(double v);      // a concentration's x pixel on the X axis
    int pixelY(double v);      // a read value's y pixel on the Y axis
    bool dansLesAxes(double concentration, double lecture);

    void tracerAxes();
    void tracerMarquesX();
    void tracerMarquesXLog();
    void tracerCoupure();
    void changerEchelleX(bool logarithmique);
    int pasEtiquettesX();          // label every so many X ticks, so that no two touch
    int largeurEtiquettes(const AxeValeurs& r);    // of the widest label of an axis
    int tracerMarquesY();          // gives the width of its widest label
    void tracerTitres(int largeurEtiquettesY);
    void tracerCourbe();
    void tracerPoint(double x, double y);
    void tracerFit();
    void tracerLogistique();
    double valeurX(int pixel);     // the concentration at an x pixel of the X axis
    void tracerSelection();

    void appuyer();
    void selectionnerSousLaSouris();    // the axis under the last press, or none
    void glisser(int x, int y);
    void quitter();
};

// The content of one axis dialog; the host window gives it title and "Apply".
class DefAxes : public Fl_Group {
public:
    Fl_Value_Input* maximumInput;
    Fl_Value_Input* minimumInput;
    Fl_Value_Input* premiereMarqueInput;
    Fl_Value_Input* intervalleInput;
    Fl_Button* appliquerBouton;
    Fl_Output* erreurSortie;
    Fl_Output* titreSortie;
    Fl_Spinner* nbMarquesSpinner;
    // Under the error number: what the refused settings break and how to mend them.
    Fl_Box* explication;

    DefAxes(int x, int y, int w, int h, const char* label = nullptr);
    ~DefAxes() override;
};

// Callbacks of the plot and of the axis dialogs; all but defAxeCb receive the
// StdGui as user data, defAxeCb its DefAxes.
void grapheCb(Fl_Widget* w, void* data);
void defAxeCb(Fl_Widget* w, void* data);
void axeXCb(Fl_Widget* w, void* data);
void axeYCb(Fl_Widget* w, void* data);
void axeXAppliquerCb(Fl_Widget* w, void* data);
void axeYAppliquerCb(Fl_Widget* w, void* data);
void resetAxePositionCb(Fl_Widget* w, void* data);

#endif
