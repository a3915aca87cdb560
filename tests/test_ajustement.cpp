// The standard curve as the window shows it: coefficients and error column
// after the 1e-8 rule, compared as the "%g" text the user reads.
#include "matrice.h"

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

// What the window derives from the fit: small coefficients set to 0, then
// each standard's error from the curve summed lowest power first.
Courbe ajuster(const std::vector<double>& x, const std::vector<double>& y, int degre)
{
    const Vecteur b = ajusterCourbe(x.data(), y.data(), static_cast<int>(x.size()), degre);
    Courbe c;
    c.coefficients.assign(b.valeurs, b.valeurs + b.taille);
    for (double& v : c.coefficients)
        if (std::fabs(v) < 1e-8) v = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double estime = 0.0;
        for (std::size_t k = 0; k < c.coefficients.size(); ++k)
            estime += c.coefficients[k] * puissance(y[i], static_cast<int>(k));
        double r = std::fabs(x[i] - estime);
        if (r < 1e-8) r = 0.0;
        c.erreurs.push_back(r);
    }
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
