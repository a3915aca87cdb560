// What the program asks of the operating system: the window icon, the system
// clipboard through which other programs read what the grids copy, files
// opened by the names that the file chooser gives, and the folders a file
// dialog starts from. Windows and X11 each have their own branch of every
// function here.
#ifndef PLATEFORME_H
#define PLATEFORME_H

#include <cstdio>
#include <string>

class Fl_Window;

// Gives the window the program icon; call before the window is shown, so
// that the desktop finds it (_NET_WM_ICON on X11, the window class's icon on
// Windows).
void appliquerIcone(Fl_Window* fenetre);

// Replaces the system clipboard's contents (the CLIPBOARD selection on X11,
// the one that "Paste" menus read) with exactly that text, as plain text.
void copierPressePapiers(const std::string& texte);

// Opens a file as std::fopen does; the name is UTF-8, as the file chooser
// gives it, so that names with accents or non-Latin letters work everywhere.
std::FILE* ouvrirFichier(const std::string& chemin, const char* mode);

// The folder where the user keeps documents: the home folder on X11, the
// Documents folder on Windows. UTF-8.
std::string dossierDocuments();

// The path of `nom` inside `dossier`, with the platform's separator.
std::string cheminDans(const std::string& dossier, const std::string& nom);

// The process's working folder, and a change of it (false when it failed).
std::string dossierDeTravail();
bool allerDans(const std::string& dossier);

#ifdef _WIN32
// A UTF-8 name as the wide-character file functions of Windows take it.
std::wstring versUtf16(const std::string& utf8);
#endif

#endif
