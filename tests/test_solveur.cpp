// The solver layer alone on NIST's certified nonlinear least-squares problems
// (tests/strd, public domain): from each of the two published starts, every
// parameter within 10 significant digits of its certified value, or a clear
// failure where the certified optimum is not reached — never a wrong answer
// called a fit.
#include "solveur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifndef DOSSIER_STRD
#error "DOSSIER_STRD names the folder of the certified problems"
#endif

namespace {

// The model and its gradient in the parameters at one x.
typedef std::function<double(double x, const double* b)> Modele;
// This is the gradient of the model, not of the residual: probleme() flips its sign when it fills
// the Jacobian.
typedef std::function<void(double x, const double* b, double* g)> Gradient;

// depart1, depart2 and valeurs share one index, entry j standing for the file's b(j+1); x and y
// share another, one entry per data line. lire() appends to the vectors of a group together, so
// their sizes agree.
struct Certifie {
    std::vector<double> depart1, depart2, valeurs;
    double sommeCarres = 0;
    std::vector<double> x, y;
};

// The file's layout: the lines "  bK =  start1  start2  certified  sd", the
// residual sum of squares, then after the "Data:  y  x" line one pair a line.
Certifie lire(const std::string& nom)
{
    // A file that cannot be opened makes the first getline fail and gives back empty vectors; the
    // NIST test asserts that they are not empty before it fits.
    std::ifstream f(std::string(DOSSIER_STRD) + "/" + nom + ".dat");
    Certifie c;
    std::string ligne;
    bool donnees = false;
    while (std::getline(f, ligne)) {
        std::istringstream l(ligne);
        std::string mot;
        // Past the Data heading the lines are read as numbers, y before x; a line without two
        // numbers, such as a blank one, adds nothing.
        if (donnees) {
            double y, x;
            if (l >> y >> x) {
                c.y.push_back(y);
                c.x.push_back(x);
            }
            continue;
        }
        l >> mot;
        // A blank line leaves mot empty, hence the size test before the indexing. The cast keeps a
        // byte above 127 from reaching isdigit as a negative int, which is undefined.
        if (mot.size() >= 2 && mot[0] == 'b' && std::isdigit(static_cast<unsigned char>(mot[1]))) {
            std::string egal;
            double d1, d2, v;
            if (l >> egal >> d1 >> d2 >> v && egal == "=") {
                c.depart1.push_back(d1);
                c.depart2.push_back(d2);
                c.valeurs.push_back(v);
            }
        } else if (ligne.find("Residual Sum of Squares:") != std::string::npos) {
            c.sommeCarres = std::stod(ligne.substr(ligne.find(':') + 1));
        } else if (mot == "Data:" && ligne.find(" y ") != std::string::npos) {
            // The freestanding y tells the column heading from another line that opens with
            // "Data:" and describes the variables.
            donnees = true;
        }
    }
    return c;
}

// The returned callbacks keep a reference to c, so the Certifie must outlive the problem; f and g
// are copied into them.
ProblemeMoindresCarres probleme(const Certifie& c, const Modele& f, const Gradient& g)
{
    ProblemeMoindresCarres p;
    p.nbParametres = static_cast<int>(c.valeurs.size());
    p.nbResidus = static_cast<int>(c.x.size());
    p.residus = [&c, f](const double* b, double* r) {
        for (std::size_t i = 0; i < c.x.size(); ++i) r[i] = c.y[i] - f(c.x[i], b);
        return true;
    };
    // Copied into locals so that the Jacobian callback captures two integers and no reference to
    // p, which is a local of this function.
    const int n = p.nbParametres, m = p.nbResidus;
    p.jacobien = [&c, g, n, m](const double* b, double* jac) {
        std::vector<double> gr(n);
        for (int i = 0; i < m; ++i) {
            g(c.x[i], b, gr.data());
            // Column-major, one block of m residuals per parameter: with m = 6, the derivative of
            // residual 2 in parameter 1, both counted from 0, goes to index 8. The minus comes
            // from the residual being data minus model.
            for (int j = 0; j < n; ++j) jac[j * m + i] = -gr[j];
        }
        return true;
    };
    return p;
}

// NIST's log relative error, capped at 11.
double lre(double estimation, double certifiee)
{
    // The certified value divides, so it must not be 0. An estimate off by 1 part in 10^10 gives e
    // = 1e-10 and a result of 10, the threshold the tests set for parameters.
    const double e = std::fabs(estimation - certifiee) / std::fabs(certifiee);
    return e == 0 ? 11.0 : std::min(11.0, -std::log10(e));
}

// The two flags belong to the first and the second published start. f and g must number the
// parameters as the data file does, b[0] for b1.
struct Cas {
    const char* nom;
    Modele f;
    Gradient g;
    // Where the published start leads no library to the optimum: a failure is
    // then the right answer, and a convergence must still be the optimum.
    bool echecAdmis1, echecAdmis2;
};

double ex(double v) { return std::exp(v); }

// Built on the first call and kept, so references into the list stay valid. The order counts: the
// suite below runs indices 0 to 8, and the plateau test picks BoxBOD as entry 4.
const std::vector<Cas>& cas()
{
    static const std::vector<Cas> tous = {
        {"Misra1a", [](double x, const double* b) { return b[0] * (1 - ex(-b[1] * x)); },
         [](double x, const double* b, double* g) {
             g[0] = 1 - ex(-b[1] * x);
             g[1] = b[0] * x * ex(-b[1] * x);
         }, false, false},
        {"Rat42", [](double x, const double* b) { return b[0] / (1 + ex(b[1] - b[2] * x)); },
         [](double x, const double* b, double* g) {
             const double e = ex(b[1] - b[2] * x), d = 1 + e;
             g[0] = 1 / d;
             g[1] = -b[0] * e / (d * d);
             g[2] = b[0] * x * e / (d * d);
         }, false, false},
        {"Rat43", [](double x, const double* b) { return b[0] / std::pow(1 + ex(b[1] - b[2] * x), 1 / b[3]); },
         [](double x, const double* b, double* g) {
             // q is the model without its factor b[0], that is d to the power -1/b[3].
             // Differentiating that power in b[3] brings out log(d) / (b[3] * b[3]), used in g[3].
             const double e = ex(b[1] - b[2] * x), d = 1 + e, q = std::pow(d, -1 / b[3]);
             g[0] = q;
             g[1] = -b[0] / b[3] * q * e / d;
             g[2] = b[0] / b[3] * q * x * e / d;
             g[3] = b[0] * q * std::log(d) / (b[3] * b[3]);
         }, false, false},
        {"MGH09", [](double x, const double* b) { return b[0] * (x * x + x * b[1]) / (x * x + x * b[2] + b[3]); },
         [](double x, const double* b, double* g) {
             const double num = x * x + x * b[1], den = x * x + x * b[2] + b[3];
             g[0] = num / den;
             g[1] = b[0] * x / den;
             g[2] = -b[0] * num * x / (den * den);
             g[3] = -b[0] * num / (den * den);
         }, false, false},
        {"BoxBOD", [](double x, const double* b) { return b[0] * (1 - ex(-b[1] * x)); },
         [](double x, const double* b, double* g) {
             g[0] = 1 - ex(-b[1] * x);
             // For a large b[1] * x this exponential vanishes and the column for b2 with it: at x
             // = 1 and b2 = 50 it is about 2e-22. The plateau test starts from such points.
             g[1] = b[0] * x * ex(-b[1] * x);
         }, true, false},
        {"Eckerle4", [](double x, const double* b) {
             const double t = (x - b[2]) / b[1];
             return b[0] / b[1] * ex(-0.5 * t * t); },
         [](double x, const double* b, double* g) {
             const double t = (x - b[2]) / b[1], e = ex(-0.5 * t * t);
             g[0] = e / b[1];
             // b[1] acts twice, as the divisor in front and inside t, which gives the -1 and the t
             // * t; the derivative changes sign where |t| = 1.
             g[1] = b[0] * e * (t * t - 1) / (b[1] * b[1]);
             g[2] = b[0] / b[1] * e * t / b[1];
         }, false, false},
        {"Thurber", [](double x, const double* b) {
             return (b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x)
                    / (1 + b[4] * x + b[5] * x * x + b[6] * x * x * x); },
         [](double x, const double* b, double* g) {
             const double num = b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x;
             const double den = 1 + b[4] * x + b[5] * x * x + b[6] * x * x * x;
             g[0] = 1 / den;
             g[1] = x / den;
             g[2] = x * x / den;
             g[3] = x * x * x / den;
             g[4] = -num * x / (den * den);
             g[5] = -num * x * x / (den * den);
             g[6] = -num * x * x * x / (den * den);
         }, false, false},
        {"Bennett5", [](double x, const double* b) { return b[0] * std::pow(b[1] + x, -1 / b[2]); },
         [](double x, const double* b, double* g) {
             const double q = std::pow(b[1] + x, -1 / b[2]);
             g[0] = q;
             g[1] = -b[0] / b[2] * q / (b[1] + x);
             g[2] = b[0] * q * std::log(b[1] + x) / (b[2] * b[2]);
         }, false, false},
        {"MGH10", [](double x, const double* b) { return b[0] * ex(b[1] / (x + b[2])); },
         [](double x, const double* b, double* g) {
             const double e = ex(b[1] / (x + b[2]));
             g[0] = e;
             g[1] = b[0] * e / (x + b[2]);
             g[2] = -b[0] * e * b[1] / ((x + b[2]) * (x + b[2]));
         }, false, false},
    };
    return tous;
}

class Certifies : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Certifies, DixChiffresDesDeuxDepartsOuUnEchecNet)
{
    const Cas& k = cas()[GetParam()];
    const Certifie c = lire(k.nom);
    ASSERT_FALSE(c.valeurs.empty()) << k.nom;
    ASSERT_FALSE(c.x.empty()) << k.nom;
    const ProblemeMoindresCarres p = probleme(c, k.f, k.g);
    for (int depart = 1; depart <= 2; ++depart) {
        const SolutionMoindresCarres s =
            resoudreMoindresCarres(p, depart == 1 ? c.depart1 : c.depart2);
        std::ostringstream ou;
        ou << k.nom << " start " << depart << ": LM info " << s.infoLM << ", " << s.evaluations
           << " evaluations, " << s.pasGaussNewton << " Gauss-Newton steps, inverse condition "
           << s.conditionInverse << ", S = " << s.sommeCarres;
        double plusPetit = 11;
        for (std::size_t j = 0; j < c.valeurs.size(); ++j)
            plusPetit = std::min(plusPetit, lre(s.parametres[j], c.valeurs[j]));
        ou << ", least LRE " << plusPetit;
        std::printf("%s%s\n", ou.str().c_str(), s.converge() ? "" : (" — refused: " + s.raison).c_str());
        const bool echecAdmis = depart == 1 ? k.echecAdmis1 : k.echecAdmis2;
        if (!s.converge()) {
            // A refusal passes where the case admits it for this start, and even then it must give
            // a reason. The continue skips the accuracy checks, since refused parameters are not
            // claimed to be a fit.
            EXPECT_TRUE(echecAdmis) << ou.str() << ": " << s.raison;
            EXPECT_FALSE(s.raison.empty());
            continue;
        }
        // Reached on convergence, also from a start where a failure is admitted: the flag excuses
        // a refusal, not a wrong optimum.
        for (std::size_t j = 0; j < c.valeurs.size(); ++j)
            EXPECT_GE(lre(s.parametres[j], c.valeurs[j]), 10.0)
                << ou.str() << ", b" << j + 1 << " = " << s.parametres[j] << " against "
                << c.valeurs[j];
        EXPECT_GE(lre(s.sommeCarres, c.sommeCarres), 9.0) << ou.str();
    }
}

// The end of the range is excluded, so 9 covers entries 0 to 8; a case added to cas() runs only if
// this bound grows with it.
INSTANTIATE_TEST_SUITE_P(NIST, Certifies, ::testing::Range<std::size_t>(0, 9),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return std::string(cas()[i.param].nom);
                         });

// Starts on BoxBOD's plateau, where the exponential has died out before the
// first day: the reading no longer depends on b2 and every solver stops
// there. Refused, each; from several starts the converged one is kept.
TEST(Departs, UnPlateauEstRefuseEtLaMeilleureConvergenceGardee)
{
    const Cas& k = cas()[4];
    const Certifie c = lire(k.nom);
    const ProblemeMoindresCarres p = probleme(c, k.f, k.g);
    for (const std::vector<double>& plateau :
         std::vector<std::vector<double>>{{1, 10}, {1, 50}, {10, 5}, {100, 100}}) {
        const SolutionMoindresCarres seul = resoudreMoindresCarres(p, plateau);
        EXPECT_FALSE(seul.converge()) << plateau[0] << ", " << plateau[1] << ": b = "
                                      << seul.parametres[0] << ", " << seul.parametres[1];
        EXPECT_FALSE(seul.raison.empty());
    }
    // The good start stands between two from the refused list above, so keeping simply the first
    // or the last result would fail.
    const SolutionMoindresCarres s = resoudreDepuis(p, {{1, 50}, c.depart2, {10, 5}});
    ASSERT_TRUE(s.converge()) << s.raison;
    for (std::size_t j = 0; j < c.valeurs.size(); ++j)
        EXPECT_GE(lre(s.parametres[j], c.valeurs[j]), 10.0);
    EXPECT_FALSE(resoudreDepuis(p, {{1, 50}, {10, 5}}).converge());
}

// A parameter the residuals do not depend on is not determined: refused.
TEST(Singulier, UnParametreSansEffetEstRefuse)
{
    const std::vector<double> x = {1, 2, 3, 4, 5}, y = {2.1, 3.9, 6.2, 7.8, 10.1};
    ProblemeMoindresCarres p;
    p.nbParametres = 2;
    p.nbResidus = 5;
    // y = (b1 + b2) x: only the sum is determined.
    p.residus = [&](const double* b, double* r) {
        for (int i = 0; i < 5; ++i) r[i] = y[i] - (b[0] + b[1]) * x[i];
        return true;
    };
    p.jacobien = [&](const double*, double* j) {
        // Two equal columns of five entries, the second beginning at index 5: the Jacobian has
        // rank 1 for two parameters, whatever b is.
        for (int i = 0; i < 5; ++i) j[i] = j[5 + i] = -x[i];
        return true;
    };
    const SolutionMoindresCarres s = resoudreMoindresCarres(p, {1, 1});
    EXPECT_EQ(s.issue, IssueSolveur::JacobienSingulier);
    EXPECT_NE(s.raison.find("not determined"), std::string::npos) << s.raison;
}

TEST(Invalide, MoinsDePointsQueDeParametres)
{
    ProblemeMoindresCarres p;
    p.nbParametres = 3;
    p.nbResidus = 2;
    p.residus = [](const double*, double* r) { r[0] = r[1] = 0; return true; };
    p.jacobien = [](const double*, double*) { return true; };
    // Two residuals cannot settle three parameters. The start has its three entries and both
    // callbacks are set, so the count is what makes the problem invalid.
    EXPECT_EQ(resoudreMoindresCarres(p, {0, 0, 0}).issue, IssueSolveur::Invalide);
}

} // namespace
