// Nonlinear least squares, with no widget: the logistic curves are fitted
// through this layer, and the certified problems test it alone.
//
// A problem gives its residuals r(p) and their Jacobian J(p). The solver runs
// MINPACK's Levenberg–Marquardt (lmder, from cminpack) with that analytic
// Jacobian and its tolerances at machine precision, then at most 50 undamped
// Gauss–Newton steps from its answer, each solved through a Householder QR
// factorisation with column pivoting of its own: the
// damped method stops a few digits short of the optimum on hard problems, the
// undamped steps bring the last digits. An answer is given only when the
// last Gauss–Newton step is negligible beside the parameters and the
// Jacobian at the answer has full rank: a solver stopped on a plateau, where
// the residuals no longer depend on some combination of the parameters, is
// told apart from one that reached a minimum.
#ifndef SOLVEUR_H
#define SOLVEUR_H

#include <functional>
#include <limits>
#include <string>
#include <vector>

struct ProblemeMoindresCarres {
    int nbParametres = 0;
    int nbResidus = 0;      // at least nbParametres
    // The nbResidus residuals at p; false when they cannot be computed there.
    std::function<bool(const double* p, double* r)> residus;
    // Their Jacobian at p, by columns: jac[j * nbResidus + i] = ∂r_i/∂p_j.
    std::function<bool(const double* p, double* jac)> jacobien;
};

enum class IssueSolveur {
    Convergence,        // a minimum, its Jacobian of full rank
    NonConvergence,     // the iterations did not settle
    JacobienSingulier,  // settled where the parameters are not determined
    Invalide,           // no residual at the start, or a problem with no room to fit
};

struct SolutionMoindresCarres {
    IssueSolveur issue = IssueSolveur::Invalide;
    std::string raison;             // why there is no answer; empty for a convergence
    std::vector<double> parametres; // the answer; else the point where it stopped
    double sommeCarres = std::numeric_limits<double>::quiet_NaN();
    // The smallest over the largest diagonal entry of R in the pivoted QR of
    // the Jacobian, its columns scaled to unit length, at the point given.
    double conditionInverse = 0.0;
    int infoLM = 0;                 // lmder's own verdict (1 to 8), for the curious
    int evaluations = 0;            // residual evaluations by lmder
    int pasGaussNewton = 0;         // Gauss–Newton steps taken
    bool converge() const { return issue == IssueSolveur::Convergence; }
};

// Below this inverse condition the Jacobian counts as singular.
constexpr double CONDITION_INVERSE_MINIMALE = 1e-11;

// The least squares of the problem from one start.
SolutionMoindresCarres resoudreMoindresCarres(const ProblemeMoindresCarres& probleme,
                                              const std::vector<double>& depart);

// From each start in turn: the converged answer of least sum of squares; when
// none converged, the first start's failure.
SolutionMoindresCarres resoudreDepuis(const ProblemeMoindresCarres& probleme,
                                      const std::vector<std::vector<double>>& departs);

#endif
