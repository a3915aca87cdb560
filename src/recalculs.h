// Beside the standards grid, row for row: each standard's back-calculated
// concentration and its deviation from its own, read from the fit shown, so
// that a lab reads them all at once instead of one tooltip at a time.
#ifndef RECALCULS_H
#define RECALCULS_H

#include <FL/Fl_Widget.H>

#include <string>

struct Ajustement;
class Tableau;

class Recalculs : public Fl_Widget {
public:
    // The fit shown; null without one, and the table is empty.
    const Ajustement* ajustement = nullptr;

    Recalculs(int x, int y, int w, int h, Tableau* grille);
    // What the table shows for a grid row: column 1 the back-calculated
    // concentration (natural units), column 2 the deviation %; "" for none.
    std::string texte(int ligne, int colonne) const;
    // Shown in red: the standard lies outside its limit.
    bool horsLimite(int ligne) const;
    void draw() override;

private:
    Tableau* grille;    // whose rows, heights and scroll the table follows

    void dessinerCase(int x, int y, int w, const std::string& texte, bool titre, bool rouge) const;
};

#endif
