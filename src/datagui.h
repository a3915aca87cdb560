// The modal window that turns the read values of unknown samples, with their
// dilution factors, into concentrations through the current fit.
#ifndef DATAGUI_H
#define DATAGUI_H

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>

#include "dialogue.h"
#include "enregistrement.h"
#include "figures.h"

#include <cstdint>
#include <optional>
#include <string>

class StdGui;

// What a result cell shows for a reading beyond a logistic curve's plateau.
constexpr const char* TEXTE_AU_DELA_DU_PLATEAU = "beyond the plateau";
class Tableau;

class DataGui {
public:
    Fl_Double_Window* fenetre;
    Tableau* tableau;
    Fl_Menu_Bar* menuBar;
    // The fit, borrowed from the standard-curve window as it was made: every
    // row is computed with it, and the results of a reading outside the
    // standards' readings are flagged.
    const Ajustement* ajustement = nullptr;
    int32_t transformation;     // kind of the concentrations: 0 none, 1 ln, 2 log10, 3 1/x
    // The grid holds unknowns the user changed since the last read or save;
    // the computed columns are the program's own writes, no change.
    bool modifie = false;
    std::string fichier;        // the file last read or saved; empty before any
    // The window that lent the fit: its plot, standards and fit head the
    // reports and exports of this one.
    StdGui* standards = nullptr;
    // Which of that window's fits the results were last computed with; 0 before any.
    int numeroAjustement = 0;

    DataGui();
    ~DataGui();
    void setTransformation(int kind);
    // Every row afresh: results for a reading, none for a row without one.
    void calculation();

private:
    void calculerLigne(int ligne, double lu);
    void viderLigne(int ligne);
    void signalerExtrapolation(int ligne, double lu);
    void signalerPlateau(int ligne);

    DataGui(const DataGui&) = delete;
    DataGui& operator=(const DataGui&) = delete;
};

// The title names the file as the standard-curve window's does.
void mettreAJourTitre(DataGui* d);
void marquerModifie(DataGui* d, bool modifie);

// Every change of the unknowns, once: the window is changed, every row recomputed.
void dataTableCb(Fl_Widget* w, void* data);
// The window's close button, File, Close and Escape: the window hides with
// its unknowns, which the next opening shows again; nothing is lost, so
// nothing is asked.
void closeDataGui(Fl_Widget* w, void* data);
// The user's unknowns (read values and factors), file and unsaved state,
// taken over by a window laid out for another transformation.
void reprendreInconnus(DataGui& de, DataGui& vers);
// Some read value or factor is in the grid.
bool contientInconnus(DataGui* d);
// True when nothing unsaved would be lost, or the user saved it or chose to
// discard it.
bool peutAbandonnerInconnus(DataGui* d);
void copyDataCb(Fl_Widget* w, void* data);
void pasteDataCb(Fl_Widget* w, void* data);
void cutDataCb(Fl_Widget* w, void* data);
void selectAllDataCb(Fl_Widget* w, void* data);
void undoDataCb(Fl_Widget* w, void* data);
void redoDataCb(Fl_Widget* w, void* data);

// The data file: a magic, the transformation kind, a record for every filled cell.
struct LectureData {
    Lecture statut;
    std::optional<int> kind;    // none when the file ends right after its magic
};
// Reads a file into a grid laid out for transformation kind `kindGrille`,
// whose columns, titles and editability stay as they are; the file's kind is
// given back. A file it takes first empties every cell of the grid; then only
// the read values and the factors come in, to the grid's own columns for them,
// whatever the file's kind (an unknown one, 4 to 255, included): the computed
// columns are the window's fit's to fill.
LectureData lireFichierData(const std::string& chemin, Tableau* t, int kindGrille);
Sauvegarde ecrireFichierData(const std::string& chemin, Tableau* t, int kind);
// True when the file starts with the data file's magic.
bool estFichierData(const std::string& chemin);
// What the file dialogs of "Read" and "Save as" ask for: their title, the
// unknowns' type, the folder of the window's file, and for a save its name.
DemandeFichier demandeData(const DataGui* d, bool enregistrer);
// What "Read" and "Save" do with the chosen path; empty when cancelled. After
// a read or a save the window names the file in its title.
// Reading never changes the window's kind: every row read is computed with the
// window's fit, and the user is told when the file was saved under another kind.
// Saving gives true when the file was written.
void ouvrirFichierData(DataGui* d, const std::string& chemin);
bool sauverFichierData(DataGui* d, const std::string& chemin);
// File, Save (Ctrl+S): writes the window's file at once when it has one,
// else asks as "Save as" does; File, Save as… (Ctrl+Shift+S) asks for a path
// and saves there. True when written.
bool enregistrerInconnus(DataGui* d);
bool enregistrerInconnusSous(DataGui* d);
// File, Read: asks first about unsaved unknowns, then for a file to read.
void readDataFileCb(Fl_Widget* w, void* data);
void saveDataFileCb(Fl_Widget* w, void* data);
void saveAsDataFileCb(Fl_Widget* w, void* data);

#endif
