#include "datagui.h"

#include "matrice.h"
#include "tableau.h"

#include <cmath>
#include <cstring>

namespace {

const char* titreTransforme(int kind)
{
    switch (kind) {
    case 1: return " ln (Value)";
    case 2: return " log (Value)";
    default: return " 1/Value";
    }
}

// The concentration in natural units from its transformed value.
double detransformer(int kind, double y)
{
    switch (kind) {
    case 1: return std::exp(y);
    case 2: return std::pow(10.0, y);
    default: return y != 0.0 ? 1.0 / y : 0.0;    // no division by zero
    }
}

// The factor of a row; an empty factor counts as 1 and is written, so that
// the user sees what was used.
double facteur(Tableau* t, int ligne, int colonne)
{
    double* f = t->getValeur(ligne, colonne);
    if (f) return *f;
    t->setValeur(ligne, colonne, 1.0);
    return 1.0;
}

} // namespace

DataGui::DataGui()
    : coefficients(nullptr), transformation(0)
{
    fenetre = new Fl_Double_Window(510, 700, " Unknown evaluation");
    fenetre->user_data(this);
    menuBar = new Fl_Menu_Bar(0, 0, 510, 30);
    tableau = new Tableau(0, 32, 510, 650);
    tableau->callback(dataTableCb, this);
    fenetre->end();
    fenetre->resizable(tableau);
    fenetre->callback(closeDataGui, this);

    Fl_Menu_Item menu[10];
    std::memset(menu, 0, sizeof menu);
    menu[0].text = "File";     menu[0].flags = FL_SUBMENU;
    menu[1].text = "Read";     menu[1].callback_ = readDataFileCb;  menu[1].user_data_ = this;
    menu[2].text = "Save";     menu[2].callback_ = saveDataFileCb;  menu[2].user_data_ = this;
    menu[3].text = "Close";    menu[3].callback_ = closeDataGui;    menu[3].user_data_ = this;
    menu[5].text = "Edition";  menu[5].flags = FL_SUBMENU;
    menu[6].text = "Copy";     menu[6].callback_ = copyDataCb;      menu[6].user_data_ = this;
    menu[7].text = "Paste";    menu[7].callback_ = pasteDataCb;     menu[7].user_data_ = this;
    menuBar->copy(menu);

    tableau->addColonne(2);
    tableau->addLigne(10);
    tableau->colonneTitre(1, "Read value");
    tableau->colonneTitre(2, "Fitted Value");
    tableau->setEditable(2, false);
    tableau->colonneTitre(3, "Factor");
    tableau->colonneTitre(4, "Concentration");
    tableau->setEditable(4, false);
}

DataGui::~DataGui()
{
    delete fenetre;
}

void DataGui::setTransformation(int kind)
{
    transformation = kind;
    if (kind < 1 || kind > 3) return;
    tableau->addColonne(1);
    tableau->colonneTitre(2, titreTransforme(kind));
    tableau->colonneTitre(3, "Value");
    tableau->colonneTitre(4, "Factor");
    tableau->colonneTitre(5, "Concentration");
    tableau->setEditable(3, false);
    tableau->setEditable(4, true);
    tableau->setEditable(5, false);
    fenetre->resize(fenetre->x(), fenetre->y(), 620, fenetre->h());
}

void DataGui::calculation()
{
    if (!coefficients) return;
    for (int r = 1; r <= tableau->getNbLigne(); ++r) {
        double* lu = tableau->getValeur(r, 1);
        if (!lu) continue;
        double x = *lu;
        double y = 0.0;
        for (int k = 0; k < coefficients->taille; ++k)
            y = y + puissance(x, k) * coefficients->valeurs[k];
        tableau->setValeur(r, 2, y);
        if (transformation == 0) {
            double f = facteur(tableau, r, 3);
            tableau->setValeur(r, 4, y * f);
        } else if (transformation >= 1 && transformation <= 3) {
            double f = facteur(tableau, r, 4);
            double v = detransformer(transformation, y);
            tableau->setValeur(r, 3, v);
            tableau->setValeur(r, 5, v * f);
        }
    }
}

void dataTableCb(Fl_Widget*, void* data)
{
    static_cast<DataGui*>(data)->calculation();
}

void closeDataGui(Fl_Widget*, void* data)
{
    static_cast<DataGui*>(data)->fenetre->hide();
}

// The clipboard exchange and the data file are wired here once the grid's
// copy and paste and the file format exist.
void copyDataCb(Fl_Widget*, void*) {}
void pasteDataCb(Fl_Widget*, void*) {}
void readDataFileCb(Fl_Widget*, void*) {}
void saveDataFileCb(Fl_Widget*, void*) {}
