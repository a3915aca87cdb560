// Builds the two windows as a user leaves them after an assay (standards
// typed and fitted, unknowns computed), exports their CSV files and reports
// into a folder under the locale of the environment, and prints as JSON what
// those files must hold, for exports_tableur.py to check with a CSV parser,
// LibreOffice and pdftotext.
//
// Usage: exports_sortie <folder>
#include "datagui.h"
#include "exportation.h"
#include "fenetre_standards.h"
#include "figures.h"
#include "matrice.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shortest text that reads back as v, with a point whatever the locale.
std::string json(double v)
{
    char texte[32];
    const auto r = std::to_chars(texte, texte + sizeof texte, v);
    return std::string(texte, r.ptr);
}

std::string json(const std::vector<double>& v)
{
    std::string t = "[";
    for (size_t i = 0; i < v.size(); ++i) t += (i ? ", " : "") + json(v[i]);
    return t + "]";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const std::string dossier = argv[1];
    std::setlocale(LC_ALL, "");
    fl_open_display();

    // Freed on every way out, so that the leak checker sees only what the
    // export itself would leak.
    FenetreStandards fenetre;
    StdGui* gui = fenetre.gui;
    const double standards[][2] = {
        {0.5, 0.051}, {1, 0.098}, {2, 0.205}, {4, 0.39}, {8, 0.95}, {16, 1.62}, {32, 3.18},
    };
    int ligne = 1;
    for (const auto& s : standards) {
        gui->tableau->setValeur(ligne, 1, s[0]);
        gui->tableau->setValeur(ligne, 2, s[1]);
        ++ligne;
    }
    curfit(gui);
    if (!gui->ajustement.get()) return 1;

    const std::unique_ptr<DataGui> evaluation(new DataGui());
    DataGui* d = evaluation.get();
    d->setTransformation(gui->transformation);
    d->ajustement = gui->ajustement.get();
    d->standards = gui;
    const double inconnus[][2] = {{0.5, 1}, {1.2, 2}, {5.0, 1}};
    ligne = 1;
    for (const auto& u : inconnus) {
        d->tableau->setValeur(ligne, 1, u[0]);
        d->tableau->setValeur(ligne, 3, u[1]);
        ++ligne;
    }
    d->calculation();

    const bool ecrits = exporterCsv(gui, dossier + "/standards.csv")
                        && exporterCsv(d, dossier + "/unknowns.csv")
                        && exporterRapport(gui, dossier + "/report.pdf")
                        && exporterRapport(d, dossier + "/unknowns-report.pdf");
    if (!ecrits) return 1;

    std::vector<int> lignes;
    std::vector<double> x, y;
    for (const auto& s : standards) {
        lignes.push_back(static_cast<int>(lignes.size()) + 1);
        x.push_back(s[0]);
        y.push_back(s[1]);
    }
    const BilanStandards b = bilanStandards(lignes, x, y, gui->ajustement->coefficients, gui->transformation);
    std::printf("{\"coefficients\": %s, \"r2\": %s, \"standards\": [",
                json(std::vector<double>(gui->ajustement->coefficients.valeurs,
                                         gui->ajustement->coefficients.valeurs + gui->ajustement->coefficients.taille)).c_str(),
                json(b.r2).c_str());
    for (size_t i = 0; i < b.standards.size(); ++i) {
        const StandardRecalcule& s = b.standards[i];
        std::printf("%s{\"x\": %s, \"y\": %s, \"recalcule\": %s, \"deviation\": %s, \"hors\": %s}",
                    i ? ", " : "", json(s.concentration).c_str(), json(s.lecture).c_str(),
                    json(s.recalcule).c_str(), s.deviation ? json(*s.deviation).c_str() : "null",
                    s.horsLimite ? "true" : "false");
    }
    std::printf("], \"inconnus\": [");
    for (int r = 1; r <= 3; ++r) {
        std::vector<double> valeurs;
        for (int c = 1; c <= d->tableau->getNbColonne(); ++c) valeurs.push_back(*d->tableau->getValeur(r, c));
        const bool dehors = d->ajustement->plage.exclut(valeurs[0]);
        std::printf("%s{\"valeurs\": %s, \"extrapolee\": %s}", r > 1 ? ", " : "", json(valeurs).c_str(),
                    dehors ? "true" : "false");
    }
    std::printf("]}\n");
    return 0;
}
