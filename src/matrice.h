// Small dense linear algebra of the numerical core: square matrices, vectors
// and the integer power used by every polynomial evaluation. The fit itself
// is in figures.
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

#endif
