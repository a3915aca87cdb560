// The standard-curve window: its widgets, the fit's state and every handler
// of the window, with the fit (curfit), whose figures come from figures.
#ifndef STDGUI_H
#define STDGUI_H

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Multiline_Output.H>
#include <FL/Fl_Spinner.H>

#include "dialogue.h"
#include "enregistrement.h"
#include "figures.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class DataGui;
class DefAxes;
class Graphe;
class Recalculs;
class Tableau;
class Vecteur;

// The smallest window at which the controls, the output area and the plot,
// with its marks' labels and its axis titles, are all shown whole.
// The standards' back-calculated figures take this much beside the grid.
constexpr int LARGEUR_RECALCULS = 148;
constexpr int LARGEUR_MINIMALE = 700 + LARGEUR_RECALCULS;
constexpr int HAUTEUR_MINIMALE = 570;

// Plain holder of the window's widgets and of the state its handlers share.
class StdGui {
public:
    Fl_Double_Window* fenetre;
    Fl_Group* groupeTableau;
    Fl_Group* groupeGraphe;
    Fl_Group* groupeBoutons;
    Fl_Group* groupeSortie;
    Graphe* graphe;
    Tableau* tableau;
    Recalculs* recalculs;           // beside the grid: each standard back-calculated
    Fl_Button* evaluateBouton;
    Fl_Button* curfitBouton;
    Fl_Spinner* degreeSpinner;
    Fl_Menu_Bar* menuBar;
    Fl_Double_Window* fenetreAxeX;
    Fl_Double_Window* fenetreAxeY;
    DefAxes* defAxeX;
    DefAxes* defAxeY;
    int32_t degre;                  // degree chosen with the spinner
    // The "Curve" menu's choice: the curve and the weights, with the degree
    // saved in the standards file's header.
    TypeCourbe courbe = TypeCourbe::Polynome;
    Ponderation ponderation = Ponderation::Aucune;
    Fl_Multiline_Output* sortie;    // the fit's text
    // The fit shown, as it was made; null without a fit. Any change to the
    // standards clears it.
    std::unique_ptr<Ajustement> ajustement;
    int32_t transformation;         // 0 none, 1 ln, 2 log10, 3 reciprocal
    // The natural concentrations the transformation in force replaced, by
    // row, with the value it wrote: turning it back restores them exactly
    // where the cell still holds that value.
    std::map<int, std::pair<double, double>> naturelles;
    DataGui* evaluation;            // the open evaluation window, which borrows the fit
    // The evaluation window once opened, kept hidden between openings with
    // its unknowns for the whole run.
    std::unique_ptr<DataGui> inconnus;
    int numeroAjustement = 0;       // counts the fits made: tells a refit from the fit kept
    // The grid holds changes the user made since the last read or save; the
    // program's own writes (the error column) are none.
    bool modifie = false;
    std::string fichier;            // the file last read or saved; empty before any

    StdGui();
    ~StdGui();
    void updateFittingCurbe();      // hands the current fit to the plot
};

// The curve chosen: the "Curve" menu's items and the spinner's degree.
ChoixCourbe choixCourbe(const StdGui* gui);
// As the user picks it in the "Curve" menu: one step of the undo history,
// the standards changed; a fit shown is made again with it at once.
void choisirCourbe(StdGui* gui, const ChoixCourbe& choix);
// The window under that choice, as Undo, Redo and a file's header put it:
// the menu's marks, the spinner (greyed for a logistic curve), the plot's
// concentration axis; no fit is made.
void adopterChoixCourbe(StdGui* gui, const ChoixCourbe& choix);
// The items of the "Curve" menu, by their label; and "Graph", "Logarithmic
// concentration axis".
void courbeMenuCb(Fl_Widget* w, void* data);
void axeLogarithmiqueCb(Fl_Widget* w, void* data);

// Neither touches a fit lent to an open evaluation window.
void effacerFit(StdGui* gui);

// The window's title names its file: " Standard curve" before any, then
// "NAME — Standard curve", with "*" before NAME while there are unsaved changes.
void mettreAJourTitre(StdGui* gui);
void marquerModifie(StdGui* gui, bool modifie);
// "Evaluate unknown" is active only while there is a fit to evaluate with.
void montrerEtatEvaluation(StdGui* gui);
void curfit(StdGui* gui);

// Every change of the standards, once: the window is changed, the fit goes.
void tableauCb(Fl_Widget* w, void* data);
void curfitBoutonCallback(Fl_Button* b, void* data);
void degreeSpinnerCallback(Fl_Spinner* s, void* data);
void evaluateBoutonCallback(Fl_Button* b, void* data);
void copierStandardCb(Fl_Widget* w, void* data);
void collerStandardCb(Fl_Widget* w, void* data);
void couperStandardCb(Fl_Widget* w, void* data);
void toutSelectionnerStandardCb(Fl_Widget* w, void* data);
void annulerStandardCb(Fl_Widget* w, void* data);
void refaireStandardCb(Fl_Widget* w, void* data);
// The window's close: the window manager's close button ends the program,
// once unsaved standards and unknowns are saved or given up; Escape does not.
void fermerStandardCb(Fl_Widget* w, void* data);
// Before the standards shown are replaced or closed: true when nothing
// unsaved would be lost, or the user saved it or chose to discard it.
bool peutAbandonnerStandards(StdGui* gui);

// Transformations of the concentrations in column 1 (the formulas are in figures).
void transformationLog10(Fl_Widget* w, void* data);
void transformationLn(Fl_Widget* w, void* data);
void transformationInverse(Fl_Widget* w, void* data);
void noTransformation(Fl_Widget* w, void* data);

// The file of standards: a header, whose byte 15 holds the transformation the
// concentrations were saved under (kind + 1; 0 in files written before it
// was kept), and a record for every filled cell. Only the concentrations and
// the read values are read back: errors that older files hold come from a fit.
//
// The header's second 16 bytes, written since the curves came, hold the
// curve chosen. They are laid out as a cell record of row 0, which earlier
// versions pass over: "CURVE" and three zero bytes where a record has its
// value, 0 for the row and the column, then the curve (1 polynomial, 2 4PL,
// 3 5PL), the weights (1 none, 2 1/x, 3 1/x², 4 1/y, 5 1/y²), the degree + 1,
// and three zero bytes. They are written only for a curve other than the
// default, a polynomial of degree 1 without weights, whose file stays byte
// for byte what earlier versions wrote; a file without them, written before
// or not, is read as that default.
struct LectureStandard {
    Lecture statut;
    std::optional<int> transformation;    // none when the file does not say
    std::optional<ChoixCourbe> courbe;    // none in files written before the curves
};
// Reading a file empties every cell of the grid first, then stores its records.
LectureStandard lireFichierStandard(const std::string& chemin, Tableau* t);
Sauvegarde ecrireFichierStandard(const std::string& chemin, Tableau* t, int transformation,
                                 const ChoixCourbe& courbe = ChoixCourbe());
// What the file dialogs of "Read" and "Save as" ask for: their title, the
// standards' type, the folder of the window's file, and for a save its name.
DemandeFichier demandeStandards(const StdGui* gui, bool enregistrer);
// What "Read" and "Save" do with the chosen path; empty when cancelled. After
// a read or a save the window names the file in its title.
// Saving gives true when the file was written.
void ouvrirFichierStandard(StdGui* gui, const std::string& chemin);
bool sauverFichierStandard(StdGui* gui, const std::string& chemin);
// File, Save (Ctrl+S): writes the window's file at once, without a question,
// when it has one (read or saved before); else asks as "Save as" does. True
// when written.
bool enregistrerStandards(StdGui* gui);
// File, Save as… (Ctrl+Shift+S): asks for a path and saves there; true when written.
bool enregistrerStandardsSous(StdGui* gui);
void readStandardFileCb(Fl_Widget* w, void* data);
void saveStandardFileCb(Fl_Widget* w, void* data);
void saveAsStandardFileCb(Fl_Widget* w, void* data);

// The command line, `stdcurve [toolkit options] [FILE]`: the toolkit parses and
// keeps its own options (for fenetre->show(argc, argv)); the one word that is
// not an option names a standards file, returned. Without one the result is
// empty; with more than one, or an option the toolkit does not know, the
// toolkit prints its usage message and no file is named.
std::string lireLigneDeCommande(int argc, char** argv);
// Reads a standards file named at start (the command line, a file manager's
// "Open with") as "Read" does; nobody picked it in the chooser, so one that
// cannot be opened is a "FILE ERROR" too. A file of unknowns, told by its
// first bytes, is not read: the user is told to read the standards first.
void ouvrirFichierNomme(StdGui* gui, const std::string& chemin);

#endif
