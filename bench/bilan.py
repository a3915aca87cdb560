#!/usr/bin/env python3
"""Sums up a run of scripts/bench: one table, then one line with the targets.

Arguments: the JSON file of stdcurve_bench, and the launches file whose lines
read "ROUND PROGRAM MILLISECONDS KIB" (PROGRAM: stdcurve, empty or label).
Only the figures' own targets are judged, as within or over; the exit status
is 1 when a benchmark could not do its interaction (the bench has rotted), 0
otherwise, whatever the figures.
"""
import json
import statistics
import sys

MEDIANE_MAX_MS = 16.0     # an interaction, usually: within one frame at 60 Hz
                          # (a benchmark may set a stricter one: its counter median_max_ms)
P95_MAX_MS = 8.0          # an interaction, nearly always: half a frame
PREMIERE_IMAGE_MAX = 1.2  # first frame, beside the window with one text label
MEMOIRE_MAX = 1.5         # peak resident memory, beside the empty window


def verdict(valeur, limite):
    return "within" if valeur <= limite else "over"


def lire_interactions(chemin):
    with open(chemin) as f:
        donnees = json.load(f)
    lignes, erreurs = [], []
    for b in donnees["benchmarks"]:
        nom = b["name"].split("/")[0].replace("_", " ")
        if b.get("error_occurred"):
            erreurs.append(f"{nom}: {b.get('error_message', 'failed')}")
            continue
        if "rows" in b:
            nom += f" ({int(b['rows'])} rows)"
        lignes.append((nom, b["median_ms"], b["p95_ms"], b.get("x_empty_redraw"),
                       b.get("median_max_ms", MEDIANE_MAX_MS)))
    return lignes, erreurs


def lire_lancements(chemin):
    """Per program, its figures by round."""
    par_programme = {}
    with open(chemin) as f:
        for ligne in f:
            tour, programme, ms, kib = ligne.split()
            par_programme.setdefault(programme, {})[int(tour)] = (float(ms), int(kib))
    return par_programme


def ratio_apparie(lancements, reference, indice):
    """Median over the rounds of the program's figure over the reference's."""
    tours = sorted(set(lancements["stdcurve"]) & set(lancements[reference]))
    return statistics.median(lancements["stdcurve"][t][indice] / lancements[reference][t][indice]
                             for t in tours), len(tours)


def mediane(lancements, programme, indice):
    return statistics.median(v[indice] for v in lancements[programme].values())


def main():
    interactions, erreurs = lire_interactions(sys.argv[1])
    lancements = lire_lancements(sys.argv[2])

    entete = ("measure", "median", "p95", "ratio", "ratio to", "target", "")
    table = []
    objectifs = []
    for nom, med, p95, ratio, med_max in interactions:
        if ratio is None:
            table.append((nom, f"{med:.3f} ms", f"{p95:.3f} ms", "1", "itself", "reference", ""))
            continue
        juge = "within" if med <= med_max and p95 <= P95_MAX_MS else "over"
        table.append((nom, f"{med:.3f} ms", f"{p95:.3f} ms", f"{ratio:.1f}",
                      "empty window redraw",
                      f"median <= {med_max:g} ms, p95 <= {P95_MAX_MS:g} ms", juge))
        propre = f" (its own: <= {med_max:g} ms)" if med_max != MEDIANE_MAX_MS else ""
        objectifs.append(f"{nom.split(' (')[0]} median {med:.2f} ms {verdict(med, med_max)}{propre}"
                         f", p95 {p95:.2f} ms {verdict(p95, P95_MAX_MS)}")

    image, paires = ratio_apparie(lancements, "label", 0)
    memoire, _ = ratio_apparie(lancements, "empty", 1)
    table.append((f"first frame, {paires} launches", f"{mediane(lancements, 'stdcurve', 0):.1f} ms",
                  "", f"{image:.2f}",
                  f"label window {mediane(lancements, 'label', 0):.1f} ms",
                  f"ratio <= {PREMIERE_IMAGE_MAX:g}", verdict(image, PREMIERE_IMAGE_MAX)))
    table.append((f"peak memory, {paires} launches",
                  f"{mediane(lancements, 'stdcurve', 1) / 1024:.1f} MiB", "", f"{memoire:.2f}",
                  f"empty window {mediane(lancements, 'empty', 1) / 1024:.1f} MiB",
                  f"ratio <= {MEMOIRE_MAX:g}", verdict(memoire, MEMOIRE_MAX)))
    objectifs = [f"first frame {image:.2f}x label window (<= {PREMIERE_IMAGE_MAX:g}x) "
                 f"{verdict(image, PREMIERE_IMAGE_MAX)}",
                 f"memory {memoire:.2f}x empty window (<= {MEMOIRE_MAX:g}x) "
                 f"{verdict(memoire, MEMOIRE_MAX)}",
                 f"interactions (median <= {MEDIANE_MAX_MS:g} ms, p95 <= {P95_MAX_MS:g} ms):"] \
        + objectifs

    largeurs = [max(len(l[i]) for l in [entete] + table) for i in range(len(entete))]
    for l in [entete] + table:
        print("  ".join(c.ljust(largeurs[i]) if i == 0 else c.rjust(largeurs[i]) if i < 4
                        else c.ljust(largeurs[i]) for i, c in enumerate(l)).rstrip())
    for e in erreurs:
        print(f"FAILED {e}")
    print("Targets: " + "; ".join(objectifs[:3]) + " " + "; ".join(objectifs[3:]))
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
