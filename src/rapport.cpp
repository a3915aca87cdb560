// The report's layout: a cursor runs down the printable area; a block that
// does not fit opens the next page, and a table continued there repeats its
// caption and its header. Without a surface the same walk only counts pages.
#include "rapport.h"

#include "surfacepdf.h"

#include <FL/Fl_Paged_Device.H>
#include <FL/Fl_Printer.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int tailleTitre = 14;
constexpr int tailleTexte = 9;
constexpr int interligne = 12;      // one line of body text or one table row
constexpr int marge = 4;            // padding at each side of a cell
constexpr int piedDePage = 18;      // room kept for the page number

class MiseEnPage {
public:
    MiseEnPage(Fl_Paged_Device* surface, const ContenuRapport& c, int largeur, int hauteur)
        : surface(surface), contenu(c), largeur(largeur), hauteur(hauteur)
    {
    }

    int mettreEnPage(int totalPages)
    {
        total = totalPages;
        nouvellePage();
        entete();
        graphe();
        for (const std::string& l : contenu.lignesFit) ligneTexte(l, FL_HELVETICA);
        for (const TableRapport& t : contenu.tables) table(t);
        finirPage();
        return pages;
    }

private:
    Fl_Paged_Device* surface;
    const ContenuRapport& contenu;
    int largeur, hauteur;
    int y = 0;
    int pages = 0;
    int total = 0;

    int bas() const { return hauteur - piedDePage; }

    void nouvellePage()
    {
        if (pages > 0) finirPage();
        ++pages;
        y = 0;
        if (surface) surface->start_page();
    }

    void finirPage()
    {
        if (!surface) return;
        char pied[64];
        if (total > 0) std::snprintf(pied, sizeof pied, "Page %d of %d", pages, total);
        else std::snprintf(pied, sizeof pied, "Page %d", pages);
        fl_color(FL_BLACK);
        fl_font(FL_HELVETICA, 8);
        const std::string texte = contenu.titre + " \xE2\x80\x94 " + pied;
        fl_draw(texte.c_str(), largeur - static_cast<int>(fl_width(texte.c_str())), hauteur - 4);
        surface->end_page();
    }

    // Opens the next page unless `h` points still fit on this one.
    bool place(int h)
    {
        if (y + h <= bas() || y == 0) return false;
        nouvellePage();
        return true;
    }

    void ecrire(const std::string& texte, Fl_Font police, int taille, int x, Fl_Color couleur = FL_BLACK)
    {
        if (!surface) return;
        fl_color(couleur);
        fl_font(police, taille);
        fl_draw(texte.c_str(), x, y + taille);
    }

    void ligneTexte(const std::string& texte, Fl_Font police, int taille = tailleTexte)
    {
        place(interligne);
        ecrire(texte, police, taille, 0);
        y += interligne;
    }

    void entete()
    {
        ecrire(contenu.titre, FL_HELVETICA_BOLD, tailleTitre, 0);
        y += tailleTitre + 6;
        ligneTexte("Exported " + contenu.dateHeure + " by stdcurve " + contenu.version, FL_HELVETICA);
        y += interligne / 2;
    }

    // The plot at its own size, or smaller so that it leaves room on the
    // first page: its own draw() renders it through the surface's scale.
    void graphe()
    {
        Fl_Widget* g = contenu.graphe;
        if (!g || g->w() <= 0 || g->h() <= 0) return;
        const double echelle = std::min({1.0, double(largeur) / g->w(), hauteur * 0.55 / g->h()});
        const int h = static_cast<int>(g->h() * echelle);
        if (surface && largeur > 0) {
            const int x = static_cast<int>((largeur - g->w() * echelle) / 2);
            surface->scale(static_cast<float>(echelle));
            surface->origin(static_cast<int>(x / echelle), static_cast<int>(y / echelle));
            surface->print_widget(g);
            surface->scale(1.0f);
            surface->origin(0, 0);
        }
        y += h + interligne;
    }

    std::vector<int> largeursColonnes(const TableRapport& t, int taille) const
    {
        std::vector<int> l(t.titres.size(), 0);
        if (!surface) return l;
        for (size_t c = 0; c < t.titres.size(); ++c) {
            fl_font(FL_HELVETICA_BOLD, taille);
            l[c] = static_cast<int>(fl_width(t.titres[c].c_str()));
            fl_font(FL_HELVETICA, taille);
            for (const auto& ligne : t.lignes)
                if (c < ligne.size()) l[c] = std::max(l[c], static_cast<int>(fl_width(ligne[c].c_str())));
            l[c] += 2 * marge + 1;
        }
        return l;
    }

    // The body size at which the table spans the printable width at most.
    int tailleTable(const TableRapport& t) const
    {
        int taille = tailleTexte;
        while (taille > 5) {
            const std::vector<int> l = largeursColonnes(t, taille);
            int somme = 0;
            for (int v : l) somme += v;
            if (somme <= largeur) break;
            --taille;
        }
        return taille;
    }

    // Cells right-aligned, as numbers read best.
    void rangee(const std::vector<std::string>& cellules, const std::vector<int>& l,
                Fl_Font police, int taille, Fl_Color couleur)
    {
        if (surface) {
            fl_color(couleur);
            fl_font(police, taille);
            int x = 0;
            for (size_t c = 0; c < l.size(); ++c) {
                if (c < cellules.size()) {
                    const char* t = cellules[c].c_str();
                    fl_draw(t, x + l[c] - marge - static_cast<int>(fl_width(t)), y + taille);
                }
                x += l[c];
            }
        }
        y += interligne;
    }

    void enteteTable(const TableRapport& t, const std::vector<int>& l, int taille, bool suite)
    {
        ecrire(suite ? t.legende + " (continued)" : t.legende, FL_HELVETICA_BOLD, tailleTexte + 1, 0);
        y += interligne + 2;
        rangee(t.titres, l, FL_HELVETICA_BOLD, taille, FL_BLACK);
        if (surface) {
            int total = 0;
            for (int v : l) total += v;
            fl_color(FL_BLACK);
            fl_line(0, y - 2, total, y - 2);
        }
    }

    void table(const TableRapport& t)
    {
        const int taille = surface ? tailleTable(t) : tailleTexte;
        const std::vector<int> l = largeursColonnes(t, taille);
        y += interligne / 2;
        const size_t n = t.lignes.size();
        // The caption and the header stay with the first three rows, or with
        // all of a shorter table; four go together, or the fourth would be alone.
        const size_t premieres = n <= 4 ? n : 3;
        place(2 * interligne + 2 + static_cast<int>(premieres) * interligne);
        enteteTable(t, l, taille, false);
        for (size_t i = 0; i < n; ++i) {
            if (passerLaPage(i, n)) enteteTable(t, l, taille, true);
            const bool marquee = i < t.marquees.size() && t.marquees[i];
            rangee(t.lignes[i], l, FL_HELVETICA, taille, marquee ? FL_RED : FL_BLACK);
        }
    }

    // Before row i of n: a new page where the row does not fit, or where the
    // last row alone would go over; the rows that go over are at least two.
    bool passerLaPage(size_t i, size_t n)
    {
        const bool derniereSeule = i + 2 == n && y + 2 * interligne > bas();
        if (!derniereSeule) return place(interligne);
        if (y == 0) return false;
        nouvellePage();
        return true;
    }
};

} // namespace

int compterPages(const ContenuRapport& c, int largeur, int hauteur)
{
    return MiseEnPage(nullptr, c, largeur, hauteur).mettreEnPage(0);
}

int tracerRapport(Fl_Paged_Device& surface, const ContenuRapport& c)
{
    int largeur = 0, hauteur = 0;
    surface.printable_rect(&largeur, &hauteur);
    const int total = compterPages(c, largeur, hauteur);
    return MiseEnPage(&surface, c, largeur, hauteur).mettreEnPage(total);
}

std::vector<unsigned char> rapportPdf(const ContenuRapport& c)
{
    SurfacePdf surface;
    surface.titre(c.titre);
    if (surface.start_job(0) != 0) return {};
    tracerRapport(surface, c);
    surface.end_job();
    return surface.document();
}

std::vector<unsigned char> graphePdf(Fl_Widget* graphe, const std::string& titre)
{
    SurfacePdf surface(graphe->w(), graphe->h(), 0);
    surface.titre(titre);
    if (surface.start_job(1) != 0) return {};
    surface.start_page();
    surface.print_widget(graphe);
    surface.end_page();
    surface.end_job();
    return surface.document();
}

bool imprimerRapport(const ContenuRapport& c)
{
    Fl_Printer imprimante;
    // The dialog offers a range of pages before the paper's size is known.
    const int pages = compterPages(c, 595 - 2 * 40, 842 - 2 * 40);
    if (imprimante.start_job(pages) != 0) return false;
    tracerRapport(imprimante, c);
    imprimante.end_job();
    return true;
}

std::string dateHeureLocale()
{
    const std::time_t maintenant = std::time(nullptr);
    char texte[32];
    std::strftime(texte, sizeof texte, "%Y-%m-%d %H:%M", std::localtime(&maintenant));
    return texte;
}
