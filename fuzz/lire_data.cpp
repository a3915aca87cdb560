// Any bytes as a data file, read into a grid of the evaluation window's shape
// with no transformation (20 rows, 4 columns) that holds one value. Besides
// what the sanitizers catch: the kind is a byte, the grid keeps its columns and
// grows only to a row the file fills, a refused file leaves it untouched, and
// a file read fills no computed column (2 and 4): the window's fit does.
#include "datagui.h"
#include "entree.h"
#include "tableau.h"

namespace {

bool colonneVide(Tableau& t, int c)
{
    for (int r = 1; r <= t.getNbLigne(); ++r)
        if (t.getValeur(r, c)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille)
{
    Tableau t(0, 32, 510, 650);
    t.addColonne(2);
    t.addLigne(10);
    t.setValeur(1, 1, 42);
    const LectureData l = lireFichierData(ecrireEntree(octets, taille), &t, 0);
    if (l.kind && (*l.kind < 0 || *l.kind > 255)) __builtin_trap();
    if (!formeApresLecture(t, 20, 4)) __builtin_trap();
    if (l.statut != Lecture::Lue) {
        if (cellulesRemplies(t) != 1 || *t.getValeur(1, 1) != 42) __builtin_trap();
    } else {
        if (!colonneVide(t, 2) || !colonneVide(t, 4)) __builtin_trap();
        if (!l.kind && cellulesRemplies(t) != 0) __builtin_trap();
    }
    return 0;
}
