// The logistic curves, their exact inverse and their fit.
#include "logistique.h"

#include "solveur.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr double INFINI = std::numeric_limits<double>::infinity();

// (x/c)^b, with the limits at x = 0.
double puissanceReduite(double x, double c, double b)
{
    if (x == 0.0) return b > 0 ? 0.0 : (b < 0 ? INFINI : 1.0);
    return std::pow(x / c, b);
}

// 1 / (1 + t)^g, exactly 1 / (1 + t) for 4PL.
double facteur(double t, double g)
{
    if (g == 1.0) return 1.0 / (1.0 + t);
    return std::exp(-g * std::log1p(t));
}

// (1 + u)^(1/g) − 1 for u > 0, in extended precision: the exponents 1/g and
// 1/b rounded to a double would cost |ln t| units of the last place, over 30
// for a reading near a plateau. Through expm1(log1p(u)/g) while the exponent
// z = log1p(u)/g stays below 1; beyond, the rounding of the logarithm would
// grow with z, and u^(1/g)·(1 + 1/u)^(1/g) − 1 keeps every digit, the
// subtraction then taking at most one.
long double puissanceInverse(double u, double g)
{
    if (g == 1.0) return u;
    const long double v = u, h = 1.0L / g;
    const long double z = std::log1p(v) * h;
    if (z <= 1.0L) return std::expm1(z);
    return std::pow(v, h) * std::exp(std::log1p(1.0L / v) * h) - 1.0L;
}

} // namespace

double valeurLogistique(const ParametresLogistiques& p, double x)
{
    return p.d + (p.a - p.d) * facteur(puissanceReduite(x, p.c, p.b), p.g);
}

bool auDelaDuPlateau(const ParametresLogistiques& p, double lecture)
{
    return !(lecture > std::min(p.a, p.d) && lecture < std::max(p.a, p.d));
}

std::optional<double> concentrationLogistique(const ParametresLogistiques& p, double lecture)
{
    if (auDelaDuPlateau(p, lecture)) return std::nullopt;
    // Near a, a − y is exact (the two are close) and so is u to the last
    // digits; near d, y − d likewise. (1 + u)^(1/g) − 1 through log1p and
    // expm1 keeps them when u is small.
    const double u = (p.a - lecture) / (lecture - p.d);
    return static_cast<double>(p.c * std::pow(puissanceInverse(u, p.g), 1.0L / p.b));
}

// ------------------------------------------------------------ the fit

namespace {

// The solver's parameters: a, d, ln c, b, and ln g for 5PL.
struct Point {
    double f;
    double gradient[5];
};

// What one point costs: t = (x/c)^b from ln x computed once, and for 5PL
// ln(1 + t) and (1 + t)^-g, g = exp(p[4]) computed once per evaluation.
struct Noyau {
    double t, q, ls;
};

Noyau noyau(double lnx, bool nul, const double* p, bool cinq, double g)
{
    const double b = p[3];
    Noyau k{};
    k.t = nul ? (b > 0 ? 0.0 : (b < 0 ? INFINI : 1.0)) : std::exp(b * (lnx - p[2]));
    if (!cinq) {
        k.q = 1.0 / (1.0 + k.t);
    } else {
        k.ls = std::log1p(k.t);
        k.q = std::exp(-g * k.ls);
    }
    return k;
}

Point deriver(const Noyau& k, double lnx, bool nul, const double* p, bool cinq, double g)
{
    const double a = p[0], d = p[1], b = p[3];
    const double L = nul ? -INFINI : lnx - p[2];
    // t / (1 + t), 1 at infinity.
    const double rapport = k.t <= 1.0 ? k.t / (1.0 + k.t) : 1.0 / (1.0 + 1.0 / k.t);
    Point r{};
    r.f = d + (a - d) * k.q;
    r.gradient[0] = k.q;
    r.gradient[1] = cinq ? -std::expm1(-g * k.ls) : rapport;    // 1 - q, every digit
    // Where the curve sits on a plateau it does not depend on c, b or g;
    // written so that 0 · ∞ does not arise there.
    const double commun = (k.q == 0.0 || rapport == 0.0) ? 0.0 : (a - d) * g * k.q * rapport;
    r.gradient[2] = commun * b;
    r.gradient[3] = commun == 0.0 ? 0.0 : -commun * L;
    if (cinq) r.gradient[4] = k.q == 0.0 ? 0.0 : -(a - d) * k.ls * k.q * g;
    return r;
}

struct Niveau {
    double x, moyenne;
};

// The concentration levels, lowest first, with their mean reading.
std::vector<Niveau> niveaux(const std::vector<double>& x, const std::vector<double>& y)
{
    std::map<double, std::pair<double, int>> parNiveau;
    for (std::size_t i = 0; i < x.size(); ++i) {
        auto& n = parNiveau[x[i]];
        n.first += y[i];
        ++n.second;
    }
    std::vector<Niveau> v;
    for (const auto& [niveau, somme] : parNiveau) v.push_back({niveau, somme.first / somme.second});
    return v;
}

// Slope and intercept of ln((a − y)/(y − d)) against ln x over the points
// where both are defined; false with fewer than two distinct x.
bool droiteLogit(const std::vector<double>& x, const std::vector<double>& y, double a, double d,
                 double& pente, double& origine)
{
    std::vector<double> lx, lu;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(x[i] > 0)) continue;
        const double u = (a - y[i]) / (y[i] - d);
        if (!(u > 0) || !std::isfinite(u)) continue;
        lx.push_back(std::log(x[i]));
        lu.push_back(std::log(u));
    }
    if (lx.size() < 2) return false;
    double mx = 0, mu = 0;
    for (std::size_t i = 0; i < lx.size(); ++i) {
        mx += lx[i];
        mu += lu[i];
    }
    mx /= lx.size();
    mu /= lx.size();
    double sxx = 0, sxu = 0;
    for (std::size_t i = 0; i < lx.size(); ++i) {
        sxx += (lx[i] - mx) * (lx[i] - mx);
        sxu += (lx[i] - mx) * (lu[i] - mu);
    }
    if (!(sxx > 0)) return false;
    pente = sxu / sxx;
    origine = mu - pente * mx;
    return std::isfinite(pente) && std::isfinite(origine);
}

// The points of a fit, and the last residual evaluation's kernels: lmder asks
// for the Jacobian right after the residuals at the same parameters.
struct Donnees {
    std::vector<double> lnx, y, racinesPoids;
    std::vector<char> nul;
    bool cinq;
    std::vector<double> dernierP;
    std::vector<Noyau> noyaux;
};

ProblemeMoindresCarres probleme(Donnees& dn)
{
    ProblemeMoindresCarres pb;
    pb.nbParametres = dn.cinq ? 5 : 4;
    pb.nbResidus = static_cast<int>(dn.y.size());
    const int m = pb.nbResidus, n = pb.nbParametres;
    pb.residus = [&dn, m, n](const double* p, double* r) {
        dn.dernierP.assign(p, p + n);
        dn.noyaux.resize(m);
        const double a = p[0], d = p[1];
        const double g = dn.cinq ? std::exp(p[4]) : 1.0;
        for (int i = 0; i < m; ++i) {
            dn.noyaux[i] = noyau(dn.lnx[i], dn.nul[i], p, dn.cinq, g);
            r[i] = dn.racinesPoids[i] * (dn.y[i] - (d + (a - d) * dn.noyaux[i].q));
        }
        return true;
    };
    pb.jacobien = [&dn, m, n](const double* p, double* jac) {
        const bool memes = static_cast<int>(dn.dernierP.size()) == n
                           && std::equal(p, p + n, dn.dernierP.begin());
        const double g = dn.cinq ? std::exp(p[4]) : 1.0;
        for (int i = 0; i < m; ++i) {
            const Noyau k = memes ? dn.noyaux[i] : noyau(dn.lnx[i], dn.nul[i], p, dn.cinq, g);
            const Point pt = deriver(k, dn.lnx[i], dn.nul[i], p, dn.cinq, g);
            for (int j = 0; j < n; ++j) jac[j * m + i] = -dn.racinesPoids[i] * pt.gradient[j];
        }
        return true;
    };
    return pb;
}

ParametresLogistiques versParametres(const std::vector<double>& p, bool cinq)
{
    ParametresLogistiques r;
    r.a = p[0];
    r.d = p[1];
    r.c = std::exp(p[2]);
    r.b = p[3];
    r.g = cinq ? std::exp(p[4]) : 1.0;
    return r;
}

AjustementLogistique refus(std::string raison)
{
    AjustementLogistique r;
    r.raison = std::move(raison);
    return r;
}

} // namespace

AjustementLogistique ajusterLogistique(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<double>& w, bool cinq)
{
    const int nbParametres = cinq ? 5 : 4;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return refus("a standard is not a number");
        if (x[i] < 0) return refus("a concentration is below zero");
    }
    const std::vector<Niveau> n = niveaux(x, y);
    if (static_cast<int>(n.size()) < nbParametres)
        return refus(std::to_string(n.size()) + " concentration levels, fewer than its " +
                     std::to_string(nbParametres) + " parameters");
    const double a0 = n.front().moyenne, d0 = n.back().moyenne;
    if (a0 == d0) return refus("the readings at the lowest and highest levels are the same");

    // c from the level (above zero) whose mean reading is nearest the mid reading.
    const double milieu = (a0 + d0) / 2;
    double c0 = std::numeric_limits<double>::quiet_NaN(), ecart = INFINI;
    for (const Niveau& v : n)
        if (v.x > 0 && std::fabs(v.moyenne - milieu) < ecart) {
            ecart = std::fabs(v.moyenne - milieu);
            c0 = v.x;
        }
    double b0 = 1.0, origine = 0.0;
    if (!droiteLogit(x, y, a0, d0, b0, origine) || !(b0 != 0)) b0 = 1.0;

    // Plateaus set a little beyond the extreme levels keep every standard in
    // the straight line: a second start.
    const double marge = 0.05 * (d0 - a0);
    double b1 = b0, origine1 = std::log(c0) * -b0;
    if (!droiteLogit(x, y, a0 - marge, d0 + marge, b1, origine1) || !(b1 != 0)) {
        b1 = b0;
        origine1 = -b0 * std::log(c0);
    }
    std::vector<std::vector<double>> departs4 = {
        {a0, d0, std::log(c0), b0},
        {a0 - marge, d0 + marge, -origine1 / b1, b1},
        {a0, d0, std::log(c0), 2 * b0},
    };

    Donnees dn;
    dn.y = y;
    dn.racinesPoids.assign(x.size(), 1.0);
    for (std::size_t i = 0; i < w.size() && i < x.size(); ++i) dn.racinesPoids[i] = std::sqrt(w[i]);
    for (double v : x) {
        dn.nul.push_back(v == 0.0);
        dn.lnx.push_back(v == 0.0 ? 0.0 : std::log(v));
    }
    dn.cinq = false;

    AjustementLogistique r;
    const SolutionMoindresCarres s4 = resoudreDepuis(probleme(dn), departs4);
    r.departs = static_cast<int>(departs4.size());
    SolutionMoindresCarres s = s4;
    if (cinq) {
        std::vector<std::vector<double>> departs5;
        if (s4.converge()) {
            const std::vector<double>& q = s4.parametres;
            for (double g : {1.0, 0.5}) departs5.push_back({q[0], q[1], q[2], q[3], std::log(g)});
        }
        const std::vector<double>& d = departs4.front();
        departs5.push_back({d[0], d[1], d[2], d[3], 0.0});
        dn.cinq = true;
        dn.dernierP.clear();
        s = resoudreDepuis(probleme(dn), departs5);
        r.departs += static_cast<int>(departs5.size());
    }
    if (!s.converge()) return refus(s.raison);
    r.determine = true;
    r.p = versParametres(s.parametres, cinq);
    r.sommeCarres = s.sommeCarres;
    if (!cinq && r.p.b < 0) {
        // The same curve: d + (a − d)/(1 + t) = a + (d − a)/(1 + 1/t).
        std::swap(r.p.a, r.p.d);
        r.p.b = -r.p.b;
    }
    return r;
}
