// The settings an axis takes to show a set of values: round intervals, at
// most ten of them, every finite value inside, and the axis left alone when
// there is nothing to show.
#include <gtest/gtest.h>

#include "graphe.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// What the axis had before: deliberately nothing a computation would give.
const AxeValeurs AVANT{-7.0, 13.0, -6.0, 0.25, 4};

bool inchange(const AxeValeurs& r)
{
    return r.valeurMin == AVANT.valeurMin && r.valeurMax == AVANT.valeurMax
           && r.premiereMarque == AVANT.premiereMarque && r.intervalle == AVANT.intervalle
           && r.nbMarques == AVANT.nbMarques;
}

// Labelled marks as the plot places them, by adding the interval from the
// first mark while the value stays within the maximum.
int marquesEtiquetees(const AxeValeurs& r)
{
    int n = 0;
    for (double v = r.premiereMarque; v <= r.valeurMax && n < 50; v += r.intervalle) ++n;
    return n;
}

// The four conditions every record of the plot meets, so that no mapping
// divides by zero, and every finite value inside the range.
void verifierValide(const AxeValeurs& r, const std::vector<double>& valeurs)
{
    EXPECT_GT(r.valeurMax, r.valeurMin);
    EXPECT_GE(r.premiereMarque, r.valeurMin);
    EXPECT_GT(r.valeurMax, r.premiereMarque);
    EXPECT_GT(r.intervalle, 0.0);
    EXPECT_TRUE(std::isfinite(r.valeurMax - r.valeurMin));
    for (double v : valeurs)
        if (std::isfinite(v)) {
            EXPECT_LE(r.valeurMin, v);
            EXPECT_LE(v, r.valeurMax);
        }
}

struct CasEchelle {
    const char* nom;
    std::vector<double> valeurs;
    double min, max, intervalle;
};

} // namespace

TEST(AxeCouvrant, RoundIntervalsFromZeroOrTheLowestValue)
{
    const double ln[] = {1, 2, 5, 10, 20, 50, 100};
    std::vector<double> logarithmes;
    for (double c : ln) logarithmes.push_back(std::log(c));
    const CasEchelle table[] = {
        {"ELISA concentrations", {0, 15.6, 31.2, 62.5, 125, 250, 500, 1000}, 0, 1200, 200},
        {"ELISA readings", {0.05, 0.12, 0.2, 0.35, 0.62, 1.05, 1.7, 2.5}, 0, 3, 0.5},
        {"natural logarithms up to 4.60517", logarithmes, 0, 5, 0.5},
        {"mol/L up to 2e-8", {0, 1e-9, 2.5e-9, 5e-9, 1e-8, 2e-8}, 0, 2.5e-8, 5e-9},
        {"HPLC peak areas", {1520, 3010, 7620, 15100, 30550, 75900, 149800, 301200}, 0, 350000, 50000},
        {"a single standard", {5}, 0, 6, 1},
        {"a single standard on a round value", {1}, 0, 1.2, 0.2},
        {"the largest one exactly on a mark gets one interval more", {0, 100}, 0, 120, 20},
        {"zero among positives changes nothing", {0, 0, 4}, 0, 4.5, 0.5},
        {"a negative value sets the minimum", {-5, 12}, -6, 14, 2},
        {"only negative values", {-5, -1}, -5, -0.5, 0.5},
        {"a single negative standard is shown up to 0", {-3}, -3, 0.5, 0.5},
        {"the same negative value twice", {-3, -3}, -3, 0.5, 0.5},
        {"non-finite values are left out", {NaN, INF, -INF, 10}, 0, 12, 2},
        {"negative zero counts as zero", {-0.0, 3}, 0, 3.5, 0.5},
        {"a maximum a binary hair below a mark (0.3 / 0.05)", {0.3}, 0, 0.35, 0.05},
        {"a minimum a binary hair above a mark", {-1e-10}, -1e-10, 2e-11, 2e-11},
        {"seven intervals whose sum passes their product", {0.00034}, 0, 0.00035, 0.00005},
    };
    for (const CasEchelle& c : table) {
        SCOPED_TRACE(c.nom);
        const AxeValeurs r = axeCouvrant(AVANT, c.valeurs);
        EXPECT_DOUBLE_EQ(r.valeurMin, c.min);
        EXPECT_DOUBLE_EQ(r.valeurMax, c.max);
        EXPECT_DOUBLE_EQ(r.intervalle, c.intervalle);
        EXPECT_EQ(r.premiereMarque, r.valeurMin);
        EXPECT_EQ(r.nbMarques, AVANT.nbMarques);
        EXPECT_EQ(marquesEtiquetees(r), std::lround((c.max - c.min) / c.intervalle) + 1)
            << "the maximum's mark is labelled";
        verifierValide(r, c.valeurs);
    }
}

TEST(AxeCouvrant, NothingToShowKeepsTheAxis)
{
    const struct {
        const char* nom;
        std::vector<double> valeurs;
    } table[] = {
        {"no standards", {}},
        {"all zeros", {0, -0.0, 0}},
        {"only non-finite values", {NaN, INF, -INF}},
        {"a value whose axis would pass the largest double", {1.7e308}},
        {"a span beyond the largest double", {-1e308, 1e308}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        EXPECT_TRUE(inchange(axeCouvrant(AVANT, c.valeurs)));
    }
}

// Tiny and huge magnitudes: either a record the plot can use, or the axis kept.
TEST(AxeCouvrant, ExtremeMagnitudesNeverGiveAnUnusableRecord)
{
    const std::vector<double> table[] = {
        {5e-324}, {DBL_MIN}, {-5e-324, 5e-324}, {1e-300, 3e-300}, {DBL_MAX}, {-DBL_MAX},
        {1e300, 1e307}, {-1e307, 1e307}, {1e-15, 1e15}, {123456789.123456789},
    };
    for (const std::vector<double>& valeurs : table) {
        SCOPED_TRACE(valeurs.front());
        const AxeValeurs r = axeCouvrant(AVANT, valeurs);
        if (!inchange(r)) verifierValide(r, valeurs);
    }
}

namespace {

// 1, 2 or 5 times a power of ten, within rounding.
bool estRond(double pas)
{
    const double puissance = std::pow(10.0, std::floor(std::log10(pas)));
    const double m = pas / puissance;
    for (double rond : {1.0, 2.0, 5.0, 10.0})
        if (std::fabs(m - rond) < 1e-9 * rond) return true;
    return false;
}

// The round number just below pas: 5 under 10, 2 under 5, 1 under 2.
double rondEnDessous(double pas)
{
    const double puissance = std::pow(10.0, std::floor(std::log10(pas) + 1e-12));
    const double m = std::round(pas / puissance);
    return m == 1 ? 0.5 * puissance : m == 2 ? puissance : 2 * puissance;
}

// Intervals from the mark at or below lo to the one above hi, in extended
// precision; -1 when a quotient lies too near a whole number to decide.
long intervallesNecessaires(long double lo, long double hi, long double pas)
{
    const long double qBas = lo / pas, qHaut = hi / pas;
    for (long double q : {qBas, qHaut})
        if (q != 0 && std::fabs(q - std::round(q)) <= 1e-9L * std::fabs(q)) return -1;
    return static_cast<long>(std::floor(qHaut) + 1 - std::floor(qBas));
}

} // namespace

// Random sets of standards across magnitudes and signs: every result is
// usable, covers every value, uses a round interval, needs at most 10 of them,
// and the next smaller round interval would need more.
TEST(AxeCouvrant, RandomStandardsGetTheSmallestRoundInterval)
{
    std::mt19937 alea(12);
    std::uniform_real_distribution<double> mantisse(0.0, 10.0);
    std::uniform_int_distribution<int> exposant(-12, 12), taille(1, 12), signe(0, 5);
    for (int essai = 0; essai < 2000; ++essai) {
        const int e = exposant(alea);
        std::vector<double> valeurs;
        const int n = taille(alea);
        for (int i = 0; i < n; ++i) {
            const double v = mantisse(alea) * std::pow(10.0, e);
            valeurs.push_back(signe(alea) == 0 ? -v : v);
        }
        SCOPED_TRACE("set " + std::to_string(essai));
        const AxeValeurs r = axeCouvrant(AVANT, valeurs);
        ASSERT_FALSE(inchange(r));
        verifierValide(r, valeurs);
        EXPECT_TRUE(estRond(r.intervalle)) << r.intervalle;
        const double intervalles = std::round((r.valeurMax - r.valeurMin) / r.intervalle);
        EXPECT_LE(intervalles, 10.0);
        EXPECT_EQ(marquesEtiquetees(r), intervalles + 1) << "the maximum's mark is labelled";

        double lo = 0, hi = valeurs.front();
        for (double v : valeurs) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (hi == lo) continue;    // a single negative value: see the table above
        const long plusFin = intervallesNecessaires(lo, hi, rondEnDessous(r.intervalle));
        if (plusFin >= 0) {
            EXPECT_GT(plusFin, 10) << "a smaller round interval would do";
        }
    }
}
