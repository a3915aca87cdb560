// The spreadsheet grid of both windows: a Tableau of Cellule widgets with a
// title row, a row-number column, vertical scrolling, value access by row and
// column counted from 1, selection by mouse and keys, and exchange of
// tab-separated text with the system clipboard.
#ifndef TABLEAU_H
#define TABLEAU_H

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Widget.H>

#include "historique.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One cell: a data cell holding a number and the text being typed over it;
// or a header cell showing a column title or a row number. A cell edits its
// text; committing it is its grid's (Tableau::validerSaisie).
class Cellule : public Fl_Widget {
public:
    int numeroLigne;
    int numeroColonne;
    Fl_Color couleurFond;
    Fl_Color couleurTexte;
    Fl_Color couleurBord;
    Fl_Color couleurSelection;
    Fl_Color couleurSelectionEdition;
    Fl_Color couleurEdition;
    Fl_Color couleurFondEntete;
    Fl_Color couleurTexteEntete;
    Fl_Color couleurCourante;
    Fl_Color couleurNonEditable;
    Fl_Color couleurAvertissement;  // text of a value that carries a warning
    char curseur;
    bool edition;                   // the cell has the focus
    std::string texte;              // what the cell shows, or what is typed over it
    std::string texteAffiche;
    double* valeur;
    bool selectionnee;
    bool entete;
    bool enteteLigne;
    bool enteteColonne;
    bool remplacer;                 // the next character typed replaces the text
    bool editable;
    // Editing the text where it stands (F2, a double click): Left and Right
    // move the cursor, which sits before character positionCurseur.
    bool enPlace = false;
    std::size_t positionCurseur = 0;
    // The text the stored number shows: while `texte` is that text, nothing
    // was typed, and committing changes nothing.
    std::string texteEngage;

    Cellule(int x, int y, int w, int h, const char* label = nullptr);
    ~Cellule() override;

    void draw() override;
    // The focus, typing keys, Escape; on losing the focus the cell fires its
    // callback, which its grid takes as the commit of what was typed.
    int handle(int event) override;
    int traiterKeyEvent();

    void ajouterCaractere(char c);
    void backSpace();
    // Ends the entry as Enter does where the grid cannot move: fires the
    // callback (the commit), and the next character typed replaces the text.
    void terminerSaisie();
    // Edits the text in place, cursor at its end, every digit of the number shown.
    void editerEnPlace();
    // Escape: a text typed since the stored number was shown gives way to that
    // number's text again (1); with nothing typed, 0, leaving the key to the window.
    int annulerSaisie();
    // Something was typed over the stored number (or refused) and not committed.
    bool saisieEnCours() const;
    // A typed text that is not a number: shown in red with `raison` as its
    // tooltip until it is corrected or given up; the number stays as it was.
    void refuser(const std::string& raison);
    void accepter();                // the typed text is committed or given up
    bool refusee() const;
    // The program's writes: store and show, no callback. The number shows as
    // "%g" writes it where that reads back to it, else in the fewest digits
    // that do; where those do not fit the cell, as many as fit, then "…",
    // the whole text in the tooltip.
    void setValeur(double v);
    void effacerValeur();
    // A note on the value shown, not part of it: it becomes the cell's
    // tooltip and, as a warning, turns the text to couleurAvertissement.
    // Null takes the note away.
    void annoter(const char* note, bool avertissement);
    // A warning: annoter(raison, true); null takes it away.
    void avertir(const char* raison);
    bool estAvertie();
    void setTexte(std::string s);
    std::string& getTexte();
    double* getValeur();

    void setEditable(bool b);
    bool isEditable();
    void setLCPosition(int ligne, int colonne);
    void getLCPosition(int& ligne, int& colonne);
    int ligne();
    int colonne();
    void setLigneHeader();
    void setColonneHeader();
    bool isSelected();
    void setSelection();
    void resetSelection();

private:
    bool deplacerCurseur(int touche);
    void montrerInfobulle();

    // The text drawn: the cell's own, or the stored number's cut to the width.
    std::string texteMontre();

    bool avertie = false;
    bool chiffresCaches = false;    // the number's text is wider than the cell
    std::string note;               // the program's note on the value
    std::string refus;              // why the typed text was refused; empty when it was not

    Cellule(const Cellule&) = delete;
    Cellule& operator=(const Cellule&) = delete;
};

// Node of the grid's hand-built, doubly linked cell lists. The node does not
// own its cell: the cell is a child widget of the grid.
struct NoeudCellule {
    int ligne;
    int colonne;
    Cellule* cellule;
    NoeudCellule* suivant;
    NoeudCellule* precedent;
};

// The grid. Every change a user makes to it takes one path (see tableau.cpp):
// a Changement, applied by appliquer, which writes the cells, records one
// step of the history and tells the owner once through the grid's callback.
class Tableau : public Fl_Group {
public:
    // The grid holds at most this many rows, as many as a file's one-byte
    // row number can record.
    static constexpr int LIGNES_MAX = 255;

    Fl_Scrollbar* vScrollbar;
    int largeurCellule;
    int hauteurCellule;
    int largeurEntete;
    int positionScroll;
    int scrollTotal;
    int scrollPremier;
    int scrollFenetre;
    Fl_Color couleurFond;
    int ligneCourante;
    int colonneCourante;
    int ligneAncre;
    int colonneAncre;
    NoeudCellule* entetesColonnes;
    NoeudCellule* entetesLignes;
    NoeudCellule* cellules;
    int nbLigne;
    int nbColonne;
    NoeudCellule* selection;
    int selLigneDebut, selColonneDebut;
    int selLigneFin, selColonneFin;

    Tableau(int x, int y, int w, int h, const char* label = nullptr);
    ~Tableau() override;

    void addLigne(int n);
    void addColonne(int n);
    void colonneTitre(int colonne, std::string titre);
    std::string titreColonne(int colonne);     // "" for no such column
    void setEditable(int colonne, bool editable);
    int getNbLigne();
    int getNbColonne();

    double* getValeur(int ligne, int colonne);
    // The program's own writes (computed columns, a file read): no step of
    // the history, no callback.
    void setValeur(int ligne, int colonne, double v);
    void effacerColonne(int colonne);
    std::string* getTexte(int ligne, int colonne);
    int nbElements();

    Cellule* trouverCellule(int ligne, int colonne);
    Cellule* trouverEnfant(int ligne, int colonne);

    // ---- the change path

    // A user's change: cells with their numbers before and after (an empty
    // cell has none). `accompagner` goes with it: told, after the cells are
    // written and before the owner, that the change was made (false) or, by
    // Undo, taken back (true); a transformation switches its kind there.
    // Cells whose number does not change are left out; a change left empty
    // does nothing at all. True when it changed a cell.
    bool appliquer(std::vector<ChangementCellule> changement,
                   std::function<void(bool annulee)> accompagner = nullptr);
    // A change of the owner's state that writes no cell (the curve chosen):
    // one step of the history all the same, whose Undo and Redo tell
    // `accompagner` and then the owner, as for a change of cells. Told now
    // (false); the owner is not, the caller having done what the change does.
    void appliquerEtat(std::function<void(bool annulee)> accompagner);
    // Commits the text typed in this grid's focused cell, if any, as a change.
    // False when the text is not a number: the cell keeps it, in red.
    bool validerSaisie();
    // Before any command (a menu item, a button, closing the window): commits
    // what is typed; where a cell holds a refused text, it takes the focus,
    // the user is told why, and the answer is false: the command must stop.
    bool pretPourCommande();

    // ---- the ways of changing cells, each a change through appliquer

    void effacerSelection();        // Delete: the selected editable cells emptied
    void copier();                  // the selection's exact numbers to the clipboard
    void couper();                  // copies the selection, then deletes it
    void coller(const char* texte, int longueur);   // from the current cell
    void annuler();
    void refaire();
    bool peutAnnuler();
    bool peutRefaire();
    void viderHistorique();         // reading a file starts a new history
    // Told, with this grid and data, each time the history changes.
    void callbackHistorique(Fl_Callback* cb, void* data);
    void toutSelectionner();        // every data cell; the current cell stays

    void scrollVertical(int position);
    static void vScrollbarCb(Fl_Scrollbar* barre, void* grille);
    static void celluleCb(Cellule* cellule, void* grille);

    void draw() override;
    // A taller grid grows to as many rows as it shows whole; none go when it shrinks.
    void resize(int x, int y, int w, int h) override;
    // Presses, drags, arrow keys, Delete, the focus (handed to the current
    // cell) and FL_PASTE, which writes the pasted text from the current cell.
    int handle(int event) override;

    // The selection: flags on the data cells, and the list and range that
    // setSelectionRange rebuilds from them.
    void resetSelection();          // clears the flags only
    void resetSelectionRange();     // empties the list; the range keeps its values
    void setSelectionRange();
    void setColonneSelection(int colonne);   // adds a whole column
    void setLigneSelection(int ligne);       // adds a whole row
    int dragCellules();
    int dragColonnes();
    int dragLignes();

    // While blocked, a paste that reaches the grid is dropped: the clipboard
    // may answer long after the paste was asked for, when the grid's owner
    // has lent what its callback would change.
    void bloquerCollage(bool bloque);

    // A grid of concentrations and readings: a pasted block whose lines hold
    // a concentration and two readings or more, at column 1, becomes one row
    // per reading once the user agrees.
    void accepterRepliques(bool oui);

    // A widget drawn row for row beside the grid: redrawn when the rows scroll.
    void suivreDefilement(Fl_Widget* w);

private:
    bool collageBloque;
    Fl_Widget* suiveur = nullptr;
    bool repliques = false;
    // What this grid last copied: its own rows pasted back are no replicates.
    std::string copieDuTableau;
    bool collerRepliques(std::vector<std::vector<std::string>>& lignes, const std::string& texte);
    bool limiteSignalee = false;    // the row limit is told once

    // Data cells by place, beside the node list, so that a lookup by row and
    // column does not walk every cell: index[colonne - 1][ligne - 1].
    std::vector<std::vector<Cellule*>> index;

    Historique historique;
    Fl_Callback* historiqueCb = nullptr;
    void* historiqueDonnees = nullptr;

    Cellule* nouvelleCellule(int ligne, int colonne, int px, int py);

    // The change path's steps.
    bool validerCellule(Cellule* c);
    void ecrire(const std::vector<ChangementCellule>& changement, bool annulee);
    void rejouer(const EtapeHistorique* etape, bool annulee);
    void historiqueChange();
    std::optional<double> nombreDe(int ligne, int colonne);

    // The steps of handle: presses, drags and scrolling, keys, copy and paste.
    int ligneSouris(int ey);
    int colonneSouris(int ex);
    int appuyer();
    int appuyerTitre(int colonne);
    int appuyerNumero(int ligne);
    int appuyerCellule(int ligne, int colonne);
    void menuContextuel();
    int glisser();
    int defilerHorsGrille();
    void defilerA(int position);
    void marquerColonne(int colonne);
    void marquerLigne(int ligne);
    void marquerRectangle(int ligne1, int colonne1, int ligne2, int colonne2);
    int toucheClavier();
    int toucheControle();
    void devenirCourante(int ligne, int colonne);
    void entrerSiEditable(int ligne, int colonne);
    bool monter(int colonne);
    bool descendre(int colonne);
    void entree(bool versLeHaut);
    void tabulation(bool arriere);
    int colonneEditable(int depuis, int pas);
    void editerCouranteEnPlace();
    Cellule* celluleEditee();
    Cellule* premiereRefusee();
    std::string texteSelection();
    std::vector<int> colonnesDuCollage(int colonne, std::size_t largeur);

    Tableau(const Tableau&) = delete;
    Tableau& operator=(const Tableau&) = delete;
};

// Callbacks of the grid's pop-up menu, data being the grid: Copy copies its
// selection range, Paste asks the toolkit for the system clipboard's text,
// which reaches the grid as an FL_PASTE event.
void contextMenuCopyCB(Fl_Widget* w, void* data);
void contextMenuPasteCB(Fl_Widget* w, void* data);

// Keeps the items "Edition/Undo" and "Edition/Redo" of a menu bar active only
// while the grid has a step to undo or to redo.
void suivreHistorique(Fl_Menu_Bar* barre, Tableau* t);

// A menu bar whose items are commands on what the user typed: before a menu
// opens under the mouse, and before an item's shortcut runs it, the grid's
// typed cell is committed (Tableau::pretPourCommande); a refused text stops them.
class BarreMenu : public Fl_Menu_Bar {
public:
    BarreMenu(int x, int y, int w, int h);
    void commandesSur(Tableau* t);     // the grid whose typing commands commit
    int handle(int event) override;

private:
    Tableau* grille = nullptr;
};

#endif
