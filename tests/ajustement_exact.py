#!/usr/bin/env python3
"""Recomputes in exact rational arithmetic every fit that ajustement_sortie prints.

Usage: ajustement_exact.py [emulator...] <path of ajustement_sortie>
(the Windows build runs it as: ajustement_exact.py wine ajustement_sortie.exe)

For each case the two least-squares passes are solved exactly (normal equations,
Gaussian elimination on Fractions), the coefficients and the errors get the
window's rule for rounding residues (against the largest |concentration| C and
the largest |read value| Y: b_k is 0 when |b_k| Y^k < 1e-8 C, an error is 0 when
below 1e-8 C), and their "%g" text must be the one the program printed.
"""
import subprocess
import sys
from decimal import Decimal
from fractions import Fraction

SEUIL = Fraction(1, 10**8)


def resoudre(matrice, second):
    """Solves matrice * s = second exactly; None when the matrix is singular."""
    n = len(matrice)
    a = [list(ligne) + [second[i]] for i, ligne in enumerate(matrice)]
    for k in range(n):
        pivot = next((i for i in range(k, n) if a[i][k] != 0), None)
        if pivot is None:
            return None
        a[k], a[pivot] = a[pivot], a[k]
        for i in range(k + 1, n):
            if a[i][k] != 0:
                f = a[i][k] / a[k][k]
                for j in range(k, n + 1):
                    a[i][j] -= f * a[k][j]
    s = [Fraction(0)] * n
    for k in range(n - 1, -1, -1):
        t = a[k][n] - sum(a[k][j] * s[j] for j in range(k + 1, n))
        s[k] = t / a[k][k]
    return s


def moindres_carres(abscisses, cibles, n):
    """Exact least-squares polynomial of degree n - 1; None when singular."""
    if len(set(abscisses)) < n:
        return None
    # Shared denominators keep the Fractions small: work on integer abscissae
    # u = x * q and rescale the coefficients afterwards.
    q = 1
    for x in abscisses:
        q = q * x.denominator // _pgcd(q, x.denominator)
    u = [x.numerator * (q // x.denominator) for x in abscisses]
    puissances = [[1] * (2 * n - 1) for _ in u]
    for p, v in zip(puissances, u):
        for k in range(1, 2 * n - 1):
            p[k] = p[k - 1] * v
    sommes = [sum(p[k] for p in puissances) for k in range(2 * n - 1)]
    normale = [[Fraction(sommes[i + j]) for j in range(n)] for i in range(n)]
    second = [sum((p[i] * c for p, c in zip(puissances, cibles)), Fraction(0)) for i in range(n)]
    s = resoudre(normale, second)
    if s is None:
        return None
    return [c * Fraction(q) ** k for k, c in enumerate(s)]


def _pgcd(a, b):
    while b:
        a, b = b, a % b
    return a


def evaluer(coef, x):
    total = Fraction(0)
    for c in reversed(coef):
        total = total * x + c
    return total


def format_g(valeur):
    """The text C's printf("%g") gives for this exact value (6 significant digits)."""
    if valeur is None:
        return "nan"
    if valeur == 0:
        return "0"
    signe = "-" if valeur < 0 else ""
    v = abs(valeur)
    e = (v.numerator.bit_length() - v.denominator.bit_length()) * 30103 // 100000
    while v >= Fraction(10) ** (e + 1):
        e += 1
    while v < Fraction(10) ** e:
        e -= 1
    chiffres = round(v * Fraction(10) ** (5 - e))   # exact, ties to even
    if chiffres == 10**6:
        chiffres, e = 10**5, e + 1
    if -4 <= e < 6:
        texte = format(Decimal(chiffres).scaleb(e - 5), "f")
        if "." in texte:
            texte = texte.rstrip("0").rstrip(".")
        return signe + texte
    texte = str(chiffres)
    mantisse = (texte[0] + "." + texte[1:]).rstrip("0").rstrip(".")
    return "%s%se%s%02d" % (signe, mantisse, "-" if e < 0 else "+", abs(e))


def attendu(degre, xs, ys):
    n = degre + 1
    a = moindres_carres(xs, ys, n)
    b = None
    if a is not None:
        ajustees = [evaluer(a, x) for x in xs]
        b = moindres_carres(ajustees, xs, n)
    if b is None:
        return ["nan"] * n, ["nan"] * len(xs)
    grande_c = max(abs(x) for x in xs)
    grande_y = max(abs(y) for y in ys)
    b = [Fraction(0) if abs(c) * grande_y**k < SEUIL * grande_c else c for k, c in enumerate(b)]
    erreurs = []
    for x, y in zip(xs, ys):
        r = abs(x - sum(c * y**k for k, c in enumerate(b)))
        erreurs.append(Fraction(0) if r < SEUIL * grande_c else r)
    return [format_g(c) for c in b], [format_g(r) for r in erreurs]


def lire_cas(texte):
    lignes = texte.splitlines()
    cas = []
    for i in range(0, len(lignes), 5):
        entete = lignes[i].split()
        if entete[0] != "cas" or [l.split()[0] for l in lignes[i + 1:i + 5]] != ["x", "y", "b", "e"]:
            raise ValueError("unexpected line %d: %r" % (i + 1, lignes[i]))
        cas.append({
            "nom": " ".join(entete[:2] + entete[6:]),
            "degre": int(entete[3]),
            "x": [Fraction(float.fromhex(t)) for t in lignes[i + 1].split()[1:]],
            "y": [Fraction(float.fromhex(t)) for t in lignes[i + 2].split()[1:]],
            "b": lignes[i + 3].split()[1:],
            "e": lignes[i + 4].split()[1:],
        })
    return cas


def main():
    if len(sys.argv) < 2:
        print("usage: ajustement_exact.py [emulator...] <ajustement_sortie>", file=sys.stderr)
        return 2
    sortie = subprocess.run(sys.argv[1:], check=True, capture_output=True, text=True).stdout
    reussis = echecs = 0
    for c in lire_cas(sortie):
        b, e = attendu(c["degre"], c["x"], c["y"])
        for genre, vu, voulu in (("b", c["b"], b), ("e", c["e"], e)):
            if len(vu) != len(voulu):
                echecs += 1
                print("%s degree %d: %d %s values printed, %d expected"
                      % (c["nom"], c["degre"], len(vu), genre, len(voulu)))
                continue
            for k, (v, w) in enumerate(zip(vu, voulu)):
                if v == w:
                    reussis += 1
                else:
                    echecs += 1
                    print("%s degree %d: %s%d printed %s, exact %s" % (c["nom"], c["degre"], genre, k, v, w))
    print("%d passed, %d failed" % (reussis, echecs))
    return 1 if echecs or not reussis else 0


if __name__ == "__main__":
    sys.exit(main())
