// The cell and grid widgets: numeric entry under the user's locale, a fixed
// layout of rows and columns with their headers, vertical scrolling,
// selection by mouse and keys, and copy and paste as tab-separated text.
//
// How a grid changes. A user's change is a list of cells with their numbers
// before and after; Tableau::appliquer is the one function that writes it:
// it leaves out cells whose number stays, writes the others, records the
// change as one step of the history, lets the change's companion act (a
// transformation switches the window's kind), and tells the owner once,
// through the grid's callback, which marks the window changed and clears the
// fit or recomputes the rows. A change that changes nothing does nothing.
// Every way of changing a cell builds such a change and hands it over:
//   - typing, committed by Enter, Tab, an arrow, a click, the focus leaving
//     or a command (validerCellule; an empty text empties the cell, a text
//     that is not wholly a number is refused and changes nothing);
//   - Delete and Cut (effacerSelection), Paste (coller);
//   - Undo and Redo, which apply a step's inverse or the step again through
//     the same writing and the same notice, recording nothing (rejouer);
//   - the owner's own changes, such as a transformation (appliquer).
// Before any command (pretPourCommande) the typed cell is committed, and a
// refused text stops the command. The program's own writes (setValeur: the
// computed columns, a file read) take no part: no step, no notice.
#include "tableau.h"
#include "dialogue.h"
#include "nombre.h"
#include "plateforme.h"

#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// ---------------------------------------------------------------- Cellule

Cellule::Cellule(int x, int y, int w, int h, const char* label)
    : Fl_Widget(x, y, w, h, label),
      numeroLigne(0),
      numeroColonne(0),
      couleurFond(FL_WHITE),
      couleurTexte(FL_BLACK),
      couleurBord(FL_BLUE),
      couleurSelection(215),
      couleurSelectionEdition(FL_YELLOW),
      couleurEdition(FL_WHITE),
      couleurFondEntete(FL_BLUE),
      couleurTexteEntete(FL_WHITE),
      couleurCourante(FL_BLACK),
      couleurNonEditable(23),
      couleurAvertissement(FL_RED),
      curseur('|'),
      edition(false),
      texte(),
      texteAffiche(" "),
      valeur(nullptr),
      selectionnee(false),
      entete(false),
      enteteLigne(false),
      enteteColonne(false),
      remplacer(false),
      editable(true)
{
    set_visible_focus();
}

Cellule::~Cellule()
{
    delete valeur;
}

namespace {

constexpr Fl_Font POLICE_CELLULE = FL_TIMES;
constexpr int TAILLE_CELLULE = 14;
constexpr int MARGE_TEXTE = 5;          // left of the text, and kept free right of it
const char* const POINTS = "\u2026";   // digits are hidden

bool tientDans(const std::string& t, int largeur)
{
    return static_cast<int>(fl_width(t.c_str())) <= largeur;
}

// The first `chiffres` significant digits of an exact text, then the mark,
// in the exact text's own form: fraction digits cut where the decimal point
// shows, else the exponent form, so that the magnitude is never misread.
std::string texteCoupe(const std::string& exact, double v, int chiffres)
{
    char decimal[8];
    std::snprintf(decimal, sizeof decimal, "%.1f", 0.5);
    const bool exposant = exact.find_first_of("eE") != std::string::npos;
    const std::size_t point = exact.find(decimal[1]);
    if (!exposant && point != std::string::npos) {
        const std::size_t debut = exact.find_first_of("123456789");
        std::size_t fin = debut, vus = 0;
        for (; fin < exact.size() && vus < static_cast<std::size_t>(chiffres); ++fin)
            if (exact[fin] != decimal[1]) ++vus;
        if (fin > point) return exact.substr(0, fin) + POINTS;
    }
    char texte[48];
    std::snprintf(texte, sizeof texte, "%.*e", std::max(chiffres - 1, 0), v);
    std::string t = texte;
    const std::size_t e = t.find('e');
    return t.substr(0, e) + POINTS + t.substr(e);
}

// The exact text where it fits the width, else the most digits that do.
std::string texteDansLaLargeur(const std::string& exact, double v, int largeur)
{
    if (tientDans(exact, largeur)) return exact;
    for (int chiffres = 16; chiffres > 1; --chiffres) {
        const std::string t = texteCoupe(exact, v, chiffres);
        if (tientDans(t, largeur)) return t;
    }
    return texteCoupe(exact, v, 1);
}

// "%g"'s text where it reads back to the number, else the shortest that does.
std::string texteDeValeur(double v)
{
    char court[40];
    std::snprintf(court, sizeof court, "%g", v);
    if (std::strtod(court, nullptr) == v) return court;
    return texteExact(v);
}

} // namespace

// The stored number's text cut to the cell while nothing is typed over it;
// what is typed shows as it is.
std::string Cellule::texteMontre()
{
    if (!valeur || saisieEnCours() || enPlace) return texte;
    return texteDansLaLargeur(texte, *valeur, w() - 2 * MARGE_TEXTE);
}

void Cellule::draw()
{
    fl_font(POLICE_CELLULE, TAILLE_CELLULE);
    std::string montre = entete ? texte : texteMontre();
    Fl_Color fond;
    if (entete) {
        fond = couleurFondEntete;
        couleurCourante = couleurTexteEntete;
    } else {
        couleurCourante = estAvertie() || refusee() ? couleurAvertissement : couleurTexte;
        if (edition) {
            // Only a cell being typed into shows the cursor.
            if (enPlace || saisieEnCours())
                montre.insert(enPlace ? std::min(positionCurseur, montre.size()) : montre.size(), 1,
                              curseur);
            fond = selectionnee ? couleurSelectionEdition : couleurEdition;
        } else if (selectionnee) {
            fond = couleurSelection;
        } else {
            fond = editable ? couleurFond : couleurNonEditable;
        }
    }
    fl_rectf(x(), y(), w(), h(), fond);
    texteAffiche = montre;

    fl_color(couleurBord);
    fl_rect(x(), y(), w(), h());

    // A long text (and the cursor behind it) is cut at the cell's edge.
    fl_push_clip(x(), y(), w(), h());
    fl_color(couleurCourante);
    fl_draw(texteAffiche.c_str(), x() + MARGE_TEXTE, y() + 15);
    fl_pop_clip();
}

int Cellule::handle(int event)
{
    switch (event) {
    case FL_FOCUS:
        // Titles and row numbers are labels: they must never be typed over.
        if (entete) return 0;
        // A press on the cell being edited in place leaves its text as it is.
        if (!(edition && enPlace)) {
            edition = true;
            remplacer = true;
        }
        redraw();
        return 1;
    case FL_UNFOCUS:
        edition = false;
        remplacer = false;
        enPlace = false;
        if (saisieEnCours()) do_callback();
        redraw();
        return 1;
    case FL_KEYDOWN:
        return traiterKeyEvent();
    case FL_ENTER:
    case FL_LEAVE:
        // Taking the mouse is what lets the toolkit show a noted cell's tooltip.
        return tooltip() ? 1 : Fl_Widget::handle(event);
    default:
        return Fl_Widget::handle(event);
    }
}

// Keys that move, edit the grid or reach the window: the cell leaves them to its parents.
static bool toucheDeNavigation(int touche)
{
    switch (touche) {
    case FL_Tab: case FL_Pause: case FL_Scroll_Lock: case FL_Escape:
    case FL_Home: case FL_Left: case FL_Up: case FL_Right: case FL_Down:
    case FL_Page_Up: case FL_Page_Down: case FL_End: case FL_Print:
    case FL_Insert: case FL_Menu: case FL_Num_Lock: case FL_KP: case FL_KP_Last:
    case FL_Shift_L: case FL_Shift_R: case FL_Control_L: case FL_Control_R:
    case FL_Caps_Lock: case FL_Meta_L: case FL_Meta_R: case FL_Alt_L: case FL_Alt_R:
    case FL_Delete: case FL_Enter: case FL_KP_Enter:
        return true;
    default:
        return false;
    }
}

int Cellule::traiterKeyEvent()
{
    // Only single-byte characters: a multibyte UTF-8 letter is refused.
    if (Fl::event_length() > 1) return 0;
    const char* t = Fl::event_text();
    const bool sansTexte = Fl::event_length() == 0 || t == nullptr || t[0] == '\0';
    const char c = sansTexte ? '\0' : t[0];
    const int touche = Fl::event_key();

    // Ctrl combinations (copy, paste...) belong to the grid and the window.
    if (Fl::event_ctrl()) return 0;

    if (touche == FL_BackSpace) {
        backSpace();
        return 1;
    }
    if (enPlace && deplacerCurseur(touche)) return 1;
    if (touche == FL_Escape) return annulerSaisie();
    // Enter, Tab and the arrows move to another cell: the grid's.
    if (toucheDeNavigation(touche)) return 0;
    if (sansTexte) return 0;   // function keys and other silent keys

    if (remplacer) {
        // The first character typed since the focus came replaces the text.
        remplacer = false;
        texte.clear();
    }
    ajouterCaractere(c);
    return 1;
}

// While editing in place the keys that move within a text do so; Delete
// takes the character after the cursor.
bool Cellule::deplacerCurseur(int touche)
{
    positionCurseur = std::min(positionCurseur, texte.size());
    switch (touche) {
    case FL_Left:
        if (positionCurseur > 0) --positionCurseur;
        break;
    case FL_Right:
        if (positionCurseur < texte.size()) ++positionCurseur;
        break;
    case FL_Home:
        positionCurseur = 0;
        break;
    case FL_End:
        positionCurseur = texte.size();
        break;
    case FL_Delete:
        if (positionCurseur < texte.size()) texte.erase(positionCurseur, 1);
        break;
    default:
        return false;
    }
    redraw();
    return true;
}

// Characters go in as typed: the number is read from the whole text once it
// is committed, by the same rule as a pasted field.
void Cellule::ajouterCaractere(char c)
{
    // Typing goes at the end, except while editing in place.
    if (!enPlace) positionCurseur = texte.size();
    positionCurseur = std::min(positionCurseur, texte.size());
    texte.insert(positionCurseur++, 1, c);
    redraw();
}

void Cellule::backSpace()
{
    if (!enPlace) positionCurseur = texte.size();
    positionCurseur = std::min(positionCurseur, texte.size());
    if (positionCurseur > 0) texte.erase(--positionCurseur, 1);
    redraw();
}

void Cellule::terminerSaisie()
{
    enPlace = false;
    remplacer = edition;
    if (saisieEnCours()) do_callback();
}

void Cellule::editerEnPlace()
{
    if (entete) return;
    // Every digit of the stored number, so that editing it keeps them.
    if (valeur && !saisieEnCours()) texte = texteExact(*valeur);
    enPlace = true;
    remplacer = false;
    positionCurseur = texte.size();
    redraw();
}

int Cellule::annulerSaisie()
{
    if (!saisieEnCours()) return 0;
    accepter();
    remplacer = true;
    enPlace = false;
    return 1;
}

bool Cellule::saisieEnCours() const { return texte != texteEngage || !refus.empty(); }

void Cellule::refuser(const std::string& raison)
{
    refus = raison;
    montrerInfobulle();
    redraw();
}

void Cellule::accepter()
{
    texte = texteEngage;
    if (!refus.empty()) {
        refus.clear();
        montrerInfobulle();
    }
    redraw();
}

bool Cellule::refusee() const { return !refus.empty(); }

void Cellule::setValeur(double v)
{
    if (valeur == nullptr) valeur = new double;
    *valeur = v;
    texte = texteEngage = texteDeValeur(v);
    fl_font(POLICE_CELLULE, TAILLE_CELLULE);
    const bool caches = !tientDans(texte, w() - 2 * MARGE_TEXTE);
    if (caches != chiffresCaches || caches) {
        chiffresCaches = caches;
        montrerInfobulle();
    }
    redraw();
}

void Cellule::effacerValeur()
{
    delete valeur;
    valeur = nullptr;
    texte.clear();
    texteEngage.clear();
    if (chiffresCaches) {
        chiffresCaches = false;
        montrerInfobulle();
    }
    redraw();
}

void Cellule::annoter(const char* n, bool avertissement)
{
    avertissement = avertissement && n;
    const std::string nouvelle = n ? n : "";
    if (nouvelle == note && avertie == avertissement) return;
    avertie = avertissement;
    if (nouvelle != note) {
        note = nouvelle;
        montrerInfobulle();
    }
    redraw();
}

// A refused text's reason before the program's note: it is what the user must mend.
void Cellule::montrerInfobulle()
{
    std::string t = refus.empty() ? note : refus;
    // Digits the cell hides are in its tooltip, before the program's note.
    if (refus.empty() && chiffresCaches) t = texteEngage + (note.empty() ? "" : "\n" + note);
    // A tooltip on show points at the text about to be freed: it goes first.
    if (Fl_Tooltip::current() == this) Fl_Tooltip::current(nullptr);
    copy_tooltip(t.empty() ? nullptr : t.c_str());
}

void Cellule::avertir(const char* raison) { annoter(raison, true); }

bool Cellule::estAvertie() { return avertie; }

void Cellule::setTexte(std::string s) { texte = std::move(s); }
std::string& Cellule::getTexte() { return texte; }
double* Cellule::getValeur() { return valeur; }

void Cellule::setEditable(bool b) { editable = b; }
bool Cellule::isEditable() { return editable; }

void Cellule::setLCPosition(int ligne, int colonne)
{
    numeroLigne = ligne;
    numeroColonne = colonne;
}

void Cellule::getLCPosition(int& ligne, int& colonne)
{
    ligne = numeroLigne;
    colonne = numeroColonne;
}

int Cellule::ligne() { return numeroLigne; }
int Cellule::colonne() { return numeroColonne; }

void Cellule::setLigneHeader()
{
    entete = true;
    enteteLigne = true;
}

void Cellule::setColonneHeader()
{
    entete = true;
    enteteColonne = true;
}

bool Cellule::isSelected() { return selectionnee; }

void Cellule::setSelection()
{
    selectionnee = true;
    redraw();
}

void Cellule::resetSelection()
{
    selectionnee = false;
    redraw();
}

// ---------------------------------------------------------------- Tableau

namespace {

constexpr int nbLigneMax = Tableau::LIGNES_MAX;

// Appends a node after the last one, known to the caller; gives the new node.
NoeudCellule* ajouterApres(NoeudCellule*& tete, NoeudCellule* dernier, int ligne, int colonne,
                           Cellule* cellule)
{
    NoeudCellule* n = new NoeudCellule{ligne, colonne, cellule, nullptr, dernier};
    if (dernier == nullptr) tete = n;
    else dernier->suivant = n;
    return n;
}

// Appends a node at the end of a list known by its head.
void ajouterNoeud(NoeudCellule*& tete, int ligne, int colonne, Cellule* cellule)
{
    NoeudCellule* dernier = tete;
    while (dernier != nullptr && dernier->suivant != nullptr) dernier = dernier->suivant;
    ajouterApres(tete, dernier, ligne, colonne, cellule);
}

void libererListe(NoeudCellule*& tete)
{
    while (tete != nullptr) {
        NoeudCellule* suivant = tete->suivant;
        delete tete;
        tete = suivant;
    }
}

std::string enTexte(int n)
{
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%d", n);
    return tampon;
}

} // namespace

Tableau::Tableau(int x, int y, int w, int h, const char* label)
    : Fl_Group(x, y, w, h, label),
      vScrollbar(nullptr),
      largeurCellule(108),
      hauteurCellule(30),
      largeurEntete(50),
      positionScroll(0),
      scrollTotal(0),
      scrollPremier(0),
      scrollFenetre(20),
      couleurFond(FL_WHITE),
      ligneCourante(1),
      colonneCourante(1),
      ligneAncre(0),
      colonneAncre(0),
      entetesColonnes(nullptr),
      entetesLignes(nullptr),
      cellules(nullptr),
      nbLigne(10),
      nbColonne(2),
      selection(nullptr),
      selLigneDebut(0),
      selColonneDebut(0),
      selLigneFin(0),
      selColonneFin(0),
      collageBloque(false)
{
    const int cw = largeurCellule, rh = hauteurCellule, hw = largeurEntete;

    // The scrollbar is the first child: focus navigation meets it before the cells.
    vScrollbar = new Fl_Scrollbar(x + w - 18, y, 18, h);
    scrollTotal = (nbLigne + 1) * (rh + 1) + rh - h;
    vScrollbar->value(positionScroll, scrollFenetre, scrollPremier, scrollTotal);
    vScrollbar->callback([](Fl_Widget* w, void* g) { vScrollbarCb(static_cast<Fl_Scrollbar*>(w), g); },
                         this);

    static const char* const titres[2] = {"Concentration", "Read value "};
    for (int c = 1; c <= nbColonne; ++c) {
        Cellule* e = new Cellule(x + hw + 1 + (c - 1) * (cw + 1), y, cw, rh);
        e->setColonneHeader();
        e->setLCPosition(0, c);
        e->setTexte(titres[c - 1]);
        ajouterNoeud(entetesColonnes, 0, c, e);
    }
    for (int r = 1; r <= nbLigne; ++r) {
        Cellule* e = new Cellule(x, y + r * (rh + 1), hw, rh);
        e->setLigneHeader();
        e->setLCPosition(r, 0);
        e->setTexte(enTexte(r));
        ajouterNoeud(entetesLignes, r, 0, e);
    }
    index.assign(nbColonne, std::vector<Cellule*>());
    for (int c = 1; c <= nbColonne; ++c) {
        for (int r = 1; r <= nbLigne; ++r) {
            index[c - 1].push_back(
                nouvelleCellule(r, c, x + hw + (c - 1) * (cw + 1), y + r * (rh + 1)));
        }
    }
    end();
}

// A data cell at its place, wired to the grid and appended to the cell list.
Cellule* Tableau::nouvelleCellule(int ligne, int colonne, int px, int py)
{
    Cellule* d = new Cellule(px, py, largeurCellule, hauteurCellule);
    d->setLCPosition(ligne, colonne);
    d->callback([](Fl_Widget* w, void* g) { celluleCb(static_cast<Cellule*>(w), g); }, this);
    ajouterNoeud(cellules, ligne, colonne, d);
    return d;
}

Tableau::~Tableau()
{
    // The nodes are ours; the cells and the scrollbar go with the group.
    libererListe(entetesColonnes);
    libererListe(entetesLignes);
    libererListe(cellules);
    libererListe(selection);
}

void Tableau::addLigne(int n)
{
    if (n <= 0) return;
    const int cw = largeurCellule, rh = hauteurCellule, hw = largeurEntete;
    const int premiere = nbLigne + 1;
    // Row 1's header already sits where the scroll has put it.
    const int y1 = entetesLignes->cellule->y();

    // Put back whatever group was open, so that widgets made after a call on
    // a finished window do not land in it.
    Fl_Group* ouvert = Fl_Group::current();
    begin();
    for (int i = premiere; i < premiere + n; ++i) {
        Cellule* e = new Cellule(x(), y1 + (i - 1) * (rh + 1), hw, rh);
        e->setLigneHeader();
        e->setLCPosition(i, 0);
        e->setTexte(enTexte(i));
        ajouterNoeud(entetesLignes, i, 0, e);
    }
    for (int c = 1; c <= nbColonne; ++c) {
        std::vector<Cellule*>& colonne = index[c - 1];
        for (int i = premiere; i < premiere + n; ++i) {
            Cellule* d = nouvelleCellule(i, c, x() + hw + (c - 1) * (cw + 1),
                                         y1 + (i - 1) * (rh + 1));
            // A read-only column stays read-only in the rows added below it.
            d->setEditable(colonne[i - 2]->isEditable());
            colonne.push_back(d);
        }
    }
    nbLigne += n;
    end();
    Fl_Group::current(ouvert);

    scrollTotal = (nbLigne + 1) * (rh + 1) + rh - h();
    vScrollbar->value(positionScroll, scrollFenetre, scrollPremier, scrollTotal);
}

void Tableau::addColonne(int n)
{
    if (n <= 0) return;
    const int cw = largeurCellule, rh = hauteurCellule, hw = largeurEntete;
    const int premiere = nbColonne + 1;

    Fl_Group* ouvert = Fl_Group::current();
    begin();
    for (int c = premiere; c < premiere + n; ++c) {
        Cellule* e = new Cellule(x() + hw + 1 + (c - 1) * (cw + 1), y(), cw, rh);
        e->setColonneHeader();
        e->setLCPosition(0, c);
        ajouterNoeud(entetesColonnes, 0, c, e);
    }
    for (int c = premiere; c < premiere + n; ++c) {
        index.emplace_back();
        std::vector<Cellule*>& colonne = index.back();
        colonne.reserve(nbLigne);
        for (int r = 1; r <= nbLigne; ++r) {
            colonne.push_back(nouvelleCellule(r, c, x() + hw + (c - 1) * (cw + 1),
                                              y() + r * (rh + 1) - positionScroll));
        }
    }
    nbColonne += n;
    end();
    Fl_Group::current(ouvert);
}

void Tableau::colonneTitre(int colonne, std::string titre)
{
    for (NoeudCellule* n = entetesColonnes; n != nullptr; n = n->suivant) {
        if (n->colonne == colonne) n->cellule->setTexte(titre);
    }
}

std::string Tableau::titreColonne(int colonne)
{
    for (NoeudCellule* n = entetesColonnes; n != nullptr; n = n->suivant) {
        if (n->colonne == colonne) return n->cellule->getTexte();
    }
    return "";
}

void Tableau::setEditable(int colonne, bool editable)
{
    if (colonne < 1 || colonne > nbColonne) return;
    for (Cellule* d : index[colonne - 1]) d->setEditable(editable);
}

int Tableau::getNbLigne() { return nbLigne; }
int Tableau::getNbColonne() { return nbColonne; }

double* Tableau::getValeur(int ligne, int colonne)
{
    Cellule* d = trouverCellule(ligne, colonne);
    return d != nullptr ? d->getValeur() : nullptr;
}

void Tableau::setValeur(int ligne, int colonne, double v)
{
    Cellule* d = trouverCellule(ligne, colonne);
    if (d != nullptr) d->setValeur(v);
}

std::optional<double> Tableau::nombreDe(int ligne, int colonne)
{
    const double* v = getValeur(ligne, colonne);
    return v ? std::optional<double>(*v) : std::nullopt;
}

std::string* Tableau::getTexte(int ligne, int colonne)
{
    Cellule* d = trouverCellule(ligne, colonne);
    return d != nullptr ? &d->getTexte() : nullptr;
}

int Tableau::nbElements()
{
    // Rows holding both a concentration and a read value, wherever they are.
    int n = 0;
    for (int r = 1; r <= nbLigne; ++r) {
        if (getValeur(r, 1) != nullptr && getValeur(r, 2) != nullptr) ++n;
    }
    return n;
}

void Tableau::effacerColonne(int colonne)
{
    if (colonne < 1 || colonne > nbColonne) return;
    for (Cellule* d : index[colonne - 1]) {
        d->effacerValeur();
        d->accepter();      // a refused text goes with the rest
    }
}

Cellule* Tableau::trouverCellule(int ligne, int colonne)
{
    if (ligne < 1 || ligne > nbLigne || colonne < 1 || colonne > nbColonne) return nullptr;
    return index[colonne - 1][ligne - 1];
}

Cellule* Tableau::trouverEnfant(int ligne, int colonne)
{
    for (int i = 0; i < children(); ++i) {
        // Skips the scrollbar, and any other child that is not a cell.
        Cellule* c = dynamic_cast<Cellule*>(child(i));
        if (c != nullptr && c->ligne() == ligne && c->colonne() == colonne) return c;
    }
    return nullptr;
}

void Tableau::scrollVertical(int position)
{
    if (position == positionScroll) return;
    const int d = position - positionScroll;
    for (NoeudCellule* n = cellules; n != nullptr; n = n->suivant) {
        Cellule* c = n->cellule;
        c->resize(c->x(), c->y() - d, c->w(), c->h());
    }
    for (NoeudCellule* n = entetesLignes; n != nullptr; n = n->suivant) {
        Cellule* c = n->cellule;
        c->resize(c->x(), c->y() - d, c->w(), c->h());
    }
    redraw();
    if (suiveur) suiveur->redraw();
    positionScroll = position;
}

void Tableau::suivreDefilement(Fl_Widget* w)
{
    suiveur = w;
}

void Tableau::vScrollbarCb(Fl_Scrollbar* barre, void* grille)
{
    Tableau* t = static_cast<Tableau*>(grille);
    const int p = barre->value();
    if (p != t->positionScroll) t->scrollVertical(p);
}

// A cell's typing ends (the focus left, Enter where the grid cannot move).
void Tableau::celluleCb(Cellule* cellule, void* grille)
{
    static_cast<Tableau*>(grille)->validerCellule(cellule);
}

void Tableau::draw()
{
    const int X = x(), Y = y(), W = w(), H = h();
    const int rh = hauteurCellule, hw = largeurEntete, sw = vScrollbar->w();

    fl_rectf(X, Y, W, H, couleurFond);
    draw_child(*vScrollbar);

    // Scrolled rows slide under the header row and stop at the scrollbar.
    fl_push_clip(X + hw, Y + rh, W - sw - hw, H - rh);
    for (NoeudCellule* n = cellules; n != nullptr; n = n->suivant) draw_child(*n->cellule);
    fl_pop_clip();

    fl_push_clip(X, Y + rh, hw, H - rh);
    for (NoeudCellule* n = entetesLignes; n != nullptr; n = n->suivant) draw_child(*n->cellule);
    fl_pop_clip();

    fl_push_clip(X + hw, Y, W - sw - hw, rh);
    for (NoeudCellule* n = entetesColonnes; n != nullptr; n = n->suivant) draw_child(*n->cellule);
    fl_pop_clip();
}

void Tableau::resize(int x, int y, int w, int h)
{
    // Only the box changes: a bigger grid shows more rows, not bigger cells;
    // a taller one gets as many rows as fit, up to the limit, and keeps them.
    Fl_Widget::resize(x, y, w, h);
    const int visibles = std::min(nbLigneMax, (h - hauteurCellule) / (hauteurCellule + 1));
    if (visibles > nbLigne) addLigne(visibles - nbLigne);
    vScrollbar->resize(x + w - 18, y, 18, h);
    scrollTotal = (nbLigne + 1) * (hauteurCellule + 1) + hauteurCellule - h;
    vScrollbar->value(positionScroll, scrollFenetre, scrollPremier, scrollTotal);
}

// ------------------------------------------------------ events

int Tableau::handle(int event)
{
    switch (event) {
    case FL_PUSH:
        return appuyer();
    case FL_RELEASE:
        // The release that closes a right press belongs to the pop-up menu.
        if (Fl::event_button() == FL_RIGHT_MOUSE) return 1;
        return Fl_Group::handle(event);
    case FL_DRAG:
        return glisser();
    case FL_FOCUS: {
        // Entering the grid, by Tab or by the window's return, edits the current cell.
        Cellule* courante = trouverCellule(ligneCourante, colonneCourante);
        return courante != nullptr && courante->take_focus();
    }
    case FL_KEYDOWN:
        return toucheClavier();
    case FL_PASTE:
        if (!collageBloque) coller(Fl::event_text(), Fl::event_length());
        return 1;
    default:
        return Fl_Group::handle(event);
    }
}

// The row under a window ordinate, 0 in the title row when unscrolled.
int Tableau::ligneSouris(int ey)
{
    return (ey - y() + positionScroll) / (hauteurCellule + 1);
}

// The data column under a window abscissa; divisions cut toward zero.
int Tableau::colonneSouris(int ex)
{
    return (ex - x() - largeurEntete) / (largeurCellule + 1) + 1;
}

int Tableau::appuyer()
{
    const int ex = Fl::event_x(), ey = Fl::event_y();
    if (ex >= vScrollbar->x()) return Fl_Group::handle(FL_PUSH);
    if (Fl::event_button() == FL_RIGHT_MOUSE) {
        menuContextuel();
        return 1;
    }
    if (ey > y() && ey <= y() + hauteurCellule)
        return appuyerTitre(ex - x() < largeurEntete + 1 ? 0 : colonneSouris(ex));
    if (ex > x() && ex <= x() + largeurEntete) return appuyerNumero(ligneSouris(ey));
    return appuyerCellule(ligneSouris(ey), colonneSouris(ex));
}

int Tableau::appuyerTitre(int colonne)
{
    if (colonne == 0) {
        // The corner: a drag from here selects nothing.
        ligneAncre = colonneAncre = 0;
        return Fl_Group::handle(FL_PUSH);
    }
    if (colonne > nbColonne) return Fl_Group::handle(FL_PUSH);
    ligneAncre = 0;
    colonneAncre = colonne;
    resetSelection();
    setColonneSelection(colonne);
    return 1;
}

int Tableau::appuyerNumero(int ligne)
{
    if (ligne < 1 || ligne > nbLigne) return Fl_Group::handle(FL_PUSH);
    ligneAncre = ligne;
    colonneAncre = 0;
    resetSelection();
    setLigneSelection(ligne);
    return 1;
}

int Tableau::appuyerCellule(int ligne, int colonne)
{
    Cellule* d = trouverCellule(ligne, colonne);
    if (d == nullptr) return Fl_Group::handle(FL_PUSH);
    // A refused text keeps its cell: the user mends it or gives it up first.
    if (!validerSaisie()) return 1;
    resetSelection();
    // A read-only cell is selected for copying but never entered.
    if (d->isEditable()) {
        d->take_focus();
        ligneCourante = ligne;
        colonneCourante = colonne;
        // A double click edits the text where it stands, as F2 does.
        if (Fl::event_clicks() > 0) d->editerEnPlace();
    }
    ligneAncre = ligne;
    colonneAncre = colonne;
    d->setSelection();
    setSelectionRange();
    return 1;
}

void Tableau::menuContextuel()
{
    const Fl_Menu_Item items[] = {
        {"Copy", 0, contextMenuCopyCB, this, 0, 0, 0, 0, 0},
        {"Paste", 0, contextMenuPasteCB, this, 0, 0, 0, 0, 0},
        {},
    };
    // The chosen item acts on what is being typed, as the menu bars' items do.
    if (!pretPourCommande()) return;
    const Fl_Menu_Item* choix = items->popup(Fl::event_x(), Fl::event_y());
    if (choix != nullptr) choix->do_callback(nullptr);
}

int Tableau::glisser()
{
    if (ligneAncre >= 1 && colonneAncre >= 1) return dragCellules();
    if (ligneAncre == 0 && colonneAncre >= 1) return dragColonnes();
    if (ligneAncre >= 1 && colonneAncre == 0) return dragLignes();
    return Fl_Group::handle(FL_DRAG);
}

int Tableau::dragCellules()
{
    if (defilerHorsGrille()) return 1;
    const int ligne = std::clamp(ligneSouris(Fl::event_y()), 1, nbLigne);
    const int colonne = std::clamp(colonneSouris(Fl::event_x()), 1, nbColonne);
    resetSelection();
    marquerRectangle(ligneAncre, colonneAncre, ligne, colonne);
    setSelectionRange();
    return 1;
}

int Tableau::dragColonnes()
{
    const int colonne = std::clamp(colonneSouris(Fl::event_x()), 1, nbColonne);
    resetSelection();
    for (int c = std::min(colonneAncre, colonne); c <= std::max(colonneAncre, colonne); ++c)
        marquerColonne(c);
    setSelectionRange();
    return 1;
}

int Tableau::dragLignes()
{
    if (defilerHorsGrille()) return 1;
    const int ligne = std::clamp(ligneSouris(Fl::event_y()), 1, nbLigne);
    resetSelection();
    for (int r = std::min(ligneAncre, ligne); r <= std::max(ligneAncre, ligne); ++r)
        marquerLigne(r);
    setSelectionRange();
    return 1;
}

// Scrolls by as far as the mouse is beyond the grid's bottom or top edge;
// 1 when it did, the selection then staying as it was.
int Tableau::defilerHorsGrille()
{
    const int ey = Fl::event_y();
    if (ey > y() + h()) {
        // Never below the first position: rows that all fit must not slide down.
        const int p = std::min(positionScroll + ey - (y() + h()), scrollTotal);
        defilerA(std::max(p, scrollPremier));
        return 1;
    }
    if (ey < y()) {
        defilerA(std::max(positionScroll + ey - y(), scrollPremier));
        return 1;
    }
    return 0;
}

// Moves the rows and the scrollbar's slider together.
void Tableau::defilerA(int position)
{
    vScrollbar->value(position, scrollFenetre, scrollPremier, scrollTotal);
    vScrollbar->redraw();
    scrollVertical(position);
}

// ------------------------------------------------------ selection

void Tableau::resetSelection()
{
    for (std::vector<Cellule*>& colonne : index)
        for (Cellule* d : colonne)
            if (d->isSelected()) d->resetSelection();
}

void Tableau::resetSelectionRange()
{
    libererListe(selection);
}

void Tableau::setSelectionRange()
{
    resetSelectionRange();
    NoeudCellule* dernier = nullptr;
    for (int c = 1; c <= nbColonne; ++c) {
        for (int r = 1; r <= nbLigne; ++r) {
            Cellule* d = trouverCellule(r, c);
            if (!d->isSelected()) continue;
            if (dernier == nullptr) {
                selLigneDebut = r;
                selColonneDebut = c;
            }
            dernier = ajouterApres(selection, dernier, r, c, d);
            selLigneFin = r;
            selColonneFin = c;
        }
    }
}

void Tableau::setColonneSelection(int colonne)
{
    marquerColonne(colonne);
    setSelectionRange();
}

void Tableau::setLigneSelection(int ligne)
{
    marquerLigne(ligne);
    setSelectionRange();
}

void Tableau::marquerColonne(int colonne)
{
    marquerRectangle(1, colonne, nbLigne, colonne);
}

void Tableau::marquerLigne(int ligne)
{
    marquerRectangle(ligne, 1, ligne, nbColonne);
}

// Flags every data cell between two corners, in whichever order they come.
void Tableau::marquerRectangle(int ligne1, int colonne1, int ligne2, int colonne2)
{
    for (int c = std::min(colonne1, colonne2); c <= std::max(colonne1, colonne2); ++c) {
        for (int r = std::min(ligne1, ligne2); r <= std::max(ligne1, ligne2); ++r) {
            Cellule* d = trouverCellule(r, c);
            if (d != nullptr) d->setSelection();
        }
    }
}

// ------------------------------------------------------ keys

// Keys that take the typing elsewhere: what was typed is committed first,
// and a refused text keeps the cell.
static bool toucheQuiDeplace(int touche)
{
    switch (touche) {
    case FL_Left: case FL_Right: case FL_Up: case FL_Down:
    case FL_Enter: case FL_KP_Enter: case FL_Tab:
        return true;
    default:
        return false;
    }
}

int Tableau::toucheClavier()
{
    if (Fl::event_ctrl() && toucheControle()) return 1;
    const int touche = Fl::event_key();
    if (toucheQuiDeplace(touche) && !validerSaisie()) return 1;
    switch (touche) {
    case FL_Left:
        if (colonneCourante > 1) entrerSiEditable(ligneCourante, colonneCourante - 1);
        return 1;
    case FL_Right:
        if (colonneCourante < nbColonne) entrerSiEditable(ligneCourante, colonneCourante + 1);
        return 1;
    case FL_Up:
        monter(colonneCourante);
        return 1;
    case FL_Down:
        descendre(colonneCourante);
        return 1;
    case FL_Enter:
    case FL_KP_Enter:
        entree(Fl::event_shift() != 0);
        return 1;
    case FL_Tab:
        tabulation(Fl::event_shift() != 0);
        return 1;
    case FL_F + 2:
        editerCouranteEnPlace();
        return 1;
    case FL_Delete:
        effacerSelection();
        return 1;
    default:
        // The window's own shortcuts (File, Save and Read) belong to the
        // window the grid is in, wherever the mouse is.
        if (Fl::event_ctrl() && window() != nullptr && window()->handle(FL_SHORTCUT)) return 1;
        return Fl_Group::handle(FL_KEYDOWN);
    }
}

// The Edition shortcuts, whether or not a cell is being typed into; 1 when
// the key was one of them. Each is a command: what is typed is committed first.
int Tableau::toucheControle()
{
    const int touche = Fl::event_key();
    if (touche <= 0 || touche > 127 || std::strchr("cxvazy", touche) == nullptr) return 0;
    if (!pretPourCommande()) return 1;
    switch (touche) {
    case 'c':
        copier();
        break;
    case 'x':
        couper();
        break;
    case 'v':
        Fl::paste(*this, 1);
        break;
    case 'a':
        toutSelectionner();
        break;
    case 'z':
        if (Fl::event_shift()) refaire();
        else annuler();
        break;
    default:
        refaire();
        break;
    }
    return 1;
}

// Enter and Shift+Enter: the cell below or above; where there is none, the
// entry (committed already) stays, and the next character typed replaces it.
void Tableau::entree(bool versLeHaut)
{
    const bool bouge = versLeHaut ? monter(colonneCourante) : descendre(colonneCourante);
    Cellule* c = dynamic_cast<Cellule*>(Fl::focus());
    if (!bouge && c != nullptr && c->parent() == this) c->terminerSaisie();
}

// Tab and Shift+Tab: the next or previous editable cell of the row, else the
// first or last editable cell of the next or previous row.
void Tableau::tabulation(bool arriere)
{
    const int pas = arriere ? -1 : 1;
    const int colonne = colonneEditable(colonneCourante + pas, pas);
    if (colonne != 0) {
        devenirCourante(ligneCourante, colonne);
        return;
    }
    const int bout = colonneEditable(arriere ? nbColonne : 1, pas);
    const bool bouge = bout != 0 && (arriere ? monter(bout) : descendre(bout));
    if (!bouge) {
        if (Cellule* c = celluleEditee()) c->terminerSaisie();
    }
}

// The first editable column of the current row from `depuis`, going by
// `pas`; 0 when there is none. Columns are editable or not as a whole.
int Tableau::colonneEditable(int depuis, int pas)
{
    for (int c = depuis; c >= 1 && c <= nbColonne; c += pas) {
        Cellule* d = trouverCellule(ligneCourante, c);
        if (d != nullptr && d->isEditable()) return c;
    }
    return 0;
}

void Tableau::editerCouranteEnPlace()
{
    Cellule* d = trouverCellule(ligneCourante, colonneCourante);
    if (d == nullptr || !d->isEditable()) return;
    if (Fl::focus() != d) d->take_focus();
    d->editerEnPlace();
}

// The data cell of this grid that has the focus and holds a text typed over
// its number (or refused), if any.
Cellule* Tableau::celluleEditee()
{
    Cellule* c = dynamic_cast<Cellule*>(Fl::focus());
    const bool tapee = c != nullptr && c->parent() == this && c->edition && c->saisieEnCours();
    return tapee ? c : nullptr;
}

Cellule* Tableau::premiereRefusee()
{
    for (std::vector<Cellule*>& colonne : index)
        for (Cellule* d : colonne)
            if (d->refusee()) return d;
    return nullptr;
}

void Tableau::toutSelectionner()
{
    resetSelection();
    marquerRectangle(1, 1, nbLigne, nbColonne);
    setSelectionRange();
}

// ------------------------------------------------------ the change path

bool Tableau::appliquer(std::vector<ChangementCellule> changement,
                        std::function<void(bool annulee)> accompagner)
{
    // A change starts from what the cells hold now.
    for (ChangementCellule& c : changement) c.avant = nombreDe(c.ligne, c.colonne);
    changement.erase(std::remove_if(changement.begin(), changement.end(),
                                    [](const ChangementCellule& c) {
                                        return memesValeurs(c.avant, c.apres);
                                    }),
                     changement.end());
    if (changement.empty()) return false;
    ecrire(changement, false);
    historique.ajouter({changement, accompagner});
    if (accompagner) accompagner(false);
    historiqueChange();
    do_callback();
    return true;
}

void Tableau::appliquerEtat(std::function<void(bool annulee)> accompagner)
{
    if (!accompagner) return;
    historique.ajouter({{}, accompagner});
    accompagner(false);
    historiqueChange();
}

// Writes a change's numbers: those after it, or (taken back) those before,
// last cell first.
void Tableau::ecrire(const std::vector<ChangementCellule>& changement, bool annulee)
{
    for (std::size_t k = 0; k < changement.size(); ++k) {
        const ChangementCellule& c = annulee ? changement[changement.size() - 1 - k] : changement[k];
        Cellule* d = trouverCellule(c.ligne, c.colonne);
        if (d == nullptr) continue;
        const std::optional<double>& v = annulee ? c.avant : c.apres;
        if (v) d->setValeur(*v);
        else d->effacerValeur();
    }
}

// Undo and Redo: the step's cells, its companion and the owner's notice, as
// when it was made; the history only moves.
void Tableau::rejouer(const EtapeHistorique* etape, bool annulee)
{
    if (etape == nullptr) return;
    const std::function<void(bool)> accompagner = etape->prevenir;
    ecrire(etape->changements, annulee);
    if (accompagner) accompagner(annulee);
    historiqueChange();
    do_callback();
}

bool Tableau::validerCellule(Cellule* c)
{
    if (!c->saisieEnCours()) return true;
    const std::string nu = sansEspacesAutour(c->getTexte());
    std::optional<double> v;
    if (!nu.empty()) {
        v = lireNombre(nu);
        if (!v) {
            c->refuser(raisonNonNombre(nu));
            return false;
        }
    }
    c->accepter();
    appliquer({{c->ligne(), c->colonne(), std::nullopt, v}});
    return true;
}

bool Tableau::validerSaisie()
{
    Cellule* c = celluleEditee();
    return c == nullptr || validerCellule(c);
}

bool Tableau::pretPourCommande()
{
    Cellule* refusee = validerSaisie() ? premiereRefusee() : celluleEditee();
    if (refusee == nullptr) return true;
    if (Fl::focus() != refusee) devenirCourante(refusee->ligne(), refusee->colonne());
    alerte(raisonNonNombre(refusee->getTexte()).c_str());
    // The alert took the focus: the cell gets it back, for Escape or a correction.
    if (Fl::focus() != refusee) refusee->take_focus();
    return false;
}

void Tableau::effacerSelection()
{
    // What is typed over a selected cell goes with its number; elsewhere it
    // is committed first.
    Cellule* tapee = celluleEditee();
    if (tapee != nullptr && tapee->isSelected()) tapee->accepter();
    else if (!validerSaisie()) return;
    std::vector<ChangementCellule> changement;
    for (int c = 1; c <= nbColonne; ++c) {
        for (int r = 1; r <= nbLigne; ++r) {
            Cellule* d = trouverCellule(r, c);
            if (d->isSelected() && d->isEditable()) changement.push_back({r, c, std::nullopt, std::nullopt});
        }
    }
    appliquer(std::move(changement));
}

void Tableau::couper()
{
    copier();
    effacerSelection();
}

void Tableau::annuler()
{
    if (validerSaisie()) rejouer(historique.annuler(), true);
}

void Tableau::refaire()
{
    if (validerSaisie()) rejouer(historique.refaire(), false);
}

bool Tableau::peutAnnuler() { return historique.peutAnnuler(); }
bool Tableau::peutRefaire() { return historique.peutRefaire(); }

void Tableau::viderHistorique()
{
    historique.vider();
    historiqueChange();
}

void Tableau::callbackHistorique(Fl_Callback* cb, void* data)
{
    historiqueCb = cb;
    historiqueDonnees = data;
}

void Tableau::historiqueChange()
{
    if (historiqueCb != nullptr) historiqueCb(this, historiqueDonnees);
}

// The cell becomes current, takes the focus and is the whole selection.
void Tableau::devenirCourante(int ligne, int colonne)
{
    Cellule* d = trouverCellule(ligne, colonne);
    if (d == nullptr) return;
    ligneCourante = ligne;
    colonneCourante = colonne;
    d->take_focus();
    resetSelection();
    d->setSelection();
    setSelectionRange();
}

// Sideways moves stop at a read-only column, such as the computed errors.
void Tableau::entrerSiEditable(int ligne, int colonne)
{
    Cellule* d = trouverCellule(ligne, colonne);
    if (d != nullptr && d->isEditable()) devenirCourante(ligne, colonne);
}

// Moves to the row above, in that column; false where there is none.
bool Tableau::monter(int colonne)
{
    if (ligneCourante <= 1) return false;
    devenirCourante(ligneCourante - 1, colonne);
    const int pas = hauteurCellule + 1;
    if ((ligneCourante - 1) * pas - positionScroll < y()) {
        // A row height per step, or more when the row would still be hidden
        // behind the titles: rows are one pixel further apart than a step.
        const int p = std::min(positionScroll - hauteurCellule, (ligneCourante - 1) * pas);
        defilerA(std::max(p, scrollPremier));
    }
    return true;
}

// Moves to the row below, in that column, adding it below the last row up to
// the row limit, which the user hears of once; false where it cannot.
bool Tableau::descendre(int colonne)
{
    if (ligneCourante >= nbLigne) {
        if (nbLigne >= nbLigneMax) {
            if (!limiteSignalee) {
                limiteSignalee = true;
                alerte(("The grid holds at most " + std::to_string(nbLigneMax) +
                        " rows, as many as a file can record.").c_str());
            }
            return false;
        }
        addLigne(1);
    }
    devenirCourante(ligneCourante + 1, colonne);
    const int pas = hauteurCellule + 1;
    if ((ligneCourante + 1) * pas - positionScroll > h()) {
        // As going up: at least a row height, enough to show the whole row.
        const int p = std::max(positionScroll + hauteurCellule,
                               ligneCourante * pas + hauteurCellule - h());
        defilerA(std::min(p, scrollTotal));
    }
    return true;
}

// ------------------------------------------------------ clipboard

void Tableau::copier()
{
    const std::string texte = texteSelection();
    if (texte.empty()) return;
    copieDuTableau = texte;
    copierPressePapiers(texte);
}

// The range's cells as lines ended by a line feed, fields separated by tabs,
// each number with every digit it needs to read back the same; empty when
// the range names no data cell yet.
std::string Tableau::texteSelection()
{
    std::string texte;
    if (selLigneDebut < 1 || selColonneDebut < 1) return texte;
    for (int r = selLigneDebut; r <= selLigneFin; ++r) {
        for (int c = selColonneDebut; c <= selColonneFin; ++c) {
            const double* v = getValeur(r, c);
            if (v != nullptr) texte += texteExact(*v);
            texte += c < selColonneFin ? '\t' : '\n';
        }
    }
    return texte;
}

namespace {

using LignesCollees = std::vector<std::vector<std::string>>;

// The pasted text as lines of fields: a tab between fields, a line feed
// after each line, the last one perhaps without.
LignesCollees decouper(const char* texte, int longueur)
{
    LignesCollees lignes;
    std::vector<std::string> ligne;
    std::string champ;
    for (int k = 0; k < longueur; ++k) {
        const char ch = texte[k];
        if (ch != '\t' && ch != '\n') {
            champ += ch;
            continue;
        }
        ligne.push_back(std::move(champ));
        champ.clear();
        if (ch == '\n') {
            lignes.push_back(std::move(ligne));
            ligne.clear();
        }
    }
    // An unended last line: a final tab ends its last field, adding none.
    if (!champ.empty()) ligne.push_back(std::move(champ));
    if (!ligne.empty()) lignes.push_back(std::move(ligne));
    return lignes;
}

// A spreadsheet's title row: some text, and no field a number.
bool ligneDeTitres(const std::vector<std::string>& ligne)
{
    bool texte = false;
    for (const std::string& champ : ligne) {
        const std::string nu = sansEspacesAutour(champ);
        if (nu.empty()) continue;
        if (lireNombre(nu)) return false;
        texte = true;
    }
    return texte;
}

// What a paste did that the user should hear of: lines it had no room for,
// fields outside the columns that take values, and fields that were not numbers
// (the first of them, and where it went).
struct BilanCollage {
    int lignesPerdues = 0;
    int champsPerdus = 0;
    int nonNombres = 0;
    std::string premierNonNombre;
    int lignePremier = 0;
    int colonnePremier = 0;
};

void signalerCollage(const BilanCollage& b)
{
    std::string message;
    if (b.lignesPerdues > 0)
        message += std::to_string(b.lignesPerdues) + " lines beyond row " + std::to_string(nbLigneMax) +
                   " were not pasted.";
    if (b.champsPerdus > 0)
        message += std::string(message.empty() ? "" : "\n") + std::to_string(b.champsPerdus) +
                   " pasted fields fell outside the columns that take values and were left out.";
    if (b.nonNombres > 0)
        message += std::string(message.empty() ? "" : "\n") + std::to_string(b.nonNombres) +
                   " pasted fields were not numbers and were left empty (the first: \"" +
                   sansEspacesAutour(b.premierNonNombre) + "\" in row " + std::to_string(b.lignePremier) +
                   ", column " + std::to_string(b.colonnePremier) + ").";
    if (!message.empty()) alerte(message.c_str());
}

// The most fields a line of the block holds.
std::size_t largeurDuBloc(const LignesCollees& lignes)
{
    std::size_t largeur = 0;
    for (const std::vector<std::string>& champs : lignes) largeur = std::max(largeur, champs.size());
    return largeur;
}

// Lines of a concentration and two readings or more, every field a number.
bool blocDeRepliques(const LignesCollees& lignes)
{
    if (lignes.empty()) return false;
    for (const std::vector<std::string>& champs : lignes) {
        if (champs.size() < 3) return false;
        for (const std::string& champ : champs)
            if (!lireNombre(sansEspacesAutour(champ))) return false;
    }
    return true;
}

// Each line (x, y1, y2 …) as the lines (x, y1), (x, y2) …
LignesCollees uneLigneParLecture(const LignesCollees& lignes)
{
    LignesCollees rangees;
    for (const std::vector<std::string>& champs : lignes)
        for (std::size_t j = 1; j < champs.size(); ++j) rangees.push_back({champs[0], champs[j]});
    return rangees;
}

} // namespace

// Where a pasted line's fields go, from `colonne` rightwards: into the
// editable columns one after another, or, for lines as wide as the grid's
// columns (a block copied from such a grid, computed columns included), into
// the columns where they stand; the computed columns then take none.
std::vector<int> Tableau::colonnesDuCollage(int colonne, std::size_t largeur)
{
    std::vector<int> editables, toutes;
    for (int c = std::max(colonne, 1); c <= nbColonne; ++c) {
        toutes.push_back(c);
        if (trouverCellule(1, c)->isEditable()) editables.push_back(c);
    }
    return largeur > editables.size() ? toutes : editables;
}

// Writes the text from the current cell rightwards and downwards as one
// change, a field per column that takes values, the title row of a block of
// lines left out; a block of replicates in a grid that takes them, a row per
// reading once the user agrees. Lines below the last row grow the grid, up to
// its row limit. Once written, the user hears of what was left out and of
// fields that were not numbers.
void Tableau::coller(const char* texte, int longueur)
{
    if (texte == nullptr) return;
    LignesCollees lignes = decouper(texte, longueur);
    if (lignes.size() > 1 && ligneDeTitres(lignes.front())) lignes.erase(lignes.begin());
    if (!collerRepliques(lignes, std::string(texte, static_cast<std::size_t>(std::max(longueur, 0)))))
        return;
    const std::vector<int> colonnes = colonnesDuCollage(colonneCourante, largeurDuBloc(lignes));
    BilanCollage bilan;
    std::vector<ChangementCellule> changement;
    int ligne = ligneCourante;
    for (const std::vector<std::string>& champs : lignes) {
        if (ligne > nbLigneMax) {
            ++bilan.lignesPerdues;
            continue;
        }
        for (std::size_t j = 0; j < champs.size(); ++j) {
            const std::string nu = sansEspacesAutour(champs[j]);
            if (j >= colonnes.size() || !trouverCellule(1, colonnes[j])->isEditable()) {
                if (!nu.empty()) ++bilan.champsPerdus;
                continue;
            }
            const std::optional<double> v = nu.empty() ? std::nullopt : lireNombre(nu);
            if (!nu.empty() && !v && bilan.nonNombres++ == 0) {
                bilan.premierNonNombre = nu;
                bilan.lignePremier = ligne;
                bilan.colonnePremier = colonnes[j];
            }
            changement.push_back({ligne, colonnes[j], std::nullopt, v});
        }
        ++ligne;
    }
    const int derniere = std::min(ligne - 1, nbLigneMax);
    if (derniere > nbLigne) {
        addLigne(derniere - nbLigne);
        redraw();
    }
    appliquer(std::move(changement));
    signalerCollage(bilan);
}

void Tableau::bloquerCollage(bool bloque)
{
    collageBloque = bloque;
}

void Tableau::accepterRepliques(bool oui)
{
    repliques = oui;
}

// A block of replicates, asked about once, becomes a row per reading; false
// when the user cancels the paste.
bool Tableau::collerRepliques(LignesCollees& lignes, const std::string& texte)
{
    if (!repliques || colonneCourante != 1 || texte == copieDuTableau || !blocDeRepliques(lignes))
        return true;
    const std::string question = "The pasted lines hold " + std::to_string(largeurDuBloc(lignes) - 1) +
                                 " readings per concentration. Add a row for each reading?";
    if (!confirmer(question, "Add rows")) return false;
    lignes = uneLigneParLecture(lignes);
    return true;
}

void contextMenuCopyCB(Fl_Widget*, void* data)
{
    static_cast<Tableau*>(data)->copier();
}

void contextMenuPasteCB(Fl_Widget*, void* data)
{
    // 1: the system clipboard, not the mouse's selection.
    Fl::paste(*static_cast<Tableau*>(data), 1);
}

// ------------------------------------------------------ menus

namespace {

void activerArticle(Fl_Menu_Bar* barre, const char* chemin, bool actif)
{
    const int i = barre->find_index(chemin);
    if (i < 0) return;
    const int mode = barre->mode(i);
    barre->mode(i, actif ? mode & ~FL_MENU_INACTIVE : mode | FL_MENU_INACTIVE);
}

void historiqueMenuCb(Fl_Widget* w, void* barre)
{
    Tableau* t = static_cast<Tableau*>(w);
    activerArticle(static_cast<Fl_Menu_Bar*>(barre), "Edition/Undo", t->peutAnnuler());
    activerArticle(static_cast<Fl_Menu_Bar*>(barre), "Edition/Redo", t->peutRefaire());
}

} // namespace

void suivreHistorique(Fl_Menu_Bar* barre, Tableau* t)
{
    t->callbackHistorique(historiqueMenuCb, barre);
    historiqueMenuCb(t, barre);
}

BarreMenu::BarreMenu(int x, int y, int w, int h)
    : Fl_Menu_Bar(x, y, w, h)
{
}

void BarreMenu::commandesSur(Tableau* t)
{
    grille = t;
}

int BarreMenu::handle(int event)
{
    // A press opens the menu, a shortcut runs its item: either is a command.
    const bool commande =
        event == FL_PUSH || (event == FL_SHORTCUT && menu() != nullptr && menu()->test_shortcut());
    if (commande && grille != nullptr && !grille->pretPourCommande()) return 1;
    return Fl_Menu_Bar::handle(event);
}
