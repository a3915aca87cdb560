// The costliest things a user does in the standard-curve window, timed one by
// one in-process: each interaction goes through the real widgets (the event
// through the toolkit's dispatch, the menu item, the button) and its
// callbacks, and ends once what it drew has reached the X server and the
// server has executed it, as the user would see it.
//
// Each benchmark reports, besides Google Benchmark's mean time per
// interaction, the median and 95th percentile of the interactions and the
// ratio of the median to one redraw of an empty window of the same size,
// measured first in the same run. Setting up an interaction (building a fresh
// window, typing the digits before Enter) is not timed.
//
// Options besides Google Benchmark's own:
//   --interactions=N   interactions timed per benchmark (default 100)
#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/x.H>

#include "dialogue.h"
#include "figures.h"
#include "graphe.h"
#include "matrice.h"
#include "stdgui.h"
#include "tableau.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;

// The grid's limit, reached with the Down key: the most rows a file's one-byte row can name.
constexpr int LIGNES_MAX = Tableau::LIGNES_MAX;

// Median of one redraw of the empty window, in seconds; 0 until measured.
double redrawVide = 0.0;

// ------------------------------------------------------------ the window and its events

// Waits until every drawing asked for is done by the X server.
void afficher()
{
    Fl::flush();
    XSync(fl_display, False);
}

void montrer(Fl_Window* f)
{
    f->show();
    for (int i = 0; i < 100 && !f->visible(); ++i) Fl::wait(0.01);
    Fl::wait(0.01);
    afficher();
}

// A shown standard-curve window, freed with the axis windows it owns (the
// fit goes with the window's state).
struct Fenetre {
    StdGui* gui = new StdGui();
    Fenetre() { montrer(gui->fenetre); }
    ~Fenetre()
    {
        delete gui->fenetreAxeX;
        delete gui->fenetreAxeY;
        delete gui->fenetre;
        delete gui;
        Fl::wait(0);
    }
    Tableau* grille() const { return gui->tableau; }
};

// Sends a mouse event through the toolkit's dispatch, as the X server would.
void souris(Fl_Window* f, int evenement, int x, int y)
{
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = f->x_root() + x;
    Fl::e_y_root = f->y_root() + y;
    Fl::e_keysym = FL_Button + 1;
    Fl::e_state = evenement == FL_RELEASE ? 0 : FL_BUTTON1;
    Fl::e_clicks = 0;
    Fl::handle(evenement, f);
}

void cliquer(Fl_Window* f, Fl_Widget* w)
{
    souris(f, FL_PUSH, w->x() + w->w() / 2, w->y() + w->h() / 2);
    souris(f, FL_RELEASE, w->x() + w->w() / 2, w->y() + w->h() / 2);
}

// Sends a key press to the focused widget, then its parents, as the X server would.
void touche(Fl_Window* f, int code, const char* texte = "")
{
    static char tampon[8];
    std::snprintf(tampon, sizeof tampon, "%s", texte);
    Fl::e_keysym = code;
    Fl::e_text = tampon;
    Fl::e_length = static_cast<int>(std::strlen(tampon));
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, f);
}

void taper(Fl_Window* f, const std::string& texte)
{
    for (char c : texte) {
        const char t[2] = {c, '\0'};
        touche(f, static_cast<unsigned char>(c), t);
    }
}

void choisirMenu(StdGui* gui, const char* chemin)
{
    gui->menuBar->picked(gui->menuBar->find_item(chemin));
}

// Points of a realistic assay curve: the read value rises and bends with the
// concentration, with a little scatter that changes from point to point.
double concentration(int i) { return 0.5 * i; }
double lecture(int i)
{
    const double c = concentration(i);
    return 0.05 + 0.02 * c - 4e-5 * c * c + 0.003 * std::sin(7.0 * i);
}

void grandirA(Tableau* t, int lignes)
{
    t->addLigne(lignes - t->getNbLigne());
}

void remplirStandards(Tableau* t, int lignes)
{
    grandirA(t, lignes);
    for (int r = 1; r <= lignes; ++r) {
        t->setValeur(r, 1, concentration(r));
        t->setValeur(r, 2, lecture(r));
    }
}

// Numbers as the user's locale writes them, so the pasted text is read as typed.
std::string nombre(double v)
{
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%g", v);
    return tampon;
}

// ------------------------------------------------------------ what the dialogs answer

// The chooser answers with one path; an alert is counted, never shown.
std::string cheminChoisi;
std::vector<std::string> alertes;

void installerDialogues()
{
    fonctionAlerte = [](const char* message) { alertes.push_back(message); };
    fonctionChoixFichier = [](const DemandeFichier&) { return cheminChoisi; };
    // A question no benchmark expects is counted as an alert and declined.
    fonctionConfirmation = [](const std::string& question, const char*) {
        alertes.push_back(question);
        return false;
    };
}

// A fresh folder for the files, removed with its content.
struct Dossier {
    std::string chemin;
    Dossier()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "stdcurve-bench.XXXXXX").string();
        chemin = mkdtemp(&modele[0]) ? modele : std::string();
    }
    ~Dossier()
    {
        std::error_code ignore;
        if (!chemin.empty()) std::filesystem::remove_all(chemin, ignore);
    }
    std::string operator/(const char* nom) const { return chemin + "/" + nom; }
};

// ------------------------------------------------------------ timing

double centile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const double rang = p * static_cast<double>(v.size() - 1);
    const size_t bas = static_cast<size_t>(rang);
    const size_t haut = std::min(bas + 1, v.size() - 1);
    return v[bas] + (rang - static_cast<double>(bas)) * (v[haut] - v[bas]);
}

// Runs the benchmark's interactions: `preparer` untimed, then `agir` and the
// drawing it causes timed. `verifier` looks, once, at what the last
// interaction did: an empty answer means it did what it should.
void mesurer(benchmark::State& state, const std::function<void()>& preparer,
             const std::function<void()>& agir,
             const std::function<std::string()>& verifier)
{
    alertes.clear();
    std::vector<double> durees;
    for (auto _ : state) {
        preparer();
        afficher();
        const Horloge::time_point debut = Horloge::now();
        agir();
        afficher();
        const double d = std::chrono::duration<double>(Horloge::now() - debut).count();
        state.SetIterationTime(d);
        durees.push_back(d);
    }
    std::string defaut = verifier();
    if (defaut.empty() && !alertes.empty()) defaut = "the program alerted: " + alertes.front();
    if (!defaut.empty()) {
        state.SkipWithError(defaut.c_str());
        return;
    }
    const double mediane = centile(durees, 0.5);
    state.counters["median_ms"] = mediane * 1e3;
    state.counters["p95_ms"] = centile(durees, 0.95) * 1e3;
    if (redrawVide > 0.0) state.counters["x_empty_redraw"] = mediane / redrawVide;
}

std::string exiger(bool condition, const char* defaut)
{
    return condition ? std::string() : std::string(defaut);
}

// ------------------------------------------------------------ the interactions

void redrawFenetreVide(benchmark::State& state)
{
    StdGui modele;    // only its size: the empty window matches the program's
    const int l = modele.fenetre->w(), h = modele.fenetre->h();
    delete modele.fenetreAxeX;
    delete modele.fenetreAxeY;
    delete modele.fenetre;

    Fl_Double_Window vide(l, h);
    vide.end();
    montrer(&vide);
    mesurer(state, [] {}, [&] { vide.redraw(); },
            [&] { return exiger(vide.visible(), "the empty window was not shown"); });
    state.counters.erase("x_empty_redraw");
    if (!state.error_occurred()) redrawVide = state.counters["median_ms"] / 1e3;
    vide.hide();
    Fl::wait(0);
}

// 255 lines of 5 fields pasted from the top-left cell of a fresh window's
// grid: two columns take values, the rest is left out and counted.
void collerGrille(benchmark::State& state)
{
    std::string texte;
    // A plate reader's export: the readings, then the well and two notes,
    // which no column takes.
    for (int r = 1; r <= LIGNES_MAX; ++r)
        texte += nombre(concentration(r)) + '\t' + nombre(lecture(r)) + "\tA" + std::to_string(r) + "\tok\tok\n";
    // Another program would own the clipboard; here the benchmark does, and
    // the toolkit hands the text over without a round trip to the server.
    fl_event_time = 0;
    Fl::copy(texte.data(), static_cast<int>(texte.size()), 1);

    std::unique_ptr<Fenetre> f;
    mesurer(state,
            [&] {
                f.reset();
                f = std::make_unique<Fenetre>();
                cliquer(f->gui->fenetre, f->grille()->trouverCellule(1, 1));
            },
            [&] { choisirMenu(f->gui, "Edition/Paste"); },
            [&] {
                const int derniere = f->grille()->getNbLigne();
                const double attendu = std::strtod(nombre(lecture(derniere)).c_str(), nullptr);
                double* v = f->grille()->getValeur(derniere, 2);
                // Each paste tells of the 3 fields per line no column took.
                const std::string ecartes = std::to_string(3 * LIGNES_MAX) + " pasted fields fell outside";
                bool dit = !alertes.empty();
                for (const std::string& a : alertes) dit = dit && a.rfind(ecartes, 0) == 0;
                alertes.clear();
                return exiger(v && *v == attendu && dit, "the paste did not fill the grid's last row");
            });
    state.counters["rows"] = f->grille()->getNbLigne();
}

// A drag from the top-left cell to the bottom-right one of a 255 by 3 grid:
// the grid has scrolled to its end, and each timed drag event extends the
// selection from a smaller rectangle to the whole grid.
void glisserGrille(benchmark::State& state)
{
    Fenetre f;
    Tableau* t = f.grille();
    remplirStandards(t, LIGNES_MAX);
    Fl_Window* w = f.gui->fenetre;
    Cellule* debut = t->trouverCellule(1, 1);
    souris(w, FL_PUSH, debut->x() + 5, debut->y() + 5);
    souris(w, FL_DRAG, debut->x() + 5, t->y() + t->h() + 100000);    // scrolls to the end
    auto vers = [&](int ligne, int colonne) {
        Cellule* c = t->trouverCellule(ligne, colonne);
        souris(w, FL_DRAG, c->x() + c->w() / 2, c->y() + c->h() / 2);
    };
    mesurer(state, [&] { vers(LIGNES_MAX - 1, 2); }, [&] { vers(LIGNES_MAX, 3); },
            [&] {
                return exiger(t->selLigneDebut == 1 && t->selColonneDebut == 1
                                  && t->selLigneFin == LIGNES_MAX && t->selColonneFin == 3,
                              "the drag did not select the whole grid");
            });
    souris(w, FL_RELEASE, 0, 0);
}

// A window holding 255 standards, its degree set to 5.
struct FenetreDegre5 : Fenetre {
    FenetreDegre5()
    {
        remplirStandards(grille(), LIGNES_MAX);
        gui->degreeSpinner->value(5);
        gui->degreeSpinner->do_callback();
    }
    void ajuster() { cliquer(gui->fenetre, gui->curfitBouton); }
    std::string verifierFit()
    {
        return exiger(gui->ajustement && gui->ajustement->coefficients.taille == 6
                          && grille()->getValeur(LIGNES_MAX, 3) != nullptr,
                      "no degree 5 fit with its error column");
    }
};

// "Fit" pressed: the fit, its text, the error column and the plot's redraw.
void ajusterDegre5(benchmark::State& state)
{
    FenetreDegre5 f;
    mesurer(state, [] {}, [&] { f.ajuster(); }, [&] { return f.verifierFit(); });
}

void redrawAvecFit(benchmark::State& state)
{
    FenetreDegre5 f;
    f.ajuster();
    mesurer(state, [] {}, [&] { f.gui->fenetre->redraw(); }, [&] { return f.verifierFit(); });
}

// 255 standards of an immunoassay over five decades, read with a 3 %
// scatter that changes from point to point.
double concentrationImmuno(int r) { return 0.01 * std::pow(10.0, 5.0 * (r - 1) / (LIGNES_MAX - 1)); }
double lectureImmuno(int r)
{
    const double x = concentrationImmuno(r);
    return (0.05 + 2.35 / std::pow(1 + std::pow(12.5 / x, 1.3), 0.6)) * (1 + 0.03 * std::sin(7.0 * r));
}

ChoixCourbe logistique(TypeCourbe type)
{
    ChoixCourbe c;
    c.type = type;
    c.poids = Ponderation::InverseY2;
    return c;
}

// The fit alone, weighted 1/y², as "Fit" makes it: the solver from every
// start, the back-calculated standards, the text. Their own targets: a
// median of 2 ms for 4PL, 4 ms for 5PL.
void ajusterLogistique(benchmark::State& state, TypeCourbe type, double medianeMax)
{
    std::vector<int> lignes;
    std::vector<double> x, y;
    for (int r = 1; r <= LIGNES_MAX; ++r) {
        lignes.push_back(r);
        x.push_back(concentrationImmuno(r));
        y.push_back(lectureImmuno(r));
    }
    std::unique_ptr<Ajustement> a;
    mesurer(state, [] {}, [&] { a = std::make_unique<Ajustement>(ajuster(lignes, x, y, logistique(type), 0)); },
            [&] { return exiger(a && a->determine && a->courbe == type, "the logistic fit failed"); });
    if (!state.error_occurred()) state.counters["median_max_ms"] = medianeMax;
}

void ajuster4PL(benchmark::State& state) { ajusterLogistique(state, TypeCourbe::Logistique4, 2.0); }
void ajuster5PL(benchmark::State& state) { ajusterLogistique(state, TypeCourbe::Logistique5, 4.0); }

// "Fit" pressed in a window of those standards, curve 5PL weighted 1/y²:
// the fit, its text, the error column and the plot's redraw on the
// logarithmic axis, one point per pixel column.
void ajusterBouton5PL(benchmark::State& state)
{
    Fenetre f;
    Tableau* t = f.grille();
    grandirA(t, LIGNES_MAX);
    for (int r = 1; r <= LIGNES_MAX; ++r) {
        t->setValeur(r, 1, concentrationImmuno(r));
        t->setValeur(r, 2, lectureImmuno(r));
    }
    choisirCourbe(f.gui, logistique(TypeCourbe::Logistique5));
    mesurer(state, [] {}, [&] { cliquer(f.gui->fenetre, f.gui->curfitBouton); },
            [&] {
                const Ajustement* a = f.gui->ajustement.get();
                return exiger(a && a->courbe == TypeCourbe::Logistique5 && f.gui->graphe->axeXLogarithmique(),
                              "no 5PL fit on a logarithmic axis");
            });
}

// The cells of the file benchmarks: 255 rows by 3 columns, all filled.
double valeurFichier(int ligne, int colonne) { return ligne + 0.001 * colonne; }

void remplirPourFichier(Tableau* t)
{
    grandirA(t, LIGNES_MAX);
    for (int r = 1; r <= LIGNES_MAX; ++r)
        for (int c = 1; c <= 3; ++c) t->setValeur(r, c, valeurFichier(r, c));
}

// File, Read: the file of 255 by 3 cells into a fresh window.
void lireFichier(benchmark::State& state)
{
    Dossier d;
    cheminChoisi = d / "standards.std";
    {
        Fenetre source;    // the program saves the file it reads back
        remplirPourFichier(source.grille());
        ecrireFichierStandard(cheminChoisi, source.grille(), 0);
    }
    std::unique_ptr<Fenetre> f;
    mesurer(state,
            [&] {
                f.reset();
                f = std::make_unique<Fenetre>();
            },
            [&] { choisirMenu(f->gui, "File/Read"); },
            [&] {
                Tableau* t = f->grille();
                double* v = t->getValeur(t->getNbLigne(), 2);
                return exiger(v && *v == valeurFichier(t->getNbLigne(), 2), "the file was not read");
            });
    state.counters["rows"] = f->grille()->getNbLigne();
}

// File, Save: a window holding 255 by 3 cells saved over the same file.
void sauverFichier(benchmark::State& state)
{
    Dossier d;
    cheminChoisi = d / "standards.std";
    Fenetre f;
    remplirPourFichier(f.grille());
    mesurer(state, [] {}, [&] { choisirMenu(f.gui, "File/Save"); },
            [&] {
                std::error_code e;
                const auto taille = std::filesystem::file_size(cheminChoisi, e);
                return exiger(!e && taille == 16 * (1 + 3 * LIGNES_MAX),
                              "the file saved does not hold every cell");
            });
}

// A fresh window whose current cell the user has brought down to `ligne` with
// the Down key, the grid growing by a row at each press past its last one.
std::unique_ptr<Fenetre> descendreA(int ligne)
{
    auto f = std::make_unique<Fenetre>();
    cliquer(f->gui->fenetre, f->grille()->trouverCellule(1, 1));
    for (int r = 1; r < ligne; ++r) touche(f->gui->fenetre, FL_Down);
    return f;
}

std::string verifierCourante(Fenetre& f, int ligne)
{
    return exiger(f.grille()->ligneCourante == ligne && f.grille()->getNbLigne() == ligne,
                  "the Down key did not reach the row expected");
}

// Down at row 254: the grid grows by its last row and scrolls to it.
void descendreGrandir(benchmark::State& state)
{
    std::unique_ptr<Fenetre> f;
    mesurer(state,
            [&] {
                f.reset();
                f = descendreA(LIGNES_MAX - 1);
            },
            [&] { touche(f->gui->fenetre, FL_Down); },
            [&] { return verifierCourante(*f, LIGNES_MAX); });
}

// Down at row 255: the grid is full and stays as it is (its alert counted once).
void descendreGrillePleine(benchmark::State& state)
{
    std::unique_ptr<Fenetre> f = descendreA(LIGNES_MAX);
    mesurer(state, [] {}, [&] { touche(f->gui->fenetre, FL_Down); },
            [&] {
                // The grid says it is full at the first press, then stays silent.
                const bool dit = !alertes.empty() && alertes.front().find("at most") != std::string::npos;
                alertes.clear();
                const std::string defaut = verifierCourante(*f, LIGNES_MAX);
                return defaut.empty() ? exiger(dit, "the full grid did not say so") : defaut;
            });
}

// Enter on a concentration retyped in a window of 255 standards with a fit
// shown: the fit and its error column go, the plot follows the new standard.
// The values alternate so that the range of the standards changes each time.
void validerSaisie(benchmark::State& state)
{
    FenetreDegre5 f;
    Fl_Window* w = f.gui->fenetre;
    int fois = 0;
    double tape = 0.0;
    mesurer(state,
            [&] {
                // "Fit" takes the focus; the click gives it back to the cell,
                // whose first key then replaces what it holds.
                f.ajuster();
                cliquer(w, f.grille()->trouverCellule(1, 1));
                tape = ++fois % 2 ? 5000.0 : 0.25;
                taper(w, nombre(tape));
            },
            [&] { touche(w, FL_Enter, "\r"); },
            [&] {
                double* v = f.grille()->getValeur(1, 1);
                return exiger(v && *v == tape && !f.gui->ajustement,
                              "the commit did not store the number and clear the fit");
            });
}

void enregistrer(int interactions)
{
    auto ajouter = [&](const char* nom, void (*f)(benchmark::State&)) {
        benchmark::RegisterBenchmark(nom, f)
            ->Iterations(interactions)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    // The reference first: the others give their ratio to it.
    ajouter("redraw_empty_window", redrawFenetreVide);
    ajouter("paste_255x5_from_row_1", collerGrille);
    ajouter("drag_select_255x3", glisserGrille);
    ajouter("fit_degree_5_of_255", ajusterDegre5);
    ajouter("redraw_window_with_fit", redrawAvecFit);
    ajouter("fit_4PL_of_255_weighted_1_over_y2", ajuster4PL);
    ajouter("fit_5PL_of_255_weighted_1_over_y2", ajuster5PL);
    ajouter("fit_button_5PL_of_255", ajusterBouton5PL);
    ajouter("read_file_255x3", lireFichier);
    ajouter("save_file_255x3", sauverFichier);
    ajouter("down_key_row_254_grows", descendreGrandir);
    ajouter("down_key_row_255_full", descendreGrillePleine);
    ajouter("commit_in_255_rows", validerSaisie);
}

// Takes --interactions=N out of the arguments before Google Benchmark reads them.
int lireInteractions(int& argc, char** argv)
{
    int n = 100;
    int garde = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--interactions=", 15) == 0) n = std::max(1, std::atoi(argv[i] + 15));
        else argv[garde++] = argv[i];
    }
    argc = garde;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const int interactions = lireInteractions(argc, argv);
    std::setlocale(LC_ALL, "");
    fl_open_display();
    installerDialogues();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    enregistrer(interactions);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
