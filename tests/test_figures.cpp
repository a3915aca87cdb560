// The figures a lab checks before it trusts a curve, without a window: every
// standard back-calculated through the fit, its deviation against its limit,
// R², the acceptance rule and the lines and notes that show them.
#include <gtest/gtest.h>

#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Standard {
    double concentration;   // as the grid holds it
    double lecture;
};

Vecteur vecteur(const std::vector<double>& valeurs)
{
    Vecteur v(static_cast<int>(valeurs.size()));
    for (std::size_t k = 0; k < valeurs.size(); ++k) v.valeurs[k] = valeurs[k];
    return v;
}

// The curve x' = y: each standard's reading is its back-calculated value, so
// that a case sets its deviations exactly.
const Vecteur identite = vecteur({0.0, 1.0});

BilanStandards bilan(const std::vector<Standard>& standards, const Vecteur& fit, int kind = 0)
{
    std::vector<int> lignes;
    std::vector<double> x, y;
    for (const Standard& s : standards) {
        lignes.push_back(static_cast<int>(lignes.size()) * 2 + 1);    // rows 1, 3, 5...
        x.push_back(s.concentration);
        y.push_back(s.lecture);
    }
    return bilanStandards(lignes, x, y, fit, kind);
}

// The fit the window makes: the two passes, then the rounding residues.
Vecteur ajuster(const std::vector<Standard>& standards, int degre)
{
    std::vector<double> x, y;
    for (const Standard& s : standards) {
        x.push_back(s.concentration);
        y.push_back(s.lecture);
    }
    const int n = static_cast<int>(x.size());
    Vecteur b = ajusterCourbe(x.data(), y.data(), n, degre);
    annulerCoefficientsResiduels(b, echelleStandards(x.data(), y.data(), n));
    return b;
}

std::string g(double v)
{
    char t[64];
    std::snprintf(t, sizeof t, "%g", v);
    return t;
}

// A deviation as the notes print it; "-" for none, "nan" for a NaN of either sign.
std::string d(const StandardRecalcule& s)
{
    if (!s.deviation) return "-";
    if (std::isnan(*s.deviation)) return "nan";
    char t[64];
    std::snprintf(t, sizeof t, "%+.1f", *s.deviation);
    return t;
}

// What a case expects of one standard: its deviation as printed, its limit
// (0 for none) and whether it is outside.
struct Attendu {
    const char* deviation;
    double limite;
    bool horsLimite;
};

void verifierStandards(const BilanStandards& b, const std::vector<Attendu>& attendus)
{
    ASSERT_EQ(b.standards.size(), attendus.size());
    for (std::size_t i = 0; i < attendus.size(); ++i) {
        SCOPED_TRACE("standard " + std::to_string(i + 1));
        const StandardRecalcule& s = b.standards[i];
        EXPECT_EQ(s.ligne, static_cast<int>(i) * 2 + 1);
        EXPECT_EQ(d(s), attendus[i].deviation);
        if (s.deviation) {
            EXPECT_EQ(s.limite, attendus[i].limite);
        }
        EXPECT_EQ(s.horsLimite, attendus[i].horsLimite);
    }
}

const std::vector<Standard> cinqStandards = {
    {0, 0.1}, {10, 0.5}, {20, 0.85}, {40, 1.4}, {80, 2.1}};

} // namespace

// The worked example: five standards at degree 1.
TEST(Bilan, FiveStandardsAtDegreeOneGiveTheIssuesFigures)
{
    const BilanStandards b = bilan(cinqStandards, ajuster(cinqStandards, 1));
    const char* recalcules[] = {"-6.51282", "9.89744", "24.2564", "46.8205", "75.5385"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g(b.standards[i].recalcule), recalcules[i]) << i;
        EXPECT_EQ(b.standards[i].naturelleRecalculee, b.standards[i].recalcule) << i;
        EXPECT_EQ(b.standards[i].concentration, cinqStandards[i].concentration) << i;
        EXPECT_EQ(b.standards[i].lecture, cinqStandards[i].lecture) << i;
    }
    verifierStandards(b, {{"-", 0, false}, {"-1.0", 20, false}, {"+21.3", 15, true},
                          {"+17.1", 15, true}, {"-5.6", 15, false}});
    EXPECT_EQ(b.dansLimites, 2);
    EXPECT_EQ(b.avecDeviation, 4);
    EXPECT_FALSE(b.acceptable);
    EXPECT_EQ(lignesBilan(b), (std::vector<std::string>{
        "R²= 0.968258", "2 of 4 standards within ±15 % (±20 % at the lowest)",
        "Below the acceptance rule: at least 6 standards, 75 % of them within limits."}));
    const char* notes[] = {
        "Back-calculated -6.51282 (blank)",
        "Back-calculated 9.89744 (-1.0 % from 10)",
        "Back-calculated 24.2564 (+21.3 % from 20): outside ±15 %",
        "Back-calculated 46.8205 (+17.1 % from 40): outside ±15 %",
        "Back-calculated 75.5385 (-5.6 % from 80)"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(texteRecalcul(b.standards[i]), notes[i]) << i;
}

// Limits, their edges, the lowest level, blanks, transformations and fits
// that cannot be trusted, as (nominal, back-calculated) pairs through x' = y
// unless a case gives its own fit.
TEST(Bilan, DeviationsAgainstTheirLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Cas {
        const char* nom;
        std::vector<Standard> standards;
        int kind;
        Vecteur fit;
        std::vector<Attendu> attendus;
        int n, m;
    };
    const Cas table[] = {
        {"exactly the limits pass, decimal rounding included",
         {{0.09, 0.108}, {100, 115}, {100, 85}, {0.12, 0.138}}, 0, identite,
         {{"+20.0", 20, false}, {"+15.0", 15, false}, {"-15.0", 15, false}, {"+15.0", 15, false}},
         4, 4},
        {"just past the limits fails",
         {{10, 12.01}, {100, 115.01}, {200, 169.8}}, 0, identite,
         {{"+20.1", 20, true}, {"+15.0", 15, true}, {"-15.1", 15, true}}, 0, 3},
        {"every replicate of the lowest level has 20 %, in any order",
         {{50, 58}, {5, 5.9}, {5, 4.1}, {0, 0.3}, {50, 41}}, 0, identite,
         {{"+16.0", 15, true}, {"+18.0", 20, false}, {"-18.0", 20, false}, {"-", 0, false},
          {"-18.0", 15, true}},
         2, 4},
        // The nominal 10, 100, 1000 as ln: deviations of the concentrations
        // themselves, not of their logarithms (ln 11 is 4.1 % above ln 10).
        {"Ln: deviations in natural units",
         {{std::log(10.0), std::log(11.0)}, {std::log(100.0), std::log(90.0)},
          {std::log(1000.0), std::log(1200.0)}}, 1, identite,
         {{"+10.0", 20, false}, {"-10.0", 15, false}, {"+20.0", 15, true}}, 2, 3},
        {"Log 10: deviations in natural units",
         {{1.0, std::log10(12.5)}, {2.0, std::log10(104.0)}}, 2, identite,
         {{"+25.0", 20, true}, {"+4.0", 15, false}}, 1, 2},
        // 1/X: a zero typed under the reciprocal stays zero, a blank.
        {"1/Data: a zero is a blank",
         {{0, 0.01}, {0.1, 1.0 / 11}, {0.01, 1.0 / 80}}, 3, identite,
         {{"-", 0, false}, {"+10.0", 20, false}, {"-20.0", 15, true}}, 1, 2},
        // No limit of its own fits a single level: it is the lowest, at 20 %.
        {"one level only",
         {{50, 48}, {50, 50}, {50, 59}}, 0, identite,
         {{"-4.0", 20, false}, {"+0.0", 20, false}, {"+18.0", 20, false}}, 3, 3},
        {"one level fitted: a singular fit, all outside",
         {{50, 0.4}, {50, 0.5}, {50, 0.6}}, 0, ajuster({{50, 0.4}, {50, 0.5}, {50, 0.6}}, 1),
         {{"nan", 20, true}, {"nan", 20, true}, {"nan", 20, true}}, 0, 3},
        {"NaN coefficients: every deviation outside, the blank still none",
         {{0, 0.1}, {10, 0.5}, {20, 0.9}}, 0, vecteur({nan, nan}),
         {{"-", 0, false}, {"nan", 20, true}, {"nan", 15, true}}, 0, 2},
        {"only blanks", {{0, 0.1}, {0, 0.2}}, 0, identite, {{"-", 0, false}, {"-", 0, false}}, 0, 0},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        const BilanStandards b = bilan(c.standards, c.fit, c.kind);
        verifierStandards(b, c.attendus);
        EXPECT_EQ(b.dansLimites, c.n);
        EXPECT_EQ(b.avecDeviation, c.m);
        EXPECT_FALSE(b.acceptable);
        for (const StandardRecalcule& s : b.standards)
            EXPECT_EQ(s.naturelle, concentrationNaturelle(c.kind, s.concentration));
    }
}

TEST(Bilan, NotesGiveNaturalUnitsAndTheLimitPassed)
{
    const BilanStandards b = bilan({{std::log(10.0), std::log(11.0)}, {std::log(40.0), std::log(32.0)}},
                                   identite, 1);
    EXPECT_EQ(texteRecalcul(b.standards[0]), "Back-calculated 11 (+10.0 % from 10)");
    EXPECT_EQ(texteRecalcul(b.standards[1]), "Back-calculated 32 (-20.0 % from 40): outside ±15 %");
    const BilanStandards bas = bilan({{10, 7.9}, {20, 20}}, identite);
    EXPECT_EQ(texteRecalcul(bas.standards[0]), "Back-calculated 7.9 (-21.0 % from 10): outside ±20 %");
}

// In the units of column 1, as fitted: under Ln, of the logarithms.
TEST(Bilan, RSquaredOverTheGridsValues)
{
    const BilanStandards exact = bilan({{1, 1}, {2, 2}, {3, 3}}, identite);
    EXPECT_EQ(exact.r2, 1.0);
    // Residuals 1, -1, 0 against deviations from the mean -1, 0, 1: 1 - 2/2.
    const BilanStandards nul = bilan({{1, 0}, {2, 3}, {3, 3}}, identite);
    EXPECT_EQ(nul.r2, 0.0);
    const BilanStandards ln = bilan({{0, 0.5}, {1, 1}, {2, 2}}, identite, 1);
    EXPECT_EQ(ln.r2, 1.0 - 0.25 / 2.0);
    EXPECT_TRUE(std::isnan(bilan({{5, 4}, {5, 6}}, identite).r2));
    EXPECT_TRUE(std::isnan(bilan({}, identite).r2));
    const std::vector<std::string> lignes = lignesBilan(bilan({{5, 4}, {5, 6}}, identite));
    EXPECT_EQ(lignes[0].rfind("R²= ", 0), 0u);
    EXPECT_NE(lignes[0].find("nan"), std::string::npos) << lignes[0];
}

// At least six within, and at least 75 % of those that have a deviation.
TEST(Bilan, AcceptanceRule)
{
    auto standards = [](int dedans, int dehors, int blancs) {
        std::vector<Standard> s;
        for (int i = 0; i < blancs; ++i) s.push_back({0, 0.2});
        for (int i = 0; i < dedans; ++i) s.push_back({10.0 + i, 10.0 + i});
        for (int i = 0; i < dehors; ++i) s.push_back({100.0 + i, 200.0});
        return s;
    };
    struct Cas {
        int dedans, dehors, blancs;
        bool acceptable;
        const char* compte;
    };
    const Cas table[] = {
        {6, 2, 0, true, "6 of 8 standards within ±15 % (±20 % at the lowest)"},
        {6, 3, 0, false, "6 of 9 standards within ±15 % (±20 % at the lowest)"},
        {5, 0, 3, false, "5 of 5 standards within ±15 % (±20 % at the lowest)"},
        {6, 0, 2, true, "6 of 6 standards within ±15 % (±20 % at the lowest)"},
        {9, 3, 1, true, "9 of 12 standards within ±15 % (±20 % at the lowest)"},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.compte);
        const BilanStandards b = bilan(standards(c.dedans, c.dehors, c.blancs), identite);
        EXPECT_EQ(b.acceptable, c.acceptable);
        const std::vector<std::string> lignes = lignesBilan(b);
        ASSERT_EQ(lignes.size(), c.acceptable ? 2u : 3u);
        EXPECT_EQ(lignes[1], c.compte);
    }
}

// The formulas of the transformation menu and of the evaluation window.
TEST(Transformations, FormulasTheirInversesAndWhatBlocksThem)
{
    struct Cas {
        int kind;
        double naturelle, transformee;
        bool zeroBloque, negatifBloque;
    };
    const Cas table[] = {
        {0, 7.5, 7.5, false, false},
        {1, std::exp(2.0), 2.0, true, true},
        {2, 1000.0, 3.0, true, true},
        {3, 4.0, 0.25, true, false},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.kind);
        EXPECT_DOUBLE_EQ(concentrationTransformee(c.kind, c.naturelle), c.transformee);
        EXPECT_DOUBLE_EQ(concentrationNaturelle(c.kind, c.transformee), c.naturelle);
        EXPECT_EQ(transformationImpossible(c.kind, 0.0), c.zeroBloque);
        EXPECT_EQ(transformationImpossible(c.kind, -0.0), c.zeroBloque);
        EXPECT_EQ(transformationImpossible(c.kind, -2.0), c.negatifBloque);
        EXPECT_FALSE(transformationImpossible(c.kind, std::numeric_limits<double>::quiet_NaN()));
    }
    EXPECT_EQ(concentrationNaturelle(3, 0.0), 0.0);    // the reciprocal's zero stays zero
}

TEST(Coefficients, LinesOfTheFit)
{
    EXPECT_EQ(lignesCoefficients(2, vecteur({-0.5, 0.0, 12.25})),
              (std::vector<std::string>{" Fitting degree 2", "a0= -0.5", "a1= 0", "a2= 12.25"}));
}

// ------------------------------------------------------------ levels of standards

namespace {

struct Rangee {
    int ligne;
    double concentration, lecture;
};

Ajustement ajusterRangees(const std::vector<Rangee>& rangees, const ChoixCourbe& choix, int kind)
{
    std::vector<int> lignes;
    std::vector<double> x, y;
    for (const Rangee& r : rangees) {
        lignes.push_back(r.ligne);
        x.push_back(r.concentration);
        y.push_back(r.lecture);
    }
    return ajuster(lignes, x, y, choix, kind);
}

ChoixCourbe droite()
{
    return ChoixCourbe{};
}

// A duplicate plate typed in plate order, not by level: two blanks, a pair
// that disagrees (CV 23.4 %), a triplicate, a single standard, and a pair
// whose mean reading is 0.
const std::vector<Rangee> plaque = {
    {1, 0, 0.050},    {2, 100, 0.8345}, {3, 200, 1.9}, {4, 0, 0.054},  {5, 400, 3.6}, {6, 100, 1.1655},
    {7, 200, 2.1},    {8, 400, 3.8},    {9, 400, 4.0}, {10, 800, 7.0}, {11, 50, -0.01}, {12, 50, 0.01}};

} // namespace

TEST(Niveaux, ReplicatesOfAPlateByHand)
{
    const Ajustement a = ajusterRangees(plaque, droite(), 0);
    struct Attendu {
        double concentration;
        std::vector<int> lignes;
        double moyenne, ecartType, cv;
        bool signale;
    };
    // SD of a pair: |y1 - y2| / √2; CV = SD / |mean|.
    const double inf = std::numeric_limits<double>::infinity();
    const Attendu attendus[] = {
        {0, {1, 4}, 0.052, 0.00282843, 5.43928, false},
        {50, {11, 12}, 0.0, 0.0141421, inf, true},        // no CV to trust: flagged
        {100, {2, 6}, 1.0, 0.234052, 23.4052, true},
        {200, {3, 7}, 2.0, 0.141421, 7.07107, false},
        {400, {5, 8, 9}, 3.8, 0.2, 5.26316, false},
    };    // 800 has one row: no level
    ASSERT_EQ(a.niveaux.size(), std::size(attendus));
    for (std::size_t i = 0; i < a.niveaux.size(); ++i) {
        const NiveauStandards& n = a.niveaux[i];
        const Attendu& e = attendus[i];
        SCOPED_TRACE("level " + g(e.concentration));
        EXPECT_EQ(n.concentration, e.concentration);
        EXPECT_EQ(n.naturelle, e.concentration);
        EXPECT_EQ(n.lignes, e.lignes);
        EXPECT_NEAR(n.moyenne, e.moyenne, 1e-12);
        EXPECT_NEAR(n.ecartType, e.ecartType, 1e-6);
        if (std::isinf(e.cv)) EXPECT_FALSE(n.cv <= 100.0);
        else EXPECT_NEAR(n.cv, e.cv, 1e-4);
        EXPECT_EQ(n.cvHorsLimite, e.signale);
        // The mean reading back-calculated, against the level's concentration.
        const double recalcule = a.coefficients.valeurs[0] + a.coefficients.valeurs[1] * e.moyenne;
        EXPECT_NEAR(n.recalcule, recalcule, 1e-9 * std::fabs(recalcule) + 1e-12);
        if (e.concentration == 0.0) EXPECT_FALSE(n.deviation.has_value());
        else {
            ASSERT_TRUE(n.deviation.has_value());
            EXPECT_NEAR(*n.deviation, (recalcule - e.concentration) / e.concentration * 100.0, 1e-9);
        }
    }
    // Every row stays a point of the fit, the single standard too.
    EXPECT_EQ(a.bilan.standards.size(), plaque.size());
    EXPECT_EQ(texteCvNiveau(a.niveaux[2]), "replicates CV 23.4 % (over 20 %)");
    EXPECT_EQ(niveauDeLigne(a, 6), &a.niveaux[2]);
    EXPECT_EQ(niveauDeLigne(a, 10), nullptr);
}

// The output area's levels line follows the standards' line.
TEST(Niveaux, SummaryLineAfterTheStandards)
{
    struct Cas {
        const char* nom;
        std::vector<Rangee> rangees;
        const char* ligne;   // null: none
    };
    const Cas cas[] = {
        {"the plate", plaque, "3 of 5 levels within 20 % CV"},
        {"single standards", {{1, 1, 1.1}, {2, 2, 2.0}, {3, 4, 3.9}}, nullptr},
        {"one pair of two", {{1, 1, 1.1}, {2, 1, 1.2}, {3, 2, 2.0}}, "1 of 1 levels within 20 % CV"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Ajustement a = ajusterRangees(c.rangees, droite(), 0);
        const auto standards = std::find_if(a.texte.begin(), a.texte.end(), [](const std::string& l) {
            return l.find(" standards within ") != std::string::npos;
        });
        ASSERT_NE(standards, a.texte.end());
        const bool ligneDesNiveaux = standards + 1 != a.texte.end() && (standards + 1)->find(" levels within ") != std::string::npos;
        if (c.ligne) {
            ASSERT_TRUE(ligneDesNiveaux);
            EXPECT_EQ(*(standards + 1), c.ligne);
        } else {
            EXPECT_FALSE(ligneDesNiveaux);
        }
    }
}

// Under log10 the grid holds logarithms; the levels speak natural units.
TEST(Niveaux, TransformationGivesNaturalUnits)
{
    const Ajustement a = ajusterRangees(
        {{1, 1, 0.9}, {2, 1, 1.1}, {3, 2, 2.0}, {4, 2, 2.4}, {5, 3, 2.7}, {6, 3, 3.3}}, droite(), 2);
    ASSERT_EQ(a.niveaux.size(), 3u);
    const double moyennes[] = {1.0, 2.2, 3.0};
    const double naturelles[] = {10, 100, 1000};
    for (int i = 0; i < 3; ++i) {
        const NiveauStandards& n = a.niveaux[i];
        EXPECT_EQ(n.naturelle, naturelles[i]);
        const double recalcule = std::pow(10.0, a.coefficients.valeurs[0] + a.coefficients.valeurs[1] * moyennes[i]);
        EXPECT_NEAR(n.recalcule, recalcule, 1e-9 * recalcule);
        EXPECT_NEAR(*n.deviation, (recalcule - naturelles[i]) / naturelles[i] * 100.0, 1e-7);
    }
    EXPECT_GT(std::fabs(*a.niveaux[1].deviation), 1.0);    // the fit bends away from 100
}

// A 4PL curve back-calculates the mean reading through its own inverse;
// a mean beyond the plateau has no concentration.
TEST(Niveaux, LogisticCurveBackCalculatesTheMean)
{
    const std::vector<Rangee> elisa = {
        {1, 0, 0.048},     {2, 0, 0.052},     {3, 15.6, 0.101}, {4, 15.6, 0.097}, {5, 31.25, 0.163},
        {6, 31.25, 0.171}, {7, 62.5, 0.318},  {8, 62.5, 0.305}, {9, 125, 0.612},  {10, 125, 0.633},
        {11, 250, 1.182},  {12, 250, 1.139},  {13, 500, 1.912}, {14, 500, 1.958}, {15, 1000, 2.604},
        {16, 1000, 2.571}};
    ChoixCourbe choix;
    choix.type = TypeCourbe::Logistique4;
    const Ajustement a = ajusterRangees(elisa, choix, 0);
    ASSERT_TRUE(a.determine);
    ASSERT_EQ(a.niveaux.size(), 8u);
    const NiveauStandards& n = a.niveaux[2];
    EXPECT_EQ(n.naturelle, 31.25);
    EXPECT_NEAR(n.cv, 3.38734, 1e-4);
    EXPECT_FALSE(n.cvHorsLimite);
    const std::optional<double> x = concentrationLogistique(a.logistique, 0.167);
    ASSERT_TRUE(x.has_value());
    EXPECT_NEAR(n.recalcule, *x, 1e-9 * *x);
    EXPECT_FALSE(n.auDelaDuPlateau);
}
