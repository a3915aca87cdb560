// The cell and grid widgets: numeric entry under the user's locale, a fixed
// layout of rows and columns with their headers, vertical scrolling,
// selection by mouse and keys, and copy and paste as tab-separated text.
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

char getDecimalSeparateur()
{
    // " 0,5" or " 0.5": the third character is whatever the locale prints.
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%4.1f", 0.5);
    return tampon[2];
}

// ---------------------------------------------------------------- Cellule

Cellule::Cellule(int x, int y, int w, int h, const char* label)
    : Fl_Widget(x, y, w, h, label),
      separateur(getDecimalSeparateur()),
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
      editable(true),
      avertie(false)
{
    set_visible_focus();
}

Cellule::~Cellule()
{
    delete valeur;
}

void Cellule::draw()
{
    fl_font(FL_TIMES, 14);
    std::string montre = texte;
    Fl_Color fond;
    if (entete) {
        fond = couleurFondEntete;
        couleurCourante = couleurTexteEntete;
    } else {
        couleurCourante = estAvertie() ? couleurAvertissement : couleurTexte;
        if (edition) {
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
    fl_draw(texteAffiche.c_str(), x() + 5, y() + 15);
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
            texteFocus = texte;
            valeurFocus = valeur ? std::optional<double>(*valeur) : std::nullopt;
        }
        redraw();
        return 1;
    case FL_UNFOCUS:
        edition = false;
        remplacer = false;
        enPlace = false;
        updateNumerique();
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
        // The first character typed since the focus came replaces the content.
        remplacer = false;
        const std::optional<double> validee = valeurValidee;
        effacerValeur();
        valeurValidee = validee;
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

void Cellule::ajouterCaractere(char c)
{
    // Both the comma and the full stop type the locale's separator.
    if (c == ',' || c == '.') c = separateur;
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

void Cellule::updateNumerique()
{
    // Re-reading the shown text would cut the stored number to six digits
    // and tell the owner of a change that did not happen.
    if (texteInchange()) {
        redraw();
        return;
    }
    engager(texte.empty() ? std::nullopt : std::optional<double>(lireSaisie(texte)));
}

bool Cellule::collerChamp(const std::string& champ)
{
    const std::string nu = sansEspacesAutour(champ);
    // The text the cell shows keeps the exact number behind it.
    const bool montre = nu == texteEngage;
    const std::optional<double> v = montre ? std::nullopt : lireChampColle(nu);
    if (montre || memeValeur(v)) {
        // Nothing changes: an empty cell stays empty, a number stays as stored.
        texte = texteEngage;
        redraw();
    } else {
        engager(v);
    }
    return montre || v || nu.empty();
}

void Cellule::engager(std::optional<double> v)
{
    valeurAvantValidation = valeurValidee;
    if (v) setValeur(*v);
    else effacerValeur();
    redraw();
    do_callback();
}

void Cellule::terminerSaisie()
{
    enPlace = false;
    remplacer = edition;
    updateNumerique();
}

void Cellule::editerEnPlace()
{
    if (entete) return;
    char court[64];
    if (valeur) std::snprintf(court, sizeof court, "%g", *valeur);
    // Every digit shown is the same number: committing it unchanged changes nothing.
    if (valeur && texte == court) texte = texteEngage = texteExact(*valeur);
    enPlace = true;
    remplacer = false;
    positionCurseur = texte.size();
    redraw();
}

int Cellule::annulerSaisie()
{
    if (!saisieEnCours()) return 0;
    const bool change = !memeValeur(valeurFocus);
    valeurAvantValidation = valeurValidee;
    if (valeurFocus) setValeur(*valeurFocus);
    else effacerValeur();
    texte = texteEngage = texteFocus;
    remplacer = true;
    enPlace = false;
    redraw();
    if (change) do_callback();
    return 1;
}

bool Cellule::texteInchange() { return texte == texteEngage; }

bool Cellule::saisieEnCours()
{
    return edition && (texte != texteFocus || !memeValeur(valeurFocus));
}

// A NaN typed and kept is the same number as before.
bool Cellule::memeValeur(const std::optional<double>& v)
{
    if (!v || !valeur) return !v && !valeur;
    return *valeur == *v || (std::isnan(*valeur) && std::isnan(*v));
}

void Cellule::setValeur(double v)
{
    if (valeur == nullptr) valeur = new double;
    *valeur = v;
    valeurValidee = v;
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%g", v);
    texte = tampon;
    texteEngage = texte;
    redraw();
}

void Cellule::effacerValeur()
{
    delete valeur;
    valeur = nullptr;
    valeurValidee.reset();
    texte.clear();
    texteEngage.clear();
}

void Cellule::annoter(const char* note, bool avertissement)
{
    avertissement = avertissement && note;
    const char* actuelle = tooltip();
    const bool memeNote = actuelle == note || (actuelle && note && std::strcmp(actuelle, note) == 0);
    if (memeNote && avertie == avertissement) return;
    avertie = avertissement;
    if (!memeNote) {
        // A tooltip on show points at the text about to be freed: it goes first.
        if (Fl_Tooltip::current() == this) Fl_Tooltip::current(nullptr);
        copy_tooltip(note);
    }
    redraw();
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

// The Down key grows the grid up to this many rows.
constexpr int nbLigneMax = 256;

// A pasted field keeps this many characters at most: the first ones and the
// latest one.
constexpr int longueurChampMax = 81;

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
    for (Cellule* d : index[colonne - 1]) d->effacerValeur();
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
    positionScroll = position;
}

void Tableau::vScrollbarCb(Fl_Scrollbar* barre, void* grille)
{
    Tableau* t = static_cast<Tableau*>(grille);
    const int p = barre->value();
    if (p != t->positionScroll) t->scrollVertical(p);
}

void Tableau::celluleCb(Cellule* cellule, void* grille)
{
    Tableau* t = static_cast<Tableau*>(grille);
    t->noterValidation(cellule);
    t->do_callback();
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
    // Only the box changes: a bigger grid shows more rows, not bigger cells.
    Fl_Widget::resize(x, y, w, h);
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
        if (collageBloque) return 1;
        // The whole paste is one step of the history, whatever it writes.
        etapeOuverte = etapeDeValidation();
        coller(Fl::event_text(), Fl::event_length());
        ajouterEtape(std::move(*etapeOuverte));
        etapeOuverte.reset();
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
    validerCelluleEditee(window());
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

bool Tableau::deleteSelection()
{
    // Read-only cells too: the user cleared them on purpose.
    bool efface = false;
    for (std::vector<Cellule*>& colonne : index) {
        for (Cellule* d : colonne) {
            if (!d->isSelected()) continue;
            efface = efface || d->getValeur() != nullptr || !d->getTexte().empty();
            d->effacerValeur();
            d->redraw();
        }
    }
    return efface;
}

void Tableau::callbackEffacement(Fl_Callback* cb, void* data)
{
    effacementCb = cb;
    effacementDonnees = data;
}

// ------------------------------------------------------ keys

int Tableau::toucheClavier()
{
    if (Fl::event_ctrl() && toucheControle()) return 1;
    switch (Fl::event_key()) {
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
        effacerSelectionAnnulable();
        return 1;
    default:
        // The window's own shortcuts (File, Save and Read) belong to the
        // window the grid is in, wherever the mouse is.
        if (Fl::event_ctrl() && window() != nullptr && window()->handle(FL_SHORTCUT)) return 1;
        return Fl_Group::handle(FL_KEYDOWN);
    }
}

// The Edition shortcuts, whether or not a cell is being typed into; 1 when
// the key was one of them.
int Tableau::toucheControle()
{
    switch (Fl::event_key()) {
    case 'c':
        copier();
        return 1;
    case 'x':
        couper();
        return 1;
    case 'v':
        terminerSaisieEnCours();
        Fl::paste(*this, 1);
        return 1;
    case 'a':
        toutSelectionner();
        return 1;
    case 'z':
        if (Fl::event_shift()) refaire();
        else annuler();
        return 1;
    case 'y':
        refaire();
        return 1;
    default:
        return 0;
    }
}

// Enter and Shift+Enter: the cell below or above; where there is none, the
// entry is committed in place.
void Tableau::entree(bool versLeHaut)
{
    const bool bouge = versLeHaut ? monter(colonneCourante) : descendre(colonneCourante);
    if (!bouge) terminerSaisieEnCours();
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
    if (!bouge) terminerSaisieEnCours();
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

// The data cell of this grid that holds characters typed since it took the
// focus or was last committed (or is edited in place), if any.
Cellule* Tableau::celluleEditee()
{
    Cellule* c = dynamic_cast<Cellule*>(Fl::focus());
    const bool tapee = c != nullptr && c->edition && (!c->remplacer || c->enPlace);
    return tapee && c->parent() == this ? c : nullptr;
}

void Tableau::terminerSaisieEnCours()
{
    if (Cellule* c = celluleEditee()) c->terminerSaisie();
}

void Tableau::effacerSelectionAnnulable()
{
    EtapeHistorique etape;
    etape.prevenir = [this](bool) {
        if (effacementCb != nullptr) effacementCb(this, effacementDonnees);
    };
    for (int c = 1; c <= nbColonne; ++c) {
        for (int r = 1; r <= nbLigne; ++r) {
            Cellule* d = trouverCellule(r, c);
            if (d->isSelected() && d->getValeur() != nullptr)
                etape.changements.push_back({r, c, *d->getValeur(), std::nullopt});
        }
    }
    const bool efface = deleteSelection();
    ajouterEtape(std::move(etape));
    if (efface && effacementCb != nullptr) effacementCb(this, effacementDonnees);
}

void Tableau::couper()
{
    terminerSaisieEnCours();
    copier();
    effacerSelectionAnnulable();
}

void Tableau::toutSelectionner()
{
    resetSelection();
    marquerRectangle(1, 1, nbLigne, nbColonne);
    setSelectionRange();
}

// ------------------------------------------------------ history

void Tableau::annuler()
{
    terminerSaisieEnCours();
    appliquer(historique.annuler(), true);
}

void Tableau::refaire()
{
    terminerSaisieEnCours();
    appliquer(historique.refaire(), false);
}

bool Tableau::peutAnnuler() { return historique.peutAnnuler(); }
bool Tableau::peutRefaire() { return historique.peutRefaire(); }

void Tableau::viderHistorique()
{
    historique.vider();
    if (historiqueCb != nullptr) historiqueCb(this, historiqueDonnees);
}

void Tableau::callbackHistorique(Fl_Callback* cb, void* data)
{
    historiqueCb = cb;
    historiqueDonnees = data;
}

void Tableau::modifierEnUneEtape(const std::function<void()>& modifier,
                                 std::function<void(bool annulee)> prevenir)
{
    const std::vector<std::vector<std::optional<double>>> avant = valeurs();
    modifier();
    const std::vector<std::vector<std::optional<double>>> apres = valeurs();
    EtapeHistorique etape;
    etape.prevenir = std::move(prevenir);
    for (std::size_t c = 0; c < apres.size(); ++c) {
        for (std::size_t r = 0; r < apres[c].size(); ++r) {
            const std::optional<double> ancienne =
                c < avant.size() && r < avant[c].size() ? avant[c][r] : std::nullopt;
            etape.changements.push_back(
                {static_cast<int>(r) + 1, static_cast<int>(c) + 1, ancienne, apres[c][r]});
        }
    }
    ajouterEtape(std::move(etape));
}

// Every data cell's number, column by column.
std::vector<std::vector<std::optional<double>>> Tableau::valeurs()
{
    std::vector<std::vector<std::optional<double>>> v(index.size());
    for (std::size_t c = 0; c < index.size(); ++c) {
        for (Cellule* d : index[c])
            v[c].push_back(d->getValeur() ? std::optional<double>(*d->getValeur()) : std::nullopt);
    }
    return v;
}

// A committed entry: one step of its own, or a field of the paste under way.
void Tableau::noterValidation(Cellule* c)
{
    const std::optional<double> apres =
        c->getValeur() ? std::optional<double>(*c->getValeur()) : std::nullopt;
    const ChangementCellule changement = {c->ligne(), c->colonne(), c->valeurAvantValidation, apres};
    if (etapeOuverte) {
        etapeOuverte->changements.push_back(changement);
        return;
    }
    EtapeHistorique etape = etapeDeValidation();
    etape.changements.push_back(changement);
    ajouterEtape(std::move(etape));
}

// Entries and pastes tell the owner through the grid's callback.
EtapeHistorique Tableau::etapeDeValidation()
{
    EtapeHistorique etape;
    etape.prevenir = [this](bool) { do_callback(); };
    return etape;
}

void Tableau::ajouterEtape(EtapeHistorique etape)
{
    historique.ajouter(std::move(etape));
    if (historiqueCb != nullptr) historiqueCb(this, historiqueDonnees);
}

// Puts the cells back as the step found them (undone, last change first) or
// left them, then tells the owner as the change itself did.
void Tableau::appliquer(const EtapeHistorique* etape, bool annulee)
{
    if (etape == nullptr) return;
    const std::vector<ChangementCellule>& changements = etape->changements;
    for (std::size_t k = 0; k < changements.size(); ++k) {
        const ChangementCellule& c = annulee ? changements[changements.size() - 1 - k] : changements[k];
        Cellule* d = trouverCellule(c.ligne, c.colonne);
        if (d == nullptr) continue;
        const std::optional<double>& v = annulee ? c.avant : c.apres;
        if (v) {
            d->setValeur(*v);
        } else {
            d->effacerValeur();
            d->redraw();
        }
    }
    const std::function<void(bool)> prevenir = etape->prevenir;
    if (historiqueCb != nullptr) historiqueCb(this, historiqueDonnees);
    if (prevenir) prevenir(annulee);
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
// the row limit; false where it cannot.
bool Tableau::descendre(int colonne)
{
    if (ligneCourante >= nbLigne) {
        if (nbLigne >= nbLigneMax) return false;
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
    if (!texte.empty()) copierPressePapiers(texte);
}

// The range's cells as lines ended by a line feed, fields separated by tabs;
// empty when the range names no data cell yet.
std::string Tableau::texteSelection()
{
    std::string texte;
    if (selLigneDebut < 1 || selColonneDebut < 1) return texte;
    for (int r = selLigneDebut; r <= selLigneFin; ++r) {
        for (int c = selColonneDebut; c <= selColonneFin; ++c) {
            const std::string* champ = getTexte(r, c);
            if (champ != nullptr) texte += *champ;
            texte += c < selColonneFin ? '\t' : '\n';
        }
    }
    return texte;
}

namespace {

// What a paste did that the user should hear of: lines it had no room for,
// and fields that were not numbers (the first of them, and where it went).
struct BilanCollage {
    int lignesPerdues = 0;
    int nonNombres = 0;
    std::string premierNonNombre;
    int lignePremier = 0;
    int colonnePremier = 0;
};

void signalerCollage(const BilanCollage& b)
{
    if (b.lignesPerdues > 0) {
        alerte((std::to_string(b.lignesPerdues) + " lines beyond row " + std::to_string(nbLigneMax)
                + " were not pasted.").c_str());
    }
    if (b.nonNombres > 0) {
        alerte((std::to_string(b.nonNombres)
                + " pasted fields were not numbers and were left empty (the first: \""
                + sansEspacesAutour(b.premierNonNombre) + "\" in row " + std::to_string(b.lignePremier)
                + ", column " + std::to_string(b.colonnePremier) + ").").c_str());
    }
}

} // namespace

// Writes the text from the current cell rightwards and downwards, a field per
// cell. Lines below the last row grow the grid, up to its row limit; fields
// beyond the last column are dropped. Once every field is written, the user
// hears of lines left over and of fields that were not numbers.
void Tableau::coller(const char* texte, int longueur)
{
    if (texte == nullptr) return;
    const int colonneDepart = colonneCourante;
    int ligne = ligneCourante, colonne = colonneDepart;
    BilanCollage bilan;
    std::string champ;
    bool ligneEntamee = false;
    // Writes the field where it belongs, keeping the first that was not a number.
    auto ecrire = [&]() {
        if (ecrireChamp(ligne, colonne, champ) && bilan.nonNombres++ == 0) {
            bilan.premierNonNombre = champ;
            bilan.lignePremier = ligne;
            bilan.colonnePremier = colonne;
        }
    };
    for (int k = 0; k < longueur; ++k) {
        const char ch = texte[k];
        ligneEntamee = ch != '\n';
        if (ch != '\t' && ch != '\n') {
            if (static_cast<int>(champ.size()) < longueurChampMax) champ += ch;
            else champ.back() = ch;
            continue;
        }
        ecrire();
        champ.clear();
        if (ch == '\t') {
            if (colonne <= nbColonne) ++colonne;
        } else {
            if (ligne > nbLigneMax) ++bilan.lignesPerdues;
            ++ligne;
            colonne = colonneDepart;
        }
    }
    // A single number copied from a text editor ends with neither separator.
    if (!champ.empty()) ecrire();
    if (ligneEntamee && ligne > nbLigneMax) ++bilan.lignesPerdues;
    signalerCollage(bilan);
}

// The commit fires the grid's callback: the owner reacts once per field that
// changes its cell. True when the field was written and was not a number.
bool Tableau::ecrireChamp(int ligne, int colonne, const std::string& champ)
{
    if (ligne > nbLigneMax || colonne > nbColonne) return false;
    if (ligne > nbLigne) {
        addLigne(ligne - nbLigne);
        redraw();
    }
    Cellule* d = trouverCellule(ligne, colonne);
    return d != nullptr && !d->collerChamp(champ);
}

void Tableau::bloquerCollage(bool bloque)
{
    collageBloque = bloque;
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

void validerCelluleEditee(Fl_Window* fenetre)
{
    Cellule* c = dynamic_cast<Cellule*>(Fl::focus());
    if (c != nullptr && c->edition && c->window() == fenetre) c->terminerSaisie();
}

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

BarreMenu::BarreMenu(int x, int y, int w, int h, const char* label)
    : Fl_Menu_Bar(x, y, w, h, label)
{
}

int BarreMenu::handle(int event)
{
    // A press opens the menu; the item chosen runs once it closes.
    if (event == FL_PUSH) validerCelluleEditee(window());
    return Fl_Menu_Bar::handle(event);
}
