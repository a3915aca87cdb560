// The grid: layout, growth, value access, its callback, scrolling, drawing,
// resizing and lookups by place.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "tableau.h"

#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The standards window's grid place: (2, 32, 402, 496) in a 410 x 540 window
// that resizes it from its top-left corner. The window goes first on
// destruction, while the counter lives.
struct Grille {
    Grille()
    {
        fenetre.reset(new Fl_Double_Window(410, 540));
        tableau = new Tableau(2, 32, 402, 496);
        tableau->callback(compter, this);
        fenetre->end();
        fenetre->resizable(tableau);
    }
    static void compter(Fl_Widget* w, void* g)
    {
        Grille* s = static_cast<Grille*>(g);
        ++s->appels;
        s->emetteur = w;
    }
    Cellule* cellule(int r, int c) { return tableau->trouverCellule(r, c); }

    int appels = 0;
    Fl_Widget* emetteur = nullptr;
    std::unique_ptr<Fl_Double_Window> fenetre;
    Tableau* tableau = nullptr;
};

struct Boite {
    int x, y, w, h;
};

void attendreBoite(Fl_Widget* w, Boite b)
{
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x(), b.x);
    EXPECT_EQ(w->y(), b.y);
    EXPECT_EQ(w->w(), b.w);
    EXPECT_EQ(w->h(), b.h);
}

// Walks a node list both ways and gives its (row, column) pairs in order;
// every node must name its own cell's place.
std::vector<std::pair<int, int>> parcourir(NoeudCellule* tete)
{
    std::vector<std::pair<int, int>> places;
    NoeudCellule* precedent = nullptr;
    for (NoeudCellule* n = tete; n != nullptr; n = n->suivant) {
        EXPECT_EQ(n->precedent, precedent);
        EXPECT_EQ(n->cellule->ligne(), n->ligne);
        EXPECT_EQ(n->cellule->colonne(), n->colonne);
        places.emplace_back(n->ligne, n->colonne);
        precedent = n;
    }
    return places;
}

using Ensemble = std::set<std::pair<int, int>>;

// Every place of a full block of data cells.
Ensemble bloc(int lignes, int colonnes)
{
    Ensemble s;
    for (int c = 1; c <= colonnes; ++c)
        for (int r = 1; r <= lignes; ++r) s.insert({r, c});
    return s;
}

const unsigned BLANC = 0xFFFFFF, BLEU = 0x0000FF, MAGENTA = 0xFF00FF;

} // namespace

TEST(Tableau, DispositionInitiale)
{
    Grille g;
    Tableau* t = g.tableau;
    EXPECT_EQ(t->getNbLigne(), 10);
    EXPECT_EQ(t->getNbColonne(), 2);
    ASSERT_EQ(t->children(), 1 + 2 + 10 + 20);
    EXPECT_EQ(t->child(0), t->vScrollbar);
    attendreBoite(t->vScrollbar, {386, 32, 18, 496});

    const char* titres[] = {"Concentration", "Read value "};
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        Cellule* e = t->trouverEnfant(0, c);
        attendreBoite(e, {53 + (c - 1) * 109, 32, 108, 30});
        EXPECT_TRUE(e->entete && e->enteteColonne);
        EXPECT_EQ(e->getTexte(), titres[c - 1]);
        EXPECT_EQ(t->child(c), e);
    }
    for (int r = 1; r <= 10; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        Cellule* e = t->trouverEnfant(r, 0);
        attendreBoite(e, {2, 32 + 31 * r, 50, 30});
        EXPECT_TRUE(e->entete && e->enteteLigne);
        EXPECT_EQ(e->getTexte(), std::to_string(r));
        EXPECT_EQ(t->child(2 + r), e);
    }
    // Data cells follow, column by column: the order of Tab.
    for (int c = 1; c <= 2; ++c) {
        for (int r = 1; r <= 10; ++r) {
            SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
            Cellule* d = g.cellule(r, c);
            attendreBoite(d, {52 + (c - 1) * 109, 32 + 31 * r, 108, 30});
            EXPECT_FALSE(d->entete);
            EXPECT_TRUE(d->isEditable());
            EXPECT_EQ(d->getValeur(), nullptr);
            EXPECT_EQ(d->getTexte(), "");
            EXPECT_EQ(t->trouverEnfant(r, c), d);
            EXPECT_EQ(t->child(12 + (c - 1) * 10 + r), d);
        }
    }
    EXPECT_EQ(t->trouverEnfant(0, 0), nullptr);
    EXPECT_EQ(t->trouverEnfant(11, 1), nullptr);
    EXPECT_EQ(t->trouverEnfant(1, 3), nullptr);

    auto cellules = parcourir(t->cellules);
    EXPECT_EQ(cellules.size(), 20u);
    EXPECT_EQ(cellules.front(), std::make_pair(1, 1));
    EXPECT_EQ(cellules[10], std::make_pair(1, 2));
    EXPECT_EQ(parcourir(t->entetesLignes).size(), 10u);
    EXPECT_EQ(parcourir(t->entetesColonnes).size(), 2u);
    EXPECT_EQ(t->selection, nullptr);
}

// New rows: numbered on, placed below the last one even while scrolled, and
// editable like the row above them column by column.
TEST(Tableau, AjoutDeLignes)
{
    Grille g;
    Tableau* t = g.tableau;
    t->setEditable(2, false);
    t->addLigne(5);
    EXPECT_EQ(t->getNbLigne(), 15);
    EXPECT_EQ(t->scrollTotal, 30);
    for (int r = 1; r <= 15; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        Cellule* e = t->trouverEnfant(r, 0);
        attendreBoite(e, {2, 32 + 31 * r, 50, 30});
        EXPECT_EQ(e->getTexte(), std::to_string(r));
        attendreBoite(g.cellule(r, 1), {52, 32 + 31 * r, 108, 30});
        attendreBoite(g.cellule(r, 2), {161, 32 + 31 * r, 108, 30});
        EXPECT_TRUE(g.cellule(r, 1)->isEditable());
        EXPECT_FALSE(g.cellule(r, 2)->isEditable());
    }
    EXPECT_EQ(t->children(), 1 + 2 + 15 + 30);
    EXPECT_EQ(parcourir(t->entetesLignes).size(), 15u);
    auto places = parcourir(t->cellules);
    EXPECT_EQ(places.size(), 30u);
    EXPECT_EQ(Ensemble(places.begin(), places.end()), bloc(15, 2));
    // The group that was open before (none: the window is closed) is open again.
    EXPECT_EQ(Fl_Group::current(), nullptr);

    t->addLigne(1);
    t->scrollVertical(40);
    t->addLigne(1);
    attendreBoite(t->trouverEnfant(17, 0), {2, 32 + 31 * 17 - 40, 50, 30});
    attendreBoite(g.cellule(17, 2), {161, 32 + 31 * 17 - 40, 108, 30});
    t->scrollVertical(0);
    attendreBoite(g.cellule(17, 1), {52, 32 + 31 * 17, 108, 30});
    EXPECT_FALSE(g.cellule(17, 2)->isEditable());

    t->addLigne(0);
    t->addLigne(-3);
    EXPECT_EQ(t->getNbLigne(), 17);
    EXPECT_EQ(g.appels, 0);
}

TEST(Tableau, AjoutDeColonnesEtTitres)
{
    Grille g;
    Tableau* t = g.tableau;
    t->scrollVertical(20);
    t->addColonne(1);
    EXPECT_EQ(t->getNbColonne(), 3);
    Cellule* e = t->trouverEnfant(0, 3);
    attendreBoite(e, {271, 32, 108, 30});
    EXPECT_EQ(e->getTexte(), "");
    for (int r = 1; r <= 10; ++r) {
        Cellule* d = g.cellule(r, 3);
        attendreBoite(d, {270, 32 + 31 * r - 20, 108, 30});
        EXPECT_TRUE(d->isEditable());
        EXPECT_EQ(d->getValeur(), nullptr);
    }

    t->colonneTitre(3, "Est. err. +/-");
    EXPECT_EQ(e->getTexte(), "Est. err. +/-");
    // Places without a column header: row headers have column 0 and are untouched.
    t->colonneTitre(0, "x");
    t->colonneTitre(4, "x");
    EXPECT_EQ(t->trouverEnfant(1, 0)->getTexte(), "1");
    EXPECT_EQ(t->trouverEnfant(0, 1)->getTexte(), "Concentration");
    EXPECT_EQ(t->trouverEnfant(0, 2)->getTexte(), "Read value ");

    t->setEditable(3, false);
    t->setEditable(0, false);
    t->setEditable(4, false);
    for (int r = 1; r <= 10; ++r) {
        EXPECT_FALSE(g.cellule(r, 3)->isEditable());
        EXPECT_TRUE(g.cellule(r, 1)->isEditable());
        EXPECT_TRUE(g.cellule(r, 2)->isEditable());
    }
    EXPECT_EQ(parcourir(t->entetesColonnes).size(), 3u);
    EXPECT_EQ(parcourir(t->cellules).size(), 30u);
    EXPECT_EQ(Fl_Group::current(), nullptr);
    EXPECT_EQ(g.appels, 0);
}

// Rows and columns added in any order: every place has exactly its own cell,
// the one the group's children hold there.
TEST(Tableau, RechercheApresCroissances)
{
    Grille g;
    Tableau* t = g.tableau;
    t->addColonne(1);
    t->addLigne(3);
    t->addColonne(2);
    t->addLigne(1);
    ASSERT_EQ(t->getNbLigne(), 14);
    ASSERT_EQ(t->getNbColonne(), 5);
    std::set<Cellule*> vues;
    for (int r = 1; r <= 14; ++r) {
        for (int c = 1; c <= 5; ++c) {
            Cellule* d = t->trouverCellule(r, c);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->ligne(), r);
            EXPECT_EQ(d->colonne(), c);
            EXPECT_EQ(t->trouverEnfant(r, c), d);
            EXPECT_EQ(d->y(), 32 + 31 * r);
            EXPECT_EQ(d->x(), 52 + 109 * (c - 1));
            vues.insert(d);
        }
    }
    EXPECT_EQ(vues.size(), 70u);
    auto places = parcourir(t->cellules);
    EXPECT_EQ(places.size(), 70u);
    EXPECT_EQ(Ensemble(places.begin(), places.end()), bloc(14, 5));
    for (auto rc : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {15, 1}, {1, 6}, {-1, 1}})
        EXPECT_EQ(t->trouverCellule(rc.first, rc.second), nullptr);
}

// Values by place: out of the block there is no cell; the program's own writes
// never fire the grid's callback.
TEST(Tableau, ValeursParPlace)
{
    Grille g;
    Tableau* t = g.tableau;
    t->addLigne(5);
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 2; ++c) t->setValeur(r, c, r * 10 + c + 0.5);
    EXPECT_EQ(*t->getTexte(3, 2), "32.5");

    const std::pair<int, int> dehors[] = {{0, 1}, {1, 0}, {0, 0}, {16, 1}, {1, 3}, {-1, 1}, {1, -1}, {99, 1}};
    for (auto rc : dehors) {
        SCOPED_TRACE(std::to_string(rc.first) + "," + std::to_string(rc.second));
        EXPECT_EQ(t->getValeur(rc.first, rc.second), nullptr);
        EXPECT_EQ(t->getTexte(rc.first, rc.second), nullptr);
        t->setValeur(rc.first, rc.second, 5);
    }
    for (int c : {0, 3, -1}) t->effacerColonne(c);
    // Nothing written or emptied above, headers included.
    for (int r = 1; r <= 15; ++r) {
        for (int c = 1; c <= 2; ++c) {
            ASSERT_NE(t->getValeur(r, c), nullptr);
            EXPECT_EQ(*t->getValeur(r, c), r * 10 + c + 0.5);
        }
        EXPECT_EQ(t->trouverEnfant(r, 0)->getTexte(), std::to_string(r));
    }
    EXPECT_EQ(t->trouverEnfant(0, 1)->getTexte(), "Concentration");
    EXPECT_EQ(t->getNbLigne(), 15);

    t->effacerColonne(1);
    for (int r = 1; r <= 15; ++r) {
        EXPECT_EQ(t->getValeur(r, 1), nullptr);
        EXPECT_EQ(*t->getTexte(r, 1), "");
        EXPECT_NE(t->getValeur(r, 2), nullptr);
    }
    EXPECT_EQ(g.appels, 0);
}

TEST(Tableau, NombreDeCouplesComplets)
{
    using Places = std::vector<std::pair<int, int>>;
    struct Cas {
        const char* nom;
        Places remplies;
        int attendu;
    };
    const Cas cas[] = {
        {"empty", {}, 0},
        {"scattered rows", {{1, 1}, {1, 2}, {3, 1}, {3, 2}, {4, 1}}, 2},
        {"last row counts", {{1, 1}, {1, 2}, {15, 1}, {15, 2}}, 2},
        {"column 3 does not count", {{2, 2}, {2, 3}, {6, 1}, {6, 3}}, 0},
        {"single columns", {{5, 1}, {6, 2}, {7, 1}, {8, 2}}, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Grille g;
        g.tableau->addLigne(5);
        g.tableau->addColonne(1);
        for (auto rc : k.remplies) g.tableau->setValeur(rc.first, rc.second, 1);
        EXPECT_EQ(g.tableau->nbElements(), k.attendu);
    }
}

// The callback fires once per commit that changes a data cell, with the grid as widget,
// and never for the program's own writes and shaping.
TEST(Tableau, RappelAChaqueValidation)
{
    Grille g;
    Tableau* t = g.tableau;
    montrer(g.fenetre.get());
    // Windows gives the first cell the focus as the window comes up, a bare X
    // server gives none: start from none either way.
    Fl::focus(nullptr);
    g.appels = 0;
    t->setValeur(1, 1, 3);
    t->effacerColonne(1);
    t->addLigne(1);
    t->addColonne(1);
    t->colonneTitre(3, "x");
    t->setEditable(3, false);
    EXPECT_EQ(g.appels, 0);

    ASSERT_TRUE(g.cellule(3, 1)->take_focus());
    t->ligneCourante = 3;
    EXPECT_EQ(g.appels, 0);
    // Typed through the toolkit's dispatch: the grid lets keys reach its cell.
    for (char c : std::string("2.5")) {
        const char texte[2] = {c, '\0'};
        envoyerToucheFenetre(g.fenetre.get(), static_cast<unsigned char>(c), texte);
    }
    EXPECT_EQ(*t->getTexte(3, 1), "2.5");
    EXPECT_EQ(g.appels, 0);
    // Enter moves down: the cell left commits.
    envoyerToucheFenetre(g.fenetre.get(), FL_Enter, "\r");
    EXPECT_EQ(g.appels, 1);
    EXPECT_EQ(g.emetteur, t);
    EXPECT_TRUE(g.cellule(4, 1)->edition);
    ASSERT_NE(t->getValeur(3, 1), nullptr);
    EXPECT_EQ(*t->getValeur(3, 1), 2.5);

    // Focus moved without typing: the cell left commits its own text, which
    // changes nothing.
    ASSERT_TRUE(g.cellule(7, 2)->take_focus());
    EXPECT_EQ(g.appels, 1);
    EXPECT_FALSE(g.cellule(4, 1)->edition);
    EXPECT_TRUE(g.cellule(7, 2)->edition);
}

TEST(Tableau, TotalDeDefilement)
{
    struct Cas {
        int lignes;
        int total;
        double maximum;      // how far the slider can move the rows
        double taille;       // slider size, 1 when it fills the trough
    };
    const Cas cas[] = {
        {10, -125, 0, 1.0},
        {15, 30, 10, 20.0 / 30},
        {16, 61, 41, 20.0 / 61},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::to_string(k.lignes) + " rows");
        Grille g;
        g.tableau->addLigne(k.lignes - 10);
        EXPECT_EQ(g.tableau->scrollTotal, k.total);
        EXPECT_EQ(g.tableau->vScrollbar->minimum(), 0);
        EXPECT_EQ(g.tableau->vScrollbar->maximum(), k.maximum);
        EXPECT_FLOAT_EQ(g.tableau->vScrollbar->slider_size(), k.taille);
        EXPECT_EQ(g.tableau->vScrollbar->value(), 0);
    }
}

// Scrolling moves the rows and their numbers, never the titles; whatever
// slides above row 1 is hidden behind the header row.
TEST(Tableau, DefilementEtDessin)
{
    Grille g;
    Tableau* t = g.tableau;
    t->addLigne(6);
    t->setValeur(1, 1, 7);

    struct Point {
        int x, y;
        unsigned couleur;
        const char* quoi;
    };
    auto verifier = [&](const std::vector<Point>& points) {
        Pixels p(t, 410, 540);
        for (const Point& pt : points)
            EXPECT_EQ(p.at(pt.x, pt.y), pt.couleur) << pt.quoi << " at " << pt.x << "," << pt.y;
        for (int y : {75, 300}) {
            EXPECT_NE(p.at(395, y), BLANC) << "scrollbar not drawn";
            EXPECT_NE(p.at(395, y), MAGENTA) << "scrollbar not drawn";
        }
        return p;
    };
    const Pixels avant = verifier({
        {20, 45, BLANC, "corner"},
        {52, 45, BLANC, "left of the first title"},
        {100, 62, BLANC, "line between titles and row 1"},
        {53, 32, BLEU, "title frame"},
        {150, 55, BLEU, "title background"},
        {45, 88, BLEU, "row number 1"},
        {52, 63, BLEU, "frame of cell (1, 1)"},
        {150, 88, BLANC, "inside cell (1, 1)"},
    });

    t->scrollVertical(31);
    EXPECT_EQ(t->positionScroll, 31);
    attendreBoite(g.cellule(1, 1), {52, 32, 108, 30});
    attendreBoite(g.cellule(2, 2), {161, 63, 108, 30});
    attendreBoite(t->trouverEnfant(1, 0), {2, 32, 50, 30});
    attendreBoite(t->trouverEnfant(0, 1), {53, 32, 108, 30});
    attendreBoite(t->trouverEnfant(0, 2), {162, 32, 108, 30});
    verifier({
        {20, 45, BLANC, "corner: row number 1 hidden"},
        {52, 45, BLANC, "cell (1, 1) hidden"},
        {150, 55, BLEU, "title background"},
        {52, 63, BLEU, "frame of cell (2, 1)"},
        {45, 88, BLEU, "row number 2"},
        {150, 88, BLANC, "inside cell (2, 1)"},
    });
    t->scrollVertical(31);   // the same place again: nothing moves
    attendreBoite(g.cellule(1, 1), {52, 32, 108, 30});

    // Columns past the width are cut at the scrollbar.
    t->scrollVertical(0);
    t->addColonne(2);
    attendreBoite(g.cellule(1, 4), {379, 63, 108, 30});
    const Pixels apres = verifier({{383, 75, BLANC, "inside cell (1, 4)"}});
    for (int y : {40, 75, 300})
        EXPECT_EQ(apres.at(395, y), avant.at(395, y)) << "cell or title drawn over the scrollbar";
    EXPECT_EQ(apres.at(406, 75), MAGENTA) << "drawn outside the grid";
}

// The scrollbar drives the rows through its callback, from a press on its
// arrow as from a value set by hand.
TEST(Tableau, BarreDeDefilement)
{
    Grille g;
    Tableau* t = g.tableau;
    t->addLigne(10);   // 20 rows: total 216, the slider runs to 196
    montrer(g.fenetre.get());

    t->vScrollbar->value(25);
    t->vScrollbar->do_callback();
    EXPECT_EQ(t->positionScroll, 25);
    attendreBoite(g.cellule(1, 1), {52, 63 - 25, 108, 30});
    attendreBoite(t->trouverEnfant(20, 0), {2, 32 + 31 * 20 - 25, 50, 30});
    t->vScrollbar->do_callback();
    attendreBoite(g.cellule(1, 1), {52, 63 - 25, 108, 30});

    // A press on the bottom arrow, through the grid's event handling.
    const int avant = t->positionScroll;
    Fl::e_x = 395;
    Fl::e_y = 32 + 496 - 5;
    Fl::e_keysym = FL_Button + 1;
    Fl::e_state = FL_BUTTON1;
    Fl::e_clicks = 0;
    EXPECT_EQ(Fl::handle(FL_PUSH, g.fenetre.get()), 1);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, g.fenetre.get());
    EXPECT_GT(t->positionScroll, avant);
    EXPECT_EQ(t->positionScroll, t->vScrollbar->value());
    EXPECT_EQ(g.cellule(1, 1)->y(), 63 - t->positionScroll);
    EXPECT_EQ(t->trouverEnfant(0, 1)->y(), 32);
}

// A bigger window gives the grid more room, not bigger cells.
TEST(Tableau, Redimensionnement)
{
    Grille g;
    Tableau* t = g.tableau;
    t->addLigne(5);
    montrer(g.fenetre.get());
    t->scrollVertical(10);
    g.fenetre->resize(g.fenetre->x(), g.fenetre->y(), 510, 740);
    pomper();
    attendreBoite(t, {2, 32, 502, 696});
    attendreBoite(t->vScrollbar, {486, 32, 18, 696});
    // 696 pixels show 21 rows whole: the grid grows from 15 to 21.
    EXPECT_EQ(t->getNbLigne(), 21);
    EXPECT_EQ(t->scrollTotal, 22 * 31 + 30 - 696);
    EXPECT_EQ(t->positionScroll, 10);
    attendreBoite(g.cellule(21, 1), {52, 32 + 31 * 21 - 10, 108, 30});
    attendreBoite(g.cellule(1, 1), {52, 63 - 10, 108, 30});
    attendreBoite(g.cellule(15, 2), {161, 32 + 31 * 15 - 10, 108, 30});
    attendreBoite(t->trouverEnfant(0, 2), {162, 32, 108, 30});
    attendreBoite(t->trouverEnfant(15, 0), {2, 32 + 31 * 15 - 10, 50, 30});

    g.fenetre->resize(g.fenetre->x(), g.fenetre->y(), 410, 500);
    pomper();
    attendreBoite(t->vScrollbar, {386, 32, 18, 456});
    EXPECT_EQ(t->getNbLigne(), 21) << "rows are kept";
    EXPECT_EQ(t->scrollTotal, 22 * 31 + 30 - 456);
    EXPECT_EQ(t->vScrollbar->maximum(), 22 * 31 + 30 - 456 - 20);
    attendreBoite(g.cellule(1, 1), {52, 63 - 10, 108, 30});
}

// A lookup by place costs the same for the last cell of a full grid as for
// the first: timed against each other in the same process.
TEST(Tableau, RechercheEnTempsConstant)
{
    using Horloge = std::chrono::steady_clock;
    Grille g;
    Tableau* t = g.tableau;
    t->addLigne(246);
    t->addColonne(3);
    ASSERT_EQ(t->getNbLigne(), 256);
    ASSERT_EQ(t->getNbColonne(), 5);
    t->setValeur(1, 1, 1);
    t->setValeur(256, 5, 1);

    volatile double puits = 0;
    auto duree = [](auto&& operation, int fois) {
        const auto debut = Horloge::now();
        for (int i = 0; i < fois; ++i) operation(i);
        return std::chrono::duration<double>(Horloge::now() - debut).count();
    };
    // The best of several runs of each, taken in turn so that a busy moment
    // of the machine weighs on both alike.
    auto rapport = [&](auto&& operation, int fois) {
        double premier = 1e30, dernier = 1e30;
        for (int essai = 0; essai < 9; ++essai) {
            premier = std::min(premier, duree([&](int i) { operation(1, 1, i); }, fois));
            dernier = std::min(dernier, duree([&](int i) { operation(256, 5, i); }, fois));
        }
        return dernier / premier;
    };
    // Walking the 1280 nodes makes the last cell about 400 times slower to find,
    // and a store about ten times slower, whose formatting costs the same for both.
    EXPECT_LT(rapport([&](int r, int c, int) { puits = puits + *t->getValeur(r, c); }, 200000), 20.0)
        << "getValeur";
    EXPECT_LT(rapport([&](int r, int c, int) { puits = puits + (t->trouverCellule(r, c) != nullptr); },
                      200000),
              20.0)
        << "trouverCellule";
    EXPECT_LT(rapport([&](int r, int c, int i) { t->setValeur(r, c, i); }, 20000), 5.0) << "setValeur";
}
