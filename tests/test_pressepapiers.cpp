// Copy and paste: the text a grid puts on the system clipboard, the paste
// event's field rules, the pop-up menu, and the exchange with another
// program through the real X server (through the Win32 clipboard on Windows).
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "nombre.h"
#include "tableau.h"

#include <FL/Fl_Double_Window.H>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const int X = 2, Y = 32;

struct Point {
    int x, y;
};
Point dansCellule(int r, int c) { return {X + 50 + 109 * (c - 1) + 54, Y + 31 * r + 15}; }
Point dansTitre(int c) { return {X + 51 + 109 * (c - 1) + 54, Y + 15}; }
Point dansNumero(int r) { return {X + 25, Y + 31 * r + 15}; }

// The standards grid (15 rows, column 3 read-only) built under a locale, in a
// shown window. The window goes first on destruction, then the locale.
struct Grille {
    explicit Grille(const char* locale = "C", int lignes = 15) : loc(locale)
    {
        fenetre.reset(new Fl_Double_Window(410, 540));
        tableau = new Tableau(X, Y, 402, 496);
        tableau->callback(compter, this);
        fenetre->end();
        tableau->addLigne(lignes - 10);
        tableau->addColonne(1);
        tableau->setEditable(3, false);
        montrer(fenetre.get());
    }
    static void compter(Fl_Widget*, void* g) { ++static_cast<Grille*>(g)->appels; }

    void presser(Point p, int bouton = 1)
    {
        envoyerSouris(fenetre.get(), FL_PUSH, p.x, p.y, bouton);
        envoyerSouris(fenetre.get(), FL_RELEASE, p.x, p.y, bouton);
    }
    void glisser(Point de, Point a)
    {
        envoyerSouris(fenetre.get(), FL_PUSH, de.x, de.y);
        envoyerSouris(fenetre.get(), FL_DRAG, a.x, a.y);
        envoyerSouris(fenetre.get(), FL_RELEASE, a.x, a.y);
    }
    // Delivers a text as the toolkit delivers the clipboard's.
    int coller(const std::string& texte)
    {
        Fl::e_text = const_cast<char*>(texte.c_str());
        Fl::e_length = static_cast<int>(texte.size());
        return tableau->handle(FL_PASTE);
    }
    // Every data cell's text, row by row.
    std::vector<std::string> textes()
    {
        std::vector<std::string> v;
        for (int r = 1; r <= tableau->getNbLigne(); ++r)
            for (int c = 1; c <= tableau->getNbColonne(); ++c) v.push_back(*tableau->getTexte(r, c));
        return v;
    }

    LocaleTemporaire loc;
    int appels = 0;
    std::unique_ptr<Fl_Double_Window> fenetre;
    Tableau* tableau = nullptr;
};

// Takes the clipboard as the toolkit does. Synthesized events leave an old
// event time; 0 (CurrentTime) keeps the X server from ignoring the claim.
void copierDansLePressePapiers(const std::string& texte)
{
    revendiquerPressePapiersMaintenant();
    Fl::copy(texte.data(), static_cast<int>(texte.size()), 1);
}

void copierGrille(Tableau* t)
{
    revendiquerPressePapiersMaintenant();
    t->copier();
}

// Receives the clipboard's text as any widget of the program would.
class Recepteur : public Fl_Widget {
public:
    Recepteur() : Fl_Widget(0, 0, 1, 1) {}
    void draw() override {}
    int handle(int evenement) override
    {
        if (evenement != FL_PASTE) return Fl_Widget::handle(evenement);
        texte = std::string(Fl::event_text(), Fl::event_length());
        return 1;
    }
    std::optional<std::string> texte;
};

// The clipboard's text as the toolkit's paste delivers it; pumps the event
// loop while another program owns it.
std::optional<std::string> lirePressePapiers()
{
    Recepteur r;
    Fl::paste(r, 1);
    for (int i = 0; i < 200 && !r.texte; ++i) Fl::wait(0.01);
    return r.texte;
}

#ifndef _WIN32
// Runs a command that reads a selection and gives its output, pumping the
// event loop meanwhile: this process owns the selection and must serve it.
std::string lireAvecXclip(const char* selection)
{
    const std::string commande = std::string("xclip -o -selection ") + selection + " 2>/dev/null";
    FILE* tube = popen(commande.c_str(), "r");
    if (tube == nullptr) return "<popen failed>";
    const int fd = fileno(tube);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string lu;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        char tampon[4096];
        const ssize_t n = read(fd, tampon, sizeof tampon);
        if (n > 0) lu.append(tampon, static_cast<size_t>(n));
        else if (n == 0 || std::chrono::steady_clock::now() > limite) break;
        else Fl::wait(0.01);
    }
    pclose(tube);
    return lu;
}

// Whoever owns the CLIPBOARD selection now.
Window proprietaire()
{
    return XGetSelectionOwner(fl_display, XInternAtom(fl_display, "CLIPBOARD", False));
}

// Another program takes the clipboard with that text and keeps serving it (in
// the background) until some program takes it back.
bool ecrireAvecXclip(const std::string& texte)
{
    copierDansLePressePapiers("");
    pomper();
    const Window nous = proprietaire();
    FILE* tube = popen("xclip -i -selection clipboard >/dev/null 2>&1", "w");
    if (tube == nullptr) return false;
    fwrite(texte.data(), 1, texte.size(), tube);
    if (pclose(tube) != 0) return false;
    for (int i = 0; i < 500; ++i) {
        const Window w = proprietaire();
        if (w != 0 && w != nous) {
            pomper();   // the toolkit learns it lost the clipboard
            return true;
        }
        Fl::wait(0.01);
    }
    return false;
}

// The clipboard's text as another program reads it.
std::string lireCommeUnAutreProgramme()
{
    return lireAvecXclip("clipboard");
}

// Another program puts that text on the clipboard.
bool ecrireCommeUnAutreProgramme(const std::string& texte)
{
    return ecrireAvecXclip(texte);
}

#else

// The clipboard's 8-bit text (CF_TEXT) as any Windows program reads it.
std::string lireCommeUnAutreProgramme()
{
    if (!OpenClipboard(nullptr)) return "<clipboard busy>";
    std::string lu = "<no text>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        lu = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return lu;
}

// Another program puts that text on the clipboard as CF_TEXT.
bool ecrireCommeUnAutreProgramme(const std::string& texte)
{
    HGLOBAL memoire = GlobalAlloc(GMEM_MOVEABLE, texte.size() + 1);
    std::memcpy(GlobalLock(memoire), texte.c_str(), texte.size() + 1);
    GlobalUnlock(memoire);
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const bool pris = SetClipboardData(CF_TEXT, memoire) != nullptr;
    CloseClipboard();
    return pris;
}

#endif

using Valeurs = std::map<std::pair<int, int>, double>;

void remplir(Tableau* t, const Valeurs& v)
{
    for (const auto& e : v) t->setValeur(e.first.first, e.first.second, e.second);
}

// After a commit a cell holds either nothing, or a number and a text that
// reads back to it.
void attendreValide(Tableau* t)
{
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        for (int c = 1; c <= t->getNbColonne(); ++c) {
            const double* v = t->getValeur(r, c);
            if (v == nullptr) {
                ASSERT_EQ(*t->getTexte(r, c), "") << "cell " << r << "," << c;
                continue;
            }
            ASSERT_EQ(lireNombre(*t->getTexte(r, c)), *v) << "cell " << r << "," << c;
        }
    }
}

// What a paste says of fields that no column taking values took.
std::string beyond(int n)
{
    return std::to_string(n) + " pasted fields fell outside the columns that take values and were left out.";
}

// "0." then 78 zeros, then what follows: a long field read whole.
std::string champLong(const std::string& suite) { return "0." + std::string(78, '0') + suite; }

// Picks an item of the pop-up menu with the mouse once the menu shows (it
// runs its own loop); item -1 is a press beside the menu, which closes it.
struct ChoixMenu {
    int item;
    bool fait = false;
};

void choisirDansLeMenu(void* d)
{
    ChoixMenu* choix = static_cast<ChoixMenu*>(d);
    Fl_Window* menu = Fl::grab();
    if (menu == nullptr || !menu->shown()) {
        Fl::repeat_timeout(0.02, choisirDansLeMenu, d);
        return;
    }
    // Two items share the menu's height.
    const int x = choix->item < 0 ? menu->w() + 50 : menu->w() / 2;
    const int y = choix->item < 0 ? menu->h() / 2 : menu->h() * (2 * choix->item + 1) / 4;
    envoyerSouris(menu, FL_PUSH, x, y);
    envoyerSouris(menu, FL_RELEASE, x, y);
    choix->fait = true;
}

// Any byte, NUL included, with tabs, line feeds and number characters often.
std::string octetsAleatoires(std::mt19937& alea, size_t longueur)
{
    static const char frequents[] = "\t\n\r0123456789.,-+eE ";
    std::string s(longueur, '\0');
    for (char& ch : s) {
        ch = alea() % 3 == 0 ? static_cast<char>(alea() % 256)
                             : frequents[alea() % (sizeof frequents - 1)];
    }
    return s;
}

} // namespace

// The selection range as lines ended by a line feed, a tab between fields.
TEST(PressePapiers, CopieDeLaPlage)
{
    struct Cas {
        const char* nom;
        const char* locale;
        Valeurs valeurs;
        std::function<void(Grille&)> geste;
        std::string attendu;
    };
    std::string colonne2;
    for (int r = 1; r <= 15; ++r) colonne2 += r == 1 ? "1.5\n" : r == 15 ? "-2\n" : "\n";
    const Cas cas[] = {
        {"rectangle with an empty cell", "C", {{{2, 1}, 1}, {{2, 2}, 2}, {{3, 1}, 3}},
         [](Grille& g) { g.glisser(dansCellule(2, 1), dansCellule(3, 2)); }, "1\t2\n3\t\n"},
        {"column title: one field per row", "C", {{{1, 2}, 1.5}, {{15, 2}, -2}, {{1, 1}, 9}},
         [](Grille& g) { g.presser(dansTitre(2)); }, colonne2},
        {"row number, read-only column included", "C", {{{4, 3}, 0.25}, {{5, 1}, 1}},
         [](Grille& g) { g.presser(dansNumero(4)); }, "\t\t0.25\n"},
        {"full-stop locale", "C", {{{1, 1}, 1.5}}, [](Grille& g) { g.presser(dansCellule(1, 1)); }, "1.5\n"},
        {"comma locale", "fr_FR.UTF-8", {{{1, 1}, 1.5}, {{1, 2}, -0.25}},
         [](Grille& g) { g.glisser(dansCellule(1, 1), dansCellule(1, 2)); }, "1,5\t-0,25\n"},
        {"Ctrl+C over a cell being typed into commits it, then copies it", "C", {{{2, 1}, 4}},
         [](Grille& g) {
             g.presser(dansCellule(2, 1));
             taper(g.tableau->trouverCellule(2, 1), "12");
             revendiquerPressePapiersMaintenant();
             envoyerToucheFenetre(g.fenetre.get(), 'c', "\x03", FL_CTRL);
             EXPECT_EQ(lirePressePapiers(), "12\n");
         },
         "12\n"},
        {"every digit of each number, whatever the cell shows", "C",
         {{{1, 1}, 123456789}, {{1, 2}, 3.14159265}, {{2, 1}, 1212754.7}, {{2, 2}, 0.1}},
         [](Grille& g) { g.glisser(dansCellule(1, 1), dansCellule(2, 2)); },
         "123456789\t3.14159265\n1212754.7\t0.1\n"},
        {"every digit under a comma locale", "fr_FR.UTF-8", {{{1, 1}, 3301877.5}},
         [](Grille& g) { g.presser(dansCellule(1, 1)); }, "3301877,5\n"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Grille g(k.locale);
        EXIGER_LOCALE(g.loc);
        remplir(g.tableau, k.valeurs);
        k.geste(g);
        copierGrille(g.tableau);
        EXPECT_EQ(lirePressePapiers(), k.attendu);
    }
}

// Before any selection the range names no cell: the clipboard keeps its text.
TEST(PressePapiers, CopieAvantToutChoix)
{
    Grille g;
    copierDansLePressePapiers("kept");
    copierGrille(g.tableau);
    EXPECT_EQ(lirePressePapiers(), "kept");
}

// Fields go from the current cell rightwards and downwards into the editable
// columns, as one change told once; a field that is not wholly a number
// leaves its cell empty; what falls outside is left out and told of.
TEST(PressePapiers, CollerSelonLesChamps)
{
    struct Attendu {
        int r, c;
        std::optional<double> valeur;
        std::string texte;
    };
    struct Cas {
        const char* nom;
        const char* locale;
        Valeurs avant;
        int ligne, colonne;   // the current cell
        std::string texte;
        std::vector<Attendu> ecrits;
        std::vector<std::string> alertes = {};
        int lignesApres = 15;
    };
    std::string vingt;
    for (int i = 1; i <= 20; ++i) vingt += std::to_string(i) + "\n";
    std::vector<Attendu> lignesDeVingt;
    for (int i = 1; i <= 20; ++i) lignesDeVingt.push_back({i, 1, i, std::to_string(i)});

    const Cas cas[] = {
        {"two lines of two", "C", {}, 1, 1, "1\t2\n3\t4\n",
         {{1, 1, 1, "1"}, {1, 2, 2, "2"}, {2, 1, 3, "3"}, {2, 2, 4, "4"}}},
        {"one number leaves the cell below alone", "C", {{{4, 1}, 9}}, 3, 1, "5\n", {{3, 1, 5, "5"}}},
        {"past the editable columns, the read-only one untouched", "C", {}, 1, 2, "1\t2\t3\n",
         {{1, 2, 1, "1"}}, {beyond(2)}},
        {"an empty field empties its cell", "C", {{{2, 2}, 7}}, 1, 2, "1\t2\t3\n\t5\n",
         {{1, 2, 1, "1"}, {2, 2, std::nullopt, ""}}, {beyond(3)}},
        {"lines past the last row grow the grid", "C", {}, 1, 1, vingt, lignesDeVingt, {}, 20},
        {"the next line starts under the current cell", "C", {}, 14, 2, "1\t2\n3\t4\n5\n",
         {{14, 2, 1, "1"}, {15, 2, 3, "3"}, {16, 2, 5, "5"}}, {beyond(2)}, 16},
        {"either separator under a comma locale", "fr_FR.UTF-8", {}, 1, 1, "15.6\t0,12\n-2.5e-3\t.5\n",
         {{1, 1, 15.6, "15,6"}, {1, 2, 0.12, "0,12"}, {2, 1, -0.0025, "-0,0025"}, {2, 2, 0.5, "0,5"}}},
        {"either separator under a full-stop locale", "C", {}, 1, 1, "15,6\t0.12\n-2,5e-3\t,5\n",
         {{1, 1, 15.6, "15.6"}, {1, 2, 0.12, "0.12"}, {2, 1, -0.0025, "-0.0025"}, {2, 2, 0.5, "0.5"}}},
        {"spaces around a number; a field of spaces is empty", "fr_FR.UTF-8", {{{1, 2}, 9}}, 1, 1,
         " 2.5 \t  \n", {{1, 1, 2.5, "2,5"}, {1, 2, std::nullopt, ""}}},
        {"a title row is not pasted: the block starts below it", "C", {{{1, 1}, 9}}, 1, 1,
         "Conc (ng/mL)\tOD\n1\t0.1\n", {{1, 1, 1, "1"}, {1, 2, 0.1, "0.1"}}},
        {"two separators, or text after a number", "fr_FR.UTF-8", {{{3, 1}, 9}}, 3, 1, "1.234,5\t5\n1,2,3\t12 mg\n",
         {{3, 1, std::nullopt, ""}, {3, 2, 5, "5"}, {4, 1, std::nullopt, ""}, {4, 2, std::nullopt, ""}},
         {"3 pasted fields were not numbers and were left empty (the first: \"1.234,5\" in row 3, column 1)."}},
        {"a single line of text is pasted, not taken for titles", "C", {{{2, 1}, 9}}, 2, 1, "n/a\n",
         {{2, 1, std::nullopt, ""}},
         {"1 pasted fields were not numbers and were left empty (the first: \"n/a\" in row 2, column 1)."}},
        {"the first text shown without its spaces", "C", {}, 2, 1, "1\t n/a \n#DIV/0!\n",
         {{2, 1, 1, "1"}, {2, 2, std::nullopt, ""}, {3, 1, std::nullopt, ""}},
         {"2 pasted fields were not numbers and were left empty (the first: \"n/a\" in row 2, column 2)."}},
        {"text after a number empties the cell, never its leading digits", "C", {{{1, 1}, 5}, {{1, 2}, 6}},
         1, 1, "12abc\tabc\n",
         {{1, 1, std::nullopt, ""}, {1, 2, std::nullopt, ""}},
         {"2 pasted fields were not numbers and were left empty (the first: \"12abc\" in row 1, column 1)."}},
        {"hexadecimal, nan and infinities are not numbers", "C", {}, 1, 1, "1\t0x10\nnan\t-INF\nInfinity\n",
         {{1, 1, 1, "1"}, {1, 2, std::nullopt, ""}, {2, 1, std::nullopt, ""}, {2, 2, std::nullopt, ""},
          {3, 1, std::nullopt, ""}},
         {"4 pasted fields were not numbers and were left empty (the first: \"0x10\" in row 1, column 2)."}},
        {"an English spreadsheet's grouped numbers", "en_US.UTF-8", {}, 1, 1,
         "1,520.00\t149,800.00\n1,520\t1,234,567.5\n15,6\t2,5E-3\n",
         {{1, 1, 1520, "1520"}, {1, 2, 149800, "149800"}, {2, 1, 1520, "1520"}, {2, 2, 1234567.5, "1234567.5"},
          {3, 1, 15.6, "15.6"}, {3, 2, 0.0025, "0.0025"}}},
        {"French groups with any space", "fr_FR.UTF-8", {}, 1, 1,
         "1 520,5\t1\xC2\xA0" "520,5\n1\xE2\x80\xAF" "520,5\t149 800\n",
         {{1, 1, 1520.5, "1520,5"}, {1, 2, 1520.5, "1520,5"}, {2, 1, 1520.5, "1520,5"}, {2, 2, 149800, "149800"}}},
        {"German groups with full stops", "de_DE.UTF-8", {}, 1, 1, "1.520,5\t1.52\n",
         {{1, 1, 1520.5, "1520,5"}, {1, 2, 1.52, "1,52"}}},
        {"a comma and three digits without grouping is ambiguous", "C", {}, 1, 1, "1,520\t149,800\n",
         {{1, 1, std::nullopt, ""}, {1, 2, std::nullopt, ""}},
         {"2 pasted fields were not numbers and were left empty (the first: \"1,520\" in row 1, column 1)."}},
        {"a lone carriage return stays in its field", "C", {{{1, 1}, 3}, {{1, 2}, 9}}, 1, 1, "4\r5\t\r\n",
         {{1, 1, std::nullopt, ""}, {1, 2, std::nullopt, ""}},
         {"1 pasted fields were not numbers and were left empty (the first: \"4\r5\" in row 1, column 1)."}},
        {"a paste stores what it reads, even the text a cell shows", "C",
         {{{1, 1}, 3.14159265}, {{1, 2}, 2}}, 1, 1, "3.14159\t2.0\n",
         {{1, 1, 3.14159, "3.14159"}, {1, 2, 2, "2"}}},
        {"fields past the editable columns are left out, numbers or not", "C", {}, 1, 2, "1\t2\tabc\n",
         {{1, 2, 1, "1"}}, {beyond(2)}},
        {"a last field without separator is written", "C", {}, 2, 1, "7", {{2, 1, 7, "7"}}},
        {"two fields without a final line feed", "C", {}, 2, 1, "1\t2", {{2, 1, 1, "1"}, {2, 2, 2, "2"}}},
        {"a final tab writes nothing after it", "C", {{{1, 2}, 9}}, 1, 1, "1\t", {{1, 1, 1, "1"}}},
        {"an empty text writes nothing", "C", {{{1, 1}, 9}}, 1, 1, "", {}},
        {"a lone line feed empties the current cell", "C", {{{1, 1}, 9}}, 1, 1, "\n",
         {{1, 1, std::nullopt, ""}}},
        {"fields of 81, 82 and 100 characters, read whole", "C", {}, 1, 1,
         champLong("7") + "\n" + champLong("73") + "\n" + champLong(std::string(19, '9') + "5") + "\t4\n",
         {{1, 1, 7e-79, "7e-79"}, {2, 1, 7.3e-79, "7.3e-79"}, {3, 1, 1e-78, "1e-78"}, {3, 2, 4, "4"}}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        DialoguesSimules dialogues;
        Grille g(k.locale);
        EXIGER_LOCALE(g.loc);
        Tableau* t = g.tableau;
        remplir(t, k.avant);
        g.presser(dansCellule(k.ligne, k.colonne));
        const Fl_Widget* focus = Fl::focus();
        std::vector<std::string> attendu = g.textes();
        attendu.resize(k.lignesApres * 3);
        // A field that leaves its cell's text and number as they were changes nothing.
        int changees = 0;
        for (const Attendu& e : k.ecrits) {
            const double* avant = t->getValeur(e.r, e.c);
            const bool memeValeur = avant ? e.valeur && *avant == *e.valeur : !e.valeur;
            if (attendu[(e.r - 1) * 3 + (e.c - 1)] != e.texte || !memeValeur) ++changees;
            attendu[(e.r - 1) * 3 + (e.c - 1)] = e.texte;
        }
        g.appels = 0;

        EXPECT_EQ(g.coller(k.texte), 1);
        EXPECT_EQ(dialogues.alertes, k.alertes);
        EXPECT_EQ(g.textes(), attendu);
        for (const Attendu& e : k.ecrits) {
            const double* v = t->getValeur(e.r, e.c);
            ASSERT_EQ(v != nullptr, e.valeur.has_value()) << e.r << "," << e.c;
            if (v) {
                EXPECT_DOUBLE_EQ(*v, *e.valeur) << e.r << "," << e.c;
            }
        }
        EXPECT_EQ(g.appels, changees > 0 ? 1 : 0) << "a paste is one change, told once";
        EXPECT_EQ(t->getNbLigne(), k.lignesApres);
        EXPECT_EQ(t->getNbColonne(), 3);
        EXPECT_EQ(t->ligneCourante, k.ligne);
        EXPECT_EQ(t->colonneCourante, k.colonne);
        EXPECT_EQ(Fl::focus(), focus);
        EXPECT_EQ(t->selLigneDebut, k.ligne);
        EXPECT_EQ(t->selColonneDebut, k.colonne);
    }
}

// A range copied and pasted back onto its top-left corner changes nothing:
// every text as it was, no callback, and numbers of more than six digits
// (such as a transformed concentration) keep every digit.
TEST(PressePapiers, CopierPuisCollerAuMemeEndroit)
{
    Grille g;
    Tableau* t = g.tableau;
    remplir(t, {{{1, 1}, 3.14159265}, {{1, 2}, 2}, {{2, 1}, -1e-20}, {{3, 2}, 123456789}});
    g.glisser(dansCellule(1, 1), dansCellule(3, 2));
    const std::vector<std::string> avant = g.textes();
    copierGrille(t);
    g.appels = 0;
    Fl::paste(*t, 1);
    pomper();
    EXPECT_EQ(g.appels, 0);
    EXPECT_EQ(g.textes(), avant);
    EXPECT_EQ(*t->getValeur(1, 1), 3.14159265);
    EXPECT_EQ(*t->getValeur(3, 2), 123456789);
    EXPECT_EQ(t->getValeur(2, 2), nullptr);
}

// A right press opens the menu without touching the selection or the current
// cell; the chosen item runs on the grid, and the right release is swallowed.
// (The menu's grab of the keyboard makes the edited cell lose the focus and
// commit, then get it back: the cells' contents tell what the item did.)
TEST(PressePapiers, MenuContextuel)
{
    struct Cas {
        const char* nom;
        int item;
        std::string presseApres;    // the clipboard's text after
        bool colle;                 // "8\t9\n" written from the current cell
    };
    const Cas cas[] = {
        {"Copy", 0, "1\t2\t\n3\t\t\n", false},
        {"Paste", 1, "8\t9\n", true},
        {"nothing chosen", -1, "8\t9\n", false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Grille g;
        Tableau* t = g.tableau;
        remplir(t, {{{2, 1}, 1}, {{2, 2}, 2}, {{3, 1}, 3}});
        g.presser(dansCellule(5, 1));
        g.glisser(dansNumero(2), dansNumero(3));
        copierDansLePressePapiers("8\t9\n");
        std::vector<std::string> attendu = g.textes();
        if (k.colle) {
            attendu[(5 - 1) * 3] = "8";
            attendu[(5 - 1) * 3 + 1] = "9";
        }

        ChoixMenu choix{k.item};
        Fl::add_timeout(0.05, choisirDansLeMenu, &choix);
        const Point p = dansCellule(2, 2);
        EXPECT_EQ(envoyerSouris(g.fenetre.get(), FL_PUSH, p.x, p.y, 3), 1);
        Fl::remove_timeout(choisirDansLeMenu, &choix);
        EXPECT_TRUE(choix.fait) << "no menu opened";
        EXPECT_EQ(envoyerSouris(g.fenetre.get(), FL_RELEASE, p.x, p.y, 3), 1);
        pomper();

        EXPECT_EQ(lirePressePapiers(), k.presseApres);
        EXPECT_EQ(g.textes(), attendu);
        EXPECT_EQ(Fl::focus(), t->trouverCellule(5, 1));
        EXPECT_EQ(t->ligneCourante, 5);
        EXPECT_EQ(t->colonneCourante, 1);
        EXPECT_EQ(t->selLigneDebut, 2);
        EXPECT_EQ(t->selColonneDebut, 1);
        EXPECT_EQ(t->selLigneFin, 3);
        EXPECT_EQ(t->selColonneFin, 3);
        EXPECT_TRUE(t->trouverCellule(3, 3)->isSelected());
        EXPECT_FALSE(t->trouverCellule(5, 1)->isSelected());
    }
}

// How many lines a pasted text holds: one per line feed, and a last one when
// something follows the last line feed.
int lignesDuTexte(const std::string& texte)
{
    const int n = static_cast<int>(std::count(texte.begin(), texte.end(), '\n'));
    return n + (!texte.empty() && texte.back() != '\n');
}

std::string messageLignesPerdues(int n)
{
    return std::to_string(n) + " lines beyond row 255 were not pasted.";
}

// Lines below the last row grow the grid, one row per line, up to 255 rows;
// the lines left over are counted in one alert once every field is written.
TEST(PressePapiers, CollerAgranditLaGrilleJusquA255Lignes)
{
    struct Cas {
        const char* nom;
        int ligne;            // the current row
        int lignes;           // lines pasted, each "r\tr"
        bool finale;          // the last line ends with a line feed
        int lignesApres;
        std::vector<std::string> alertes;
    };
    const Cas cas[] = {
        {"up to row 40", 1, 40, true, 40, {}},
        {"to row 255 exactly, last line unended", 250, 6, false, 255, {}},
        {"300 lines from row 1", 1, 300, true, 255, {messageLignesPerdues(45)}},
        {"one line past, unended", 250, 7, false, 255, {messageLignesPerdues(1)}},
        {"short of the last row", 3, 5, true, 15, {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        DialoguesSimules dialogues;
        Grille g;
        Tableau* t = g.tableau;
        t->addLigne(std::max(0, k.ligne - 15));
        g.presser(dansCellule(1, 2));
        t->ligneCourante = k.ligne;    // the current cell, wherever the scroll has it
        std::string texte;
        for (int i = 0; i < k.lignes; ++i) {
            const std::string r = std::to_string(k.ligne + i);
            texte += r + "\t" + r + "\t" + r;
            if (i + 1 < k.lignes || k.finale) texte += "\n";
        }
        g.appels = 0;

        EXPECT_EQ(g.coller(texte), 1);
        const int derniere = std::min(255, k.ligne + k.lignes - 1);
        // The second and third fields of a line lie past the editable columns.
        std::string attendue = k.alertes.empty() ? "" : k.alertes.front() + "\n";
        attendue += beyond(2 * (derniere - k.ligne + 1));
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{attendue});
        ASSERT_EQ(t->getNbLigne(), k.lignesApres);
        EXPECT_EQ(t->children(), 1 + 3 + 4 * k.lignesApres);
        EXPECT_EQ(g.appels, 1);
        EXPECT_EQ(*t->getTexte(derniere, 2), std::to_string(derniere));
        EXPECT_EQ(*t->getTexte(derniere, 3), "") << "the read-only column takes no value";
        EXPECT_EQ(t->trouverEnfant(derniere, 0)->getTexte(), std::to_string(derniere));
        EXPECT_FALSE(t->trouverCellule(derniere, 3)->isEditable()) << "rows added copy the column's editability";
        EXPECT_EQ(t->getValeur(derniere, 1), nullptr);
        attendreValide(t);
    }
}

// Random bytes of random lengths, separators frequent, from random current
// cells: the grid grows only as far as the lines reach (256 rows at most),
// never by a column; nothing is written above or left of the current cell
// nor into a title; every cell is left committed; the lines left over are
// counted.
TEST(PressePapiers, CollerNImporteQuoi)
{
    DialoguesSimules dialogues;
    Grille g("C", 10);
    Tableau* t = g.tableau;
    t->setEditable(3, true);
    std::mt19937 alea(20240611);
    for (int essai = 0; essai < 400; ++essai) {
        const int r0 = 1 + static_cast<int>(alea() % 10), c0 = 1 + static_cast<int>(alea() % 3);
        const size_t longueur = alea() % 8 == 0 ? alea() % 20000 : alea() % 300;
        const std::string texte = octetsAleatoires(alea, longueur);
        SCOPED_TRACE("try " + std::to_string(essai) + " from " + std::to_string(r0) + "," +
                     std::to_string(c0) + ", " + std::to_string(longueur) + " bytes");
        g.presser(dansCellule(r0, c0));
        const std::vector<std::string> avant = g.textes();
        const int lignesAvant = t->getNbLigne();
        const int atteinte = r0 + lignesDuTexte(texte) - 1;
        dialogues.alertes.clear();
        g.appels = 0;

        EXPECT_EQ(g.coller(texte), 1);
        const int lignes = t->getNbLigne();
        // A first line of text alone is a title row, left out.
        const bool titre = lignes != std::max(lignesAvant, std::min(255, atteinte));
        ASSERT_EQ(lignes, std::max(lignesAvant, std::min(255, atteinte - titre)));
        ASSERT_EQ(t->getNbColonne(), 3);
        ASSERT_EQ(t->children(), 1 + 3 + 4 * lignes);
        EXPECT_LE(g.appels, 1);
        const bool perdues = !dialogues.alertes.empty()
                             && dialogues.alertes.front().find("lines beyond") != std::string::npos;
        EXPECT_TRUE(perdues == (atteinte - titre > 255) || (lignes == 255 && perdues == (atteinte - 1 > 255)));
        if (perdues) {
            // At the row limit the grid's size cannot tell whether a title row was left out.
            const std::string& m = dialogues.alertes.front();
            EXPECT_TRUE(m.rfind(messageLignesPerdues(atteinte - 255), 0) == 0
                        || (lignes == 255 && m.rfind(messageLignesPerdues(atteinte - 1 - 255), 0) == 0))
                << m;
        }
        const std::vector<std::string> apres = g.textes();
        for (int r = 1; r <= lignesAvant; ++r) {
            for (int c = 1; c <= 3; ++c) {
                if (r >= r0 && c >= c0) continue;
                ASSERT_EQ(apres[(r - 1) * 3 + (c - 1)], avant[(r - 1) * 3 + (c - 1)]) << r << "," << c;
            }
        }
        attendreValide(t);
        EXPECT_EQ(t->ligneCourante, r0);
        EXPECT_EQ(t->colonneCourante, c0);
    }
    for (int r = 1; r <= t->getNbLigne(); ++r) EXPECT_EQ(t->trouverEnfant(r, 0)->getTexte(), std::to_string(r));
    EXPECT_EQ(t->trouverEnfant(0, 1)->getTexte(), "Concentration");
    EXPECT_EQ(t->trouverEnfant(0, 2)->getTexte(), "Read value ");
    EXPECT_EQ(t->trouverEnfant(0, 3)->getTexte(), "");
}

// Huge texts end in the grid's cells like small ones, as one change at most.
TEST(PressePapiers, CollerUnTexteEnorme)
{
    std::mt19937 alea(7);
    struct Cas {
        const char* nom;
        std::string texte;
        int appels;
    };
    const Cas cas[] = {
        {"8 MB of random bytes", octetsAleatoires(alea, 8u << 20), -1},
        {"one field of 4 MB, too large a number", std::string(4u << 20, '7'), 0},
        // Empty fields into empty cells change nothing.
        {"a million line feeds", std::string(1000000, '\n'), 0},
        {"a million tabs", std::string(1000000, '\t'), 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        DialoguesSimules dialogues;
        Grille g;
        g.presser(dansCellule(1, 1));
        g.appels = 0;
        EXPECT_EQ(g.coller(k.texte), 1);
        const int lignes = std::min(255, std::max(15, lignesDuTexte(k.texte)));
        EXPECT_EQ(g.tableau->getNbLigne(), lignes);
        EXPECT_EQ(g.tableau->getNbColonne(), 3);
        if (k.appels >= 0) {
            EXPECT_EQ(g.appels, k.appels);
        } else {
            EXPECT_LE(g.appels, 1);
        }
        if (lignesDuTexte(k.texte) > 255) {
            ASSERT_FALSE(dialogues.alertes.empty());
            // Random bytes may begin with a title row, left out.
            const std::string& m = dialogues.alertes.front();
            const int n = lignesDuTexte(k.texte) - 255;
            EXPECT_TRUE(m.rfind(messageLignesPerdues(n), 0) == 0 || m.rfind(messageLignesPerdues(n - 1), 0) == 0)
                << m;
        }
        attendreValide(g.tableau);
    }
}

// Text that the toolkit itself copied from a window since closed (Ctrl+C in
// an output area of an evaluation window) does not come back in place of
// what the grid copied later.
TEST(PressePapiers, LaCopieDeLaGrilleRemplaceCelleDUneFenetreFermee)
{
    {
        Fl_Double_Window fermee(100, 100);
        montrer(&fermee);
        copierDansLePressePapiers("from a closed window");
        fermee.hide();
    }
    Grille g;
    remplir(g.tableau, {{{1, 1}, 7}, {{1, 2}, 0.5}});
    g.glisser(dansCellule(1, 1), dansCellule(1, 2));
    copierGrille(g.tableau);
    EXPECT_EQ(lirePressePapiers(), std::optional<std::string>("7\t0.5\n"));
}

// Another program reads exactly what the grid copied, on the CLIPBOARD
// selection and not the mouse's PRIMARY one.
TEST(PressePapiers, UnAutreProgrammeLitLaCopie)
{
    Grille g("fr_FR.UTF-8");
    EXIGER_LOCALE(g.loc);
    remplir(g.tableau, {{{1, 1}, 1.5}, {{1, 2}, -2}, {{2, 3}, 0.001}, {{3, 1}, 1e-300}, {{4, 2}, 123456789}});
    g.glisser(dansCellule(1, 1), dansCellule(4, 3));
    copierGrille(g.tableau);
    const std::string attendu = "1,5\t-2\t\n\t\t0,001\n1e-300\t\t\n\t123456789\t\n";
    EXPECT_EQ(lireCommeUnAutreProgramme(), attendu) << "exactly the text: no CR before the line feeds";
#ifndef _WIN32
    EXPECT_NE(lireAvecXclip("primary"), attendu);
#endif
}

// Text that another program put on the clipboard with a spreadsheet's CR LF
// line ends pastes like text with line feeds only; a lone CR stays.
TEST(PressePapiers, CollerCeQuUnAutreProgrammeACopie)
{
    DialoguesSimules dialogues;
    Grille g;
    Tableau* t = g.tableau;
    remplir(t, {{{2, 2}, 9}});
    g.presser(dansCellule(1, 1));
    g.appels = 0;
    ASSERT_TRUE(ecrireCommeUnAutreProgramme("1\t2\r\n3\t\r\n4\r5\t6\r\n"))
        << "the other program did not take the clipboard";

    revendiquerPressePapiersMaintenant();
    Fl::paste(*t, 1);
    // The alert comes once every field is written.
    for (int i = 0; i < 500 && dialogues.alertes.empty(); ++i) Fl::wait(0.01);
    EXPECT_EQ(g.appels, 1) << "a paste is one change, told once";
    EXPECT_EQ(*t->getValeur(1, 1), 1);
    EXPECT_EQ(*t->getValeur(1, 2), 2);
    EXPECT_EQ(*t->getValeur(2, 1), 3);
    EXPECT_EQ(t->getValeur(2, 2), nullptr) << "a CR left at the end of a line is no number";
    EXPECT_EQ(*t->getTexte(3, 1), "");
    EXPECT_EQ(t->getValeur(3, 1), nullptr);
    EXPECT_EQ(*t->getValeur(3, 2), 6);
    EXPECT_EQ(dialogues.alertes, std::vector<std::string>{
                                     "1 pasted fields were not numbers and were left empty (the first: \"4\r5\" in row 3, column 1)."});

    // Taking the clipboard back lets the other program end.
    copierDansLePressePapiers("");
    pomper();
}

// The columns a spreadsheet copies, title row included, pasted from another
// program: an English sheet's decimals into a grid under a comma locale, and
// its grouped thousands into a grid under its own locale. Every number is
// read whole and the title row is left out, so the block starts at the
// current cell.
TEST(PressePapiers, CollerLesColonnesDUnTableurAnglais)
{
#ifdef _WIN32
    GTEST_SKIP() << "hangs under Wine: the Windows paste of these columns is still to be examined";
#endif
    struct Cas {
        const char* locale;
        const char* copie;
        std::vector<std::string> textes;    // rows 1 to 3, columns 1 to 3
        double lu22;                        // the number in row 2, column 2
    };
    const Cas cas[] = {
        {"fr_FR.UTF-8", "Conc (ng/mL)\tOD\r\n15.6\t0.12\r\n31.2\t0.254\r\n",
         {"15,6", "0,12", "", "31,2", "0,254", "", "", "", ""}, 0.254},
        {"en_US.UTF-8", "Conc (ng/mL)\tArea\r\n250\t1,520.00\r\n2,000\t149,800.00\r\n",
         {"250", "1520", "", "2000", "149800", "", "", "", ""}, 149800},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.locale);
        DialoguesSimules dialogues;
        Grille g(k.locale);
        EXIGER_LOCALE(g.loc);
        Tableau* t = g.tableau;
        g.presser(dansCellule(1, 1));
        g.appels = 0;
        ASSERT_TRUE(ecrireCommeUnAutreProgramme(k.copie)) << "the other program did not take the clipboard";

        revendiquerPressePapiersMaintenant();
        contextMenuPasteCB(nullptr, t);
        for (int i = 0; i < 500 && g.appels == 0; ++i) Fl::wait(0.01);
        EXPECT_EQ(g.appels, 1);
        const std::vector<std::string> textes = g.textes();
        EXPECT_EQ(std::vector<std::string>(textes.begin(), textes.begin() + 9), k.textes);
        ASSERT_NE(t->getValeur(2, 2), nullptr);
        EXPECT_EQ(*t->getValeur(2, 2), k.lu22);
        EXPECT_EQ(t->nbElements(), 2);
        EXPECT_TRUE(dialogues.alertes.empty()) << "a title row left out is no fault";

        copierDansLePressePapiers("");
        pomper();
    }
}

namespace {

// What the real alert box showed: its message box's label and font, read by
// a timeout while the box runs its own loop, which it then closes.
struct AlerteVue {
    std::string label;
    Fl_Font police = 0;
    Fl_Fontsize taille = 0;
    bool vue = false;
};

void lireAlerte(void* d)
{
    AlerteVue* vue = static_cast<AlerteVue*>(d);
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        for (int i = 0; i < w->children(); ++i) {
            const Fl_Widget* enfant = w->child(i);
            if (!enfant->label() || !std::strstr(enfant->label(), "pasted fields")) continue;
            vue->label = enfant->label();
            vue->police = enfant->labelfont();
            vue->taille = enfant->labelsize();
            vue->vue = true;
            w->hide();
            return;
        }
    }
    Fl::repeat_timeout(0.02, lireAlerte, d);
}

} // namespace

// The toolkit's alert box draws "@" as the start of a symbol: a pasted text
// holding one must still show whole in the message.
TEST(PressePapiers, LAlerteMontreLeTexteCommeIlEtaitColle)
{
    Grille g;
    g.presser(dansCellule(1, 1));
    AlerteVue vue;
    Fl::add_timeout(0.02, lireAlerte, &vue);
    g.coller("a@b.c\n");
    Fl::remove_timeout(lireAlerte, &vue);
    ASSERT_TRUE(vue.vue) << "no alert box";

    const std::string message =
        "1 pasted fields were not numbers and were left empty (the first: \"a@b.c\" in row 1, column 1).";
    fl_font(vue.police, vue.taille);
    int largeurMontree = 0, hauteur = 0, largeurVoulue = 0;
    fl_measure(vue.label.c_str(), largeurMontree, hauteur, 1);
    fl_measure(message.c_str(), largeurVoulue, hauteur, 0);
    EXPECT_EQ(largeurMontree, largeurVoulue) << vue.label;
    EXPECT_NE(vue.label.find("a@@b.c"), std::string::npos) << vue.label;
}
