#include "graphe.h"

#include <FL/fl_draw.H>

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
      coefficients(nullptr)
{
    placerAxes();
}

Graphe::~Graphe() = default;

void Graphe::placerAxes()
{
    xDebutAxeX = x() + w() * 25 / 100;
    yDebutAxeX = y() + h() * 85 / 100;
    xFinAxeX = x() + w() * 90 / 100;
    yFinAxeX = y() + h() * 85 / 100;
    xDebutAxeY = x() + w() * 20 / 100;
    yDebutAxeY = y() + h() * 80 / 100;
    xFinAxeY = x() + w() * 20 / 100;
    yFinAxeY = y() + h() * 15 / 100;
}

void Graphe::draw()
{
    fl_push_clip(x(), y(), w(), h());
    fl_font(FL_TIMES, 14);
    fl_color(couleurFond);
    fl_rectf(x(), y(), w(), h());
    fl_color(couleurCadre);
    fl_rect(x(), y(), w(), h());
    fl_pop_clip();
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
// The axis dialogs' behaviour and the plot's mouse handling come with the
// plot's own work; until then these keep their places in the menus.

void grapheCb(Fl_Widget*, void*) {}
void defAxeCb(Fl_Widget*, void*) {}
void axeXCb(Fl_Widget*, void*) {}
void axeYCb(Fl_Widget*, void*) {}
void axeXAppliquerCb(Fl_Widget*, void*) {}
void axeYAppliquerCb(Fl_Widget*, void*) {}
void resetAxePositionCb(Fl_Widget*, void*) {}
