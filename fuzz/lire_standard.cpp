// Any bytes as a standard file, read into a standards grid of 15 rows and 3
// columns. Besides what the sanitizers catch: the grid keeps its columns and
// grows only to a row the file fills, and a refused file writes no cell.
#include "entree.h"
#include "stdgui.h"
#include "tableau.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille)
{
    Tableau t(2, 32, 402, 496);
    t.addLigne(5);
    t.addColonne(1);
    const Lecture l = lireFichierStandard(ecrireEntree(octets, taille), &t);
    if (!formeApresLecture(t, 15, 3)) __builtin_trap();
    if (l != Lecture::Lue && cellulesRemplies(t) != 0) __builtin_trap();
    return 0;
}
