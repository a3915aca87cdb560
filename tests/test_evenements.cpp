// What timing and keys bring to the windows: a paste that the clipboard's
// owner answers while the evaluation window is open, Escape in each window,
// and menu items chosen while a cell is being typed into.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "datagui.h"
#include "graphe.h"
#include "matrice.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl_Menu_Bar.H>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------ what the user does

// Middle of data cell (r, c) of a grid, in its window's coordinates.
struct Point {
    int x, y;
};
Point dansCellule(Tableau* t, int r, int c)
{
    return {t->x() + 50 + 109 * (c - 1) + 54, t->y() + 31 * r + 15};
}

void presser(Fl_Window* f, Point p)
{
    envoyerSouris(f, FL_PUSH, p.x, p.y);
    envoyerSouris(f, FL_RELEASE, p.x, p.y);
}

// Clicks a cell, then types the keys into whatever has the focus, through
// the window's dispatch; '\r' is Enter.
void taperDans(Fl_Window* f, Tableau* t, int r, int c, const std::string& touches)
{
    presser(f, dansCellule(t, r, c));
    for (char ch : touches) {
        if (ch == '\r') {
            envoyerToucheFenetre(f, FL_Enter, "\r");
        } else {
            const char texte[2] = {ch, '\0'};
            envoyerToucheFenetre(f, static_cast<unsigned char>(ch), texte);
        }
    }
}

// ------------------------------------------------------------ a late clipboard

// Pumps the event loop until the condition holds; false after 20 seconds.
bool attendreQue(const std::function<bool()>& condition)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        Fl::wait(0.02);
    }
    return true;
}

// Another program owns the clipboard and answers each request of a paste
// only after a delay; a paste asks twice (the types offered, then the text).
// The program ends when this one takes the clipboard back or is destroyed.
class ProprietaireLent {
public:
    ProprietaireLent(const std::string& texte, const char* secondes)
    {
        int tube[2];
        if (pipe(tube) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(tube[1], STDOUT_FILENO);
            close(tube[0]);
            close(tube[1]);
            execl(PROPRIETAIRE_LENT, PROPRIETAIRE_LENT, texte.c_str(), secondes,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tube[1]);
        sortie = tube[0];
        fcntl(sortie, F_SETFL, fcntl(sortie, F_GETFL) | O_NONBLOCK);
    }
    ~ProprietaireLent()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (sortie >= 0) close(sortie);
    }
    // What the program printed so far ("ready", then "answered" for every
    // text handed over), read without waiting.
    const std::string& lu()
    {
        char tampon[256];
        ssize_t n;
        while (sortie >= 0 && (n = read(sortie, tampon, sizeof tampon)) > 0)
            recu.append(tampon, static_cast<size_t>(n));
        return recu;
    }
    int reponses()
    {
        int n = 0;
        for (size_t p = lu().find("answered"); p != std::string::npos; p = recu.find("answered", p + 1))
            ++n;
        return n;
    }
    // Waits until it owns the clipboard, then lets the toolkit learn that this
    // process no longer does (it would otherwise paste its own copy at once).
    bool pret()
    {
        if (!attendreQue([this] { return lu().find("ready") != std::string::npos; })) return false;
        pomper(20);
        return true;
    }

private:
    pid_t pid = -1;
    int sortie = -1;
    std::string recu;
};

} // namespace

// ------------------------------------------------------------ the standard-curve window

namespace {

struct Standard {
    double concentration, lecture;
};
const std::vector<Standard> cinqStandards = {{0, 0.1}, {10, 0.5}, {20, 0.85}, {40, 1.4}, {80, 2.1}};

// A shown standard-curve window with the five standards typed and fitted by
// a press on "Fit", which then holds the focus, as after a user's fit.
void ajuster(StdGui* gui)
{
    montrer(gui->fenetre);
    for (size_t i = 0; i < cinqStandards.size(); ++i) {
        gui->tableau->setValeur(static_cast<int>(i) + 1, 1, cinqStandards[i].concentration);
        gui->tableau->setValeur(static_cast<int>(i) + 1, 2, cinqStandards[i].lecture);
    }
    Fl_Widget* b = gui->curfitBouton;
    presser(gui->fenetre, {b->x() + b->w() / 2, b->y() + b->h() / 2});
}

// Every text of a grid, row by row.
std::vector<std::string> textes(Tableau* t)
{
    std::vector<std::string> v;
    for (int r = 1; r <= t->getNbLigne(); ++r)
        for (int c = 1; c <= t->getNbColonne(); ++c) v.push_back(*t->getTexte(r, c));
    return v;
}

Fl_Window* fenetreNommee(const char* titre)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->shown() && w->label() && std::string(w->label()) == titre) return w;
    return nullptr;
}

// The user in the evaluation window while the paste is on its way: types a
// read value, waits until the clipboard's owner has answered and the toolkit
// has taken the answer in, types another, and closes the window.
struct DansLEvaluation {
    ProprietaireLent* proprietaire;
    int etape = 0;
    int attente = 0;
    int reponsesALOuverture = -1;
    std::vector<double> valeurs;    // columns 2 to 4 of rows 1 and 2
};

void agirDansLEvaluation(void* p)
{
    DansLEvaluation* s = static_cast<DansLEvaluation*>(p);
    Fl::repeat_timeout(0.02, agirDansLEvaluation, p);
    Fl_Window* f = fenetreNommee(" Unknown evaluation");
    if (f == nullptr) return;
    DataGui* d = static_cast<DataGui*>(f->user_data());
    switch (s->etape) {
    case 0:
        s->reponsesALOuverture = s->proprietaire->reponses();
        taperDans(f, d->tableau, 1, 1, "0.5\r");
        s->etape = 1;
        return;
    case 1:
        if (s->proprietaire->reponses() > 0) {
            s->etape = 2;
            s->attente = 0;
        } else if (++s->attente > 1000) {
            f->do_callback();    // 20 s without an answer: give up, the test fails
            Fl::remove_timeout(agirDansLEvaluation, p);
        }
        return;
    case 2:
        if (++s->attente < 25) return;
        taperDans(f, d->tableau, 2, 1, "1.4\r");
        for (int r = 1; r <= 2; ++r)
            for (int c = 2; c <= 4; ++c) {
                const double* v = d->tableau->getValeur(r, c);
                s->valeurs.push_back(v ? *v : NAN);
            }
        f->do_callback();    // as its close button does
        Fl::remove_timeout(agirDansLEvaluation, p);
        s->etape = 3;
        return;
    }
}

} // namespace

// Edition, Paste with a clipboard owner that answers late, then "Evaluate
// unknown": the text arrives while the evaluation window is open. It is
// dropped; the fit the window computes with is the one shown when it opened,
// and it is still there, unchanged, when the window closes. Asked again
// afterwards, the same paste reaches the grid and clears the fit.
TEST(CollageTardif, NeChangeRienSousLaFenetreDEvaluation)
{
    DialoguesSimules dialogues;
    dialogues.reponses.push_back(ReponseAbandon::Abandonner);   // the unknowns typed
    FenetreStandards g;
    StdGui* gui = g.gui;
    ajuster(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    Ajustement* fit = gui->ajustement.get();
    const Vecteur fitMontre = fit->coefficients;
    const std::string texteFit = gui->sortie->value();
    const std::vector<std::string> grille = textes(gui->tableau);

    ProprietaireLent proprietaire("9\t0.9\n", "1.5");
    ASSERT_TRUE(proprietaire.pret()) << "the slow owner did not take the clipboard";
    choisirDansLaBarre(gui->menuBar, "Edition/Paste");

    DansLEvaluation s{&proprietaire, 0, 0, -1, {}};
    Fl::add_timeout(0.02, agirDansLEvaluation, &s);
    Fl_Widget* b = gui->evaluateBouton;
    presser(gui->fenetre, {b->x() + b->w() / 2, b->y() + b->h() / 2});
    Fl::remove_timeout(agirDansLEvaluation, &s);

    ASSERT_EQ(s.etape, 3) << "the evaluation window did not run its course";
    EXPECT_EQ(s.reponsesALOuverture, 0) << "the paste came before the window opened";
    EXPECT_EQ(gui->ajustement.get(), fit);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    for (int k = 0; k < fitMontre.taille; ++k) EXPECT_EQ(gui->ajustement->coefficients.valeurs[k], fitMontre.valeurs[k]);
    EXPECT_EQ(gui->graphe->coefficients, &fit->coefficients);
    EXPECT_EQ(gui->sortie->value(), texteFit);
    EXPECT_EQ(textes(gui->tableau), grille);
    const double lus[] = {0.5, 1.4};
    for (int r = 0; r < 2; ++r) {
        const double y = valeurPolynome(fitMontre, lus[r]);
        EXPECT_EQ(s.valeurs[r * 3 + 0], y) << "row " << r + 1;
        EXPECT_EQ(s.valeurs[r * 3 + 1], 1.0) << "row " << r + 1;
        EXPECT_EQ(s.valeurs[r * 3 + 2], y) << "row " << r + 1;
    }

    choisirDansLaBarre(gui->menuBar, "Edition/Paste");
    EXPECT_TRUE(attendreQue([&] {
        const double* v = gui->tableau->getValeur(1, 1);
        return v && *v == 9;
    })) << "the paste asked after the window closed did not arrive";
    EXPECT_EQ(*gui->tableau->getValeur(1, 2), 0.9);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
}

namespace {

// Closes the evaluation window, if one opens, and says so.
void fermerSiOuverte(void* ouverte)
{
    Fl_Window* f = fenetreNommee(" Unknown evaluation");
    if (f == nullptr) {
        Fl::repeat_timeout(0.02, fermerSiOuverte, ouverte);
        return;
    }
    *static_cast<bool*>(ouverte) = true;
    f->do_callback();
}

} // namespace

// With the keyboard focus kept off buttons (the toolkit's -nokbd option), a
// press on "Evaluate unknown" leaves the focus in the cell being typed into:
// the press commits it first, as a press that takes the focus does, and the
// fit made on the old value opens nothing.
TEST(CollageTardif, EvaluerApresUneSaisieSansEntree)
{
    FenetreStandards g;
    StdGui* gui = g.gui;
    ajuster(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    taperDans(gui->fenetre, gui->tableau, 5, 1, "60");
    Fl::visible_focus(0);
    bool ouverte = false;
    Fl::add_timeout(0.02, fermerSiOuverte, &ouverte);
    Fl_Widget* b = gui->evaluateBouton;
    presser(gui->fenetre, {b->x() + b->w() / 2, b->y() + b->h() / 2});
    Fl::remove_timeout(fermerSiOuverte, &ouverte);
    Fl::visible_focus(1);
    EXPECT_FALSE(ouverte);
    EXPECT_EQ(*gui->tableau->getValeur(5, 1), 60);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
}

// ------------------------------------------------------------ Escape

namespace {

// What the window manager sends when the user clicks a window's close button.
void demanderFermeture(Fl_Window* f)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = fl_xid(f);
    e.xclient.message_type = XInternAtom(fl_display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(fl_display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(fl_display, fl_xid(f), False, NoEventMask, &e);
    XFlush(fl_display);
}

int echap(Fl_Window* f)
{
    const int pris = envoyerToucheFenetre(f, FL_Escape, "\033");
    pomper();
    return pris;
}

} // namespace

// Escape in a cell being typed into puts back what it held; elsewhere in the
// standard-curve window it leaves the window open. The window manager's close
// button asks about the unsaved standards: Cancel keeps the window, Discard
// closes it.
TEST(Echap, LaFenetreDesStandardsResteOuverte)
{
    DialoguesSimules dialogues;
    FenetreStandards g;
    StdGui* gui = g.gui;
    montrer(gui->fenetre);
    taperDans(gui->fenetre, gui->tableau, 2, 1, "12");
    Cellule* cellule = gui->tableau->trouverCellule(2, 1);
    ASSERT_EQ(Fl::focus(), cellule);
    echap(gui->fenetre);
    EXPECT_TRUE(gui->fenetre->shown());
    EXPECT_EQ(cellule->getTexte(), "");
    EXPECT_EQ(cellule->getValeur(), nullptr);
    EXPECT_FALSE(gui->modifie);

    taperDans(gui->fenetre, gui->tableau, 2, 1, "12\r");
    ASSERT_TRUE(gui->modifie);
    for (Fl_Widget* focus : {static_cast<Fl_Widget*>(gui->curfitBouton),
                             static_cast<Fl_Widget*>(gui->degreeSpinner)}) {
        focus->take_focus();
        echap(gui->fenetre);
        EXPECT_TRUE(gui->fenetre->shown());
        EXPECT_EQ(cellule->getTexte(), "12");
    }
    EXPECT_TRUE(dialogues.questions.empty());

    demanderFermeture(gui->fenetre);
    EXPECT_TRUE(attendreQue([&] { return !dialogues.questions.empty(); }));
    pomper();
    EXPECT_TRUE(gui->fenetre->shown()) << "Cancel closed the window";
    dialogues.reponses.push_back(ReponseAbandon::Abandonner);
    demanderFermeture(gui->fenetre);
    EXPECT_TRUE(attendreQue([&] { return !gui->fenetre->shown(); }))
        << "the window manager's close left the window open";
    EXPECT_EQ(dialogues.questions, std::vector<std::string>(2, "The standards were changed and not saved."));
}

namespace {

struct EchapEvaluation {
    bool ouverte = false;
    bool focusDansLaGrille = false;
    bool resteOuverte = false;
};

void echapDansLEvaluation(void* p)
{
    EchapEvaluation* s = static_cast<EchapEvaluation*>(p);
    Fl_Window* f = fenetreNommee(" Unknown evaluation");
    if (f == nullptr) {
        Fl::repeat_timeout(0.02, echapDansLEvaluation, p);
        return;
    }
    Tableau* t = static_cast<DataGui*>(f->user_data())->tableau;
    taperDans(f, t, 1, 1, "2");
    s->ouverte = true;
    s->focusDansLaGrille = Fl::focus() == t->trouverCellule(1, 1);
    // The first Escape takes back what was typed; the second closes.
    envoyerToucheFenetre(f, FL_Escape, "\033");
    s->resteOuverte = f->shown() && *t->getTexte(1, 1) == "";
    // No pumping here: the opener's loop must see the window hidden.
    envoyerToucheFenetre(f, FL_Escape, "\033");
}

} // namespace

// The evaluation window and both axis dialogs still close on Escape.
TEST(Echap, LesAutresFenetresSeFerment)
{
    FenetreStandards g;
    StdGui* gui = g.gui;
    ajuster(gui);

    EchapEvaluation s;
    Fl::add_timeout(0.02, echapDansLEvaluation, &s);
    Fl_Widget* b = gui->evaluateBouton;
    presser(gui->fenetre, {b->x() + b->w() / 2, b->y() + b->h() / 2});
    Fl::remove_timeout(echapDansLEvaluation, &s);
    EXPECT_TRUE(s.ouverte);
    EXPECT_TRUE(s.focusDansLaGrille);
    EXPECT_TRUE(s.resteOuverte) << "Escape in the cell being typed into closed the window";
    EXPECT_EQ(fenetreNommee(" Unknown evaluation"), nullptr);
    EXPECT_NE(gui->ajustement.get(), nullptr);

    struct Cas {
        const char* nom;
        Fl_Callback* ouvrir;
        Fl_Window* fenetre;
    };
    const Cas cas[] = {{"X axis", axeXCb, gui->fenetreAxeX}, {"Y axis", axeYCb, gui->fenetreAxeY}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        k.ouvrir(gui->menuBar, gui);
        pomper();
        ASSERT_TRUE(k.fenetre->shown());
        echap(k.fenetre);
        EXPECT_FALSE(k.fenetre->shown());
    }
    EXPECT_TRUE(gui->fenetre->shown());
}

// ------------------------------------------------------------ menus after typing

// Retyping 1000 as 100 without Enter, then Transformation, Log 10: the item
// works on 100, as after Enter, and the cell keeps the focus.
TEST(MenuApresSaisie, LaTransformationPrendCeQuiEstTape)
{
    FenetreStandards g;
    StdGui* gui = g.gui;
    montrer(gui->fenetre);
    Tableau* t = gui->tableau;
    t->setValeur(1, 1, 1);
    t->setValeur(2, 1, 10);
    t->setValeur(3, 1, 1000);
    taperDans(gui->fenetre, t, 3, 1, "100");

    choisirDansLaBarre(gui->menuBar, "Transformation/Log 10 ");
    EXPECT_EQ(gui->transformation, 2);
    const double logs[] = {0, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        ASSERT_NE(t->getValeur(r, 1), nullptr);
        EXPECT_DOUBLE_EQ(*t->getValeur(r, 1), logs[r - 1]) << r;
    }
    EXPECT_EQ(Fl::focus(), t->trouverCellule(3, 1));

    choisirDansLaBarre(gui->menuBar, "Transformation/No transformation");
    EXPECT_DOUBLE_EQ(*t->getValeur(3, 1), 100);
    EXPECT_EQ(*t->getTexte(3, 1), "100");
}

// File, Save in either window writes what is being typed, and the evaluation
// window computes its row first, as Enter makes it.
TEST(MenuApresSaisie, EnregistrerPrendCeQuiEstTape)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;

    FenetreStandards g;
    montrer(g->fenetre);
    g->tableau->setValeur(1, 1, 1000);
    g->tableau->setValeur(1, 2, 0.5);
    taperDans(g->fenetre, g->tableau, 1, 1, "100");
    dialogues.chemins.push_back(dossier / "standards.std");
    choisirDansLaBarre(g->menuBar, "File/Save");
    FenetreStandards relue;
    ASSERT_EQ(lireFichierStandard(dossier / "standards.std", relue->tableau).statut, Lecture::Lue);
    ASSERT_NE(relue->tableau->getValeur(1, 1), nullptr);
    EXPECT_EQ(*relue->tableau->getValeur(1, 1), 100);

    EvaluationOuverte e(0, {1, 2});
    montrer(e.d->fenetre);
    Tableau* t = e.d->tableau;
    taperDans(e.d->fenetre, t, 1, 1, "3");
    dialogues.chemins.push_back(dossier / "inconnus.dat");
    choisirDansLaBarre(e.d->menuBar, "File/Save");
    ASSERT_NE(t->getValeur(1, 2), nullptr);
    EXPECT_EQ(*t->getValeur(1, 2), 7);
    // The computed row is saved too: a record for each of its four cells.
    EXPECT_EQ(lireOctets(dossier / "inconnus.dat").size(), 17u + 4 * 16);
    EvaluationOuverte relu(0, {1, 2});
    ASSERT_EQ(lireFichierData(dossier / "inconnus.dat", relu.d->tableau, 0).statut, Lecture::Lue);
    ASSERT_NE(relu.d->tableau->getValeur(1, 1), nullptr);
    EXPECT_EQ(*relu.d->tableau->getValeur(1, 1), 3);
    EXPECT_TRUE(dialogues.alertes.empty());
}

// ------------------------------------------------------------ Save and Save as

namespace {

// A window of either kind as the Save tests use it: its window, menu bar,
// a change the user types, and its file.
struct FenetreSauvee {
    Fl_Window* fenetre;
    Fl_Menu_Bar* barre;
    std::function<void()> changer;
    std::function<std::string()> fichier;
    std::function<bool()> modifie;
};

// The ways a user reaches one menu item: the mouse through the menu bar, or the shortcut.
void parLeMenu(FenetreSauvee& f, const char* item, int)
{
    choisirDansLaBarre(f.barre, std::string("File/") + item);
}

void parLeRaccourci(FenetreSauvee& f, const char*, int etat)
{
    envoyerToucheFenetre(f.fenetre, 's', "\x13", etat);
}

} // namespace

// File, Save (Ctrl+S) writes the window's file at once, with no dialog and no
// question, once the window has one; before that it asks, as File, Save as…
// (Ctrl+Shift+S) always does, in the file's folder with its name proposed.
// Both windows, by the mouse and by the shortcut.
TEST(Enregistrer, SaveWritesTheWindowsFileAtOnceSaveAsAsks)
{
    using Voie = void (*)(FenetreSauvee&, const char*, int);
    const struct {
        const char* nom;
        Voie voie;
    } voies[] = {{"menu", parLeMenu}, {"shortcut", parLeRaccourci}};
    for (const auto& v : voies) {
        for (bool standards : {true, false}) {
            SCOPED_TRACE(std::string(v.nom) + (standards ? ", standards" : ", unknowns"));
            DossierTemporaire dossier;
            FenetreStandards gui;
            EvaluationOuverte e(0, {0, 2});
            int valeur = 1;
            FenetreSauvee f = standards
                ? FenetreSauvee{gui->fenetre, gui->menuBar,
                                [&] { validerSaisie(gui->tableau, 1, 1, std::to_string(++valeur)); },
                                [&] { return gui->fichier; }, [&] { return gui->modifie; }}
                : FenetreSauvee{e.d->fenetre, e.d->menuBar,
                                [&] { validerSaisie(e.d->tableau, 1, 1, std::to_string(++valeur)); },
                                [&] { return e.d->fichier; }, [&] { return e.d->modifie; }};
            montrer(f.fenetre);
            DialoguesSimules dialogues;
            const std::string premier = dossier / (standards ? "a.stdcurve" : "a.unknowns");
            const std::string second = dossier / (standards ? "b.stdcurve" : "b.unknowns");

            // No file yet: Save asks.
            f.changer();
            dialogues.chemins = {premier};
            v.voie(f, "Save", FL_CTRL);
            ASSERT_EQ(dialogues.demandes.size(), 1u);
            EXPECT_TRUE(dialogues.demandes[0].enregistrer);
            EXPECT_EQ(f.fichier(), premier);

            // A file: Save writes it at once, nothing asked.
            f.changer();
            const std::vector<unsigned char> avant = lireOctets(premier);
            v.voie(f, "Save", FL_CTRL);
            EXPECT_EQ(dialogues.demandes.size(), 1u) << "no dialog";
            EXPECT_TRUE(dialogues.questions.empty()) << "no question";
            EXPECT_NE(lireOctets(premier), avant);
            EXPECT_FALSE(f.modifie());

            // Save as asks, in the file's folder with its name, and the window takes the new file.
            f.changer();
            dialogues.chemins = {second};
            v.voie(f, "Save as\u2026", FL_CTRL | FL_SHIFT);
            ASSERT_EQ(dialogues.demandes.size(), 2u);
            EXPECT_EQ(dialogues.demandes[1].dossier, dossier.chemin);
            EXPECT_EQ(dialogues.demandes[1].nomPropose, standards ? "a.stdcurve" : "a.unknowns");
            EXPECT_EQ(f.fichier(), second);
            EXPECT_EQ(lireOctets(second).size(), lireOctets(premier).size());
            EXPECT_TRUE(dialogues.alertes.empty());
            f.fenetre->hide();
        }
    }
}

// ------------------------------------------------------------ boxes over their window

namespace {

// What the user met in the message box: where it stood, and its size.
struct BoiteVue {
    Fl_Window* connue[2];
    int touche;                // the key that answers it
    bool vue = false;
    int x = 0, y = 0, l = 0, h = 0;
};

void repondreALaBoite(void* donnee)
{
    BoiteVue* b = static_cast<BoiteVue*>(donnee);
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (w == b->connue[0] || w == b->connue[1] || !w->shown() || !w->modal()) continue;
        b->vue = true;
        b->x = w->x();
        b->y = w->y();
        b->l = w->w();
        b->h = w->h();
        envoyerToucheFenetre(w, b->touche, b->touche == FL_Enter ? "\r" : "\x1b");
        return;
    }
    Fl::repeat_timeout(0.02, repondreALaBoite, donnee);
}

} // namespace

// A "FILE ERROR" and the question before unsaved changes are lost stand
// centred over the window they concern, the standards' or the evaluation
// window wherever each stands; Return closes the alert, Escape cancels.
TEST(BoitesCentrees, AlertsAndQuestionsStandOverTheirWindow)
{
    DossierTemporaire dossier;
    ecrireOctets(dossier / "autre", {'n', 'o'});
    FenetreStandards gui;
    gui->fenetre->resize(40, 60, 800, 720);
    EvaluationOuverte e(0, {0, 2});
    e.d->fenetre->resize(700, 250, 510, 700);
    montrer(gui->fenetre);
    const struct {
        const char* nom;
        bool evaluation;
        int touche;
    } table[] = {{"standards", false, FL_Enter}, {"unknowns", true, FL_Enter}, {"question", true, FL_Escape}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        Fl_Window* concernee = c.evaluation ? e.d->fenetre : gui->fenetre;
        if (c.evaluation && !e.d->fenetre->shown()) {
            // Modal, as "Evaluate unknown" opens it.
            e.d->fenetre->set_modal();
            montrer(e.d->fenetre);
        }
        // The window the user acts in is the last one to get an event.
        Fl::first_window(concernee);
        DialoguesSimules dialogues;
        fonctionAlerte = alerteBoite;
        fonctionDemandeAbandon = demanderAbandonBoite;
        dialogues.chemins = {dossier / "autre"};
        BoiteVue vue{{gui->fenetre, e.d->fenetre}, c.touche};
        Fl::add_timeout(0.05, repondreALaBoite, &vue);
        if (std::string(c.nom) == "question") {
            validerSaisie(e.d->tableau, 1, 1, "3");
            readDataFileCb(nullptr, e.d.get());    // over unsaved unknowns: asked first
            EXPECT_EQ(*e.d->tableau->getValeur(1, 1), 3) << "Escape cancels: nothing is read";
        } else if (c.evaluation) {
            readDataFileCb(nullptr, e.d.get());
        } else {
            readStandardFileCb(nullptr, gui.gui);
        }
        Fl::remove_timeout(repondreALaBoite, &vue);
        ASSERT_TRUE(vue.vue) << "no box appeared";
        EXPECT_NEAR(vue.x + vue.l / 2, concernee->x() + concernee->w() / 2, 1);
        EXPECT_NEAR(vue.y + vue.h / 2, concernee->y() + concernee->h() / 2, 1);
    }
    e.d->fenetre->hide();
}

// ------------------------------------------------------------ unknowns kept

namespace {

// What the user does in the evaluation window once it shows, before its
// close button.
struct UneOuverture {
    std::function<void(DataGui*)> agir;
    bool faite = false;
};

void agirPuisFermer(void* p)
{
    UneOuverture* o = static_cast<UneOuverture*>(p);
    Fl_Window* f = fenetreNommee(" Unknown evaluation");
    if (f == nullptr) {
        Fl::repeat_timeout(0.02, agirPuisFermer, p);
        return;
    }
    o->agir(static_cast<DataGui*>(f->user_data()));
    o->faite = true;
    Fl::e_number = FL_CLOSE;
    f->do_callback();
}

// "Evaluate unknown" clicked; the user acts in the window and closes it.
bool evaluer(StdGui* gui, std::function<void(DataGui*)> agir)
{
    UneOuverture o{std::move(agir)};
    Fl::add_timeout(0.02, agirPuisFermer, &o);
    Fl_Widget* b = gui->evaluateBouton;
    presser(gui->fenetre, {b->x() + b->w() / 2, b->y() + b->h() / 2});
    Fl::remove_timeout(agirPuisFermer, &o);
    return o.faite;
}

// Row 1 of the evaluation window, every column.
std::vector<double> premiereLigne(DataGui* d)
{
    std::vector<double> v;
    for (int c = 1; c <= d->tableau->getNbColonne(); ++c) {
        const double* x = d->tableau->getValeur(1, c);
        v.push_back(x ? *x : NAN);
    }
    return v;
}

} // namespace

// The unknowns typed in the evaluation window stay for the whole run: each
// opening shows them computed with the fit of the moment, and says so once
// the standards were fitted again; under another transformation they come
// into the window laid out for it. Quitting the program asks about them
// while they are unsaved.
TEST(InconnusGardes, DUneOuvertureALAutreAvecLeFitDuMoment)
{
    DialoguesSimules dialogues;
    FenetreStandards g;
    StdGui* gui = g.gui;
    ajuster(gui);
    ASSERT_TRUE(evaluer(gui, [](DataGui* d) {
        taperDans(d->fenetre, d->tableau, 1, 1, "0.5\r");
        taperDans(d->fenetre, d->tableau, 1, 3, "4\r");
    }));
    std::vector<double> vu;
    const auto lire = [&vu](DataGui* d) { vu = premiereLigne(d); };

    // Opened again on the same fit: the same unknowns, and nothing to tell.
    ASSERT_TRUE(evaluer(gui, lire));
    double y = *concentrationDeLecture(*gui->ajustement, 0.5);
    EXPECT_EQ(vu, (std::vector<double>{0.5, y, 4, 4 * y}));
    EXPECT_TRUE(dialogues.alertes.empty());

    // A standard retyped and fitted again: recomputed with the new fit, and said.
    taperDans(gui->fenetre, gui->tableau, 5, 2, "2.4\r");
    Fl_Widget* fit = gui->curfitBouton;
    presser(gui->fenetre, {fit->x() + fit->w() / 2, fit->y() + fit->h() / 2});
    ASSERT_TRUE(evaluer(gui, lire));
    const double y2 = *concentrationDeLecture(*gui->ajustement, 0.5);
    ASSERT_NE(y2, y);
    EXPECT_EQ(vu, (std::vector<double>{0.5, y2, 4, 4 * y2}));
    EXPECT_EQ(dialogues.alertes, std::vector<std::string>{
        "The fit changed since these unknowns were computed: they now use the current fit."});

    // Under Ln, fitted again: the window of five columns holds them.
    taperDans(gui->fenetre, gui->tableau, 1, 1, "5\r");
    choisirDansLaBarre(gui->menuBar, "Transformation/Ln");
    ASSERT_EQ(gui->transformation, 1);
    presser(gui->fenetre, {fit->x() + fit->w() / 2, fit->y() + fit->h() / 2});
    ASSERT_TRUE(evaluer(gui, lire));
    y = *concentrationDeLecture(*gui->ajustement, 0.5);
    EXPECT_EQ(vu, (std::vector<double>{0.5, y, std::exp(y), 4, 4 * std::exp(y)}));
    EXPECT_EQ(dialogues.alertes.size(), 2u);

    // Emptied by the user, they stay empty; a refit then has nothing to tell.
    ASSERT_TRUE(evaluer(gui, [](DataGui* d) {
        presser(d->fenetre, dansCellule(d->tableau, 2, 1));
        jouer(d->fenetre, "{C-a}{Del}");
    }));
    taperDans(gui->fenetre, gui->tableau, 5, 2, "2.3\r");
    presser(gui->fenetre, {fit->x() + fit->w() / 2, fit->y() + fit->h() / 2});
    ASSERT_TRUE(evaluer(gui, lire));
    for (double v : vu) EXPECT_TRUE(std::isnan(v)) << v;
    EXPECT_EQ(dialogues.alertes.size(), 2u);

    // Quitting: the standards are given up, the unknowns kept by Cancel.
    dialogues.reponses = {ReponseAbandon::Abandonner, ReponseAbandon::Annuler};
    Fl::e_number = FL_CLOSE;
    gui->fenetre->do_callback();
    EXPECT_TRUE(gui->fenetre->shown());
    EXPECT_EQ(dialogues.questions, (std::vector<std::string>{"The standards were changed and not saved.",
                                                             "The unknowns were changed and not saved."}));
    dialogues.reponses = {ReponseAbandon::Abandonner, ReponseAbandon::Abandonner};
    gui->fenetre->do_callback();
    EXPECT_FALSE(gui->fenetre->shown());
}
