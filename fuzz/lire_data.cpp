// Any bytes as a data file, read into a grid of the evaluation window's shape
// with no transformation (20 rows, 4 columns). Besides what the sanitizers
// catch: the kind is a byte, the grid keeps its columns and grows only to a
// row the file fills, and a refused file leaves it untouched.
#include "datagui.h"
#include "entree.h"
#include "tableau.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille)
{
    Tableau t(0, 32, 510, 650);
    t.addColonne(2);
    t.addLigne(10);
    const LectureData l = lireFichierData(ecrireEntree(octets, taille), &t, 0);
    if (l.kind && (*l.kind < 0 || *l.kind > 255)) __builtin_trap();
    if (!formeApresLecture(t, 20, 4)) __builtin_trap();
    if ((l.statut != Lecture::Lue || !l.kind) && cellulesRemplies(t) != 0) __builtin_trap();
    return 0;
}
