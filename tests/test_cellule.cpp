// The cell widget: typing, committing under the user's locale, the keys it
// leaves to its parents, focus, and the colours of its states.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "nombre.h"
#include "tableau.h"

#include <FL/Fl_Double_Window.H>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// A shown window holding a grid, built under the given locale; the cell
// under test is its first, and `appels` counts the notices its owner gets.
// The window goes first on destruction, while the counter and the locale live.
struct Banc {
    explicit Banc(const char* locale = "C") : loc(locale)
    {
        fenetre.reset(new Fl_Double_Window(300, 200));
        grille = new Tableau(0, 0, 300, 200);
        grille->callback(compter, this);
        fenetre->end();
        cellule = grille->trouverCellule(1, 1);
        montrer(fenetre.get());
    }
    static void compter(Fl_Widget*, void* b) { ++static_cast<Banc*>(b)->appels; }

    LocaleTemporaire loc;
    int appels = 0;
    std::unique_ptr<Fl_Double_Window> fenetre;
    Tableau* grille = nullptr;
    Cellule* cellule = nullptr;
};

void attendreValeur(Cellule* c, std::optional<double> attendue)
{
    if (attendue) {
        ASSERT_NE(c->getValeur(), nullptr);
        EXPECT_DOUBLE_EQ(*c->getValeur(), *attendue);
    } else {
        EXPECT_EQ(c->getValeur(), nullptr);
    }
}

// Text is antialiased: a pixel counts as ink when it is nearer the ink colour
// than the background, channel distances added.
bool encre(unsigned pixel, unsigned couleurEncre, unsigned fond)
{
    auto distance = [](unsigned a, unsigned b) {
        int d = 0;
        for (int decalage = 0; decalage < 24; decalage += 8)
            d += std::abs(int((a >> decalage) & 0xFF) - int((b >> decalage) & 0xFF));
        return d;
    };
    return distance(pixel, couleurEncre) < distance(pixel, fond);
}

} // namespace

// Keys go in as typed; once the focus leaves, the whole text is read under
// the locale (nombre.h), committed, and shown as the cell shows its number.
TEST(Cellule, SaisieEtValidationSelonLaLocale)
{
    struct Cas {
        const char* locale;
        const char* touches;
        const char* affiche;   // while editing, cursor included
        const char* valide;    // once committed
        double valeur;
    };
    const Cas cas[] = {
        {"C", "1.5", "1.5|", "1.5", 1.5},
        {"C", "1,5", "1,5|", "1.5", 1.5},
        {"fr_FR.UTF-8", "1.5", "1.5|", "1,5", 1.5},
        {"fr_FR.UTF-8", "1,5", "1,5|", "1,5", 1.5},
        {"fr_FR.UTF-8", "-2.5e-7", "-2.5e-7|", "-2,5e-07", -2.5e-7},
        {"en_US.UTF-8", "1,520", "1,520|", "1520", 1520},
        {"en_US.UTF-8", "1,520.5", "1,520.5|", "1520.5", 1520.5},
        {"de_DE.UTF-8", "1.520,5", "1.520,5|", "1520,5", 1520.5},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.locale) + " " + k.touches);
        Banc b(k.locale);
        EXIGER_LOCALE(b.loc);

        ASSERT_TRUE(b.cellule->take_focus());
        ASSERT_EQ(Fl::focus(), b.cellule);
        EXPECT_TRUE(b.cellule->edition);
        taper(b.cellule, k.touches);
        pomper();
        EXPECT_EQ(b.cellule->texteAffiche, k.affiche);
        EXPECT_EQ(b.cellule->getValeur(), nullptr);
        EXPECT_EQ(b.appels, 0);

        // Enter belongs to the grid: the cell commits as it loses the focus.
        EXPECT_EQ(envoyerTouche(b.cellule, FL_Enter, "\r"), 0);
        EXPECT_EQ(b.appels, 0);
        Fl::focus(nullptr);
        EXPECT_FALSE(b.cellule->edition);
        EXPECT_EQ(b.cellule->getTexte(), k.valide);
        attendreValeur(b.cellule, k.valeur);
        EXPECT_EQ(b.appels, 1);
        pomper();
        EXPECT_EQ(b.cellule->texteAffiche, k.valide);
    }
}

// What a key sequence leaves in a cell that just took the focus: the first
// character replaces the text (again after a commit), Backspace does not
// spend that right, and the stored number changes only when a commit does.
TEST(Cellule, RemplacementEtAjout)
{
    struct Cas {
        std::optional<double> initiale;
        const char* touches;   // \b Backspace, \r the entry ended where it stands
        const char* texte;
        std::optional<double> valeur;
        int appels;
    };
    const Cas cas[] = {
        {12, "7", "7", 12, 0},
        {12, "\b", "1", 12, 0},
        {12, "\b7", "7", 12, 0},
        {12, "34\b5", "35", 12, 0},
        {1.5, "\r3", "3", 1.5, 0},
        {std::nullopt, "1.5\r3", "3", 1.5, 1},
        {std::nullopt, "1.5\r3\r", "3", 3, 2},
        {std::nullopt, "\b\b", "", std::nullopt, 0},
        {12, "\b\b\r", "", std::nullopt, 1},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(::testing::PrintToString(std::string(k.touches)));
        Banc b;
        if (k.initiale) b.cellule->setValeur(*k.initiale);
        ASSERT_TRUE(b.cellule->take_focus());
        taper(b.cellule, k.touches);
        EXPECT_EQ(b.cellule->getTexte(), k.texte);
        attendreValeur(b.cellule, k.valeur);
        EXPECT_EQ(b.appels, k.appels);
    }
}

// A commit reads the whole text: a number, or an empty cell; any other text
// is refused (red, a tooltip saying why) and the old number stays, with no
// notice.
TEST(Cellule, Validation)
{
    struct Cas {
        const char* touches;
        std::optional<double> valeur;
        const char* texte;
        bool refusee;
        int appels;
    };
    const Cas cas[] = {
        {"abc\r", 12.0, "abc", true, 0},
        {"12abc\r", 12.0, "12abc", true, 0},
        {"o.5\r", 12.0, "o.5", true, 0},
        {"1e999\r", 12.0, "1e999", true, 0},
        {"0x1p4\r", 12.0, "0x1p4", true, 0},
        {"1e3\r", 1000.0, "1000", false, 1},
        {"3.14159265\r", 3.14159265, "3.14159265", false, 1},
        {"-0.5\r", -0.5, "-0.5", false, 1},
        {" 42\r", 42.0, "42", false, 1},
        {"1e-7\r", 1e-7, "1e-07", false, 1},
        {"1234567\r", 1234567.0, "1234567", false, 1},
        {"12\r", 12.0, "12", false, 0},
        {"\b\b\r", std::nullopt, "", false, 1},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(::testing::PrintToString(std::string(k.touches)));
        Banc b;
        b.cellule->setValeur(12);   // an old number that the commit must replace or keep
        ASSERT_TRUE(b.cellule->take_focus());
        taper(b.cellule, k.touches);
        attendreValeur(b.cellule, k.valeur);
        EXPECT_EQ(b.cellule->getTexte(), k.texte);
        EXPECT_EQ(b.cellule->refusee(), k.refusee);
        EXPECT_EQ(b.cellule->tooltip() != nullptr, k.refusee);
        EXPECT_EQ(b.appels, k.appels);
        EXPECT_EQ(Fl::focus(), b.cellule);
        if (k.refusee) {
            // Escape gives the typing up: the old number's text, not red.
            EXPECT_EQ(envoyerTouche(b.cellule, FL_Escape, "\x1b"), 1);
            EXPECT_EQ(b.cellule->getTexte(), "12");
            EXPECT_FALSE(b.cellule->refusee());
            EXPECT_EQ(b.cellule->tooltip(), nullptr);
            EXPECT_EQ(envoyerTouche(b.cellule, FL_Escape, "\x1b"), 0) << "nothing left to give up";
        }
    }
}

// setValeur and effacerValeur are the program's own writes: no callback.
TEST(Cellule, EcrituresSansRappel)
{
    Banc b;
    b.cellule->setValeur(0.1 + 0.2);
    EXPECT_EQ(b.cellule->getTexte(), "0.30000000000000004");
    double* ancien = b.cellule->getValeur();
    b.cellule->setValeur(-7);
    EXPECT_EQ(b.cellule->getValeur(), ancien);   // the double is reused
    EXPECT_EQ(b.cellule->getTexte(), "-7");
    b.cellule->effacerValeur();
    EXPECT_EQ(b.cellule->getValeur(), nullptr);
    EXPECT_EQ(b.cellule->getTexte(), "");
    b.cellule->setTexte("5");
    EXPECT_EQ(b.cellule->getValeur(), nullptr);
    EXPECT_EQ(b.appels, 0);
}

// Keys the cell leaves to the grid and the window: they change nothing, not
// even the right of the next character to replace the content.
TEST(Cellule, TouchesLaisseesAuxParents)
{
    struct Cas {
        const char* nom;
        int touche;
        const char* texte;
        int etat;
    };
    std::vector<Cas> cas = {
        {"Ctrl+C", 'c', "\x03", FL_CTRL},
        {"Ctrl+V", 'v', "\x16", FL_CTRL},
        {"Ctrl+1", '1', "1", FL_CTRL},
        {"Ctrl+Enter", FL_Enter, "\r", FL_CTRL},
        {"Ctrl+Backspace", FL_BackSpace, "\b", FL_CTRL},
        {"F1", FL_F + 1, "", 0},
        {"F12", FL_F + 12, "", 0},
        {"e acute", 0xe9, "\xc3\xa9", 0},
        {"euro", 0x20ac, "\xe2\x82\xac", 0},
    };
    // The refused codes carry a one-byte text here, so that only the code
    // itself can make the cell refuse them.
    const int codes[] = {
        FL_Tab, FL_Pause, FL_Scroll_Lock, FL_Escape, FL_Home, FL_Left, FL_Up,
        FL_Right, FL_Down, FL_Page_Up, FL_Page_Down, FL_End, FL_Print, FL_Insert,
        FL_Menu, FL_Num_Lock, FL_KP, FL_KP_Last, FL_Shift_L, FL_Shift_R,
        FL_Control_L, FL_Control_R, FL_Caps_Lock, FL_Meta_L, FL_Meta_R, FL_Alt_L,
        FL_Alt_R, FL_Delete, FL_Enter, FL_KP_Enter};
    for (int code : codes) cas.push_back({"code", code, "x", 0});

    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.nom) + " " + std::to_string(k.touche));
        Banc b;
        b.cellule->setValeur(12);
        ASSERT_TRUE(b.cellule->take_focus());
        EXPECT_EQ(envoyerTouche(b.cellule, k.touche, k.texte, k.etat), 0);
        EXPECT_EQ(b.cellule->getTexte(), "12");
        attendreValeur(b.cellule, 12.0);
        EXPECT_EQ(b.appels, 0);
        // The next plain character still replaces the content.
        taper(b.cellule, "7");
        EXPECT_EQ(b.cellule->getTexte(), "7");
    }
}

// Keys the cell takes, keypad included.
TEST(Cellule, ToucheAcceptees)
{
    struct Cas {
        const char* nom;
        int touche;
        const char* texte;
        int etat;
        const char* resultat;   // text after the key on a cell holding 12
        int appels;
    };
    const Cas cas[] = {
        {"keypad 7", FL_KP + '7', "7", 0, "7", 0},
        {"keypad point", FL_KP + '.', ".", 0, ".", 0},
        {"Shift+A", 'a', "A", FL_SHIFT, "A", 0},
        {"space", ' ', " ", 0, " ", 0},
        {"Backspace", FL_BackSpace, "\b", 0, "1", 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Banc b;
        b.cellule->setValeur(12);
        ASSERT_TRUE(b.cellule->take_focus());
        EXPECT_EQ(envoyerTouche(b.cellule, k.touche, k.texte, k.etat), 1);
        EXPECT_EQ(b.cellule->getTexte(), k.resultat);
        EXPECT_EQ(b.appels, k.appels);
    }
}

TEST(Cellule, EnteteRefuseLeFocus)
{
    Banc b;
    b.fenetre->begin();
    Cellule* entete = new Cellule(120, 10, 108, 30);
    b.fenetre->end();
    entete->setColonneHeader();
    entete->setTexte("Concentration");

    ASSERT_TRUE(b.cellule->take_focus());
    EXPECT_FALSE(entete->take_focus());
    EXPECT_EQ(Fl::focus(), b.cellule);
    EXPECT_TRUE(b.cellule->edition);
    EXPECT_EQ(entete->handle(FL_FOCUS), 0);
    EXPECT_FALSE(entete->edition);
    EXPECT_EQ(entete->getTexte(), "Concentration");
    EXPECT_EQ(b.appels, 0);
}

// The colours of every state, read back from the pixels drawn.
TEST(Cellule, CouleursDesEtats)
{
    const unsigned BLANC = 0xFFFFFF, NOIR = 0x000000, BLEU = 0x0000FF, JAUNE = 0xFFFF00;
    const unsigned JAUNE_PALE = 0xFFFFBF, GRIS_BLEU = 0xDCDCE8;
    struct Cas {
        const char* nom;
        std::function<void(Cellule*)> preparer;
        unsigned fond;
        unsigned encre;
    };
    auto editer = [](Cellule* c) { c->handle(FL_FOCUS); };
    const Cas cas[] = {
        {"editable", [](Cellule*) {}, BLANC, NOIR},
        {"read-only", [](Cellule* c) { c->setEditable(false); }, GRIS_BLEU, NOIR},
        {"selected", [](Cellule* c) { c->setSelection(); }, JAUNE_PALE, NOIR},
        {"selected read-only", [](Cellule* c) { c->setEditable(false); c->setSelection(); },
         JAUNE_PALE, NOIR},
        {"selection cleared", [](Cellule* c) { c->setSelection(); c->resetSelection(); },
         BLANC, NOIR},
        {"editing", editer, BLANC, NOIR},
        {"editing read-only", [&](Cellule* c) { c->setEditable(false); editer(c); }, BLANC, NOIR},
        {"selected editing", [&](Cellule* c) { c->setSelection(); editer(c); }, JAUNE, NOIR},
        {"column header", [](Cellule* c) { c->setColonneHeader(); }, BLEU, BLANC},
        {"selected column header", [](Cellule* c) { c->setColonneHeader(); c->setSelection(); },
         BLEU, BLANC},
        {"read-only selected row header",
         [](Cellule* c) { c->setLigneHeader(); c->setEditable(false); c->setSelection(); },
         BLEU, BLANC},
    };
    const int X = 10, Y = 10, W = 108, H = 30;
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Fl_Double_Window f(200, 60);
        Cellule* c = new Cellule(X, Y, W, H);
        f.end();
        c->setTexte("888");
        k.preparer(c);
        Pixels p(c, 200, 60);

        EXPECT_EQ(p.at(X + W - 5, Y + H - 5), k.fond);
        EXPECT_EQ(p.at(X + 60, Y + 3), k.fond);
        // The one-pixel frame, blue in every state.
        EXPECT_EQ(p.at(X, Y), BLEU);
        EXPECT_EQ(p.at(X + W - 1, Y + H - 1), BLEU);
        EXPECT_EQ(p.at(X + W / 2, Y + H - 1), BLEU);
        EXPECT_EQ(p.at(X, Y + H / 2), BLEU);
        EXPECT_EQ(p.at(X + W, Y + H / 2), 0xFF00FFu) << "drawn outside its box";

        int pixelsEncre = 0;
        for (int y = Y + 2; y < Y + 18; ++y)
            for (int x = X + 4; x < X + 40; ++x) pixelsEncre += encre(p.at(x, y), k.encre, k.fond);
        EXPECT_GT(pixelsEncre, 20) << "no text drawn in the expected colour";
    }
}

// Text wider than the cell, cursor included, is cut at the cell's edge.
TEST(Cellule, TexteLongCoupeAuBord)
{
    Fl_Double_Window f(300, 60);
    Cellule* c = new Cellule(10, 10, 108, 30);
    f.end();
    c->setTexte(std::string(40, '8'));
    c->handle(FL_FOCUS);
    Pixels p(c, 300, 60);
    EXPECT_EQ(c->texteAffiche, std::string(40, '8') + "|");
    int dehors = 0, dedans = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 300; ++x) {
            const bool dans = x >= 10 && x < 118 && y >= 10 && y < 40;
            if (!dans) dehors += p.at(x, y) != 0xFF00FFu;
            else dedans += encre(p.at(x, y), 0x000000, 0xFFFFFF);
        }
    }
    EXPECT_EQ(dehors, 0);
    EXPECT_GT(dedans, 50);
}

// A cell shows the number it holds: "%g"'s text where it reads back to the
// same double, else the shortest text that does; where that is wider than the
// cell, as many digits as fit and "…", the whole text in the tooltip, in the
// number's own form (fraction digits cut, or fewer digits before the exponent).
TEST(Cellule, AfficheLeNombreQuElleTient)
{
    const struct {
        const char* locale;
        double v;
        const char* texte;      // the cell's text: what F2 edits and Escape puts back
        const char* affiche;    // drawn; null: cut, starting with `debut`
        const char* debut;
        const char* fin;        // the cut text's end
    } cas[] = {
        {"C", 3301877.5, "3301877.5", "3301877.5", nullptr, nullptr},
        {"C", 1212754.7, "1212754.7", "1212754.7", nullptr, nullptr},
        {"C", 0.1, "0.1", "0.1", nullptr, nullptr},
        {"C", 1e-300, "1e-300", "1e-300", nullptr, nullptr},
        {"C", 2.5e6, "2.5e+06", "2.5e+06", nullptr, nullptr},
        {"C", -0.5, "-0.5", "-0.5", nullptr, nullptr},
        {"fr_FR.UTF-8", 3301877.5, "3301877,5", "3301877,5", nullptr, nullptr},
        {"C", 123456789012345678.0, "1.2345678901234568e+17", nullptr, "1.23", "\u2026e+17"},
        {"C", 0.12345678901234566, "0.12345678901234566", nullptr, "0.12345", "\u2026"},
        {"C", -98765432109876.54, "-98765432109876.55", nullptr, "-9.87", "\u2026e+13"},
        {"fr_FR.UTF-8", 0.12345678901234566, "0,12345678901234566", nullptr, "0,12345", "\u2026"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(std::string(k.locale) + " " + k.texte);
        Banc b(k.locale);
        EXIGER_LOCALE(b.loc);
        b.cellule->setValeur(k.v);
        EXPECT_EQ(b.cellule->getTexte(), k.texte);
        ASSERT_EQ(lireNombre(b.cellule->getTexte()), k.v) << "the text reads back to the number";
        Pixels p(b.fenetre.get(), 300, 200);
        const std::string& montre = b.cellule->texteAffiche;
        fl_font(FL_TIMES, 14);
        EXPECT_LE(fl_width(montre.c_str()), b.cellule->w() - 10) << montre;
        if (k.affiche) {
            EXPECT_EQ(montre, k.affiche);
            EXPECT_EQ(b.cellule->tooltip(), nullptr);
            continue;
        }
        EXPECT_EQ(montre.rfind(k.debut, 0), 0u) << montre;
        const std::string fin = k.fin;
        ASSERT_GE(montre.size(), fin.size());
        EXPECT_EQ(montre.substr(montre.size() - fin.size()), fin) << montre;
        ASSERT_NE(b.cellule->tooltip(), nullptr);
        EXPECT_STREQ(b.cellule->tooltip(), k.texte);
        // As many digits as fit: the next one would not.
        const std::size_t marque = montre.find("\u2026");
        const std::string unDePlus = montre.substr(0, marque) + "0" + montre.substr(marque);
        EXPECT_GT(fl_width(unDePlus.c_str()), b.cellule->w() - 10) << montre;
        // F2 edits the whole text, Escape puts the cut one back.
        ASSERT_TRUE(b.cellule->take_focus());
        b.cellule->editerEnPlace();
        Pixels enPlace(b.fenetre.get(), 300, 200);
        EXPECT_EQ(b.cellule->texteAffiche, std::string(k.texte) + "|");
        EXPECT_EQ(envoyerTouche(b.cellule, FL_Escape, "\x1b"), 0) << "nothing typed";
        Fl::focus(nullptr);
        Pixels apres(b.fenetre.get(), 300, 200);
        EXPECT_EQ(b.cellule->texteAffiche, montre);
        EXPECT_EQ(b.appels, 0);
    }
}

// The cursor shows only in a cell being typed into or edited in place, not
// in one that merely has the focus.
TEST(Cellule, CurseurSeulementEnSaisie)
{
    Banc b;
    b.cellule->setValeur(12);
    ASSERT_TRUE(b.cellule->take_focus());
    const struct {
        const char* nom;
        std::function<void()> action;
        const char* affiche;
    } etapes[] = {
        {"focused", [] {}, "12"},
        {"typed", [&] { taper(b.cellule, "3"); }, "3|"},
        {"committed", [&] { taper(b.cellule, "\r"); }, "3"},
        {"F2", [&] { b.cellule->editerEnPlace(); }, "3|"},
        {"left", [&] { envoyerTouche(b.cellule, FL_Left); }, "|3"},
    };
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.nom);
        e.action();
        Pixels p(b.fenetre.get(), 300, 200);
        EXPECT_EQ(b.cellule->texteAffiche, e.affiche);
    }
}
