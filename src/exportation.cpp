// The exports of both windows: each gathers what its window shows into a
// plain description (a report's content, lines of CSV fields), which the
// report's layout, the PDF surface and the CSV writer then turn into a file.
#include "exportation.h"

#include "csv.h"
#include "datagui.h"
#include "dialogue.h"
#include "enregistrement.h"
#include "figures.h"
#include "graphe.h"
#include "imagegraphe.h"
#include "stdgui.h"
#include "tableau.h"

#include <FL/Fl_Menu_Bar.H>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#ifndef STDCURVE_VERSION
// Used when the build passes no version of its own, so that the report's version field still
// compiles and has some text.
#define STDCURVE_VERSION "unknown"
#endif

namespace {

using Lignes = std::vector<std::vector<std::string>>;

// ------------------------------------------------------------ what the windows hold

const char* nomTransformation(int kind)
{
    // The codes are those concentrationNaturelle undoes in figures.cpp: 1 by exp, 2 by a power of
    // ten, 3 by a reciprocal. A kind added there and not here would be reported as "none".
    switch (kind) {
    case 1: return "natural logarithm (ln) of the concentration";
    case 2: return "base-10 logarithm (log) of the concentration";
    case 3: return "reciprocal (1/x) of the concentration";
    default: return "none";
    }
}

// A title as a header shows it, without the padding some columns carry.
std::string sansEspaces(std::string t)
{
    // A title made only of spaces, or an empty one, gives npos, and substr from npos would throw:
    // hence the test below. For "  Conc " debut is 2 and fin is 5, so 4 characters are kept.
    const size_t debut = t.find_first_not_of(' ');
    const size_t fin = t.find_last_not_of(' ');
    return debut == std::string::npos ? "" : t.substr(debut, fin - debut + 1);
}

// Six significant digits for reading, not for computing: 1234567 gives "1.23457e+06". Such a text
// stays far below 32 characters whatever the double. The signature matches texteExact's, so that
// ligneNiveau can choose between the two.
std::string texteG(double v)
{
    char texte[32];
    std::snprintf(texte, sizeof texte, "%g", v);
    return texte;
}

// As long as it needs: a deviation of a wild fit runs to hundreds of digits.
std::string texteDeviation(const std::optional<double>& deviation)
{
    if (!deviation) return "blank";
    // The first call only measures. For 12.34 the text is "+12.3": n is 5, the buffer takes 6 for
    // the terminating zero that snprintf writes, and the resize drops that zero from the string.
    const int n = std::snprintf(nullptr, 0, "%+.1f", *deviation);
    std::string texte(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(texte.data(), texte.size(), "%+.1f", *deviation);
    texte.resize(static_cast<size_t>(n));
    return texte;
}

std::string texteDeviation(const StandardRecalcule& s)
{
    return texteDeviation(s.deviation);
}

std::string texteCv(double cv)
{
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.1f", cv);
    return texte;
}

// The standards a record lists: those the fit was made from, as it found
// them; without a fit, the grid's complete rows.
struct Standards {
    // The three vectors run in parallel: index i is one standard in each of them. `lignes` holds
    // grid rows counted from 1, which may have gaps.
    std::vector<int> lignes;
    std::vector<double> concentrations, lectures;
    // Borrowed from the window, which owns the fit: a Standards is to be used at once and not kept
    // past a new fit. Null means that no fit was made.
    const Ajustement* fit = nullptr;
};

Standards lireStandards(StdGui* gui)
{
    Standards s;
    // The fit's own lists are taken rather than the grid's cells, so that the standards listed
    // agree with the coefficients and deviations printed next to them.
    if (const Ajustement* a = gui->ajustement.get()) {
        s = {a->lignes, a->concentrations, a->lectures, a};
        return s;
    }
    Tableau* t = gui->tableau;
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        const double* x = t->getValeur(r, 1);
        const double* y = t->getValeur(r, 2);
        // A row needs both its concentration and its reading. With rows 1, 2 and 4 complete and
        // row 3 half filled, `lignes` becomes 1, 2, 4.
        if (!x || !y) continue;
        s.lignes.push_back(r);
        s.concentrations.push_back(*x);
        s.lectures.push_back(*y);
    }
    return s;
}

// Null without a fit, and also for a row the fit did not know, such as an incomplete one. Callers
// must test the result before using it.
const StandardRecalcule* figuresDeLigne(const Standards& s, int ligne)
{
    return s.fit ? figuresDeLigne(*s.fit, ligne) : nullptr;
}

// One filled cell is enough, in whichever column, so a half-filled row is still exported; only
// wholly empty rows are passed over.
bool ligneRemplie(Tableau* t, int ligne)
{
    for (int c = 1; c <= t->getNbColonne(); ++c)
        if (t->getValeur(ligne, c)) return true;
    return false;
}

// An empty cell becomes an empty field and not a 0, which would read as a measurement.
std::string cellule(Tableau* t, int ligne, int colonne, std::string (*format)(double))
{
    const double* v = t->getValeur(ligne, colonne);
    return v ? format(*v) : std::string();
}

// Seventeen significant digits are enough to get the same double back when the text is read again,
// at the price of texts such as 0.10000000000000001 for 0.1.
std::string texteComplet(const char* nom, double v)
{
    char texte[80];
    std::snprintf(texte, sizeof texte, "%s= %.17g", nom, v);
    return texte;
}

// The curve, its formula and its weights, as both records open the fit.
std::string texteCourbe(const Ajustement& a)
{
    std::string t = std::string("Curve: ") + nomCourbe(a.courbe) + ", " + formuleCourbe(a) +
                    "; weights: " + nomCourtPonderation(a.ponderation);
    // `exclus` counts the standards poidsStandard gave no weight. With weights 1/x, a blank at 0
    // would weigh 1/0, which is not finite, so the text ends with "(1 standard left out: no
    // weight)".
    if (a.exclus > 0)
        t += " (" + std::to_string(a.exclus) + " standard" + (a.exclus > 1 ? "s" : "") +
             " left out: no weight)";
    return t;
}

// The logistic curve's parameters by name, g for 5PL only.
std::vector<std::pair<const char*, double>> parametres(const Ajustement& a)
{
    const ParametresLogistiques& p = a.logistique;
    std::vector<std::pair<const char*, double>> v = {{"a", p.a}, {"b", p.b}, {"c", p.c}, {"d", p.d}};
    // The 4PL formula has no g, so showing one would suggest a parameter that plays no part in the
    // curve.
    if (a.courbe == TypeCourbe::Logistique5) v.push_back({"g", p.g});
    return v;
}

// The fit as a person checks it: the curve, its formula and weights, the
// degree and transformation, each coefficient or parameter with every digit
// of its double, then R² and the acceptance summary.
std::vector<std::string> lignesFit(const Standards& s)
{
    if (!s.fit) return {"No fit."};
    const Ajustement& a = *s.fit;
    std::vector<std::string> lignes;
    lignes.push_back(texteCourbe(a));
    if (estLogistique(a.courbe)) {
        std::string t = std::string("Transformation: ") + nomTransformation(a.transformation);
        // ajuster hands the logistic fit natural concentrations whatever the grid's
        // transformation, so these parameters apply to natural units, unlike the polynomial's
        // coefficients below.
        if (a.transformation != 0) t += ", undone for the fit";
        lignes.push_back(t);
        for (const auto& [nom, v] : parametres(a)) lignes.push_back(texteComplet(nom, v));
    } else {
        // The two polynomials go opposite ways: a0, a1... give the concentration from a reading,
        // in the grid's units, while b0, b1... give the reading from a concentration. Each holds
        // one more term than the degree.
        const Vecteur& b = a.coefficients;
        lignes.push_back("Fitting degree " + std::to_string(a.degre) +
                         "; transformation: " + nomTransformation(a.transformation));
        for (int k = 0; k < b.taille; ++k)
            lignes.push_back(texteComplet(("a" + std::to_string(k)).c_str(), b.valeurs[k]));
        std::string reponse = "Response (reading of x):";
        for (int k = 0; k < a.reponse.taille; ++k)
            reponse += " " + texteComplet(("b" + std::to_string(k)).c_str(), a.reponse.valeurs[k]);
        lignes.push_back(reponse);
    }
    // This overload takes the whole fit and not only its summary: it adds the weights to the R²
    // line, and the count of levels within the CV limit when there are levels.
    for (const std::string& l : lignesBilan(a)) lignes.push_back(l);
    return lignes;
}

TableRapport tableStandards(StdGui* gui, const Standards& s)
{
    Tableau* t = gui->tableau;
    // Governs both the extra title and the extra cell of each row; the two must change together or
    // the figures slide under the wrong titles.
    const bool transformee = gui->transformation != 0;
    TableRapport table;
    table.legende = "Standards";
    table.titres = {"Row", sansEspaces(t->titreColonne(1)), sansEspaces(t->titreColonne(2))};
    if (transformee) table.titres.push_back("Concentration");
    table.titres.insert(table.titres.end(), {"Back-calculated", "Deviation %", "Outside limits"});
    for (size_t i = 0; i < s.lignes.size(); ++i) {
        std::vector<std::string> r = {std::to_string(s.lignes[i]), texteExact(s.concentrations[i]),
                                      texteExact(s.lectures[i])};
        // Without figures the row simply ends early, after the reading or, with a transformation,
        // after an empty natural concentration.
        const StandardRecalcule* f = figuresDeLigne(s, s.lignes[i]);
        if (transformee) r.push_back(f ? texteExact(f->naturelle) : "");
        // Beyond the plateau the back-calculated value is NaN, and so is the deviation of a
        // standard that is not a blank. The text replaces the first and an empty cell the second,
        // so that no "nan" is printed. A blank has no deviation at all and says so.
        if (f && f->auDelaDuPlateau) {
            r.push_back(TEXTE_AU_DELA_DU_PLATEAU);
            r.push_back(f->deviation ? "" : "blank");
            r.push_back(f->horsLimite ? "yes" : "");
        } else if (f) {
            // The table shows natural units. With the base-10 logarithm, a standard
            // back-calculated as 2 in the grid's units is shown as 100.
            r.push_back(texteG(transformee ? f->naturelleRecalculee : f->recalcule));
            r.push_back(texteDeviation(*f));
            r.push_back(f->horsLimite ? "yes" : "");
        }
        table.lignes.push_back(r);
        // One mark for each row pushed above, at the same index; a row without figures gets false.
        table.marquees.push_back(f && f->horsLimite);
    }
    return table;
}

// ------------------------------------------------------------ levels

const std::vector<std::string> TITRES_NIVEAUX = {"Concentration", "n", "Mean reading", "SD", "CV %",
                                                 "Back-calculated mean", "Deviation %", "Flags"};

// The flag was set against LIMITE_CV when the level was measured, but the 20 here is plain text:
// changing the limit means changing this text too. A NaN CV, from a mean reading of 0, is flagged
// as well.
std::string drapeauNiveau(const NiveauStandards& n)
{
    return n.cvHorsLimite ? "CV over 20 %" : "";
}

// A mean reading a logistic curve gives no concentration for has no deviation.
std::string deviationNiveau(const NiveauStandards& n, bool exact)
{
    // Tested first, since a level beyond the plateau may hold a NaN deviation that would otherwise
    // be printed. What then lacks a deviation is a level at concentration 0.
    if (n.auDelaDuPlateau) return "";
    if (!n.deviation) return "blank";
    return exact ? texteExact(*n.deviation) : texteDeviation(n.deviation);
}

// One level's figures in natural units; the report rounds them as it shows
// them, the CSV keeps every digit.
std::vector<std::string> ligneNiveau(const NiveauStandards& n, bool exact)
{
    std::string (*nombre)(double) = exact ? texteExact : texteG;
    const std::string recalcule = n.auDelaDuPlateau ? TEXTE_AU_DELA_DU_PLATEAU : nombre(n.recalcule);
    // Eight fields in the order of TITRES_NIVEAUX, which heads them in both the report and the
    // CSV. The nominal concentration keeps every digit even in the report, being what the user
    // entered or its natural value.
    return {texteExact(n.naturelle), std::to_string(n.lignes.size()), nombre(n.moyenne),
            nombre(n.ecartType), exact ? texteExact(n.cv) : texteCv(n.cv), recalcule,
            deviationNiveau(n, exact), drapeauNiveau(n)};
}

TableRapport tableNiveaux(const Ajustement& a)
{
    TableRapport table;
    table.legende = "Levels";
    table.titres = TITRES_NIVEAUX;
    for (const NiveauStandards& n : a.niveaux) {
        table.lignes.push_back(ligneNiveau(n, false));
        // Only the CV marks a level; a large deviation of its mean is shown but not marked.
        table.marquees.push_back(n.cvHorsLimite);
    }
    return table;
}

// Below a blank line, "Levels" and its table.
void ajouterNiveauxCsv(Lignes& lignes, const Standards& s)
{
    // Concentrations with a single row form no level, so a curve without replicates gets no
    // "Levels" heading either.
    if (!s.fit || s.fit->niveaux.empty()) return;
    lignes.push_back({});
    lignes.push_back({"Levels"});
    lignes.push_back(TITRES_NIVEAUX);
    for (const NiveauStandards& n : s.fit->niveaux) lignes.push_back(ligneNiveau(n, true));
}

// True when the reading, in column 1, falls outside the range of the readings the curve was fitted
// on. Without a reading or without a fit there is nothing to compare, hence false.
bool extrapolee(DataGui* d, int ligne)
{
    const double* lu = d->tableau->getValeur(ligne, 1);
    return lu && d->ajustement && d->ajustement->plage.exclut(*lu);
}

// Can be true for a logistic curve only, since a polynomial gives a concentration for whatever
// reading it gets.
bool auDelaDuPlateau(DataGui* d, int ligne)
{
    const double* lu = d->tableau->getValeur(ligne, 1);
    return lu && d->ajustement && lectureAuDelaDuPlateau(*d->ajustement, *lu);
}

// The flag column of an unknown: beyond the plateau before extrapolated.
std::string drapeau(DataGui* d, int ligne, const char* non)
{
    // A reading beyond the plateau can also lie outside the fitted range; tested second, it would
    // show as a mere "yes" and hide that no concentration exists. `non` is the text for an
    // ordinary row: empty in the report, "no" in the CSV.
    if (auDelaDuPlateau(d, ligne)) return TEXTE_AU_DELA_DU_PLATEAU;
    return extrapolee(d, ligne) ? "yes" : non;
}

TableRapport tableInconnus(DataGui* d)
{
    Tableau* t = d->tableau;
    TableRapport table;
    table.legende = "Unknowns";
    table.titres.push_back("Row");
    for (int c = 1; c <= t->getNbColonne(); ++c) table.titres.push_back(sansEspaces(t->titreColonne(c)));
    table.titres.push_back("Extrapolated");
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        // Empty rows are dropped but the others keep their grid number: with rows 1 and 3 filled,
        // the table lists 1 and 3, so a line can be found again in the window.
        if (!ligneRemplie(t, r)) continue;
        std::vector<std::string> ligne = {std::to_string(r), cellule(t, r, 1, texteExact)};
        // Factors and concentrations with every digit, as the CSV gives them.
        for (int c = 2; c <= t->getNbColonne(); ++c) ligne.push_back(cellule(t, r, c, texteExact));
        ligne.push_back(drapeau(d, r, ""));
        table.lignes.push_back(ligne);
        table.marquees.push_back(extrapolee(d, r) || auDelaDuPlateau(d, r));
    }
    return table;
}

// ------------------------------------------------------------ CSV

std::vector<std::string> titresCsv(Tableau* t)
{
    // No "Row" title, unlike the report's tables: a CSV line starts directly with the grid's first
    // column.
    std::vector<std::string> titres;
    for (int c = 1; c <= t->getNbColonne(); ++c) titres.push_back(sansEspaces(t->titreColonne(c)));
    return titres;
}

// Below a blank line: one field a line for the texts, name and number for
// the figures, which a spreadsheet then reads as numbers.
void ajouterFitCsv(Lignes& lignes, const Standards& s)
{
    lignes.push_back({});
    if (!s.fit) {
        lignes.push_back({"No fit"});
        return;
    }
    const Ajustement& a = *s.fit;
    lignes.push_back({"Curve", nomCourbe(a.courbe)});
    lignes.push_back({"Formula", formuleCourbe(a)});
    lignes.push_back({"Weights", nomCourtPonderation(a.ponderation)});
    if (a.exclus > 0) lignes.push_back({"Left out of the fit", std::to_string(a.exclus)});
    if (estLogistique(a.courbe)) {
        lignes.push_back({"Transformation", nomTransformation(a.transformation)});
        for (const auto& [nom, v] : parametres(a)) lignes.push_back({nom, texteExact(v)});
        // For a logistic curve ajuster replaces the summary's R² by the one computed over the
        // readings; the label tells it from the polynomial's, computed over concentrations.
        lignes.push_back({"R² (readings)", texteExact(a.bilan.r2)});
    } else {
        const Vecteur& b = a.coefficients;
        lignes.push_back({"Degree", std::to_string(a.degre)});
        lignes.push_back({"Transformation", nomTransformation(a.transformation)});
        for (int k = 0; k < b.taille; ++k) lignes.push_back({"a" + std::to_string(k), texteExact(b.valeurs[k])});
        for (int k = 0; k < a.reponse.taille; ++k)
            lignes.push_back({"Response b" + std::to_string(k), texteExact(a.reponse.valeurs[k])});
        lignes.push_back({"R²", texteExact(a.bilan.r2)});
    }
    const std::vector<std::string> bilan = lignesBilan(a.bilan);
    for (size_t i = 1; i < bilan.size(); ++i) lignes.push_back({bilan[i]});
}

// ------------------------------------------------------------ files

bool ecrire(const std::string& chemin, const std::vector<unsigned char>& octets)
{
    // An empty result is refused before remplacerFichier is called, so it cannot replace an
    // existing file by an empty one.
    if (!octets.empty() && remplacerFichier(chemin, octets)) return true;
    alerte("FILE ERROR");
    return false;
}

bool ecrire(const std::string& chemin, const std::string& texte)
{
    return ecrire(chemin, std::vector<unsigned char>(texte.begin(), texte.end()));
}

bool finitPar(const std::string& nom, const std::string& fin)
{
    // Must come before the loop: the sizes are unsigned, and the subtraction would wrap around for
    // a name shorter than the ending.
    if (nom.size() < fin.size()) return false;
    // Only the name is lowered, so `fin` must be given in lower case. For "Plot.PDF" and ".pdf"
    // the comparison starts at index 8 - 4 = 4. The cast is needed because tolower is undefined
    // for negative values, which bytes of accented letters can be.
    for (size_t i = 0; i < fin.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(nom[nom.size() - fin.size() + i])) != fin[i]) return false;
    return true;
}

// The save dialog of one export: its file type, and a name made from the
// window's file (or `defaut`) that the user can keep.
DemandeFichier demandeExport(const char* titre, const char* nomFiltre, const char* extension,
                             const std::string& fichier, const char* defaut)
{
    DemandeFichier d;
    d.enregistrer = true;
    d.titre = titre;
    d.nomFiltre = nomFiltre;
    d.motif = std::string("*") + extension;
    d.extension = extension;
    std::string base = defaut;
    if (!fichier.empty()) {
        d.dossier = dossierDe(fichier);
        // The stem drops the last extension only: "assay.v2.std" proposes "assay.v2.pdf". Paths
        // are UTF-8 throughout, hence u8path and u8string rather than the system's narrow
        // encoding.
        base = std::filesystem::u8path(fichier).stem().u8string();
    }
    d.nomPropose = base + extension;
    return d;
}

DemandeFichier demandeRapport(const std::string& fichier, const char* defaut)
{
    return demandeExport("Export report", "PDF documents", ".pdf", fichier, defaut);
}

DemandeFichier demandeCsv(const std::string& fichier, const char* defaut)
{
    return demandeExport("Export CSV", "CSV files", ".csv", fichier, defaut);
}

std::string titreRapport(const std::string& fichier)
{
    // The file's name keeps its extension here, unlike the name proposed for an export, since the
    // title says which file the report describes.
    if (fichier.empty()) return "Standard curve";
    return std::filesystem::u8path(fichier).filename().u8string();
}

} // namespace

// ------------------------------------------------------------ contents

ContenuRapport contenuRapport(StdGui* gui)
{
    ContenuRapport c;
    c.titre = titreRapport(gui->fichier);
    c.dateHeure = dateHeureLocale();
    c.version = STDCURVE_VERSION;
    c.graphe = gui->graphe;
    // Read once and shared by the fit's lines and the tables, so that they describe the same
    // standards. Its pointer into the window's fit is not used after this function returns.
    const Standards s = lireStandards(gui);
    c.lignesFit = lignesFit(s);
    c.tables.push_back(tableStandards(gui, s));
    if (s.fit && !s.fit->niveaux.empty()) c.tables.push_back(tableNiveaux(*s.fit));
    return c;
}

ContenuRapport contenuRapport(DataGui* d)
{
    // Title, plot and fit come from the standards window, so the report is headed by the
    // standards' file and not by the file of unknowns. d->standards must therefore be set.
    ContenuRapport c = contenuRapport(d->standards);
    c.tables.push_back(tableInconnus(d));
    return c;
}

std::string csvStandards(StdGui* gui)
{
    Tableau* t = gui->tableau;
    const Standards s = lireStandards(gui);
    Lignes lignes;
    lignes.push_back(titresCsv(t));
    lignes.back().insert(lignes.back().end(), {"Back-calculated", "Deviation %", "Outside limits"});
    // Walks the grid and not the fit's list: a half-filled row is kept, where the report's table
    // leaves it out. Its figures are matched by row number, and without any the line ends after
    // the grid's cells.
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        if (!ligneRemplie(t, r)) continue;
        std::vector<std::string> ligne;
        for (int c = 1; c <= t->getNbColonne(); ++c) ligne.push_back(cellule(t, r, c, texteExact));
        // f stays in scope for the `else if`, so one lookup serves both cases.
        if (const StandardRecalcule* f = figuresDeLigne(s, r); f && f->auDelaDuPlateau) {
            ligne.push_back(TEXTE_AU_DELA_DU_PLATEAU);
            ligne.push_back("");
            ligne.push_back(f->horsLimite ? "yes" : "no");
        } else if (f) {
            // In the grid's units, as the concentration on the same line: no column here gives the
            // natural value that the report adds under a transformation.
            ligne.push_back(texteExact(f->recalcule));
            ligne.push_back(f->deviation ? texteExact(*f->deviation) : "");
            ligne.push_back(f->horsLimite ? "yes" : "no");
        }
        lignes.push_back(ligne);
    }
    // The sections go below the table in a fixed order, fit then levels, each opening with its own
    // blank line.
    ajouterFitCsv(lignes, s);
    ajouterNiveauxCsv(lignes, s);
    return texteCsv(lignes, separateurChamps());
}

std::string csvInconnus(DataGui* d)
{
    Tableau* t = d->tableau;
    Lignes lignes;
    lignes.push_back(titresCsv(t));
    lignes.back().push_back("Extrapolated");
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        if (!ligneRemplie(t, r)) continue;
        std::vector<std::string> ligne;
        for (int c = 1; c <= t->getNbColonne(); ++c) ligne.push_back(cellule(t, r, c, texteExact));
        ligne.push_back(drapeau(d, r, "no"));
        lignes.push_back(ligne);
    }
    // The fit's figures come from the standards window; the levels of replicates are left to that
    // window's own CSV.
    ajouterFitCsv(lignes, lireStandards(d->standards));
    return texteCsv(lignes, separateurChamps());
}

// ------------------------------------------------------------ the menus' actions

bool exporterRapport(StdGui* gui, const std::string& chemin)
{
    // The empty path of a cancelled dialog stops here, before the report is built and without an
    // alert. Otherwise the whole PDF is made in memory before the file is touched.
    return !chemin.empty() && ecrire(chemin, rapportPdf(contenuRapport(gui)));
}

bool exporterRapport(DataGui* d, const std::string& chemin)
{
    return !chemin.empty() && ecrire(chemin, rapportPdf(contenuRapport(d)));
}

bool exporterCsv(StdGui* gui, const std::string& chemin)
{
    return !chemin.empty() && ecrire(chemin, csvStandards(gui));
}

bool exporterCsv(DataGui* d, const std::string& chemin)
{
    return !chemin.empty() && ecrire(chemin, csvInconnus(d));
}

bool exporterGraphe(StdGui* gui, const std::string& chemin)
{
    if (chemin.empty()) return false;
    // The name alone decides the format, in upper or lower case: "plot.PDF" gives a PDF, while a
    // name with another ending gets PNG content.
    if (finitPar(chemin, ".pdf")) return ecrire(chemin, graphePdf(gui->graphe, titreRapport(gui->fichier)));
    return ecrire(chemin, png(imageAgrandie(gui->graphe, 2)));
}

void exportReportCb(Fl_Widget*, void* data)
{
    // FLTK passes the pointer registered with the menu item and the cast does not check it: the
    // item must have been given a StdGui, or a DataGui for the callbacks further down.
    StdGui* gui = static_cast<StdGui*>(data);
    // The result can be ignored, since ecrire has already told the user of a failure and a
    // cancelled dialog needs no message.
    exporterRapport(gui, choisirFichier(demandeRapport(gui->fichier, "standard-curve")));
}

void exportCsvCb(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    exporterCsv(gui, choisirFichier(demandeCsv(gui->fichier, "standards")));
}

void printCb(Fl_Widget*, void* data)
{
    // Builds the same content as the exported PDF, so paper and file agree when nothing changed in
    // between.
    imprimerRapport(contenuRapport(static_cast<StdGui*>(data)));
}

// A PNG unless the name the user gives ends in ".pdf".
void exportPlotCb(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    DemandeFichier d = demandeExport("Export plot", "PNG images", ".png", gui->fichier, "plot");
    exporterGraphe(gui, choisirFichier(d));
}

void exportReportDataCb(Fl_Widget*, void* data)
{
    DataGui* d = static_cast<DataGui*>(data);
    // The proposed name and folder follow the file of unknowns, although the report's title names
    // the standards' file.
    exporterRapport(d, choisirFichier(demandeRapport(d->fichier, "unknowns")));
}

void exportCsvDataCb(Fl_Widget*, void* data)
{
    DataGui* d = static_cast<DataGui*>(data);
    exporterCsv(d, choisirFichier(demandeCsv(d->fichier, "unknowns")));
}

void printDataCb(Fl_Widget*, void* data)
{
    imprimerRapport(contenuRapport(static_cast<DataGui*>(data)));
}
