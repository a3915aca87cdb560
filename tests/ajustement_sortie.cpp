// Prints the fit of a fixed collection of generated standard series, for
// ajustement_exact.py to recompute in exact rational arithmetic.
//
// Each case is four lines:
//   cas <number> degre <d> points <m> <label>
//   x <concentrations as %a>
//   y <readings as %a>
//   b <coefficients as %g, rounding residues set to 0>
//   e <error of each standard as %g, rounding residues set to 0>
// Coefficients and errors are derived exactly as the standard-curve window does.
#include "figures.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Own generator: the same series on every platform and library.
class Alea {
public:
    explicit Alea(uint64_t graine) : etat(graine) {}
    uint64_t suivant()
    {
        etat += 0x9E3779B97F4A7C15ull;
        uint64_t z = etat;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniforme() { return static_cast<double>(suivant() >> 11) * 0x1p-53; }   // [0, 1)
    double entre(double a, double b) { return a + (b - a) * uniforme(); }
    double normale()
    {
        double u = uniforme();
        while (u <= 0.0) u = uniforme();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * uniforme());
    }
    int entier(int a, int b) { return a + static_cast<int>(suivant() % static_cast<uint64_t>(b - a + 1)); }

private:
    uint64_t etat;
};

struct Serie {
    std::string nom;
    std::vector<double> x, y;
    int degre;
};

// Plate readers show three or four decimals.
double arrondiLecture(double v, int decimales)
{
    const double f = std::pow(10.0, decimales);
    return std::round(v * f) / f;
}

// Readings of an immunoassay: four-parameter logistic, relative noise.
double logistique(double x, double bas, double haut, double milieu, double pente)
{
    if (x <= 0.0) return bas;
    return haut + (bas - haut) / (1.0 + std::pow(x / milieu, pente));
}

std::vector<double> dilutions(double depart, int nb, double facteur, bool avecBlanc)
{
    std::vector<double> x;
    if (avecBlanc) x.push_back(0.0);
    double c = depart;
    for (int i = 0; i < nb; ++i) {
        x.push_back(c);
        c /= facteur;
    }
    return x;
}

std::vector<Serie> series()
{
    std::vector<Serie> s;
    Alea alea(20240611);

    // Serial dilutions from 1000 down, a blank, saturating colorimetric readings.
    for (int r = 0; r < 10; ++r) {
        Serie c;
        c.nom = "dilution";
        c.x = dilutions(1000.0, alea.entier(5, 9), alea.entier(0, 1) ? 2.0 : 3.0, alea.entier(0, 1) != 0);
        const double vmax = alea.entre(2.2, 3.0), km = alea.entre(150.0, 600.0), blanc = alea.entre(0.03, 0.08);
        for (double x : c.x)
            c.y.push_back(arrondiLecture(blanc + vmax * x / (x + km) * (1.0 + 0.02 * alea.normale()), 3));
        c.degre = 1 + r % 5;
        s.push_back(c);
    }

    // Replicate standards: each concentration read two or three times.
    for (int r = 0; r < 6; ++r) {
        Serie c;
        c.nom = "replicats";
        const std::vector<double> niveaux = {0.0, 31.25, 62.5, 125.0, 250.0, 500.0, 1000.0};
        const int rep = alea.entier(2, 3);
        for (double x : niveaux)
            for (int k = 0; k < rep; ++k) {
                c.x.push_back(x);
                c.y.push_back(arrondiLecture(0.06 + 0.0024 * x - 4e-7 * x * x + 0.015 * alea.normale(), 3));
            }
        c.degre = 1 + (r + 2) % 5;
        s.push_back(c);
    }

    // Wide ranges, 1e-3 to 1e4, with a logistic response; raw, ln, log10 and
    // reciprocal concentrations as the window's transformations give them.
    for (int r = 0; r < 16; ++r) {
        Serie c;
        const int nb = alea.entier(7, 14);
        const double lmin = std::log10(alea.entre(1e-3, 1e-2)), lmax = std::log10(alea.entre(2e3, 1e4));
        const double milieu = std::pow(10.0, alea.entre(-1.0, 2.0)), pente = alea.entre(0.6, 1.4);
        const int transformation = r % 4;
        static const char* const noms[] = {"large", "large-ln", "large-log10", "large-inverse"};
        c.nom = noms[transformation];
        for (int i = 0; i < nb; ++i) {
            const double conc = std::pow(10.0, lmin + (lmax - lmin) * i / (nb - 1));
            double x = conc;
            if (transformation == 1) x = std::log(conc);
            if (transformation == 2) x = std::log10(conc);
            if (transformation == 3) x = 1.0 / conc;
            c.x.push_back(x);
            c.y.push_back(arrondiLecture(logistique(conc, 0.08, 2.9, milieu, pente) * (1.0 + 0.03 * alea.normale()), 4));
        }
        c.degre = 1 + (r / 4 + r) % 5;
        s.push_back(c);
    }

    // Concentrations drawn at random over 0..1000, noisy readings.
    for (int r = 0; r < 15; ++r) {
        Serie c;
        c.nom = "aleatoire";
        const int nb = alea.entier(6, 20);
        const double courbure = alea.entre(-1.5e-6, 0.0);
        for (int i = 0; i < nb; ++i) {
            const double x = arrondiLecture(alea.entre(0.0, 1000.0), 2);
            c.x.push_back(x);
            c.y.push_back(std::max(0.0, 0.05 + 0.003 * x + courbure * x * x + 0.05 * alea.normale()));
        }
        c.degre = 1 + r % 5;
        s.push_back(c);
    }

    // As many standards as coefficients: the curve goes through them all.
    for (int d = 1; d <= 5; ++d) {
        Serie c;
        c.nom = "interpolation";
        for (int i = 0; i <= d; ++i) {
            const double x = 1000.0 * i / d + alea.entre(0.0, 5.0);
            c.x.push_back(x);
            c.y.push_back(arrondiLecture(0.05 + 2.5 * x / (x + 400.0), 3));
        }
        c.degre = d;
        s.push_back(c);
    }

    // Near-degenerate series.
    for (double ecart : {1e-6, 1e-10}) {
        // Two concentrations a hair apart, besides well spread ones: the
        // narrower gap is beyond what long double carries through the fit.
        Serie c;
        c.nom = "voisines";
        c.x = {0.0, 100.0, 100.0 + ecart, 400.0, 700.0, 1000.0};
        for (double x : c.x) c.y.push_back(0.05 + 0.0025 * x - 3e-7 * x * x + 1e-3 * std::sin(x));
        c.degre = 5;
        s.push_back(c);
    }
    {
        // A narrow window of high concentrations: centring does the work.
        Serie c;
        c.nom = "fenetre-etroite";
        for (int i = 0; i < 9; ++i) {
            c.x.push_back(9990.0 + 2.5 * i);
            c.y.push_back(arrondiLecture(1.2 + 0.01 * i + 0.002 * alea.normale(), 4));
        }
        c.degre = 4;
        s.push_back(c);
    }
    {
        // Readings that barely move: the second pass is steep but defined.
        Serie c;
        c.nom = "lectures-plates";
        for (int i = 0; i < 8; ++i) {
            c.x.push_back(125.0 * i);
            c.y.push_back(0.75 + 0.0001 * i + 0.00002 * (i % 3));
        }
        c.degre = 2;
        s.push_back(c);
    }
    {
        // Tiny concentrations, near zero, at degree 5.
        Serie c;
        c.nom = "traces";
        for (int i = 0; i < 10; ++i) {
            const double x = 1e-3 * (i + 1) * (i + 1);
            c.x.push_back(x);
            c.y.push_back(arrondiLecture(0.02 + 15.0 * x / (1.0 + 4.0 * x) + 0.002 * alea.normale(), 4));
        }
        c.degre = 5;
        s.push_back(c);
    }
    {
        // Saturated top: the fitted readings of the last standards nearly merge.
        Serie c;
        c.nom = "saturation";
        c.x = {0.0, 50.0, 100.0, 200.0, 400.0, 800.0, 1600.0, 3200.0, 6400.0};
        for (double x : c.x) c.y.push_back(arrondiLecture(0.05 + 2.9 * (1.0 - std::exp(-x / 150.0)), 3));
        c.degre = 3;
        s.push_back(c);
    }

    // Units far from 1: molar concentrations, where every term is tiny,
    // and HPLC peak areas, where the higher terms are tiny but still matter.
    {
        Serie c;
        c.nom = "molaire";
        c.x = {0.0, 1e-9, 2.5e-9, 5e-9, 1e-8, 2e-8};
        c.y = {0.002, 0.101, 0.248, 0.507, 0.998, 2.013};
        c.degre = 1;
        s.push_back(c);
    }
    for (int degre = 1; degre <= 5; ++degre) {
        Serie c;
        c.nom = "aires-hplc";
        c.x = {0.5, 1.0, 2.5, 5.0, 10.0, 25.0, 50.0, 100.0};
        c.y = {1520.0, 3010.0, 7620.0, 15100.0, 30550.0, 75900.0, 149800.0, 301200.0};
        c.degre = degre;
        s.push_back(c);
    }
    for (int degre = 1; degre <= 4; degre += 3) {
        // The molar series read as a signal in picoamperes, small readings of
        // a small quantity.
        Serie c;
        c.nom = "molaire-pA";
        c.x = {0.0, 1e-9, 2.5e-9, 5e-9, 1e-8, 2e-8};
        c.y = {2e-12, 1.01e-10, 2.48e-10, 5.07e-10, 9.98e-10, 2.013e-9};
        c.degre = degre;
        s.push_back(c);
    }

    // Singular series: too few distinct concentrations, then constant readings.
    {
        Serie c;
        c.nom = "concentrations-repetees";
        c.x = {10.0, 10.0, 20.0, 20.0, 20.0, 10.0};
        c.y = {0.2, 0.21, 0.4, 0.41, 0.39, 0.19};
        c.degre = 2;
        s.push_back(c);
    }
    {
        Serie c;
        c.nom = "lectures-constantes";
        c.x = {0.0, 10.0, 20.0, 40.0, 80.0};
        c.y = {0.7, 0.7, 0.7, 0.7, 0.7};
        c.degre = 3;
        s.push_back(c);
    }
    {
        // Readings symmetric about the middle concentration: the fitted
        // readings take only three values for four coefficients.
        Serie c;
        c.nom = "lectures-symetriques";
        c.x = {-2.0, -1.0, 0.0, 1.0, 2.0};
        c.y = {1.9, 0.6, 0.1, 0.6, 1.9};
        c.degre = 3;
        s.push_back(c);
    }
    return s;
}

void ecrireListe(const char* etiquette, const std::vector<double>& v, const char* format)
{
    std::printf("%s", etiquette);
    for (double d : v) {
        std::printf(" ");
        std::printf(format, d);
    }
    std::printf("\n");
}

} // namespace

int main()
{
    const std::vector<Serie> liste = series();
    for (std::size_t c = 0; c < liste.size(); ++c) {
        const Serie& s = liste[c];
        const int m = static_cast<int>(s.x.size());
        Vecteur b = ajusterCourbe(s.x.data(), s.y.data(), m, s.degre);

        const EchelleStandards echelle = echelleStandards(s.x.data(), s.y.data(), m);
        annulerCoefficientsResiduels(b, echelle);
        std::vector<double> coef(b.valeurs, b.valeurs + b.taille);
        std::vector<double> erreurs;
        for (int i = 0; i < m; ++i)
            erreurs.push_back(erreurAffichee(std::fabs(s.x[i] - valeurPolynome(b, s.y[i])), echelle));

        std::printf("cas %d degre %d points %d %s\n", static_cast<int>(c + 1), s.degre, m, s.nom.c_str());
        ecrireListe("x", s.x, "%a");
        ecrireListe("y", s.y, "%a");
        ecrireListe("b", coef, "%g");
        ecrireListe("e", erreurs, "%g");
    }
    return 0;
}
