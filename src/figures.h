// The figures of a standard curve, with no widget: the transformations of
// the concentrations and their inverses, the two least-squares passes, the
// thresholds below which a number is a rounding residue, the evaluation of
// the curve, the range of readings it was fitted over, and what a lab checks
// before it trusts the curve: every standard back-calculated through it, its
// deviation from the nominal concentration against its limit, R² and the
// acceptance rule, with the lines the output area shows for them.
#ifndef FIGURES_H
#define FIGURES_H

#include "logistique.h"
#include "matrice.h"   // Vecteur

#include <optional>
#include <string>
#include <vector>

// ------------------------------------------------------------ transformations

// Kinds of transformation of the concentrations: 0 none, 1 natural
// logarithm, 2 base-10 logarithm, 3 reciprocal.

// A concentration in natural units from its value under transformation kind
// `kind` (0 none, 1 ln, 2 log10, 3 reciprocal whose zero stays zero).
double concentrationNaturelle(int kind, double v);
// The value under kind `kind` of a natural concentration; kind 0 and unknown
// kinds give it back unchanged.
double concentrationTransformee(int kind, double v);
// A concentration that kind `kind` cannot take: 0 or less for a logarithm, 0
// for the reciprocal. Exact comparisons: a NaN blocks nothing.
bool transformationImpossible(int kind, double v);

// ------------------------------------------------------------ the fit

// The polynomial of these coefficients (element k for the power k) at x,
// summed from the constant term upward: the error column, the plot and the
// unknowns all evaluate the curve this way, so they agree to the last bit.
double valeurPolynome(const Vecteur& coefficients, double x);

// The standard curve's two least-squares passes. The read values are fitted as
// a polynomial of degree `degre` of the concentrations; then the concentrations
// are fitted as a polynomial of the fitted readings. Gives the degre + 1
// coefficients of the second pass, lowest power first, each the exact
// least-squares value rounded to a double. When a pass has fewer distinct
// abscissae than degre + 1 its system is singular and every coefficient is NaN.
Vecteur ajusterCourbe(const double* concentrations, const double* lectures,
                      int nbPoints, int degre);

// The same two passes, each squared residual multiplied by its standard's
// weight (`poids` null: all ones, exactly ajusterCourbe). When `reponse` is
// given it receives the first pass: the reading as a polynomial of the
// concentration, lowest power first (NaN where the second pass is).
Vecteur ajusterCourbePonderee(const double* concentrations, const double* lectures,
                              const double* poids, int nbPoints, int degre, Vecteur* reponse);

// The lines of the fit's coefficients: " Fitting degree %d", then "a%d= %g"
// for each, the constant term first; no line feeds.
std::vector<std::string> lignesCoefficients(int degre, const Vecteur& b);

// ------------------------------------------------------------ the curve chosen

enum class TypeCourbe { Polynome, Logistique4, Logistique5 };
enum class Ponderation { Aucune, InverseX, InverseX2, InverseY, InverseY2 };

// What the "Curve" menu and the spinner choose, saved with the standards.
struct ChoixCourbe {
    TypeCourbe type = TypeCourbe::Polynome;
    Ponderation poids = Ponderation::Aucune;
    int degre = 1;      // the polynomial's, kept while a logistic curve is chosen
    bool operator==(const ChoixCourbe& o) const
    {
        return type == o.type && poids == o.poids && degre == o.degre;
    }
    bool operator!=(const ChoixCourbe& o) const { return !(*this == o); }
};

bool estLogistique(TypeCourbe t);
// "Polynomial", "4-parameter logistic (4PL)", "5-parameter logistic (5PL)".
const char* nomCourbe(TypeCourbe t);
// "4PL", "5PL", "polynomial".
const char* nomCourtCourbe(TypeCourbe t);
// "No weights", "Weights 1/x", "Weights 1/x²", "Weights 1/y", "Weights 1/y²".
const char* nomPonderation(Ponderation p);
// "none", "1/x", "1/x²", "1/y", "1/y²".
const char* nomCourtPonderation(Ponderation p);

// A standard's weight from its natural concentration and its reading; none
// when it cannot be formed (x = 0 under 1/x or 1/x², y = 0 under 1/y or
// 1/y², or any weight that is not a positive number). 1 without weights.
std::optional<double> poidsStandard(Ponderation p, double concentrationNaturelle, double lecture);

// ------------------------------------------------------------ rounding residues

// The scale of a set of standards: the largest |concentration| and the
// largest |read value|. Rounding residues are told from real terms against
// it, so that a fit in mol/L or over peak areas in the 1e5 range keeps its
// terms as a fit in ng/mL does.
struct EchelleStandards {
    double concentration;
    double lecture;
};
EchelleStandards echelleStandards(const double* concentrations, const double* lectures,
                                  int nbPoints);

// Sets to exactly 0 every coefficient b_k whose term stays below 1e-8 of the
// largest concentration over the whole range of readings:
// |b_k| * lecture^k < 1e-8 * concentration, strictly. NaN stays.
void annulerCoefficientsResiduels(Vecteur& b, const EchelleStandards& e);

// A standard's error as shown: 0 when below 1e-8 of the largest
// concentration, strictly; otherwise (NaN included) as it is.
double erreurAffichee(double ecart, const EchelleStandards& e);

// ------------------------------------------------------------ extrapolation

// The lowest and highest read value of the standards a curve was fitted
// through. Beyond them the curve is extrapolated: a polynomial may turn
// sharply just past the last standard, so a result read there is not trusted.
struct PlageLectures {
    double basse;
    double haute;
    // Strictly below the lowest or above the highest; a bound itself is
    // inside, and so is a NaN, which lies on neither side.
    bool exclut(double lecture) const { return lecture < basse || lecture > haute; }
};

// The range of nbPoints (at least one) read values.
PlageLectures plageDesLectures(const double* lectures, int nbPoints);

// ------------------------------------------------------------ back-calculated standards

// One complete row of the standards, back-calculated through the fit.
struct StandardRecalcule {
    int ligne;                              // grid row, from 1
    double concentration, lecture;          // x and y as the grid holds them
    double recalcule;                       // x' = the curve at y, in the grid's units
    double naturelle, naturelleRecalculee;  // X and X', natural units
    std::optional<double> deviation;        // (X' - X) / X * 100; none for a blank (X = 0)
    double limite;                          // 15 or 20 (percent), where there is a deviation
    bool horsLimite;                        // |deviation| > limite
    // A logistic curve gives no concentration for its reading: x' is NaN,
    // and a deviation, if any, is NaN and outside.
    bool auDelaDuPlateau = false;
};

struct BilanStandards {
    std::vector<StandardRecalcule> standards;   // in grid order
    double r2;                  // 1 - sum (x - x')^2 / sum (x - mean x)^2, grid units
    int dansLimites;            // N: standards within their limit
    int avecDeviation;          // M: standards that have a deviation
    bool acceptable;            // N >= 6 and N >= 75 % of M
};

// The figures of a fit over the complete rows (parallel vectors).
// The lowest level is the smallest non-zero |X|: every standard at it has the
// ±20 % limit, the others ±15 %; when all standards share one level, that
// level is the lowest and all of them have ±20 %. A deviation equal to its
// limit (to 1e-9 of it, the rounding of decimal concentrations) passes; a
// NaN deviation (a singular fit) is outside. R² is NaN when the
// concentrations do not vary.
BilanStandards bilanStandards(const std::vector<int>& lignes,
                              const std::vector<double>& concentrations,
                              const std::vector<double>& lectures,
                              const Vecteur& fit, int transformation);

// The summary lines the output area shows after the coefficients, without
// their line feeds: "R²= %g", "N of M standards within ±15 % (±20 % at the
// lowest)" and, when not acceptable, the acceptance-rule line.
std::vector<std::string> lignesBilan(const BilanStandards& b);

// What a standard's error cell tells of it: "Back-calculated X' (D % from X)",
// numbers "%g" and D with one decimal and its sign, followed by
// ": outside ±15 %" (or ±20 %) when outside its limit; a blank reads
// "Back-calculated X' (blank)".
std::string texteRecalcul(const StandardRecalcule& s);

// ------------------------------------------------------------ levels of standards

// The rows of one concentration (the same double): replicates of one
// standard, which a lab compares before it trusts the curve.
struct NiveauStandards {
    double concentration;                   // as the grid holds it
    double naturelle;                       // X, natural units
    std::vector<int> lignes;                // grid rows, from 1
    double moyenne, ecartType, cv;          // of the readings; SD over n - 1, CV % of |mean|
    double recalcule;                       // X' of the mean reading, natural units
    std::optional<double> deviation;        // (X' - X) / X * 100; none for a blank (X = 0)
    bool cvHorsLimite;                      // CV over 20 % (a NaN CV too)
    bool auDelaDuPlateau = false;           // a logistic curve gives no X' for the mean reading
};

// The CV % above which a level's replicates disagree.
constexpr double LIMITE_CV = 20.0;

// "replicates CV 23.4 % (over 20 %)", which a flagged level's notes end with.
std::string texteCvNiveau(const NiveauStandards& n);

// ------------------------------------------------------------ the fit as made

// What a fit was made from and what it found, kept whole when it is made:
// the output area, the error column, the plot, the evaluation of unknowns and
// every record show this, and none recomputes a figure from the grid.
struct Ajustement {
    int degre;
    int transformation;
    std::vector<int> lignes;                // the grid rows, from 1: all the complete ones
    std::vector<double> concentrations;     // as the grid held them
    std::vector<double> lectures;
    Vecteur coefficients;                   // polynomial: x' of the reading (second pass)
    std::vector<double> erreurs;            // each standard's error as shown, parallel to lignes
    BilanStandards bilan;
    PlageLectures plage;                    // of the standards fitted
    std::vector<std::string> texte;         // the output area's lines
    TypeCourbe courbe = TypeCourbe::Polynome;
    Ponderation ponderation = Ponderation::Aucune;
    ParametresLogistiques logistique = {};  // a logistic curve's a, b, c, d, g
    Vecteur reponse = Vecteur(0);           // polynomial: the reading of x (first pass)
    std::vector<bool> ajustes = {};         // parallel to lignes: in the fit (its weight formed)
    int exclus = 0;                         // standards left out: their weight cannot be formed
    // False when the standards do not determine the curve: texte says why,
    // and no fit is kept.
    bool determine = true;
    // The levels of two rows or more, by natural concentration.
    std::vector<NiveauStandards> niveaux = {};
};

// The fit of these complete rows (at least degre + 1 of them, parallel
// vectors) under transformation kind `transformation`.
Ajustement ajuster(const std::vector<int>& lignes, const std::vector<double>& concentrations,
                   const std::vector<double>& lectures, int degre, int transformation);

// The fit of the curve chosen. A logistic curve is fitted on the natural
// concentrations: a transformation in force is undone for it, as the
// back-calculation does. Standards whose weight cannot be formed are left
// out of the fit but still back-calculated.
Ajustement ajuster(const std::vector<int>& lignes, const std::vector<double>& concentrations,
                   const std::vector<double>& lectures, const ChoixCourbe& choix,
                   int transformation);

// The concentration of a reading through the fit, in the grid's units (under
// the transformation it was made with); none beyond a logistic curve's plateau.
std::optional<double> concentrationDeLecture(const Ajustement& a, double lecture);
// A reading outside the open interval between a logistic curve's a and d;
// never for a polynomial.
bool lectureAuDelaDuPlateau(const Ajustement& a, double lecture);
// "Beyond the plateau: the curve's readings lie strictly between a= %g and d= %g".
std::string texteAuDelaDuPlateau(const Ajustement& a);
// The curve's formula as the records give it.
std::string formuleCourbe(const Ajustement& a);
// The R² and summary lines of this fit: as lignesBilan, the R² line saying
// it is over the readings for a logistic curve, and the weights used.
std::vector<std::string> lignesBilan(const Ajustement& a);

// The back-calculated figures of one grid row of the fit; null when it was not fitted.
const StandardRecalcule* figuresDeLigne(const Ajustement& a, int ligne);
// The level of two rows or more this grid row belongs to; null when none.
const NiveauStandards* niveauDeLigne(const Ajustement& a, int ligne);
// How many levels are within LIMITE_CV.
int niveauxDansCv(const Ajustement& a);

#endif
