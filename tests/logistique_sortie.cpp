// Prints, for logistique_precise.py to recompute with 50-digit arithmetic,
// the concentrations of readings near both plateaus through the stable
// inverse, and 4PL and 5PL fits of noisy ELISA-like standards, with and
// without weights. Every double in C99 hexadecimal, exactly.
//
//   inverse a b c d g y x        (x "none" beyond the plateau)
//   fit K N x1 y1 w1 ... xN yN wN a b c d g
#include "figures.h"
#include "logistique.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

void inverse(const ParametresLogistiques& p, double y)
{
    const std::optional<double> x = concentrationLogistique(p, y);
    std::printf("inverse %a %a %a %a %a %a ", p.a, p.b, p.c, p.d, p.g, y);
    if (x) std::printf("%a\n", *x);
    else std::printf("none\n");
}

void pres(const ParametresLogistiques& p)
{
    const double ecart = p.d - p.a;
    for (int k = 1; k <= 13; ++k) {
        const double f = std::pow(10.0, -k);
        inverse(p, p.a + ecart * f);
        inverse(p, p.d - ecart * f);
    }
    double y = p.a, z = p.d;
    for (int k = 1; k <= 3; ++k) {
        y = std::nextafter(y, p.d);
        z = std::nextafter(z, p.a);
        inverse(p, y);
        inverse(p, z);
    }
    inverse(p, (p.a + p.d) / 2);
    inverse(p, p.a - ecart * 0.01);    // beyond
    inverse(p, p.d + ecart * 0.01);
}

void ajustement(const std::vector<double>& x, const std::vector<double>& y, Ponderation pond, bool cinq)
{
    std::vector<double> w;
    for (std::size_t i = 0; i < x.size(); ++i) w.push_back(*poidsStandard(pond, x[i], y[i]));
    const AjustementLogistique r =
        ajusterLogistique(x, y, pond == Ponderation::Aucune ? std::vector<double>() : w, cinq);
    if (!r.determine) {
        std::printf("refused %s\n", r.raison.c_str());
        return;
    }
    std::printf("fit %d %zu", cinq ? 5 : 4, x.size());
    for (std::size_t i = 0; i < x.size(); ++i) std::printf(" %a %a %a", x[i], y[i], w[i]);
    std::printf(" %a %a %a %a %a\n", r.p.a, r.p.b, r.p.c, r.p.d, r.p.g);
}

} // namespace

int main()
{
    pres({0.05, 1.3, 12.5, 2.4, 1});
    pres({0.05, 0.5, 12.5, 2.4, 1});
    pres({0.05, 1.3, 12.5, 2.4, 0.6});
    pres({1.85, 0.9, 30, 0.12, 2.5});
    pres({1.85, 3.5, 30, 0.12, 0.3});

    // A sandwich ELISA in duplicate, 0 to 1000 pg/mL, and a competitive one.
    const std::vector<double> niveaux = {0, 15.625, 31.25, 62.5, 125, 250, 500, 1000};
    const double bruit[] = {0.012, -0.018, 0.021, -0.007, -0.025, 0.016, 0.009, -0.013,
                            0.019, -0.022, 0.004, 0.017, -0.011, 0.024, -0.02, 0.006};
    const ParametresLogistiques sandwich{0.045, 1.45, 380, 3.1, 0.8};
    const ParametresLogistiques competitif{2.2, 1.1, 45, 0.15, 1.3};
    for (const ParametresLogistiques* p : {&sandwich, &competitif}) {
        std::vector<double> x, y;
        int k = 0;
        for (double n : niveaux)
            for (int r = 0; r < 2; ++r, ++k) {
                x.push_back(n);
                y.push_back(valeurLogistique(*p, n) * (1 + bruit[k]) + 0.004 * bruit[15 - k]);
            }
        for (bool cinq : {false, true})
            for (Ponderation pond : {Ponderation::Aucune, Ponderation::InverseY2, Ponderation::InverseY})
                ajustement(x, y, pond, cinq);
    }
    return 0;
}
