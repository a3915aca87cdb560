/*
 * Draws a two-column table beside a grid and keeps no figures of its own: each repaint looks up
 * the visible rows in the current fit and formats them. Row height, row count and scroll are read
 * from the grid at that moment, so a change there or in the fit shows only after a redraw. The fit
 * is borrowed and must stay alive while the pointer is set.
 */
#include "recalculs.h"

#include "figures.h"
#include "tableau.h"

#include <FL/fl_draw.H>

#include <cstdio>

namespace {

// The grid's look: its font, its blue titles and borders, its read-only grey.
constexpr Fl_Font POLICE = FL_TIMES;
constexpr int TAILLE = 14;
constexpr int MARGE = 5;
constexpr Fl_Color FOND_NON_EDITABLE = 23;

const char* const titres[] = {"Back-calc.", "Dev. %"};

std::string enTexte(const char* format, double v)
{
    char texte[64];
    std::snprintf(texte, sizeof texte, format, v);
    return texte;
}

} // namespace

Recalculs::Recalculs(int x, int y, int w, int h, Tableau* g)
    : Fl_Widget(x, y, w, h), grille(g)
{
    box(FL_NO_BOX);
}

std::string Recalculs::texte(int ligne, int colonne) const
{
    const StandardRecalcule* s = ajustement ? figuresDeLigne(*ajustement, ligne) : nullptr;
    if (!s) return "";
    // Beyond a logistic curve's plateau there is no concentration to give.
    if (s->auDelaDuPlateau) return colonne == 1 ? "plateau" : "";
    if (colonne == 1) return enTexte("%g", s->naturelleRecalculee);
    // Any column but 1 lands here; a deviation of 3.14 gives "+3.1".
    return s->deviation ? enTexte("%+.1f", *s->deviation) : "blank";
}

bool Recalculs::horsLimite(int ligne) const
{
    const StandardRecalcule* s = ajustement ? figuresDeLigne(*ajustement, ligne) : nullptr;
    return s && s->horsLimite;
}

void Recalculs::dessinerCase(int x, int y, int w, const std::string& texte, bool titre,
                             bool rouge) const
{
    const int h = grille->hauteurCellule;
    fl_rectf(x, y, w, h, titre ? FL_BLUE : FOND_NON_EDITABLE);
    fl_color(FL_BLUE);
    fl_rect(x, y, w, h);
    fl_push_clip(x, y, w, h);
    fl_color(titre ? FL_WHITE : rouge ? FL_RED : FL_BLACK);
    fl_draw(texte.c_str(), x + MARGE, y + 15);
    fl_pop_clip();
}

// Rows sit where the grid's do, scrolled with them under the title row.
void Recalculs::draw()
{
    fl_rectf(x(), y(), w(), h(), FL_WHITE);
    fl_font(POLICE, TAILLE);
    const int pas = grille->hauteurCellule + 1;
    // For a width of 140: 80 and 59, with one pixel between the columns.
    const int largeurs[] = {w() * 4 / 7, w() - w() * 4 / 7 - 1};
    const int colonnes[] = {x(), x() + largeurs[0] + 1};
    // Keeps partly scrolled rows off the title band.
    fl_push_clip(x(), y() + grille->hauteurCellule, w(), h() - grille->hauteurCellule);
    for (int r = 1; r <= grille->getNbLigne(); ++r) {
        // Rows count from 1, so unscrolled row 1 starts one step below the grid's top, leaving
        // room for the titles.
        const int ry = grille->y() + r * pas - grille->positionScroll;
        if (ry + pas < y() || ry > y() + h()) continue;
        for (int c = 0; c < 2; ++c)
            dessinerCase(colonnes[c], ry, largeurs[c], texte(r, c + 1), false, horsLimite(r));
    }
    fl_pop_clip();
    for (int c = 0; c < 2; ++c) dessinerCase(colonnes[c], y(), largeurs[c], titres[c], true, false);
}
