// Typing as in a spreadsheet, through the real windows: Enter and Tab move,
// F2 and a double click edit in place, the Ctrl shortcuts of the grid and of
// the window's menus, and Undo and Redo of each kind of change.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "datagui.h"
#include "graphe.h"
#include "stdgui.h"
#include "nombre.h"
#include "tableau.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Place {
    int r, c;
};

struct Rect {
    int r1, c1, r2, c2;
};

// A press on a data cell, the grid first scrolled so that its row shows;
// with `clics` 1 it is the second press of a double click.
void presserCellule(Tableau* t, int r, int c, int clics = 0)
{
    const int pas = t->hauteurCellule + 1;
    if (r * pas - t->positionScroll + t->hauteurCellule > t->h())
        t->scrollVertical(std::min(pas * (r - 1), t->scrollTotal));
    Cellule* d = t->trouverCellule(r, c);
    Fl_Window* f = t->window();
    Fl::e_x = d->x() + 5;
    Fl::e_y = d->y() + 5;
    Fl::e_x_root = f->x_root() + Fl::e_x;
    Fl::e_y_root = f->y_root() + Fl::e_y;
    Fl::e_keysym = FL_Button + 1;
    Fl::e_state = FL_BUTTON1;
    Fl::e_clicks = clics;
    Fl::handle(FL_PUSH, f);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, f);
    Fl::e_clicks = 0;
}

// A drag from one data cell to another, both in view.
void glisser(Tableau* t, Place de, Place a)
{
    Fl_Window* f = t->window();
    const Cellule* d = t->trouverCellule(de.r, de.c);
    const Cellule* e = t->trouverCellule(a.r, a.c);
    envoyerSouris(f, FL_PUSH, d->x() + 5, d->y() + 5);
    envoyerSouris(f, FL_DRAG, e->x() + 5, e->y() + 5);
    envoyerSouris(f, FL_RELEASE, e->x() + 5, e->y() + 5);
}

// The windows under test, shown: the standard-curve window, or an evaluation
// window of kind 0 or 1 lent the fit 1 + 2x.
enum class Fenetre { Standards, Inconnus, InconnusLn };

struct Banc {
    explicit Banc(Fenetre quelle)
    {
        if (quelle == Fenetre::Standards) {
            standards.reset(new FenetreStandards());
            tableau = (*standards)->tableau;
            fenetre = (*standards)->fenetre;
        } else {
            evaluation.reset(new EvaluationOuverte(quelle == Fenetre::Inconnus ? 0 : 1, {1, 2}));
            tableau = evaluation->d->tableau;
            fenetre = evaluation->d->fenetre;
        }
        montrer(fenetre);
    }
    std::unique_ptr<FenetreStandards> standards;
    std::unique_ptr<EvaluationOuverte> evaluation;
    Tableau* tableau;
    Fl_Window* fenetre;
};

struct Valeur {
    int r, c;
    double v;
};

// A cell's text once the sequence is played; `v`, when given, its exact number.
struct Attendu {
    int r, c;
    const char* texte;
    std::optional<double> v = std::nullopt;
};

void attendreSelection(Tableau* t, Rect s)
{
    for (int r = 1; r <= t->getNbLigne(); ++r)
        for (int c = 1; c <= t->getNbColonne(); ++c) {
            const bool dedans = s.r1 <= r && r <= s.r2 && s.c1 <= c && c <= s.c2;
            ASSERT_EQ(t->trouverCellule(r, c)->isSelected(), dedans) << "flag of " << r << "," << c;
        }
    EXPECT_EQ(t->selLigneDebut, s.r1);
    EXPECT_EQ(t->selColonneDebut, s.c1);
    EXPECT_EQ(t->selLigneFin, s.r2);
    EXPECT_EQ(t->selColonneFin, s.c2);
}

// Every cell: the expected text where one is given, empty elsewhere.
void attendreCellules(Tableau* t, const std::vector<Attendu>& attendus)
{
    for (int r = 1; r <= t->getNbLigne(); ++r)
        for (int c = 1; c <= t->getNbColonne(); ++c) {
            std::string texte;
            std::optional<double> v;
            for (const Attendu& a : attendus)
                if (a.r == r && a.c == c) {
                    texte = a.texte;
                    v = a.v;
                }
            EXPECT_EQ(*t->getTexte(r, c), texte) << "cell " << r << "," << c;
            if (v) {
                ASSERT_NE(t->getValeur(r, c), nullptr) << "cell " << r << "," << c;
                EXPECT_EQ(*t->getValeur(r, c), *v) << "cell " << r << "," << c;
            }
        }
}

// Every cell's number, bit for bit comparable.
using Etat = std::vector<std::optional<double>>;

Etat etat(Tableau* t)
{
    Etat e;
    for (int r = 1; r <= t->getNbLigne(); ++r)
        for (int c = 1; c <= t->getNbColonne(); ++c) {
            const double* v = t->getValeur(r, c);
            e.push_back(v ? std::optional<double>(*v) : std::nullopt);
        }
    return e;
}

bool memeEtat(const Etat& a, const Etat& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!memesValeurs(a[i], b[i])) return false;
    return true;
}

bool actif(Fl_Menu_Bar* barre, const char* chemin)
{
    const Fl_Menu_Item* m = barre->find_item(chemin);
    return m != nullptr && m->active();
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

std::string pressePapiers()
{
    Recepteur r;
    Fl::paste(r, 1);
    for (int i = 0; i < 200 && !r.texte; ++i) Fl::wait(0.01);
    return r.texte.value_or("<nothing>");
}

void mettreDansLePressePapiers(const std::string& texte)
{
    revendiquerPressePapiersMaintenant();
    Fl::copy(texte.data(), static_cast<int>(texte.size()), 1);
}

} // namespace

// What a key sequence leaves: every cell, the current cell with the focus,
// the selection and the rows, in both windows.
TEST(Saisie, SequencesDeTouches)
{
    struct Cas {
        const char* nom;
        Fenetre fenetre;
        int lignes;                 // grown to before the sequence; 0 keeps the window's
        std::vector<Valeur> avant;
        Place depart;
        const char* touches;
        std::vector<Attendu> apres;
        Place courante;
        int lignesApres;            // 0: as before
    };
    const Fenetre S = Fenetre::Standards, I = Fenetre::Inconnus, L = Fenetre::InconnusLn;
    const Cas cas[] = {
        {"Enter types down a column", S, 0, {}, {1, 1}, "125{Enter}250{Enter}",
         {{1, 1, "125"}, {2, 1, "250"}}, {3, 1}, 0},
        {"Tab types across, over the error column", S, 0, {}, {1, 1}, "0.5{Tab}0.112{Tab}2{Tab}",
         {{1, 1, "0.5"}, {1, 2, "0.112"}, {2, 1, "2"}}, {2, 2}, 0},
        {"Shift+Tab and Shift+Enter go back; on row 1 Shift+Enter commits in place", S, 0, {},
         {2, 2}, "{S-Tab}{S-Tab}7{S-Enter}8{S-Enter}", {{1, 2, "8"}}, {1, 2}, 0},
        {"after a move the first character replaces", S, 0, {{2, 1, 5}, {3, 1, 6}}, {1, 1},
         "{Enter}4{Enter}{Enter}", {{2, 1, "4"}, {3, 1, "6"}}, {4, 1}, 0},
        {"keypad Enter on the last row adds a row", S, 0, {}, {15, 1}, "9{KPEnter}",
         {{15, 1, "9"}}, {16, 1}, 16},
        {"Tab from the last row's last cell adds a row", S, 0, {}, {15, 2}, "3{Tab}",
         {{15, 2, "3"}}, {16, 1}, 16},
        {"Enter at the row limit commits in place", S, 255, {}, {255, 1}, "3{Enter}4{Enter}",
         {{255, 1, "4"}}, {255, 1}, 255},
        {"Tab at the row limit commits in place", S, 255, {}, {255, 2}, "5{Tab}",
         {{255, 2, "5"}}, {255, 2}, 255},
        {"F2 edits every digit in place", S, 0, {{1, 1, 1234567}}, {1, 1},
         "{F2}{Left}{Left}{BS}9{Enter}", {{1, 1, "1234967", 1234967}}, {2, 1}, 0},
        {"F2 shows the digits that read back", S, 0, {{1, 1, 0.1 + 0.2}}, {1, 1}, "{F2}",
         {{1, 1, "0.30000000000000004", 0.1 + 0.2}}, {1, 1}, 0},
        {"Home, Right and Left move the cursor in place", S, 0, {{1, 1, 12}}, {1, 1},
         "{F2}{Home}{Right}5{Left}{Left}{Left}{End}0{Enter}", {{1, 1, "1520"}}, {2, 1}, 0},
        {"Delete in place takes the next character", S, 0, {{1, 2, 2.5}}, {1, 2},
         "{F2}{Home}{Del}{Enter}", {{1, 2, "0.5"}}, {2, 2}, 0},
        {"Right moves to the next cell outside editing in place", S, 0, {}, {1, 1}, "5{Right}6",
         {{1, 1, "5"}, {1, 2, "6"}}, {1, 2}, 0},
        {"Delete empties the selection", S, 0, {{1, 1, 1}, {1, 2, 2}}, {1, 1}, "{Del}",
         {{1, 2, "2"}}, {1, 1}, 0},
        {"Ctrl+X empties what Ctrl+A selected, the computed column aside", S, 0, {{1, 1, 1}, {9, 3, 2}},
         {4, 2}, "{C-a}{C-x}", {{9, 3, "2"}}, {4, 2}, 0},
        {"unknowns: Tab passes over the computed columns", I, 0, {}, {1, 1}, "0.5{Tab}10{Tab}",
         {{1, 1, "0.5"}, {1, 2, "2"}, {1, 3, "10"}, {1, 4, "20"}}, {2, 1}, 0},
        {"unknowns: Shift+Tab to the row above's factor", I, 0, {}, {2, 1}, "{S-Tab}", {}, {1, 3}, 0},
        {"unknowns under ln: Tab from the reading to the factor", L, 0, {}, {1, 1}, "0{Tab}2{Tab}",
         {{1, 1, "0"}, {1, 2, "1"}, {1, 3, "2.718281828459045"}, {1, 4, "2"}, {1, 5, "5.43656365691809"}}, {2, 1}, 0},
        {"unknowns: Enter on the last row adds a row", I, 0, {}, {20, 3}, "2{Enter}",
         {{20, 3, "2"}}, {21, 3}, 21},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        DialoguesSimules dialogues;    // the row limit is told once
        Banc b(k.fenetre);
        Tableau* t = b.tableau;
        if (k.lignes > 0) t->addLigne(k.lignes - t->getNbLigne());
        const int lignes = t->getNbLigne();
        for (const Valeur& v : k.avant) t->setValeur(v.r, v.c, v.v);
        presserCellule(t, k.depart.r, k.depart.c);
        ASSERT_EQ(Fl::focus(), t->trouverCellule(k.depart.r, k.depart.c));
        jouer(b.fenetre, k.touches);

        attendreCellules(t, k.apres);
        EXPECT_EQ(t->ligneCourante, k.courante.r);
        EXPECT_EQ(t->colonneCourante, k.courante.c);
        EXPECT_EQ(Fl::focus(), t->trouverCellule(k.courante.r, k.courante.c));
        EXPECT_EQ(t->getNbLigne(), k.lignesApres ? k.lignesApres : lignes);
        const bool toutSelectionne = std::strstr(k.touches, "{C-a}") != nullptr;
        attendreSelection(t, toutSelectionne ? Rect{1, 1, t->getNbLigne(), t->getNbColonne()}
                                             : Rect{k.courante.r, k.courante.c, k.courante.r, k.courante.c});
    }
}

// A double click edits in place as F2 does: typing goes on after the text.
TEST(Saisie, DoubleClicEditeEnPlace)
{
    Banc b(Fenetre::Standards);
    Tableau* t = b.tableau;
    t->setValeur(3, 2, 1234567);
    presserCellule(t, 3, 2);
    presserCellule(t, 3, 2, 1);
    Cellule* d = t->trouverCellule(3, 2);
    EXPECT_TRUE(d->enPlace);
    jouer(b.fenetre, "8");
    EXPECT_EQ(d->getTexte(), "12345678");
    pomper();
    EXPECT_EQ(d->texteAffiche, "12345678|");
    jouer(b.fenetre, "{Left}{Left}");
    pomper();
    EXPECT_EQ(d->texteAffiche, "123456|78");
    jouer(b.fenetre, "{Enter}");
    ASSERT_NE(t->getValeur(3, 2), nullptr);
    EXPECT_EQ(*t->getValeur(3, 2), 12345678.0);
    EXPECT_FALSE(d->enPlace);
    EXPECT_EQ(Fl::focus(), t->trouverCellule(4, 2));

    // A single press after a move types over the content again.
    presserCellule(t, 3, 2);
    jouer(b.fenetre, "5");
    EXPECT_EQ(d->getTexte(), "5");
}

// The text F2 shows reads back as exactly the stored number, under the
// locale's separator, in as few digits as that allows.
TEST(Saisie, TexteExact)
{
    struct Cas {
        const char* locale;
        double v;
        const char* texte;
    };
    const Cas cas[] = {
        {"C", 1234567, "1234567"},
        {"C", 0.1, "0.1"},
        {"C", 0.1 + 0.2, "0.30000000000000004"},
        {"C", 1.0 / 3, "0.3333333333333333"},
        {"C", 1e-7, "1e-07"},
        {"C", 123456789012345678.0, "1.2345678901234568e+17"},
        {"C", std::log(10.0), "2.302585092994046"},
        {"fr_FR.UTF-8", 0.1, "0,1"},
        {"fr_FR.UTF-8", 2.5e-3, "0,0025"},
        {"fr_FR.UTF-8", 0.1 + 0.2, "0,30000000000000004"},
        {"de_DE.UTF-8", 1234567.5, "1234567,5"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.locale) + " " + k.texte);
        LocaleTemporaire loc(k.locale);
        EXIGER_LOCALE(loc);
        const std::string texte = texteExact(k.v);
        EXPECT_EQ(texte, k.texte);
        EXPECT_EQ(std::strtod(texte.c_str(), nullptr), k.v);
    }
}

// Ctrl+C, Ctrl+X and Ctrl+V act on the grid while one of its cells has the
// focus, typed into or not; Ctrl+S and Ctrl+O are the window's File items.
TEST(Saisie, RaccourcisDesDeuxFenetres)
{
    for (Fenetre quelle : {Fenetre::Standards, Fenetre::Inconnus}) {
        SCOPED_TRACE(quelle == Fenetre::Standards ? "standards" : "unknowns");
        DialoguesSimules dialogues;
        Banc b(quelle);
        Tableau* t = b.tableau;
        t->setValeur(2, 1, 2.5);

        // Rows 1 and 2 of column 1 selected, row 1 being typed into: its
        // text so far is copied.
        glisser(t, {1, 1}, {2, 1});
        jouer(b.fenetre, "7");
        ASSERT_EQ(Fl::focus(), t->trouverCellule(1, 1));
        revendiquerPressePapiersMaintenant();
        jouer(b.fenetre, "{C-c}");
        EXPECT_EQ(pressePapiers(), "7\n2.5\n");

        // Pasted at the current cell, as Edition, Paste does.
        presserCellule(t, 5, 1);
        jouer(b.fenetre, "9");
        jouer(b.fenetre, "{C-v}");
        pomper();
        ASSERT_NE(t->getValeur(6, 1), nullptr);
        EXPECT_EQ(*t->getValeur(1, 1), 7.0);
        EXPECT_EQ(*t->getValeur(5, 1), 7.0);
        EXPECT_EQ(*t->getValeur(6, 1), 2.5);

        glisser(t, {5, 1}, {6, 1});
        revendiquerPressePapiersMaintenant();
        jouer(b.fenetre, "{C-x}");
        EXPECT_EQ(pressePapiers(), "7\n2.5\n");
        EXPECT_EQ(t->getValeur(5, 1), nullptr);
        EXPECT_EQ(t->getValeur(6, 1), nullptr);

        // Reading over changed values asks first: the answer lets it go on.
        dialogues.reponses.push_back(ReponseAbandon::Abandonner);
        jouer(b.fenetre, "{C-s}");
        jouer(b.fenetre, "{C-o}");
        EXPECT_EQ(dialogues.enregistrements(), (std::vector<bool>{true, false}));
    }
}

// A plate reader's duplicates, "x⇥y1⇥y2", pasted into the standards at
// column 1: one question, answered "Add rows" (a row per reading, one step
// that Undo takes back whole) or "Cancel" (nothing pasted), by Ctrl+V and by
// Edition, Paste picked with the mouse. The unknowns' grid asks nothing.
TEST(Saisie, CollerDesRepliques)
{
    const std::string bloc = "0\t0.048\t0.052\n15.6\t0.101\t0.097\n31.25\t0.163\t0.171\n";
    const char* const question =
        "The pasted lines hold 2 readings per concentration. Add a row for each reading?";
    const std::vector<std::pair<double, double>> rangees = {
        {0, 0.048}, {0, 0.052}, {15.6, 0.101}, {15.6, 0.097}, {31.25, 0.163}, {31.25, 0.171}};
    struct Cas {
        const char* nom;
        bool accepte;
        bool parLeMenu;
    };
    const Cas cas[] = {{"Add rows, by Ctrl+V", true, false}, {"Add rows, by the menu", true, true},
                       {"Cancel, by Ctrl+V", false, false}, {"Cancel, by the menu", false, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DialoguesSimules dialogues;
        dialogues.accepte = c.accepte;
        Banc b(Fenetre::Standards);
        Tableau* t = b.tableau;
        t->setValeur(1, 1, 5.0);
        t->setValeur(1, 2, 0.5);
        presserCellule(t, 1, 1);
        mettreDansLePressePapiers(bloc);
        if (c.parLeMenu) choisirDansLaBarre((*b.standards)->menuBar, "Edition/Paste");
        else jouer(b.fenetre, "{C-v}");
        pomper(20);
        EXPECT_EQ(dialogues.questions, std::vector<std::string>{question});
        EXPECT_EQ(dialogues.boutons, std::vector<std::string>{"Add rows"});
        EXPECT_TRUE(dialogues.alertes.empty());
        if (!c.accepte) {
            EXPECT_EQ(*t->getValeur(1, 1), 5.0);
            EXPECT_EQ(*t->getValeur(1, 2), 0.5);
            EXPECT_EQ(t->getValeur(2, 1), nullptr);
            EXPECT_FALSE(actif((*b.standards)->menuBar, "Edition/Undo"));
            continue;
        }
        for (std::size_t i = 0; i < rangees.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            ASSERT_NE(t->getValeur(r, 1), nullptr) << r;
            ASSERT_NE(t->getValeur(r, 2), nullptr) << r;
            EXPECT_EQ(*t->getValeur(r, 1), rangees[i].first) << r;
            EXPECT_EQ(*t->getValeur(r, 2), rangees[i].second) << r;
        }
        EXPECT_EQ(t->getValeur(7, 1), nullptr);
        // One step: a single Undo puts back the row typed before.
        jouer(b.fenetre, "{C-z}");
        EXPECT_EQ(*t->getValeur(1, 1), 5.0);
        EXPECT_EQ(*t->getValeur(1, 2), 0.5);
        for (int r = 2; r <= 6; ++r) EXPECT_EQ(t->getValeur(r, 1), nullptr) << r;
        EXPECT_FALSE(actif((*b.standards)->menuBar, "Edition/Undo"));
    }

    // Triplicates, one with a reading short: the question counts the widest
    // line, and each line gives the rows of the readings it holds.
    {
        DialoguesSimules dialogues;
        Banc b(Fenetre::Standards);
        presserCellule(b.tableau, 1, 1);
        mettreDansLePressePapiers("1\t0.1\t0.2\t0.3\n2\t0.4\t0.5\n");
        jouer(b.fenetre, "{C-v}");
        pomper(20);
        EXPECT_EQ(dialogues.questions, std::vector<std::string>{
            "The pasted lines hold 3 readings per concentration. Add a row for each reading?"});
        const double attendus[][2] = {{1, 0.1}, {1, 0.2}, {1, 0.3}, {2, 0.4}, {2, 0.5}};
        for (int r = 1; r <= 5; ++r) {
            ASSERT_NE(b.tableau->getValeur(r, 2), nullptr) << r;
            EXPECT_EQ(*b.tableau->getValeur(r, 1), attendus[r - 1][0]) << r;
            EXPECT_EQ(*b.tableau->getValeur(r, 2), attendus[r - 1][1]) << r;
        }
        EXPECT_EQ(b.tableau->getValeur(6, 1), nullptr);
    }

    // The grid's own rows, error column and all, pasted back are no replicates.
    {
        DialoguesSimules dialogues;
        Banc b(Fenetre::Standards);
        Tableau* t = b.tableau;
        for (int r = 1; r <= 4; ++r) {
            t->setValeur(r, 1, 10.0 * r);
            t->setValeur(r, 2, 0.1 * r + 0.01 * (r % 2));
        }
        curfit(b.standards->gui);
        ASSERT_NE(t->getValeur(1, 3), nullptr);
        glisser(t, {1, 1}, {2, 3});
        revendiquerPressePapiersMaintenant();
        jouer(b.fenetre, "{C-c}");
        presserCellule(t, 6, 1);
        jouer(b.fenetre, "{C-v}");
        pomper(20);
        EXPECT_TRUE(dialogues.questions.empty());
        ASSERT_NE(t->getValeur(7, 2), nullptr);
        EXPECT_EQ(*t->getValeur(7, 1), 20.0);
        EXPECT_EQ(*t->getValeur(7, 2), *t->getValeur(2, 2));
    }

    // The evaluation window pastes the block as before, without a question.
    DialoguesSimules dialogues;
    Banc b(Fenetre::Inconnus);
    presserCellule(b.tableau, 1, 1);
    mettreDansLePressePapiers(bloc);
    jouer(b.fenetre, "{C-v}");
    pomper(20);
    EXPECT_TRUE(dialogues.questions.empty());
    ASSERT_NE(b.tableau->getValeur(3, 1), nullptr);
    EXPECT_EQ(*b.tableau->getValeur(3, 1), 31.25);
    EXPECT_EQ(b.tableau->getValeur(4, 1), nullptr);
}

// Each kind of change, undone one by one back to the start and redone to the
// end, leaves the grid, the transformation and its title as they were at
// every step; a new change then drops what could be redone.
TEST(Annulation, ChaqueEtapeSeDefaitEtSeRefait)
{
    Banc b(Fenetre::Standards);
    StdGui* gui = b.standards->gui;
    Tableau* t = b.tableau;
    struct Photo {
        Etat cellules;
        int transformation;
        std::string titre;
    };
    std::vector<Photo> photos;
    auto photographier = [&] {
        photos.push_back({etat(t), gui->transformation, t->trouverEnfant(0, 1)->getTexte()});
    };
    auto attendrePhoto = [&](const Photo& p, const char* quand) {
        EXPECT_TRUE(memeEtat(etat(t), p.cellules)) << quand;
        EXPECT_EQ(gui->transformation, p.transformation) << quand;
        EXPECT_EQ(t->trouverEnfant(0, 1)->getTexte(), p.titre) << quand;
    };
    EXPECT_FALSE(actif(gui->menuBar, "Edition/Undo"));
    EXPECT_FALSE(actif(gui->menuBar, "Edition/Redo"));
    photographier();

    presserCellule(t, 1, 1);
    jouer(b.fenetre, "10{Enter}");
    photographier();
    jouer(b.fenetre, "20{Enter}");
    photographier();
    mettreDansLePressePapiers("30\t0.3\n40\t0.4\n");
    jouer(b.fenetre, "{C-v}");
    pomper();
    ASSERT_NE(t->getValeur(4, 2), nullptr);
    photographier();
    envoyerSouris(b.fenetre, FL_PUSH, t->trouverEnfant(0, 2)->x() + 5, t->trouverEnfant(0, 2)->y() + 5);
    envoyerSouris(b.fenetre, FL_RELEASE, t->trouverEnfant(0, 2)->x() + 5, t->trouverEnfant(0, 2)->y() + 5);
    jouer(b.fenetre, "{Del}");
    photographier();
    transformationLn(nullptr, gui);
    ASSERT_EQ(gui->transformation, 1);
    photographier();
    noTransformation(nullptr, gui);
    photographier();
    EXPECT_TRUE(actif(gui->menuBar, "Edition/Undo"));
    EXPECT_FALSE(actif(gui->menuBar, "Edition/Redo"));

    for (std::size_t i = photos.size() - 1; i-- > 0;) {
        jouer(b.fenetre, "{C-z}");
        attendrePhoto(photos[i], ("undo to step " + std::to_string(i)).c_str());
    }
    jouer(b.fenetre, "{C-z}");
    attendrePhoto(photos[0], "an undo too many");
    EXPECT_FALSE(actif(gui->menuBar, "Edition/Undo"));
    EXPECT_TRUE(actif(gui->menuBar, "Edition/Redo"));

    for (std::size_t i = 1; i < photos.size(); ++i) {
        jouer(b.fenetre, i % 2 ? "{C-y}" : "{CS-z}");
        attendrePhoto(photos[i], ("redo to step " + std::to_string(i)).c_str());
    }
    EXPECT_FALSE(actif(gui->menuBar, "Edition/Redo"));

    // Through the menu items as well; a new entry then forgets the redo.
    annulerStandardCb(nullptr, gui);
    annulerStandardCb(nullptr, gui);
    attendrePhoto(photos[photos.size() - 3], "undone twice from the menu");
    presserCellule(t, 8, 1);
    jouer(b.fenetre, "5{Enter}");
    EXPECT_FALSE(t->peutRefaire());
    EXPECT_FALSE(actif(gui->menuBar, "Edition/Redo"));
    refaireStandardCb(nullptr, gui);
    ASSERT_NE(t->getValeur(8, 1), nullptr);
    EXPECT_EQ(*t->getValeur(8, 1), 5.0);
}

// An undone entry clears the fit as the entry did: the text, the error
// column and the curve go. A Delete and its Undo clear it too.
TEST(Annulation, UnChangementAnnuleEstUnChangement)
{
    Banc b(Fenetre::Standards);
    StdGui* gui = b.standards->gui;
    Tableau* t = b.tableau;
    const double standards[][2] = {{1, 0.1}, {2, 0.21}, {4, 0.39}, {8, 0.82}};
    for (int r = 0; r < 4; ++r) {
        validerSaisie(t, r + 1, 1, std::to_string(standards[r][0]));
        validerSaisie(t, r + 1, 2, std::to_string(standards[r][1]));
    }
    validerSaisie(t, 5, 1, "16");
    curfit(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    ASSERT_NE(t->getValeur(1, 3), nullptr);

    marquerModifie(gui, false);    // as a save leaves it
    t->annuler();
    EXPECT_TRUE(gui->modifie);
    EXPECT_EQ(t->getValeur(5, 1), nullptr);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_EQ(gui->graphe->coefficients, nullptr);
    EXPECT_EQ(t->getValeur(1, 3), nullptr);
    EXPECT_STREQ(gui->sortie->value(), "  ");

    curfit(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    t->refaire();
    ASSERT_NE(t->getValeur(5, 1), nullptr);
    EXPECT_EQ(gui->ajustement.get(), nullptr);

    // Delete is a change like any other: the fit goes, and Undo brings the
    // value back, not the fit.
    curfit(gui);
    presserCellule(t, 5, 1);
    jouer(b.fenetre, "{Del}");
    EXPECT_EQ(t->getValeur(5, 1), nullptr);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    t->annuler();
    EXPECT_EQ(*t->getValeur(5, 1), 16.0);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
}

// The evaluation window keeps its own history: an undone reading is
// computed again.
TEST(Annulation, LaFenetreDEvaluationRecalcule)
{
    FenetreStandards standards;
    validerSaisie(standards->tableau, 1, 1, "1");
    Banc b(Fenetre::Inconnus);
    Tableau* t = b.tableau;
    EXPECT_FALSE(t->peutAnnuler());
    EXPECT_FALSE(actif(b.evaluation->d->menuBar, "Edition/Undo"));

    presserCellule(t, 1, 1);
    jouer(b.fenetre, "3{Enter}");
    presserCellule(t, 1, 1);
    jouer(b.fenetre, "5{Tab}4{Tab}");
    attendreCellules(t, {{1, 1, "5"}, {1, 2, "11"}, {1, 3, "4"}, {1, 4, "44"}});
    EXPECT_TRUE(actif(b.evaluation->d->menuBar, "Edition/Undo"));

    jouer(b.fenetre, "{C-z}");
    attendreCellules(t, {{1, 1, "5"}, {1, 2, "11"}, {1, 3, "1"}, {1, 4, "11"}});
    undoDataCb(nullptr, b.evaluation->d.get());
    attendreCellules(t, {{1, 1, "3"}, {1, 2, "7"}, {1, 3, "1"}, {1, 4, "7"}});
    redoDataCb(nullptr, b.evaluation->d.get());
    attendreCellules(t, {{1, 1, "5"}, {1, 2, "11"}, {1, 3, "1"}, {1, 4, "11"}});
    EXPECT_TRUE(standards->tableau->peutAnnuler()) << "the other window's history is its own";
}

// At least 100 steps: of 210 entries the last 200 come back.
TEST(Annulation, DeuxCentsEtapes)
{
    Fl_Double_Window f(410, 540);
    Tableau* t = new Tableau(2, 32, 402, 496);
    f.end();
    for (int i = 1; i <= 210; ++i) validerSaisie(t, 1, 1, std::to_string(i));
    int annulees = 0;
    while (t->peutAnnuler()) {
        t->annuler();
        ++annulees;
    }
    EXPECT_EQ(annulees, 200);
    ASSERT_NE(t->getValeur(1, 1), nullptr);
    EXPECT_EQ(*t->getValeur(1, 1), 10.0);
    while (t->peutRefaire()) t->refaire();
    EXPECT_EQ(*t->getValeur(1, 1), 210.0);
}

// Reading a file starts a new history in either window.
TEST(Annulation, LireUnFichierRecommence)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    {
        Banc b(Fenetre::Standards);
        Tableau* t = b.tableau;
        validerSaisie(t, 1, 1, "2");
        const std::string chemin = dossier / "standards";
        ASSERT_TRUE(ecrireFichierStandard(chemin, t, 0).ecrite);
        validerSaisie(t, 2, 1, "3");
        ouvrirFichierStandard(b.standards->gui, chemin);
        EXPECT_FALSE(t->peutAnnuler());
        EXPECT_FALSE(actif(b.standards->gui->menuBar, "Edition/Undo"));
        presserCellule(t, 1, 1);
        jouer(b.fenetre, "{C-z}");
        EXPECT_EQ(*t->getValeur(1, 1), 2.0);
    }
    {
        Banc b(Fenetre::Inconnus);
        Tableau* t = b.tableau;
        validerSaisie(t, 1, 1, "2");
        const std::string chemin = dossier / "inconnus";
        ASSERT_TRUE(ecrireFichierData(chemin, t, 0).ecrite);
        validerSaisie(t, 2, 1, "3");
        ouvrirFichierData(b.evaluation->d.get(), chemin);
        EXPECT_FALSE(t->peutAnnuler());
        EXPECT_FALSE(actif(b.evaluation->d->menuBar, "Edition/Undo"));
    }
}
