// The grid's interaction: presses on cells and headers, the three drags and
// their scrolling, the arrow keys and the growth by Down, Delete, the focus
// handed to the current cell, and the selection's flags, list and range.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "tableau.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The grid's box in its window, and the geometry it lays its cells out with:
// rows 31 pixels apart, data columns 109 apart, row numbers 50 wide.
const int X = 2, Y = 32, H = 496;

struct Point {
    int x, y;
};

// Middle of data cell (r, c), of the title of column c, of row number r;
// rows move up by the scroll s.
Point dansCellule(int r, int c, int s = 0) { return {X + 50 + 109 * (c - 1) + 54, Y + 31 * r - s + 15}; }
Point dansTitre(int c) { return {X + 51 + 109 * (c - 1) + 54, Y + 15}; }
Point dansNumero(int r, int s = 0) { return {X + 25, Y + 31 * r - s + 15}; }
const Point COIN = {X + 25, Y + 15};

// The standards grid as the standard-curve window shapes it: columns 1 and 2
// editable, column 3 read-only, in a shown 410 x 540 window. The window goes
// first on destruction, while the counter lives.
struct Grille {
    explicit Grille(int lignes = 15, int lectureSeule = 3)
    {
        fenetre.reset(new Fl_Double_Window(410, 540));
        tableau = new Tableau(X, Y, 402, H);
        tableau->callback(compter, this);
        fenetre->end();
        tableau->addLigne(lignes - 10);
        tableau->addColonne(1);
        tableau->setEditable(lectureSeule, false);
        montrer(fenetre.get());
    }
    static void compter(Fl_Widget*, void* g) { ++static_cast<Grille*>(g)->appels; }
    Cellule* cellule(int r, int c) { return tableau->trouverCellule(r, c); }

    // A whole press: push then release, through the toolkit's dispatch.
    int presser(Point p, int bouton = 1)
    {
        const int pris = envoyerSouris(fenetre.get(), FL_PUSH, p.x, p.y, bouton);
        envoyerSouris(fenetre.get(), FL_RELEASE, p.x, p.y, bouton);
        return pris;
    }
    void glisser(Point depart, const std::vector<Point>& chemin)
    {
        envoyerSouris(fenetre.get(), FL_PUSH, depart.x, depart.y);
        for (Point p : chemin) envoyerSouris(fenetre.get(), FL_DRAG, p.x, p.y);
        const Point fin = chemin.empty() ? depart : chemin.back();
        envoyerSouris(fenetre.get(), FL_RELEASE, fin.x, fin.y);
    }
    int touche(int code) { return envoyerToucheFenetre(fenetre.get(), code); }

    int appels = 0;
    std::unique_ptr<Fl_Double_Window> fenetre;
    Tableau* tableau = nullptr;
};

struct Place {
    int r, c;
};

// A rectangle of data cells, corners included; r1 = 0 for no selection.
struct Rect {
    int r1, c1, r2, c2;
};
const Rect AUCUNE = {0, 0, 0, 0};

// The flags hold exactly the rectangle; the list names its cells column by
// column, each node its own cell, linked both ways; the range is its corners.
void attendreSelection(Tableau* t, Rect s)
{
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        for (int c = 1; c <= t->getNbColonne(); ++c) {
            const bool dedans = s.r1 <= r && r <= s.r2 && s.c1 <= c && c <= s.c2;
            EXPECT_EQ(t->trouverCellule(r, c)->isSelected(), dedans) << "flag of " << r << "," << c;
        }
    }
    std::vector<std::pair<int, int>> attendu, liste;
    if (s.r1 != 0)
        for (int c = s.c1; c <= s.c2; ++c)
            for (int r = s.r1; r <= s.r2; ++r) attendu.emplace_back(r, c);
    NoeudCellule* precedent = nullptr;
    for (NoeudCellule* n = t->selection; n != nullptr; n = n->suivant) {
        EXPECT_EQ(n->precedent, precedent);
        EXPECT_EQ(n->cellule, t->trouverCellule(n->ligne, n->colonne));
        liste.emplace_back(n->ligne, n->colonne);
        precedent = n;
    }
    EXPECT_EQ(liste, attendu);
    EXPECT_EQ(t->selLigneDebut, s.r1);
    EXPECT_EQ(t->selColonneDebut, s.c1);
    EXPECT_EQ(t->selLigneFin, s.r2);
    EXPECT_EQ(t->selColonneFin, s.c2);
}

void attendreCourante(Grille& g, Place p)
{
    EXPECT_EQ(g.tableau->ligneCourante, p.r);
    EXPECT_EQ(g.tableau->colonneCourante, p.c);
}

void attendreAncre(Grille& g, Place p)
{
    EXPECT_EQ(g.tableau->ligneAncre, p.r);
    EXPECT_EQ(g.tableau->colonneAncre, p.c);
}

void attendreFocus(Grille& g, Place p)
{
    EXPECT_EQ(Fl::focus(), g.cellule(p.r, p.c)) << "focus expected in " << p.r << "," << p.c;
}

} // namespace

// Each press starts from the state a press on cell (5, 2) leaves: current,
// focused, anchored and selected there.
TEST(Interaction, Appuis)
{
    struct Cas {
        const char* nom;
        Point ou;
        int defilement;
        int bouton;
        Place courante, ancre, focus;
        Rect selection;
    };
    const Place AVANT = {5, 2};
    const Rect SEL_AVANT = {5, 2, 5, 2};
    const Cas cas[] = {
        {"data cell", dansCellule(2, 1), 0, 1, {2, 1}, {2, 1}, {2, 1}, {2, 1, 2, 1}},
        {"middle button acts as the left", dansCellule(3, 2), 0, 2, {3, 2}, {3, 2}, {3, 2}, {3, 2, 3, 2}},
        {"read-only cell", dansCellule(2, 3), 0, 1, AVANT, {2, 3}, AVANT, {2, 3, 2, 3}},
        {"column title", dansTitre(2), 0, 1, AVANT, {0, 2}, AVANT, {1, 2, 15, 2}},
        {"line under the titles", {X + 100, Y + 30}, 0, 1, AVANT, {0, 1}, AVANT, {1, 1, 15, 1}},
        {"row number", dansNumero(4), 0, 1, AVANT, {4, 0}, AVANT, {4, 1, 4, 3}},
        {"right edge of the row numbers", {X + 50, Y + 31 * 6 + 5}, 0, 1, AVANT, {6, 0}, AVANT, {6, 1, 6, 3}},
        {"first pixel of row 1", {X + 51, Y + 31}, 0, 1, {1, 1}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
        {"row number of a scrolled row", dansNumero(4, 20), 20, 1, AVANT, {4, 0}, AVANT, {4, 1, 4, 3}},
        {"corner", COIN, 0, 1, AVANT, {0, 0}, AVANT, SEL_AVANT},
        {"title row past the last column", {X + 380, Y + 15}, 0, 1, AVANT, AVANT, AVANT, SEL_AVANT},
        {"data area past the last column", {X + 380, Y + 31 * 3 + 15}, 0, 1, AVANT, AVANT, AVANT, SEL_AVANT},
        {"top pixel row, unscrolled", {X + 100, Y}, 0, 1, AVANT, AVANT, AVANT, SEL_AVANT},
        {"top pixel row, scrolled by 31", {X + 100, Y}, 31, 1, {1, 1}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
        {"scrollbar", {X + 393, Y + 200}, 0, 1, AVANT, AVANT, AVANT, SEL_AVANT},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Grille g;
        ASSERT_EQ(g.presser(dansCellule(5, 2)), 1);
        g.appels = 0;
        g.tableau->scrollVertical(k.defilement);
        g.presser(k.ou, k.bouton);
        attendreCourante(g, k.courante);
        attendreAncre(g, k.ancre);
        attendreFocus(g, k.focus);
        attendreSelection(g.tableau, k.selection);
        EXPECT_EQ(g.appels, 0) << "the cell left commits its own text: no change";
    }
}

TEST(Interaction, SelectionInitialeEtAppuiSurLaBarre)
{
    Grille g;
    EXPECT_EQ(g.tableau->selection, nullptr);
    attendreSelection(g.tableau, AUCUNE);
    attendreCourante(g, {1, 1});
    attendreAncre(g, {0, 0});

    // The bottom arrow of the scrollbar scrolls; the selection stays empty.
    g.presser({X + 393, Y + H - 5});
    EXPECT_GT(g.tableau->positionScroll, 0);
    attendreSelection(g.tableau, AUCUNE);
    attendreAncre(g, {0, 0});
}

// Each drag starts from a press on cell (5, 2) made before the gesture.
TEST(Interaction, Glissements)
{
    struct Cas {
        const char* nom;
        Point depart;
        std::vector<Point> chemin;
        Rect selection;
        Place ancre;
    };
    const Cas cas[] = {
        {"cells, up and left", dansCellule(5, 2), {dansCellule(2, 1)}, {2, 1, 5, 2}, {5, 2}},
        {"cells, the rectangle shrinks back", dansCellule(2, 1), {dansCellule(6, 2), dansCellule(3, 1)},
         {2, 1, 3, 1}, {2, 1}},
        {"cells, onto the scrollbar", dansCellule(2, 1), {{X + 395, Y + 31 * 4 + 5}}, {2, 1, 4, 3}, {2, 1}},
        {"cells, left of the grid", dansCellule(3, 2), {{0, Y + 31 * 6 + 5}}, {3, 1, 6, 2}, {3, 2}},
        {"cells, into the title row", dansCellule(3, 2), {dansTitre(2)}, {1, 2, 3, 2}, {3, 2}},
        {"row numbers", dansNumero(4), {dansNumero(7)}, {4, 1, 7, 3}, {4, 0}},
        {"row numbers, into the title row", dansNumero(7), {dansTitre(1)}, {1, 1, 7, 3}, {7, 0}},
        {"titles", dansTitre(3), {dansTitre(1)}, {1, 1, 15, 3}, {0, 3}},
        {"titles, left of the grid", dansTitre(2), {{0, Y + 15}}, {1, 1, 15, 2}, {0, 2}},
        {"titles, past the last column", dansTitre(2), {{X + 398, Y + 15}}, {1, 2, 15, 3}, {0, 2}},
        {"corner", COIN, {dansCellule(3, 2)}, {5, 2, 5, 2}, {0, 0}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Grille g;
        g.presser(dansCellule(5, 2));
        g.glisser(k.depart, k.chemin);
        attendreSelection(g.tableau, k.selection);
        attendreAncre(g, k.ancre);
        EXPECT_EQ(g.tableau->positionScroll, 0);
    }
}

// Beyond the bottom or top edge a drag scrolls by the mouse's distance from
// it, once per event, within the scroll limits; the selection keeps its last
// rectangle meanwhile, and follows the scrolled rows once back inside.
TEST(Interaction, GlissementHorsDeLaGrilleDefile)
{
    struct Cas {
        const char* nom;
        Point depart;
        int colonneFin;   // of the selection, the press being in column 1
        Place ancre;
    };
    const Cas cas[] = {
        {"from a cell", dansCellule(5, 1), 1, {5, 1}},
        {"from a row number", dansNumero(5), 3, {5, 0}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Grille g(30);   // total 31 * 31 + 30 - 496 = 495
        Tableau* t = g.tableau;
        ASSERT_EQ(t->scrollTotal, 495);
        Fl_Window* f = g.fenetre.get();
        envoyerSouris(f, FL_PUSH, k.depart.x, k.depart.y);
        envoyerSouris(f, FL_DRAG, k.depart.x, dansCellule(9, 1).y);
        const Rect avant = {5, 1, 9, k.colonneFin};
        attendreSelection(t, avant);

        for (int p : {40, 80, 120, 160, 200, 240, 280, 320, 360, 400, 440, 480, 495, 495}) {
            envoyerSouris(f, FL_DRAG, k.depart.x, Y + H + 40);
            EXPECT_EQ(t->positionScroll, p);
            EXPECT_EQ(t->vScrollbar->value(), p);
            EXPECT_EQ(g.cellule(1, 1)->y(), Y + 31 - p);
            EXPECT_EQ(t->trouverEnfant(1, 0)->y(), Y + 31 - p);
        }
        EXPECT_EQ(t->trouverEnfant(0, 1)->y(), Y) << "titles never scroll";
        attendreSelection(t, avant);

        // Back inside: the row under the mouse counts the scroll.
        envoyerSouris(f, FL_DRAG, k.depart.x, Y + 200);
        attendreSelection(t, {5, 1, (200 + 495) / 31, k.colonneFin});

        for (int p : {395, 295, 195, 95, 0, 0}) {
            envoyerSouris(f, FL_DRAG, k.depart.x, Y - 100);
            EXPECT_EQ(t->positionScroll, p);
            EXPECT_EQ(t->vScrollbar->value(), p);
        }
        envoyerSouris(f, FL_RELEASE, k.depart.x, Y - 100);
        attendreAncre(g, k.ancre);
    }
}

// When every row fits, a drag below the grid has nothing to show: the rows
// must not slide down under the titles.
TEST(Interaction, GlissementSousUneGrilleQuiTientEntiere)
{
    Grille g(10);
    ASSERT_LT(g.tableau->scrollTotal, 0);
    envoyerSouris(g.fenetre.get(), FL_PUSH, dansCellule(2, 1).x, dansCellule(2, 1).y);
    for (int i = 0; i < 3; ++i) envoyerSouris(g.fenetre.get(), FL_DRAG, dansCellule(2, 1).x, Y + H + 50);
    envoyerSouris(g.fenetre.get(), FL_RELEASE, dansCellule(2, 1).x, Y + H + 50);
    EXPECT_EQ(g.tableau->positionScroll, 0);
    EXPECT_EQ(g.cellule(1, 1)->y(), Y + 31);
}

// An arrow key, Enter or Tab moves the current cell, the focus and the
// selection together; arrows stop at the edges and at a read-only column,
// which Tab passes over; every key is used.
TEST(Interaction, Fleches)
{
    struct Cas {
        const char* nom;
        int lectureSeule;
        Place depart;
        int touche;
        int etat;
        Place arrivee;
    };
    const Cas cas[] = {
        {"right", 3, {4, 1}, FL_Right, 0, {4, 2}},
        {"right stops before a read-only column", 3, {4, 2}, FL_Right, 0, {4, 2}},
        {"right does not jump a read-only column", 2, {4, 1}, FL_Right, 0, {4, 1}},
        {"left", 3, {4, 2}, FL_Left, 0, {4, 1}},
        {"left stops at column 1", 3, {4, 1}, FL_Left, 0, {4, 1}},
        {"left stops before a read-only column", 2, {4, 3}, FL_Left, 0, {4, 3}},
        {"up", 3, {4, 2}, FL_Up, 0, {3, 2}},
        {"up stops at row 1", 3, {1, 1}, FL_Up, 0, {1, 1}},
        {"down", 3, {4, 1}, FL_Down, 0, {5, 1}},
        {"Enter", 3, {4, 2}, FL_Enter, 0, {5, 2}},
        {"keypad Enter", 3, {4, 1}, FL_KP_Enter, 0, {5, 1}},
        {"Shift+Enter", 3, {4, 2}, FL_Enter, FL_SHIFT, {3, 2}},
        {"Tab", 3, {4, 1}, FL_Tab, 0, {4, 2}},
        {"Tab past a read-only column to the next row", 3, {4, 2}, FL_Tab, 0, {5, 1}},
        {"Tab over a read-only column", 2, {4, 1}, FL_Tab, 0, {4, 3}},
        {"Shift+Tab", 3, {4, 2}, FL_Tab, FL_SHIFT, {4, 1}},
        {"Shift+Tab to the row above", 3, {4, 1}, FL_Tab, FL_SHIFT, {3, 2}},
        {"Shift+Tab over a read-only column", 2, {4, 3}, FL_Tab, FL_SHIFT, {4, 1}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Grille g(15, k.lectureSeule);
        g.presser(dansCellule(k.depart.r, k.depart.c));
        attendreFocus(g, k.depart);
        const int avant = g.appels;
        EXPECT_EQ(envoyerToucheFenetre(g.fenetre.get(), k.touche, "", k.etat), 1);
        attendreCourante(g, k.arrivee);
        attendreFocus(g, k.arrivee);
        attendreSelection(g.tableau, {k.arrivee.r, k.arrivee.c, k.arrivee.r, k.arrivee.c});
        EXPECT_EQ(g.appels, avant) << "the cell left commits its own text: no change";
        EXPECT_EQ(g.tableau->positionScroll, 0);
    }
}

// Down on the last row adds a row numbered on, editable like the one above,
// enters it and scrolls the rows up by a row height.
TEST(Interaction, BasSurLaDerniereLigneAjouteUneLigne)
{
    Grille g;
    Tableau* t = g.tableau;
    g.presser(dansCellule(15, 2));
    EXPECT_EQ(g.touche(FL_Down), 1);
    ASSERT_EQ(t->getNbLigne(), 16);
    EXPECT_EQ(t->trouverEnfant(16, 0)->getTexte(), "16");
    EXPECT_TRUE(g.cellule(16, 1)->isEditable());
    EXPECT_TRUE(g.cellule(16, 2)->isEditable());
    EXPECT_FALSE(g.cellule(16, 3)->isEditable());
    attendreCourante(g, {16, 2});
    attendreFocus(g, {16, 2});
    attendreSelection(t, {16, 2, 16, 2});
    EXPECT_EQ(t->positionScroll, 30);
    EXPECT_EQ(t->vScrollbar->value(), 30);
    EXPECT_EQ(g.cellule(16, 2)->y(), Y + 31 * 16 - 30);
    EXPECT_EQ(g.cellule(1, 1)->y(), Y + 31 - 30);
}

// Down all the way grows the grid to 255 rows, as many as a file records,
// and no further: the first Down beyond says so, later ones do nothing. Going
// down and back up by keys keeps the cell being typed into wholly in view.
TEST(Interaction, LaToucheBasVaJusquA255Lignes)
{
    DialoguesSimules dialogues;
    Grille g;
    Tableau* t = g.tableau;
    g.presser(dansCellule(1, 1));
    auto attendreVisible = [&](const char* sens) {
        Cellule* d = g.cellule(t->ligneCourante, 1);
        EXPECT_GE(d->y(), Y + 30) << sens << ", row " << t->ligneCourante << " under the titles";
        EXPECT_LE(d->y() + d->h(), Y + H) << sens << ", row " << t->ligneCourante << " below the grid";
    };
    for (int i = 0; i < 254; ++i) {
        g.touche(FL_Down);
        attendreVisible("down");
    }
    ASSERT_EQ(t->getNbLigne(), 255);
    attendreCourante(g, {255, 1});
    EXPECT_EQ(t->trouverEnfant(255, 0)->getTexte(), "255");
    EXPECT_TRUE(dialogues.alertes.empty());

    const int defilement = t->positionScroll, appels = g.appels, enfants = t->children();
    for (int fois = 0; fois < 2; ++fois) {
        EXPECT_EQ(g.touche(FL_Down), 1);
        EXPECT_EQ(t->getNbLigne(), 255);
        EXPECT_EQ(t->children(), enfants);
        attendreCourante(g, {255, 1});
        attendreFocus(g, {255, 1});
        EXPECT_EQ(t->positionScroll, defilement);
        EXPECT_EQ(g.appels, appels);
    }
    EXPECT_EQ(dialogues.alertes,
              std::vector<std::string>{"The grid holds at most 255 rows, as many as a file can record."});

    for (int i = 0; i < 254; ++i) {
        g.touche(FL_Up);
        attendreVisible("up");
    }
    attendreCourante(g, {1, 1});
    EXPECT_EQ(t->positionScroll, 0);
}

// Delete empties the selected cells that take values, as one change told to
// the window once; read-only cells keep what the window computed, and the
// selection stays.
TEST(Interaction, SupprimerVideLaSelection)
{
    Grille g;
    Tableau* t = g.tableau;
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 3; ++c) t->setValeur(r, c, r * 10 + c);
    g.presser(dansCellule(1, 1));
    const int appels = g.appels;

    g.presser(dansTitre(2));
    EXPECT_EQ(g.touche(FL_Delete), 1);
    attendreSelection(t, {1, 2, 15, 2});
    EXPECT_EQ(g.appels, appels + 1);
    g.presser(dansNumero(3));
    EXPECT_EQ(g.touche(FL_Delete), 1);
    attendreSelection(t, {3, 1, 3, 3});
    EXPECT_EQ(g.appels, appels + 2);

    for (int r = 1; r <= 15; ++r) {
        for (int c = 1; c <= 3; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            if (c == 2 || (r == 3 && c == 1)) {
                EXPECT_EQ(t->getValeur(r, c), nullptr);
                EXPECT_EQ(*t->getTexte(r, c), "");
            } else {
                ASSERT_NE(t->getValeur(r, c), nullptr);
                EXPECT_EQ(*t->getValeur(r, c), r * 10 + c);
            }
        }
    }
    g.presser(dansTitre(3));
    EXPECT_EQ(g.touche(FL_Delete), 1);
    EXPECT_EQ(g.appels, appels + 2) << "a read-only column alone: nothing to delete, no change";
    EXPECT_EQ(*t->getValeur(1, 3), 13);
}

// Reached by Tab from another widget, the grid hands the focus to its current
// cell, not to its scrollbar nor to cell (1, 1).
TEST(Interaction, LeFocusVaALaCelluleCourante)
{
    struct Cas {
        const char* nom;
        bool appuiAvant;
        Place attendue;
    };
    const Cas cas[] = {
        {"new grid", false, {1, 1}},
        {"after a press on cell (4, 2)", true, {4, 2}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        std::unique_ptr<Fl_Double_Window> f(new Fl_Double_Window(410, 580));
        Fl_Button* bouton = new Fl_Button(2, 2, 80, 25, "Fit");
        Tableau* t = new Tableau(X, Y + 40, 402, H);
        f->end();
        montrer(f.get());
        if (k.appuiAvant) {
            Point p = dansCellule(4, 2);
            envoyerSouris(f.get(), FL_PUSH, p.x, p.y + 40);
            envoyerSouris(f.get(), FL_RELEASE, p.x, p.y + 40);
        }
        ASSERT_TRUE(bouton->take_focus());
        ASSERT_EQ(Fl::focus(), bouton);
        envoyerToucheFenetre(f.get(), FL_Tab, "\t");
        Cellule* d = t->trouverCellule(k.attendue.r, k.attendue.c);
        EXPECT_EQ(Fl::focus(), d);
        EXPECT_TRUE(d->edition);
    }
}
