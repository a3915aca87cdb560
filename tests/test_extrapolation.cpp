// Unknowns read outside the standards: the range of read values that a fit
// keeps, and the red text and tooltip that the evaluation window puts on the
// results of a reading outside it.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "datagui.h"
#include "matrice.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl_Tooltip.H>

#include <algorithm>
#include <clocale>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const TEXTE_POINT = "Extrapolated: outside the standards' readings (0.1 to 2.1)";
const char* const TEXTE_VIRGULE = "Extrapolated: outside the standards' readings (0,1 to 2,1)";

// The tooltip of a cell, "" when it has none.
std::string bulle(Tableau* t, int ligne, int colonne)
{
    return noteCellule(t->trouverCellule(ligne, colonne));
}

std::vector<std::string> bulles(Tableau* t, int ligne)
{
    std::vector<std::string> v;
    for (int c = 1; c <= t->getNbColonne(); ++c) v.push_back(bulle(t, ligne, c));
    return v;
}

std::optional<PlageLectures> plageDe(const StdGui* gui)
{
    return gui->ajustement ? std::optional<PlageLectures>(gui->ajustement->plage) : std::nullopt;
}

// A number typed with the locale's decimal separator.
std::string enLocale(std::string texte)
{
    std::replace(texte.begin(), texte.end(), '.', *std::localeconv()->decimal_point);
    return texte;
}

// What the text of a cell looks like once drawn: how many of its pixels are
// red, and how many are dark (the usual black text).
struct Encre {
    int rouges = 0;
    int noirs = 0;
};

Encre encre(const Pixels& p, Cellule* c)
{
    Encre e;
    for (int y = c->y(); y < c->y() + c->h(); ++y)
        for (int x = c->x(); x < c->x() + c->w(); ++x) {
            const unsigned v = p.at(x, y);
            const unsigned r = v >> 16, g = (v >> 8) & 0xFF, b = v & 0xFF;
            if (r > 150 && g < 100 && b < 100) ++e.rouges;
            if (r < 100 && g < 100 && b < 100) ++e.noirs;
        }
    return e;
}

// The text of every cell of a row, drawn as the window draws its grid.
std::vector<Encre> encresLigne(DataGui* d, int ligne)
{
    const Pixels p(d->tableau, d->fenetre->w(), d->fenetre->h());
    std::vector<Encre> v;
    for (int c = 1; c <= d->tableau->getNbColonne(); ++c)
        v.push_back(encre(p, d->tableau->trouverCellule(ligne, c)));
    return v;
}

// The read value's cell and the factor's are typed by the user: never flagged.
std::vector<int> colonnesResultats(int kind)
{
    return kind == 0 ? std::vector<int>{2, 4} : std::vector<int>{2, 3, 5};
}

bool resultat(int kind, int colonne)
{
    const std::vector<int> r = colonnesResultats(kind);
    return std::find(r.begin(), r.end(), colonne) != r.end();
}

// A row's look matches its flag: red results with the tooltip, or nothing
// red and every text black.
void verifierLigne(DataGui* d, int ligne, bool signalee, const std::string& texte)
{
    const std::vector<std::string> b = bulles(d->tableau, ligne);
    const std::vector<Encre> e = encresLigne(d, ligne);
    for (int c = 1; c <= d->tableau->getNbColonne(); ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const bool rouge = signalee && resultat(d->transformation, c);
        EXPECT_EQ(b[c - 1], rouge ? texte : "");
        EXPECT_EQ(d->tableau->trouverCellule(ligne, c)->estAvertie(), rouge);
        if (rouge) {
            EXPECT_GT(e[c - 1].rouges, 10);
            EXPECT_EQ(e[c - 1].noirs, 0);
        } else {
            EXPECT_EQ(e[c - 1].rouges, 0);
            // The usual black text, wherever the cell holds one.
            if (!d->tableau->getTexte(ligne, c)->empty()) {
                EXPECT_GT(e[c - 1].noirs, 3);
            }
        }
    }
}

const PlageLectures standardsDe01A21 = {0.1, 2.1};

} // namespace

// ------------------------------------------------------------ the range kept by the fit

namespace {

// Five standards whose readings span 0.1 to 2.1, out of order, among rows
// that a fit skips: their readings, 0.05 and 3, lie beyond that span.
void saisirStandards(StdGui* gui)
{
    Tableau* t = gui->tableau;
    const double standards[][2] = {{40, 1.4}, {2, 0.1}, {80, 2.1}, {10, 0.5}, {20, 0.85}};
    int r = 1;
    for (const auto& s : standards) {
        t->setValeur(r, 1, s[0]);
        t->setValeur(r, 2, s[1]);
        ++r;
    }
    t->setValeur(7, 2, 0.05);     // a reading without its concentration
    t->setValeur(8, 1, 160);      // a concentration without its reading
    t->setValeur(15, 2, 3);
}

void verifierPlage(const std::optional<PlageLectures>& p, double basse, double haute)
{
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->basse, basse);
    EXPECT_EQ(p->haute, haute);
}

} // namespace

TEST(PlageDuFit, KeptFromTheCompleteRowsAndGoneWithTheFit)
{
    FenetreStandards f;
    StdGui* gui = f.gui;
    EXPECT_FALSE((gui->ajustement != nullptr));
    saisirStandards(gui);
    curfit(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    verifierPlage(plageDe(gui), 0.1, 2.1);

    // A degree the five standards cannot carry: the old fit stays, its range too.
    gui->degreeSpinner->value(5);
    gui->degreeSpinner->do_callback();
    verifierPlage(plageDe(gui), 0.1, 2.1);

    validerSaisie(gui->tableau, 2, 2, "0.2");
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_FALSE((gui->ajustement != nullptr));
}

TEST(PlageDuFit, TransformingTheConcentrationsLeavesTheReadingsRange)
{
    DialoguesSimules dialogues;
    FenetreStandards f;
    StdGui* gui = f.gui;
    saisirStandards(gui);
    curfit(gui);
    ASSERT_TRUE((gui->ajustement != nullptr));

    using Menu = void (*)(Fl_Widget*, void*);
    for (Menu transformation : {transformationLn, transformationLog10, transformationInverse}) {
        transformation(nullptr, gui);
        ASSERT_NE(gui->transformation, 0);
        EXPECT_FALSE((gui->ajustement != nullptr)) << "the fit was cleared with it";
        curfit(gui);
        verifierPlage(plageDe(gui), 0.1, 2.1);
        noTransformation(nullptr, gui);
        curfit(gui);
        verifierPlage(plageDe(gui), 0.1, 2.1);
    }
    EXPECT_TRUE(dialogues.alertes.empty());
}

namespace {

struct VuDansLaFenetre {
    bool ouverte = false;
    std::optional<PlageLectures> plage;
    std::vector<std::string> bulles;    // of row 1, after a reading of 2.5
};
VuDansLaFenetre vu;

// Stands in for the user: types a reading above the standards into the
// evaluation window once it is shown, notes what it shows, then closes it.
void lireHorsStandards(void*)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (w->label() && std::string(w->label()) == " Unknown evaluation") {
            DataGui* d = static_cast<DataGui*>(w->user_data());
            validerSaisie(d->tableau, 1, 1, "2.5");
            vu = {true, d->ajustement->plage, bulles(d->tableau, 1)};
            w->do_callback();
            return;
        }
    }
    Fl::repeat_timeout(0.02, lireHorsStandards);
}

} // namespace

TEST(PlageDuFit, EvaluateUnknownHandsItToTheWindowWithTheFit)
{
    DialoguesSimules dialogues;
    dialogues.reponses.push_back(ReponseAbandon::Abandonner);   // the unknown typed
    FenetreStandards f;
    StdGui* gui = f.gui;
    saisirStandards(gui);
    transformationLn(nullptr, gui);
    curfit(gui);

    vu = VuDansLaFenetre();
    Fl::add_timeout(0.02, lireHorsStandards);
    evaluateBoutonCallback(gui->evaluateBouton, gui);
    Fl::remove_timeout(lireHorsStandards);

    ASSERT_TRUE(vu.ouverte);
    verifierPlage(vu.plage, 0.1, 2.1);
    EXPECT_EQ(vu.bulles, (std::vector<std::string>{"", TEXTE_POINT, TEXTE_POINT, "", TEXTE_POINT}));
}

// ------------------------------------------------------------ the flag in the evaluation window

struct CasLecture {
    const char* lu;
    bool signalee;
};

// Below, on the lower bound, inside, on the upper bound, above; by kind, as
// each kind lays out its results; under a full stop and a comma.
TEST(ExtrapolationFenetre, ReadingsOutsideTheStandardsShowRedResultsWithTheirTooltip)
{
    const CasLecture lectures[] = {
        {"-3", true}, {"0.05", true}, {"0.1", false}, {"1", false},
        {"2.1", false}, {"2.2", true}, {"1000", true},
    };
    struct Locale { const char* nom; const char* texte; };
    for (const Locale& l : {Locale{"C", TEXTE_POINT}, Locale{"fr_FR.UTF-8", TEXTE_VIRGULE}}) {
        LocaleTemporaire locale(l.nom);
        EXIGER_LOCALE(locale);
        for (int kind : {0, 1, 3, 7}) {
            SCOPED_TRACE(std::string(l.nom) + ", kind " + std::to_string(kind));
            EvaluationOuverte e(kind, {0.5, 1});
            e.fit.plage = standardsDe01A21;
            int r = 1;
            for (const CasLecture& c : lectures) validerSaisie(e.d->tableau, r++, 1, enLocale(c.lu));
            r = 1;
            for (const CasLecture& c : lectures) {
                SCOPED_TRACE(c.lu);
                if (kind == 7) {
                    // An unknown kind computes column 2 only: the flag goes there alone.
                    EXPECT_EQ(bulles(e.d->tableau, r),
                              (std::vector<std::string>{"", c.signalee ? l.texte : "", "", ""}));
                } else {
                    verifierLigne(e.d.get(), r, c.signalee, l.texte);
                }
                ++r;
            }
        }
    }
}

TEST(ExtrapolationFenetre, EachRecomputationDecidesTheFlagAgain)
{
    EvaluationOuverte e(0, {0, 2});
    e.fit.plage = standardsDe01A21;
    Tableau* t = e.d->tableau;

    validerSaisie(t, 1, 1, "2.5");
    validerSaisie(t, 2, 1, "3");
    verifierLigne(e.d.get(), 1, true, TEXTE_POINT);

    // Corrected to a reading inside: the flag goes, the other row keeps its own.
    validerSaisie(t, 1, 1, "2");
    verifierLigne(e.d.get(), 1, false, "");
    verifierLigne(e.d.get(), 2, true, TEXTE_POINT);
    EXPECT_EQ(*t->getTexte(1, 4), "4");

    // A factor typed on the flagged row recomputes it: still outside.
    validerSaisie(t, 2, 3, "10");
    EXPECT_EQ(*t->getTexte(2, 4), "60");
    verifierLigne(e.d.get(), 2, true, TEXTE_POINT);

    // Without its reading a row has no results, and no flag.
    validerSaisie(t, 2, 1, "");
    EXPECT_EQ(*t->getTexte(2, 2), "");
    EXPECT_EQ(*t->getTexte(2, 4), "");
    verifierLigne(e.d.get(), 2, false, "");
}

TEST(ExtrapolationFenetre, PastedReadingsAreFlaggedFieldByField)
{
    EvaluationOuverte e(1, {0, 1});
    e.fit.plage = standardsDe01A21;
    Tableau* t = e.d->tableau;
    validerSaisie(t, 1, 1, "5");
    const std::string texte = "0.05\n1\n2.1\n7\n";
    t->ligneCourante = 1;
    t->colonneCourante = 1;
    Fl::e_text = const_cast<char*>(texte.c_str());
    Fl::e_length = static_cast<int>(texte.size());
    t->handle(FL_PASTE);
    verifierLigne(e.d.get(), 1, true, TEXTE_POINT);
    verifierLigne(e.d.get(), 2, false, "");
    verifierLigne(e.d.get(), 3, false, "");
    verifierLigne(e.d.get(), 4, true, TEXTE_POINT);
}

TEST(ExtrapolationFenetre, WithoutARangeNothingIsFlagged)
{
    EvaluationOuverte e(0, {0, 1});
    validerSaisie(e.d->tableau, 1, 1, "1e9");
    verifierLigne(e.d.get(), 1, false, "");
}

// ------------------------------------------------------------ the tooltip under the mouse

namespace {

void survoler(Fl_Window* f, Cellule* c)
{
    Fl::e_x = c->x() + c->w() / 2;
    Fl::e_y = c->y() + c->h() / 2;
    Fl::e_x_root = f->x_root() + Fl::e_x;
    Fl::e_y_root = f->y_root() + Fl::e_y;
    Fl::e_state = 0;
    Fl::handle(FL_MOVE, f);
}

// The toolkit's tooltip window, when it is on screen.
Fl_Window* bulleMontree(Fl_Window* sauf)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w != sauf && w->override() && w->visible()) return w;
    return nullptr;
}

} // namespace

TEST(ExtrapolationFenetre, HoveringAFlaggedResultShowsItsTooltipUntilTheRowComesBackInside)
{
    const float delaiAvant = Fl_Tooltip::delay();
    Fl_Tooltip::delay(0);
    {
        EvaluationOuverte e(0, {0, 1});
        e.fit.plage = standardsDe01A21;
        Tableau* t = e.d->tableau;
        montrer(e.d->fenetre);
        validerSaisie(t, 1, 1, "1");
        validerSaisie(t, 2, 1, "9");

        survoler(e.d->fenetre, t->trouverCellule(1, 2));
        pomper();
        EXPECT_NE(Fl::belowmouse(), t->trouverCellule(1, 2)) << "a row inside carries no tooltip";
        EXPECT_EQ(bulleMontree(e.d->fenetre), nullptr);

        Cellule* resultat = t->trouverCellule(2, 4);
        survoler(e.d->fenetre, resultat);
        for (int i = 0; i < 50 && !bulleMontree(e.d->fenetre); ++i) Fl::wait(0.01);
        EXPECT_EQ(Fl::belowmouse(), resultat);
        EXPECT_EQ(Fl_Tooltip::current(), resultat);
        EXPECT_NE(bulleMontree(e.d->fenetre), nullptr);

        // The reading corrected while the tooltip is up: it goes with the flag.
        validerSaisie(t, 2, 1, "2");
        pomper();
        EXPECT_NE(Fl_Tooltip::current(), resultat);
        EXPECT_EQ(bulleMontree(e.d->fenetre), nullptr);
        e.d->fenetre->hide();
        pomper();
    }
    Fl_Tooltip::delay(delaiAvant);
}
