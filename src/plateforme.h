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

// Where a shown window's top-left corner stands on the screen, as the display
// has it now: on X11 the toolkit's own record can differ from it (a window
// it moved clear of the screen's edge, without a window manager to say so).
void positionALEcran(Fl_Window* fenetre, int& x, int& y);

// Replaces the system clipboard's contents (the CLIPBOARD selection on X11,
// the one that "Paste" menus read) with exactly that text, as plain text.
void copierPressePapiers(const std::string& texte);

// Opens a file to read it, in binary, as std::fopen(chemin, "rb") does, but
// only a regular file: for a FIFO, a device, a socket or a folder it gives
// null and sets `pasUnFichier`, and it never waits (an ordinary open of a
// FIFO waits for a writer, before any window shows). The name is UTF-8, as
// the file chooser gives it, so that names with accents or non-Latin letters
// work everywhere.
std::FILE* ouvrirEnLecture(const std::string& chemin, bool* pasUnFichier = nullptr);

// While it lives, the platform's Open dialog shows its folder with no file
// selected, so that Enter in it reads nothing. GTK 2's dialog, which the
// toolkit's chooser shows where GTK is installed, selects the first file of
// its folder once it has listed it, unless files are waiting to be selected
// by then: this asks it, before the listing, to select a name that the
// folder does not hold. Windows' dialog, and the toolkit's own chooser,
// preselect nothing. Build it after the chooser (which loads GTK) and before
// showing it, for an Open dialog only.
class SansPreselection {
public:
    explicit SansPreselection(const std::string& dossier);
    ~SansPreselection();
    SansPreselection(const SansPreselection&) = delete;
    SansPreselection& operator=(const SansPreselection&) = delete;

private:
    static int agir(void* moi);
    std::string absent;      // the name asked for, which the folder does not hold
    unsigned source = 0;     // GLib's handle of the call waiting to be made
    bool fait = false;
};

// The folder where the user keeps documents: the home folder on X11, the
// Documents folder on Windows. UTF-8.
std::string dossierDocuments();

// The path of `nom` inside `dossier`, with the platform's separator.
std::string cheminDans(const std::string& dossier, const std::string& nom);

// The process's working folder, and a change of it (false when it failed).
std::string dossierDeTravail();
bool allerDans(const std::string& dossier);

// The toolkit's driver that draws on the screen and its offscreens, which a
// driver of our own can extend (the plot drawn twice as large).
#ifdef _WIN32
class Fl_GDI_Graphics_Driver;
using PiloteEcran = Fl_GDI_Graphics_Driver;
#else
class Fl_Xlib_Graphics_Driver;
using PiloteEcran = Fl_Xlib_Graphics_Driver;
#endif

#ifdef _WIN32
// A UTF-8 name as the wide-character file functions of Windows take it.
std::wstring versUtf16(const std::string& utf8);
#endif

#endif
