#!/usr/bin/env python3
"""Writes the seed corpus of the file-reader fuzzers: valid files of both
formats and broken ones (wrong magic, cut records, cells outside the grid,
unknown kinds). A standard file's byte 15 tells its transformation: 0 (files
written before it did), 1 none to 4 reciprocal, anything else unknown.
Usage: graines.py FOLDER (creates FOLDER/standard and FOLDER/data)."""
import math
import os
import struct
import sys

ENTETE_STANDARD = b"STANDARD CURBE\0\0"


def entete_standard(transformation):
    return ENTETE_STANDARD[:15] + bytes([transformation])

MAGIE_DATA = b"DATA____FILE___\0"


def record(valeur, ligne, colonne):
    return struct.pack("<dBB6x", valeur, ligne, colonne)


def cellules(*triplets):
    return b"".join(record(v, l, c) for v, l, c in triplets)


CINQ = cellules(*[(v, r + 1, 1) for r, v in enumerate([0, 10, 20, 40, 80])],
                *[(v, r + 1, 2) for r, v in enumerate([0.1, 0.5, 0.85, 1.4, 2.1])])
HORS_GRILLE = cellules((1, 0, 1), (2, 1, 0), (3, 20, 1), (4, 1, 9), (5, 255, 255))
INHABITUELLES = cellules((math.nan, 1, 1), (math.inf, 2, 1), (-0.0, 3, 1), (5e-324, 4, 2))

def bloc_courbe(courbe, poids, degre):
    """The curve's half of the header: a record of row 0 that holds the curve."""
    return b"CURVE\0\0\0" + bytes([0, 0, courbe, poids, degre, 0, 0, 0])


STANDARD = {
    "vide": ENTETE_STANDARD,
    "cinq": ENTETE_STANDARD + CINQ,
    "hors_grille": ENTETE_STANDARD + HORS_GRILLE,
    "inhabituelles": ENTETE_STANDARD + INHABITUELLES,
    "coupe": ENTETE_STANDARD + CINQ[:-7],
    "entete_15": ENTETE_STANDARD[:15],
    "entete_coupee": ENTETE_STANDARD[:9],
    "fichier_data": MAGIE_DATA + b"\0" + CINQ,
    "sans_transformation": entete_standard(1) + CINQ,
    "ln": entete_standard(2) + cellules((0.0, 1, 1), (2.302585, 2, 1), (0.1, 1, 2), (0.5, 2, 2)),
    "inverse": entete_standard(4) + INHABITUELLES,
    "transformation_inconnue": entete_standard(9) + CINQ,
    "transformation_255": entete_standard(255) + HORS_GRILLE,
    "courbe_5pl": entete_standard(1) + bloc_courbe(3, 5, 4) + CINQ,
    "courbe_inconnue": entete_standard(2) + bloc_courbe(9, 200, 40) + CINQ,
    "courbe_seule": ENTETE_STANDARD + bloc_courbe(2, 1, 2),
    "courbe_coupee": ENTETE_STANDARD + bloc_courbe(2, 1, 2)[:10],
}

DATA = {
    "vide": MAGIE_DATA + b"\0",
    "sans_kind": MAGIE_DATA,
    "ligne": MAGIE_DATA + b"\0" + cellules((3, 1, 1), (7, 1, 2), (1, 1, 3), (7, 1, 4)),
    "ln": MAGIE_DATA + b"\1" + cellules((2, 1, 1), (5, 1, 2), (148.4, 1, 3), (1, 1, 4), (148.4, 1, 5)),
    "log": MAGIE_DATA + b"\2" + HORS_GRILLE,
    "inverse": MAGIE_DATA + b"\3" + INHABITUELLES,
    "kind_inconnu": MAGIE_DATA + b"\7" + cellules((1, 1, 1)),
    "coupe": MAGIE_DATA + b"\0" + CINQ[:-3],
    "magie_coupee": MAGIE_DATA[:12],
    "fichier_standard": ENTETE_STANDARD + CINQ,
}


def ecrire(dossier, fichiers):
    os.makedirs(dossier, exist_ok=True)
    for nom, octets in fichiers.items():
        with open(os.path.join(dossier, nom), "wb") as f:
            f.write(octets)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    ecrire(os.path.join(sys.argv[1], "standard"), STANDARD)
    ecrire(os.path.join(sys.argv[1], "data"), DATA)
