// The curves through the real windows: the "Curve" menu and the degree
// spinner, a refit on each choice, Undo and Redo, the choice in the standards
// file's header (and files without it), the output area, the report and the
// CSV, and the evaluation window's "beyond the plateau".
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "fenetre_standards.h"

#include "datagui.h"
#include "enregistrement.h"
#include "exportation.h"
#include "graphe.h"
#include "tableau.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Multiline_Output.H>
#include <FL/Fl_Spinner.H>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A sandwich ELISA in duplicate, 0 to 1000 pg/mL: optical densities.
const std::vector<std::pair<double, double>> elisa = {
    {0, 0.048},    {0, 0.052},    {15.6, 0.101},  {15.6, 0.097}, {31.25, 0.163},
    {31.25, 0.171}, {62.5, 0.318}, {62.5, 0.305},  {125, 0.612},  {125, 0.633},
    {250, 1.182},  {250, 1.139},  {500, 1.912},   {500, 1.958},  {1000, 2.604}, {1000, 2.571}};

void saisir(StdGui* gui, const std::vector<std::pair<double, double>>& standards)
{
    int r = 1;
    for (const auto& [x, y] : standards) {
        if (r > gui->tableau->getNbLigne()) gui->tableau->addLigne(1);
        gui->tableau->setValeur(r, 1, x);
        gui->tableau->setValeur(r, 2, y);
        ++r;
    }
    gui->tableau->do_callback();
}

void choisirMenu(Fl_Menu_Bar* barre, const char* chemin)
{
    const Fl_Menu_Item* item = barre->find_item(chemin);
    ASSERT_NE(item, nullptr) << chemin;
    barre->picked(item);
}

bool coche(Fl_Menu_Bar* barre, const char* chemin)
{
    const Fl_Menu_Item* item = barre->find_item(chemin);
    return item && item->value();
}

std::string sortie(StdGui* gui)
{
    return gui->sortie->value();
}

bool commencePar(const std::string& texte, const std::string& debut)
{
    return texte.rfind(debut, 0) == 0;
}

class Courbes : public ::testing::Test {
protected:
    FenetreStandards fenetres;
    StdGui* gui = fenetres.gui;
};

} // namespace

// ------------------------------------------------------------ the menu

TEST_F(Courbes, LeMenuChoisitLaCourbeEtGriseLeCompteur)
{
    montrer(gui->fenetre);
    EXPECT_TRUE(coche(gui->menuBar, "Curve/Polynomial"));
    EXPECT_TRUE(coche(gui->menuBar, "Curve/No weights"));
    EXPECT_TRUE(gui->degreeSpinner->active());
    EXPECT_FALSE(gui->graphe->axeXLogarithmique());

    saisir(gui, elisa);
    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    EXPECT_EQ(gui->courbe, TypeCourbe::Logistique4);
    EXPECT_TRUE(coche(gui->menuBar, "Curve/4-parameter logistic (4PL)"));
    EXPECT_FALSE(coche(gui->menuBar, "Curve/Polynomial"));
    EXPECT_TRUE(coche(gui->menuBar, "Curve/No weights"));
    EXPECT_FALSE(gui->degreeSpinner->active());
    EXPECT_EQ(gui->ajustement.get(), nullptr) << "a choice alone does not fit";
    EXPECT_TRUE(gui->modifie);
    EXPECT_TRUE(gui->graphe->axeXLogarithmique()) << "a logistic curve on a logarithmic axis";
    EXPECT_TRUE(coche(gui->menuBar, "Graph/Logarithmic concentration axis"));

    curfitBoutonCallback(gui->curfitBouton, gui);
    ASSERT_NE(gui->ajustement.get(), nullptr) << sortie(gui);
    EXPECT_EQ(gui->ajustement->courbe, TypeCourbe::Logistique4);
    EXPECT_TRUE(commencePar(sortie(gui), " Fitting 4PL\na= ")) << sortie(gui);
    EXPECT_NE(sortie(gui).find("\nd= "), std::string::npos);
    EXPECT_EQ(sortie(gui).find("\ng= "), std::string::npos);
    EXPECT_NE(sortie(gui).find("R²= "), std::string::npos);
    EXPECT_NE(sortie(gui).find("(over the readings)"), std::string::npos);
    EXPECT_TRUE(gui->evaluateBouton->active());

    // With a fit shown, each choice refits at once.
    choisirMenu(gui->menuBar, "Curve/5-parameter logistic (5PL)");
    ASSERT_NE(gui->ajustement.get(), nullptr) << sortie(gui);
    EXPECT_EQ(gui->ajustement->courbe, TypeCourbe::Logistique5);
    EXPECT_TRUE(commencePar(sortie(gui), " Fitting 5PL\na= ")) << sortie(gui);
    EXPECT_NE(sortie(gui).find("\ng= "), std::string::npos);

    choisirMenu(gui->menuBar, "Curve/Weights 1/y²");
    EXPECT_TRUE(coche(gui->menuBar, "Curve/Weights 1/y²"));
    EXPECT_FALSE(coche(gui->menuBar, "Curve/No weights"));
    EXPECT_TRUE(coche(gui->menuBar, "Curve/5-parameter logistic (5PL)")) << "two radio groups";
    ASSERT_NE(gui->ajustement.get(), nullptr);
    EXPECT_EQ(gui->ajustement->ponderation, Ponderation::InverseY2);
    EXPECT_NE(sortie(gui).find("\nWeights 1/y²\n"), std::string::npos) << sortie(gui);
    EXPECT_NE(sortie(gui).find("; weights 1/y²"), std::string::npos) << sortie(gui);

    choisirMenu(gui->menuBar, "Curve/Polynomial");
    EXPECT_TRUE(gui->degreeSpinner->active());
    ASSERT_NE(gui->ajustement.get(), nullptr);
    EXPECT_TRUE(commencePar(sortie(gui), " Fitting degree 1\na0= ")) << sortie(gui);
    EXPECT_NE(sortie(gui).find("\nResponse: reading = "), std::string::npos);
    EXPECT_NE(sortie(gui).find("\nSlope "), std::string::npos);
    EXPECT_NE(sortie(gui).find("\nWeights 1/y²\n"), std::string::npos);
    EXPECT_FALSE(gui->graphe->axeXLogarithmique());
}

// The user's own scale stays whatever the curve.
TEST_F(Courbes, LAxeLogarithmiqueChoisiResteChoisi)
{
    choisirMenu(gui->menuBar, "Graph/Logarithmic concentration axis");
    EXPECT_TRUE(gui->graphe->axeXLogarithmique());
    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    choisirMenu(gui->menuBar, "Curve/Polynomial");
    EXPECT_TRUE(gui->graphe->axeXLogarithmique());
    choisirMenu(gui->menuBar, "Graph/Logarithmic concentration axis");
    EXPECT_FALSE(gui->graphe->axeXLogarithmique());
    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    EXPECT_FALSE(gui->graphe->axeXLogarithmique());
}

TEST_F(Courbes, UnChoixSAnnuleEtSeRefaitCommeUneTransformation)
{
    saisir(gui, elisa);
    gui->tableau->viderHistorique();
    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    choisirMenu(gui->menuBar, "Curve/Weights 1/x");
    curfitBoutonCallback(gui->curfitBouton, gui);
    ASSERT_NE(gui->ajustement.get(), nullptr) << sortie(gui);

    choisirMenu(gui->menuBar, "Edition/Undo");
    EXPECT_EQ(gui->ponderation, Ponderation::Aucune);
    EXPECT_EQ(gui->courbe, TypeCourbe::Logistique4);
    EXPECT_TRUE(coche(gui->menuBar, "Curve/No weights"));
    EXPECT_EQ(gui->ajustement.get(), nullptr) << "the fit goes with the change, as after a transformation";
    choisirMenu(gui->menuBar, "Edition/Undo");
    EXPECT_EQ(gui->courbe, TypeCourbe::Polynome);
    EXPECT_TRUE(coche(gui->menuBar, "Curve/Polynomial"));
    EXPECT_TRUE(gui->degreeSpinner->active());
    choisirMenu(gui->menuBar, "Edition/Redo");
    EXPECT_EQ(gui->courbe, TypeCourbe::Logistique4);
    EXPECT_FALSE(gui->degreeSpinner->active());
    choisirMenu(gui->menuBar, "Edition/Redo");
    EXPECT_EQ(gui->ponderation, Ponderation::InverseX);
    EXPECT_TRUE(coche(gui->menuBar, "Curve/Weights 1/x"));
    // Choosing what is already chosen is no step.
    choisirMenu(gui->menuBar, "Curve/Weights 1/x");
    choisirMenu(gui->menuBar, "Edition/Undo");
    EXPECT_EQ(gui->ponderation, Ponderation::Aucune);
}

// A sigmoid the standards cannot pin down: no fit is kept, and the output
// area says why.
TEST_F(Courbes, DesStandardsQuiNeDeterminentPasLaCourbe)
{
    saisir(gui, {{1, 3}, {2, 5}, {4, 9}, {8, 17}, {16, 33}, {32, 65}});
    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    curfitBoutonCallback(gui->curfitBouton, gui);
    EXPECT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_TRUE(commencePar(sortie(gui), "The standards do not determine a 4PL curve: ")) << sortie(gui);
    EXPECT_FALSE(gui->evaluateBouton->active());
    EXPECT_EQ(gui->tableau->getValeur(1, 3), nullptr);
}

// A blank under 1/x has no weight: left out, and said.
TEST_F(Courbes, UnStandardSansPoidsEstDit)
{
    saisir(gui, elisa);
    choisirMenu(gui->menuBar, "Curve/Weights 1/x");
    curfitBoutonCallback(gui->curfitBouton, gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    EXPECT_EQ(gui->ajustement->exclus, 2);
    EXPECT_NE(sortie(gui).find("\n2 standards left out of the fit: their weight cannot be formed\n"),
              std::string::npos)
        << sortie(gui);
}

// ------------------------------------------------------------ the standards file

TEST_F(Courbes, LeChoixVoyageDansLEnTeteDuFichier)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier / "elisa.stdcurve";
    saisir(gui, elisa);
    gui->degreeSpinner->value(3);
    gui->degreeSpinner->do_callback();
    choisirMenu(gui->menuBar, "Curve/5-parameter logistic (5PL)");
    choisirMenu(gui->menuBar, "Curve/Weights 1/y²");
    ASSERT_TRUE(sauverFichierStandard(gui, chemin));
    const std::vector<unsigned char> octets = lireOctets(chemin);
    ASSERT_EQ(octets.size(), 32u + 16u * 2 * elisa.size());
    const unsigned char bloc[16] = {'C', 'U', 'R', 'V', 'E', 0, 0, 0, 0, 0, 3, 5, 4, 0, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(octets.begin() + 16, octets.begin() + 32),
              std::vector<unsigned char>(bloc, bloc + 16));
    // An earlier version reads the block as a record of row 0, which it
    // passes over: the cells come back alone.
    EXPECT_EQ(decoderEnregistrement(&octets[16]).ligne, 0);

    FenetreStandards autre;
    ouvrirFichierStandard(autre.gui, chemin);
    EXPECT_EQ(autre->courbe, TypeCourbe::Logistique5);
    EXPECT_EQ(autre->ponderation, Ponderation::InverseY2);
    EXPECT_EQ(autre->degre, 3);
    EXPECT_EQ(autre->degreeSpinner->value(), 3);
    EXPECT_FALSE(autre->degreeSpinner->active());
    EXPECT_TRUE(coche(autre->menuBar, "Curve/5-parameter logistic (5PL)"));
    EXPECT_TRUE(coche(autre->menuBar, "Curve/Weights 1/y²"));
    EXPECT_FALSE(autre->modifie);
    EXPECT_EQ(autre->tableau->nbElements(), static_cast<int>(elisa.size()));
    for (int r = 1; r <= static_cast<int>(elisa.size()); ++r) {
        ASSERT_NE(autre->tableau->getValeur(r, 2), nullptr) << r;
        EXPECT_EQ(*autre->tableau->getValeur(r, 2), elisa[r - 1].second) << r;
    }
    EXPECT_EQ(autre->tableau->getValeur(elisa.size() + 1, 1), nullptr);
    EXPECT_FALSE(autre->tableau->peutAnnuler()) << "a read file starts a new history";
}

// Files written before the curves, and the default curve's files, have the
// 16-byte header alone: read as "Polynomial", "No weights", degree 1.
TEST_F(Courbes, UnFichierSansLeChampEstUnPolynomeSansPoids)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier / "ancien.stdcurve";
    std::vector<unsigned char> octets = {'S', 'T', 'A', 'N', 'D', 'A', 'R', 'D', ' ', 'C', 'U', 'R', 'B', 'E', 0, 1};
    encoderEnregistrement({10, 1, 1}, octets);
    encoderEnregistrement({0.5, 1, 2}, octets);
    ecrireOctets(chemin, octets);

    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    choisirMenu(gui->menuBar, "Curve/Weights 1/x");
    ouvrirFichierStandard(gui, chemin);
    EXPECT_EQ(gui->courbe, TypeCourbe::Polynome);
    EXPECT_EQ(gui->ponderation, Ponderation::Aucune);
    EXPECT_EQ(gui->degre, 1);
    EXPECT_TRUE(gui->degreeSpinner->active());
    EXPECT_TRUE(coche(gui->menuBar, "Curve/Polynomial"));
    EXPECT_TRUE(coche(gui->menuBar, "Curve/No weights"));
    ASSERT_NE(gui->tableau->getValeur(1, 1), nullptr);
    EXPECT_EQ(*gui->tableau->getValeur(1, 1), 10);

    // Saved again with the default curve, the file is what it was.
    const std::string copie = dossier / "copie.stdcurve";
    ASSERT_TRUE(sauverFichierStandard(gui, copie));
    EXPECT_EQ(lireOctets(copie), octets);
}

// A block whose codes a later version may add reads as the defaults.
TEST_F(Courbes, DesCodesInconnusSeLisentCommeLeDefaut)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier / "futur.stdcurve";
    std::vector<unsigned char> octets = {'S', 'T', 'A', 'N', 'D', 'A', 'R', 'D', ' ', 'C', 'U', 'R', 'B', 'E', 0, 1,
                                         'C', 'U', 'R', 'V', 'E', 0, 0, 0, 0, 0, 9, 2, 40, 0, 0, 0};
    encoderEnregistrement({10, 1, 1}, octets);
    ecrireOctets(chemin, octets);
    ouvrirFichierStandard(gui, chemin);
    EXPECT_EQ(gui->courbe, TypeCourbe::Polynome);
    EXPECT_EQ(gui->ponderation, Ponderation::InverseX);
    EXPECT_EQ(gui->degre, 1);
    ASSERT_NE(gui->tableau->getValeur(1, 1), nullptr);
}

// ------------------------------------------------------------ the records

TEST_F(Courbes, LeRapportEtLeCsvDonnentLaCourbeEtTousSesChiffres)
{
    saisir(gui, elisa);
    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    choisirMenu(gui->menuBar, "Curve/Weights 1/y²");
    curfitBoutonCallback(gui->curfitBouton, gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    const ParametresLogistiques& p = gui->ajustement->logistique;
    const ContenuRapport c = contenuRapport(gui);
    ASSERT_GE(c.lignesFit.size(), 6u);
    EXPECT_EQ(c.lignesFit[0],
              "Curve: 4-parameter logistic (4PL), y = d + (a - d) / (1 + (x/c)^b); weights: 1/y²");
    char attendu[64];
    std::snprintf(attendu, sizeof attendu, "a= %.17g", p.a);
    EXPECT_EQ(c.lignesFit[2], attendu);
    std::snprintf(attendu, sizeof attendu, "d= %.17g", p.d);
    EXPECT_EQ(c.lignesFit[5], attendu);
    EXPECT_EQ(std::stod(c.lignesFit[4].substr(3)), p.c) << "every digit of the double";

    const std::string csv = csvStandards(gui);
    EXPECT_NE(csv.find("Curve,4-parameter logistic (4PL)"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Weights,1/y²"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Formula,y = d + (a - d) / (1 + (x/c)^b)"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\nb,"), std::string::npos) << csv;
}

// ------------------------------------------------------------ the evaluation window

TEST_F(Courbes, LaFenetreDEvaluationDitAuDelaDuPlateau)
{
    saisir(gui, elisa);
    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    curfitBoutonCallback(gui->curfitBouton, gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    const ParametresLogistiques& p = gui->ajustement->logistique;

    DataGui d;
    d.setTransformation(0);
    d.ajustement = gui->ajustement.get();
    d.standards = gui;
    validerSaisie(d.tableau, 1, 1, "1.0");
    validerSaisie(d.tableau, 2, 1, "9.5");                       // above d
    validerSaisie(d.tableau, 3, 1, std::to_string(p.a - 0.01));   // below a
    validerSaisie(d.tableau, 4, 1, "2.9");                        // beyond the standards, inside d

    ASSERT_NE(d.tableau->getValeur(1, 2), nullptr);
    EXPECT_NEAR(*d.tableau->getValeur(1, 2), *concentrationLogistique(p, 1.0), 1e-9);
    EXPECT_FALSE(d.tableau->trouverCellule(1, 2)->estAvertie());
    for (int r : {2, 3}) {
        SCOPED_TRACE(r);
        for (int c : {2, 4}) {
            Cellule* cellule = d.tableau->trouverCellule(r, c);
            EXPECT_EQ(cellule->getValeur(), nullptr);
            EXPECT_EQ(cellule->getTexte(), "beyond the plateau");
            EXPECT_TRUE(cellule->estAvertie());
            ASSERT_NE(cellule->tooltip(), nullptr);
            EXPECT_NE(std::string(cellule->tooltip()).find("a= "), std::string::npos) << cellule->tooltip();
            EXPECT_NE(std::string(cellule->tooltip()).find("d= "), std::string::npos);
        }
        EXPECT_FALSE(d.tableau->trouverCellule(r, 1)->estAvertie()) << "the reading is no result";
    }
    // Inside the curve's readings but beyond the standards': extrapolated, as today.
    ASSERT_NE(d.tableau->getValeur(4, 2), nullptr);
    EXPECT_TRUE(d.tableau->trouverCellule(4, 2)->estAvertie());
    EXPECT_NE(std::string(d.tableau->trouverCellule(4, 2)->tooltip()).find("Extrapolated"), std::string::npos);

    // Mended back inside, the flag goes.
    validerSaisie(d.tableau, 2, 1, "1.5");
    ASSERT_NE(d.tableau->getValeur(2, 2), nullptr);
    EXPECT_FALSE(d.tableau->trouverCellule(2, 2)->estAvertie());
    validerSaisie(d.tableau, 2, 1, "9.5");

    const std::string csv = csvInconnus(&d);
    EXPECT_NE(csv.find("9.5,,1,,beyond the plateau\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("2.9,"), std::string::npos);
    const ContenuRapport c = contenuRapport(&d);
    const TableRapport& inconnus = c.tables.back();
    ASSERT_GE(inconnus.lignes.size(), 3u);
    EXPECT_EQ(inconnus.lignes[1].back(), "beyond the plateau");
    EXPECT_TRUE(inconnus.marquees[1]);
    EXPECT_EQ(inconnus.lignes[3].back(), "yes");
}

// ------------------------------------------------------------ the logarithmic axis

namespace {

// The plot's X axis at the start lies on y 455; long ticks reach y 465,
// small ones y 459. Where it starts and ends depends on the labels' room:
// the marks of the range's two ends tell.
constexpr int AXE_Y = 455;
// The plot's left edge in the window.
constexpr int GAUCHE_GRAPHE = 405 + LARGEUR_RECALCULS;

std::vector<int> colonnesNoires(const Pixels& p, int y, int x0, int x1)
{
    std::vector<int> noires;
    for (int x = x0; x <= x1; ++x)
        if (p.at(x, y) == 0x000000) noires.push_back(x);
    return noires;
}

// Where the X axis starts and ends: a log range runs from one power of ten
// to another, whose long marks stand at its two ends.
struct AxeVu {
    int debut, fin;
};
AxeVu axeXVu(const Pixels& p)
{
    const std::vector<int> marques = colonnesNoires(p, AXE_Y + 7, GAUCHE_GRAPHE + 1, GAUCHE_GRAPHE + 393);
    if (marques.size() < 2) return {0, 0};
    return {marques.front(), marques.back()};
}

// The pixel of v on an axis from `debut` (bas) to `fin` (haut).
int pixelLog(double v, double bas, double haut, int debut, int fin)
{
    return debut + static_cast<int>((std::log10(v) - std::log10(bas)) * (fin - debut)
                                    / (std::log10(haut) - std::log10(bas)));
}

} // namespace

// Three decades, 1 to 1000: labelled marks at 1, 2, 5, 10 … 1000, small ones
// at every other whole multiple, each where its logarithm puts it.
TEST_F(Courbes, LesMarquesDUnAxeLogarithmiqueSontALeurPlace)
{
    saisir(gui, {{1, 0.1}, {10, 0.5}, {100, 1.5}, {1000, 1.9}});
    gui->graphe->fixerAxeXLogarithmique(true);
    const AxeValeurs& r = *gui->graphe->getAxeXValeurs();
    EXPECT_EQ(r.valeurMin, 1);
    EXPECT_EQ(r.valeurMax, 1000);
    const Pixels p(gui->graphe, gui->fenetre->w(), gui->fenetre->h());

    const std::vector<int> vuesLongues = colonnesNoires(p, AXE_Y + 7, GAUCHE_GRAPHE + 1, GAUCHE_GRAPHE + 393);
    ASSERT_GE(vuesLongues.size(), 2u);
    const int debut = vuesLongues.front(), fin = vuesLongues.back();
    EXPECT_GT(fin - debut, 200) << "the axis spans most of the plot";
    std::vector<int> longues, toutes;
    for (int k = 0; k <= 3; ++k)
        for (int m = 1; m <= 9; ++m) {
            const double v = m * std::pow(10.0, k);
            if (v > 1000) continue;
            toutes.push_back(pixelLog(v, 1, 1000, debut, fin));
            if (m == 1 || m == 2 || m == 5) longues.push_back(pixelLog(v, 1, 1000, debut, fin));
        }
    ASSERT_EQ(vuesLongues.size(), longues.size());
    for (std::size_t i = 0; i < longues.size(); ++i) EXPECT_NEAR(vuesLongues[i], longues[i], 1) << i;
    const std::vector<int> vuesToutes = colonnesNoires(p, AXE_Y + 3, GAUCHE_GRAPHE + 1, GAUCHE_GRAPHE + 393);
    ASSERT_EQ(vuesToutes.size(), toutes.size());
    for (std::size_t i = 0; i < toutes.size(); ++i) EXPECT_NEAR(vuesToutes[i], toutes[i], 1) << i;
    // Decades evenly spaced.
    EXPECT_NEAR(vuesLongues[3] - debut, vuesLongues[6] - vuesLongues[3], 1);
}

// Over more than three decades, the powers of ten alone are labelled.
TEST_F(Courbes, AuDelaDeTroisDecadesLesPuissancesDeDixSeules)
{
    saisir(gui, {{0.05, 0.1}, {1, 0.5}, {30, 1.5}, {800, 1.9}});
    gui->graphe->fixerAxeXLogarithmique(true);
    const AxeValeurs& r = *gui->graphe->getAxeXValeurs();
    EXPECT_DOUBLE_EQ(r.valeurMin, 0.01);
    EXPECT_EQ(r.valeurMax, 1000);
    const Pixels p(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
    const std::vector<int> vues = colonnesNoires(p, AXE_Y + 7, GAUCHE_GRAPHE + 1, GAUCHE_GRAPHE + 393);
    const std::vector<double> puissances = {0.01, 0.1, 1, 10, 100, 1000};
    ASSERT_EQ(vues.size(), puissances.size());
    const AxeVu a = axeXVu(p);
    for (std::size_t i = 0; i < puissances.size(); ++i)
        EXPECT_NEAR(vues[i], pixelLog(puissances[i], 0.01, 1000, a.debut, a.fin), 1) << puissances[i];
}

// A blank stands at the axis's start, behind a break mark; with no blank,
// no break mark.
TEST_F(Courbes, UnBlancEstAuDebutDeLAxeDerriereUneCoupure)
{
    gui->graphe->fixerAxeXLogarithmique(true);
    saisir(gui, {{1, 0.1}, {10, 0.5}, {100, 1.5}});
    const Pixels sans(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
    saisir(gui, {{0, 0.1}, {10, 0.5}, {100, 1.5}});
    const Pixels avec(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
    // Breaks on the axis a few pixels after its start, above and below it.
    const int DEBUT_X = axeXVu(sans).debut;
    ASSERT_GT(DEBUT_X, 0);
    bool coupure = false;
    for (int x = DEBUT_X + 4; x <= DEBUT_X + 14; ++x)
        coupure = coupure || avec.at(x, AXE_Y - 4) == 0x000000;
    EXPECT_TRUE(coupure);
    bool rien = true;
    for (int x = DEBUT_X + 4; x <= DEBUT_X + 14; ++x) rien = rien && sans.at(x, AXE_Y - 4) != 0x000000;
    EXPECT_TRUE(rien);
    // The blank's square: at the start, at its reading (0.1 on a 0 to 2 axis).
    const AxeValeurs& y = *gui->graphe->getAxeYValeurs();
    const int py = 430 + static_cast<int>((0.1 - y.valeurMin) * (105 - 430) / (y.valeurMax - y.valeurMin));
    EXPECT_EQ(avec.at(DEBUT_X + 1, py + 1), 0x000000u);
}

// The dialog of a logarithmic axis takes values above zero only, and says so.
TEST_F(Courbes, LeDialogueDUnAxeLogarithmiqueVeutDesValeursPositives)
{
    saisir(gui, {{1, 0.1}, {10, 0.5}, {100, 1.5}});
    gui->graphe->fixerAxeXLogarithmique(true);
    axeXCb(nullptr, gui);
    EXPECT_STREQ(gui->defAxeX->titreSortie->value(), " X axis (log, > 0)");
    gui->defAxeX->minimumInput->value(0);
    gui->defAxeX->maximumInput->value(50);
    axeXAppliquerCb(nullptr, gui);
    EXPECT_STREQ(gui->defAxeX->erreurSortie->value(), " Log axis: values > 0 only");
    EXPECT_EQ(gui->graphe->getAxeXValeurs()->valeurMin, 1);
    gui->defAxeX->minimumInput->value(0.5);
    axeXAppliquerCb(nullptr, gui);
    EXPECT_EQ(gui->graphe->getAxeXValeurs()->valeurMin, 0.5);
    EXPECT_EQ(gui->graphe->getAxeXValeurs()->valeurMax, 50);
    gui->fenetreAxeX->hide();
    // The range set stays while the standards change.
    saisir(gui, {{1, 0.1}, {10, 0.5}, {1000, 1.5}});
    EXPECT_EQ(gui->graphe->getAxeXValeurs()->valeurMax, 50);
}

// The fitted logistic curve: a line with a point in every pixel column
// between the standards.
TEST_F(Courbes, LaSigmoideEstUneLigneContinue)
{
    saisir(gui, elisa);
    choisirMenu(gui->menuBar, "Curve/4-parameter logistic (4PL)");
    curfitBoutonCallback(gui->curfitBouton, gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    const Pixels p(gui->graphe, gui->fenetre->w(), gui->fenetre->h());
    const AxeVu a = axeXVu(p);
    ASSERT_GT(a.fin - a.debut, 200);
    int manquantes = 0;
    for (int x = a.debut + 20; x <= a.fin - 5; ++x) {
        bool encre = false;
        for (int y = 100; y < AXE_Y - 2 && !encre; ++y) encre = p.at(x, y) == 0x000000;
        if (!encre) ++manquantes;
    }
    EXPECT_EQ(manquantes, 0);
}
