#include "stdgui.h"

#include "datagui.h"
#include "graphe.h"
#include "matrice.h"
#include "tableau.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void construireMenu(StdGui* gui)
{
    Fl_Menu_Item menu[20];
    std::memset(menu, 0, sizeof menu);
    auto item = [&](int i, const char* texte, Fl_Callback* cb) {
        menu[i].text = texte;
        menu[i].callback_ = cb;
        menu[i].user_data_ = gui;
    };
    menu[0].text = "File";            menu[0].flags = FL_SUBMENU;
    item(1, "Read", readStandardFileCb);
    item(2, "Save", saveStandardFileCb);
    menu[4].text = "Edition";         menu[4].flags = FL_SUBMENU;
    item(5, "Copy", copierStandardCb);
    item(6, "Paste", collerStandardCb);
    menu[8].text = "Graph";           menu[8].flags = FL_SUBMENU;
    item(9, "X axis", axeXCb);
    item(10, "Y axis", axeYCb);
    item(11, "Reset axis position", resetAxePositionCb);
    menu[13].text = "Transformation"; menu[13].flags = FL_SUBMENU;
    item(14, "Log 10 ", transformationLog10);
    item(15, "Ln", transformationLn);
    item(16, "1/Data", transformationInverse);
    item(17, "No transformation", noTransformation);
    gui->menuBar->copy(menu);
}

// One axis dialog in its own top-level window, styled as the window wants it.
DefAxes* construireDialogueAxe(Fl_Double_Window*& fenetre)
{
    fenetre = new Fl_Double_Window(350, 280);
    DefAxes* d = new DefAxes(0, 0, 350, 280);
    d->box(FL_FLAT_BOX);
    d->color(FL_BACKGROUND_COLOR);
    d->selection_color(FL_BACKGROUND_COLOR);
    d->labeltype(FL_NORMAL_LABEL);
    d->labelfont(0);
    d->labelsize(14);
    d->labelcolor(FL_FOREGROUND_COLOR);
    d->align(Fl_Align(FL_ALIGN_TOP));
    d->when(FL_WHEN_RELEASE);
    d->end();
    fenetre->end();
    return d;
}

// The complete rows of the standards grid: both a concentration and a read value.
struct Standards {
    std::vector<int> lignes;
    std::vector<double> concentrations;
    std::vector<double> lectures;
};

Standards lireStandards(Tableau* t)
{
    Standards s;
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        double* x = t->getValeur(r, 1);
        double* y = t->getValeur(r, 2);
        if (!x || !y) continue;
        s.lignes.push_back(r);
        s.concentrations.push_back(*x);
        s.lectures.push_back(*y);
    }
    return s;
}

// Rounding residues of an exact fit are shown as the exact zero they stand for.
double arrondiZero(double v)
{
    return std::fabs(v) < 1e-8 ? 0.0 : v;
}

std::string texteFit(int degre, const Vecteur& b)
{
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, " Fitting degree %d\n", degre);
    std::string texte = ligne;
    for (int k = 0; k < b.taille; ++k) {
        std::snprintf(ligne, sizeof ligne, "a%d= %g\n", k, b.valeurs[k]);
        texte += ligne;
    }
    return texte;
}

double concentrationAjustee(const Vecteur& b, double lecture)
{
    double x = 0.0;
    for (int k = 0; k < b.taille; ++k)
        x = x + puissance(lecture, k) * b.valeurs[k];
    return x;
}

void ecrireErreurs(StdGui* gui, const Standards& s)
{
    for (size_t i = 0; i < s.lignes.size(); ++i) {
        double ecart = std::fabs(s.concentrations[i]
                                 - concentrationAjustee(*gui->coefficients, s.lectures[i]));
        gui->tableau->setValeur(s.lignes[i], 3, arrondiZero(ecart));
    }
}

} // namespace

StdGui::StdGui()
{
    fenetre = new Fl_Double_Window(800, 700, " Standard curve");
    menuBar = new Fl_Menu_Bar(0, 0, 800, 30);

    groupeTableau = new Fl_Group(0, 30, 405, 670);
    tableau = new Tableau(2, 32, 402, 496);
    groupeSortie = new Fl_Group(2, 534, 402, 160);
    sortie = new Fl_Multiline_Output(2, 534, 402, 160);
    sortie->box(FL_FLAT_BOX);
    groupeSortie->end();
    groupeTableau->resizable(tableau);
    groupeTableau->end();

    groupeGraphe = new Fl_Group(405, 30, 395, 670);
    graphe = new Graphe(405, 30, 395, 500);
    graphe->callback(grapheCb, this);
    groupeBoutons = new Fl_Group(405, 535, 395, 160);
    evaluateBouton = new Fl_Button(425, 630, 150, 35, "Evaluate unknown");
    evaluateBouton->callback([](Fl_Widget* w, void* d) { evaluateBoutonCallback(static_cast<Fl_Button*>(w), d); }, this);
    curfitBouton = new Fl_Button(425, 545, 150, 35, "Fit");
    curfitBouton->callback([](Fl_Widget* w, void* d) { curfitBoutonCallback(static_cast<Fl_Button*>(w), d); }, this);
    degreeSpinner = new Fl_Spinner(425, 590, 60, 25, "Degree of polynomial");
    degreeSpinner->maximum(5.0);
    degreeSpinner->when(FL_WHEN_CHANGED);
    degreeSpinner->align(FL_ALIGN_RIGHT);
    degreeSpinner->callback([](Fl_Widget* w, void* d) { degreeSpinnerCallback(static_cast<Fl_Spinner*>(w), d); }, this);
    groupeBoutons->end();
    groupeBoutons->resizable(nullptr);
    groupeGraphe->end();
    groupeGraphe->resizable(graphe);

    fenetre->end();
    fenetre->resizable(groupeGraphe);
    graphe->tableau = tableau;

    defAxeX = construireDialogueAxe(fenetreAxeX);
    defAxeY = construireDialogueAxe(fenetreAxeY);
    defAxeX->titreSortie->value(" X axis");
    defAxeY->titreSortie->value(" Y axis");
    defAxeX->appliquerBouton->callback(axeXAppliquerCb, this);
    defAxeY->appliquerBouton->callback(axeYAppliquerCb, this);

    construireMenu(this);

    tableau->addLigne(5);
    tableau->addColonne(1);
    tableau->colonneTitre(3, "Est. err. +/-");
    tableau->setEditable(3, false);
    tableau->callback(tableauCb, this);

    coefficients = nullptr;
    degre = 1;
    transformation = 0;
}

void StdGui::updateFittingCurbe()
{
    graphe->coefficients = coefficients;
    graphe->redraw();
}

void effacerFit(StdGui* gui)
{
    if (!gui->coefficients) return;
    delete gui->coefficients;
    gui->coefficients = nullptr;
    gui->sortie->value("  ");
    gui->updateFittingCurbe();
    gui->tableau->effacerColonne(3);
    gui->tableau->redraw();
}

void curfit(StdGui* gui)
{
    const int n = gui->degre + 1;
    if (gui->tableau->nbElements() < n) return;

    Standards s = lireStandards(gui->tableau);
    Vecteur b = ajusterCourbe(s.concentrations.data(), s.lectures.data(),
                              static_cast<int>(s.lignes.size()), gui->degre);
    for (int k = 0; k < b.taille; ++k)
        b.valeurs[k] = arrondiZero(b.valeurs[k]);

    delete gui->coefficients;
    gui->coefficients = new Vecteur(n);
    *gui->coefficients = b;

    gui->sortie->value(texteFit(gui->degre, b).c_str());
    gui->updateFittingCurbe();
    ecrireErreurs(gui, s);
}

void tableauCb(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    if (gui->coefficients) effacerFit(gui);
    gui->graphe->redraw();
}

void curfitBoutonCallback(Fl_Button*, void* data)
{
    curfit(static_cast<StdGui*>(data));
}

void degreeSpinnerCallback(Fl_Spinner* s, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    gui->degre = static_cast<int32_t>(s->value());
    if (gui->coefficients) curfit(gui);
}

void evaluateBoutonCallback(Fl_Button*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    if (!gui->coefficients) return;
    DataGui* evaluation = new DataGui();
    evaluation->setTransformation(gui->transformation);
    evaluation->coefficients = gui->coefficients;
    evaluation->fenetre->set_modal();
    evaluation->fenetre->show();
    while (evaluation->fenetre->shown()) Fl::wait();
    delete evaluation;
}

// The system clipboard, not the X selection: the grid takes the text as a paste event.
void collerStandardCb(Fl_Widget*, void* data)
{
    Fl::paste(*static_cast<StdGui*>(data)->tableau, 1);
}

// The grid's copy, the transformations and the file of standards are wired
// here as they are built.
void copierStandardCb(Fl_Widget*, void*) {}
void transformationLog10(Fl_Widget*, void*) {}
void transformationLn(Fl_Widget*, void*) {}
void transformationInverse(Fl_Widget*, void*) {}
void noTransformation(Fl_Widget*, void*) {}
void readStandardFileCb(Fl_Widget*, void*) {}
void saveStandardFileCb(Fl_Widget*, void*) {}
