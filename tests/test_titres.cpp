// The plot's axis titles, read from its pixels: each names its column of the
// grid, lies beyond the marks' labels without touching anything else drawn,
// and stays whole inside the plot at the window's usual and smallest sizes;
// the smallest size is the one the window gives the window manager.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "graphe.h"
#include "stdgui.h"
#include "tableau.h"

#ifndef _WIN32
#include <X11/Xutil.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr unsigned BLANC = 0xFFFFFF;

struct Cadre {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool vide() const { return x1 < 0; }
    void ajouter(int x, int y)
    {
        x0 = std::min(x0, x); y0 = std::min(y0, y);
        x1 = std::max(x1, x); y1 = std::max(y1, y);
    }
    int largeur() const { return x1 - x0 + 1; }
    int hauteur() const { return y1 - y0 + 1; }
};

// The guide's eight standards, fitted at degree 3, so that the plot holds
// labels, standards and the curve around its titles.
void remplir(StdGui* gui)
{
    const double standards[][2] = {{0, 0.052}, {10, 0.118}, {25, 0.215}, {50, 0.377},
                                   {100, 0.662}, {200, 1.104}, {400, 1.652}, {800, 2.215}};
    int r = 1;
    for (const auto& s : standards) {
        gui->tableau->setValeur(r, 1, s[0]);
        gui->tableau->setValeur(r, 2, s[1]);
        ++r;
    }
    gui->graphe->suivreStandards();
    gui->degre = 3;
    curfit(gui);
}

// The plot drawn with and without its titles: what differs is the titles'
// ink, told apart by the side of the Y axis it lies on.
struct Titres {
    Cadre x, y;
    Pixels sans;
};

Titres lireTitres(StdGui* gui, int xAxeY)
{
    const int l = gui->fenetre->w(), h = gui->fenetre->h();
    const Pixels avec(gui->graphe, l, h);
    const std::string t1 = gui->tableau->titreColonne(1), t2 = gui->tableau->titreColonne(2);
    gui->tableau->colonneTitre(1, "");
    gui->tableau->colonneTitre(2, "");
    Titres t{{}, {}, Pixels(gui->graphe, l, h)};
    gui->tableau->colonneTitre(1, t1);
    gui->tableau->colonneTitre(2, t2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            if (avec.at(x, y) != t.sans.at(x, y)) (x < xAxeY ? t.y : t.x).ajouter(x, y);
    return t;
}

int largeurTexte(const char* texte)
{
    fl_font(FL_TIMES, 14);
    return static_cast<int>(fl_width(texte));
}

// Nothing but the white field under a title, a pixel around it included.
void verifierSeul(const Pixels& sans, const Cadre& c)
{
    for (int y = c.y0 - 1; y <= c.y1 + 1; ++y)
        for (int x = c.x0 - 1; x <= c.x1 + 1; ++x)
            ASSERT_EQ(sans.at(x, y), BLANC) << "something else drawn at " << x << ", " << y;
}

// Whole inside the plot's frame.
void verifierDedans(Graphe* g, const Cadre& c)
{
    EXPECT_GT(c.x0, g->x());
    EXPECT_GT(c.y0, g->y());
    EXPECT_LT(c.x1, g->x() + g->w() - 1);
    EXPECT_LT(c.y1, g->y() + g->h() - 1);
}

// Both titles at their start positions for the plot's present size.
void verifierTitres(StdGui* gui, const char* titreX, const char* titreY)
{
    Graphe* g = gui->graphe;
    const int xDebutX = g->x() + g->w() * 25 / 100, xFinX = g->x() + g->w() * 90 / 100;
    const int yAxeX = g->y() + g->h() * 85 / 100;
    const int xAxeY = g->x() + g->w() * 20 / 100;
    const Titres t = lireTitres(gui, xAxeY);
    ASSERT_FALSE(t.x.vide());
    ASSERT_FALSE(t.y.vide());
    // X: as wide as its text, centred under the axis, below the labels
    // (whose baseline is 24 pixels under the axis).
    EXPECT_NEAR(t.x.largeur(), largeurTexte(titreX), 3);
    EXPECT_NEAR((t.x.x0 + t.x.x1) / 2, (xDebutX + xFinX) / 2, 3);
    EXPECT_GT(t.x.y0, yAxeX + 24);
    EXPECT_LE(t.x.hauteur(), 18);
    // Y: upright, as tall as its text, left of the labels.
    EXPECT_NEAR(t.y.hauteur(), largeurTexte(titreY), 3);
    EXPECT_LE(t.y.largeur(), 18);
    verifierSeul(t.sans, t.x);
    verifierSeul(t.sans, t.y);
    verifierDedans(g, t.x);
    verifierDedans(g, t.y);
}

class TitresTest : public ::testing::Test {
protected:
    FenetreStandards fenetres;
    StdGui* gui = fenetres.gui;
};

} // namespace

TEST_F(TitresTest, TitlesStandBeyondTheLabelsAtTheUsualAndTheSmallestSize)
{
    remplir(gui);
    {
        SCOPED_TRACE("800 by 720");
        verifierTitres(gui, "Concentration", "Read value");
    }
    gui->fenetre->resize(gui->fenetre->x(), gui->fenetre->y(), LARGEUR_MINIMALE, HAUTEUR_MINIMALE);
    {
        SCOPED_TRACE("smallest");
        verifierTitres(gui, "Concentration", "Read value");
    }
    // Every control, the output area and the plot stay whole in the window.
    Fl_Widget* entiers[] = {gui->curfitBouton, gui->evaluateBouton, gui->degreeSpinner,
                            gui->sortie, gui->graphe, gui->tableau};
    for (Fl_Widget* w : entiers) {
        EXPECT_GE(w->h(), 25);
        EXPECT_LE(w->x() + w->w(), LARGEUR_MINIMALE);
        EXPECT_LE(w->y() + w->h(), HAUTEUR_MINIMALE);
    }
    fl_font(gui->degreeSpinner->labelfont(), gui->degreeSpinner->labelsize());
    EXPECT_LE(gui->degreeSpinner->x() + gui->degreeSpinner->w() + fl_width(gui->degreeSpinner->label()),
              LARGEUR_MINIMALE);
}

TEST_F(TitresTest, TitlesFollowTheColumnsAndTheAxes)
{
    remplir(gui);
    gui->tableau->trouverCellule(1, 1)->effacerValeur();    // the blank has no logarithm
    transformationLn(nullptr, gui);
    verifierTitres(gui, "Ln (conc.)", "Read value");
    // The X axis carried up by its middle handle takes its title along.
    Fl::e_x = 600; Fl::e_y = 455; Fl::e_keysym = FL_Button + 1; Fl::e_state = FL_BUTTON1;
    Fl::e_clicks = 0;
    gui->graphe->handle(FL_PUSH);
    Fl::e_x = 631;
    gui->graphe->handle(FL_PUSH);
    Fl::e_y = 300;
    gui->graphe->handle(FL_DRAG);
    gui->graphe->handle(FL_LEAVE);
    const Titres t = lireTitres(gui, gui->graphe->x() + gui->graphe->w() * 20 / 100);
    EXPECT_GT(t.x.y0, 300 + 24);
    EXPECT_LT(t.x.y1, 300 + 24 + 25);
    verifierSeul(t.sans, t.x);
}

#ifndef _WIN32
// The window manager is told how small the window may go.
TEST_F(TitresTest, WindowManagerKnowsTheSmallestSize)
{
    gui->fenetre->show();
    pomper();
    XSizeHints indications;
    long fournies = 0;
    ASSERT_NE(XGetWMNormalHints(fl_display, fl_xid(gui->fenetre), &indications, &fournies), 0);
    EXPECT_TRUE(indications.flags & PMinSize);
    EXPECT_EQ(indications.min_width, LARGEUR_MINIMALE);
    EXPECT_EQ(indications.min_height, HAUTEUR_MINIMALE);
    gui->fenetre->hide();
}
#endif
