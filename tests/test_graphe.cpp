// The plot of the standard-curve window, read back pixel by pixel: axes,
// marks, labels, standards, curve and handles; the mouse on the axes; the
// axis dialogs and their checks; resizing.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "graphe.h"
#include "matrice.h"
#include "stdgui.h"
#include "tableau.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ends the process after that many seconds (0: never). Windows has no such
// alarm; there ctest's own time limit ends a test that hangs.
void minuterie(unsigned secondes)
{
#ifndef _WIN32
    alarm(secondes);
#else
    (void)secondes;
#endif
}

constexpr unsigned NOIR = 0x000000;
constexpr unsigned BLANC = 0xFFFFFF;
constexpr unsigned BLEU = 0x0000FF;
constexpr unsigned HORS = 0xFF00FF;    // what Pixels leaves where nothing was drawn

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// The figures below were worked out for a plot whose left edge stands at
// x 405; the window puts it this much further right, beside the standards'
// figures. The drawing and the mouse are read and sent in those coordinates.
constexpr int DECALAGE = LARGEUR_RECALCULS;
constexpr int X_GRAPHE = 405 + DECALAGE;    // where the window puts the plot

struct Dessin {
    Pixels pixels;
    int l, h;
    unsigned at(int x, int y) const { return pixels.at(x + DECALAGE, y); }
};

// The window is never destroyed by the program; the tests free it themselves.
Dessin dessin(StdGui* gui)
{
    Pixels p(gui->graphe, 800 + DECALAGE, 700);
    return {p, 800, 700};
}

// Synthesized mouse, in window coordinates.
void appuyer(Graphe* g, int x, int y, int clics = 0, int bouton = 1)
{
    Fl::e_x = x + DECALAGE;
    Fl::e_y = y;
    Fl::e_clicks = clics;
    Fl::e_keysym = FL_Button + bouton;
    Fl::e_state = FL_BUTTON(bouton);
    g->handle(FL_PUSH);
}

void glisser(Graphe* g, int x, int y)
{
    Fl::e_x = x + DECALAGE;
    Fl::e_y = y;
    g->handle(FL_DRAG);
}

std::vector<int> colonnesNoires(const Dessin& p, int y, int x0, int x1)
{
    std::vector<int> noires;
    for (int x = x0; x <= x1; ++x)
        if (p.at(x, y) == NOIR) noires.push_back(x);
    return noires;
}

std::vector<int> lignesNoires(const Dessin& p, int x, int y0, int y1)
{
    std::vector<int> noires;
    for (int y = y0; y <= y1; ++y)
        if (p.at(x, y) == NOIR) noires.push_back(y);
    return noires;
}

// Whether anything but the white field shows in the box.
bool encre(const Dessin& p, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (p.at(x, y) != BLANC) return true;
    return false;
}

int compter(const Dessin& p, unsigned couleur)
{
    int n = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.l; ++x)
            if (p.at(x, y) == couleur) ++n;
    return n;
}

// The X axis as drawn: two black rows, y and the one above, from debut to fin.
void verifierAxeX(const Dessin& p, int debut, int fin, int y)
{
    const int gauche = std::min(debut, fin), droite = std::max(debut, fin);
    const int milieu = (gauche + droite) / 2;
    for (int ligne : {y - 1, y})
        for (int x : {gauche, milieu, droite}) EXPECT_EQ(p.at(x, ligne), NOIR) << x << "," << ligne;
    // Beside the Y axis, which runs up from there, the X axis's length cannot be told.
    auto axeY = [&](int x) { return p.at(x, y - 30) == NOIR && p.at(x, y - 60) == NOIR; };
    if (!axeY(gauche - 1)) {
        EXPECT_NE(p.at(gauche - 1, y - 1), NOIR) << "X axis longer than expected";
    }
    if (!axeY(droite + 1)) {
        EXPECT_NE(p.at(droite + 1, y - 1), NOIR) << "X axis longer than expected";
    }
    EXPECT_NE(p.at(milieu, y - 2), NOIR) << "X axis thicker than expected";
}

// The Y axis as drawn: two black columns, x and the one to its right.
void verifierAxeY(const Dessin& p, int x, int bas, int haut)
{
    const int dessus = std::min(bas, haut), dessous = std::max(bas, haut);
    const int milieu = (dessus + dessous) / 2;
    for (int colonne : {x, x + 1})
        for (int y : {dessus, milieu, dessous}) EXPECT_EQ(p.at(colonne, y), NOIR) << colonne << "," << y;
    EXPECT_NE(p.at(x + 1, dessus - 1), NOIR) << "Y axis longer than expected";
    EXPECT_NE(p.at(x + 1, dessous + 1), NOIR) << "Y axis longer than expected";
    EXPECT_NE(p.at(x + 2, milieu), NOIR) << "Y axis thicker than expected";
}

// Both axes from one origin at (20 %, 85 %) of the plot, to 90 % of its
// width and 15 % of its height.
void verifierAxesDeDepart(const Dessin& p)
{
    verifierAxeX(p, 484, 760, 455);
    verifierAxeY(p, 484, 455, 105);
}

class GrapheTest : public ::testing::Test {
protected:
    FenetreStandards fenetres;
    StdGui* gui = fenetres.gui;
};

} // namespace

// ------------------------------------------------------------ drawing

TEST_F(GrapheTest, AxesStartAtTheirFractionsOfThePlot)
{
    const Dessin p = dessin(gui);
    verifierAxesDeDepart(p);
    EXPECT_EQ(p.at(405, 30), NOIR);      // the frame
    EXPECT_EQ(p.at(799, 529), NOIR);
    EXPECT_EQ(p.at(406, 31), BLANC);     // the field
    EXPECT_EQ(p.at(404, 100), HORS);     // nothing beyond the plot
    EXPECT_EQ(p.at(600, 530), HORS);
}

TEST_F(GrapheTest, DefaultAxesCarryTheirMarksAndLabels)
{
    const Dessin p = dessin(gui);

    // X: eleven long ticks from 0 to 20; small ticks every 0.5 from 0.
    const std::vector<int> etiquettesX = {484, 511, 539, 566, 594, 622, 649, 677, 704, 732, 760};
    EXPECT_EQ(colonnesNoires(p, 462, 406, 798), etiquettesX);
    const std::vector<int> petitesX = colonnesNoires(p, 458, 406, 798);
    EXPECT_EQ(petitesX.size(), 41u);
    EXPECT_EQ(petitesX.front(), 484);
    EXPECT_EQ(petitesX.back(), 760);

    // Y: eleven long ticks from 0 to 2, the last value being 1.9999999999999998;
    // small ticks every 0.1 end at 1.9.
    // The scans stop above the X labels, whose 0 lies under the origin.
    const std::vector<int> etiquettesY = {105, 140, 175, 210, 245, 280, 315, 350, 385, 420, 455};
    EXPECT_EQ(lignesNoires(p, 480, 31, 460), etiquettesY);
    const std::vector<int> toutesY = {105, 122, 139, 140, 157, 174, 175, 192, 209, 210, 227, 245,
                                      262, 280, 297, 315, 332, 350, 367, 385, 402, 420, 437, 455};
    EXPECT_EQ(lignesNoires(p, 483, 31, 460), toutesY);

    // Labels: centred under the X ticks, 24 pixels under the axis; ending
    // where the Y ticks end, on their level.
    for (size_t i = 0; i < etiquettesX.size(); ++i) {
        const int x = etiquettesX[i];
        EXPECT_TRUE(encre(p, x - 6, 466, x + 6, 479)) << "label under " << x;
        EXPECT_FALSE(encre(p, x - 8, 480, x + 8, 485)) << "below the baseline of " << x;
        if (i + 1 < etiquettesX.size()) {
            const int entre = (x + etiquettesX[i + 1]) / 2;
            EXPECT_FALSE(encre(p, entre, 466, entre, 481)) << "between " << x;
        }
    }
    for (int y : etiquettesY) {
        EXPECT_TRUE(encre(p, 450, y - 11, 479, y)) << "label left of " << y;
        EXPECT_FALSE(encre(p, 480, y - 11, 481, y - 1)) << "label past the tick at " << y;
    }
}

// Wide labels on close ticks (0 to 3500 by 500, a protein assay's range) are
// drawn on every second (third...) tick from the first, each whole, apart
// from the next and centred under its tick; where they fit, every tick keeps
// its label.
TEST_F(GrapheTest, WideXLabelsSkipTicksRatherThanRunTogether)
{
    const struct {
        double max, intervalle;
        bool chaqueMarque;    // room for a label under every tick
    } table[] = {{3500, 500, false}, {700, 100, true}, {35000, 5000, false}, {350000, 25000, false}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.max);
        AxeValeurs r{0.0, c.max, 0.0, c.intervalle, 4};
        gui->graphe->setAxeXValeurs(r);
        const Dessin p = dessin(gui);
        const std::vector<int> ticks = colonnesNoires(p, 462, 406, 798);
        ASSERT_GE(ticks.size(), 8u);
        // The labels' ink, column by column, in runs parted by 3 blank columns or more.
        std::vector<std::pair<int, int>> etiquettes;
        int blancs = 99;
        for (int x = 406; x <= 798; ++x) {
            if (!encre(p, x, 466, x, 481)) {
                ++blancs;
                continue;
            }
            if (blancs >= 3) etiquettes.push_back({x, x});
            etiquettes.back().second = x;
            blancs = 0;
        }
        // Which tick each label is centred under.
        std::vector<size_t> sous;
        for (const auto& e : etiquettes) {
            const int centre = (e.first + e.second) / 2;
            const auto t = std::find_if(ticks.begin(), ticks.end(), [centre](int x) { return std::abs(x - centre) <= 2; });
            ASSERT_TRUE(t != ticks.end()) << "a label centred at " << centre << " under no tick";
            sous.push_back(static_cast<size_t>(t - ticks.begin()));
        }
        ASSERT_GE(sous.size(), 2u);
        EXPECT_EQ(sous[0], 0u) << "the first tick labelled";
        const size_t pas = sous[1] - sous[0];
        EXPECT_EQ(pas == 1, c.chaqueMarque);
        for (size_t i = 1; i < sous.size(); ++i) EXPECT_EQ(sous[i] - sous[i - 1], pas) << "label " << i;
        EXPECT_EQ(sous.size(), (ticks.size() - 1) / pas + 1) << "every step's tick labelled to the end";
    }
}

TEST_F(GrapheTest, LabelledMarksStopAtFiftySmallMarksGoOn)
{
    for (int nbMarques : {1, 0}) {
        SCOPED_TRACE(nbMarques);
        AxeValeurs r{0.0, 100.0, 0.0, 1.0, nbMarques};
        gui->graphe->setAxeXValeurs(r);
        const Dessin p = dessin(gui);
        const std::vector<int> longues = colonnesNoires(p, 462, 406, 798);
        ASSERT_EQ(longues.size(), 50u);
        EXPECT_EQ(longues.front(), 484);
        EXPECT_EQ(longues.back(), 619);    // 49
        const std::vector<int> audela = colonnesNoires(p, 458, 620, 798);
        if (nbMarques > 0) {
            EXPECT_FALSE(audela.empty());
            EXPECT_EQ(p.at(760, 458), NOIR);    // the small mark at 100
        } else {
            EXPECT_TRUE(audela.empty());
        }
    }
}

struct CasStandard {
    const char* nom;
    double concentration, lecture;
    bool dessine;
    int x, y;
    bool surAxeX = false;    // the X axis runs just above the square
};

TEST_F(GrapheTest, StandardsInsideBothRangesAreFourPixelSquares)
{
    const Dessin vide = dessin(gui);
    const CasStandard table[] = {
        {"both minima", 0, 0, true, 484, 455, true},
        {"both maxima", 20, 2, true, 760, 105},
        {"inside", 10, 1, true, 622, 280},
        {"concentration just below", -0.001, 1, false, 0, 0},
        {"read value just above", 10, 2.0001, false, 0, 0},
        {"NaN concentration", NaN, 1, false, 0, 0},
        {"infinite read value", 10, INF, false, 0, 0},
    };
    Tableau* t = gui->tableau;
    for (const CasStandard& c : table) {
        SCOPED_TRACE(c.nom);
        t->setValeur(3, 1, c.concentration);
        t->setValeur(3, 2, c.lecture);
        ASSERT_NE(t->getValeur(3, 1), nullptr);
        const Dessin p = dessin(gui);
        if (c.dessine) {
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) EXPECT_EQ(p.at(c.x + dx, c.y + dy), NOIR) << dx << "," << dy;
            EXPECT_EQ(p.at(c.x - 1, c.y + 1), BLANC);
            EXPECT_EQ(p.at(c.x + 4, c.y + 1), BLANC);
            EXPECT_EQ(p.at(c.x + 1, c.y - 1), c.surAxeX ? NOIR : BLANC);
            EXPECT_EQ(p.at(c.x + 1, c.y + 4), BLANC);
        } else {
            EXPECT_TRUE(p.pixels.donnees == vide.pixels.donnees) << "drawn although out of range";
        }
        t->effacerColonne(1);
        t->effacerColonne(2);
    }

    t->setValeur(15, 1, 10);    // a concentration without its read value
    EXPECT_TRUE(dessin(gui).pixels.donnees == vide.pixels.donnees);
}

struct CasCourbe {
    double a0, a1;
    int nbPoints;
    int xPremier, yPremier, xDernier, yDernier;
};

TEST_F(GrapheTest, CurveIsOneDotPerHundredthOfTheYRange)
{
    const Dessin vide = dessin(gui);
    const CasCourbe table[] = {
        // The 101st sample lands past 2: not drawn; the first, at the origin,
        // lies on the axes.
        {0, 10, 99, 486, 451, 757, 108},
        {0, 20, 49, 489, 451, 754, 283},     // leaves the X range at read value 1
        {-5, 20, 50, 486, 409, 757, 237},    // enters it at read value 0.25, on the Y axis
    };
    for (const CasCourbe& c : table) {
        SCOPED_TRACE(c.a1);
        Vecteur fit(2);
        fit.valeurs[0] = c.a0;
        fit.valeurs[1] = c.a1;
        gui->graphe->coefficients = &fit;
        const Dessin p = dessin(gui);
        gui->graphe->coefficients = nullptr;

        // Every changed pixel is a black dot, walking up and to the right.
        std::vector<std::pair<int, int>> points;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.l; ++x)
                if (p.at(x, y) != vide.at(x, y)) {
                    EXPECT_EQ(p.at(x, y), NOIR);
                    points.emplace_back(x, y);
                }
        ASSERT_EQ(static_cast<int>(points.size()), c.nbPoints);
        EXPECT_EQ(points.back(), std::make_pair(c.xPremier, c.yPremier));    // lowest row last
        EXPECT_EQ(points.front(), std::make_pair(c.xDernier, c.yDernier));
        for (size_t i = 1; i < points.size(); ++i) {
            EXPECT_GT(points[i].second, points[i - 1].second);
            EXPECT_LT(points[i].first, points[i - 1].first);
        }
    }
}

struct CasPoignees {
    const char* nom;
    int x, y;
    int selection;
    int coins[3][2];    // top-left pixels of the start, middle and end handles
};

TEST_F(GrapheTest, SelectedAxisShowsThreeBlueHandles)
{
    const CasPoignees table[] = {
        {"X axis", 600, 455, 1, {{484, 450}, {617, 450}, {751, 450}}},
        {"Y axis", 484, 300, 2, {{480, 446}, {480, 275}, {480, 105}}},
    };
    for (const CasPoignees& c : table) {
        SCOPED_TRACE(c.nom);
        appuyer(gui->graphe, c.x, c.y);
        ASSERT_EQ(gui->graphe->axeSelection(), c.selection);
        const Dessin p = dessin(gui);
        EXPECT_EQ(compter(p, BLEU), 300);
        for (const auto& coin : c.coins) {
            const int x = coin[0], y = coin[1];
            EXPECT_EQ(p.at(x, y), BLEU) << x << "," << y;
            EXPECT_EQ(p.at(x + 9, y + 9), BLEU) << x << "," << y;
            EXPECT_NE(p.at(x - 1, y), BLEU) << x << "," << y;
            EXPECT_NE(p.at(x + 10, y + 9), BLEU) << x << "," << y;
        }
    }

    appuyer(gui->graphe, 600, 200);
    EXPECT_EQ(gui->graphe->axeSelection(), 0);
    EXPECT_EQ(compter(dessin(gui), BLEU), 0);
}

// ------------------------------------------------------------ the mouse

struct CasAppui {
    const char* nom;
    int avantX, avantY;    // a first press that selects an axis, or none (-1)
    int x, y, bouton;
    int selection;
};

TEST_F(GrapheTest, PressSelectsTheAxisUnderItAndNothingElse)
{
    const CasAppui table[] = {
        {"on the X axis, 6 above", -1, -1, 600, 449, 1, 1},
        {"7 above the X axis", -1, -1, 600, 448, 1, 0},
        {"left of both axes", -1, -1, 477, 455, 1, 0},
        {"on the Y axis, 6 left", -1, -1, 478, 105, 1, 2},
        {"7 left of the Y axis", -1, -1, 477, 105, 1, 0},
        {"under the origin", -1, -1, 484, 462, 1, 0},
        {"at the origin, nothing selected: the X axis", -1, -1, 486, 452, 1, 1},
        {"right button", -1, -1, 600, 455, 3, 1},
        {"X end handle, outside the X area", 600, 455, 761, 455, 1, 0},
        {"Y start handle at the origin keeps the Y axis", 484, 300, 486, 452, 1, 2},
        {"Y start handle under the origin: the X axis", 484, 300, 484, 456, 1, 1},
    };
    for (const CasAppui& c : table) {
        SCOPED_TRACE(c.nom);
        FenetreStandards f;
        StdGui* g = f.gui;
        if (c.avantX >= 0) appuyer(g->graphe, c.avantX, c.avantY);
        appuyer(g->graphe, c.x, c.y, 0, c.bouton);
        EXPECT_EQ(g->graphe->axeSelection(), c.selection);
    }
}

enum class Entracte { aucun, relacher, quitter };

struct CasGlisser {
    const char* nom;
    int selX, selY;        // the press that selects the axis, or none (-1)
    int prendreX, prendreY;
    Entracte entracte;
    int versX, versY;
    int xDebut, xFin, yX;  // the X axis afterwards
    int xY, yBas, yHaut;   // the Y axis afterwards
};

TEST_F(GrapheTest, DraggingAHandleMovesThatEndOnly)
{
    const CasGlisser table[] = {
        {"X start", 600, 455, 486, 455, Entracte::aucun, 450, 200, 450, 760, 455, 484, 455, 105},
        {"X middle", 600, 455, 622, 458, Entracte::aucun, 700, 300, 484, 760, 300, 484, 455, 105},
        {"X end", 600, 455, 758, 452, Entracte::aucun, 700, 10, 484, 700, 455, 484, 455, 105},
        {"X end past its start", 600, 455, 760, 455, Entracte::aucun, 420, 455, 420, 484, 455, 484, 455, 105},
        {"Y start", 484, 300, 484, 452, Entracte::aucun, 10, 480, 484, 760, 455, 484, 480, 105},
        {"Y middle", 484, 300, 486, 280, Entracte::aucun, 605, 10, 484, 760, 455, 605, 455, 105},
        {"Y end", 484, 300, 484, 107, Entracte::aucun, 700, 50, 484, 760, 455, 484, 455, 50},
        {"no axis selected before", -1, -1, 486, 455, Entracte::aucun, 450, 200, 484, 760, 455, 484, 455, 105},
        {"handle kept after release", 600, 455, 758, 455, Entracte::relacher, 700, 455, 484, 700, 455, 484, 455, 105},
        {"handle dropped on leaving", 600, 455, 758, 455, Entracte::quitter, 700, 455, 484, 760, 455, 484, 455, 105},
    };
    for (const CasGlisser& c : table) {
        SCOPED_TRACE(c.nom);
        FenetreStandards f;
        StdGui* g = f.gui;
        if (c.selX >= 0) appuyer(g->graphe, c.selX, c.selY);
        appuyer(g->graphe, c.prendreX, c.prendreY);
        if (c.entracte == Entracte::relacher) {
            EXPECT_EQ(g->graphe->handle(FL_RELEASE), 0);
        } else if (c.entracte == Entracte::quitter) {
            EXPECT_EQ(g->graphe->handle(FL_LEAVE), 1);
        }
        glisser(g->graphe, c.versX, c.versY);
        EXPECT_EQ(g->graphe->handle(FL_LEAVE), 1);    // hides the handles
        EXPECT_EQ(g->graphe->axeSelection(), 0);
        const Dessin p = dessin(g);
        verifierAxeX(p, c.xDebut, c.xFin, c.yX);
        verifierAxeY(p, c.xY, c.yBas, c.yHaut);
    }
}

TEST_F(GrapheTest, DraggedYEndStretchesTheStandardsAndStaysInThePlot)
{
    gui->tableau->setValeur(1, 1, 10);
    gui->tableau->setValeur(1, 2, 1);
    appuyer(gui->graphe, 484, 300);
    appuyer(gui->graphe, 484, 107);
    glisser(gui->graphe, 484, 5);    // above the plot, which starts at 30
    gui->graphe->handle(FL_LEAVE);
    const Dessin p = dessin(gui);
    EXPECT_EQ(p.at(622, 230), NOIR) << "read value 1 halfway between 455 and 5";
    EXPECT_EQ(p.at(623, 281), BLANC) << "no longer at its old place";
    EXPECT_EQ(p.at(485, 31), NOIR);
    EXPECT_EQ(p.at(485, 20), HORS) << "drawn outside the plot";
}

struct CasDoubleClic {
    const char* nom;
    int x, y, clics;
    int selection;
    bool dialogueX, dialogueY;
};

TEST_F(GrapheTest, DoubleClickOpensTheDialogOfTheAxisUnderIt)
{
    const CasDoubleClic table[] = {
        {"on the X axis", 600, 455, 1, 1, true, false},
        {"on the Y axis", 484, 300, 1, 2, false, true},
        {"beside both", 600, 200, 1, 0, false, false},
        {"single press on the X axis", 600, 455, 0, 1, false, false},
    };
    for (const CasDoubleClic& c : table) {
        SCOPED_TRACE(c.nom);
        FenetreStandards f;
        StdGui* g = f.gui;
        testing::internal::CaptureStdout();
        appuyer(g->graphe, c.x, c.y, c.clics);
        const std::string sortie = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Fl::event_clicks(), 0);
        EXPECT_EQ(g->graphe->axeSelection(), c.selection);
        EXPECT_EQ(g->fenetreAxeX->shown() != 0, c.dialogueX);
        EXPECT_EQ(g->fenetreAxeY->shown() != 0, c.dialogueY);
        EXPECT_EQ(sortie, c.dialogueX ? "0\n2\n" : "");
        EXPECT_EQ(g->fenetreAxeX->modal() != 0, c.dialogueX);
        g->fenetreAxeX->hide();
        g->fenetreAxeY->hide();
    }
}

// ------------------------------------------------------------ geometry

TEST_F(GrapheTest, ResizeKeepsTheAxesWhereAResetWouldPutThem)
{
    gui->graphe->resize(X_GRAPHE, 30, 297, 397);
    const Dessin p = dessin(gui);
    // 405 + 297 x 20 / 100, 405 + 297 x 90 / 100, 30 + 397 x 85 / 100 and
    // 30 + 397 x 15 / 100, each truncated once.
    verifierAxeX(p, 464, 672, 367);
    verifierAxeY(p, 464, 367, 89);

    resetAxePositionCb(gui->menuBar, gui);
    EXPECT_TRUE(dessin(gui).pixels.donnees == p.pixels.donnees);
}

// Whatever sizes the plot goes through, zero and negative ones included,
// coming back to a size gives the axes the pixels they had at that size.
TEST_F(GrapheTest, ResizingBackRestoresTheAxesDraggedOrNot)
{
    const std::vector<std::vector<std::pair<int, int>>> parcours = {
        {{395, 203}},
        {{0, 0}, {0, 500}, {395, 0}, {0, 0}},
        {{197, 250}, {1000, 1000}, {3, 7}, {-20, -40}, {396, 499}},
    };
    Dessin depart = dessin(gui);
    for (bool deplaces : {false, true}) {
        if (deplaces) {
            appuyer(gui->graphe, 600, 455);
            appuyer(gui->graphe, 622, 455);
            glisser(gui->graphe, 622, 300);    // the X axis, off its start fraction
            appuyer(gui->graphe, 484, 200);
            appuyer(gui->graphe, 484, 105);
            glisser(gui->graphe, 484, 61);     // the Y axis's top end
            gui->graphe->handle(FL_LEAVE);
            depart = dessin(gui);
            verifierAxeX(depart, 484, 760, 300);
            verifierAxeY(depart, 484, 455, 61);
        }
        for (const auto& tailles : parcours) {
            SCOPED_TRACE(std::string(deplaces ? "dragged, " : "start, ") + std::to_string(tailles.size()) + " sizes");
            for (const auto& t : tailles) gui->graphe->resize(X_GRAPHE, 30, t.first, t.second);
            gui->graphe->resize(X_GRAPHE, 30, 395, 500);
            EXPECT_TRUE(dessin(gui).pixels.donnees == depart.pixels.donnees);
        }
    }
}

// The window made very low and restored: the axes come back, not shifted up
// and stretched to the plot's top edge.
TEST_F(GrapheTest, AWindowMadeLowAndRestoredShowsTheSameAxes)
{
    const int largeur = gui->fenetre->w();
    for (int hauteur : {203, 31, 1}) {
        SCOPED_TRACE(hauteur);
        gui->fenetre->resize(gui->fenetre->x(), gui->fenetre->y(), largeur, hauteur);
        gui->fenetre->resize(gui->fenetre->x(), gui->fenetre->y(), largeur, 720);
        ASSERT_EQ(gui->graphe->h(), 500);
        verifierAxesDeDepart(dessin(gui));
    }
}

TEST_F(GrapheTest, ResetPutsTheAxesBackAndKeepsTheirSettings)
{
    AxeValeurs r{-1.0, 1.0, -1.0, 0.5, 4};
    gui->graphe->setAxeYValeurs(r);
    FenetreStandards f;
    StdGui* temoin = f.gui;
    temoin->graphe->setAxeYValeurs(r);

    appuyer(gui->graphe, 600, 455);
    appuyer(gui->graphe, 622, 455);
    glisser(gui->graphe, 622, 300);
    appuyer(gui->graphe, 484, 200);
    appuyer(gui->graphe, 484, 107);
    glisser(gui->graphe, 484, 60);
    gui->graphe->handle(FL_LEAVE);
    ASSERT_FALSE(dessin(gui).pixels.donnees == dessin(temoin).pixels.donnees);

    resetAxePositionCb(gui->menuBar, gui);
    EXPECT_TRUE(dessin(gui).pixels.donnees == dessin(temoin).pixels.donnees);
}

// ------------------------------------------------------------ hostile settings

struct CasHostile {
    const char* nom;
    AxeValeurs valeurs;
};

// Every record here passes the dialog's checks, so a user can set it.
TEST_F(GrapheTest, AnyAcceptedSettingsDrawInBoundedTime)
{
    const CasHostile table[] = {
        {"interval tiny beside the range", {0.0, 1e9, 0.0, 1e-9, 10}},
        {"step too small to move the value", {0.0, 1e18, 1e17, 1.0, 10}},
        {"step rounded to zero", {0.0, 1.0, 0.0, 5e-324, 10}},
        {"infinite maximum", {0.0, INF, 0.0, 1.0, 10}},
        {"infinite both ways", {-INF, INF, 0.0, 1.0, 10}},
        {"range beyond the largest double", {-1.7e308, 1.7e308, -1.7e308, 1e300, 10}},
        {"infinite interval", {0.0, 1.0, 0.0, INF, 10}},
    };
    Vecteur fit(3);
    fit.valeurs[0] = 1e300;
    fit.valeurs[1] = -1e300;
    fit.valeurs[2] = 1e300;
    const double extremes[][2] = {{1e308, -1e308}, {0.5, 1e300}, {-1e300, 0.5}, {1e-300, 1e-300}};
    for (int i = 0; i < 4; ++i) {
        gui->tableau->setValeur(i + 1, 1, extremes[i][0]);
        gui->tableau->setValeur(i + 1, 2, extremes[i][1]);
    }
    gui->graphe->coefficients = &fit;
    for (const CasHostile& c : table) {
        SCOPED_TRACE(c.nom);
        AxeValeurs r = c.valeurs;
        gui->graphe->setAxeXValeurs(r);
        gui->graphe->setAxeYValeurs(r);
        minuterie(120);    // a draw that never ends kills the test instead of the suite
        const Dessin p = dessin(gui);
        minuterie(0);
        // Whatever room the labels take, the Y axis stands from 20 % on and
        // the X axis leaves its foot, at 85 % of the height.
        int xAxeY = -1;
        for (int x = 484; x < 798 && xAxeY < 0; ++x)
            if (lignesNoires(p, x, 200, 400).size() == 201) xAxeY = x;
        ASSERT_GE(xAxeY, 484);
        EXPECT_EQ(colonnesNoires(p, 454, xAxeY, xAxeY + 40).size(), 41u);
        EXPECT_EQ(colonnesNoires(p, 455, xAxeY, xAxeY + 40).size(), 41u);
        EXPECT_EQ(p.at(405, 30), NOIR);
        EXPECT_EQ(p.at(404, 100), HORS);
    }
    gui->graphe->coefficients = nullptr;
}

// ------------------------------------------------------------ the axis dialogs

struct Dialogue {
    const char* nom;
    DefAxes* d;
    Fl_Window* fenetre;
    Fl_Callback* ouvrir;
    Fl_Callback* appliquer;
    AxeValeurs* valeurs;
};

std::vector<Dialogue> dialogues(StdGui* gui)
{
    return {{"X", gui->defAxeX, gui->fenetreAxeX, axeXCb, axeXAppliquerCb, gui->graphe->getAxeXValeurs()},
            {"Y", gui->defAxeY, gui->fenetreAxeY, axeYCb, axeYAppliquerCb, gui->graphe->getAxeYValeurs()}};
}

bool meme(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

void ouvrir(StdGui* gui, const Dialogue& dlg)
{
    testing::internal::CaptureStdout();
    dlg.ouvrir(gui->menuBar, gui);
    testing::internal::GetCapturedStdout();
}

TEST_F(GrapheTest, OpeningFillsTheDialogFromThePlot)
{
    struct Attendu {
        double max, min, premiere, intervalle, marques;
        const char* sortie;
        bool modal;
    } attendus[] = {{20, 0, 0, 2, 3, "0\n2\n", true}, {2, 0, 0, 0.2, 1, "", false}};
    const std::vector<Dialogue> dlgs = dialogues(gui);
    for (int i = 0; i < 2; ++i) {
        const Dialogue& dlg = dlgs[i];
        const Attendu& a = attendus[i];
        SCOPED_TRACE(dlg.nom);
        testing::internal::CaptureStdout();
        dlg.ouvrir(gui->menuBar, gui);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), a.sortie);
        EXPECT_EQ(dlg.d->maximumInput->value(), a.max);
        EXPECT_EQ(dlg.d->minimumInput->value(), a.min);
        EXPECT_EQ(dlg.d->premiereMarqueInput->value(), a.premiere);
        EXPECT_EQ(dlg.d->intervalleInput->value(), a.intervalle);
        EXPECT_EQ(dlg.d->nbMarquesSpinner->value(), a.marques);
        EXPECT_TRUE(dlg.fenetre->shown());
        EXPECT_EQ(dlg.fenetre->modal() != 0, a.modal);
        dlg.fenetre->hide();
    }

    // Texts typed but not applied: the X dialog shows its first mark and
    // interval afresh; the Y dialog keeps the text of a value that is unchanged.
    for (DefAxes* d : {gui->defAxeX, gui->defAxeY}) {
        d->premiereMarqueInput->input.value("2.00");
        d->intervalleInput->input.value("0.20");
    }
    for (const Dialogue& dlg : dlgs) ouvrir(gui, dlg);
    EXPECT_STREQ(gui->defAxeX->premiereMarqueInput->input.value(), "0");
    EXPECT_STREQ(gui->defAxeX->intervalleInput->input.value(), "2");
    EXPECT_STREQ(gui->defAxeY->premiereMarqueInput->input.value(), "2.00");
    EXPECT_STREQ(gui->defAxeY->intervalleInput->input.value(), "0.20");
    for (const Dialogue& dlg : dlgs) dlg.fenetre->hide();
}

struct CasApplication {
    const char* nom;
    double max, min, premiere, intervalle, marques;
    const char* message;
    const char* explication;    // null with the accepted settings
};

const char* const premiereEnDeca =
    "The first mark lies below the minimum, outside the range: make it the minimum or more.";
const char* const premiereAuDela =
    "The first mark lies at or above the maximum, outside the range: lower it or raise the maximum.";
const char* const intervalleNul =
    "The interval between marks must be greater than 0: type the step from one mark to the next.";

TEST_F(GrapheTest, ApplyTakesTestedSettingsOrShowsTheHighestFailedCheck)
{
    const CasApplication table[] = {
        {"accepted, first mark at the minimum", 10, 1, 1, 0.5, 2.7, " ", nullptr},
        {"first mark at the maximum", 10, 1, 10, 1, 2, " Error # 3", premiereAuDela},
        {"everything equal", 10, 10, 10, 1, 2, " Error # 3", premiereAuDela},
        {"empty range, first mark below", 10, 10, 5, 1, 2, " Error # 2", premiereEnDeca},
        {"all four checks fail", 5, 10, 7, 0, 2, " Error # 4", intervalleNul},
        {"negative interval", 10, 0, 1, -1, 2, " Error # 4", intervalleNul},
        {"NaN maximum", NaN, 0, 1, 1, 2, " Error # 3", premiereAuDela},
        {"NaN minimum", 10, NaN, 1, 1, 2, " Error # 2", premiereEnDeca},
        {"NaN interval", 10, 0, 1, NaN, 2, " Error # 4", intervalleNul},
    };
    for (const CasApplication& c : table) {
        FenetreStandards f;
        StdGui* g = f.gui;
        for (const Dialogue& dlg : dialogues(g)) {
            SCOPED_TRACE(std::string(c.nom) + ", " + dlg.nom);
            const AxeValeurs avant = *dlg.valeurs;
            ouvrir(g, dlg);
            dlg.d->maximumInput->value(c.max);
            dlg.d->minimumInput->value(c.min);
            dlg.d->premiereMarqueInput->value(c.premiere);
            dlg.d->intervalleInput->value(c.intervalle);
            dlg.d->nbMarquesSpinner->value(c.marques);
            dlg.appliquer(dlg.d->appliquerBouton, g);

            EXPECT_STREQ(dlg.d->erreurSortie->value(), c.message);
            EXPECT_STREQ(dlg.d->explication->label(), c.explication);
            const bool accepte = std::string(c.message) == " ";
            EXPECT_EQ(dlg.fenetre->shown() != 0, !accepte);
            const AxeValeurs& r = *dlg.valeurs;
            if (accepte) {
                EXPECT_EQ(r.valeurMax, c.max);
                EXPECT_EQ(r.valeurMin, c.min);
                EXPECT_EQ(r.premiereMarque, c.premiere);
                EXPECT_EQ(r.intervalle, c.intervalle);
                EXPECT_EQ(r.nbMarques, 2);
            } else {
                EXPECT_EQ(r.valeurMax, avant.valeurMax);
                EXPECT_EQ(r.valeurMin, avant.valeurMin);
                EXPECT_EQ(r.premiereMarque, avant.premiereMarque);
                EXPECT_EQ(r.intervalle, avant.intervalle);
                EXPECT_EQ(r.nbMarques, avant.nbMarques);
                EXPECT_TRUE(meme(dlg.d->maximumInput->value(), c.max)) << "fields kept";
                EXPECT_TRUE(meme(dlg.d->minimumInput->value(), c.min));
                EXPECT_TRUE(meme(dlg.d->premiereMarqueInput->value(), c.premiere));
                EXPECT_TRUE(meme(dlg.d->intervalleInput->value(), c.intervalle));
            }
            dlg.fenetre->hide();
        }
    }
}

TEST_F(GrapheTest, AcceptedSettingsReachThePlot)
{
    const Dialogue dlg = dialogues(gui)[0];
    ouvrir(gui, dlg);
    dlg.d->maximumInput->value(40);
    dlg.d->nbMarquesSpinner->value(0);
    dlg.appliquer(dlg.d->appliquerBouton, gui);
    const Dessin p = dessin(gui);
    EXPECT_EQ(colonnesNoires(p, 462, 406, 798).size(), 21u);    // 0 to 40
    EXPECT_EQ(colonnesNoires(p, 458, 406, 798).size(), 21u);    // no small marks
}

TEST_F(GrapheTest, ErrorStaysUntilOneOfTheFourValuesChanges)
{
    for (const Dialogue& dlg : dialogues(gui)) {
        SCOPED_TRACE(dlg.nom);
        ouvrir(gui, dlg);
        dlg.d->intervalleInput->value(0);
        dlg.appliquer(dlg.d->appliquerBouton, gui);
        ASSERT_STREQ(dlg.d->erreurSortie->value(), " Error # 4");

        dlg.fenetre->hide();    // the close button applies nothing
        ouvrir(gui, dlg);
        EXPECT_STREQ(dlg.d->erreurSortie->value(), " Error # 4");
        EXPECT_STREQ(dlg.d->explication->label(), intervalleNul);
        EXPECT_EQ(dlg.d->intervalleInput->value(), dlg.valeurs->intervalle);

        for (Fl_Value_Input* champ : {dlg.d->maximumInput, dlg.d->minimumInput,
                                      dlg.d->premiereMarqueInput, dlg.d->intervalleInput}) {
            dlg.d->intervalleInput->value(0);
            dlg.appliquer(dlg.d->appliquerBouton, gui);
            ASSERT_STREQ(dlg.d->explication->label(), intervalleNul);
            champ->do_callback();
            EXPECT_STREQ(dlg.d->erreurSortie->value(), " ") << champ->label();
            EXPECT_EQ(dlg.d->explication->label(), nullptr) << champ->label();
        }
        dlg.fenetre->hide();
    }
}

namespace {

// The user types into a value field of the X-axis dialog as at the keyboard,
// replacing what it shows.
void taperDansChamp(StdGui* gui, Fl_Value_Input* champ, const std::string& touches)
{
    champ->take_focus();
    pomper(2);
    champ->input.position(0, champ->input.size());
    for (char c : touches) {
        const char texte[2] = {c, '\0'};
        envoyerToucheFenetre(gui->fenetreAxeX, static_cast<unsigned char>(c), texte);
    }
}

// Shows the window and opens the X axis dialog from the menu, as a user does;
// the two numbers the dialog prints are not what these tests look at.
void montrerDialogueX(StdGui* gui)
{
    montrer(gui->fenetre);
    testing::internal::CaptureStdout();
    axeXCb(gui->menuBar, gui);
    testing::internal::GetCapturedStdout();
    pomper();
}

} // namespace

// The fields read numbers as the grid does: "." or "," as the decimal
// separator, the locale's grouping, the text kept as typed.
TEST(DialogueAxeLocale, FullStopOrCommaIsTheDecimalSeparator)
{
    const struct {
        const char* locale;
        const char* touches;
        const char* texte;
        double valeur;
    } table[] = {
        {"fr_FR.UTF-8", "2.5", "2.5", 2.5},
        {"fr_FR.UTF-8", "0,25", "0,25", 0.25},
        {"fr_FR.UTF-8", "1x.5", "1.5", 1.5},    // a letter is not kept
        {"C", "2,5", "2,5", 2.5},
        {"C", "0.25", "0.25", 0.25},
        {"en_US.UTF-8", "1,520", "1,520", 1520},
        {"de_DE.UTF-8", "1.520,5", "1.520,5", 1520.5},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.touches);
        LocaleTemporaire locale(c.locale);
        EXIGER_LOCALE(locale);
        FenetreStandards f;
        montrerDialogueX(f.gui);
        Fl_Value_Input* champ = f->defAxeX->intervalleInput;
        f->defAxeX->erreurSortie->value(" Error # 4");
        taperDansChamp(f.gui, champ, c.touches);
        EXPECT_STREQ(champ->input.value(), c.texte);
        EXPECT_EQ(champ->value(), c.valeur);
        EXPECT_STREQ(f->defAxeX->erreurSortie->value(), " ") << "a typed change still blanks the error";
        f->fenetreAxeX->hide();
    }
}

TEST(DialogueAxeLocale, ValuesTypedUnderACommaLocaleReachThePlot)
{
    LocaleTemporaire locale("fr_FR.UTF-8");
    EXIGER_LOCALE(locale);
    FenetreStandards f;
    montrerDialogueX(f.gui);
    taperDansChamp(f.gui, f->defAxeX->maximumInput, "2.5");
    taperDansChamp(f.gui, f->defAxeX->premiereMarqueInput, "0.5");
    taperDansChamp(f.gui, f->defAxeX->intervalleInput, "0.5");
    axeXAppliquerCb(f->defAxeX->appliquerBouton, f.gui);

    EXPECT_STREQ(f->defAxeX->erreurSortie->value(), " ");
    EXPECT_FALSE(f->fenetreAxeX->shown());
    const AxeValeurs& r = *f->graphe->getAxeXValeurs();
    EXPECT_EQ(r.valeurMax, 2.5);
    EXPECT_EQ(r.premiereMarque, 0.5);
    EXPECT_EQ(r.intervalle, 0.5);
    EXPECT_EQ(r.valeurMin, 0.0);
}

// The Y axis dialog opened from the Graph menu by mouse: an interval of 0
// typed and Apply clicked shows the error number and what to mend; typing
// again takes the message away, and Apply then closes the dialog.
TEST(DialogueAxeSouris, UnRefusDitQuoiReparer)
{
    FenetreStandards g;
    montrer(g->fenetre);
    choisirDansLaBarre(g->menuBar, "Graph/Y axis");
    pomper();
    Fl_Window* f = g->fenetreAxeY;
    ASSERT_TRUE(f->shown());
    Fl_Value_Input* intervalle = g->defAxeY->intervalleInput;
    auto taper = [&](const std::string& touches) {
        envoyerSouris(f, FL_PUSH, intervalle->x() + 5, intervalle->y() + 5);
        envoyerSouris(f, FL_RELEASE, intervalle->x() + 5, intervalle->y() + 5);
        intervalle->input.position(0, intervalle->input.size());
        for (char c : touches) {
            const char texte[2] = {c, '\0'};
            envoyerToucheFenetre(f, static_cast<unsigned char>(c), texte);
        }
    };
    auto appliquer = [&] {
        Fl_Button* b = g->defAxeY->appliquerBouton;
        envoyerSouris(f, FL_PUSH, b->x() + 5, b->y() + 5);
        envoyerSouris(f, FL_RELEASE, b->x() + 5, b->y() + 5);
    };
    taper("0");
    appliquer();
    EXPECT_TRUE(f->shown());
    EXPECT_STREQ(g->defAxeY->erreurSortie->value(), " Error # 4");
    EXPECT_STREQ(g->defAxeY->explication->label(), intervalleNul);
    taper("0.5");
    EXPECT_STREQ(g->defAxeY->erreurSortie->value(), " ");
    EXPECT_EQ(g->defAxeY->explication->label(), nullptr);
    appliquer();
    EXPECT_FALSE(f->shown());
    EXPECT_EQ(g->graphe->getAxeYValeurs()->intervalle, 0.5);
}
