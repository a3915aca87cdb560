// The standard curve as the window shows it: coefficients and error column
// with rounding residues set to 0, compared as the "%g" text the user reads.
#include "figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Courbe {
    std::vector<double> coefficients;
    std::vector<double> erreurs;
};

// What the window derives from the fit: rounding residues among the
// coefficients set to 0, then each standard's error from the curve.
Courbe ajuster(const std::vector<double>& x, const std::vector<double>& y, int degre)
{
    const int m = static_cast<int>(x.size());
    Vecteur b = ajusterCourbe(x.data(), y.data(), m, degre);
    const EchelleStandards echelle = echelleStandards(x.data(), y.data(), m);
    annulerCoefficientsResiduels(b, echelle);
    Courbe c;
    c.coefficients.assign(b.valeurs, b.valeurs + b.taille);
    for (std::size_t i = 0; i < x.size(); ++i)
        c.erreurs.push_back(erreurAffichee(std::fabs(x[i] - valeurPolynome(b, y[i])), echelle));
    return c;
}

std::vector<std::string> textes(const std::vector<double>& valeurs)
{
    std::vector<std::string> t;
    for (double v : valeurs) {
        char tampon[64];
        std::snprintf(tampon, sizeof tampon, "%g", v);
        t.push_back(tampon);
    }
    return t;
}

const std::vector<double> cinqX = {0, 10, 20, 40, 80};
const std::vector<double> cinqY = {0.1, 0.5, 0.85, 1.4, 2.1};
const std::vector<double> huitX = {0, 15.6, 31.2, 62.5, 125, 250, 500, 1000};
const std::vector<double> huitY = {0.05, 0.12, 0.2, 0.35, 0.62, 1.05, 1.7, 2.5};

} // namespace

TEST(AjusterCourbe, PrintedCoefficientsAndErrors)
{
    struct Cas {
        const char* nom;
        std::vector<double> x, y;
        int degre;
        std::vector<std::string> coefficients, erreurs;
    };
    const Cas cas[] = {
        {"proportional line", {1, 2, 3}, {2, 4, 6}, 1, {"0", "0.5"}, {"0", "0", "0"}},
        {"five standards, degree 1", cinqX, cinqY, 1,
         {"-10.6154", "41.0256"},
         {"6.51282", "0.102564", "4.25641", "6.82051", "4.46154"}},
        {"five standards, degree 2", cinqX, cinqY, 2,
         {"-0.6817", "13.6004", "11.7091"},
         {"0.795435", "0.954195", "0.661473", "1.30883", "0.483481"}},
        {"eight standards, degree 5", huitX, huitY, 5,
         {"-10.521", "220.773", "-89.8339", "192.4", "-97.8989", "18.8209"},
         {"0.316516", "0.609212", "0.228824", "0.123789", "0.061234", "0.00017066", "0.00249644",
          "0.000285702"}},
        {"eight standards, degree 4", huitX, huitY, 4,
         {"-7.6743", "176.793", "68.7349", "-13.0157", "8.69008"},
         {"1.33562", "1.09003", "0.856501", "0.304327", "1.54119", "0.765779", "0.152056", "0.0126571"}},
        {"molar standards, degree 1", {0, 1e-9, 2.5e-9, 5e-9, 1e-8, 2e-8},
         {0.002, 0.101, 0.248, 0.507, 0.998, 2.013}, 1,
         {"1.86461e-12", "9.948e-09"},
         {"2.17606e-11", "6.61262e-12", "3.10314e-11", "4.55007e-11", "7.00313e-11", "2.71888e-11"}},
        {"HPLC peak areas, degree 3", {0.5, 1, 2.5, 5, 10, 25, 50, 100},
         {1520, 3010, 7620, 15100, 30550, 75900, 149800, 301200}, 3,
         {"0.0460579", "0.000321833", "1.20495e-10", "-2.89579e-16"},
         {"0.0355218", "0.0158598", "0.00529567", "0.0677828", "0.0177341", "0.0407359", "0.0128235",
          "0.000922321"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Courbe courbe = ajuster(c.x, c.y, c.degre);
        EXPECT_EQ(textes(courbe.coefficients), c.coefficients);
        EXPECT_EQ(textes(courbe.erreurs), c.erreurs);
    }
}

TEST(AjusterCourbe, SingularPassGivesNonFiniteCurve)
{
    struct Cas {
        const char* nom;
        std::vector<double> x, y;
        int degre;
    };
    const Cas cas[] = {
        {"one concentration twice", {1, 1}, {2, 3}, 1},
        {"two distinct concentrations for a parabola", {10, 10, 20, 20, 20}, {0.2, 0.21, 0.4, 0.41, 0.39}, 2},
        {"fewer standards than coefficients", {1, 2}, {0.1, 0.2}, 2},
        {"constant readings", {0, 10, 20, 40, 80}, {0.7, 0.7, 0.7, 0.7, 0.7}, 1},
        {"constant readings, degree 3", {0, 10, 20, 40, 80}, {0.7, 0.7, 0.7, 0.7, 0.7}, 3},
        // The fitted parabola is symmetric: three fitted readings for four coefficients.
        {"symmetric readings", {-2, -1, 0, 1, 2}, {1.9, 0.6, 0.1, 0.6, 1.9}, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Courbe courbe = ajuster(c.x, c.y, c.degre);
        ASSERT_EQ(courbe.coefficients.size(), static_cast<std::size_t>(c.degre + 1));
        for (double b : courbe.coefficients) EXPECT_FALSE(std::isfinite(b)) << b;
        for (double e : courbe.erreurs) EXPECT_FALSE(std::isfinite(e)) << e;
    }
}

TEST(AjusterCourbe, AsManyStandardsAsCoefficientsInterpolates)
{
    // A dilution series read on a saturating instrument, one standard per coefficient.
    const std::vector<double> x = {0, 31.25, 62.5, 125, 250, 500, 1000};
    const std::vector<double> y = {0.048, 0.161, 0.279, 0.498, 0.873, 1.402, 2.016};
    for (int degre = 1; degre <= 5; ++degre) {
        SCOPED_TRACE(degre);
        // Keep the blank and spread the others over the range.
        std::vector<double> sx, sy;
        for (int i = 0; i <= degre; ++i) {
            const std::size_t k = static_cast<std::size_t>(i * 6 / degre);
            sx.push_back(x[k]);
            sy.push_back(y[k]);
        }
        const Courbe courbe = ajuster(sx, sy, degre);
        for (double b : courbe.coefficients) EXPECT_TRUE(std::isfinite(b));
        EXPECT_EQ(textes(courbe.erreurs), std::vector<std::string>(sx.size(), "0"));
    }
}

TEST(AjusterCourbe, ReplicatesAndOrderDoNotChangeTheCurve)
{
    // The least-squares curve of every standard read twice is that of the
    // standards read once, and the row order is irrelevant.
    for (int degre = 1; degre <= 4; ++degre) {
        SCOPED_TRACE(degre);
        const std::vector<double> reference = ajuster(huitX, huitY, degre).coefficients;

        std::vector<double> doubleX, doubleY, inverseX, inverseY;
        for (std::size_t i = 0; i < huitX.size(); ++i) {
            doubleX.insert(doubleX.end(), {huitX[i], huitX[i]});
            doubleY.insert(doubleY.end(), {huitY[i], huitY[i]});
            inverseX.insert(inverseX.begin(), huitX[i]);
            inverseY.insert(inverseY.begin(), huitY[i]);
        }
        EXPECT_EQ(textes(ajuster(doubleX, doubleY, degre).coefficients), textes(reference));
        EXPECT_EQ(textes(ajuster(inverseX, inverseY, degre).coefficients), textes(reference));
    }
}

TEST(AjusterCourbe, StraightLineIsTheInverseOfTheReadingLine)
{
    // Degree 1: x = (y - a0) / a1 exactly, whatever the noise.
    const std::vector<double> x = {0, 10, 20, 40, 80};
    const std::vector<double> y = {0.1, 0.5, 0.85, 1.4, 2.1};
    // Reading line by the closed-form formulas of simple regression.
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / 5;
        my += y[i] / 5;
    }
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    const double a1 = sxy / sxx, a0 = my - a1 * mx;
    const Vecteur b = ajusterCourbe(x.data(), y.data(), 5, 1);
    ASSERT_EQ(b.taille, 2);
    EXPECT_NEAR(b.valeurs[1], 1.0 / a1, 1e-12 * std::fabs(1.0 / a1));
    EXPECT_NEAR(b.valeurs[0], -a0 / a1, 1e-12 * std::fabs(a0 / a1));
}

// Rounding residues are judged against the standards' own scale: C the
// largest |concentration|, Y the largest |read value|; a term b_k·y^k below
// 1e-8·C over the whole range of readings, or an error below 1e-8·C, is 0.
TEST(ResidusArrondi, ThresholdFollowsTheScaleOfConcentrationsAndReadings)
{
    const double nan = std::nan("");
    struct Cas {
        const char* nom;
        std::vector<double> x, y;    // the standards, for the scale
        std::vector<double> b;       // the fit's coefficients
        std::vector<double> attendus;
        double erreur, erreurAttendue;
    };
    const Cas cas[] = {
        // C = 3, Y = 6: the bound is 3e-8 for b_0, 3e-8 / 6 for b_1.
        {"ng/mL", {1, 3}, {2, -6}, {2.9e-8, 4.9e-9, 0.5}, {0, 0, 0.5}, 2.9e-8, 0},
        {"just above", {1, 3}, {2, -6}, {3.1e-8, 5.1e-9}, {3.1e-8, 5.1e-9}, 3.1e-8, 3.1e-8},
        // Molar: C = 2e-8, so the bound for b_0 is 2e-16, not 1e-8.
        {"mol/L", {0, -2e-8}, {0.002, 2.013}, {1.9e-16, 9.948e-9}, {0, 9.948e-9}, 7e-12, 7e-12},
        // Peak areas: Y^3 = 2.7e16 lifts a tiny b_3 above the bound 1e-6; Y^4 =
        // 8.2e21 leaves a b_4 of 1e-29 below it.
        {"peak areas", {0.5, 100}, {1520, -301200}, {0.046, 3.2e-4, 1.2e-10, -2.9e-16, 1e-29},
         {0.046, 3.2e-4, 1.2e-10, -2.9e-16, 0}, 9e-7, 0},
        {"NaN stays", {1, 3}, {2, 6}, {nan, 0.5}, {nan, 0.5}, nan, nan},
        // Every concentration 0: nothing lies strictly below 0.
        {"no concentration", {0, 0}, {1, 2}, {1e-300, 0.0}, {1e-300, 0.0}, 1e-300, 1e-300},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const EchelleStandards e = echelleStandards(c.x.data(), c.y.data(), static_cast<int>(c.x.size()));
        Vecteur b(static_cast<int>(c.b.size()));
        for (std::size_t k = 0; k < c.b.size(); ++k) b.valeurs[k] = c.b[k];
        annulerCoefficientsResiduels(b, e);
        EXPECT_EQ(textes(std::vector<double>(b.valeurs, b.valeurs + b.taille)), textes(c.attendus));
        EXPECT_EQ(textes({erreurAffichee(c.erreur, e)}), textes({c.erreurAttendue}));
    }
}
