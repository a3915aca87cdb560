// The plot of the standard-curve window (standards and fitted curve on two
// axes) and the dialog that sets the value range and marks of one axis.
#ifndef GRAPHE_H
#define GRAPHE_H

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Widget.H>

class Tableau;
class Vecteur;

// The value settings of one axis, copied by value between plot and dialog.
struct AxeValeurs {
    double valeurMin;
    double valeurMax;
    double premiereMarque;
    double intervalle;
    int nbMarques;
};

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

public:
    Vecteur* coefficients;     // the current fit, borrowed; null without a fit

    Graphe(int x, int y, int w, int h, char* label = nullptr);
    ~Graphe() override;

    void draw() override;

    void setAxeXValeurs(AxeValeurs& valeurs);
    void setAxeYValeurs(AxeValeurs& valeurs);
    AxeValeurs* getAxeXValeurs();
    AxeValeurs* getAxeYValeurs();

private:
    void placerAxes();         // the axes' start positions for the current geometry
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
