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

// The decimal separator of the standard library's current locale.
char getDecimalSeparateur();

// One cell: a data cell holding a typed text and, once committed, its number;
// or a header cell showing a column title or a row number.
class Cellule : public Fl_Widget {
public:
    char separateur;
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
    bool edition;
    std::string texte;
    std::string texteAffiche;
    double* valeur;
    bool selectionnee;
    bool entete;
    bool enteteLigne;
    bool enteteColonne;
    bool remplacer;
    bool editable;
    // Editing the text where it stands (F2, a double click): Left and Right
    // move the cursor, which sits before character positionCurseur.
    bool enPlace = false;
    std::size_t positionCurseur = 0;
    // The number as last committed or written by the program, which typing
    // over it does not change; and the one the last commit replaced, which
    // Undo gives back.
    std::optional<double> valeurValidee;
    std::optional<double> valeurAvantValidation;
    // The text the stored number shows, as the last commit or program write
    // left it: committing this text again changes nothing.
    std::string texteEngage;
    // What the cell held when it took the focus, which Escape puts back.
    std::string texteFocus;
    std::optional<double> valeurFocus;
    bool avertie;

    Cellule(int x, int y, int w, int h, const char* label = nullptr);
    ~Cellule() override;

    void draw() override;
    int handle(int event) override;
    int traiterKeyEvent();

    void ajouterCaractere(char c);
    void backSpace();
    // Ends the entry as Enter does where the grid cannot move: commits, and
    // the next character typed replaces the content.
    void terminerSaisie();
    // Edits the text in place, cursor at its end; a text that shows the
    // stored number becomes that number with every digit it needs.
    void editerEnPlace();
    // The commit of the typed text: parse, reformat, fire the callback; a text
    // that is still what the stored number shows changes nothing.
    void updateNumerique();
    // The commit of a pasted field: its number, or an empty cell when it is
    // not wholly one (nombre.h); a field that is what the cell shows changes
    // nothing. False when the field was not a number.
    bool collerChamp(const std::string& champ);
    // Escape: while something was typed since the focus came, puts back the
    // text and number the cell had then (a changed number fires the
    // callback) and gives 1; otherwise 0, leaving the key to the window.
    int annulerSaisie();
    bool texteInchange();
    bool saisieEnCours();
    void setValeur(double v);    // store and show, no callback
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
    void engager(std::optional<double> v);   // stores and fires the callback
    bool memeValeur(const std::optional<double>& v);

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

class Tableau : public Fl_Group {
public:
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
    void setValeur(int ligne, int colonne, double v);
    std::string* getTexte(int ligne, int colonne);
    int nbElements();
    void effacerColonne(int colonne);

    Cellule* trouverCellule(int ligne, int colonne);
    Cellule* trouverEnfant(int ligne, int colonne);

    void scrollVertical(int position);
    static void vScrollbarCb(Fl_Scrollbar* barre, void* grille);
    static void celluleCb(Cellule* cellule, void* grille);

    void draw() override;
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
    // Empties the selected cells, no callback; true when one held something.
    bool deleteSelection();
    // Told, with this grid and data, after the Delete key has emptied cells
    // that held something; the grid's own callback, for commits, is not fired then.
    void callbackEffacement(Fl_Callback* cb, void* data);

    // Puts the selection range on the system clipboard, one line per row and a
    // tab between cells; before any selection the clipboard is left alone.
    void copier();
    void couper();              // copies the selection, then empties it as Delete does
    void toutSelectionner();    // every data cell; the current cell stays

    // Undo and Redo of what the user changed: a committed entry, a whole
    // paste, a Delete or a cut, and the steps the owner records with
    // modifierEnUneEtape. Each is a change like the one it takes back: the
    // owner is told as that change told it. A cell being typed into is
    // committed first.
    void annuler();
    void refaire();
    bool peutAnnuler();
    bool peutRefaire();
    void viderHistorique();     // reading a file starts a new history
    // Told, with this grid and data, each time the history changes.
    void callbackHistorique(Fl_Callback* cb, void* data);
    // Changes the program makes for the user through setValeur (a
    // transformation of the concentrations), recorded as one step; `prevenir`
    // tells the owner once that step is undone (true) or redone (false).
    void modifierEnUneEtape(const std::function<void()>& modifier,
                            std::function<void(bool annulee)> prevenir);

    // While blocked, a paste that reaches the grid is dropped: the clipboard
    // may answer long after the paste was asked for, when the grid's owner
    // has lent what its callback would change.
    void bloquerCollage(bool bloque);

private:
    bool collageBloque;

    // Data cells by place, beside the node list, so that a lookup by row and
    // column does not walk every cell: index[colonne - 1][ligne - 1].
    std::vector<std::vector<Cellule*>> index;

    Fl_Callback* effacementCb = nullptr;
    void* effacementDonnees = nullptr;

    Historique historique;
    // The step that a paste fills, one committed field at a time.
    std::optional<EtapeHistorique> etapeOuverte;
    Fl_Callback* historiqueCb = nullptr;
    void* historiqueDonnees = nullptr;

    Cellule* nouvelleCellule(int ligne, int colonne, int px, int py);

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
    void terminerSaisieEnCours();
    void effacerSelectionAnnulable();
    std::string texteSelection();
    void coller(const char* texte, int longueur);
    bool ecrireChamp(int ligne, int colonne, const std::string& champ);

    // The history's steps: recorded where the user's changes are applied.
    void noterValidation(Cellule* c);
    void ajouterEtape(EtapeHistorique etape);
    void appliquer(const EtapeHistorique* etape, bool annulee);
    std::vector<std::vector<std::optional<double>>> valeurs();
    EtapeHistorique etapeDeValidation();

    Tableau(const Tableau&) = delete;
    Tableau& operator=(const Tableau&) = delete;
};

// Callbacks of the grid's pop-up menu, data being the grid: Copy copies its
// selection range, Paste asks the toolkit for the system clipboard's text,
// which reaches the grid as an FL_PASTE event.
void contextMenuCopyCB(Fl_Widget* w, void* data);
void contextMenuPasteCB(Fl_Widget* w, void* data);

// Commits the data cell being edited in that window, if there is one, as
// Enter does where the grid cannot move: the cell keeps the focus, and the
// next character typed replaces its content.
void validerCelluleEditee(Fl_Window* fenetre);

// Keeps the items "Edition/Undo" and "Edition/Redo" of a menu bar active only
// while the grid has a step to undo or to redo.
void suivreHistorique(Fl_Menu_Bar* barre, Tableau* t);

// A menu bar whose items act on what the user typed: the cell being edited in
// its window is committed, as Enter does, before its menu opens.
class BarreMenu : public Fl_Menu_Bar {
public:
    BarreMenu(int x, int y, int w, int h, const char* label = nullptr);
    int handle(int event) override;
};

#endif
