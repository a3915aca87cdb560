// The logistic curves without a window: exact readings fitted back to 12
// digits, readings beyond a plateau, the weights of both kinds of curve
// against hand-made examples, and the fit as the window shows it.
#include "figures.h"
#include "logistique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Divides by the size of the expected value, so that value must not be zero. The sign counts: 7/13
// against an expected −7/13 gives 2, not 0.
double ecartRelatif(double v, double attendu)
{
    return std::fabs(v - attendu) / std::fabs(attendu);
}

// Ten distinct levels beginning with a blank at 0. Tests that also need row numbers give level i
// the row i + 1, so row 1 is the blank and index 9 is the level 200.
const std::vector<double> niveaux = {0, 0.5, 1, 2, 5, 10, 20, 50, 100, 200};

// Readings free of noise, taken from the curve itself and in the order of x, so the parameters
// that produced them are the exact answer a fit has to find.
std::vector<double> lectures(const ParametresLogistiques& p, const std::vector<double>& x)
{
    std::vector<double> y;
    for (double v : x) y.push_back(valeurLogistique(p, v));
    return y;
}

// Each parameter is held to the tolerance relative to its own size, so a small plateau such as
// 0.05 is checked as strictly as a large c. g is compared for 4PL fits too, which must therefore
// report it as 1.
void attendreParametres(const ParametresLogistiques& p, const ParametresLogistiques& attendu,
                        double tolerance)
{
    EXPECT_LE(ecartRelatif(p.a, attendu.a), tolerance) << "a= " << p.a;
    EXPECT_LE(ecartRelatif(p.b, attendu.b), tolerance) << "b= " << p.b;
    EXPECT_LE(ecartRelatif(p.c, attendu.c), tolerance) << "c= " << p.c;
    EXPECT_LE(ecartRelatif(p.d, attendu.d), tolerance) << "d= " << p.d;
    EXPECT_LE(ecartRelatif(p.g, attendu.g), tolerance) << "g= " << p.g;
}

// ------------------------------------------------------------ exact readings

TEST(Exactes, Un4PLCroissantEstRetrouveA12Chiffres)
{
    // Rising because a, the plateau at concentration 0, lies below d.
    const ParametresLogistiques p{0.05, 1.3, 12.5, 2.4, 1};
    // The empty list means no weights; the last argument chooses between four parameters (false)
    // and five (true).
    const AjustementLogistique r = ajusterLogistique(niveaux, lectures(p, niveaux), {}, false);
    ASSERT_TRUE(r.determine) << r.raison;
    attendreParametres(r.p, p, 1e-12);
}

TEST(Exactes, Un4PLDecroissantCompetitifEstRetrouveA12Chiffres)
{
    // Falling: a lies above d while b stays positive. With g at 1 the same 4PL curve can also be
    // written with a and d exchanged and b negated, so this test also fixes which of the two forms
    // the fit returns.
    const ParametresLogistiques p{1.85, 0.9, 30, 0.12, 1};
    const AjustementLogistique r = ajusterLogistique(niveaux, lectures(p, niveaux), {}, false);
    ASSERT_TRUE(r.determine) << r.raison;
    attendreParametres(r.p, p, 1e-12);
}

TEST(Exactes, Un5PLEstRetrouveA12Chiffres)
{
    // The first test's curve with g moved away from 1, so an answer that left g at 1 would fail.
    const ParametresLogistiques p{0.05, 1.3, 12.5, 2.4, 0.6};
    const AjustementLogistique r = ajusterLogistique(niveaux, lectures(p, niveaux), {}, true);
    ASSERT_TRUE(r.determine) << r.raison;
    attendreParametres(r.p, p, 1e-12);
}

TEST(Exactes, Un5PLAsymetriqueDecroissantEstRetrouveA12Chiffres)
{
    // Falling again, with g on the other side of 1 from the previous test.
    const ParametresLogistiques p{2.1, 1.7, 8, 0.08, 2.5};
    const AjustementLogistique r = ajusterLogistique(niveaux, lectures(p, niveaux), {}, true);
    ASSERT_TRUE(r.determine) << r.raison;
    attendreParametres(r.p, p, 1e-12);
}

// ------------------------------------------------------------ what cannot be fitted

TEST(Refus, UneDroiteNeDetermineAucuneSigmoide)
{
    // The readings climb evenly from 1 to 401 and show neither plateau nor bend, so many sigmoids
    // could follow them about equally well.
    std::vector<double> y;
    for (double x : niveaux) y.push_back(1 + 2 * x);
    for (bool cinq : {false, true}) {
        const AjustementLogistique r = ajusterLogistique(niveaux, y, {}, cinq);
        // The parameters are printed so that a fit accepted by mistake shows which curve it
        // settled on.
        EXPECT_FALSE(r.determine) << "a= " << r.p.a << " b= " << r.p.b << " c= " << r.p.c
                                  << " d= " << r.p.d;
        EXPECT_FALSE(r.raison.empty());
    }
}

TEST(Refus, TropPeuDeNiveaux)
{
    // Six readings but only three distinct concentrations: replicates do not count as further
    // levels, and the reason has to name the 3.
    const std::vector<double> x = {0, 0, 1, 1, 10, 10}, y = {0.1, 0.11, 0.5, 0.52, 2, 2.1};
    const AjustementLogistique r = ajusterLogistique(x, y, {}, false);
    EXPECT_FALSE(r.determine);
    EXPECT_NE(r.raison.find("3 concentration levels"), std::string::npos) << r.raison;
}

TEST(Refus, LaFenetreDitPourquoiEtNeGardeAucunFit)
{
    std::vector<int> lignes;
    std::vector<double> y;
    for (std::size_t i = 0; i < niveaux.size(); ++i) {
        lignes.push_back(static_cast<int>(i) + 1);
        y.push_back(1 + 2 * niveaux[i]);
    }
    ChoixCourbe choix;
    choix.type = TypeCourbe::Logistique4;
    const Ajustement a = ajuster(lignes, niveaux, y, choix, 0);
    EXPECT_FALSE(a.determine);
    ASSERT_EQ(a.texte.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests a prefix; the reason
    // that follows is left free.
    EXPECT_EQ(a.texte[0].rfind("The standards do not determine a 4PL curve: ", 0), 0u) << a.texte[0];
}

// ------------------------------------------------------------ beyond the plateau

TEST(Plateau, HorsDeLIntervalleOuvertAucuneConcentration)
{
    const ParametresLogistiques croissant{0.05, 1.3, 12.5, 2.4, 1};
    const ParametresLogistiques decroissant{1.85, 0.9, 30, 0.12, 0.7};
    for (const ParametresLogistiques& p : {croissant, decroissant}) {
        // The falling curve has a on top, so the bounds are sorted instead of taking a as the
        // lower one.
        const double bas = std::fmin(p.a, p.d), haut = std::fmax(p.a, p.d);
        // The plateaus themselves count as beyond, since the curve only approaches them. nextafter
        // adds the closest double outside each bound, where a rounding slip would show first.
        for (double y : {bas, haut, bas - 0.01, haut + 0.01, -1.0, 100.0,
                         std::nextafter(bas, -1.0), std::nextafter(haut, 10.0)}) {
            EXPECT_TRUE(auDelaDuPlateau(p, y)) << y;
            EXPECT_FALSE(concentrationLogistique(p, y).has_value()) << y;
        }
        // The closest doubles inside the bounds must still give a concentration, however extreme.
        for (double y : {std::nextafter(bas, 10.0), std::nextafter(haut, -1.0), (bas + haut) / 2}) {
            EXPECT_FALSE(auDelaDuPlateau(p, y)) << y;
            const std::optional<double> x = concentrationLogistique(p, y);
            ASSERT_TRUE(x.has_value()) << y;
            // NaN fails both comparisons and so does a negative value; zero and even infinity
            // pass, as they may arise one step from a plateau.
            EXPECT_TRUE(*x > 0 || *x == 0) << *x;
        }
    }
}

TEST(Plateau, LInverseRedonneLaConcentration)
{
    const ParametresLogistiques p{0.05, 1.3, 12.5, 2.4, 0.6};
    // Runs from far below c to far above it, through c itself at 12.5. Zero is left out because
    // the relative deviation would divide by it.
    for (double x : {0.01, 0.5, 3.0, 12.5, 80.0, 1000.0}) {
        const std::optional<double> r = concentrationLogistique(p, valeurLogistique(p, x));
        ASSERT_TRUE(r.has_value());
        EXPECT_LE(ecartRelatif(*r, x), 1e-11) << x;
    }
}

// The window's figures: a standard read beyond the plateau is back-calculated
// to nothing, flagged, and outside its limit; an unknown too.
TEST(Plateau, LesStandardsEtLesInconnusLeDisent)
{
    const ParametresLogistiques p{0.05, 1.3, 12.5, 2.4, 1};
    std::vector<int> lignes;
    std::vector<double> y = lectures(p, niveaux);
    for (std::size_t i = 0; i < niveaux.size(); ++i) lignes.push_back(static_cast<int>(i) + 1);
    y[9] = 2.395;    // the top standard, read a little lower than the curve would
    ChoixCourbe choix;
    choix.type = TypeCourbe::Logistique4;
    const Ajustement a = ajuster(lignes, niveaux, y, choix, 0);
    ASSERT_TRUE(a.determine) << a.texte[0];
    EXPECT_EQ(a.texte[0], " Fitting 4PL");
    EXPECT_EQ(a.texte[1].rfind("a= ", 0), 0u);
    EXPECT_EQ(a.texte[5].rfind("R²= ", 0), 0u) << a.texte[5];
    EXPECT_NE(a.texte[5].find("over the readings"), std::string::npos) << a.texte[5];
    // Uses the fitted plateaus, not those of p: the changed top standard shifts them.
    const double haut = std::fmax(a.logistique.a, a.logistique.d);
    EXPECT_TRUE(lectureAuDelaDuPlateau(a, haut + 0.1));
    EXPECT_FALSE(concentrationDeLecture(a, haut + 0.1).has_value());
    EXPECT_TRUE(concentrationDeLecture(a, 1.0).has_value());
    EXPECT_NE(texteAuDelaDuPlateau(a).find("a= "), std::string::npos);
    // The blank reads a itself or beyond: no concentration, no deviation.
    const StandardRecalcule* blanc = figuresDeLigne(a, 1);
    ASSERT_NE(blanc, nullptr);
    EXPECT_FALSE(blanc->deviation.has_value());
}

// ------------------------------------------------------------ weights

// By hand: x = 1, 2, 4 read 2, 3, 9 under 1/x, weights 1, 1/2, 1/4.
// Σw = 7/4, Σwx = 3, Σwy = 23/4, Σwx² = 7, Σwxy = 14: Sxx = 13/7, Sxy = 29/7,
// slope 29/13, intercept 23/7 − (29/13)(12/7) = −7/13. The second pass
// inverts that line exactly: x = 7/29 + (13/29) y. Without weights the slope
// would be 17/7.
TEST(Poids, UneDroitePondereeEnUnSurXCommeALaMain)
{
    const std::vector<double> x = {1, 2, 4}, y = {2, 3, 9};
    ChoixCourbe choix;
    choix.poids = Ponderation::InverseX;
    const Ajustement a = ajuster({1, 2, 3}, x, y, choix, 0);
    // Two coefficients, the intercept at index 0 and the slope at index 1; the size is asserted
    // before they are read.
    ASSERT_EQ(a.reponse.taille, 2);
    EXPECT_LE(ecartRelatif(a.reponse.valeurs[1], 29.0 / 13), 1e-15);
    EXPECT_LE(ecartRelatif(a.reponse.valeurs[0], -7.0 / 13), 1e-15);
    // The inverse line goes from reading to concentration: a reading of 3 gives 7/29 + 39/29 =
    // 46/29, about 1.59.
    EXPECT_LE(ecartRelatif(a.coefficients.valeurs[1], 13.0 / 29), 1e-15);
    EXPECT_LE(ecartRelatif(a.coefficients.valeurs[0], 7.0 / 29), 1e-15);
    EXPECT_NE(std::find(a.texte.begin(), a.texte.end(), "Weights 1/x"), a.texte.end());
    const ChoixCourbe sans;
    // The unweighted slope, 17/7 against 29/13, shows that the weights really changed the result
    // above.
    const Ajustement b = ajuster({1, 2, 3}, x, y, sans, 0);
    EXPECT_LE(ecartRelatif(b.reponse.valeurs[1], 17.0 / 7), 1e-15);
}

// By hand, x = 1, 2, 4, 8 read 1, 2.5, 3.5, 8.5 under 1/x²: weights ×64 are
// 64, 16, 4, 1, Σw = 85, Σwx = 120, Σwy = 126.5, Σwx² = 256, Σwxy = 268, so
// Sxx = 7360/85, Sxy = 7600/85 and the slope is 95/92. The same readings as
// concentrations under 1/y² (x = 1, 2.5, 3.5, 8.5 read 1, 2, 4, 8): weights
// 64, 16, 4, 1 again, Σwx = 126.5, Σwy = 120, Σwx² = 285.25, Σwxy = 268, so
// Sxx = 8244/85 and the slope is 7600/8244 = 1900/2061.
TEST(Poids, UnSurXCarreEtUnSurYCarreCommeALaMain)
{
    ChoixCourbe surX, surY;
    surX.poids = Ponderation::InverseX2;
    surY.poids = Ponderation::InverseY2;
    const Ajustement a = ajuster({1, 2, 3, 4}, {1, 2, 4, 8}, {1, 2.5, 3.5, 8.5}, surX, 0);
    const Ajustement b = ajuster({1, 2, 3, 4}, {1, 2.5, 3.5, 8.5}, {1, 2, 4, 8}, surY, 0);
    ASSERT_EQ(a.reponse.taille, 2);
    EXPECT_LE(ecartRelatif(a.reponse.valeurs[1], 95.0 / 92), 1e-14);
    // The inverse of a straight line has the reciprocal slope, here 92/95.
    EXPECT_LE(ecartRelatif(a.coefficients.valeurs[1], 92.0 / 95), 1e-14);
    EXPECT_LE(ecartRelatif(b.reponse.valeurs[1], 1900.0 / 2061), 1e-14);
    EXPECT_EQ(b.ponderation, Ponderation::InverseY2);
    EXPECT_NE(b.texte[6].find("weights 1/y²"), std::string::npos) << b.texte[6];
}

// A standard whose weight cannot be formed is left out, and the text says so.
TEST(Poids, UnBlancSousUnSurXEstLaisseDeCote)
{
    // The three standards of the 1/x example behind a blank, whose weight would be 1/0. The slope
    // must stay 29/13, which proves that the blank has no pull on the line.
    const std::vector<double> x = {0, 1, 2, 4}, y = {0.5, 2, 3, 9};
    ChoixCourbe choix;
    choix.poids = Ponderation::InverseX;
    const Ajustement a = ajuster({1, 2, 3, 4}, x, y, choix, 0);
    EXPECT_EQ(a.exclus, 1);
    // Indexed by position in the input, so 0 is the blank.
    EXPECT_FALSE(a.ajustes[0]);
    EXPECT_LE(ecartRelatif(a.reponse.valeurs[1], 29.0 / 13), 1e-15);
    EXPECT_NE(std::find(a.texte.begin(), a.texte.end(),
                        "1 standard left out of the fit: its weight cannot be formed"),
              a.texte.end());
    // Still back-calculated, as a blank.
    ASSERT_EQ(a.bilan.standards.size(), 4u);
    EXPECT_FALSE(a.bilan.standards[0].deviation.has_value());
    ChoixCourbe surY;
    surY.poids = Ponderation::InverseY;
    // Under 1/y it is the reading of 0 that prevents the weight, so again one standard is left
    // out.
    EXPECT_EQ(ajuster({1, 2, 3, 4}, x, {0, 2, 3, 9}, surY, 0).exclus, 1);
}

// Logistic weights by replicates: weights 1/x on x = 0.5 … 16 are 32, 16, 8,
// 4, 2, 1 times 1/16, and a weighted fit is the unweighted fit of each
// standard repeated that many times.
TEST(Poids, UnLogistiquePondereCommeSesReplicats)
{
    const ParametresLogistiques p{0.1, 1.1, 3, 2.0, 1};
    const std::vector<double> x = {0.5, 1, 2, 4, 8, 16};
    // Without this noise every weighting would find p exactly, and the test could not tell
    // weighted from unweighted.
    const std::vector<double> bruit = {0.013, -0.021, 0.017, -0.009, 0.02, -0.015};
    std::vector<double> y, w, xr, yr;
    for (std::size_t i = 0; i < x.size(); ++i) {
        y.push_back(valeurLogistique(p, x[i]) + bruit[i]);
        w.push_back(1 / x[i]);
        // Gives 32 copies of the standard at 0.5, down to a single one at 16. The weights 1/x are
        // these counts divided by 16, and a common factor does not move the minimum.
        for (int k = 0; k < 16 / x[i]; ++k) {
            xr.push_back(x[i]);
            yr.push_back(y.back());
        }
    }
    for (bool cinq : {false, true}) {
        const AjustementLogistique pondere = ajusterLogistique(x, y, w, cinq);
        const AjustementLogistique replique = ajusterLogistique(xr, yr, {}, cinq);
        ASSERT_TRUE(pondere.determine) << pondere.raison;
        ASSERT_TRUE(replique.determine) << replique.raison;
        attendreParametres(pondere.p, replique.p, 1e-9);
        const AjustementLogistique sans = ajusterLogistique(x, y, {}, cinq);
        ASSERT_TRUE(sans.determine);
        // Guards against weights being ignored: the unweighted fit has to land on a visibly
        // different c.
        EXPECT_GT(ecartRelatif(sans.p.c, pondere.p.c), 1e-6);
    }
}

// ------------------------------------------------------------ the polynomial's text

TEST(Texte, LaDroiteDonneSaReponseAvecPenteEtOrdonnee)
{
    // The points lie exactly on 1 + 2x, hence R² of 1. The plain 1 in place of a curve choice is
    // the degree.
    const Ajustement a = ajuster({1, 2, 3}, {1, 2, 3}, {3, 5, 7}, 1, 0);
    EXPECT_EQ(a.texte[0], " Fitting degree 1");
    EXPECT_EQ(a.texte[3], "Response: reading = 1 + 2·x");
    EXPECT_EQ(a.texte[4], "Slope 2, intercept 1");
    EXPECT_EQ(a.texte[5], "R²= 1");
}

TEST(Texte, UnPolynomeDonneSaReponse)
{
    // The readings are (x − 1)², which expands to 1 − 2x + x². The text joins a negative term with
    // a minus sign instead of "+ −2" and writes out the coefficient 1; the response comes one line
    // later than for degree 1.
    const Ajustement a = ajuster({1, 2, 3, 4}, {0, 1, 2, 3}, {1, 0, 1, 4}, 2, 0);
    EXPECT_EQ(a.texte[4], "Response: reading = 1 − 2·x + 1·x²");
}

} // namespace
