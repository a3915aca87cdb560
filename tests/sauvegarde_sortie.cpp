// Saves a text as the file a path names, through the replacement that every
// save and export of the program goes through, and says what the user would
// be told: a program of its own, so that a test can run it as another user
// (setpriv), with no display.
// Usage: sauvegarde_sortie PATH TEXT; exits 0 when the file was written.
#include "dialogue.h"
#include "enregistrement.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    fonctionAlerte = [](const char* message) { std::printf("%s\n", message); };
    const std::string texte = argv[2];
    const bool ecrit = remplacerFichier(argv[1], std::vector<unsigned char>(texte.begin(), texte.end()));
    signalerSauvegarde({ecrit, 0});
    return ecrit ? 0 : 1;
}
