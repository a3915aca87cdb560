// The four- and five-parameter logistic curves of immunoassays, with no
// widget: the reading at a concentration, the concentration of a reading in
// forms that keep every digit near the plateaus, and the weighted fit through
// the solver layer (solveur.h).
//
//   4PL: y = d + (a − d) / (1 + (x/c)^b)
//   5PL: y = d + (a − d) / (1 + (x/c)^b)^g
//
// x the natural concentration (0 or more), y the reading; a the reading at
// zero concentration, d at infinite concentration, c > 0 the concentration of
// the mid reading (4PL), b the slope factor, g > 0 the asymmetry (1 for 4PL).
#ifndef LOGISTIQUE_H
#define LOGISTIQUE_H

#include <optional>
#include <string>
#include <vector>

struct ParametresLogistiques {
    double a = 0, b = 1, c = 1, d = 0, g = 1;
};

// The reading at natural concentration x (x = 0 gives a when b > 0).
double valeurLogistique(const ParametresLogistiques& p, double x);

// A reading outside the open interval between a and d: no concentration has it.
bool auDelaDuPlateau(const ParametresLogistiques& p, double lecture);

// The natural concentration of a reading: with u = (a − y) / (y − d),
// x = c·u^(1/b) for 4PL (g = 1) and x = c·(expm1(log1p(u)/g))^(1/b) for 5PL.
// None beyond the plateau.
std::optional<double> concentrationLogistique(const ParametresLogistiques& p, double lecture);

struct AjustementLogistique {
    bool determine = false;     // false: no curve, and `raison` says why
    std::string raison;
    ParametresLogistiques p;
    double sommeCarres = 0;     // the weighted sum of squared residuals of the readings
    int departs = 0;            // the starts tried
};

// The weighted least squares of the readings y by a 4PL (cinq false) or 5PL
// curve of the natural concentrations x (n points, x ≥ 0, weights w > 0 or
// none for all ones). Starts from the data (a and d from the lowest and
// highest levels, c from the level nearest the mid reading, b from a straight
// line through ln((a − y)/(y − d)) against ln x; 5PL from the 4PL answer with
// g = 1), then from a few others, keeping the least weighted sum of squares.
// c and g are fitted through their logarithms, so stay positive. A 4PL
// answer with b < 0 is given as the same curve with b > 0 (a and d swapped).
AjustementLogistique ajusterLogistique(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<double>& w, bool cinq);

#endif
