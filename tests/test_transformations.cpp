// The "Transformation" menu: column 1 rewritten in place and back, the checks
// that refuse a transformation with their messages, and the fit they clear.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "graphe.h"
#include "tableau.h"

#include <FL/Fl_Box.H>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Colonne = std::vector<std::optional<double>>;    // rows from 1; nullopt: empty

// Lets a table row hold a value that is not a number, to check that Ln lets it through without an
// alert.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Entry i goes to row i + 1. An empty entry is skipped, not erased, so a cell filled earlier would
// keep its value: the tests call this on a column that is still blank.
void remplirColonne(Tableau* t, int colonne, const Colonne& valeurs)
{
    for (size_t i = 0; i < valeurs.size(); ++i)
        if (valeurs[i]) t->setValeur(static_cast<int>(i) + 1, colonne, *valeurs[i]);
}

// A column's numbers in "%g"'s six digits, which the transformed values are checked to.
std::vector<std::string> textes(Tableau* t, int colonne, size_t n)
{
    std::vector<std::string> r;
    // An empty cell is expected to give "", so the list keeps n entries and row k stays at index k
    // - 1 even when the column has gaps.
    for (size_t i = 1; i <= n; ++i) r.push_back(texteG(t, static_cast<int>(i), colonne));
    return r;
}

// A fit on screen, so that a test sees whether a transformation cleared it;
// its standards take the last rows, below those a test looks at.
void ajuster(StdGui* gui)
{
    // The points (1, 0.1), (2, 0.2) and (3, 0.3) lie on a line. Their concentrations are above
    // zero, so they cannot cause a refusal themselves: an alert has to come from the rows a test
    // filled.
    for (int r = 13; r <= 15; ++r) {
        gui->tableau->setValeur(r, 1, r - 12);
        gui->tableau->setValeur(r, 2, 0.1 * (r - 12));
    }
    curfit(gui);
}

// Pairs a callback with a name for the failure trace. A null callback stands for no transformation
// at all.
struct Menu {
    const char* nom;
    Fl_Callback* cb;
};
const Menu menuLn = {"Ln", transformationLn};
const Menu menuLog10 = {"Log 10", transformationLog10};
const Menu menuInverse = {"1/Data", transformationInverse};

} // namespace

// ------------------------------------------------------------ there and back

struct CasAllerRetour {
    Menu menu;
    Colonne concentrations;
    // Value expected in gui->transformation once the callback has run: 1 for Ln, 2 for Log 10, 3
    // for 1/Data; 0 means none is in force.
    int code;
    const char* titre;
    std::vector<std::string> transformees;
};

TEST(Transformations, RewriteColumnOneAndGiveItBack)
{
    // Negative numbers are accepted by the reciprocal, so -3 gives -0.333333. The NaN row can be
    // compared because the check is on texts: "nan" equals "nan", whereas NaN never equals itself
    // as a number.
    const CasAllerRetour table[] = {
        {menuLog10, {1, 10, 100}, 2, "Log (conc.)", {"0", "1", "2"}},
        {menuLn, {2}, 1, "Ln (conc.)", {"0.693147"}},
        {menuInverse, {4, 0.5}, 3, "1/conc.", {"0.25", "2"}},
        {menuInverse, {-3}, 3, "1/conc.", {"-0.333333"}},
        {menuLn, {NaN, 1}, 1, "Ln (conc.)", {"nan", "0"}},
        {menuLog10, {1000, std::nullopt, 0.01}, 2, "Log (conc.)", {"3", "", "-2"}},
    };
    for (const CasAllerRetour& c : table) {
        SCOPED_TRACE(c.menu.nom + (" on " + std::to_string(c.concentrations.size()) + " rows"));
        // A new recorder and a new window for each case: the code starts at 0, and the empty alert
        // list checked at the end concerns this case alone, there and back.
        DialoguesSimules dialogues;
        FenetreStandards gui;
        Tableau* t = gui->tableau;
        remplirColonne(t, 1, c.concentrations);
        const std::vector<std::string> avant = textes(t, 1, c.concentrations.size());
        const size_t n = c.concentrations.size();

        c.menu.cb(nullptr, gui.gui);
        EXPECT_EQ(gui->transformation, c.code);
        EXPECT_EQ(textes(t, 1, n), c.transformees);
        EXPECT_EQ(titreColonne(t, 1), c.titre);

        noTransformation(nullptr, gui.gui);
        EXPECT_EQ(gui->transformation, 0);
        EXPECT_EQ(textes(t, 1, n), avant);
        EXPECT_EQ(titreColonne(t, 1), "Concentration");
        EXPECT_TRUE(dialogues.alertes.empty());
    }
}

TEST(Transformations, StoredValuesKeepEveryDigit)
{
    DialoguesSimules dialogues;
    FenetreStandards gui;
    Tableau* t = gui->tableau;
    // 123456.789 has more digits than "%g" shows (123457), so a value that went through its
    // displayed text would not come back. 3.7e-5 has a negative logarithm.
    const double v[] = {2.0, 3.7e-5, 123456.789};
    for (int r = 1; r <= 3; ++r) t->setValeur(r, 1, v[r - 1]);
    t->setValeur(15, 1, 42.0);    // the last row counts too

    transformationLn(nullptr, gui.gui);
    EXPECT_EQ(*t->getValeur(1, 1), std::log(2.0));
    EXPECT_EQ(*t->getValeur(15, 1), std::log(42.0));
    noTransformation(nullptr, gui.gui);
    // The way there must match std::log exactly; the way back is compared within a few units in
    // the last place, since an exponential after a logarithm may round.
    for (int r = 1; r <= 3; ++r) EXPECT_DOUBLE_EQ(*t->getValeur(r, 1), v[r - 1]) << r;
    EXPECT_DOUBLE_EQ(*t->getValeur(15, 1), 42.0);
}

TEST(Transformations, OnlyColumnOneMoves)
{
    DialoguesSimules dialogues;
    FenetreStandards gui;
    Tableau* t = gui->tableau;
    remplirColonne(t, 1, {10, 100});
    remplirColonne(t, 2, {0.5, std::nullopt, 7});
    t->setValeur(4, 3, 9);    // an estimate read from a file, without a fit

    transformationLog10(nullptr, gui.gui);
    EXPECT_EQ(textes(t, 2, 4), (std::vector<std::string>{"0.5", "", "7", ""}));
    EXPECT_EQ(*t->getValeur(4, 3), 9.0);
    // Row 3 has a reading but no concentration: it must stay empty, which getValeur reports as a
    // null pointer, and not receive a number.
    EXPECT_EQ(t->getValeur(3, 1), nullptr);
}

TEST(Transformations, ZeroTypedUnderTheReciprocalStaysZeroOnTheWayBack)
{
    DialoguesSimules dialogues;
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 4);
    transformationInverse(nullptr, gui.gui);
    gui->tableau->setValeur(2, 1, 0.0);    // typed while 1/Data is in force
    noTransformation(nullptr, gui.gui);
    // Row 1 goes 4, 0.25, 4 without rounding, as these are powers of two. Row 2 holds a zero,
    // which has no reciprocal: a plain division would leave infinity there.
    EXPECT_EQ(*gui->tableau->getValeur(1, 1), 4.0);
    EXPECT_EQ(*gui->tableau->getValeur(2, 1), 0.0);
}

// ------------------------------------------------------------ refusals

struct CasRefus {
    const char* nom;
    Menu deja;    // a transformation already in force, or none
    Menu menu;
    Colonne concentrations;
    // Compared whole, as the one alert the case may raise.
    const char* message;
};

TEST(Transformations, RefusalsTellWhyAndChangeNothing)
{
    const Menu aucune = {"none", nullptr};
    // The gap before the zero matters: a check that stopped at the first empty cell would miss row
    // 7.
    const Colonne avecZero = {5, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, 0.0};    // row 7, without a read value
    const CasRefus table[] = {
        {"zero, Ln", aucune, menuLn, avecZero, "logarithm of 0 or negative number"},
        {"zero, Log 10", aucune, menuLog10, avecZero, "logarithme  of 0 or negative number"},
        {"zero, 1/Data", aucune, menuInverse, avecZero, "0 cannot be inverted"},
        {"minus zero, Ln", aucune, menuLn, {-0.0}, "logarithm of 0 or negative number"},
        {"minus zero, 1/Data", aucune, menuInverse, {-0.0}, "0 cannot be inverted"},
        {"negative, Ln", aucune, menuLn, {2, -1}, "logarithm of 0 or negative number"},
        {"negative, Log 10", aucune, menuLog10, {2, -1}, "logarithme  of 0 or negative number"},
        {"Ln under Log 10", menuLog10, menuLn, {2}, "Data yet transformed"},
        {"Log 10 under Log 10", menuLog10, menuLog10, {2}, "Data yet transformed"},
        {"1/Data under Ln", menuLn, menuInverse, {2}, "Data yet transformed"},
    };
    for (const CasRefus& c : table) {
        SCOPED_TRACE(c.nom);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        Tableau* t = gui->tableau;
        remplirColonne(t, 1, c.concentrations);
        // Must come before the fit: a transformation that succeeds clears the fit, and the refusal
        // would then have none to preserve.
        if (c.deja.cb) c.deja.cb(nullptr, gui.gui);
        ajuster(gui.gui);
        // Without a fit here, the last check would compare null with null and prove nothing.
        ASSERT_NE(gui->ajustement.get(), nullptr);
        const Ajustement* fit = gui->ajustement.get();
        // Read after the first transformation, so it is 2 for "Ln under Log 10" and 0 where none
        // is in force.
        const int code = gui->transformation;
        const std::string titreAvant = titreColonne(t, 1);
        const std::vector<std::string> avant = textes(t, 1, c.concentrations.size());

        c.menu.cb(nullptr, gui.gui);
        // Exactly one alert, which also shows that the transformation already in force was
        // accepted silently.
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{c.message});
        EXPECT_EQ(gui->transformation, code);
        EXPECT_EQ(textes(t, 1, c.concentrations.size()), avant);
        EXPECT_EQ(titreColonne(t, 1), titreAvant);
        EXPECT_EQ(gui->ajustement.get(), fit);
    }
}

TEST(Transformations, NoTransformationAtStartDoesNothingAtAll)
{
    DialoguesSimules dialogues;
    FenetreStandards gui;
    remplirColonne(gui->tableau, 1, {1, 2, 3});
    ajuster(gui.gui);
    // Copied into a string, so that the later comparison is with the text as it was and not with
    // the widget's own buffer.
    const std::string sortie = gui->sortie->value();

    noTransformation(nullptr, gui.gui);
    EXPECT_TRUE(dialogues.alertes.empty());
    // Going back clears the fit when a transformation is in force; with none, the same callback
    // must leave it alone.
    EXPECT_NE(gui->ajustement.get(), nullptr);
    EXPECT_EQ(gui->sortie->value(), sortie);
    EXPECT_EQ(*gui->tableau->getTexte(2, 1), "2");
    EXPECT_EQ(titreColonne(gui->tableau, 1), "Concentration");
}

// ------------------------------------------------------------ the fit

TEST(Transformations, EveryChangeClearsTheFit)
{
    // The order counts, as both run on one window: Ln puts a transformation in force, which gives
    // noTransformation something to undo. The other way round, the first call would change nothing
    // and the fit would stay.
    Fl_Callback* const changements[] = {transformationLn, noTransformation};
    DialoguesSimules dialogues;
    FenetreStandards gui;
    remplirColonne(gui->tableau, 1, {1, 10, 100});
    for (Fl_Callback* cb : changements) {
        // Fitted again on each pass, since the previous change cleared it. On the second pass 1, 2
        // and 3 are written as they are, under Ln.
        ajuster(gui.gui);
        ASSERT_NE(gui->ajustement.get(), nullptr);
        cb(nullptr, gui.gui);
        EXPECT_EQ(gui->ajustement.get(), nullptr);
        EXPECT_EQ(gui->graphe->coefficients, nullptr);
        EXPECT_STREQ(gui->sortie->value(), "  ");
        for (int r = 13; r <= 15; ++r) EXPECT_EQ(gui->tableau->getValeur(r, 3), nullptr) << r;
    }
}

TEST(Transformations, TheNextFitWorksOnTheTransformedValues)
{
    DialoguesSimules dialogues;
    FenetreStandards gui;
    // Log 10 turns 1, 10, 100 into 0, 1, 2, equal to the readings, hence intercept 0, slope 1 and
    // R² 1. The untransformed values would not lie on a line.
    remplirColonne(gui->tableau, 1, {1, 10, 100});
    remplirColonne(gui->tableau, 2, {0, 1, 2});
    transformationLog10(nullptr, gui.gui);
    curfit(gui.gui);
    // rfind from position 0 tests the beginning of the text only; what follows these lines is left
    // free.
    EXPECT_EQ(std::string(gui->sortie->value()).rfind(" Fitting degree 1\na0= 0\na1= 1\n"
                                                           "Response: reading = 0 + 1·x\n"
                                                           "Slope 1, intercept 0\nR²= 1\n", 0), 0u);
}

// ------------------------------------------------------------ the real alert box

namespace {

struct AlerteVue {
    bool icone = false;
    std::string message;
};
// Global because the timeout callback is a plain function with no return value to pass its finding
// through.
AlerteVue alerteVue;

// Stands in for the user: reads the alert box and closes it, at every tick
// while it is shown. The timeout runs until the test removes it, so that the
// alert's loop wakes up once the box is hidden.
void lireEtFermerAlerte(void*)
{
    // Rearmed first, so that the early return below cannot stop the ticking.
    Fl::repeat_timeout(0.02, lireEtFermerAlerte);
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        AlerteVue vue;
        for (int i = 0; i < w->children(); ++i) {
            const char* l = w->child(i)->label();
            // A widget may have no label, and a std::string cannot be built from a null pointer.
            if (!l) continue;
            // The "!" label marks the alert box. The message is taken from Fl_Box children only,
            // so a button's label is not mistaken for it.
            if (std::string(l) == "!") vue.icone = true;
            else if (dynamic_cast<Fl_Box*>(w->child(i))) vue.message = l;
        }
        if (vue.icone) {
            alerteVue = vue;
            // Hiding takes the window out of the list being walked, so the walk ends here.
            w->hide();
            return;
        }
    }
}

AlerteVue montrerAlerte(const std::function<void()>& action)
{
    // Reset first: if no box appears, the result is empty instead of being the previous call's.
    alerteVue = AlerteVue();
    // Armed before the action, which does not return until the alert box is closed.
    Fl::add_timeout(0.02, lireEtFermerAlerte);
    action();
    Fl::remove_timeout(lireEtFermerAlerte);
    return alerteVue;
}

} // namespace

TEST(Transformations, MessagesReachTheToolkitsAlertBoxAsPlainText)
{
    // No DialoguesSimules in this test, so the alert opens the toolkit's own box.
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 0.0);
    AlerteVue vue = montrerAlerte([&] { transformationInverse(nullptr, gui.gui); });
    EXPECT_TRUE(vue.icone);
    EXPECT_EQ(vue.message, "0 cannot be inverted");

    // Percent signs in a message are shown, never taken as a format.
    vue = montrerAlerte([] { alerte("100% of %s and %n"); });
    EXPECT_EQ(vue.message, "100% of %s and %n");
}

// ------------------------------------------------------------ the menu shows the kind

namespace {

// The Transformation items that are set, by label.
std::vector<std::string> articlesCoches(StdGui* gui)
{
    std::vector<std::string> coches;
    // The item found is the submenu's title; its entries follow it, up to one with a null text.
    const Fl_Menu_Item* m = gui->menuBar->find_item("Transformation");
    for (m = m + 1; m->text; m = m->next()) {
        EXPECT_TRUE(m->radio()) << m->text;
        if (m->value()) coches.push_back(m->text);
    }
    // A list, so that no item set, or two at once, shows up as a difference.
    return coches;
}

} // namespace

// The kind in force is the one radio item set: after a pick by mouse, a
// refused pick, Undo and Redo by their keys, and a file read under a kind.
TEST(Transformations, TheMenuShowsTheKindInForce)
{
    FenetreStandards gui;
    DialoguesSimules dialogues;
    montrer(gui->fenetre);
    gui->tableau->setValeur(1, 1, 10);
    gui->tableau->setValeur(1, 2, 0.5);
    using Coches = std::vector<std::string>;
    EXPECT_EQ(articlesCoches(gui.gui), Coches{"No transformation"});

    // The steps share one window, each starting from the state the last one left, and alertes is a
    // running total. Ctrl+Z right after the refused Log 10 must undo Ln, so a refusal may not
    // leave an undo step of its own. The texts sent with the keys are their control characters: z
    // is the 26th letter, hence 0x1a.
    const struct {
        const char* nom;
        std::function<void()> action;
        Coches coches;
        size_t alertes;
    } etapes[] = {
        {"Ln picked", [&] { choisirDansLaBarre(gui->menuBar, "Transformation/Ln"); }, {"Ln"}, 0},
        {"Log 10 refused over Ln", [&] { choisirDansLaBarre(gui->menuBar, "Transformation/Log 10 "); },
         {"Ln"}, 1},
        {"Ctrl+Z", [&] { envoyerToucheFenetre(gui->fenetre, 'z', "\x1a", FL_CTRL); }, {"No transformation"}, 1},
        {"Ctrl+Y", [&] { envoyerToucheFenetre(gui->fenetre, 'y', "\x19", FL_CTRL); }, {"Ln"}, 1},
        {"No transformation picked",
         [&] { choisirDansLaBarre(gui->menuBar, "Transformation/No transformation"); },
         {"No transformation"}, 1},
        {"1/Data refused on a zero",
         [&] {
             gui->tableau->setValeur(2, 1, 0);
             choisirDansLaBarre(gui->menuBar, "Transformation/1/Data");
         },
         {"No transformation"}, 2},
        {"1/Data picked", [&] {
             gui->tableau->setValeur(2, 1, 4);
             choisirDansLaBarre(gui->menuBar, "Transformation/1/Data");
         }, {"1/Data"}, 2},
    };
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.nom);
        e.action();
        EXPECT_EQ(articlesCoches(gui.gui), e.coches);
        EXPECT_EQ(dialogues.alertes.size(), e.alertes);
    }

    // A file saved under log10 puts that kind in force, and its item.
    DossierTemporaire dossier;
    // Written with code 2 while 1/Data is in force, so opening the file has to move the mark to
    // another item.
    ASSERT_TRUE(ecrireFichierStandard(dossier / "log.stdcurve", gui->tableau, 2).ecrite);
    ouvrirFichierStandard(gui.gui, dossier / "log.stdcurve");
    EXPECT_EQ(articlesCoches(gui.gui), Coches{"Log 10 "});
    gui->fenetre->hide();
}
