/*
 * Checks the square matrix type, its vector companion and their free functions against small cases
 * worked out by hand. Test inputs are mostly built from nested lists by the helpers below, and
 * results are copied into standard vectors, so that one comparison covers both size and values.
 * Comparison is exact where the arithmetic on small integers is exact, and takes a tolerance where
 * an inverse brings in rounding. Operations that exist both in place and as a copy are run both
 * ways, with a check that the copying form leaves its argument alone.
 */
#include "matrice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The number of rows alone sets the size, so no row may hold more values than there are rows: j is
// not checked against the size. A shorter row leaves its last entries at the zero the constructor
// put there.
Matrice faireMatrice(std::initializer_list<std::initializer_list<double>> lignes)
{
    Matrice m(static_cast<int>(lignes.size()));
    int i = 0;
    for (const auto& ligne : lignes) {
        int j = 0;
        for (double v : ligne) m.valeurs[i][j++] = v;
        ++i;
    }
    return m;
}

Vecteur faireVecteur(std::initializer_list<double> valeurs)
{
    Vecteur v(static_cast<int>(valeurs.size()));
    int k = 0;
    for (double x : valeurs) v.valeurs[k++] = x;
    return v;
}

// The copy is detached from m, so it can be compared after m changes. Vector equality also
// compares lengths, so a result of the wrong size fails rather than being partly read.
std::vector<std::vector<double>> contenu(const Matrice& m)
{
    std::vector<std::vector<double>> c(m.taille);
    for (int i = 0; i < m.taille; ++i) c[i].assign(m.valeurs[i], m.valeurs[i] + m.taille);
    return c;
}

std::vector<double> contenu(const Vecteur& v)
{
    return std::vector<double>(v.valeurs, v.valeurs + v.taille);
}

// The size is asserted first because the loops index attendu by m.taille. A failed ASSERT leaves
// only this helper; the calling test carries on.
void attendreProche(const Matrice& m, const std::vector<std::vector<double>>& attendu, double tolerance)
{
    ASSERT_EQ(m.taille, static_cast<int>(attendu.size()));
    for (int i = 0; i < m.taille; ++i)
        for (int j = 0; j < m.taille; ++j)
            EXPECT_NEAR(m.valeurs[i][j], attendu[i][j], tolerance) << "element (" << i << ", " << j << ")";
}

} // namespace

TEST(Construction, ZeroFilledOfTheGivenSize)
{
    Matrice m(3);
    EXPECT_EQ(contenu(m), std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0)));
    Vecteur v(4);
    EXPECT_EQ(contenu(v), std::vector<double>(4, 0.0));
}

TEST(Determinant, CofactorExpansion)
{
    struct Cas {
        Matrice m;
        double attendu;
    };
    // By hand, the third is 6(-14 - 40) - 1(28 - 10) + 1(32 + 4) = -306. The fourth has dependent
    // rows, hence 0, and the last is lower triangular, so its determinant is the diagonal product
    // 2·3·4·5 = 120.
    Cas cas[] = {
        {faireMatrice({{5.0}}), 5.0},
        {faireMatrice({{1, 2}, {3, 4}}), -2.0},
        {faireMatrice({{6, 1, 1}, {4, -2, 5}, {2, 8, 7}}), -306.0},
        {faireMatrice({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 0.0},
        {faireMatrice({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, 1, 1, 5}}), 120.0},
    };
    for (Cas& c : cas) {
        EXPECT_DOUBLE_EQ(c.m.determinant(), c.attendu) << "size " << c.m.taille;
        EXPECT_DOUBLE_EQ(determ(c.m.valeurs, c.m.taille), c.attendu) << "size " << c.m.taille;
    }
}

TEST(Mineur, DropsOneRowAndOneColumnKeepingOrder)
{
    Matrice m = faireMatrice({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    Matrice mineur(2);
    // The row to drop comes before the column: without row 1 and column 0, 2 3 and 8 9 remain.
    // Swapping the two indices would give 4 6 and 7 9 instead.
    getMineur(m.valeurs, mineur.valeurs, 1, 0, 3);
    EXPECT_EQ(contenu(mineur), (std::vector<std::vector<double>>{{2, 3}, {8, 9}}));
    // The same destination is used again, so every entry of the earlier minor has to be
    // overwritten.
    getMineur(m.valeurs, mineur.valeurs, 2, 2, 3);
    EXPECT_EQ(contenu(mineur), (std::vector<std::vector<double>>{{1, 2}, {4, 5}}));
}

TEST(Inversion, TwoByTwoInPlaceAndByCopy)
{
    // The determinant is 4·6 - 7·2 = 10, so the inverse is {6, -7, -2, 4} / 10. Those tenths have
    // no exact binary form, hence the small tolerance.
    Matrice m = faireMatrice({{4, 7}, {2, 6}});
    Matrice inverse = matriceInverse(m);
    attendreProche(inverse, {{0.6, -0.7}, {-0.2, 0.4}}, 1e-15);
    EXPECT_EQ(contenu(m), (std::vector<std::vector<double>>{{4, 7}, {2, 6}})) << "argument changed";

    m.inversion();
    attendreProche(m, {{0.6, -0.7}, {-0.2, 0.4}}, 1e-15);
}

TEST(Inversion, ProductWithOriginalIsIdentity)
{
    // Non-symmetric, so a missing transposition of the cofactors shows.
    const Matrice matrices[] = {
        faireMatrice({{6, 1, 1}, {4, -2, 5}, {2, 8, 7}}),
        faireMatrice({{2, -1, 0, 3}, {1, 4, 2, 0}, {0, 1, 5, -2}, {3, 0, 1, 1}}),
        faireMatrice({{1, 2, 0, 0, 1}, {0, 3, 1, 0, 0}, {2, 0, 4, 1, 0}, {0, 1, 0, 5, 2}, {1, 0, 0, 1, 6}}),
    };
    // Both orders are multiplied out, so the inverse is checked from the left and from the right.
    for (const Matrice& m : matrices) {
        const Matrice inverse = matriceInverse(m);
        const Matrice unite = matriceUnitaire(m.taille);
        attendreProche(m * inverse, contenu(unite), 1e-13);
        attendreProche(inverse * m, contenu(unite), 1e-13);
    }
}

TEST(Inversion, SingularGivesNonFiniteEntriesWithoutError)
{
    // The second row is twice the first, so the determinant is exactly 4 - 4 = 0. The cofactors 4,
    // -2, -2 and 1 divided by it give infinities; callers must test the determinant or the
    // entries, as no error is raised.
    Matrice m = faireMatrice({{1, 2}, {2, 4}});
    EXPECT_EQ(m.determinant(), 0.0);
    m.inversion();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_FALSE(std::isfinite(m.valeurs[i][j])) << i << ", " << j;
}

TEST(Produit, MatrixTimesMatrix)
{
    const Matrice a = faireMatrice({{1, 2}, {3, 4}});
    const Matrice b = faireMatrice({{5, 6}, {7, 8}});
    EXPECT_EQ(contenu(a * b), (std::vector<std::vector<double>>{{19, 22}, {43, 50}}));

    const Matrice m = faireMatrice({{6, 1, 1}, {4, -2, 5}, {2, 8, 7}});
    EXPECT_EQ(contenu(matriceUnitaire(3) * m), contenu(m));
    EXPECT_EQ(contenu(m * matriceUnitaire(3)), contenu(m));
}

TEST(Produit, MatrixAndVectorHaveTheMatrixSize)
{
    const Matrice m = faireMatrice({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    const Vecteur v = faireVecteur({1, 0, -1, 100, 100});   // longer than the matrix

    // Only the first three entries count, and the result has three: the first is 1·1 + 2·0 +
    // 3·(-1) = -2. Either 100 would show up in the sums if it were read.
    const Vecteur colonne = m * v;
    EXPECT_EQ(contenu(colonne), (std::vector<double>{-2, -2, -2}));

    const Vecteur ligne = v * m;
    EXPECT_EQ(contenu(ligne), (std::vector<double>{-6, -6, -6}));

    // Unequal entries tell the two products apart: the first row gives 1 + 4 + 9 = 14, the first
    // column 1 + 8 + 21 = 30.
    const Vecteur w = faireVecteur({1, 2, 3});
    EXPECT_EQ(contenu(m * w), (std::vector<double>{14, 32, 50}));
    EXPECT_EQ(contenu(w * m), (std::vector<double>{30, 36, 42}));
}

TEST(Transposition, InPlaceCopyAndTwice)
{
    const std::vector<std::vector<double>> origine = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    Matrice m = faireMatrice({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});

    const Matrice t = matriceTranspose(m);
    EXPECT_EQ(contenu(t), (std::vector<std::vector<double>>{{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}));
    EXPECT_EQ(contenu(m), origine) << "argument changed";

    // Compared after one call as well as two, since a transposition that did nothing would still
    // pass the second check.
    m.transposition();
    EXPECT_EQ(contenu(m), contenu(t));
    m.transposition();
    EXPECT_EQ(contenu(m), origine);
}

TEST(Puissance, RepeatedMultiplication)
{
    struct Cas {
        double x;
        int n;
        double attendu;
    };
    // An exponent of 0 gives 1 for any base here, 0 included. The expected values can be compared
    // exactly because these products need no rounding.
    const Cas cas[] = {
        {0.0, 0, 1.0}, {5.5, 0, 1.0}, {-3.0, 0, 1.0}, {0.7, 1, 0.7}, {-2.5, 1, -2.5},
        {2.0, 3, 8.0}, {-1.5, 2, 2.25}, {-2.0, 5, -32.0}, {0.0, 4, 0.0}, {10.0, 10, 1e10},
    };
    for (const Cas& c : cas) EXPECT_EQ(puissance(c.x, c.n), c.attendu) << c.x << "^" << c.n;
}

TEST(Copie, MatrixIsDeep)
{
    Matrice m = faireMatrice({{1, 2}, {3, 4}});
    Matrice copie(m);
    // Starts at another size, so the assignment has to change the dimension as well as the values.
    Matrice affectee(5);
    affectee = m;
    // Written through the source after both copies were made; storage shared with either would
    // show the 99.
    m.valeurs[0][1] = 99;
    EXPECT_EQ(contenu(copie), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(contenu(affectee), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
}

TEST(Copie, VectorIsDeep)
{
    Vecteur v = faireVecteur({1, 2, 3});
    Vecteur copie(v);
    Vecteur affecte(1);
    affecte = v;
    v.valeurs[2] = 99;
    EXPECT_EQ(contenu(copie), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(contenu(affecte), (std::vector<double>{1, 2, 3}));
}

TEST(Affectation, SelfAssignmentLeavesUnchanged)
{
    Matrice m = faireMatrice({{1, 2}, {3, 4}});
    // Assigning through a reference makes source and target the same object. An assignment that
    // released or cleared its target before copying would lose the values.
    Matrice& mm = m;
    m = mm;
    EXPECT_EQ(contenu(m), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));

    Vecteur v = faireVecteur({1.5, -2});
    Vecteur& vv = v;
    v = vv;
    EXPECT_EQ(contenu(v), (std::vector<double>{1.5, -2}));
}

TEST(Affectation, TargetTakesTheSourceSize)
{
    // Growing and shrinking are both covered, for vectors (2 to 4, 4 to 1) and for a matrix (2 to
    // 4 to 1).
    Vecteur petit = faireVecteur({7, 8});
    petit = faireVecteur({1, 2, 3, 4});
    EXPECT_EQ(contenu(petit), (std::vector<double>{1, 2, 3, 4}));

    Vecteur grand = faireVecteur({1, 2, 3, 4});
    grand = faireVecteur({9});
    EXPECT_EQ(contenu(grand), (std::vector<double>{9}));

    Matrice m(2);
    m = faireMatrice({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    EXPECT_EQ(m.taille, 4);
    EXPECT_EQ(m.valeurs[3][3], 16);
    m = faireMatrice({{1}});
    EXPECT_EQ(contenu(m), (std::vector<std::vector<double>>{{1}}));
}

TEST(Afficher, WritesTheExactText)
{
    // Spacing is part of the expected text: two spaces follow each vector value, the last
    // included, while a matrix line starts with its row index from 0 and two spaces, then puts one
    // space after each value.
    Vecteur v = faireVecteur({1.5, 2});
    testing::internal::CaptureStdout();
    v.afficher();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1.5  2  \n");

    Matrice m = faireMatrice({{1, 2}, {3, 4}});
    testing::internal::CaptureStdout();
    m.afficher();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0  1 2 \n1  3 4 \n");

    // Default stream form: six significant digits, exponent when needed.
    Vecteur w = faireVecteur({1.0 / 3.0, -1234567.0, 2.5e-7});
    testing::internal::CaptureStdout();
    w.afficher();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0.333333  -1.23457e+06  2.5e-07  \n");
}
