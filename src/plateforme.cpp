#include "plateforme.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#ifdef _WIN32
#include <FL/x.H>
#include <windows.h>
#include <direct.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#else
#include <FL/Fl_Image.H>
#include <FL/Fl_Pixmap.H>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "icone.xpm"
#endif

#ifdef _WIN32

void appliquerIcone(Fl_Window* fenetre)
{
    // Icon group 1 of the program's own resources; the toolkit keeps the
    // program's module handle in fl_display and registers the icon with the
    // window class when the first window is shown.
    fenetre->icon(LoadIconA(fl_display, MAKEINTRESOURCEA(1)));
}

void copierPressePapiers(const std::string& texte)
{
    // The toolkit pastes from its own copy for as long as it believes it owns
    // the clipboard, which it cannot unlearn if its owner window has closed.
    // Taking the clipboard through it first gives it a live owner window,
    // which emptying the clipboard below then tells that it owns it no more.
    Fl::copy(texte.data(), static_cast<int>(texte.size()), 1);

    // CF_TEXT as it is: no CR is added before the line feeds. The clipboard
    // owns the memory once SetClipboardData has taken it.
    HGLOBAL memoire = GlobalAlloc(GMEM_MOVEABLE, texte.size() + 1);
    if (!memoire) return;
    char* copie = static_cast<char*>(GlobalLock(memoire));
    std::memcpy(copie, texte.c_str(), texte.size() + 1);
    GlobalUnlock(memoire);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memoire);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, memoire)) GlobalFree(memoire);
    CloseClipboard();
}

std::wstring versUtf16(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
    std::wstring large(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &large[0], n);
    return large;
}

std::FILE* ouvrirFichier(const std::string& chemin, const char* mode)
{
    return _wfopen(versUtf16(chemin).c_str(), versUtf16(mode).c_str());
}

namespace {

std::string versUtf8(const wchar_t* large)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, large, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return "";
    std::string utf8(n - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, large, -1, &utf8[0], n, nullptr, nullptr);
    return utf8;
}

} // namespace

std::string dossierDocuments()
{
    wchar_t chemin[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, chemin) != S_OK)
        return "";
    return versUtf8(chemin);
}

std::string cheminDans(const std::string& dossier, const std::string& nom)
{
    if (dossier.empty() || dossier.back() == '\\' || dossier.back() == '/') return dossier + nom;
    return dossier + "\\" + nom;
}

std::string dossierDeTravail()
{
    wchar_t* chemin = _wgetcwd(nullptr, 0);
    if (!chemin) return "";
    const std::string utf8 = versUtf8(chemin);
    std::free(chemin);
    return utf8;
}

bool allerDans(const std::string& dossier)
{
    return !dossier.empty() && _wchdir(versUtf16(dossier).c_str()) == 0;
}

#else

void appliquerIcone(Fl_Window* fenetre)
{
    Fl_Pixmap dessin(icone_xpm);
    Fl_RGB_Image image(&dessin, FL_WHITE);
    fenetre->icon(&image);    // the window keeps its own copy
}

void copierPressePapiers(const std::string& texte)
{
    // Destination 1 is the clipboard; 0 would be the mouse's PRIMARY selection.
    // The toolkit keeps its own copy and serves it to whoever asks.
    Fl::copy(texte.data(), static_cast<int>(texte.size()), 1);
}

std::FILE* ouvrirFichier(const std::string& chemin, const char* mode)
{
    return std::fopen(chemin.c_str(), mode);    // POSIX names are bytes: UTF-8 as it is
}

std::string dossierDocuments()
{
    if (const char* maison = std::getenv("HOME"); maison && *maison) return maison;
    const passwd* compte = getpwuid(getuid());
    return compte && compte->pw_dir ? compte->pw_dir : "/";
}

std::string cheminDans(const std::string& dossier, const std::string& nom)
{
    if (dossier.empty() || dossier.back() == '/') return dossier + nom;
    return dossier + "/" + nom;
}

std::string dossierDeTravail()
{
    std::vector<char> chemin(4096);
    while (!getcwd(chemin.data(), chemin.size())) {
        if (errno != ERANGE) return "";
        chemin.resize(chemin.size() * 2);
    }
    return chemin.data();
}

bool allerDans(const std::string& dossier)
{
    return !dossier.empty() && chdir(dossier.c_str()) == 0;
}

#endif
