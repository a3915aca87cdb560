// The modal window that turns the read values of unknown samples, with their
// dilution factors, into concentrations through the current fit.
#ifndef DATAGUI_H
#define DATAGUI_H

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>

#include <cstdint>

class Tableau;
class Vecteur;

class DataGui {
public:
    Fl_Double_Window* fenetre;
    Tableau* tableau;
    Fl_Menu_Bar* menuBar;
    Vecteur* coefficients;      // the fit, borrowed from the standard-curve window
    int32_t transformation;     // kind of the concentrations: 0 none, 1 ln, 2 log10, 3 1/x

    DataGui();
    ~DataGui();
    void setTransformation(int kind);
    void calculation();

private:
    DataGui(const DataGui&) = delete;
    DataGui& operator=(const DataGui&) = delete;
};

void dataTableCb(Fl_Widget* w, void* data);
void closeDataGui(Fl_Widget* w, void* data);
void copyDataCb(Fl_Widget* w, void* data);
void pasteDataCb(Fl_Widget* w, void* data);
void readDataFileCb(Fl_Widget* w, void* data);
void saveDataFileCb(Fl_Widget* w, void* data);

#endif
