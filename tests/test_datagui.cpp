// The evaluation window: its widgets and menu, its two layouts, and the rows
// it computes through the fit each time the user enters a value.
#include <gtest/gtest.h>

#include "aide_gui.h"

#include "exportation.h"
#include "tableau.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads one row's cells from left to right; rows and columns count from 1, so column c lands at
// index c - 1.
std::vector<bool> editables(Tableau* t, int ligne)
{
    std::vector<bool> r;
    for (int c = 1; c <= t->getNbColonne(); ++c)
        r.push_back(t->trouverCellule(ligne, c)->isEditable());
    return r;
}

// A row's numbers in "%g"'s six digits, which the computed results are
// checked to (the cells show every digit they need: test_cellule).
std::vector<std::string> ligne(Tableau* t, int r)
{
    std::vector<std::string> textes;
    for (int c = 1; c <= t->getNbColonne(); ++c) textes.push_back(texteG(t, r, c));
    return textes;
}

using Textes = std::vector<std::string>;

} // namespace

// ------------------------------------------------------------ the window

TEST(DataGuiFenetre, BuiltAsTheOpenerExpectsIt)
{
    DataGui d;
    EXPECT_EQ(d.ajustement, nullptr);
    EXPECT_EQ(d.transformation, 0);
    EXPECT_STREQ(d.fenetre->label(), " Unknown evaluation");
    EXPECT_EQ(d.fenetre->w(), 510);
    EXPECT_EQ(d.fenetre->h(), 700);
    // FLTK adds a new widget to whichever group is open at the time; a null parent shows the
    // window stands on its own.
    EXPECT_EQ(d.fenetre->parent(), nullptr);
    EXPECT_EQ(d.fenetre->user_data(), &d);
    EXPECT_EQ(d.fenetre->callback(), closeDataGui);
    EXPECT_EQ(d.fenetre->resizable(), d.tableau);
    // Fatal on failure, because the next two lines index the children.
    ASSERT_EQ(d.fenetre->children(), 2);
    EXPECT_EQ(d.fenetre->child(0), d.menuBar);
    EXPECT_EQ(d.fenetre->child(1), d.tableau);

    // The grid starts 2 pixels below the 30-pixel menu bar and ends at 682, which leaves 18 pixels
    // under it in the 700-pixel window.
    struct Place { Fl_Widget* w; int x, y, l, h; } places[] = {
        {d.menuBar, 0, 0, 510, 30}, {d.tableau, 0, 32, 510, 650}};
    for (const Place& p : places) {
        EXPECT_EQ(p.w->x(), p.x);
        EXPECT_EQ(p.w->y(), p.y);
        EXPECT_EQ(p.w->w(), p.l);
        EXPECT_EQ(p.w->h(), p.h);
    }
    EXPECT_EQ(d.tableau->callback(), dataTableCb);
    EXPECT_EQ(d.tableau->user_data(), &d);
    EXPECT_EQ(d.tableau->getNbLigne(), 20);
}

TEST(DataGuiFenetre, MenuItemsCarryTheWindow)
{
    DataGui d;
    struct Attendu { const char* texte; int flags; Fl_Callback* cb; int raccourci; };
    // FLTK keeps a menu as one flat array in which a null text closes a level. The first null ends
    // File, the next ends Edition and the last ends the whole menu, and size() counts them too: 18
    // entries here.
    const Attendu attendu[] = {
        {"File", FL_SUBMENU, nullptr, 0}, {"Read", 0, readDataFileCb, FL_CTRL + 'o'},
        {"Save", 0, saveDataFileCb, FL_CTRL + 's'},
        {"Save as\xE2\x80\xA6", 0, saveAsDataFileCb, FL_CTRL + FL_SHIFT + 's'},
        {"Export report\xE2\x80\xA6", 0, exportReportDataCb, FL_CTRL + 'e'},
        {"Export CSV\xE2\x80\xA6", 0, exportCsvDataCb, 0},
        {"Print\xE2\x80\xA6", 0, printDataCb, FL_CTRL + 'p'}, {"Close", 0, closeDataGui, 0},
        {nullptr, 0, nullptr, 0},
        {"Edition", FL_SUBMENU, nullptr, 0},
        {"Undo", FL_MENU_INACTIVE, undoDataCb, FL_CTRL + 'z'},
        {"Redo", FL_MENU_DIVIDER | FL_MENU_INACTIVE, redoDataCb, FL_CTRL + 'y'},
        {"Cut", 0, cutDataCb, FL_CTRL + 'x'}, {"Copy", 0, copyDataCb, FL_CTRL + 'c'},
        {"Paste", FL_MENU_DIVIDER, pasteDataCb, FL_CTRL + 'v'},
        {"Select all", 0, selectAllDataCb, FL_CTRL + 'a'},
        {nullptr, 0, nullptr, 0}, {nullptr, 0, nullptr, 0}};
    const Fl_Menu_Item* menu = d.menuBar->menu();
    const int n = static_cast<int>(std::size(attendu));
    // Stops the test on a different size, so the loop can't read past the end of the menu.
    ASSERT_EQ(d.menuBar->size(), n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i + 1);
        if (attendu[i].texte) EXPECT_STREQ(menu[i].text, attendu[i].texte);
        else EXPECT_EQ(menu[i].text, nullptr);
        EXPECT_EQ(menu[i].flags, attendu[i].flags);
        EXPECT_EQ(menu[i].callback_, attendu[i].cb);
        // Entries with a callback must carry this window as their data; submenu headings and
        // terminators carry none.
        EXPECT_EQ(menu[i].user_data_, attendu[i].cb ? &d : nullptr);
        EXPECT_EQ(menu[i].shortcut_, attendu[i].raccourci);
    }
}

// The titles and the editable flags run in parallel, one of each per column.
struct CasDisposition {
    int kind;
    int largeur;
    Textes titres;
    std::vector<bool> editables;
};

TEST(DataGuiFenetre, EachKindHasItsColumns)
{
    // Kinds 1 to 3 insert a column for the value before its inverse transformation, which moves
    // Factor from column 3 to 4 and widens the window from 510 to 620. Kind 7, which has no
    // transformation, must get the same layout as kind 0.
    const CasDisposition table[] = {
        {0, 510, {"Read value", "Fitted Value", "Factor", "Concentration"},
         {true, false, true, false}},
        {1, 620, {"Read value", " ln (Value)", "Value", "Factor", "Concentration"},
         {true, false, false, true, false}},
        {2, 620, {"Read value", " log (Value)", "Value", "Factor", "Concentration"},
         {true, false, false, true, false}},
        {3, 620, {"Read value", " 1/Value", "Value", "Factor", "Concentration"},
         {true, false, false, true, false}},
        {7, 510, {"Read value", "Fitted Value", "Factor", "Concentration"},
         {true, false, true, false}},
    };
    for (const CasDisposition& c : table) {
        SCOPED_TRACE(c.kind);
        DataGui d;
        // Moved away from its starting place first, so that a change of width that also shifts the
        // window shows up.
        d.fenetre->position(40, 50);
        d.setTransformation(c.kind);
        EXPECT_EQ(d.transformation, c.kind);
        EXPECT_EQ(titresColonnes(d.tableau), c.titres);
        EXPECT_EQ(editables(d.tableau, 1), c.editables);
        // The first and last of the 20 initial rows are checked, so a layout applied only to the
        // top row fails.
        EXPECT_EQ(editables(d.tableau, 20), c.editables);
        EXPECT_EQ(d.fenetre->w(), c.largeur);
        EXPECT_EQ(d.fenetre->h(), 700);
        EXPECT_EQ(d.fenetre->x(), 40);
        EXPECT_EQ(d.fenetre->y(), 50);
    }
}

TEST(DataGuiFenetre, ClosingHidesTheWindowWhateverTheWay)
{
    DataGui d;
    const Fl_Menu_Item* fermer = d.menuBar->find_item("File/Close");
    ASSERT_NE(fermer, nullptr);
    montrer(d.fenetre);
    ASSERT_TRUE(d.fenetre->shown());
    fermer->do_callback(d.menuBar);
    EXPECT_FALSE(d.fenetre->shown());

    // Shown again because the menu entry has just hidden it; otherwise the second check would pass
    // without the callback doing anything.
    montrer(d.fenetre);
    d.fenetre->do_callback();    // the frame's close button
    EXPECT_FALSE(d.fenetre->shown());
}

// ------------------------------------------------------------ the calculation

struct CasCalcul {
    const char* nom;
    int kind;
    // Polynomial coefficients, constant term first: {0.5, 0, 2} at -2 gives 0.5 + 0 + 2 × 4 = 8.5.
    std::vector<double> fit;
    const char* lu;
    const char* facteur;    // null: left empty
    Textes attendu;
};

TEST(DataGuiCalcul, EveryEntryFillsItsRow)
{
    // The fitted value is transformed back, then multiplied by the factor. For "ln at 0", -4 + 2 ×
    // 2 = 0, exp(0) = 1, and 1 × 3 = 3. An empty factor is filled in as 1. A reciprocal of 0 is
    // expected as 0, not infinity, and an unknown kind gets its fitted value but neither factor
    // nor concentration.
    const CasCalcul table[] = {
        {"1 + 2x", 0, {1, 2}, "3", nullptr, {"3", "7", "1", "7"}},
        {"1 + 2x, factor 10", 0, {1, 2}, "3", "10", {"3", "7", "10", "70"}},
        {"quadratic", 0, {0.5, 0, 2}, "-2", "2", {"-2", "8.5", "2", "17"}},
        {"ln at 0", 1, {-4, 2}, "2", "3", {"2", "0", "1", "3", "3"}},
        {"ln", 1, {0, 1}, "1", nullptr, {"1", "1", "2.71828", "1", "2.71828"}},
        {"log 10", 2, {0, 1}, "2", "0.5", {"2", "2", "100", "0.5", "50"}},
        {"reciprocal", 3, {0, 1}, "4", nullptr, {"4", "4", "0.25", "1", "0.25"}},
        {"reciprocal at 0", 3, {-4, 1}, "4", "5", {"4", "0", "0", "5", "0"}},
        {"unknown kind", 7, {1, 2}, "3", nullptr, {"3", "7", "", ""}},
    };
    for (const CasCalcul& c : table) {
        SCOPED_TRACE(c.nom);
        EvaluationOuverte e(c.kind, c.fit);
        Tableau* t = e.d->tableau;
        // Follows the layouts above: the extra column of kinds 1 to 3 pushes the factor to column
        // 4.
        const int colonneFacteur = c.kind >= 1 && c.kind <= 3 ? 4 : 3;
        // Set before the read value, so that single entry has to pick up the factor already in the
        // row.
        if (c.facteur) t->setValeur(1, colonneFacteur, std::strtod(c.facteur, nullptr));
        validerSaisie(t, 1, 1, c.lu);
        EXPECT_EQ(ligne(t, 1), c.attendu);
        // A row without a read value must stay wholly blank, with no default factor written in it.
        for (const std::string& vide : ligne(t, 2)) EXPECT_EQ(vide, "");
    }
}

TEST(DataGuiCalcul, AFactorTypedLaterRecomputesTheRow)
{
    EvaluationOuverte e(0, {1, 2});
    Tableau* t = e.d->tableau;
    validerSaisie(t, 1, 1, "3");
    // The first entry left a factor of 1 and a concentration of 7; the typed 10 must replace that
    // 1 and give 7 × 10 = 70.
    validerSaisie(t, 1, 3, "10");
    EXPECT_EQ(ligne(t, 1), (Textes{"3", "7", "10", "70"}));
}

TEST(DataGuiCalcul, EveryRowIsComputedAddedRowsIncluded)
{
    // The fit 0 + 1x returns its input, so each row should repeat its read value with a factor of
    // 1.
    EvaluationOuverte e(0, {0, 1});
    Tableau* t = e.d->tableau;
    // Three rows on top of the initial 20 make row 23 the last one.
    t->addLigne(3);
    t->setValeur(2, 1, 5);
    t->setValeur(23, 1, 6);
    // The only entry made as a user would, in row 20. Rows 2 and 23, filled from code above and
    // below it, must be computed as well.
    validerSaisie(t, 20, 1, "7");
    EXPECT_EQ(ligne(t, 2), (Textes{"5", "5", "1", "5"}));
    EXPECT_EQ(ligne(t, 20), (Textes{"7", "7", "1", "7"}));
    EXPECT_EQ(ligne(t, 23), (Textes{"6", "6", "1", "6"}));
}

TEST(DataGuiCalcul, ClearingAReadValueClearsItsResults)
{
    EvaluationOuverte e(0, {1, 2});
    Tableau* t = e.d->tableau;
    validerSaisie(t, 1, 1, "3");
    validerSaisie(t, 2, 1, "1");
    validerSaisie(t, 1, 1, "");
    // The factor of 1 filled in by the first entry stays, while the fitted value and the
    // concentration go. Row 2 keeps its own results: 1 + 2 × 1 = 3.
    EXPECT_EQ(ligne(t, 1), (Textes{"", "", "1", ""}));
    EXPECT_EQ(ligne(t, 2), (Textes{"1", "3", "1", "3"}));
}

TEST(DataGuiCalcul, WithoutAFitNothingIsWritten)
{
    // A window as built has a null fit. The entry must then be kept as typed, without even the
    // default factor beside it.
    DataGui d;
    validerSaisie(d.tableau, 1, 1, "3");
    EXPECT_EQ(ligne(d.tableau, 1), (Textes{"3", "", "", ""}));
}
