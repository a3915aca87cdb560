#!/usr/bin/env python3
"""The summary of scripts/bench: verdicts at the targets' edges, ratios paired
by round, and a benchmark that no longer works failing the run."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

BILAN = sys.argv.pop(1)


def interaction(nom, mediane, p95, ratio=2.0, **autres):
    b = {"name": f"{nom}/iterations:3/manual_time", "run_type": "iteration",
         "median_ms": mediane, "p95_ms": p95, **autres}
    if ratio is not None:
        b["x_empty_redraw"] = ratio
    return b


class Bilan(unittest.TestCase):
    def lancer(self, interactions, lancements):
        with tempfile.TemporaryDirectory() as d:
            chemin_json = os.path.join(d, "interactions.json")
            chemin_lancements = os.path.join(d, "lancements.txt")
            with open(chemin_json, "w") as f:
                json.dump({"benchmarks": interactions}, f)
            with open(chemin_lancements, "w") as f:
                for tour, programme, ms, kib in lancements:
                    f.write(f"{tour} {programme} {ms} {kib}\n")
            r = subprocess.run([sys.executable, BILAN, chemin_json, chemin_lancements],
                               capture_output=True, text=True)
        return r.returncode, r.stdout.splitlines()

    # Three rounds where the median of the ratios (1.0 for time, 1.5 for
    # memory) differs from the ratio of the medians (1.2 and 1.6).
    LANCEMENTS = [(0, "stdcurve", 100, 1500), (0, "empty", 50, 1000), (0, "label", 100, 900),
                  (1, "label", 100, 900), (1, "stdcurve", 300, 1600), (1, "empty", 50, 1000),
                  (2, "empty", 50, 1000), (2, "label", 200, 900), (2, "stdcurve", 120, 1500)]

    def test_verdicts_at_the_edges_of_the_targets(self):
        cas = [  # name, median, p95, verdict
            ("both_inside", 2.0, 6.0, "within"),
            ("both_on_the_limit", 8.0, 8.0, "within"),
            ("slow_median", 16.01, 6.0, "over"),
            ("slow_tail", 2.0, 8.01, "over"),
        ]
        code, lignes = self.lancer([interaction("redraw_empty_window", 0.1, 0.2, ratio=None)]
                                   + [interaction(n, m, p) for n, m, p, _ in cas],
                                   self.LANCEMENTS)
        self.assertEqual(code, 0)
        for nom, _, _, attendu in cas:
            ligne = next(l for l in lignes if l.startswith(nom.replace("_", " ")))
            self.assertEqual(ligne.split()[-1], attendu, ligne)
        reference = next(l for l in lignes if l.startswith("redraw empty window"))
        self.assertTrue(reference.endswith("reference"), reference)
        cible = lignes[-1]
        self.assertTrue(cible.startswith("Targets: "), cible)
        self.assertIn("slow median median 16.01 ms over, p95 6.00 ms within", cible)
        self.assertIn("slow tail median 2.00 ms within, p95 8.01 ms over", cible)

    def test_a_benchmark_may_set_its_own_median_target(self):
        code, lignes = self.lancer([interaction("redraw_empty_window", 0.1, 0.2, ratio=None),
                                    interaction("fit_4PL", 2.0, 3.0, median_max_ms=2.0),
                                    interaction("fit_5PL", 4.01, 3.0, median_max_ms=4.0)],
                                   self.LANCEMENTS)
        self.assertEqual(code, 0)
        quatre = next(l for l in lignes if l.startswith("fit 4PL"))
        cinq = next(l for l in lignes if l.startswith("fit 5PL"))
        self.assertTrue(quatre.endswith("within"), quatre)
        self.assertTrue(cinq.endswith("over"), cinq)
        self.assertIn("median <= 2 ms", quatre)
        self.assertIn("fit 5PL median 4.01 ms over (its own: <= 4 ms), p95 3.00 ms within", lignes[-1])

    def test_ratios_are_medians_of_the_rounds_pairs(self):
        code, lignes = self.lancer([interaction("redraw_empty_window", 0.1, 0.2, ratio=None)],
                                   self.LANCEMENTS)
        self.assertEqual(code, 0)
        self.assertIn("first frame 1.00x label window (<= 1.2x) within", lignes[-1])
        self.assertIn("memory 1.50x empty window (<= 1.5x) within", lignes[-1])
        memoire = next(l for l in lignes if l.startswith("peak memory"))
        self.assertIn("1.5 MiB", memoire)     # the program's median, 1500 KiB
        self.assertIn("empty window 1.0 MiB", memoire)

    def test_a_benchmark_that_failed_fails_the_run_and_is_named(self):
        rate = {"name": "read_file_255x3/iterations:3/manual_time", "run_type": "iteration",
                "error_occurred": True, "error_message": "the file was not read"}
        code, lignes = self.lancer([interaction("redraw_empty_window", 0.1, 0.2, ratio=None),
                                    interaction("fit", 99.0, 99.0), rate], self.LANCEMENTS)
        self.assertEqual(code, 1)     # a slow interaction alone would not fail it
        self.assertIn("FAILED read file 255x3: the file was not read", lignes)
        self.assertTrue(lignes[-1].startswith("Targets: "))


if __name__ == "__main__":
    unittest.main()
