// What a user's sequence of keys, clicks, menus and buttons leaves behind,
// through the real windows and the toolkit's dispatch: what the screen then
// shows, and what the saved file, the PDF report (as pdftotext reads it) and
// the CSV then hold. Every way of changing a grid is one change: none may
// skip the commit, the history, the window's mark or the fit's clearing.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "datagui.h"
#include "graphe.h"
#include "nombre.h"
#include "plateforme.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl_Button.H>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Fenetre { Standards, Inconnus };
// How the records are asked for at the end: Ctrl+S, Ctrl+E and the CSV by
// its menu, or all three picked with the mouse.
enum class Par { Raccourcis, Souris };

struct Texte {
    int r, c;
    const char* texte;
};
struct Valeur {
    int r, c;
    std::optional<double> v;
};

struct Cas {
    const char* nom;
    Fenetre fenetre;
    // "@r,c;" a click on a cell, "{Key}" a named key, "[Menu/Item]" an item
    // picked with the mouse, "<Fit>" the button, "`text`" put on the
    // clipboard by another program; any other character is typed.
    const char* sequence;
    Par par;
    std::vector<Texte> ecran;               // cells as the screen shows them after the records
    bool fit;                               // standards: a fit still shown then
    bool modifie;                           // marked changed before the records
    std::vector<Valeur> fichier;            // cells of the saved file, read back
    std::vector<std::string> rapport;       // lines pdftotext finds in the report...
    std::vector<std::string> pasRapport;    // ...and texts it must not find
    std::vector<std::string> csv;           // lines of the CSV...
    std::vector<std::string> pasCsv;        // ...and texts it must not hold
    std::vector<std::string> alertes = {};
};

// Six standards that fit a line well, typed and fitted before each sequence.
const double standards[][2] = {{1, 0.052}, {10, 0.51}, {20, 0.99}, {40, 2.02}, {80, 3.98}, {160, 8.05}};

std::string commande(const std::string& ligne)
{
    std::string sortie;
    if (FILE* p = popen(ligne.c_str(), "r")) {
        char tampon[4096];
        for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
        pclose(p);
    }
    return sortie;
}

std::string lire(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool contientLigne(const std::string& texte, const std::string& ligne)
{
    std::istringstream s(texte);
    for (std::string l; std::getline(s, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l == ligne) return true;
    }
    return false;
}

void cliquer(Fl_Widget* w)
{
    Fl_Window* f = w->window();
    envoyerSouris(f, FL_PUSH, w->x() + w->w() / 2, w->y() + w->h() / 2);
    envoyerSouris(f, FL_RELEASE, w->x() + w->w() / 2, w->y() + w->h() / 2);
}

void cliquerCellule(Tableau* t, int r, int c)
{
    Cellule* d = t->trouverCellule(r, c);
    cliquer(d);
}

// Plays a sequence on a window whose grid and Fit button (if any) are given.
void jouerSequence(Fl_Window* f, Fl_Menu_Bar* barre, Tableau* t, Fl_Button* fit, const std::string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        const char fin = ch == '{' ? '}' : ch == '[' ? ']' : ch == '<' ? '>' : ch == '`' ? '`' : 0;
        if (ch == '@') {
            int r = 0, c = 0, n = 0;
            std::sscanf(s.c_str() + i + 1, "%d,%d;%n", &r, &c, &n);
            cliquerCellule(t, r, c);
            i += n;
            continue;
        }
        if (fin == 0) {
            const char texte[2] = {ch, '\0'};
            envoyerToucheFenetre(f, static_cast<unsigned char>(ch), texte);
            continue;
        }
        const std::size_t j = s.find(fin, i + 1);
        const std::string nom = s.substr(i + 1, j - i - 1);
        i = j;
        if (ch == '{') {
            jouer(f, "{" + nom + "}");
            if (nom == "C-v") pomper(20);    // the clipboard's text comes back as an event
        } else if (ch == '[') {
            choisirDansLaBarre(barre, nom);
        } else if (ch == '<') {
            cliquer(fit);
        } else {
            revendiquerPressePapiersMaintenant();
            copierPressePapiers(nom);
            pomper();
        }
    }
}

// Saves, exports the report and the CSV, the chooser answering with these paths.
void archiver(Fl_Window* f, Fl_Menu_Bar* barre, Par par, DialoguesSimules& dialogues,
              const std::string& fichier, const std::string& rapport, const std::string& csv)
{
    dialogues.chemins = {fichier, rapport, csv};
    if (par == Par::Raccourcis) {
        jouer(f, "{C-s}");
        jouer(f, "{C-e}");
    } else {
        choisirDansLaBarre(barre, "File/Save");
        choisirDansLaBarre(barre, "File/Export report\xE2\x80\xA6");
    }
    choisirDansLaBarre(barre, "File/Export CSV\xE2\x80\xA6");
}

struct Poste {
    Poste()
    {
        montrer(standards.gui->fenetre);
        Tableau* t = standards->tableau;
        std::vector<ChangementCellule> saisie;
        for (int r = 0; r < 6; ++r) {
            saisie.push_back({r + 1, 1, std::nullopt, ::standards[r][0]});
            saisie.push_back({r + 1, 2, std::nullopt, ::standards[r][1]});
        }
        t->appliquer(std::move(saisie));
        cliquer(standards->curfitBouton);
        marquerModifie(standards.gui, false);    // as a save leaves it
    }
    FenetreStandards standards;
    DialoguesSimules dialogues;
    DossierTemporaire dossier;
};

std::string fichierDe(const Poste& p, Fenetre f)
{
    return p.dossier / (f == Fenetre::Standards ? "grid.stdcurve" : "grid.unknowns");
}

// What a case found, gathered where it ran (the evaluation window runs in
// its own loop) and checked after.
struct Constat {
    std::vector<std::string> textes;    // as the case's `ecran` lists them, after the records
    bool fit = false;
    bool modifie = false;
    bool ouverte = false;
    std::string ligne1;    // unknowns: row 1 as the CSV should hold it, from the grid's numbers
    double facteur = 0, ajustee = 0, concentration = 0;
};

void verifierArchives(const Cas& k, const Poste& p, Fenetre fenetre)
{
    const std::string fichier = fichierDe(p, fenetre), rapport = p.dossier / "report.pdf",
                      csv = p.dossier / "table.csv";
    Tableau relu(0, 0, 400, 400);
    relu.addColonne(fenetre == Fenetre::Standards ? 3 : 4);
    relu.addLigne(15);
    if (fenetre == Fenetre::Standards) {
        EXPECT_EQ(lireFichierStandard(fichier, &relu).statut, Lecture::Lue);
    } else {
        EXPECT_EQ(lireFichierData(fichier, &relu, 0).statut, Lecture::Lue);
    }
    for (const Valeur& v : k.fichier) {
        const double* lu = v.r <= relu.getNbLigne() ? relu.getValeur(v.r, v.c) : nullptr;
        ASSERT_EQ(lu != nullptr, v.v.has_value()) << "file, cell " << v.r << "," << v.c;
        if (lu) {
            EXPECT_EQ(*lu, *v.v) << "file, cell " << v.r << "," << v.c;
        }
    }
    const std::string texte = commande("pdftotext '" + rapport + "' - 2>/dev/null");
    EXPECT_FALSE(texte.empty()) << "no report";
    if (getenv("MONTRER")) std::cerr << texte << "\n----\n" << lire(csv) << "\n====\n";
    for (const std::string& l : k.rapport) EXPECT_TRUE(contientLigne(texte, l)) << "report: " << l << "\n" << texte;
    for (const std::string& l : k.pasRapport) EXPECT_EQ(texte.find(l), std::string::npos) << "report: " << l;
    const std::string tableau = lire(csv);
    EXPECT_FALSE(tableau.empty()) << "no CSV";
    for (const std::string& l : k.csv) EXPECT_TRUE(contientLigne(tableau, l)) << "CSV: " << l << "\n" << tableau;
    for (const std::string& l : k.pasCsv) EXPECT_EQ(tableau.find(l), std::string::npos) << "CSV: " << l;
}

std::vector<std::string> textes(Tableau* t, const std::vector<Texte>& ecran)
{
    std::vector<std::string> r;
    for (const Texte& e : ecran) r.push_back(*t->getTexte(e.r, e.c));
    return r;
}

// A row as the CSV writes it: every number with all its digits, then the flag.
std::string ligneCsv(Tableau* t, int r)
{
    std::string ligne;
    for (int c = 1; c <= t->getNbColonne(); ++c) {
        if (const double* v = t->getValeur(r, c)) ligne += texteExact(*v);
        ligne += ',';
    }
    return ligne + "no";
}

// The evaluation window, opened by its button, plays the case from within
// its own loop, records, and is closed by its File menu.
struct DansEvaluation {
    const Cas* cas;
    Poste* poste;
    Constat constat;
};

void jouerEvaluation(void* d)
{
    DansEvaluation* e = static_cast<DansEvaluation*>(d);
    DataGui* g = e->poste->standards->evaluation;
    if (g == nullptr || !g->fenetre->shown()) {
        Fl::repeat_timeout(0.02, jouerEvaluation, d);
        return;
    }
    pomper();
    jouerSequence(g->fenetre, g->menuBar, g->tableau, nullptr, e->cas->sequence);
    e->constat.ouverte = true;
    e->constat.modifie = g->modifie;
    Poste& p = *e->poste;
    archiver(g->fenetre, g->menuBar, e->cas->par, p.dialogues, fichierDe(p, Fenetre::Inconnus),
             p.dossier / "report.pdf", p.dossier / "table.csv");
    e->constat.textes = textes(g->tableau, e->cas->ecran);
    e->constat.ligne1 = ligneCsv(g->tableau, 1);
    Tableau* t = g->tableau;
    if (t->getValeur(1, 4)) {
        e->constat.ajustee = *t->getValeur(1, 2);
        e->constat.facteur = *t->getValeur(1, 3);
        e->constat.concentration = *t->getValeur(1, 4);
    }
    p.dialogues.reponses = {ReponseAbandon::Abandonner};
    choisirDansLaBarre(g->menuBar, "File/Close");
    // The window's loop waits for an event once this returns: the nested
    // menu loops took the X server's, so a timer wakes it.
    Fl::add_timeout(0.01, [](void*) {});
}

} // namespace

TEST(Sequences, CeQueLaSequenceLaisse)
{
    const Fenetre S = Fenetre::Standards, I = Fenetre::Inconnus;
    const Par R = Par::Raccourcis, M = Par::Souris;
    const char* const refus = "\"12 mg\" is not a number.";
    const Cas cas[] = {
        // Commands commit the cell being typed, by shortcut as by the mouse.
        {"15 typed over 10, then Ctrl+S and Ctrl+E", S, "@2,1;15", R, {{2, 1, "15"}, {2, 3, ""}}, false, false,
         {{2, 1, 15.0}, {2, 2, 0.51}}, {"15", "No fit."}, {"a0="}, {"15,0.51,", "No fit"}, {"a0,"}},
        {"15 typed over 10, then the menus by mouse", S, "@2,1;15", M, {{2, 1, "15"}, {2, 3, ""}}, false, false,
         {{2, 1, 15.0}}, {"15", "No fit."}, {"a0="}, {"15,0.51,", "No fit"}, {"a0,"}},
        {"15 typed over 10, then Fit", S, "@2,1;15<Fit>", R, {{2, 1, "15"}}, true, true, {{2, 1, 15.0}},
         {"15", "4 of 6 standards within ±15 % (±20 % at the lowest)",
          "Below the acceptance rule: at least 6 standards, 75 % of them within limits."},
         {"No fit"}, {"4 of 6 standards within ±15 % (±20 % at the lowest)"}, {"No fit"}},
        // Delete, Cut, Backspace: each a change that clears the fit.
        {"Delete of a standard's reading", S, "@3,2;{Del}", R, {{3, 2, ""}, {3, 3, ""}}, false, true,
         {{3, 1, 20.0}, {3, 2, std::nullopt}}, {"No fit."}, {"R²", "of 5"}, {"20,,", "No fit"}, {"R²"}},
        {"Cut by the menu", S, "@3,2;[Edition/Cut]", M, {{3, 2, ""}}, false, true, {{3, 2, std::nullopt}},
         {"No fit."}, {"R²", "of 5"}, {"20,,", "No fit"}, {"R²"}},
        {"Cut by Ctrl+X", S, "@3,2;{C-x}", R, {{3, 2, ""}}, false, true, {{3, 2, std::nullopt}}, {"No fit."},
         {"R²", "of 5"}, {"20,,", "No fit"}, {"R²"}},
        {"Backspace until empty, then Enter", S, "@2,1;{F2}{BS}{BS}{Enter}", R, {{2, 1, ""}}, false, true,
         {{2, 1, std::nullopt}, {2, 2, 0.51}}, {"No fit."}, {}, {",0.51,", "No fit"}, {}},
        {"Backspace until empty, undone", S, "@2,1;{F2}{BS}{BS}{Enter}{C-z}", R, {{2, 1, "10"}}, false, true,
         {{2, 1, 10.0}}, {"No fit."}, {}, {"10,0.51,", "No fit"}, {}},
        {"Delete while typing over a value, undone", S, "@2,1;15{Del}{C-z}", M, {{2, 1, "10"}}, false, true,
         {{1, 1, 1.0}, {2, 1, 10.0}, {3, 1, 20.0}}, {"No fit."}, {"\n15\n"}, {"10,0.51,"}, {"\n15,"}},
        // Escape after an undo changes nothing: Redo still redoes.
        {"Escape after Ctrl+Z leaves Redo", S, "@2,1;15{Enter}{C-z}@2,1;{Esc}{C-y}", R, {{2, 1, "15"}}, false,
         true, {{2, 1, 15.0}}, {"15"}, {}, {"15,0.51,"}, {}},
        {"Escape puts back the text shown before the typing", S, "@2,1;{F2}99{Esc}", R, {{2, 1, "10"}}, true,
         false, {{2, 1, 10.0}}, {"10", "6 of 6 standards within ±15 % (±20 % at the lowest)"}, {"\n99\n"},
         {"6 of 6 standards within ±15 % (±20 % at the lowest)"}, {"\n99,"}},
        // Every digit through the clipboard, and a paste stores what it reads.
        {"Copy and paste keep every digit", S, "@7,1;123456789{Enter}@7,1;{C-c}@8,1;{C-v}", R,
         {{8, 1, "123456789"}}, false, true, {{7, 1, 123456789.0}, {8, 1, 123456789.0}}, {}, {}, {"123456789,,"},
         {}},
        {"A pasted 3.14159 over the 3.14159265 shown so", S, "@7,1;3.14159265{Enter}`3.14159`@7,1;{C-v}", R,
         {{7, 1, "3.14159"}}, false, true, {{7, 1, 3.14159}}, {}, {}, {"3.14159,,"}, {"3.14159265"}},
        // Pastes fill the columns that take values only.
        {"A third pasted column of notes: left out", S, "`5\t0.3\twell A1\n`@7,1;{C-v}", R,
         {{7, 2, "0.3"}, {7, 3, ""}}, false, true, {{7, 1, 5.0}, {7, 2, 0.3}, {7, 3, std::nullopt}}, {}, {"A1"},
         {"5,0.3,"}, {"A1"},
         {"1 pasted fields fell outside the columns that take values and were left out."}},
        {"A reading and its factor pasted into the unknowns", I, "`0.5\t10\n`@1,1;{C-v}", R,
         {{1, 1, "0.5"}, {1, 3, "10"}}, false, true, {{1, 1, 0.5}, {1, 3, 10.0}}, {"Unknowns", "10"}, {}, {},
         {}},
        {"An unknown's reading undone leaves no results", I, "@1,1;0.5{Enter}{C-z}", M,
         {{1, 1, ""}, {1, 2, ""}, {1, 4, ""}}, false, true, {{1, 1, std::nullopt}}, {"Unknowns"}, {"\n0.5 "},
         {",,1,,no"}, {"\n0.5,"}},
        // A transformation and its way back restore the values exactly.
        {"Ln and back", S, "[Transformation/Ln][Transformation/No transformation]", M,
         {{2, 1, "10"}}, false, true, {{1, 1, 1.0}, {2, 1, 10.0}, {6, 1, 160.0}}, {"160"}, {}, {"160,8.05,"},
         {}},
        // A text that is no number stops the command and is never stored.
        {"A text that is no number", S, "@2,1;12 mg{Enter}", R, {{2, 1, "12 mg"}}, true, false, {}, {}, {}, {},
         {}, {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Poste p;
        StdGui* gui = p.standards.gui;
        ASSERT_NE(gui->ajustement.get(), nullptr);
        Constat constat;
        if (k.fenetre == S) {
            jouerSequence(gui->fenetre, gui->menuBar, gui->tableau, gui->curfitBouton, k.sequence);
            constat.modifie = gui->modifie;
            if (k.fichier.empty()) {
                // A refused cell: the shortcuts stop, and the menu bar does not open.
                jouer(gui->fenetre, "{C-s}{C-e}");
                envoyerSouris(gui->fenetre, FL_PUSH, 15, 15);
                envoyerSouris(gui->fenetre, FL_RELEASE, 15, 15);
            } else {
                archiver(gui->fenetre, gui->menuBar, k.par, p.dialogues, fichierDe(p, S), p.dossier / "report.pdf",
                         p.dossier / "table.csv");
            }
            constat.textes = textes(gui->tableau, k.ecran);
            constat.fit = gui->ajustement != nullptr;
            if (constat.fit) {
                EXPECT_EQ(gui->graphe->coefficients, &gui->ajustement->coefficients);
            } else {
                EXPECT_EQ(gui->graphe->coefficients, nullptr);
                EXPECT_STREQ(gui->sortie->value(), "  ");
            }
        } else {
            DansEvaluation e{&k, &p, {}};
            Fl::add_timeout(0.02, jouerEvaluation, &e);
            cliquer(gui->evaluateBouton);
            Fl::remove_timeout(jouerEvaluation, &e);
            ASSERT_TRUE(e.constat.ouverte) << "the evaluation window did not open";
            constat = e.constat;
            EXPECT_TRUE(contientLigne(lire(p.dossier / "table.csv"), constat.ligne1)) << constat.ligne1;
            EXPECT_EQ(constat.concentration, constat.facteur * constat.ajustee);
        }
        std::vector<std::string> attendus;
        for (const Texte& e : k.ecran) attendus.push_back(e.texte);
        EXPECT_EQ(constat.textes, attendus);
        if (k.fenetre == S) {
            EXPECT_EQ(constat.fit, k.fit);
        }
        EXPECT_EQ(constat.modifie, k.modifie);
        if (std::string(k.nom) == "A text that is no number") {
            // The cell is red and says why; Save, the report and the CSV all stop.
            Cellule* c = gui->tableau->trouverCellule(2, 1);
            EXPECT_TRUE(c->refusee());
            ASSERT_NE(c->tooltip(), nullptr);
            EXPECT_EQ(std::string(c->tooltip()).rfind(refus, 0), 0u) << c->tooltip();
            EXPECT_EQ(*gui->tableau->getValeur(2, 1), 10.0);
            EXPECT_EQ(p.dialogues.alertes.size(), 3u);
            EXPECT_FALSE(std::filesystem::exists(p.dossier / "grid"));
            EXPECT_FALSE(std::filesystem::exists(p.dossier / "report.pdf"));
            EXPECT_FALSE(std::filesystem::exists(p.dossier / "table.csv"));
            continue;
        }
        EXPECT_EQ(p.dialogues.alertes, k.alertes);
        verifierArchives(k, p, k.fenetre);
    }
}
