// The plot's axis titles, read from its pixels: each names its column of the
// grid, lies beyond the marks' labels without touching anything else drawn,
// and stays whole inside the plot at the window's usual and smallest sizes;
// the smallest size is the one the window gives the window manager.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "graphe.h"
#include "imagegraphe.h"
#include "stdgui.h"
#include "tableau.h"

#ifndef _WIN32
#include <X11/Xutil.h>
#endif

#include <png.h>

#include <algorithm>
#include <functional>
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

// What a drawing of the plot gives: the screen's pixels, in window
// coordinates, or the exported picture's, from its corner.
struct Trame {
    int l = 0, h = 0;
    std::vector<unsigned char> rgb;
    unsigned at(int x, int y) const
    {
        const unsigned char* p = &rgb[(y * l + x) * 3];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }
};

Trame ecran(StdGui* gui)
{
    const Pixels p(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
    return {p.l, p.h, p.donnees};
}

// The picture Graph, Export plot… writes as PNG, read back from its bytes.
Trame image(StdGui* gui)
{
    const std::vector<unsigned char> octets = png(imageAgrandie(gui->graphe, 2));
    png_image lu{};
    lu.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&lu, octets.data(), octets.size()));
    lu.format = PNG_FORMAT_RGB;
    Trame t{int(lu.width), int(lu.height), std::vector<unsigned char>(PNG_IMAGE_SIZE(lu))};
    EXPECT_TRUE(png_image_finish_read(&lu, nullptr, t.rgb.data(), 0, nullptr));
    return t;
}

// The plot's box in a drawing, and the axes found in its pixels: the Y axis
// is the first column black down the middle of the plot, the X axis the
// lowest row black right of it, to its rightmost black pixel.
struct Cadrage {
    int x0, y0, l, h;       // the plot
    int xAxeY, yAxeX, xFinX;
};

Cadrage cadrer(const Trame& t, int x0, int y0, int l, int h, int f)
{
    Cadrage c{x0, y0, l, h, -1, -1, -1};
    auto noir = [&](int x, int y) { return t.at(x, y) == 0; };
    // Inside the frame, f pixels thick.
    for (int x = x0 + 2 * f; x < x0 + l && c.xAxeY < 0; ++x) {
        bool colonne = true;
        for (int y = y0 + h * 3 / 10; y < y0 + h * 6 / 10 && colonne; ++y) colonne = noir(x, y);
        if (colonne) c.xAxeY = x;
    }
    for (int y = y0 + h - 1 - 2 * f; y > y0 && c.yAxeX < 0; --y) {
        bool ligne = true;
        for (int x = c.xAxeY + l / 10; x < c.xAxeY + l / 5 && ligne; ++x) ligne = noir(x, y);
        if (ligne) c.yAxeX = y;
    }
    // The X axis's end: the rightmost ink on its row, inside the frame.
    for (int x = c.xAxeY; x < x0 + l - 2 * f; ++x)
        if (noir(x, c.yAxeX - 1)) c.xFinX = x;
    return c;
}

// The plot drawn with and without its titles: what differs is the titles'
// ink, told apart by the side of the Y axis it lies on.
struct Titres {
    Cadre x, y;
    Trame sans;
};

Titres lireTitres(StdGui* gui, const std::function<Trame(StdGui*)>& dessiner, int xAxeY)
{
    const Trame avec = dessiner(gui);
    const std::string t1 = gui->tableau->titreColonne(1), t2 = gui->tableau->titreColonne(2);
    gui->tableau->colonneTitre(1, "");
    gui->tableau->colonneTitre(2, "");
    Titres t{{}, {}, dessiner(gui)};
    gui->tableau->colonneTitre(1, t1);
    gui->tableau->colonneTitre(2, t2);
    for (int y = 0; y < avec.h; ++y)
        for (int x = 0; x < avec.l; ++x)
            if (avec.at(x, y) != t.sans.at(x, y)) (x < xAxeY ? t.y : t.x).ajouter(x, y);
    return t;
}

int largeurTexte(const char* texte)
{
    fl_font(FL_TIMES, 14);
    return static_cast<int>(fl_width(texte));
}

// Nothing but the white field under a title, a pixel around it included.
void verifierSeul(const Trame& sans, const Cadre& c)
{
    for (int y = c.y0 - 1; y <= c.y1 + 1; ++y)
        for (int x = c.x0 - 1; x <= c.x1 + 1; ++x)
            ASSERT_EQ(sans.at(x, y), BLANC) << "something else drawn at " << x << ", " << y;
}

// Whole inside the plot's frame.
void verifierDedans(const Cadrage& g, const Cadre& c)
{
    EXPECT_GT(c.x0, g.x0);
    EXPECT_GT(c.y0, g.y0);
    EXPECT_LT(c.x1, g.x0 + g.l - 1);
    EXPECT_LT(c.y1, g.y0 + g.h - 1);
}

// Both titles whole, clear of everything else, beyond the labels of the axes
// found in the drawing, on the screen and (twice as large) in the exported
// picture. The axes meet at their origin.
void verifierTitres(StdGui* gui, const char* titreX, const char* titreY)
{
    Graphe* g = gui->graphe;
    const struct {
        const char* nom;
        std::function<Trame(StdGui*)> dessiner;
        int f, x0, y0;
    } dessins[] = {{"screen", ecran, 1, g->x(), g->y()}, {"PNG", image, 2, 0, 0}};
    for (const auto& d : dessins) {
        SCOPED_TRACE(d.nom);
        const Cadrage c = cadrer(d.dessiner(gui), d.x0, d.y0, d.f * g->w(), d.f * g->h(), d.f);
        ASSERT_GE(c.xAxeY, 0);
        ASSERT_GE(c.yAxeX, 0);
        // The Y axis, two pixels (four) wide, comes down to the X axis's row.
        const Trame t0 = d.dessiner(gui);
        EXPECT_EQ(t0.at(c.xAxeY, c.yAxeX), 0u) << "the axes meet";
        const Titres t = lireTitres(gui, d.dessiner, c.xAxeY);
        ASSERT_FALSE(t.x.vide());
        ASSERT_FALSE(t.y.vide());
        // X: as wide as its text, centred under the axis, below the labels
        // (whose baseline is 24 pixels under the axis).
        EXPECT_NEAR(t.x.largeur(), d.f * largeurTexte(titreX), 3 * d.f);
        EXPECT_NEAR((t.x.x0 + t.x.x1) / 2, (c.xAxeY + c.xFinX) / 2, 3 * d.f);
        EXPECT_GT(t.x.y0, c.yAxeX + 24 * d.f);
        EXPECT_LE(t.x.hauteur(), 18 * d.f);
        // Y: upright, as tall as its text, left of the labels.
        EXPECT_NEAR(t.y.hauteur(), d.f * largeurTexte(titreY), 3 * d.f);
        EXPECT_LE(t.y.largeur(), 18 * d.f);
        verifierSeul(t.sans, t.x);
        verifierSeul(t.sans, t.y);
        verifierDedans(c, t.x);
        verifierDedans(c, t.y);
    }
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
        SCOPED_TRACE("the usual size");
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

// The widest labels "%g" writes, on both axes: the axes make room for them,
// and both titles stay whole and clear of them, down to the smallest window.
TEST_F(TitresTest, TitlesStayWholeBesideTheWidestLabels)
{
    remplir(gui);
    AxeValeurs larges{-1234567.0, 9876543.0, -1234567.0, 1234567.1, 1};
    gui->graphe->fixerAxeXValeurs(larges);
    gui->graphe->fixerAxeYValeurs(larges);
    const auto usuelle = std::make_pair(gui->fenetre->w(), gui->fenetre->h());
    for (const auto& taille : {usuelle, std::make_pair(LARGEUR_MINIMALE, HAUTEUR_MINIMALE)}) {
        SCOPED_TRACE(std::to_string(taille.first) + " by " + std::to_string(taille.second));
        gui->fenetre->resize(gui->fenetre->x(), gui->fenetre->y(), taille.first, taille.second);
        verifierTitres(gui, "Concentration", "Read value");
    }
}

TEST_F(TitresTest, TitlesFollowTheColumnsAndTheAxes)
{
    remplir(gui);
    gui->tableau->trouverCellule(1, 1)->effacerValeur();    // the blank has no logarithm
    transformationLn(nullptr, gui);
    verifierTitres(gui, "Ln (conc.)", "Read value");
    // The X axis carried up by its middle handle takes its title along.
    Fl::e_x = gui->graphe->x() + 195; Fl::e_y = 455; Fl::e_keysym = FL_Button + 1; Fl::e_state = FL_BUTTON1;
    Fl::e_clicks = 0;
    gui->graphe->handle(FL_PUSH);
    Fl::e_x = gui->graphe->x() + 217;
    gui->graphe->handle(FL_PUSH);
    Fl::e_y = 300;
    gui->graphe->handle(FL_DRAG);
    gui->graphe->handle(FL_LEAVE);
    const Titres t = lireTitres(gui, ecran, gui->graphe->x() + gui->graphe->w() * 20 / 100);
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
