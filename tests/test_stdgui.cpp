// The standard-curve window: its widgets, its menu, the fit's states and the
// text, error column and curve that a fit leaves on screen.
#include <gtest/gtest.h>

#include "aide_gui.h"

#include "exportation.h"
#include "datagui.h"
#include "graphe.h"
#include "matrice.h"
#include "plateforme.h"
#include "recalculs.h"
#include "stdgui.h"
#include "tableau.h"

#ifndef _WIN32
#include <X11/Xatom.h>
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <iterator>
#include <string>

namespace {

struct Standard {
    double concentration;
    double lecture;
};

// Fills rows from 1 on, since row 0 holds the headings. Rows below the last standard are left as
// they were, so a shorter list entered after a longer one does not replace it.
void saisir(StdGui* gui, const std::vector<Standard>& standards)
{
    int r = 1;
    for (const Standard& s : standards) {
        gui->tableau->setValeur(r, 1, s.concentration);
        gui->tableau->setValeur(r, 2, s.lecture);
        ++r;
    }
}

// A missing cell gives a text of its own, so a test that expects "" also proves that the cell
// exists, and a null pointer is not followed.
std::string texteCellule(StdGui* gui, int ligne, int colonne)
{
    std::string* t = gui->tableau->getTexte(ligne, colonne);
    return t ? *t : std::string("<no cell>");
}

// Setting an Fl_Spinner's value from code does not run its callback, so the callback is called by
// hand to act as a user's change would.
void choisirDegre(StdGui* gui, int degre)
{
    gui->degreeSpinner->value(degre);
    gui->degreeSpinner->do_callback();
}

// googletest builds a new fixture for each test, so no fit, degree or entry carries over from one
// to the next. gui is initialised from fenetres and has to be declared after it.
class StdGuiTest : public ::testing::Test {
protected:
    FenetreStandards fenetres;
    StdGui* gui = fenetres.gui;
};

// The first standard has concentration 0, the blank: it takes part in the fit but not in the count
// of standards within limits.
const std::vector<Standard> cinqStandards = {
    {0, 0.1}, {10, 0.5}, {20, 0.85}, {40, 1.4}, {80, 2.1}};

} // namespace

// ------------------------------------------------------------ the widgets

// Place, size and label of a widget as a table gives them.
static void verifierPlace(Fl_Widget* w, int x, int y, int l, int h, const char* label)
{
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x(), x);
    EXPECT_EQ(w->y(), y);
    EXPECT_EQ(w->w(), l);
    EXPECT_EQ(w->h(), h);
    // A null label in a table means that the widget must have no label at all; an empty string
    // would not pass.
    if (label) EXPECT_STREQ(w->label(), label);
    else EXPECT_EQ(w->label(), nullptr);
}

struct Placement {
    const char* nom;
    Fl_Widget* widget;
    int x, y, w, h;
    const char* label;
    Fl_Group* parent;
};

TEST_F(StdGuiTest, WidgetsStandWhereTheWindowPutsThem)
{
    // FLTK places a child relative to its window, not to its group, which is why sortie and
    // groupeSortie carry the same 2, 534. A group moved here therefore needs its children's
    // figures moved as well.
    const Placement table[] = {
        {"menuBar", gui->menuBar, 0, 0, 948, 30, nullptr, gui->fenetre},
        {"groupeTableau", gui->groupeTableau, 0, 30, 553, 690, nullptr, gui->fenetre},
        {"tableau", gui->tableau, 2, 32, 402, 496, nullptr, gui->groupeTableau},
        {"recalculs", gui->recalculs, 405, 32, 146, 496, nullptr, gui->groupeTableau},
        {"groupeSortie", gui->groupeSortie, 2, 534, 549, 180, nullptr, gui->groupeTableau},
        {"sortie", gui->sortie, 2, 534, 549, 180, nullptr, gui->groupeSortie},
        {"groupeGraphe", gui->groupeGraphe, 553, 30, 395, 690, nullptr, gui->fenetre},
        {"graphe", gui->graphe, 553, 30, 395, 500, nullptr, gui->groupeGraphe},
        {"groupeBoutons", gui->groupeBoutons, 553, 535, 395, 180, nullptr, gui->groupeGraphe},
        {"evaluateBouton", gui->evaluateBouton, 573, 630, 150, 35, "Evaluate unknown", gui->groupeBoutons},
        {"curfitBouton", gui->curfitBouton, 573, 545, 150, 35, "Fit", gui->groupeBoutons},
        {"degreeSpinner", gui->degreeSpinner, 573, 590, 60, 25, "Degree of polynomial", gui->groupeBoutons},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(p.nom);
        verifierPlace(p.widget, p.x, p.y, p.w, p.h, p.label);
        EXPECT_EQ(p.widget->parent(), p.parent);
    }
}

TEST_F(StdGuiTest, ChildrenComeInTheOrderOfCreation)
{
    Fl_Widget* fenetre[] = {gui->menuBar, gui->groupeTableau, gui->groupeGraphe};
    Fl_Widget* gauche[] = {gui->tableau, gui->recalculs, gui->groupeSortie};
    Fl_Widget* droite[] = {gui->graphe, gui->groupeBoutons};
    Fl_Widget* boutons[] = {gui->evaluateBouton, gui->curfitBouton, gui->degreeSpinner};
    auto verifier = [](Fl_Group* g, Fl_Widget* const* attendus, int n) {
        // The count is asserted before child(i) is read, so a missing widget stops this check
        // instead of reading past the last child; it also catches an extra widget that the table
        // does not name.
        ASSERT_EQ(g->children(), n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(g->child(i), attendus[i]) << i;
    };
    verifier(gui->fenetre, fenetre, 3);
    verifier(gui->groupeTableau, gauche, 3);
    verifier(gui->groupeGraphe, droite, 2);
    verifier(gui->groupeBoutons, boutons, 3);
}

TEST_F(StdGuiTest, WindowSettingsAndStartState)
{
    EXPECT_STREQ(gui->fenetre->label(), " Standard curve");
    EXPECT_EQ(gui->fenetre->w(), 948);
    EXPECT_EQ(gui->fenetre->h(), 720);
    // Extra room goes down this chain of resizable widgets, from the window to the plot's group
    // and on to the plot. The figures that follow from it are checked in
    // ResizingGivesTheRoomToThePlotAndTheGrid.
    EXPECT_EQ(gui->fenetre->resizable(), gui->groupeGraphe);
    EXPECT_EQ(gui->groupeTableau->resizable(), gui->tableau);
    EXPECT_EQ(gui->groupeGraphe->resizable(), gui->graphe);
    // With no resizable child a group does not stretch its children, so the buttons and the
    // spinner keep their size when the window grows.
    EXPECT_EQ(gui->groupeBoutons->resizable(), nullptr);
    EXPECT_EQ(gui->sortie->box(), FL_FLAT_BOX);
    EXPECT_STREQ(gui->sortie->value(), "");

    EXPECT_EQ(gui->degreeSpinner->minimum(), 1.0);
    EXPECT_EQ(gui->degreeSpinner->maximum(), 5.0);
    EXPECT_EQ(gui->degreeSpinner->step(), 1.0);
    EXPECT_EQ(gui->degreeSpinner->value(), 1.0);
    EXPECT_EQ(gui->degreeSpinner->when(), FL_WHEN_CHANGED);
    EXPECT_EQ(gui->degreeSpinner->align(), FL_ALIGN_RIGHT);

    // The stored degree and the spinner's value have to start equal, because the stored one
    // changes through the spinner's callback.
    EXPECT_EQ(gui->degre, 1);
    EXPECT_EQ(gui->transformation, 0);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_EQ(gui->graphe->coefficients, nullptr);
    // The plot reads the grid through this pointer and the callbacks get the window through
    // user_data; both are links set at construction, which the other tests rely on.
    EXPECT_EQ(gui->graphe->tableau, gui->tableau);
    EXPECT_EQ(gui->graphe->user_data(), gui);

    for (Fl_Widget* w : {static_cast<Fl_Widget*>(gui->evaluateBouton),
                         static_cast<Fl_Widget*>(gui->curfitBouton),
                         static_cast<Fl_Widget*>(gui->degreeSpinner),
                         static_cast<Fl_Widget*>(gui->tableau)})
        EXPECT_EQ(w->user_data(), gui);
}

TEST_F(StdGuiTest, StandardsGridHasFifteenRowsAndAReadOnlyErrorColumn)
{
    Tableau* t = gui->tableau;
    // The row and column counts leave out the headings: row 0 and column 0 exist besides them, as
    // the lookups at (0, 1) and (15, 0) show.
    EXPECT_EQ(t->getNbLigne(), 15);
    EXPECT_EQ(t->getNbColonne(), 3);
    EXPECT_EQ(t->trouverEnfant(0, 1)->getTexte(), "Concentration");
    EXPECT_EQ(t->trouverEnfant(0, 2)->getTexte(), "Read value ");
    EXPECT_EQ(t->trouverEnfant(0, 3)->getTexte(), "Est. err. +/-");
    EXPECT_EQ(t->trouverEnfant(15, 0)->getTexte(), "15");
    for (int r = 1; r <= 15; ++r) {
        EXPECT_TRUE(t->trouverCellule(r, 1)->isEditable()) << r;
        EXPECT_TRUE(t->trouverCellule(r, 2)->isEditable()) << r;
        EXPECT_FALSE(t->trouverCellule(r, 3)->isEditable()) << r;
    }
}

// One expected entry of the menu array. A null texte stands for a terminator, and avecGui tells
// whether the entry must carry the window as its user data, which submenu titles and terminators
// do not.
struct EntreeMenu {
    const char* texte;
    int flags;
    Fl_Callback* callback;
    bool avecGui;
    int raccourci;
};

TEST_F(StdGuiTest, MenuEntriesWithTheirHandlersAndShortcuts)
{
    // The order is part of the check. A null entry closes the submenu before it and the last one
    // closes the menu itself. FLTK ends a radio group at a divider, so the one after 5PL lets a
    // curve and a weighting be chosen side by side, each group with its own entry set at the
    // start.
    const EntreeMenu attendu[] = {
        {"File", FL_SUBMENU, nullptr, false, 0},
        {"Read", 0, readStandardFileCb, true, FL_CTRL + 'o'},
        {"Save", 0, saveStandardFileCb, true, FL_CTRL + 's'},
        {"Save as\xE2\x80\xA6", 0, saveAsStandardFileCb, true, FL_CTRL + FL_SHIFT + 's'},
        {"Export report\xE2\x80\xA6", 0, exportReportCb, true, FL_CTRL + 'e'},
        {"Export CSV\xE2\x80\xA6", 0, exportCsvCb, true, 0},
        {"Print\xE2\x80\xA6", 0, printCb, true, FL_CTRL + 'p'},
        {nullptr, 0, nullptr, false, 0},
        {"Edition", FL_SUBMENU, nullptr, false, 0},
        {"Undo", FL_MENU_INACTIVE, annulerStandardCb, true, FL_CTRL + 'z'},
        {"Redo", FL_MENU_DIVIDER | FL_MENU_INACTIVE, refaireStandardCb, true, FL_CTRL + 'y'},
        {"Cut", 0, couperStandardCb, true, FL_CTRL + 'x'},
        {"Copy", 0, copierStandardCb, true, FL_CTRL + 'c'},
        {"Paste", FL_MENU_DIVIDER, collerStandardCb, true, FL_CTRL + 'v'},
        {"Select all", 0, toutSelectionnerStandardCb, true, FL_CTRL + 'a'},
        {nullptr, 0, nullptr, false, 0},
        {"Graph", FL_SUBMENU, nullptr, false, 0},
        {"X axis", 0, axeXCb, true, 0},
        {"Y axis", 0, axeYCb, true, 0},
        {"Reset axis position", 0, resetAxePositionCb, true, 0},
        {"Export plot\xE2\x80\xA6", 0, exportPlotCb, true, 0},
        {"Logarithmic concentration axis", FL_MENU_TOGGLE, axeLogarithmiqueCb, true, 0},
        {nullptr, 0, nullptr, false, 0},
        {"Transformation", FL_SUBMENU, nullptr, false, 0},
        {"Log 10 ", FL_MENU_RADIO, transformationLog10, true, 0},
        {"Ln", FL_MENU_RADIO, transformationLn, true, 0},
        {"1/Data", FL_MENU_RADIO, transformationInverse, true, 0},
        {"No transformation", FL_MENU_RADIO | FL_MENU_VALUE, noTransformation, true, 0},
        {nullptr, 0, nullptr, false, 0},
        {"Curve", FL_SUBMENU, nullptr, false, 0},
        {"Polynomial", FL_MENU_RADIO | FL_MENU_VALUE, courbeMenuCb, true, 0},
        {"4-parameter logistic (4PL)", FL_MENU_RADIO, courbeMenuCb, true, 0},
        {"5-parameter logistic (5PL)", FL_MENU_RADIO | FL_MENU_DIVIDER, courbeMenuCb, true, 0},
        {"No weights", FL_MENU_RADIO | FL_MENU_VALUE, courbeMenuCb, true, 0},
        {"Weights 1/x", FL_MENU_RADIO, courbeMenuCb, true, 0},
        {"Weights 1/x\xC2\xB2", FL_MENU_RADIO, courbeMenuCb, true, 0},
        {"Weights 1/y", FL_MENU_RADIO, courbeMenuCb, true, 0},
        {"Weights 1/y\xC2\xB2", FL_MENU_RADIO, courbeMenuCb, true, 0},
        {nullptr, 0, nullptr, false, 0},
        {nullptr, 0, nullptr, false, 0},
    };
    const int n = static_cast<int>(std::size(attendu));
    const Fl_Menu_Item* menu = gui->menuBar->menu();
    ASSERT_NE(menu, nullptr);
    // size() counts submenu titles and terminators too, so it must equal the 40 rows of the table;
    // this also guards the loop below against reading past the end of the menu.
    EXPECT_EQ(gui->menuBar->size(), n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i + 1);
        if (attendu[i].texte) EXPECT_STREQ(menu[i].text, attendu[i].texte);
        else EXPECT_EQ(menu[i].text, nullptr);
        EXPECT_EQ(menu[i].flags, attendu[i].flags);
        EXPECT_EQ(menu[i].callback_, attendu[i].callback);
        // The handlers are plain functions that find their window through this pointer, so an
        // entry without it could not act on the right one.
        EXPECT_EQ(menu[i].user_data_, attendu[i].avecGui ? gui : nullptr);
        EXPECT_EQ(menu[i].shortcut_, attendu[i].raccourci);
    }
}

TEST_F(StdGuiTest, AxisDialogsAreHiddenTopLevelWindows)
{
    // Both dialogs are the same widget class and differ in title and Apply handler, so one table
    // of two rows puts them through the same checks.
    struct Cas {
        Fl_Double_Window* fenetre;
        DefAxes* dialogue;
        const char* titre;
        Fl_Callback* appliquer;
    } cas[] = {{gui->fenetreAxeX, gui->defAxeX, " X axis", axeXAppliquerCb},
               {gui->fenetreAxeY, gui->defAxeY, " Y axis", axeYAppliquerCb}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.titre);
        // A null parent makes it a window of its own; nested in the main window it would be
        // clipped to it and resized with it.
        EXPECT_EQ(c.fenetre->parent(), nullptr);
        EXPECT_EQ(c.fenetre->w(), 350);
        EXPECT_EQ(c.fenetre->h(), 325);
        EXPECT_FALSE(c.fenetre->shown());
        EXPECT_EQ(c.dialogue->parent(), c.fenetre);
        EXPECT_EQ(c.dialogue->x(), 0);
        EXPECT_EQ(c.dialogue->y(), 0);
        EXPECT_EQ(c.dialogue->w(), 350);
        EXPECT_EQ(c.dialogue->h(), 325);
        EXPECT_EQ(c.dialogue->box(), FL_FLAT_BOX);
        EXPECT_EQ(c.dialogue->color(), FL_BACKGROUND_COLOR);
        EXPECT_EQ(c.dialogue->selection_color(), FL_BACKGROUND_COLOR);
        EXPECT_EQ(c.dialogue->labelsize(), 14);
        EXPECT_EQ(c.dialogue->labelfont(), 0);
        EXPECT_EQ(c.dialogue->align(), FL_ALIGN_TOP);
        EXPECT_EQ(c.dialogue->when(), FL_WHEN_RELEASE);
        EXPECT_STREQ(c.dialogue->titreSortie->value(), c.titre);
        EXPECT_EQ(c.dialogue->appliquerBouton->callback(), c.appliquer);
        EXPECT_EQ(c.dialogue->appliquerBouton->user_data(), gui);
    }
    // Guards against both menu entries being wired to one dialog, which the checks on size and
    // colour above could not tell.
    EXPECT_NE(gui->defAxeX, gui->defAxeY);
}

struct PlacementDialogue {
    const char* nom;
    Fl_Widget* widget;
    int x, y, w, h;
    const char* label;
};

TEST_F(StdGuiTest, AxisDialogWidgets)
{
    DefAxes* d = gui->defAxeX;
    const PlacementDialogue table[] = {
        {"maximumInput", d->maximumInput, 220, 40, 110, 25, "Maximum value "},
        {"minimumInput", d->minimumInput, 220, 75, 110, 25, "Minimum value"},
        {"premiereMarqueInput", d->premiereMarqueInput, 220, 110, 110, 25, "First mark "},
        {"intervalleInput", d->intervalleInput, 220, 145, 110, 25, "Interval between marks"},
        {"appliquerBouton", d->appliquerBouton, 220, 225, 110, 25, "Apply"},
        {"erreurSortie", d->erreurSortie, 30, 225, 165, 25, nullptr},
        {"titreSortie", d->titreSortie, 25, 5, 165, 25, nullptr},
        {"nbMarquesSpinner", d->nbMarquesSpinner, 240, 180, 70, 25, "number of thick marks"},
        {"explication", d->explication, 25, 258, 305, 62, nullptr},
    };
    // The table is in the order of creation, so its index serves for child(i) too; the count has
    // to match first.
    ASSERT_EQ(d->children(), 9);
    for (int i = 0; i < 9; ++i) {
        const PlacementDialogue& p = table[i];
        SCOPED_TRACE(p.nom);
        verifierPlace(p.widget, p.x, p.y, p.w, p.h, p.label);
        EXPECT_EQ(d->child(i), p.widget);
    }
    EXPECT_EQ(d->maximumInput->callback(), defAxeCb);
    // Here the user data is the dialog, while the Apply button of the same dialog carries the main
    // window, as the test above checks: the fields act on the dialog, Apply on the plot's owner.
    EXPECT_EQ(d->intervalleInput->user_data(), d);
    EXPECT_EQ(d->appliquerBouton->color(), 103u);
    EXPECT_EQ(d->erreurSortie->color(), 211u);
    EXPECT_EQ(d->titreSortie->color(), 119u);
    EXPECT_EQ(d->erreurSortie->box(), FL_BORDER_BOX);
    EXPECT_EQ(d->nbMarquesSpinner->minimum(), 0.0);
    EXPECT_EQ(d->nbMarquesSpinner->maximum(), 10.0);
    EXPECT_EQ(d->nbMarquesSpinner->value(), 0.0);
    EXPECT_FALSE(d->visible_focus());
}

TEST_F(StdGuiTest, ResizingGivesTheRoomToThePlotAndTheGrid)
{
    // The window goes from 948 by 720 to 1148 by 900. The 200 more in width go to the plot, 395 +
    // 200 = 595; the 180 more in height go to the plot, 500 + 180 = 680, and to the grid, 496 +
    // 180 = 676. What lies below moves down by 180: the output from 534 to 714, the Fit button
    // from 545 to 725.
    gui->fenetre->resize(gui->fenetre->x(), gui->fenetre->y(), 1148, 900);
    EXPECT_EQ(gui->graphe->w(), 595);
    EXPECT_EQ(gui->graphe->h(), 680);
    EXPECT_EQ(gui->tableau->h(), 676);
    EXPECT_EQ(gui->tableau->w(), 402);
    // The standards' figures stay beside the grid, row for row.
    EXPECT_EQ(gui->recalculs->h(), 676);
    EXPECT_EQ(gui->recalculs->w(), 146);
    EXPECT_EQ(gui->sortie->h(), 180);
    EXPECT_EQ(gui->sortie->y(), 714);
    EXPECT_EQ(gui->curfitBouton->w(), 150);
    EXPECT_EQ(gui->curfitBouton->h(), 35);
    EXPECT_EQ(gui->curfitBouton->y(), 725);
    EXPECT_EQ(gui->degreeSpinner->w(), 60);
    EXPECT_EQ(gui->menuBar->w(), 1148);
    EXPECT_EQ(gui->menuBar->h(), 30);
}

// Made taller (maximised), both grids show as many rows as fit, each row's
// number and cells drawn down to the grid's bottom; made smaller again, they
// keep their rows and what they hold.
TEST(GrillesHautes, AutantDeLignesQueLaFenetreEnMontre)
{
    FenetreStandards standards;
    DataGui inconnus;
    const struct {
        const char* nom;
        Fl_Window* fenetre;
        Tableau* grille;
        int lignesDeDepart;
    } fenetres[] = {{"standards", standards->fenetre, standards->tableau, 15},
                    {"unknowns", inconnus.fenetre, inconnus.tableau, 20}};
    for (const auto& f : fenetres) {
        SCOPED_TRACE(f.nom);
        Tableau* t = f.grille;
        EXPECT_EQ(t->getNbLigne(), f.lignesDeDepart);
        // A value in the last starting row, the one at risk if a change of height rebuilt or cut
        // the rows; it is read back after the last resize.
        t->setValeur(f.lignesDeDepart, 1, 7);
        int auPlusHaut = 0;
        // The heights go up, so auPlusHaut ends as the largest count reached, the one that must
        // remain after the window shrinks to 600.
        for (int hauteur : {1000, 1024, 1600}) {
            SCOPED_TRACE(hauteur);
            f.fenetre->resize(f.fenetre->x(), f.fenetre->y(), f.fenetre->w(), hauteur);
            // Row r lies from y + 31 r to y + 31 r + 29; the last one whole ends in the grid.
            const int entieres = (t->h() - 30) / 31;
            // For the standards at height 1000 the grid is 496 + 280 = 776 high, and (776 - 30) /
            // 31 gives 24 rows. Row 24 ends at 31 * 24 + 29 = 773, inside; row 25 would end at
            // 804.
            EXPECT_EQ(t->getNbLigne(), entieres);
            auPlusHaut = entieres;
            const Pixels p(t, t->x() + t->w(), t->y() + t->h());
            for (int r = 1; r <= entieres; ++r) {
                // Halfway down the row, away from its borders. At 4 pixels from the left the
                // sample falls in the number's cell, at 60 in the first column of values.
                const int yLigne = t->y() + 31 * r + 15;
                EXPECT_EQ(p.at(t->x() + 4, yLigne), 0x0000FFu) << "number of row " << r;
                EXPECT_EQ(p.at(t->x() + 60, yLigne), 0xFFFFFFu) << "cell of row " << r;
            }
        }
        f.fenetre->resize(f.fenetre->x(), f.fenetre->y(), f.fenetre->w(), 600);
        // Shrinking does not take rows away: they may hold standards that the user still needs,
        // now reached by scrolling.
        EXPECT_EQ(t->getNbLigne(), auPlusHaut);
        ASSERT_NE(t->getValeur(f.lignesDeDepart, 1), nullptr);
        EXPECT_EQ(*t->getValeur(f.lignesDeDepart, 1), 7);
    }
}

// ------------------------------------------------------------ the icon

#ifndef _WIN32
TEST_F(StdGuiTest, ShownWindowCarriesTheIconForTheWindowManager)
{
    appliquerIcone(gui->fenetre);
    gui->fenetre->show();
    // The property is read back from the X server, so the events of showing the window are handled
    // first.
    pomper();
    Atom propriete = XInternAtom(fl_display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long nb = 0, reste = 0;
    unsigned char* donnees = nullptr;
    // The length is in 32-bit units: 1 << 16 leaves ample room for the 2 + 32 * 32 = 1026 words
    // needed here.
    int r = XGetWindowProperty(fl_display, fl_xid(gui->fenetre), propriete, 0, 1 << 16, False,
                               XA_CARDINAL, &type, &format, &nb, &reste, &donnees);
    ASSERT_EQ(r, Success);
    ASSERT_NE(donnees, nullptr);
    // Xlib hands back 32-bit properties as an array of long, whatever the size of a long, so
    // reading them as 32-bit integers would go wrong where a long has 64 bits.
    const unsigned long* mots = reinterpret_cast<const unsigned long*>(donnees);
    // An icon is stored as its width, its height and then one word per pixel, which is why the
    // pixel loop starts at index 2.
    ASSERT_GE(nb, 2u + 32u * 32u);
    EXPECT_EQ(mots[0], 32u);
    EXPECT_EQ(mots[1], 32u);
    // The picture is not blank: the field is white and the curve is not.
    bool blanc = false, autre = false;
    for (unsigned long i = 2; i < 2 + 32 * 32; ++i) {
        // The top byte is the opacity; it is masked off so that white is recognised by its colour
        // alone.
        unsigned long rgb = mots[i] & 0xFFFFFFu;
        if (rgb == 0xFFFFFFu) blanc = true; else autre = true;
    }
    EXPECT_TRUE(blanc);
    EXPECT_TRUE(autre);
    XFree(donnees);
    gui->fenetre->hide();
}

#else
// The window shows icon group 1 of the program's resources at the 32 by 32
// size of a window icon, not the system's default application icon.
TEST_F(StdGuiTest, ShownWindowCarriesTheProgramsIcon)
{
    // Windows takes a window class's icon from the first window shown with
    // that class: a class of its own, as the program's first window has.
    gui->fenetre->xclass("stdcurve-icone");
    // The icon has to be set before show(), since the window class is registered with it when the
    // window is first shown.
    appliquerIcone(gui->fenetre);
    gui->fenetre->show();
    pomper();
    HICON icone = reinterpret_cast<HICON>(GetClassLongPtrW(fl_xid(gui->fenetre), GCLP_HICON));
    ASSERT_NE(icone, nullptr);
    // LoadIcon returns the same shared handle for the same resource, so equal handles mean the
    // same icon and no pixels need comparing.
    EXPECT_EQ(icone, LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1)));
    EXPECT_NE(icone, LoadIconA(nullptr, IDI_APPLICATION));

    ICONINFO info;
    // GetIconInfo creates two bitmaps that belong to the caller, the colours and the mask; both
    // are deleted below.
    ASSERT_TRUE(GetIconInfo(icone, &info));
    BITMAP bitmap;
    ASSERT_NE(GetObjectA(info.hbmColor, sizeof bitmap, &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, 32);
    EXPECT_EQ(bitmap.bmHeight, 32);
    // The picture is not blank: the field is white and the curve is not.
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = 32;
    // A negative height asks for the rows from the top down. At 32 bits a pixel a row needs no
    // padding, so one unsigned per pixel is enough.
    format.bmiHeader.biHeight = -32;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<unsigned> pixels(32 * 32);
    EXPECT_EQ(GetDIBits(dc, info.hbmColor, 0, 32, pixels.data(), &format, DIB_RGB_COLORS), 32);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    bool blanc = false, autre = false;
    for (unsigned p : pixels) {
        if ((p & 0xFFFFFFu) == 0xFFFFFFu) blanc = true; else autre = true;
    }
    EXPECT_TRUE(blanc);
    EXPECT_TRUE(autre);
    gui->fenetre->hide();
}
#endif

// ------------------------------------------------------------ the fit

namespace {

// One set of standards with what its fit must leave behind. erreurs lists the error column from
// row 1 on, and texte and bilan together make the whole of the output area.
struct CasFit {
    const char* nom;
    std::vector<Standard> standards;
    int degre;
    std::string texte;
    std::vector<const char*> erreurs;
    std::string bilan = "";     // the summary lines after the coefficients
};

// A line's response as the output area shows it after the coefficients:
// the reading of the concentration, its slope and intercept.
std::string reponse1(const char* droite, const char* pente, const char* ordonnee)
{
    return std::string("Response: reading = ") + droite + "\nSlope " + pente + ", intercept " + ordonnee + "\n";
}

// The summary lines as the output area shows them after the coefficients.
std::string resume(const char* r2, int n, int m, bool acceptable)
{
    // m leaves out a standard of concentration 0, for which a percentage has no meaning. In the
    // straight line through the five standards, 10 is off by 1 % and 80 by 5.6 %, but 20 by 21 %
    // and 40 by 17 %, hence 2 of 4.
    std::string t = std::string("R²= ") + r2 + "\n" + std::to_string(n) + " of " + std::to_string(m)
                    + " standards within ±15 % (±20 % at the lowest)\n";
    // Both conditions must hold: the quadratic has 4 of 4 within limits and is still below the
    // rule, having fewer than 6 standards that count.
    if (!acceptable) t += "Below the acceptance rule: at least 6 standards, 75 % of them within limits.\n";
    return t;
}

const std::vector<Standard> huitStandards = {
    {0, 0.05}, {15.6, 0.12}, {31.2, 0.2}, {62.5, 0.35},
    {125, 0.62}, {250, 1.05}, {500, 1.7}, {1000, 2.5}};

} // namespace

TEST_F(StdGuiTest, FitPrintsCoefficientsAndWritesErrors)
{
    // The errors are distances in concentration. For the five standards and a line, the reading
    // 0.1 gives -10.6154 + 41.0256 * 0.1 = -6.5128 where 0 was meant, so 6.51282. R² comes from
    // the same distances: their squares add up to 126.97 against a spread of 4000, and 1 - 126.97
    // / 4000 = 0.968258.
    const CasFit table[] = {
        {"exact line", {{1, 2}, {2, 4}, {3, 6}}, 1,
         " Fitting degree 1\na0= 0\na1= 0.5\n" + reponse1("0 + 2·x", "2", "0"), {"0", "0", "0"}, resume("1", 3, 3, false)},
        {"five standards, line", cinqStandards, 1,
         " Fitting degree 1\na0= -10.6154\na1= 41.0256\n" + reponse1("0.25875 + 0.024375·x", "0.024375", "0.25875"),
         {"6.51282", "0.102564", "4.25641", "6.82051", "4.46154"}, resume("0.968258", 2, 4, false)},
        {"five standards, quadratic", cinqStandards, 2,
         " Fitting degree 2\na0= -0.6817\na1= 13.6004\na2= 11.7091\n"
         "Response: reading = 0.109231 + 0.0402916·x − 0.000192928·x²\n",
         {"0.795435", "0.954195", "0.661473", "1.30883", "0.483481"}, resume("0.999018", 4, 4, false)},
        {"eight standards, degree 5", huitStandards, 5,
         " Fitting degree 5\na0= -10.521\na1= 220.773\na2= -89.8339\na3= 192.4\n"
         "a4= -97.8989\na5= 18.8209\n"
         "Response: reading = 0.0477835 + 0.00489067·x − 4.28437e-08·x² − 2.54679e-08·x³ + 5.37625e-11·x⁴ − 3.06902e-14·x⁵\n",
         {"0.316516", "0.609212", "0.228824", "0.123789", "0.061234", "0.00017066",
          "0.00249644", "0.000285702"}, resume("0.999999", 7, 7, true)},
        {"eight standards, degree 4", huitStandards, 4,
         " Fitting degree 4\na0= -7.6743\na1= 176.793\na2= 68.7349\na3= -13.0157\n"
         "a4= 8.69008\n"
         "Response: reading = 0.0441201 + 0.00528376·x − 6.42922e-06·x² + 6.33662e-09·x³ − 2.73528e-12·x⁴\n",
         {"1.33562", "1.09003", "0.856501", "0.304327", "1.54119", "0.765779", "0.152056",
          "0.0126571"}, resume("0.999992", 7, 7, true)},
        // Units far from 1 keep every term that matters at their own scale.
        {"molar standards, line",
         {{0, 0.002}, {1e-9, 0.101}, {2.5e-9, 0.248}, {5e-9, 0.507}, {1e-8, 0.998}, {2e-8, 2.013}}, 1,
         " Fitting degree 1\na0= 1.86461e-12\na1= 9.948e-09\n"
             + reponse1("-0.000187436 + 1.00523e+08·x", "1.00523e+08", "-0.000187436"),
         {"2.17606e-11", "6.61262e-12", "3.10314e-11", "4.55007e-11", "7.00313e-11",
          "2.71888e-11"}, resume("0.999968", 5, 5, false)},
        {"HPLC peak areas, degree 3",
         {{0.5, 1520}, {1, 3010}, {2.5, 7620}, {5, 15100}, {10, 30550}, {25, 75900},
          {50, 149800}, {100, 301200}}, 3,
         " Fitting degree 3\na0= 0.0460579\na1= 0.000321833\na2= 1.20495e-10\na3= -2.89579e-16\n"
         "Response: reading = -137.024 + 3103.86·x − 3.27095·x² + 0.0236573·x³\n",
         {"0.0355218", "0.0158598", "0.00529567", "0.0677828", "0.0177341", "0.0407359",
          "0.0128235", "0.000922321"}, resume("0.999999", 8, 8, true)},
    };
    for (const CasFit& c : table) {
        SCOPED_TRACE(c.nom);
        // A window of its own for each case, so that no rows of a longer list and no degree are
        // left from the one before.
        FenetreStandards f;
        StdGui* g = f.gui;
        saisir(g, c.standards);
        choisirDegre(g, c.degre);
        ASSERT_EQ(g->ajustement.get(), nullptr) << "a degree change alone must not fit";
        curfitBoutonCallback(g->curfitBouton, g);
        ASSERT_NE(g->ajustement.get(), nullptr);
        // A polynomial of degree d has d + 1 coefficients, the constant included.
        EXPECT_EQ(g->ajustement->coefficients.taille, c.degre + 1);
        // The plot points into the fit itself and holds no copy, so this pointer must be cleared
        // or renewed whenever the fit is replaced.
        EXPECT_EQ(g->graphe->coefficients, &g->ajustement->coefficients);
        EXPECT_EQ(g->sortie->value(), c.texte + c.bilan);
        for (size_t i = 0; i < c.erreurs.size(); ++i)
            EXPECT_EQ(texteG(g->tableau, static_cast<int>(i) + 1, 3), c.erreurs[i]) << "row " << i + 1;
        // The row after the last standard: the error column must not run on past the rows that
        // were fitted.
        EXPECT_EQ(texteCellule(g, static_cast<int>(c.erreurs.size()) + 1, 3), "");
    }
}

// The output area shows every line of the fit's text whole: the response
// line of a cubic, wider than the area, goes on to a second line of the
// screen instead of running past the area's right edge (its copy stays one line).
TEST_F(StdGuiTest, FitTextShowsWhole)
{
    FenetreStandards f;
    StdGui* g = f.gui;
    saisir(g, cinqStandards);
    g->degreeSpinner->value(3);
    degreeSpinnerCallback(g->degreeSpinner, g);
    curfitBoutonCallback(g->curfitBouton, g);
    const std::string texte = g->sortie->value();
    ASSERT_NE(texte.find("·x³\n"), std::string::npos);
    // The text ends each line with a newline, so the count of newlines is the count of lines
    // before any wrapping.
    const auto lignes = std::count(texte.begin(), texte.end(), '\n');

    montrer(g->fenetre);
    // The picture reaches to the right and bottom edges of the output area measured from the
    // window's corner, so that the window's own coordinates index it.
    const Pixels p(g->sortie, g->sortie->x() + g->sortie->w(), g->sortie->y() + g->sortie->h());
    const auto encre = [&p](int x, int y) {
        // Ink is a pixel with all three channels in the dark half, so the background and the pale
        // edges of smoothed letters do not count.
        const unsigned c = p.at(x, y);
        return (c >> 16 & 255) < 128 && (c >> 8 & 255) < 128 && (c & 255) < 128;
    };
    const Fl_Multiline_Output* s = g->sortie;
    int bandes = 0;
    bool dansUneBande = false;
    for (int y = s->y(); y < s->y() + s->h(); ++y) {
        bool ligneEncree = false;
        for (int x = s->x(); x < s->x() + s->w() && !ligneEncree; ++x) ligneEncree = encre(x, y);
        // A band starts at an inked row of pixels that follows a blank one, so each line of text
        // counts once, however tall. This rests on at least one blank pixel row between two lines.
        if (ligneEncree && !dansUneBande) ++bandes;
        dansUneBande = ligneEncree;
    }
    EXPECT_EQ(bandes, lignes + 1) << "the response line on two lines of the screen";
}

namespace {

// A press and release at the middle of a widget, through the window.
void cliquerSur(Fl_Window* f, Fl_Widget* w)
{
    // FLTK buttons act on the release, and only if it falls inside the button, so both events are
    // sent to the same point.
    envoyerSouris(f, FL_PUSH, w->x() + w->w() / 2, w->y() + w->h() / 2);
    envoyerSouris(f, FL_RELEASE, w->x() + w->w() / 2, w->y() + w->h() / 2);
}

// A cell of the standards grid typed into as a user does: clicked, then keys.
void taperStandard(StdGui* g, int ligne, int colonne, const std::string& texte)
{
    // The grid starts at 2, 32; its number column is 50 wide, a value column 109 and a row 31
    // high. Row 1, column 2 is thus clicked at 2 + 50 + 109 + 54 = 215 and 32 + 31 + 15 = 78,
    // about the middle of the cell.
    envoyerSouris(g->fenetre, FL_PUSH, 2 + 50 + 109 * (colonne - 1) + 54, 32 + 31 * ligne + 15);
    envoyerSouris(g->fenetre, FL_RELEASE, 2 + 50 + 109 * (colonne - 1) + 54, 32 + 31 * ligne + 15);
    jouer(g->fenetre, texte + "{Enter}");
}

// What an error cell's note tells: the back-calculated concentration and
// the deviation (or "blank"), as the table beside the grid must show them.
std::pair<std::string, std::string> figuresDeLaNote(const std::string& note)
{
    const std::string tete = "Back-calculated ";
    // A cell without such a note gives two empty strings, which is what the table beside the grid
    // shows for a row that has no figures.
    if (note.rfind(tete, 0) != 0) return {"", ""};
    const std::size_t espace = note.find(' ', tete.size());
    const std::string recalcule = note.substr(tete.size(), espace - tete.size());
    if (note.compare(espace, 8, " (blank)") == 0) return {recalcule, "blank"};
    const std::size_t fin = note.find(" %", espace);
    // Skips the blank and the opening parenthesis and stops before " %": a note that begins
    // "Back-calculated 9.9 (-1 %" gives 9.9 and -1.
    return {recalcule, note.substr(espace + 2, fin - espace - 2)};
}

bool rougeDans(const Pixels& p, int x0, int y0, int x1, int y1)
{
    // Both corners belong to the area. Only pure red counts, so smoothed edges of red letters do
    // not, and some pixel of the text must have the full colour.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (p.at(x, y) == 0xFF0000) return true;
    return false;
}

} // namespace

// Typed standards, "Fit" clicked: beside each row stand its back-calculated
// concentration and deviation, the figures its error cell's note tells, in
// red where the note says outside; a row left empty shows nothing and shifts
// nothing; an entry that clears the fit clears them, and scrolling the grid
// carries them along with their rows.
TEST_F(StdGuiTest, BackCalculatedStandardsStandBesideTheirRows)
{
    StdGui* g = gui;
    montrer(g->fenetre);
    // Entry i is typed into row i + 1; the empty third entry types nothing and leaves the gap.
    // Concentration 80 comes twice with the readings 2.1 and 2.6, which a single curve cannot both
    // meet.
    const std::vector<std::vector<std::string>> lignes = {
        {"0", "0.05"}, {"10", "0.5"}, {}, {"20", "0.85"}, {"40", "1.4"}, {"80", "2.1"}, {"80", "2.6"}};
    for (std::size_t i = 0; i < lignes.size(); ++i)
        for (std::size_t c = 0; c < lignes[i].size(); ++c)
            taperStandard(g, static_cast<int>(i) + 1, static_cast<int>(c) + 1, lignes[i][c]);
    // Typing alone computes nothing; the figures come with the fit.
    EXPECT_EQ(g->recalculs->texte(1, 1), "");
    cliquerSur(g->fenetre, g->curfitBouton);
    ASSERT_NE(g->ajustement, nullptr);

    const Pixels p(g->recalculs, g->fenetre->w(), g->fenetre->h());
    int rouges = 0;
    for (int r = 1; r <= 8; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        // The expected figures are taken from the note and not written out here, so the test holds
        // the two displays to each other, whatever the fit gives.
        const std::string note = noteCellule(g->tableau->trouverCellule(r, 3));
        const auto attendu = figuresDeLaNote(note);
        // Row 3 was left empty and row 8 lies after the last standard; the others must have a
        // note.
        EXPECT_EQ(attendu.first.empty(), r == 3 || r == 8);
        EXPECT_EQ(g->recalculs->texte(r, 1), attendu.first);
        EXPECT_EQ(g->recalculs->texte(r, 2), attendu.second);
        const bool dehors = note.find(": outside") != std::string::npos;
        rouges += dehors;
        const int y = 32 + 31 * r;
        // From y + 1 to y + 29, the inside of one row of 31, so that a red figure in a
        // neighbouring row cannot count for this one.
        EXPECT_EQ(rougeDans(p, g->recalculs->x(), y + 1, g->recalculs->x() + g->recalculs->w() - 1, y + 29),
                  dehors);
    }
    EXPECT_GT(rouges, 0) << "the fixture has a standard outside its limit";
    EXPECT_EQ(g->recalculs->texte(1, 2), "blank");

    // Scrolled by the wheel, row 2's figures come up to row 1's place.
    const Pixels avant(g->recalculs, g->fenetre->w(), g->fenetre->h());
    // The wheel event is made by setting FLTK's event state directly: a point inside the grid and
    // one notch. e_dy goes back to 0 afterwards so that later events do not carry the notch along.
    Fl::e_x = 100;
    Fl::e_y = 200;
    Fl::e_dy = 1;
    Fl::handle(FL_MOUSEWHEEL, g->fenetre);
    Fl::e_dy = 0;
    // The distance is read from the grid and not assumed, and must be above 0, or the comparison
    // below would match a table that had not moved.
    const int pas = g->tableau->positionScroll;
    ASSERT_GT(pas, 0);
    const Pixels apres(g->recalculs, g->fenetre->w(), g->fenetre->h());
    // Rows 3 and 4 of the earlier picture, y from 125 to 186, must be found again pas pixels
    // higher, pixel for pixel. They lie well inside the table, clear of the headings above and the
    // edge below.
    for (int y = 32 + 31 * 3; y < 32 + 31 * 5; ++y)
        for (int x = g->recalculs->x(); x < g->recalculs->x() + g->recalculs->w(); ++x)
            ASSERT_EQ(apres.at(x, y - pas), avant.at(x, y)) << x << "," << y;

    // Every way the fit comes or goes, the figures follow it.
    const auto montreLesNotes = [g] {
        for (int r = 1; r <= 8; ++r) {
            const auto attendu = figuresDeLaNote(noteCellule(g->tableau->trouverCellule(r, 3)));
            EXPECT_EQ(g->recalculs->texte(r, 1), attendu.first) << "row " << r;
            EXPECT_EQ(g->recalculs->texte(r, 2), attendu.second) << "row " << r;
        }
    };
    Fl_Spinner* s = g->degreeSpinner;
    // The steps run in this order and each starts from what the one before left: Ctrl+Z needs the
    // retyped value, Redo needs that undo, and the arrow needs a fit on screen to refit. fit tells
    // whether one must exist after the step.
    const struct {
        const char* nom;
        std::function<void()> faire;
        bool fit;
    } voies[] = {
        {"a standard retyped", [g] { taperStandard(g, 2, 2, "0.55"); }, false},
        {"Fit clicked", [g] { cliquerSur(g->fenetre, g->curfitBouton); }, true},
        {"Ctrl+Z", [g] { jouer(g->fenetre, "{C-z}"); }, false},
        {"Fit clicked again", [g] { cliquerSur(g->fenetre, g->curfitBouton); }, true},
        {"the degree's up arrow", [g, s] {
             // The upper arrow lies in the top half of the spinner's right end. With the spinner
             // at 573, 590 and 60 by 25, this is the point 626, 596.
             envoyerSouris(g->fenetre, FL_PUSH, s->x() + s->w() - s->h() / 4 - 1, s->y() + s->h() / 4);
             envoyerSouris(g->fenetre, FL_RELEASE, s->x() + s->w() - s->h() / 4 - 1, s->y() + s->h() / 4);
         }, true},
        {"Edition, Redo", [g] { choisirDansLaBarre(g->menuBar, "Edition/Redo"); }, false},
    };
    for (const auto& v : voies) {
        SCOPED_TRACE(v.nom);
        v.faire();
        // Asserted before the figures are compared, for without a fit the notes and the table
        // would both be empty and agree for nothing.
        ASSERT_EQ(g->ajustement != nullptr, v.fit);
        if (v.fit) montreLesNotes();
        else for (int r = 1; r <= 8; ++r) EXPECT_EQ(g->recalculs->texte(r, 1), "") << r;
    }
    // The one click on the arrow took the degree from 1 to 2, and the Redo after it did not take
    // it back: undo and redo act on the entries, not on the degree.
    EXPECT_EQ(g->degre, 2);
}

TEST_F(StdGuiTest, ExactFitStoresTrueZeros)
{
    saisir(gui, {{1, 2}, {2, 4}, {3, 6}});
    curfit(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    // Compared with 0.0 itself, not through the printed text, where a rounding residue could be
    // hidden by the number of digits shown.
    EXPECT_EQ(gui->ajustement->coefficients.valeurs[0], 0.0);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(*gui->tableau->getValeur(r, 3), 0.0) << r;
}

TEST_F(StdGuiTest, IncompleteRowsAreSkippedWhereverTheyLie)
{
    Tableau* t = gui->tableau;
    // The same three points as the exact line, scattered over rows 1, 4 and 15, so the text must
    // be the same too, with 3 standards counted and not 5.
    t->setValeur(1, 1, 1);  t->setValeur(1, 2, 2);
    t->setValeur(2, 1, 7);                           // concentration only
    t->setValeur(4, 1, 2);  t->setValeur(4, 2, 4);   // after an empty row
    t->setValeur(5, 2, 9);                           // read value only
    t->setValeur(15, 1, 3); t->setValeur(15, 2, 6);  // the last row
    curfit(gui);
    EXPECT_EQ(gui->sortie->value(), " Fitting degree 1\na0= 0\na1= 0.5\n" + reponse1("0 + 2·x", "2", "0") + resume("1", 3, 3, false));
    EXPECT_EQ(texteCellule(gui, 1, 3), "0");
    EXPECT_EQ(texteCellule(gui, 4, 3), "0");
    EXPECT_EQ(texteCellule(gui, 15, 3), "0");
    // Half-filled rows get no error, though they lie between fitted ones: the errors go back to
    // the rows the points came from, not to consecutive rows.
    EXPECT_EQ(texteCellule(gui, 2, 3), "");
    EXPECT_EQ(texteCellule(gui, 5, 3), "");
}

TEST_F(StdGuiTest, TooFewStandardsChangeNothing)
{
    saisir(gui, {{1, 2}});
    // A line needs two points. With one, the request is dropped before anything on screen changes,
    // unlike the singular systems below, which do leave a fit.
    curfit(gui);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_STREQ(gui->sortie->value(), "");
    EXPECT_EQ(texteCellule(gui, 1, 3), "");
}

TEST_F(StdGuiTest, SingularSystemShowsNonFiniteNumbers)
{
    // Enough points, but no usable line: with one concentration twice the spread of the
    // concentrations is 0, and with flat readings the slope is 0 and cannot be turned round to
    // give a concentration.
    const CasFit table[] = {
        {"one concentration twice", {{1, 2}, {1, 3}}, 1, "", {}},
        {"flat readings", {{1, 5}, {2, 5}, {3, 5}}, 1, "", {}},
    };
    for (const CasFit& c : table) {
        SCOPED_TRACE(c.nom);
        FenetreStandards f;
        StdGui* g = f.gui;
        saisir(g, c.standards);
        curfit(g);
        // The fit exists although its numbers mean nothing; code that uses a fit can therefore not
        // take finite coefficients for granted.
        ASSERT_NE(g->ajustement.get(), nullptr);
        for (int k = 0; k < g->ajustement->coefficients.taille; ++k)
            EXPECT_FALSE(std::isfinite(g->ajustement->coefficients.valeurs[k])) << k;
        std::string texte = g->sortie->value();
        // Only the opening is compared exactly, as the printed form of a number that is not finite
        // can carry a sign.
        EXPECT_EQ(texte.rfind(" Fitting degree 1\na0= ", 0), 0u) << texte;
        EXPECT_NE(texte.find("nan"), std::string::npos) << texte;
        for (int r = 1; r <= static_cast<int>(c.standards.size()); ++r) {
            ASSERT_NE(g->tableau->getValeur(r, 3), nullptr);
            EXPECT_FALSE(std::isfinite(*g->tableau->getValeur(r, 3))) << r;
        }
    }
}

TEST(StdGuiLocale, FitTextUsesTheDecimalComma)
{
    LocaleTemporaire fr("fr_FR.UTF-8");
    EXIGER_LOCALE(fr);
    FenetreStandards f;
    StdGui* gui = f.gui;
    saisir(gui, {{1, 2}, {2, 4}, {3, 6}});
    curfit(gui);
    EXPECT_EQ(gui->sortie->value(), " Fitting degree 1\na0= 0\na1= 0,5\n" + reponse1("0 + 2·x", "2", "0") + resume("1", 3, 3, false));
    // Five rows written over the three of the first fit, which are all replaced, so nothing of the
    // old set takes part in the second.
    saisir(gui, cinqStandards);
    curfit(gui);
    // The same value twice, with six significant digits and in full; both must use the comma, or
    // one of the two paths would ignore the locale.
    EXPECT_EQ(texteG(gui->tableau, 1, 3), "6,51282");
    EXPECT_EQ(texteCellule(gui, 1, 3), "6,512820512820511");
}

// ------------------------------------------------------------ the fit's states

TEST_F(StdGuiTest, CommittedEntryClearsTheFit)
{
    saisir(gui, cinqStandards);
    curfit(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);

    validerSaisie(gui->tableau, 2, 1, "15");

    EXPECT_EQ(gui->ajustement.get(), nullptr);
    // The plot pointed into the fit that is now gone, so its pointer has to be null as well.
    EXPECT_EQ(gui->graphe->coefficients, nullptr);
    // A cleared output holds two blanks, while one that has not been written is empty. The next
    // test uses the difference to show that nothing was cleared.
    EXPECT_STREQ(gui->sortie->value(), "  ");
    // The whole error column is emptied, not just the row that changed, since each error came from
    // the same fit.
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(gui->tableau->getValeur(r, 3), nullptr) << r;
    EXPECT_EQ(*gui->tableau->getValeur(2, 1), 15.0);
}

TEST_F(StdGuiTest, CommittedEntryWithoutFitOnlyRedraws)
{
    validerSaisie(gui->tableau, 1, 2, "0.5");
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_STREQ(gui->sortie->value(), "");
}

TEST_F(StdGuiTest, DegreeChangeRefitsOnlyWhileAFitExists)
{
    saisir(gui, {{1, 2}, {2, 4}, {3, 6.5}});
    // With no fit on screen the spinner just records the degree; the fit waits for the button.
    choisirDegre(gui, 2);
    EXPECT_EQ(gui->degre, 2);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_STREQ(gui->sortie->value(), "");

    choisirDegre(gui, 1);
    curfit(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    choisirDegre(gui, 2);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    EXPECT_EQ(gui->ajustement->coefficients.taille, 3);
    EXPECT_EQ(std::string(gui->sortie->value()).rfind(" Fitting degree 2\n", 0), 0u);

    // Three standards cannot carry a cubic: the quadratic stays on screen.
    Ajustement* avant = gui->ajustement.get();
    // Kept as a copy, because the widget's own text buffer may change with the next call.
    const std::string texteAvant = gui->sortie->value();
    choisirDegre(gui, 3);
    EXPECT_EQ(gui->degre, 3);
    // The same object, not an equal one: a refused refit must leave the old fit in place. The
    // chosen degree is 3 while the fit still has degree 2, so the degree of what is shown must be
    // taken from the fit.
    EXPECT_EQ(gui->ajustement.get(), avant);
    EXPECT_EQ(gui->graphe->coefficients, &avant->coefficients);
    EXPECT_EQ(gui->sortie->value(), texteAvant);
}

TEST_F(StdGuiTest, DegreeIsTheSpinnerValueTruncated)
{
    // The spinner normally steps through whole numbers; the float type lets 2.9 through, which
    // rounding would turn into 3.
    gui->degreeSpinner->type(FL_FLOAT_INPUT);
    gui->degreeSpinner->step(0.1);
    gui->degreeSpinner->value(2.9);
    gui->degreeSpinner->do_callback();
    EXPECT_EQ(gui->degre, 2);
}

// ------------------------------------------------------------ the evaluation window

namespace {

// What was seen of the evaluation window. The defaults mean that it was not seen, and -1 is
// neither of the kinds the tests expect, 0 and 1.
struct Observation {
    bool ouverte = false;
    bool modale = false;
    const Ajustement* ajustement = nullptr;
    int transformation = -1;
    int largeur = 0;
};
// Shared because the observer runs as a timeout, inside the call that opened the window, and has
// no return value to pass on.
Observation observation;

// Stands in for the user: looks at the evaluation window once it is shown, then closes it.
void fermerEvaluation(void*)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (w->label() && std::string(w->label()) == " Unknown evaluation") {
            DataGui* d = static_cast<DataGui*>(w->user_data());
            // Filled by position, so the values must keep the order of the fields in Observation.
            // They are copied before the window is closed.
            observation = {true, w->modal() != 0, d->ajustement, d->transformation, w->w()};
            w->do_callback();    // as the window's close button does
            return;
        }
    }
    // Not open yet: look again in 0.02 seconds. The repetition ends when the window is found or
    // when evaluer() removes the timeout.
    Fl::repeat_timeout(0.02, fermerEvaluation);
}

Observation evaluer(StdGui* gui)
{
    observation = Observation();
    // Set before the button's callback, which returns only once the modal window is closed; a
    // timer set afterwards could not close it.
    Fl::add_timeout(0.02, fermerEvaluation);
    evaluateBoutonCallback(gui->evaluateBouton, gui);
    // If no window opened, the observer is still waiting and would otherwise close one opened by a
    // later test.
    Fl::remove_timeout(fermerEvaluation);
    return observation;
}

} // namespace

TEST_F(StdGuiTest, EvaluateWithoutFitOpensNothing)
{
    EXPECT_FALSE(evaluer(gui).ouverte);
}

TEST_F(StdGuiTest, EvaluateOpensAModalWindowWithTheFitAndTheKind)
{
    saisir(gui, {{1, 0.1}, {10, 0.5}, {20, 0.85}, {40, 1.4}, {80, 2.1}});    // no 0: Ln applies
    curfit(gui);
    const Ajustement* fit = gui->ajustement.get();
    // Kept to show that evaluating leaves the fit as it was, both the object and its first
    // coefficient.
    const double b0 = fit->coefficients.valeurs[0];

    Observation o = evaluer(gui);
    EXPECT_TRUE(o.ouverte);
    EXPECT_TRUE(o.modale);
    EXPECT_EQ(o.ajustement, fit);
    EXPECT_EQ(o.transformation, 0);
    EXPECT_EQ(o.largeur, 510);
    EXPECT_EQ(gui->ajustement.get(), fit);
    EXPECT_EQ(gui->ajustement->coefficients.valeurs[0], b0);

    // The handler is given no widget, just the window; curfit() follows so that the evaluation
    // finds a fit made under the new transformation, which it shows in a wider window.
    transformationLn(nullptr, gui);
    curfit(gui);
    o = evaluer(gui);
    EXPECT_EQ(o.transformation, 1);
    EXPECT_EQ(o.largeur, 620);
}

TEST_F(StdGuiTest, EvaluateAfterARefusedRefitUsesTheOldFit)
{
    saisir(gui, {{1, 2}, {2, 4}});
    curfit(gui);
    const Ajustement* fit = gui->ajustement.get();
    // Degree 4 takes five coefficients and there are two standards, so the refit is refused and
    // the line stays; the evaluation must be given that line with its 2 coefficients.
    choisirDegre(gui, 4);
    Observation o = evaluer(gui);
    EXPECT_EQ(o.ajustement, fit);
    EXPECT_EQ(o.ajustement->coefficients.taille, 2);
}

// ------------------------------------------------------------ the Edition menus

namespace {

// Both corners belong to the range, and the first must be the upper left one, or the loops select
// nothing. The range is set last, once the cells are marked.
void selectionner(Tableau* t, int ligne1, int colonne1, int ligne2, int colonne2)
{
    for (int c = colonne1; c <= colonne2; ++c)
        for (int r = ligne1; r <= ligne2; ++r) t->trouverCellule(r, c)->setSelection();
    t->setSelectionRange();
}

// Copies the range through `copier`, then pastes it at (ligne, 1) through `coller`.
void copierColler(Tableau* t, void* data, Fl_Callback* copier, Fl_Callback* coller, int ligne)
{
    revendiquerPressePapiersMaintenant();
    copier(nullptr, data);
    // The paste goes to the current cell, so it is moved after the copy. pomper() then lets the
    // pasted text arrive, since FLTK delivers it as an event and not within the call.
    t->ligneCourante = ligne;
    t->colonneCourante = 1;
    coller(nullptr, data);
    pomper();
}

} // namespace

TEST_F(StdGuiTest, EditionMenuCopiesAndPastesThroughTheClipboard)
{
    Tableau* t = gui->tableau;
    t->setValeur(1, 1, 1.5);
    t->setValeur(1, 2, 0.25);
    t->setValeur(2, 1, 3);
    // Cell (2, 2) is empty on purpose: the block keeps its shape and the paste at row 5 must leave
    // (6, 2) without a value.
    selectionner(t, 1, 1, 2, 2);
    copierColler(t, gui, copierStandardCb, collerStandardCb, 5);
    ASSERT_NE(t->getValeur(5, 1), nullptr);
    EXPECT_EQ(*t->getValeur(5, 1), 1.5);
    EXPECT_EQ(*t->getValeur(5, 2), 0.25);
    EXPECT_EQ(*t->getValeur(6, 1), 3.0);
    EXPECT_EQ(t->getValeur(6, 2), nullptr);
}

TEST(EvaluationEdition, MenuCopiesAndPastesThroughTheClipboard)
{
    DataGui d;
    // The polynomial 1 + 2·x: the reading 3 gives 7 in column 2, and with the factor 10 column 4
    // gives 70. d keeps a pointer to this fit and not a copy.
    const Ajustement fit = ajustementDe(0, {1, 2});
    d.ajustement = &fit;
    Tableau* t = d.tableau;
    t->appliquer({{1, 1, std::nullopt, 3}, {1, 3, std::nullopt, 10}});
    ASSERT_NE(t->getValeur(1, 2), nullptr) << "the row is computed";
    // Columns 1 to 3, with the computed column 2 between the two that take values; it is the one
    // field that the alert below reports as left out.
    selectionner(t, 1, 1, 1, 3);
    DialoguesSimules dialogues;
    copierColler(t, &d, copyDataCb, pasteDataCb, 4);
    // A row copied whole goes back where its fields stood; the computed one is
    // recomputed, not taken, and the user hears of it.
    for (int i = 0; i < 500 && dialogues.alertes.empty(); ++i) Fl::wait(0.01);
    ASSERT_NE(t->getValeur(4, 4), nullptr);
    EXPECT_EQ(*t->getValeur(4, 1), 3.0);
    EXPECT_EQ(*t->getValeur(4, 2), 7.0);
    EXPECT_EQ(*t->getValeur(4, 3), 10.0);
    EXPECT_EQ(*t->getValeur(4, 4), 70.0);
    EXPECT_EQ(dialogues.alertes, std::vector<std::string>{
                                     "1 pasted fields fell outside the columns that take values and were left out."});

    // A reading and its factor from a spreadsheet fill the two columns that take values.
    dialogues.alertes.clear();
    revendiquerPressePapiersMaintenant();
    // Two fields for a row whose second column is computed: they go to columns 1 and 3. The three
    // fields copied above were matched column by column instead.
    copierPressePapiers("0.5\t10\n");
    t->ligneCourante = 6;
    t->colonneCourante = 1;
    pasteDataCb(nullptr, &d);
    pomper();
    ASSERT_NE(t->getValeur(6, 3), nullptr);
    EXPECT_EQ(*t->getValeur(6, 1), 0.5);
    EXPECT_EQ(*t->getValeur(6, 3), 10.0) << "the factor, not the fitted value";
    // Stated through the fitted value: 1 + 2 * 0.5 = 2 in column 2, times 10, makes 20.
    EXPECT_EQ(*t->getValeur(6, 4), 10.0 * *t->getValeur(6, 2));
    EXPECT_TRUE(dialogues.alertes.empty());
}
