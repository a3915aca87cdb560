// Levenberg–Marquardt from MINPACK, then an undamped Gauss–Newton polish
// through a pivoted Householder QR of our own.
#include "solveur.h"

#include <cminpack.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr int PAS_GAUSS_NEWTON_MAX = 50;
constexpr int EVALUATIONS_MAX = 4000;
// A Gauss–Newton step this small beside the parameters (in the Jacobian's
// scaling) is the minimum reached to the precision of a double.
constexpr double PAS_NEGLIGEABLE = 1e-13;
// A step that no longer lowers the sum of squares still ends a convergence
// when it is below this: the rounding of the residuals then dominates it.
constexpr double PAS_ARRONDI = 1e-9;
// What lmder is given for a residual that cannot be computed at a trial
// point: a sum of squares it will always step back from.
constexpr double RESIDU_IMPOSSIBLE = 1e100;
// A column of the Jacobian this small beside the largest.
constexpr double COLONNE_NEGLIGEABLE = 1e-15;

// The Gauss–Newton step's factorisation. Its rounding only perturbs a
// correction that vanishes at the optimum, whose digits come from the
// residuals: doubles are enough, and measured on the certified problems they
// give the same figures as extended precision, in half the time.
typedef double Reel;

bool tousFinis(const std::vector<double>& v)
{
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// The residuals at p; false when the problem cannot give them all finite.
bool evaluer(const ProblemeMoindresCarres& pb, const std::vector<double>& p, std::vector<double>& r)
{
    r.assign(pb.nbResidus, 0.0);
    return pb.residus(p.data(), r.data()) && tousFinis(r);
}

bool evaluerJacobien(const ProblemeMoindresCarres& pb, const std::vector<double>& p,
                     std::vector<double>& jac)
{
    jac.assign(static_cast<std::size_t>(pb.nbResidus) * pb.nbParametres, 0.0);
    return pb.jacobien(p.data(), jac.data()) && tousFinis(jac);
}

// Summed in extended precision: the starts are compared by it.
double sommeDesCarres(const std::vector<double>& r)
{
    long double s = 0;
    for (double x : r) s += static_cast<long double>(x) * x;
    return static_cast<double>(s);
}

struct Contexte {
    const ProblemeMoindresCarres* probleme;
    std::vector<double> parametres, residus, jacobien;
};

int fonctionLM(void* donnees, int m, int n, const double* x, double* fvec, double* fjac, int ldfjac,
               int iflag)
{
    Contexte* c = static_cast<Contexte*>(donnees);
    c->parametres.assign(x, x + n);
    if (iflag == 1) {
        if (evaluer(*c->probleme, c->parametres, c->residus))
            std::copy(c->residus.begin(), c->residus.end(), fvec);
        else
            std::fill(fvec, fvec + m, RESIDU_IMPOSSIBLE);
        return 0;
    }
    if (iflag == 2) {
        // Asked only at points whose residuals were finite.
        if (!evaluerJacobien(*c->probleme, c->parametres, c->jacobien)) return -1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i)
                fjac[static_cast<std::size_t>(j) * ldfjac + i] =
                    c->jacobien[static_cast<std::size_t>(j) * m + i];
    }
    return 0;
}

// ------------------------------------------------------------ the Gauss–Newton step
//
// min ‖J δ + r‖ by Householder QR with column pivoting of J whose columns are
// first scaled to unit length.

struct PasGN {
    std::vector<double> delta;
    std::vector<double> normesColonnes;     // ‖J_j‖, the scaling of the parameters
    double conditionInverse = 0.0;
};

PasGN pasGaussNewton(const std::vector<double>& jac, const std::vector<double>& r, int m, int n)
{
    PasGN pas;
    pas.delta.assign(n, 0.0);
    pas.normesColonnes.assign(n, 0.0);
    std::vector<std::vector<Reel>> a(n, std::vector<Reel>(m));
    for (int j = 0; j < n; ++j) {
        Reel s = 0;
        for (int i = 0; i < m; ++i) {
            a[j][i] = jac[static_cast<std::size_t>(j) * m + i];
            s += a[j][i] * a[j][i];
        }
        const Reel norme = std::sqrt(s);
        pas.normesColonnes[j] = static_cast<double>(norme);
        if (!(norme > 0)) return pas;    // a parameter the residuals ignore
        for (int i = 0; i < m; ++i) a[j][i] /= norme;
    }
    // A column lost in the rounding of the others is a parameter the
    // residuals ignore too (an exponential far down its tail, say), however
    // well conditioned it looks once scaled.
    const double colonneMax = *std::max_element(pas.normesColonnes.begin(), pas.normesColonnes.end());
    for (double c : pas.normesColonnes)
        if (!(c > COLONNE_NEGLIGEABLE * colonneMax)) return pas;
    std::vector<Reel> b(m);
    for (int i = 0; i < m; ++i) b[i] = -static_cast<Reel>(r[i]);

    std::vector<int> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    std::vector<Reel> diagonale(n);
    for (int k = 0; k < n; ++k) {
        // The remaining column of largest norm below row k comes next.
        int meilleure = k;
        Reel normeMax = -1;
        for (int j = k; j < n; ++j) {
            Reel s = 0;
            for (int i = k; i < m; ++i) s += a[j][i] * a[j][i];
            if (s > normeMax) {
                normeMax = s;
                meilleure = j;
            }
        }
        std::swap(a[k], a[meilleure]);
        std::swap(ordre[k], ordre[meilleure]);
        const Reel norme = std::sqrt(normeMax);
        if (!(norme > 0)) return pas;
        std::vector<Reel>& v = a[k];
        const Reel alpha = v[k] > 0 ? -norme : norme;
        v[k] -= alpha;
        Reel vv = 0;
        for (int i = k; i < m; ++i) vv += v[i] * v[i];
        auto refleter = [&](std::vector<Reel>& col) {
            Reel s = 0;
            for (int i = k; i < m; ++i) s += v[i] * col[i];
            const Reel f = 2 * s / vv;
            for (int i = k; i < m; ++i) col[i] -= f * v[i];
        };
        for (int j = k + 1; j < n; ++j) refleter(a[j]);
        refleter(b);
        diagonale[k] = alpha;
    }
    Reel plusGrand = 0, plusPetit = std::numeric_limits<Reel>::infinity();
    for (int k = 0; k < n; ++k) {
        plusGrand = std::max(plusGrand, std::fabs(diagonale[k]));
        plusPetit = std::min(plusPetit, std::fabs(diagonale[k]));
    }
    pas.conditionInverse = static_cast<double>(plusPetit / plusGrand);
    // R z = (Qᵀb)[0..n): R(k, j) sits in a[j][k] above the diagonal.
    std::vector<Reel> z(n);
    for (int k = n - 1; k >= 0; --k) {
        Reel s = b[k];
        for (int j = k + 1; j < n; ++j) s -= a[j][k] * z[j];
        z[k] = s / diagonale[k];
    }
    for (int k = 0; k < n; ++k)
        pas.delta[ordre[k]] = static_cast<double>(z[k] / static_cast<Reel>(pas.normesColonnes[ordre[k]]));
    return pas;
}

// ‖D v‖ with D the columns' norms.
double normeEchelonnee(const std::vector<double>& v, const std::vector<double>& d)
{
    Reel s = 0;
    for (std::size_t j = 0; j < v.size(); ++j) s += static_cast<Reel>(v[j] * d[j]) * (v[j] * d[j]);
    return static_cast<double>(std::sqrt(s));
}

std::string texteCondition(double c)
{
    char texte[64];
    std::snprintf(texte, sizeof texte, "%.1e", c);
    return texte;
}

SolutionMoindresCarres echec(SolutionMoindresCarres s, IssueSolveur issue, std::string raison)
{
    s.issue = issue;
    s.raison = std::move(raison);
    return s;
}

} // namespace

SolutionMoindresCarres resoudreMoindresCarres(const ProblemeMoindresCarres& pb,
                                              const std::vector<double>& depart)
{
    SolutionMoindresCarres s;
    const int m = pb.nbResidus, n = pb.nbParametres;
    s.parametres = depart;
    if (n < 1 || m < n || static_cast<int>(depart.size()) != n)
        return echec(s, IssueSolveur::Invalide, "fewer points than parameters");
    std::vector<double> r;
    if (!tousFinis(depart) || !evaluer(pb, depart, r))
        return echec(s, IssueSolveur::Invalide, "the curve cannot be computed at its start");

    // Levenberg–Marquardt, tolerances at machine precision.
    Contexte contexte{&pb, {}, {}, {}};
    std::vector<double> x = depart, fvec(m), fjac(static_cast<std::size_t>(m) * n), diag(n),
                        qtf(n), wa1(n), wa2(n), wa3(n), wa4(m);
    std::vector<int> ipvt(n);
    int nfev = 0, njev = 0;
    const double eps = dpmpar(1);
    s.infoLM = lmder(fonctionLM, &contexte, m, n, x.data(), fvec.data(), fjac.data(), m, eps, eps,
                     0.0, EVALUATIONS_MAX, diag.data(), 1, 100.0, 0, &nfev, &njev, ipvt.data(),
                     qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data());
    s.evaluations = nfev;
    s.parametres = x;
    if (s.infoLM < 0 || s.infoLM == 0)
        return echec(s, IssueSolveur::Invalide, "the curve's slope cannot be computed");
    if (s.infoLM == 5)
        return echec(s, IssueSolveur::NonConvergence, "the iterations did not settle");

    // The polish: undamped Gauss–Newton steps until one is negligible, or
    // until they stop shrinking once they are down to the rounding of the
    // residuals. Near the optimum a step changes the sum of squares by less
    // than its rounding: the steps are taken whatever the sum does.
    if (!evaluer(pb, x, r))
        return echec(s, IssueSolveur::NonConvergence, "the iterations did not settle");
    std::vector<double> jac;
    bool fini = false;
    double precedent = std::numeric_limits<double>::infinity();
    for (int pas = 0; pas <= PAS_GAUSS_NEWTON_MAX; ++pas) {
        if (!evaluerJacobien(pb, x, jac))
            return echec(s, IssueSolveur::Invalide, "the curve's slope cannot be computed");
        const PasGN gn = pasGaussNewton(jac, r, m, n);
        s.conditionInverse = gn.conditionInverse;
        s.parametres = x;
        s.sommeCarres = sommeDesCarres(r);
        if (!(gn.conditionInverse >= CONDITION_INVERSE_MINIMALE))
            return echec(s, IssueSolveur::JacobienSingulier,
                         "its parameters are not determined at the solver's answer (inverse condition " +
                             texteCondition(gn.conditionInverse) + ")");
        const double taille = normeEchelonnee(gn.delta, gn.normesColonnes);
        const double reference = normeEchelonnee(x, gn.normesColonnes);
        if (taille <= PAS_NEGLIGEABLE * reference
            || (taille >= precedent && taille <= PAS_ARRONDI * reference)) {
            fini = true;
            break;
        }
        if (pas == PAS_GAUSS_NEWTON_MAX) {
            fini = taille <= PAS_ARRONDI * reference;
            break;
        }
        for (int j = 0; j < n; ++j) x[j] += gn.delta[j];
        if (!evaluer(pb, x, r))
            return echec(s, IssueSolveur::NonConvergence, "the solver stopped short of a minimum");
        precedent = taille;
        ++s.pasGaussNewton;
    }
    double somme = s.sommeCarres;
    s.parametres = x;
    s.sommeCarres = somme;
    if (!fini) return echec(s, IssueSolveur::NonConvergence, "the iterations did not settle");
    s.issue = IssueSolveur::Convergence;
    s.raison.clear();
    return s;
}

SolutionMoindresCarres resoudreDepuis(const ProblemeMoindresCarres& pb,
                                      const std::vector<std::vector<double>>& departs)
{
    SolutionMoindresCarres meilleure, premiere;
    bool trouvee = false;
    for (std::size_t k = 0; k < departs.size(); ++k) {
        SolutionMoindresCarres s = resoudreMoindresCarres(pb, departs[k]);
        if (k == 0) premiere = s;
        if (s.converge() && (!trouvee || s.sommeCarres < meilleure.sommeCarres)) {
            meilleure = std::move(s);
            trouvee = true;
        }
    }
    if (trouvee) return meilleure;
    if (departs.empty()) premiere.raison = "no start";
    return premiere;
}
