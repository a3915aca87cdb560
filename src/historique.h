// The history of a grid's changes for Undo and Redo: each step is what one
// user action did to the cells (a committed entry, a whole paste, a Delete or
// a cut, a transformation), cell by cell with the values before and after.
// No widget here: the grid applies the steps and tells its owner.
#ifndef HISTORIQUE_H
#define HISTORIQUE_H

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// One cell's change; no value stands for an empty cell.
struct ChangementCellule {
    int ligne;
    int colonne;
    std::optional<double> avant;
    std::optional<double> apres;
};

struct EtapeHistorique {
    std::vector<ChangementCellule> changements;   // in the order they were made
    // Tells the grid's owner once the step has been taken back (true) or made
    // again (false), as the action itself told it.
    std::function<void(bool annulee)> prevenir;
};

// Two values are the same change when both are empty, or both hold the same
// number bit for bit (a NaN included).
bool memesValeurs(const std::optional<double>& a, const std::optional<double>& b);

class Historique {
public:
    explicit Historique(std::size_t profondeur = 200);

    // A new step: the steps undone before it are gone for good, and the
    // oldest goes once there are more than `profondeur`. A step that changes
    // no cell is kept only when it has a companion: it changes its owner's state.
    void ajouter(EtapeHistorique etape);
    bool peutAnnuler() const;
    bool peutRefaire() const;
    // The step to take back or to make again, the history's place moving over
    // it; null when there is none.
    const EtapeHistorique* annuler();
    const EtapeHistorique* refaire();
    void vider();

private:
    std::deque<EtapeHistorique> etapes;
    std::size_t faites = 0;     // steps done, from the oldest: the ones Undo can take back
    std::size_t profondeur;
};

#endif
