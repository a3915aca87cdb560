// What the standard-curve window shows of the back-calculated standards: the
// notes and red text of the error column, and the summary lines after the
// coefficients, through a fit, a refit, a cleared fit and a transformation.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl_Button.H>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Standard {
    double concentration;
    double lecture;
};

void saisir(StdGui* gui, const std::vector<Standard>& standards)
{
    int r = 1;
    for (const Standard& s : standards) {
        gui->tableau->setValeur(r, 1, s.concentration);
        gui->tableau->setValeur(r, 2, s.lecture);
        ++r;
    }
}

std::string note(StdGui* gui, int ligne)
{
    return noteCellule(gui->tableau->trouverCellule(ligne, 3));
}

// Red and dark pixels of a cell's text, drawn as the window draws its grid.
struct Encre {
    int rouges = 0;
    int noirs = 0;
};

std::vector<Encre> encresColonne3(StdGui* gui, int nbLignes)
{
    const Pixels p(gui->tableau, gui->fenetre->w(), gui->fenetre->h());
    std::vector<Encre> v;
    for (int r = 1; r <= nbLignes; ++r) {
        Cellule* c = gui->tableau->trouverCellule(r, 3);
        Encre e;
        for (int y = c->y(); y < c->y() + c->h(); ++y)
            for (int x = c->x(); x < c->x() + c->w(); ++x) {
                const unsigned v = p.at(x, y);
                const unsigned rr = v >> 16, g = (v >> 8) & 0xFF, b = v & 0xFF;
                if (rr > 150 && g < 100 && b < 100) ++e.rouges;
                if (rr < 100 && g < 100 && b < 100) ++e.noirs;
            }
        v.push_back(e);
    }
    return v;
}

// Each row's note, and red text exactly where the row is outside its limit.
void verifierColonne3(StdGui* gui, const std::vector<std::string>& notes,
                      const std::vector<bool>& rouges)
{
    const std::vector<Encre> encres = encresColonne3(gui, static_cast<int>(notes.size()));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(note(gui, r), notes[i]);
        EXPECT_EQ(gui->tableau->trouverCellule(r, 3)->estAvertie(), rouges[i]);
        if (rouges[i]) {
            EXPECT_GT(encres[i].rouges, 10);
            EXPECT_EQ(encres[i].noirs, 0);
        } else {
            EXPECT_EQ(encres[i].rouges, 0);
            if (!gui->tableau->getTexte(r, 3)->empty()) {
                EXPECT_GT(encres[i].noirs, 3);
            }
        }
    }
}

const char* const HORS_REGLE = "Below the acceptance rule: at least 6 standards, 75 % of them within limits.\n";

const std::vector<Standard> cinqStandards = {
    {0, 0.1}, {10, 0.5}, {20, 0.85}, {40, 1.4}, {80, 2.1}};

class RecalculTest : public ::testing::Test {
protected:
    FenetreStandards fenetres;
    StdGui* gui = fenetres.gui;
};

} // namespace

TEST_F(RecalculTest, FitNotesEveryStandardAndPrintsTheSummary)
{
    saisir(gui, cinqStandards);
    curfit(gui);
    EXPECT_EQ(std::string(gui->sortie->value()),
              " Fitting degree 1\na0= -10.6154\na1= 41.0256\n"
              "Response: reading = 0.25875 + 0.024375·x\nSlope 0.024375, intercept 0.25875\n"
              "R²= 0.968258\n"
              "2 of 4 standards within ±15 % (±20 % at the lowest)\n"
              + std::string(HORS_REGLE));
    // The error column keeps its absolute differences.
    const char* erreurs[] = {"6.51282", "0.102564", "4.25641", "6.82051", "4.46154"};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(texteG(gui->tableau, r, 3), erreurs[r - 1]) << r;
    verifierColonne3(gui,
                     {"Back-calculated -6.51282 (blank)",
                      "Back-calculated 9.89744 (-1.0 % from 10)",
                      "Back-calculated 24.2564 (+21.3 % from 20): outside ±15 %",
                      "Back-calculated 46.8205 (+17.1 % from 40): outside ±15 %",
                      "Back-calculated 75.5385 (-5.6 % from 80)", ""},
                     {false, false, true, true, false, false});
    // A noted cell takes the mouse so that the toolkit shows its note; a
    // cell without one leaves the mouse to the grid.
    EXPECT_EQ(gui->tableau->trouverCellule(2, 3)->handle(FL_ENTER), 1);
    EXPECT_EQ(gui->tableau->trouverCellule(6, 3)->handle(FL_ENTER), 0);
}

TEST_F(RecalculTest, RefitAtAnotherDegreeRewritesTheNotes)
{
    saisir(gui, cinqStandards);
    curfit(gui);
    gui->degreeSpinner->value(2);
    gui->degreeSpinner->do_callback();
    EXPECT_EQ(std::string(gui->sortie->value()),
              " Fitting degree 2\na0= -0.6817\na1= 13.6004\na2= 11.7091\n"
              "Response: reading = 0.109231 + 0.0402916·x − 0.000192928·x²\nR²= 0.999018\n"
              "4 of 4 standards within ±15 % (±20 % at the lowest)\n"
              + std::string(HORS_REGLE));
    const std::vector<std::string> notes = {note(gui, 1), note(gui, 2), note(gui, 3), note(gui, 4),
                                            note(gui, 5)};
    EXPECT_EQ(notes[0].rfind("Back-calculated ", 0), 0u);
    EXPECT_NE(notes[0].find(" (blank)"), std::string::npos);
    for (int i = 1; i < 5; ++i) {
        EXPECT_NE(notes[i].find(" % from "), std::string::npos) << notes[i];
        EXPECT_EQ(notes[i].find("outside"), std::string::npos) << notes[i];
    }
    verifierColonne3(gui, notes, {false, false, false, false, false});
}

// A standard the Delete key took away keeps no note of the fit it left.
TEST_F(RecalculTest, RefitForgetsTheNoteOfARowNoLongerComplete)
{
    saisir(gui, {{0, 0.1}, {10, 0.5}, {20, 0.85}, {40, 1.4}, {80, 2.1}, {160, 3.0}});
    curfit(gui);
    ASSERT_NE(note(gui, 6), "");
    gui->tableau->trouverCellule(6, 2)->effacerValeur();
    gui->degreeSpinner->value(2);
    gui->degreeSpinner->do_callback();
    EXPECT_EQ(note(gui, 6), "");
    EXPECT_FALSE(gui->tableau->trouverCellule(6, 3)->estAvertie());
    EXPECT_NE(note(gui, 5), "");
}

TEST_F(RecalculTest, ClearedFitClearsNotesAndColours)
{
    saisir(gui, cinqStandards);
    curfit(gui);
    ASSERT_TRUE(gui->tableau->trouverCellule(3, 3)->estAvertie());
    validerSaisie(gui->tableau, 7, 1, "5");    // a committed entry clears the fit
    ASSERT_EQ(gui->ajustement.get(), nullptr);
    EXPECT_STREQ(gui->sortie->value(), "  ");
    verifierColonne3(gui, {"", "", "", "", ""}, {false, false, false, false, false});
}

// Under Ln the grid holds logarithms; the notes speak of concentrations.
TEST_F(RecalculTest, TransformationClearsTheNotesAndTheNextFitSpeaksNaturalUnits)
{
    saisir(gui, {{1, 0.02}, {2, 0.31}, {4, 0.58}, {8, 0.92}, {16, 1.2}});
    curfit(gui);
    ASSERT_NE(note(gui, 1), "");
    transformationLn(nullptr, gui);
    verifierColonne3(gui, {"", "", "", "", ""}, {false, false, false, false, false});
    curfit(gui);
    // The nominal values are back in natural units, not their logarithms.
    const char* nominaux[] = {" from 1)", " from 2)", " from 4)", " from 8)", " from 16)"};
    for (int r = 1; r <= 5; ++r) {
        const std::string n = note(gui, r);
        EXPECT_NE(n.find(nominaux[r - 1]), std::string::npos) << n;
    }
    // The standard of 1 shows 0 in the grid (ln 1) yet is no blank: all five count.
    EXPECT_NE(std::string(gui->sortie->value()).find(" of 5 standards within"), std::string::npos);
}

// Duplicates in plate order: the pair of 100 disagrees (CV 23.4 %). The Fit
// button clicked flags both its rows; the other pairs keep black notes.
TEST_F(RecalculTest, ClickedFitFlagsTheReplicatesThatDisagree)
{
    saisir(gui, {{0, 0.050}, {100, 0.8345}, {200, 1.9}, {0, 0.054}, {400, 3.6}, {100, 1.1655},
                 {200, 2.1}, {400, 3.8}, {800, 7.0}});
    montrer(gui->fenetre);
    Fl_Button* fit = gui->curfitBouton;
    envoyerSouris(gui->fenetre, FL_PUSH, fit->x() + fit->w() / 2, fit->y() + fit->h() / 2);
    envoyerSouris(gui->fenetre, FL_RELEASE, fit->x() + fit->w() / 2, fit->y() + fit->h() / 2);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    const char* const fin = ": replicates CV 23.4 % (over 20 %)";
    std::vector<std::string> notes;
    std::vector<bool> rouges;
    for (int r = 1; r <= 9; ++r) {
        const std::string n = note(gui, r);
        const bool signalee = r == 2 || r == 6;
        const bool finit = n.size() > std::strlen(fin) && n.compare(n.size() - std::strlen(fin), std::string::npos, fin) == 0;
        EXPECT_EQ(finit, signalee) << r << ": " << n;
        EXPECT_EQ(n.find("replicates") != std::string::npos, signalee) << r << ": " << n;
        notes.push_back(n);
        rouges.push_back(signalee || n.find("outside") != std::string::npos);
    }
    EXPECT_NE(notes[1].find("Back-calculated "), std::string::npos);
    verifierColonne3(gui, notes, rouges);
    const std::string sortie = gui->sortie->value();
    EXPECT_NE(sortie.find(" standards within ±15 % (±20 % at the lowest)\n3 of 4 levels within 20 % CV\n"),
              std::string::npos)
        << sortie;
}

TEST(RecalculLocale, NotesAndSummaryUseTheDecimalComma)
{
    LocaleTemporaire fr("fr_FR.UTF-8");
    EXIGER_LOCALE(fr);
    FenetreStandards f;
    saisir(f.gui, cinqStandards);
    curfit(f.gui);
    EXPECT_EQ(note(f.gui, 3), "Back-calculated 24,2564 (+21,3 % from 20): outside ±15 %");
    EXPECT_NE(std::string(f->sortie->value()).find("\nR²= 0,968258\n"), std::string::npos);
}
