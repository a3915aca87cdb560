// Any bytes as a standard file, read into a standards grid of 15 rows and 3
// columns that holds one value. Besides what the sanitizers catch: the grid
// keeps its columns and grows only to a row the file fills, a refused file
// changes no cell, and only a file read tells a transformation, a kind code,
// and a curve whose codes are all known.
#include "entree.h"
#include "stdgui.h"
#include "tableau.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille)
{
    Tableau t(2, 32, 402, 496);
    t.addLigne(5);
    t.addColonne(1);
    t.setValeur(1, 1, 42);
    const LectureStandard l = lireFichierStandard(ecrireEntree(octets, taille), &t);
    if (l.transformation && (*l.transformation < 0 || *l.transformation > 3)) __builtin_trap();
    if (l.courbe && (l.statut != Lecture::Lue || l.courbe->degre < 0 || l.courbe->degre > 5
                     || static_cast<int>(l.courbe->type) < 0 || static_cast<int>(l.courbe->type) > 2
                     || static_cast<int>(l.courbe->poids) < 0 || static_cast<int>(l.courbe->poids) > 4))
        __builtin_trap();
    if (!formeApresLecture(t, 15, 3)) __builtin_trap();
    if (l.statut != Lecture::Lue) {
        if (l.transformation || cellulesRemplies(t) != 1 || *t.getValeur(1, 1) != 42) __builtin_trap();
    }
    return 0;
}
