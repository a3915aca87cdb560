// Small dense linear algebra of the numerical core: square matrices, vectors,
// the integer power used by every polynomial evaluation, and the polynomial
// least-squares fit of the standard curve.
#ifndef MATRICE_H
#define MATRICE_H

// Square matrix of doubles; row i is valeurs[i], each row its own heap array.
// Deep-copying value class; no operation checks dimensions.
class Matrice {
public:
    double** valeurs;
    int taille;

    explicit Matrice(int n);
    Matrice(const Matrice& m);
    ~Matrice();
    Matrice& operator=(const Matrice& m);

    void transposition();
    double determinant();
    void inversion();   // by the adjugate; a singular matrix gives inf or NaN
    void afficher();    // one line per row on standard output
};

Matrice operator*(const Matrice& a, const Matrice& b);
Matrice matriceTranspose(const Matrice& m);
Matrice matriceUnitaire(int n);
Matrice matriceInverse(const Matrice& m);

// Vector of doubles; deep-copying value class. Note the member order.
class Vecteur {
public:
    int taille;
    double* valeurs;

    explicit Vecteur(int n);
    Vecteur(const Vecteur& v);
    ~Vecteur();
    Vecteur& operator=(const Vecteur& v);

    void afficher();    // every element followed by two spaces, then a line end
};

// Both products give a vector of the matrix's size.
Vecteur operator*(const Vecteur& v, const Matrice& m);   // row vector times m
Vecteur operator*(const Matrice& m, const Vecteur& v);   // m times column vector

// Helpers on bare row tables.
void getMineur(double** source, double** mineur, int ligne, int colonne, int n);
double determ(double** source, int n);

// x to the power n (n >= 0) by n successive multiplications; 1.0 for n == 0.
double puissance(double x, int n);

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

#endif
