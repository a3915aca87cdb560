// The assay's report: a title, the date and the program's version, the plot,
// the fit and the tables of standards and unknowns, laid out on the pages of
// any of the toolkit's paged surfaces. One layout serves the PDF file and the
// printer alike.
#ifndef RAPPORT_H
#define RAPPORT_H

#include <string>
#include <vector>

class Fl_Paged_Device;
class Fl_Widget;

// One table: column titles and the text of each cell; a marked row (outside
// its limits, extrapolated) is printed in red, its mark in its own column.
struct TableRapport {
    std::string legende;
    std::vector<std::string> titres;
    std::vector<std::vector<std::string>> lignes;
    std::vector<bool> marquees;     // parallel to lignes
};

struct ContenuRapport {
    std::string titre;              // the standards file's name, or "Standard curve"
    std::string dateHeure;
    std::string version;
    Fl_Widget* graphe = nullptr;    // drawn by its own draw(); none: no plot
    std::vector<std::string> lignesFit;     // degree, transformation, coefficients, R², summary
    std::vector<TableRapport> tables;
};

// Lays the report out on a surface whose job has started: each page is
// opened and closed here. Returns the number of pages.
int tracerRapport(Fl_Paged_Device& surface, const ContenuRapport& c);
// The pages the report needs on a printable area of that size, in points.
int compterPages(const ContenuRapport& c, int largeur, int hauteur);

// The report as a PDF document in memory; empty when it could not be made.
std::vector<unsigned char> rapportPdf(const ContenuRapport& c);

// The plot alone, on a page of its own size.
std::vector<unsigned char> graphePdf(Fl_Widget* graphe, const std::string& titre);

// Prints the report through the toolkit's printer and its dialog; false
// when the user cancelled or the printer refused the job.
bool imprimerRapport(const ContenuRapport& c);

// The local date and time as "YYYY-MM-DD HH:MM".
std::string dateHeureLocale();

#endif
