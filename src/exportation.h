// What the windows export for the lab's record: the report as PDF or on
// paper, the tables as CSV for a spreadsheet, and the plot as a picture.
// Nothing here changes a cell, the fit, the axes or the "changed" state.
#ifndef EXPORTATION_H
#define EXPORTATION_H

#include "rapport.h"

#include <string>

class DataGui;
class Fl_Widget;
class StdGui;

// The report of the standard-curve window; from the evaluation window, the
// same followed by the table of unknowns.
ContenuRapport contenuRapport(StdGui* gui);
ContenuRapport contenuRapport(DataGui* d);

// Each window's table as CSV text, followed by the fit.
std::string csvStandards(StdGui* gui);
std::string csvInconnus(DataGui* d);

// What the menu items do with the path the user chose (empty: cancelled,
// nothing happens). A file that cannot be written says "FILE ERROR" and the
// file of that name stays as it was. True when written.
bool exporterRapport(StdGui* gui, const std::string& chemin);
bool exporterRapport(DataGui* d, const std::string& chemin);
bool exporterCsv(StdGui* gui, const std::string& chemin);
bool exporterCsv(DataGui* d, const std::string& chemin);
// PDF when the name ends in ".pdf", else PNG at twice the plot's size.
bool exporterGraphe(StdGui* gui, const std::string& chemin);

// The export and print items of the File menus, and Graph's "Export plot…".
void exportReportCb(Fl_Widget* w, void* data);      // the StdGui
void exportCsvCb(Fl_Widget* w, void* data);
void printCb(Fl_Widget* w, void* data);
void exportPlotCb(Fl_Widget* w, void* data);
void exportReportDataCb(Fl_Widget* w, void* data);  // the DataGui
void exportCsvDataCb(Fl_Widget* w, void* data);
void printDataCb(Fl_Widget* w, void* data);

#endif
