// What a commit changes, and what the windows know of the user's changes:
// a commit of the text a cell shows keeps its exact number and the fit;
// "Evaluate unknown" waits for a fit; every change of the user, and nothing
// else, makes a window's grid unsaved, and unsaved work is asked about before
// it is closed or replaced; Escape puts back what a cell held.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "datagui.h"
#include "graphe.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Point {
    int x, y;
};
Point dansCellule(Tableau* t, int r, int c)
{
    return {t->x() + 50 + 109 * (c - 1) + 54, t->y() + 31 * r + 15};
}

void cliquer(Fl_Window* f, Point p)
{
    envoyerSouris(f, FL_PUSH, p.x, p.y);
    envoyerSouris(f, FL_RELEASE, p.x, p.y);
}

void cliquerCellule(Fl_Window* f, Tableau* t, int r, int c)
{
    cliquer(f, dansCellule(t, r, c));
}

// Types keys through the window's dispatch; '\r' is Enter.
void taperFenetre(Fl_Window* f, const std::string& touches)
{
    for (char ch : touches) {
        if (ch == '\r') {
            envoyerToucheFenetre(f, FL_Enter, "\r");
        } else {
            const char texte[2] = {ch, '\0'};
            envoyerToucheFenetre(f, static_cast<unsigned char>(ch), texte);
        }
    }
}

void saisirStandards(StdGui* gui)
{
    const double standards[][2] = {{0, 0.1}, {10, 0.5}, {20, 0.85}, {40, 1.4}, {80, 2.1}};
    for (int r = 0; r < 5; ++r) {
        gui->tableau->setValeur(r + 1, 1, standards[r][0]);
        gui->tableau->setValeur(r + 1, 2, standards[r][1]);
    }
}

std::vector<std::string> colonne(Tableau* t, int c)
{
    std::vector<std::string> v;
    for (int r = 1; r <= t->getNbLigne(); ++r) v.push_back(*t->getTexte(r, c));
    return v;
}

// The text reaches the grid as the toolkit delivers a paste.
void collerTexte(Tableau* t, const char* texte)
{
    Fl::e_text = const_cast<char*>(texte);
    Fl::e_length = static_cast<int>(std::strlen(texte));
    t->handle(FL_PASTE);
}

// Closes the evaluation window, if one opens, and says so.
bool evaluationOuverte = false;
void fermerEvaluation(void*)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (w->label() && std::strstr(w->label(), "Unknown evaluation")) {
            evaluationOuverte = true;
            w->hide();
            return;
        }
    }
    Fl::repeat_timeout(0.02, fermerEvaluation);
}

} // namespace

// ------------------------------------------------------------ a commit that changes nothing

// 1234567 typed and committed, then the cell clicked again and left: the
// number saved is still 1234567, as the cell shows it.
TEST(CommitSansChangement, LeNombreEnregistreResteExact)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards g;
    montrer(g->fenetre);
    Tableau* t = g->tableau;
    cliquerCellule(g->fenetre, t, 1, 1);
    taperFenetre(g->fenetre, "1234567\r");
    ASSERT_EQ(*t->getTexte(1, 1), "1234567");
    cliquerCellule(g->fenetre, t, 2, 1);
    cliquerCellule(g->fenetre, t, 1, 1);
    taperFenetre(g->fenetre, "\r");
    cliquerCellule(g->fenetre, t, 2, 2);
    EXPECT_EQ(*t->getValeur(1, 1), 1234567);

    dialogues.chemins.push_back(dossier / "standards.stdcurve");
    g->tableau->pretPourCommande();    // as the menu bar's press does
    saveStandardFileCb(nullptr, g.gui);
    FenetreStandards relue;
    ASSERT_EQ(lireFichierStandard(dossier / "standards.stdcurve", relue->tableau).statut, Lecture::Lue);
    ASSERT_NE(relue->tableau->getValeur(1, 1), nullptr);
    EXPECT_EQ(*relue->tableau->getValeur(1, 1), 1234567);
}

// Fit, then clicks on cells, a menu's commit and "Evaluate unknown": the
// coefficients, the error column and the curve stay, and the window opens.
TEST(CommitSansChangement, LeFitResteApresDesClics)
{
    FenetreStandards g;
    StdGui* gui = g.gui;
    montrer(gui->fenetre);
    saisirStandards(gui);
    curfit(gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    Ajustement* fit = gui->ajustement.get();
    const std::string texte = gui->sortie->value();
    const std::vector<std::string> erreurs = colonne(gui->tableau, 3);

    cliquerCellule(gui->fenetre, gui->tableau, 2, 1);
    cliquerCellule(gui->fenetre, gui->tableau, 4, 2);
    gui->tableau->pretPourCommande();
    EXPECT_EQ(gui->ajustement.get(), fit);
    EXPECT_EQ(gui->sortie->value(), texte);
    EXPECT_EQ(colonne(gui->tableau, 3), erreurs);
    EXPECT_EQ(gui->graphe->coefficients, &fit->coefficients);

    evaluationOuverte = false;
    Fl::add_timeout(0.02, fermerEvaluation);
    Fl_Widget* b = gui->evaluateBouton;
    cliquer(gui->fenetre, {b->x() + b->w() / 2, b->y() + b->h() / 2});
    Fl::remove_timeout(fermerEvaluation);
    EXPECT_TRUE(evaluationOuverte);
    EXPECT_EQ(gui->ajustement.get(), fit);
    EXPECT_FALSE(gui->modifie) << "the program's own writes are no change";

    // A changed text still commits as before.
    cliquerCellule(gui->fenetre, gui->tableau, 2, 1);
    taperFenetre(gui->fenetre, "11\r");
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_EQ(*gui->tableau->getValeur(2, 1), 11);
}

// "Evaluate unknown" is greyed, with its reason, whenever there is no fit.
TEST(CommitSansChangement, EvaluerAttendUnFit)
{
    DialoguesSimules dialogues;
    FenetreStandards g;
    StdGui* gui = g.gui;
    montrer(gui->fenetre);
    auto attendreEtat = [&](bool actif) {
        EXPECT_EQ(gui->evaluateBouton->active() != 0, actif);
        if (actif) {
            EXPECT_EQ(gui->evaluateBouton->tooltip(), nullptr);
        } else {
            ASSERT_NE(gui->evaluateBouton->tooltip(), nullptr);
            EXPECT_STREQ(gui->evaluateBouton->tooltip(), "Fit the standards first.");
        }
    };
    {
        SCOPED_TRACE("at start");
        attendreEtat(false);
    }
    saisirStandards(gui);
    curfit(gui);
    {
        SCOPED_TRACE("fitted");
        attendreEtat(true);
    }
    cliquerCellule(gui->fenetre, gui->tableau, 3, 2);
    taperFenetre(gui->fenetre, "0.9\r");
    {
        SCOPED_TRACE("a standard changed");
        attendreEtat(false);
    }
    gui->degreeSpinner->value(2);
    gui->degreeSpinner->do_callback();
    curfitBoutonCallback(gui->curfitBouton, gui);
    {
        SCOPED_TRACE("fitted again");
        attendreEtat(true);
    }
    gui->tableau->setValeur(1, 1, 5);
    transformationLn(nullptr, gui);
    ASSERT_EQ(gui->transformation, 1);
    {
        SCOPED_TRACE("transformed");
        attendreEtat(false);
    }
}

// ------------------------------------------------------------ unsaved changes

// Each action of the user on the standards grid makes it unsaved, the
// program's own writes do not, and a read or save makes it saved.
TEST(Modifications, ChaqueChangementDeLUtilisateurEtRienDAutre)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards g;
    StdGui* gui = g.gui;
    montrer(gui->fenetre);
    Tableau* t = gui->tableau;
    struct Cas {
        const char* nom;
        std::function<void()> action;
        bool modifie;
    };
    const std::string chemin = dossier / "standards.stdcurve";
    const Cas cas[] = {
        {"the program's writes", [&] { saisirStandards(gui); }, false},
        {"a fit and its error column", [&] { curfit(gui); }, false},
        {"a cell committed unchanged", [&] { cliquerCellule(gui->fenetre, t, 1, 1); taperFenetre(gui->fenetre, "\r"); }, false},
        {"a cell committed changed", [&] { cliquerCellule(gui->fenetre, t, 1, 1); taperFenetre(gui->fenetre, "5\r"); }, true},
        {"saved", [&] { ASSERT_TRUE(sauverFichierStandard(gui, chemin)); }, false},
        {"a paste of what is shown", [&] { cliquerCellule(gui->fenetre, t, 2, 1); collerTexte(t, "10\n"); }, false},
        {"a paste that changes a cell", [&] { collerTexte(t, "12\n"); }, true},
        {"read", [&] { ouvrirFichierStandard(gui, chemin); }, false},
        {"Delete on empty cells", [&] { cliquerCellule(gui->fenetre, t, 12, 1); envoyerToucheFenetre(gui->fenetre, FL_Delete); }, false},
        {"Delete on a standard", [&] { cliquerCellule(gui->fenetre, t, 2, 2); envoyerToucheFenetre(gui->fenetre, FL_Delete); }, true},
        {"saved again", [&] { ASSERT_TRUE(sauverFichierStandard(gui, chemin)); }, false},
        {"a transformation", [&] { t->setValeur(1, 1, 5); transformationLog10(nullptr, gui); }, true},
        {"saved once more", [&] { ASSERT_TRUE(sauverFichierStandard(gui, chemin)); }, false},
        {"its way back", [&] { noTransformation(nullptr, gui); }, true},
        {"a save that fails", [&] { EXPECT_FALSE(sauverFichierStandard(gui, dossier / "none/x.stdcurve")); }, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        k.action();
        EXPECT_EQ(gui->modifie, k.modifie);
        EXPECT_EQ(std::string(gui->fenetre->label()),
                  titreFenetre(gui->fichier, k.modifie, " Standard curve"));
    }
}

namespace {

// The window manager's close button, as the toolkit turns it into the
// window's callback.
void fermerParLeBouton(Fl_Window* f)
{
    Fl::e_number = FL_CLOSE;
    f->do_callback();
}

// The evaluation window shown, where the user typed 3 in row 1 and pressed
// Enter: an unknown not saved.
void taperUnInconnu(DataGui* d)
{
    montrer(d->fenetre);
    cliquerCellule(d->fenetre, d->tableau, 1, 1);
    taperFenetre(d->fenetre, "3\r");
}

} // namespace

// The close button and File, Read over unsaved standards ask first: Cancel
// does nothing, Save… saves and goes on only when the file was written,
// Discard goes on.
TEST(Modifications, LaQuestionAvantDePerdreLesStandards)
{
    DossierTemporaire dossier;
    const std::string question = "The standards were changed and not saved.";
    struct Cas {
        const char* nom;
        std::vector<ReponseAbandon> reponses;
        std::vector<std::string> chemins;   // for Save…, then for Read
        bool continue_;
    };
    const std::string sauve = dossier / "sauve.stdcurve";
    const Cas cas[] = {
        {"Cancel", {ReponseAbandon::Annuler}, {}, false},
        {"Discard", {ReponseAbandon::Abandonner}, {}, true},
        {"Save… cancelled in the chooser", {ReponseAbandon::Enregistrer}, {""}, false},
        {"Save… into a folder that does not exist", {ReponseAbandon::Enregistrer}, {dossier / "none/x.stdcurve"}, false},
        {"Save… written", {ReponseAbandon::Enregistrer}, {sauve}, true},
    };
    FenetreStandards autre;
    saisirStandards(autre.gui);
    ASSERT_TRUE(sauverFichierStandard(autre.gui, dossier / "autre.stdcurve"));
    for (const Cas& k : cas) {
        for (const bool parLecture : {false, true}) {
            SCOPED_TRACE(std::string(k.nom) + (parLecture ? ", File Read" : ", close button"));
            std::remove(sauve.c_str());
            DialoguesSimules dialogues;
            FenetreStandards g;
            montrer(g->fenetre);
            cliquerCellule(g->fenetre, g->tableau, 1, 1);
            taperFenetre(g->fenetre, "7");   // not even committed: the close commits it
            dialogues.reponses.assign(k.reponses.begin(), k.reponses.end());
            dialogues.chemins.assign(k.chemins.begin(), k.chemins.end());
            if (parLecture) {
                dialogues.chemins.push_back(dossier / "autre.stdcurve");
                g->tableau->pretPourCommande();
                readStandardFileCb(nullptr, g.gui);
            } else {
                fermerParLeBouton(g->fenetre);
            }
            pomper();
            EXPECT_EQ(dialogues.questions, std::vector<std::string>{question});
            if (parLecture) {
                ASSERT_NE(g->tableau->getValeur(1, 1), nullptr);
                EXPECT_EQ(*g->tableau->getValeur(1, 1), k.continue_ ? 0 : 7) << "read or not";
                EXPECT_TRUE(g->fenetre->shown());
            } else {
                EXPECT_EQ(g->fenetre->shown() != 0, !k.continue_);
            }
            const bool ecrit = !lireOctets(sauve).empty();
            EXPECT_EQ(ecrit, k.reponses[0] == ReponseAbandon::Enregistrer && k.continue_);
            if (ecrit) {
                FenetreStandards relue;
                ASSERT_EQ(lireFichierStandard(sauve, relue->tableau).statut, Lecture::Lue);
                EXPECT_EQ(*relue->tableau->getValeur(1, 1), 7);
            }
        }
    }

    // Nothing unsaved: no question.
    DialoguesSimules dialogues;
    FenetreStandards g;
    montrer(g->fenetre);
    saisirStandards(g.gui);
    fermerParLeBouton(g->fenetre);
    EXPECT_FALSE(g->fenetre->shown());
    EXPECT_TRUE(dialogues.questions.empty());
}

// Closing the evaluation window loses nothing: its unknowns stay with it for
// the next opening, so it closes without a question, whichever way: its
// close button, File, Close, or Escape outside a cell being typed into.
TEST(Modifications, FermerLEvaluationGardeLesInconnusSansQuestion)
{
    struct Fermeture {
        const char* nom;
        std::function<void(DataGui*)> fermer;
    };
    const Fermeture fermetures[] = {
        {"close button", [](DataGui* d) { fermerParLeBouton(d->fenetre); }},
        {"File, Close", [](DataGui* d) { choisirDansLaBarre(d->menuBar, "File/Close"); }},
        {"Escape", [](DataGui* d) { envoyerToucheFenetre(d->fenetre, FL_Escape, "\033"); }},
    };
    for (const Fermeture& f : fermetures) {
        SCOPED_TRACE(f.nom);
        DialoguesSimules dialogues;
        EvaluationOuverte e(0, {1, 2});
        DataGui* d = e.d.get();
        taperUnInconnu(d);
        ASSERT_TRUE(d->modifie);
        // Off the cell typed into, where Escape would take the typing back.
        cliquerCellule(d->fenetre, d->tableau, 2, 1);
        f.fermer(d);
        pomper();
        EXPECT_FALSE(d->fenetre->shown());
        EXPECT_TRUE(dialogues.questions.empty());
        ASSERT_NE(d->tableau->getValeur(1, 1), nullptr);
        EXPECT_EQ(*d->tableau->getValeur(1, 1), 3);
        EXPECT_TRUE(d->modifie) << "still unsaved: quitting the program asks about them";
    }
}

// File, Read over unsaved unknowns asks the same: Cancel keeps them and reads
// nothing, Discard reads the file, Save… saves them first.
TEST(Modifications, LireInconnusParDessusDemandeAvant)
{
    DossierTemporaire dossier;
    const std::string fichier = dossier / "lu.unknowns";
    {
        EvaluationOuverte source(0, {1, 2});
        validerSaisie(source.d->tableau, 1, 1, "5");
        ASSERT_TRUE(ecrireFichierData(fichier, source.d->tableau, 0).ecrite);
    }
    const std::string sauve = dossier / "sauve.unknowns";
    struct Cas {
        ReponseAbandon reponse;
        std::vector<std::string> chemins;   // for Save…, then for Read
        double attendu;                     // row 1 afterwards
    };
    const Cas cas[] = {
        {ReponseAbandon::Annuler, {fichier}, 3},
        {ReponseAbandon::Abandonner, {fichier}, 5},
        {ReponseAbandon::Enregistrer, {sauve, fichier}, 5},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(static_cast<int>(k.reponse));
        DialoguesSimules dialogues;
        EvaluationOuverte e(0, {1, 2});
        DataGui* d = e.d.get();
        taperUnInconnu(d);
        dialogues.reponses.push_back(k.reponse);
        dialogues.chemins.assign(k.chemins.begin(), k.chemins.end());
        readDataFileCb(nullptr, d);
        EXPECT_EQ(dialogues.questions, std::vector<std::string>{"The unknowns were changed and not saved."});
        ASSERT_NE(d->tableau->getValeur(1, 1), nullptr);
        EXPECT_EQ(*d->tableau->getValeur(1, 1), k.attendu);
        EXPECT_EQ(d->modifie, k.reponse == ReponseAbandon::Annuler);
        if (k.reponse == ReponseAbandon::Enregistrer) {
            EvaluationOuverte relu(0, {1, 2});
            ASSERT_EQ(lireFichierData(sauve, relu.d->tableau, 0).statut, Lecture::Lue);
            EXPECT_EQ(*relu.d->tableau->getValeur(1, 1), 3) << "the typed unknowns were saved first";
        }
    }
}

// Escape in a cell being typed into puts back the text it showed before that
// typing, and changes no number; with nothing typed since the focus came or
// the last commit, Escape is left to the window.
TEST(Modifications, EchapRemetLaCellule)
{
    DialoguesSimules dialogues;
    EvaluationOuverte e(0, {1, 2});
    DataGui* d = e.d.get();
    montrer(d->fenetre);
    Tableau* t = d->tableau;
    t->setValeur(1, 1, 3.14159265);
    cliquerCellule(d->fenetre, t, 1, 1);
    // Shift+Enter on row 1 commits where the cell stands.
    taperFenetre(d->fenetre, "5");
    envoyerToucheFenetre(d->fenetre, FL_Enter, "\r", FL_SHIFT);
    EXPECT_EQ(*t->getValeur(1, 2), 11);
    taperFenetre(d->fenetre, "7");
    EXPECT_EQ(envoyerToucheFenetre(d->fenetre, FL_Escape, "\033"), 1);
    EXPECT_TRUE(d->fenetre->shown());
    EXPECT_EQ(*t->getTexte(1, 1), "5") << "the text shown before the 7 was typed";
    EXPECT_EQ(*t->getValeur(1, 1), 5);
    EXPECT_EQ(*t->getValeur(1, 2), 11);
    EXPECT_TRUE(dialogues.questions.empty());

    // Typing again replaces the content, as right after the focus came.
    taperFenetre(d->fenetre, "2");
    EXPECT_EQ(*t->getTexte(1, 1), "2");
    envoyerToucheFenetre(d->fenetre, FL_Escape, "\033");
    EXPECT_EQ(*t->getTexte(1, 1), "5");
    EXPECT_EQ(*t->getValeur(1, 2), 11);

    // Nothing typed since: the window closes, keeping the 5 committed, and
    // asks nothing.
    envoyerToucheFenetre(d->fenetre, FL_Escape, "\033");
    pomper();
    EXPECT_FALSE(d->fenetre->shown());
    EXPECT_EQ(*t->getValeur(1, 1), 5);
    EXPECT_TRUE(dialogues.questions.empty());
}

namespace {

// What the real question box shows, read by a timeout while it runs its own
// loop; it is then answered with Escape.
struct BoiteVue {
    std::vector<std::string> boutons;   // left to right
    std::string parDefaut;              // the button Return presses
    bool vue = false;
};

void lireQuestion(void* p)
{
    BoiteVue* vue = static_cast<BoiteVue*>(p);
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        bool question = false;
        for (int i = 0; i < w->children(); ++i)
            if (w->child(i)->label() && std::strstr(w->child(i)->label(), "not saved")) question = true;
        if (!question || !w->shown()) continue;
        for (int i = 0; i < w->children(); ++i) {
            Fl_Button* b = dynamic_cast<Fl_Button*>(w->child(i));
            if (!b || !b->visible() || !b->label()) continue;
            vue->boutons.push_back(b->label());
            if (dynamic_cast<Fl_Return_Button*>(b)) vue->parDefaut = b->label();
        }
        vue->vue = true;
        envoyerToucheFenetre(w, FL_Escape, "");
        return;
    }
    Fl::repeat_timeout(0.02, lireQuestion, p);
}

} // namespace

// The toolkit's box behind the seam: Discard, Cancel and Save… from left to
// right, Cancel pressed by Return, and Escape answering Cancel.
TEST(Modifications, LaVraieBoiteDeQuestion)
{
    BoiteVue vue;
    Fl::add_timeout(0.05, lireQuestion, &vue);
    const ReponseAbandon r = demanderAbandonBoite("The standards were changed and not saved.");
    Fl::remove_timeout(lireQuestion, &vue);
    ASSERT_TRUE(vue.vue) << "no question box";
    EXPECT_EQ(vue.boutons, (std::vector<std::string>{"Discard", "Cancel", "Save\u2026"}));
    EXPECT_EQ(vue.parDefaut, "Cancel");
    EXPECT_EQ(r, ReponseAbandon::Annuler);
}
