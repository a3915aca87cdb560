// The cell and grid widgets: numeric entry under the user's locale, a fixed
// layout of rows and columns with their headers, and vertical scrolling.
#include "tableau.h"

#include <FL/fl_draw.H>

#include <cstdio>
#include <cstdlib>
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

void Cellule::draw()
{
    fl_font(FL_TIMES, 14);
    std::string montre = texte;
    Fl_Color fond;
    if (entete) {
        fond = couleurFondEntete;
        couleurCourante = couleurTexteEntete;
    } else {
        couleurCourante = couleurTexte;
        if (edition) {
            montre += curseur;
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
        edition = true;
        remplacer = true;
        redraw();
        return 1;
    case FL_UNFOCUS:
        edition = false;
        remplacer = false;
        updateNumerique();
        redraw();
        return 1;
    case FL_KEYDOWN:
        return traiterKeyEvent();
    default:
        return Fl_Widget::handle(event);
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

    switch (touche) {
    case FL_BackSpace:
        backSpace();
        return 1;
    case FL_Enter:
    case FL_KP_Enter:
        updateNumerique();
        return 1;
    case FL_Tab:
    case FL_Pause:
    case FL_Scroll_Lock:
    case FL_Escape:
    case FL_Home:
    case FL_Left:
    case FL_Up:
    case FL_Right:
    case FL_Down:
    case FL_Page_Up:
    case FL_Page_Down:
    case FL_End:
    case FL_Print:
    case FL_Insert:
    case FL_Menu:
    case FL_Num_Lock:
    case FL_KP:
    case FL_KP_Last:
    case FL_Shift_L:
    case FL_Shift_R:
    case FL_Control_L:
    case FL_Control_R:
    case FL_Caps_Lock:
    case FL_Meta_L:
    case FL_Meta_R:
    case FL_Alt_L:
    case FL_Alt_R:
    case FL_Delete:
        return 0;
    default:
        break;
    }
    if (sansTexte) return 0;   // function keys and other silent keys

    if (remplacer) {
        // The first character typed since the focus came replaces the content.
        remplacer = false;
        effacerValeur();
    }
    ajouterCaractere(c);
    return 1;
}

void Cellule::ajouterCaractere(char c)
{
    // Both the comma and the full stop type the locale's separator.
    if (c == ',' || c == '.') c = separateur;
    texte += c;
    redraw();
}

void Cellule::backSpace()
{
    if (!texte.empty()) texte.pop_back();
    redraw();
}

void Cellule::updateNumerique()
{
    if (texte.empty()) {
        delete valeur;
        valeur = nullptr;
    } else {
        // strtod follows the locale, and ignores whatever trails the number.
        setValeur(std::strtod(texte.c_str(), nullptr));
    }
    redraw();
    do_callback();
}

void Cellule::setValeur(double v)
{
    if (valeur == nullptr) valeur = new double;
    *valeur = v;
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%g", v);
    texte = tampon;
    redraw();
}

void Cellule::effacerValeur()
{
    delete valeur;
    valeur = nullptr;
    texte.clear();
}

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

// Appends a node at the end of a list known by its head.
void ajouterNoeud(NoeudCellule*& tete, int ligne, int colonne, Cellule* cellule)
{
    NoeudCellule* n = new NoeudCellule{ligne, colonne, cellule, nullptr, nullptr};
    if (tete == nullptr) {
        tete = n;
        return;
    }
    NoeudCellule* dernier = tete;
    while (dernier->suivant != nullptr) dernier = dernier->suivant;
    dernier->suivant = n;
    n->precedent = dernier;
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
      selColonneFin(0)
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

void Tableau::celluleCb(Cellule*, void* grille)
{
    static_cast<Tableau*>(grille)->do_callback();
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

int Tableau::handle(int event)
{
    return Fl_Group::handle(event);
}
