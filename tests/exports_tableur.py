#!/usr/bin/env python3
"""Reads back the exports of an assay as a lab would, in an English and a French locale.

Usage: exports_tableur.py <path of exports_sortie>

exports_sortie writes the standards' and the unknowns' CSV files and both
reports under the locale it is given, and prints what they must hold. Here:
- Python's csv module reads each CSV (its byte-order mark, the locale's field
  separator) and every number must be the very double exported;
- LibreOffice Calc converts each CSV to a spreadsheet, where every number must
  be a number (a float cell of that value), not text;
- pdftotext reads each report: the standards, the fit's digits, the flags and
  the unknowns are there as text, with the locale's decimal separator.
"""
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

LOCALES = {
    # locale: (decimal separator, field separator, LibreOffice's language id)
    "en_US.UTF-8": (".", ",", 1033),
    "fr_FR.UTF-8": (",", ";", 1036),
}
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"


def nombre(texte, decimal):
    return float(texte.replace(decimal, "."))


def lire_csv(chemin, separateur):
    octets = open(chemin, "rb").read()
    assert octets.startswith(b"\xef\xbb\xbf"), "no byte-order mark"
    assert b"\r\n" in octets and b"\n" not in octets.replace(b"\r\n", b""), "lines not ended by CR LF"
    return list(csv.reader(io.StringIO(octets.decode("utf-8-sig"), newline=""), delimiter=separateur))


def verifier_fit(lignes, attendu, decimal):
    vide = lignes.index([])
    fit = {l[0]: l[1:] for l in lignes[vide + 1:] if l}
    assert fit["Degree"] == ["1"], fit
    assert fit["Transformation"] == ["none"], fit
    for k, a in enumerate(attendu["coefficients"]):
        assert nombre(fit["a%d" % k][0], decimal) == a, (k, fit["a%d" % k], a)
    assert nombre(fit["R²"][0], decimal) == attendu["r2"], fit["R²"]
    assert any(re.match(r"\d+ of \d+ standards within ±15 %", cle) for cle in fit), fit
    return lignes[:vide]


def verifier_csv(dossier, attendu, decimal, separateur):
    lignes = verifier_fit(lire_csv(os.path.join(dossier, "standards.csv"), separateur), attendu, decimal)
    assert lignes[0] == ["Concentration", "Read value", "Est. err. +/-", "Back-calculated",
                         "Deviation %", "Outside limits"], lignes[0]
    assert len(lignes) - 1 == len(attendu["standards"]), lignes
    for ligne, s in zip(lignes[1:], attendu["standards"]):
        assert nombre(ligne[0], decimal) == s["x"] and nombre(ligne[1], decimal) == s["y"], ligne
        assert nombre(ligne[3], decimal) == s["recalcule"], (ligne, s)
        assert nombre(ligne[4], decimal) == s["deviation"], (ligne, s)
        assert ligne[5] == ("yes" if s["hors"] else "no"), (ligne, s)

    lignes = verifier_fit(lire_csv(os.path.join(dossier, "unknowns.csv"), separateur), attendu, decimal)
    assert lignes[0] == ["Read value", "Fitted Value", "Factor", "Concentration", "Extrapolated"], lignes[0]
    assert len(lignes) - 1 == len(attendu["inconnus"]), lignes
    for ligne, u in zip(lignes[1:], attendu["inconnus"]):
        assert [nombre(v, decimal) for v in ligne[:4]] == u["valeurs"], (ligne, u)
        assert ligne[4] == ("yes" if u["extrapolee"] else "no"), (ligne, u)
    assert any(u["extrapolee"] for u in attendu["inconnus"])
    assert any(s["hors"] for s in attendu["standards"])


def cellules_calc(chemin_ods):
    """The rows of the first sheet: (value type, value, text) of each cell."""
    with zipfile.ZipFile(chemin_ods) as z:
        racine = ET.fromstring(z.read("content.xml"))
    lignes = []
    for rangee in racine.iter("{%s}table-row" % TABLE):
        ligne = []
        for c in rangee.iter("{%s}table-cell" % TABLE):
            repete = int(c.get("{%s}number-columns-repeated" % TABLE, "1"))
            texte = "".join(c.itertext())
            ligne += [(c.get("{%s}value-type" % OFFICE), c.get("{%s}value" % OFFICE), texte)] * min(repete, 20)
        lignes.append(ligne)
    return lignes


def verifier_calc(dossier, attendu, separateur, langue, profil):
    filtre = "CSV:%d,34,76,1,,%d" % (ord(separateur), langue)
    for nom in ("standards", "unknowns"):
        subprocess.run(["soffice", "-env:UserInstallation=file://" + profil, "--headless",
                        "--infilter=" + filtre, "--convert-to", "ods", "--outdir", dossier,
                        os.path.join(dossier, nom + ".csv")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
        lignes = cellules_calc(os.path.join(dossier, nom + ".ods"))
        premiere = [t for _, _, t in lignes[0] if t]
        assert premiere[0] in ("Concentration", "Read value"), premiere
        # Calc keeps 15 significant digits in its file: a number, to that precision.
        nombres = 0
        if nom == "standards":
            for ligne, s in zip(lignes[1:], attendu["standards"]):
                for i, a in ((0, s["x"]), (1, s["y"]), (3, s["recalcule"]), (4, s["deviation"])):
                    assert ligne[i][0] == "float", (nom, ligne[i])
                    assert abs(float(ligne[i][1]) - a) <= 1e-13 * abs(a), (nom, ligne[i], a)
                    nombres += 1
        else:
            for ligne, u in zip(lignes[1:], attendu["inconnus"]):
                for i, a in enumerate(u["valeurs"]):
                    assert ligne[i][0] == "float", (nom, ligne[i])
                    assert abs(float(ligne[i][1]) - a) <= 1e-13 * abs(a), (nom, ligne[i], a)
                    nombres += 1
        # The fit's figures below the table are numbers too.
        fit = [l for l in lignes if l and l[0][2] in ("a0", "a1", "R²")]
        assert len(fit) == 3 and all(l[1][0] == "float" for l in fit), fit
        assert nombres > 0


def verifier_pdf(dossier, attendu, decimal):
    for nom, inconnus in (("report.pdf", False), ("unknowns-report.pdf", True)):
        texte = subprocess.run(["pdftotext", "-layout", os.path.join(dossier, nom), "-"],
                               check=True, capture_output=True).stdout.decode("utf-8")
        for k, a in enumerate(attendu["coefficients"]):
            chiffres = "%.17g" % a
            assert ("a%d= %s" % (k, chiffres.replace(".", decimal))) in texte, (nom, k, chiffres, texte)
        for s in attendu["standards"]:
            x = repr(s["x"]).rstrip("0").rstrip(".") if s["x"] == int(s["x"]) else repr(s["x"])
            motif = r"\b%s\s+%s\s" % (re.escape(x.replace(".", decimal)),
                                      re.escape(repr(s["y"]).replace(".", decimal)))
            ligne = re.search(motif + r".*", texte)
            assert ligne, (nom, motif, texte)
            assert ligne.group(0).rstrip().endswith("yes") == s["hors"], (nom, ligne.group(0))
        assert "Unknowns" in texte if inconnus else "Unknowns" not in texte, nom
        if inconnus:
            assert re.search(r"^\s*3\s+5\s+.*yes\s*$", texte, re.M), texte
        assert re.search(r"standards within ±15 %", texte), texte


def main():
    programme = sys.argv[1:]
    for locale, (decimal, separateur, langue) in LOCALES.items():
        with tempfile.TemporaryDirectory() as dossier, tempfile.TemporaryDirectory() as profil:
            env = dict(os.environ, LC_ALL=locale, LANG=locale)
            sortie = subprocess.run(programme + [dossier], env=env, check=True, capture_output=True)
            attendu = json.loads(sortie.stdout)
            verifier_csv(dossier, attendu, decimal, separateur)
            verifier_calc(dossier, attendu, separateur, langue, profil)
            verifier_pdf(dossier, attendu, decimal)
            print("%s: CSV read back exactly, numbers in Calc, report text checked" % locale)


if __name__ == "__main__":
    main()
