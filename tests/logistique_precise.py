#!/usr/bin/env python3
"""Recomputes with 50-digit arithmetic (mpmath) what logistique_sortie prints.

Usage: logistique_precise.py [emulator...] <path of logistique_sortie>

- The concentration of each reading, exact for the doubles a, b, c, d, g and y
  printed: x = c·(((a − d)/(y − d))^(1/g) − 1)^(1/b). The program's must be
  within a few units of the last place (at most one digit lost), where the
  naive formula in doubles loses up to 12 near a; a reading outside the open
  interval between a and d has none.
- Each fit: Gauss–Newton at 50 digits from the program's parameters until the
  step is below 1e-40, then every parameter of the program's fit within 10
  significant digits of that optimum.
"""
import subprocess
import sys

import mpmath
from mpmath import mp, mpf

mp.dps = 50
PERTE_MAX = 1e-15      # relative error of an inverse: at most one digit of the 16
CHIFFRES_FIT = 1e-10


def h(t):
    return mpf(float.fromhex(t))


def inverse_exact(a, b, c, d, g, y):
    return c * (((a - d) / (y - d)) ** (1 / g) - 1) ** (1 / b)


def naif(a, b, c, d, g, y):
    """The textbook formula in doubles, to show what the stable one saves."""
    try:
        return c * (((a - d) / (y - d)) ** (1 / g) - 1) ** (1 / b)
    except (ZeroDivisionError, ValueError, OverflowError):
        return float("nan")


def modele(x, p, cinq):
    a, b, c, d, g = p
    t = mpf(0) if x == 0 else (x / c) ** b
    return d + (a - d) / (1 + t) ** (g if cinq else 1)


def gradient(x, p, cinq):
    """∂f/∂a, ∂f/∂b, ∂f/∂c, ∂f/∂d (and ∂f/∂g) at x."""
    a, b, c, d, g = p
    if not cinq:
        g = mpf(1)
    if x == 0:
        return [mpf(1), mpf(0), mpf(0), mpf(0)] + ([mpf(0)] if cinq else [])
    t = (x / c) ** b
    s = 1 + t
    q = s ** -g
    commun = (a - d) * g * s ** (-g - 1) * t
    derivees = [q, -commun * mpmath.log(x / c), commun * b / c, 1 - q]
    if cinq:
        derivees.append(-(a - d) * q * mpmath.log(s))
    return derivees


def gauss_newton(xs, ys, ws, p, cinq):
    """Parameters (a, b, c, d, g) at the stationary point nearest p."""
    n = 5 if cinq else 4
    q = list(p)
    if not cinq:
        q[4] = mpf(1)
    for _ in range(300):
        r = [mpmath.sqrt(w) * (y - modele(x, q, cinq)) for x, y, w in zip(xs, ys, ws)]
        J = mpmath.matrix([[-mpmath.sqrt(w) * v for v in gradient(x, q, cinq)] for x, w in zip(xs, ws)])
        R = mpmath.matrix(r)
        delta = mpmath.lu_solve(J.T * J, -(J.T * R))
        for j in range(n):
            q[j] += delta[j]
        if max(abs(delta[j]) / abs(q[j]) for j in range(n)) < mpf(10) ** -40:
            return q
    raise RuntimeError("Gauss–Newton at 50 digits did not settle")


def main():
    commande = sys.argv[1:]
    sortie = subprocess.run(commande, check=True, capture_output=True, text=True).stdout
    inverses = fits = echecs = 0
    pire_stable = pire_naif = 0.0
    pire_cas = ""
    for ligne in sortie.splitlines():
        mots = ligne.split()
        if mots[0] == "inverse":
            a, b, c, d, g, y = (h(m) for m in mots[1:7])
            inverses += 1
            dedans = min(a, d) < y < max(a, d)
            if not dedans:
                if mots[7] != "none":
                    print(f"FAIL: y={y} beyond a={a}, d={d} got a concentration {mots[7]}")
                    echecs += 1
                continue
            if mots[7] == "none":
                print(f"FAIL: y={y} inside ({a}, {d}) got no concentration")
                echecs += 1
                continue
            exact = inverse_exact(a, b, c, d, g, y)
            x = h(mots[7])
            err = float(abs(x - exact) / exact)
            if err > pire_stable:
                pire_stable, pire_cas = err, f"y={float(y)!r} a={float(a)} b={float(b)} c={float(c)} d={float(d)} g={float(g)}"
            n = naif(*(float(v) for v in (a, b, c, d, g, y)))
            if n == n:
                pire_naif = max(pire_naif, float(abs(mpf(n) - exact) / exact))
            if err > PERTE_MAX:
                print(f"FAIL: inverse of y={mots[6]} (a={a}, b={b}, c={c}, d={d}, g={g}): "
                      f"{x} against {exact}, relative error {err:.3g}")
                echecs += 1
        elif mots[0] == "fit":
            cinq = mots[1] == "5"
            n = int(mots[2])
            valeurs = [h(m) for m in mots[3:3 + 3 * n]]
            xs, ys, ws = valeurs[0::3], valeurs[1::3], valeurs[2::3]
            p = [h(m) for m in mots[3 + 3 * n:]]
            optimum = gauss_newton(xs, ys, ws, p, cinq)
            fits += 1
            for nom, v, o in zip("abcdg", p, optimum):
                err = abs(v - o) / abs(o)
                if err > CHIFFRES_FIT:
                    print(f"FAIL: {'5PL' if cinq else '4PL'} fit, {nom}= {v} against {o} "
                          f"at 50 digits (relative error {float(err):.3g})")
                    echecs += 1
        else:
            print(f"FAIL: {ligne}")
            echecs += 1
    print(f"{inverses} inverses: worst relative error {pire_stable:.2g} "
          f"(the naive formula in doubles: {pire_naif:.2g}); {fits} fits at 50 digits")
    if pire_stable > 0:
        print(f"worst inverse: {pire_cas}")
    if pire_naif < 1e-6:
        print("FAIL: the cases do not reach where the naive formula loses digits")
        echecs += 1
    if fits < 8:
        print(f"FAIL: only {fits} fits")
        echecs += 1
    total = inverses + fits
    print(f"{total - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())
