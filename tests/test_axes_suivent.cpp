// The plot's axes follow the standards as the user types, pastes, reads,
// transforms, empties and fits them, until the user sets an axis in its
// dialog; every standard then shows inside the plot.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "graphe.h"
#include "matrice.h"
#include "stdgui.h"
#include "tableau.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr unsigned NOIR = 0x000000;
// The plot's left edge in the window.
constexpr int GAUCHE_GRAPHE = 405 + LARGEUR_RECALCULS;

// The standards grid of the window: rows 31 pixels apart, data columns 109
// apart, row numbers 50 wide, from (2, 32).
const int X = 2, Y = 32;
struct Point {
    int x, y;
};
Point dansCellule(int r, int c) { return {X + 50 + 109 * (c - 1) + 54, Y + 31 * r + 15}; }
Point dansNumero(int r) { return {X + 25, Y + 31 * r + 15}; }

// A standard as the user types it.
struct Standard {
    const char* concentration;
    const char* lecture;
};

// An ELISA: eight standards from 0 to 1000 pg/mL, readings 0.05 to 2.5.
const std::vector<Standard> elisa = {
    {"0", "0.05"}, {"15.6", "0.12"}, {"31.2", "0.2"}, {"62.5", "0.35"},
    {"125", "0.62"}, {"250", "1.05"}, {"500", "1.7"}, {"1000", "2.5"}};

struct Axe {
    double min, max, intervalle;
};

void verifierAxe(const AxeValeurs* r, Axe attendu, const char* nom)
{
    SCOPED_TRACE(nom);
    EXPECT_DOUBLE_EQ(r->valeurMin, attendu.min);
    EXPECT_DOUBLE_EQ(r->valeurMax, attendu.max);
    EXPECT_DOUBLE_EQ(r->intervalle, attendu.intervalle);
    EXPECT_EQ(r->premiereMarque, r->valeurMin);
}

void verifierAxes(StdGui* gui, Axe x, Axe y)
{
    verifierAxe(gui->graphe->getAxeXValeurs(), x, "X axis");
    verifierAxe(gui->graphe->getAxeYValeurs(), y, "Y axis");
}

// The axes as the plot starts: X 0 to 20 by 2; Y 0 to 2 by 0.2, both from 0.
void verifierAxesDeDepart(StdGui* gui)
{
    const AxeValeurs* x = gui->graphe->getAxeXValeurs();
    const AxeValeurs* y = gui->graphe->getAxeYValeurs();
    EXPECT_EQ(x->valeurMin, 0);
    EXPECT_EQ(x->valeurMax, 20);
    EXPECT_EQ(x->premiereMarque, 0);
    EXPECT_EQ(x->intervalle, 2);
    EXPECT_EQ(y->valeurMin, 0);
    EXPECT_EQ(y->valeurMax, 2);
    EXPECT_EQ(y->premiereMarque, 0);
    EXPECT_EQ(y->intervalle, 0.2);
}

// Where the axes at their start places (X from 484 to 760, Y from 455 up to
// 105, from one origin) put a value of the expected ranges.
int pixelAttendu(double v, Axe a, int debut, int fin)
{
    return static_cast<int>((v - a.min) * (fin - debut) / (a.max - a.min) + debut);
}

// Every complete row of the grid shows as its black 4 x 4 square where the
// expected axes put it, inside the plot (GAUCHE_GRAPHE, 30, 395 x 500).
void verifierStandardsVisibles(StdGui* gui, Axe x, Axe y)
{
    const Pixels p(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
    int vus = 0;
    for (int r = 1; r <= gui->tableau->getNbLigne(); ++r) {
        const double* c = gui->tableau->getValeur(r, 1);
        const double* l = gui->tableau->getValeur(r, 2);
        if (!c || !l || !std::isfinite(*c) || !std::isfinite(*l)) continue;
        const int px = pixelAttendu(*c, x, GAUCHE_GRAPHE + 79, GAUCHE_GRAPHE + 355), py = pixelAttendu(*l, y, 455, 105);
        SCOPED_TRACE("row " + std::to_string(r) + " at " + std::to_string(px) + "," + std::to_string(py));
        ASSERT_TRUE(px > GAUCHE_GRAPHE && px + 3 < GAUCHE_GRAPHE + 394 && py > 30 && py + 3 < 529) << "outside the plot";
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx) EXPECT_EQ(p.at(px + dx, py + dy), NOIR);
        ++vus;
    }
    EXPECT_GT(vus, 0);
}

class AxesSuivent : public ::testing::Test {
public:
    void SetUp() override { montrer(gui->fenetre); }

    void presser(Point p)
    {
        envoyerSouris(gui->fenetre, FL_PUSH, p.x, p.y);
        envoyerSouris(gui->fenetre, FL_RELEASE, p.x, p.y);
    }
    void touche(int code, const char* texte = "") { envoyerToucheFenetre(gui->fenetre, code, texte); }

    // The user clicks each cell, types its number and presses Enter.
    void taperStandards(const std::vector<Standard>& standards, int premiereLigne = 1)
    {
        int r = premiereLigne;
        for (const Standard& s : standards) {
            for (int c : {1, 2}) {
                presser(dansCellule(r, c));
                for (const char* t = c == 1 ? s.concentration : s.lecture; *t; ++t) {
                    const char texte[2] = {*t, '\0'};
                    touche(static_cast<unsigned char>(*t), texte);
                }
                touche(FL_Enter, "\r");
            }
            ++r;
        }
    }

    // Columns copied from a spreadsheet (CR LF line ends), pasted from the
    // current cell (ligne, 1) with Edition, Paste.
    void collerStandards(const std::vector<Standard>& standards, int premiereLigne = 1)
    {
        std::string texte;
        for (const Standard& s : standards) texte += std::string(s.concentration) + "\t" + s.lecture + "\r\n";
        revendiquerPressePapiersMaintenant();
        Fl::copy(texte.data(), static_cast<int>(texte.size()), 1);
        presser(dansCellule(premiereLigne, 1));
        collerStandardCb(nullptr, gui);
        const int derniere = premiereLigne + static_cast<int>(standards.size()) - 1;
        for (int i = 0; i < 200 && !gui->tableau->getValeur(derniere, 2); ++i) Fl::wait(0.01);
        ASSERT_NE(gui->tableau->getValeur(derniere, 2), nullptr) << "the paste never arrived";
    }

    // The user sets an axis in its dialog and presses "Apply".
    void appliquer(DefAxes* d, Fl_Callback* ouvrir, AxeValeurs r)
    {
        testing::internal::CaptureStdout();
        ouvrir(gui->menuBar, gui);
        testing::internal::GetCapturedStdout();
        d->maximumInput->value(r.valeurMax);
        d->minimumInput->value(r.valeurMin);
        d->premiereMarqueInput->value(r.premiereMarque);
        d->intervalleInput->value(r.intervalle);
        d->nbMarquesSpinner->value(r.nbMarques);
        d->appliquerBouton->do_callback();
    }

    DialoguesSimules dialogues;
    FenetreStandards fenetres;
    StdGui* gui = fenetres.gui;
};

} // namespace

struct CasSaisie {
    const char* nom;
    void (AxesSuivent::*entrer)(const std::vector<Standard>&, int);
};

TEST_F(AxesSuivent, TypedOrPastedStandardsAreAllShown)
{
    const CasSaisie cas[] = {{"typed", &AxesSuivent::taperStandards},
                             {"pasted from a spreadsheet", &AxesSuivent::collerStandards}};
    const Axe xElisa{0, 1200, 200}, yElisa{0, 3, 0.5};
    for (const CasSaisie& c : cas) {
        SCOPED_TRACE(c.nom);
        FenetreStandards autre;
        gui = autre.gui;
        montrer(gui->fenetre);
        verifierAxesDeDepart(gui);    // no standards yet
        (this->*c.entrer)(elisa, 1);
        verifierAxes(gui, xElisa, yElisa);
        verifierStandardsVisibles(gui, xElisa, yElisa);

        // Labelled X ticks at 0, 200, ... 1200; the marks keep their number.
        const Pixels p(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
        std::vector<int> ticks;
        for (int x = GAUCHE_GRAPHE + 1; x < GAUCHE_GRAPHE + 394; ++x)
            if (p.at(x, 462) == NOIR) ticks.push_back(x - GAUCHE_GRAPHE);
        EXPECT_EQ(ticks, (std::vector<int>{79, 125, 171, 217, 263, 309, 355}));
        EXPECT_EQ(gui->graphe->getAxeXValeurs()->nbMarques, 3);
        EXPECT_EQ(gui->graphe->getAxeYValeurs()->nbMarques, 1);

        // The dialog shows the settings in force.
        testing::internal::CaptureStdout();
        axeXCb(gui->menuBar, gui);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "0\n200\n");
        EXPECT_EQ(gui->defAxeX->maximumInput->value(), 1200);
        EXPECT_EQ(gui->defAxeX->intervalleInput->value(), 200);
        gui->fenetreAxeX->hide();
    }
    gui = fenetres.gui;
}

// Concentrations in mol/L, with a row whose concentration and one whose
// reading are not numbers the plot can place.
TEST_F(AxesSuivent, AReadFileBringsTheAxesToItsStandards)
{
    DossierTemporaire dossier;
    FenetreStandards source;
    const double molaires[][2] = {{0, 0.002}, {1e-9, 0.101}, {2.5e-9, 0.248}, {5e-9, 0.507},
                                  {1e-8, 0.998}, {2e-8, 2.013},
                                  {std::numeric_limits<double>::quiet_NaN(), 1.0},
                                  {1e-8, std::numeric_limits<double>::infinity()}};
    int r = 1;
    for (const auto& s : molaires) {
        source->tableau->setValeur(r, 1, s[0]);
        source->tableau->setValeur(r++, 2, s[1]);
    }
    const std::string chemin = dossier / "molaire.std";
    ASSERT_TRUE(ecrireFichierStandard(chemin, source->tableau, 0).ecrite);

    dialogues.chemins = {chemin};
    readStandardFileCb(nullptr, gui);
    ASSERT_NE(gui->tableau->getValeur(8, 2), nullptr);
    const Axe x{0, 2.5e-8, 5e-9}, y{0, 2.5, 0.5};
    verifierAxes(gui, x, y);
    verifierStandardsVisibles(gui, x, y);
    EXPECT_TRUE(dialogues.alertes.empty());
}

TEST_F(AxesSuivent, ATransformationAndItsWayBackBringTheAxesAlong)
{
    const double concentrations[] = {1, 2, 5, 10, 20, 50, 100};
    const double lectures[] = {0.02, 0.04, 0.1, 0.2, 0.4, 1, 2};
    for (int r = 1; r <= 7; ++r) {
        gui->tableau->setValeur(r, 1, concentrations[r - 1]);
        gui->tableau->setValeur(r, 2, lectures[r - 1]);
    }
    const Axe y{0, 2.5, 0.5};

    transformationLn(nullptr, gui);
    ASSERT_EQ(gui->transformation, 1);
    verifierAxes(gui, {0, 5, 0.5}, y);    // ln 100 = 4.60517
    verifierStandardsVisibles(gui, {0, 5, 0.5}, y);

    noTransformation(nullptr, gui);
    verifierAxes(gui, {0, 120, 20}, y);
    verifierStandardsVisibles(gui, {0, 120, 20}, y);
    EXPECT_TRUE(dialogues.alertes.empty());
}

// Standards the program wrote itself tell nobody; a fit shows them all, and
// its curve runs over the axes in force. Delete then empties a row: the fit
// stays, the axes shrink to the standards left.
TEST_F(AxesSuivent, AFitAndEmptiedCellsBringTheAxesAlong)
{
    for (int r = 1; r <= 8; ++r) {
        gui->tableau->setValeur(r, 1, std::atof(elisa[r - 1].concentration));
        gui->tableau->setValeur(r, 2, std::atof(elisa[r - 1].lecture));
    }
    verifierAxesDeDepart(gui);

    gui->curfitBouton->do_callback();
    ASSERT_NE(gui->ajustement.get(), nullptr);
    verifierAxes(gui, {0, 1200, 200}, {0, 3, 0.5});
    verifierStandardsVisibles(gui, {0, 1200, 200}, {0, 3, 0.5});
    const Pixels avecCourbe(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
    gui->graphe->coefficients = nullptr;
    const Pixels sansCourbe(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
    gui->graphe->coefficients = &gui->ajustement->coefficients;
    int points = 0;
    for (size_t i = 0; i < avecCourbe.donnees.size(); i += 3)
        if (avecCourbe.donnees[i] != sansCourbe.donnees[i]) ++points;
    EXPECT_GT(points, 50) << "the curve runs through the standards' range";

    presser(dansCellule(1, 1));    // the grid takes the keys
    presser(dansNumero(8));
    touche(FL_Delete);
    ASSERT_EQ(gui->tableau->getValeur(8, 1), nullptr);
    EXPECT_EQ(gui->ajustement.get(), nullptr) << "a deleted standard clears the fit";
    verifierAxes(gui, {0, 600, 100}, {0, 1.8, 0.2});
    verifierStandardsVisibles(gui, {0, 600, 100}, {0, 1.8, 0.2});
}

struct CasAxeFixe {
    const char* nom;
    DefAxes* StdGui::*dialogue;
    Fl_Double_Window* StdGui::*fenetre;
    Fl_Callback* ouvrir;
    AxeValeurs* (Graphe::*valeurs)();
    AxeValeurs* (Graphe::*autre)();
    AxeValeurs reglage;
    Axe suivi, autreSuivi, autreApres;
};

// Refusing, closing or moving an axis leaves it following; applying it fixes
// it through later deletes, pastes and fits, while the other axis goes on
// following.
TEST_F(AxesSuivent, AnAxisSetInItsDialogStaysPut)
{
    const CasAxeFixe cas[] = {
        {"X", &StdGui::defAxeX, &StdGui::fenetreAxeX, axeXCb,
         &Graphe::getAxeXValeurs, &Graphe::getAxeYValeurs, {0, 2000, 0, 250, 1},
         {0, 2500, 500}, {0, 4.5, 0.5}, {0, 3, 0.5}},
        {"Y", &StdGui::defAxeY, &StdGui::fenetreAxeY, axeYCb,
         &Graphe::getAxeYValeurs, &Graphe::getAxeXValeurs, {0, 5, 0, 1, 0},
         {0, 4.5, 0.5}, {0, 2500, 500}, {0, 1200, 200}},
    };
    for (const CasAxeFixe& c : cas) {
        SCOPED_TRACE(c.nom);
        FenetreStandards f;
        gui = f.gui;
        montrer(gui->fenetre);
        DefAxes* d = gui->*c.dialogue;
        collerStandards(elisa);

        AxeValeurs refuse{0, 10, 0, 0, 1};    // interval 0: " Error # 4"
        appliquer(d, c.ouvrir, refuse);
        ASSERT_STREQ(d->erreurSortie->value(), " Error # 4");
        (gui->*c.fenetre)->hide();
        resetAxePositionCb(nullptr, gui);
        taperStandards({{"2000", "4"}}, 9);
        verifierAxe((gui->graphe->*c.valeurs)(), c.suivi, "still following");
        verifierAxe((gui->graphe->*c.autre)(), c.autreSuivi, "the other axis");

        appliquer(d, c.ouvrir, c.reglage);
        ASSERT_FALSE((gui->*c.fenetre)->shown());
        presser(dansCellule(1, 1));
        presser(dansNumero(9));
        touche(FL_Delete);
        collerStandards({{"5", "0.06"}}, 10);
        gui->curfitBouton->do_callback();
        ASSERT_NE(gui->ajustement.get(), nullptr);

        const AxeValeurs* r = (gui->graphe->*c.valeurs)();
        EXPECT_EQ(r->valeurMin, c.reglage.valeurMin);
        EXPECT_EQ(r->valeurMax, c.reglage.valeurMax);
        EXPECT_EQ(r->premiereMarque, c.reglage.premiereMarque);
        EXPECT_EQ(r->intervalle, c.reglage.intervalle);
        EXPECT_EQ(r->nbMarques, c.reglage.nbMarques);
        verifierAxe((gui->graphe->*c.autre)(), c.autreApres, "the other axis, after");
    }
    gui = fenetres.gui;
}
