/*
 * Does arithmetic on small square matrices and vectors of doubles, each object owning its heap
 * storage. Matrix tables are allocated and released by one pair of helpers, which must be given
 * the same row count both times. Determinant and inverse share two functions: one cuts a minor out
 * of a table, the other expands along the first row by calling itself on such minors. The products
 * and the transpose and inverse functions leave their operands unchanged and return new objects.
 */
#include "matrice.h"

#include <iostream>

namespace {

double** allouerLignes(int n)
{
    double** lignes = new double*[n];
    // The trailing () zeroes the row: the products add into a fresh matrix and matriceUnitaire
    // writes only its diagonal.
    for (int i = 0; i < n; ++i) lignes[i] = new double[n]();
    return lignes;
}

void libererLignes(double** lignes, int n)
{
    if (!lignes) return;
    for (int i = 0; i < n; ++i) delete[] lignes[i];
    delete[] lignes;
}

} // namespace

// ---------------------------------------------------------------- Matrice

Matrice::Matrice(int n) : valeurs(allouerLignes(n)), taille(n) {}

// valeurs is declared before taille and so initialised first; its allocation must read m.taille,
// as taille has no value yet.
Matrice::Matrice(const Matrice& m) : valeurs(allouerLignes(m.taille)), taille(m.taille)
{
    for (int i = 0; i < taille; ++i)
        for (int j = 0; j < taille; ++j) valeurs[i][j] = m.valeurs[i][j];
}

Matrice::~Matrice()
{
    libererLignes(valeurs, taille);
}

Matrice& Matrice::operator=(const Matrice& m)
{
    // Without this test, assigning a matrix to itself would release the rows it is about to copy.
    if (this == &m) return *this;
    libererLignes(valeurs, taille);
    // If the allocation below throws, the destructor then finds null and does not release the old
    // rows twice.
    valeurs = nullptr;
    taille = m.taille;
    valeurs = allouerLignes(taille);
    for (int i = 0; i < taille; ++i)
        for (int j = 0; j < taille; ++j) valeurs[i][j] = m.valeurs[i][j];
    return *this;
}

void Matrice::transposition()
{
    // Filled apart, because writing in place would overwrite elements still to be read.
    Matrice temp(taille);
    for (int i = 0; i < taille; ++i)
        for (int j = 0; j < taille; ++j) temp.valeurs[j][i] = valeurs[i][j];
    for (int i = 0; i < taille; ++i)
        for (int j = 0; j < taille; ++j) valeurs[i][j] = temp.valeurs[i][j];
}

double Matrice::determinant()
{
    return determ(valeurs, taille);
}

// A singular matrix is inverted all the same: 1/0 gives infinities (or NaN where
// the minor vanishes too), which is how the caller sees it.
void Matrice::inversion()
{
    const int n = taille;
    const double r = 1.0 / determinant();
    double** mineur = allouerLignes(n - 1);
    double** resultat = allouerLignes(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            getMineur(valeurs, mineur, i, j, n);
            // The swapped indices transpose the cofactors. For rows (4, 7) and (2, 6) the
            // determinant is 10; i = 0, j = 1 leaves the minor 2, so element [1][0] becomes 0.2,
            // then -0.2 as i + j is odd.
            resultat[j][i] = determ(mineur, n - 1) * r;
            if ((i + j) % 2 != 0) resultat[j][i] = -resultat[j][i];
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) valeurs[i][j] = resultat[i][j];
    libererLignes(mineur, n - 1);
    libererLignes(resultat, n);
}

void Matrice::afficher()
{
    for (int i = 0; i < taille; ++i) {
        std::cout << i << "  ";
        for (int j = 0; j < taille; ++j) std::cout << valeurs[i][j] << " ";
        std::cout << std::endl;
    }
}

Matrice operator*(const Matrice& a, const Matrice& b)
{
    const int n = a.taille;
    // The size comes from a alone, so b must have the same.
    Matrice resultat(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                resultat.valeurs[i][j] = resultat.valeurs[i][j] + a.valeurs[i][k] * b.valeurs[k][j];
    return resultat;
}

Matrice matriceTranspose(const Matrice& m)
{
    Matrice copie(m);
    copie.transposition();
    return copie;
}

Matrice matriceUnitaire(int n)
{
    Matrice unite(n);
    for (int i = 0; i < n; ++i) unite.valeurs[i][i] = 1.0;
    return unite;
}

Matrice matriceInverse(const Matrice& m)
{
    Matrice copie(m);
    copie.inversion();
    return copie;
}

// ---------------------------------------------------------------- Vecteur

Vecteur::Vecteur(int n) : taille(n), valeurs(new double[n]()) {}

Vecteur::Vecteur(const Vecteur& v) : taille(v.taille), valeurs(new double[v.taille])
{
    for (int k = 0; k < taille; ++k) valeurs[k] = v.valeurs[k];
}

Vecteur::~Vecteur()
{
    delete[] valeurs;
}

Vecteur& Vecteur::operator=(const Vecteur& v)
{
    if (this == &v) return *this;
    delete[] valeurs;
    // Null keeps the destructor from deleting the old array again if the next allocation throws.
    valeurs = nullptr;
    taille = v.taille;
    valeurs = new double[taille];
    for (int k = 0; k < taille; ++k) valeurs[k] = v.valeurs[k];
    return *this;
}

void Vecteur::afficher()
{
    for (int k = 0; k < taille; ++k) std::cout << valeurs[k] << "  ";
    std::cout << std::endl;
}

Vecteur operator*(const Vecteur& v, const Matrice& m)
{
    const int n = m.taille;
    Vecteur resultat(n);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            resultat.valeurs[k] = resultat.valeurs[k] + v.valeurs[j] * m.valeurs[j][k];
    return resultat;
}

Vecteur operator*(const Matrice& m, const Vecteur& v)
{
    const int n = m.taille;
    Vecteur resultat(n);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            resultat.valeurs[k] = resultat.valeurs[k] + m.valeurs[k][j] * v.valeurs[j];
    return resultat;
}

// ---------------------------------------------------------------- helpers

void getMineur(double** source, double** mineur, int ligne, int colonne, int n)
{
    int l = 0;
    for (int r = 0; r < n; ++r) {
        if (r == ligne) continue;
        int c2 = 0;
        for (int c = 0; c < n; ++c) {
            if (c == colonne) continue;
            // l and c2 advance only past kept rows and columns, closing the gap: with ligne 1,
            // source row 2 lands in row 1.
            mineur[l][c2] = source[r][c];
            ++c2;
        }
        ++l;
    }
}

// Cofactor expansion along the first row; fine for the fit's sizes (up to 6).
double determ(double** source, int n)
{
    if (n < 1) return 1.0;   // empty minor of a 1 x 1 matrix: its adjugate is [1]
    if (n == 1) return source[0][0];
    // One minor per recursion level, refilled for each column; the calls grow as n!, 720 single
    // elements for n = 6.
    double** mineur = allouerLignes(n - 1);
    double somme = 0.0;
    for (int i = 0; i < n; ++i) {
        getMineur(source, mineur, 0, i, n);
        const double signe = (i % 2 != 0) ? -1.0 : 1.0;
        somme += (signe * source[0][i]) * determ(mineur, n - 1);
    }
    libererLignes(mineur, n - 1);
    return somme;
}

// Repeated multiplication rather than pow(): the plot, the unknowns and the
// error column all evaluate the curve this way and must agree to the last bit.
double puissance(double x, int n)
{
    // Holds for x = 0 too, so a polynomial's constant term survives there.
    if (n == 0) return 1.0;
    if (n == 1) return x;
    double p = 1.0;
    for (int i = 1; i <= n; ++i) p = p * x;
    return p;
}
