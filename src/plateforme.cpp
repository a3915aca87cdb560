#include "plateforme.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#ifdef _WIN32
#include <FL/x.H>
#include <windows.h>
#include <direct.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <cstring>
#else
#include <FL/Fl_Image.H>
#include <FL/Fl_Pixmap.H>
#include <FL/x.H>

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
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

void positionALEcran(Fl_Window* fenetre, int& x, int& y)
{
    x = fenetre->x();
    y = fenetre->y();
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

std::FILE* ouvrirEnLecture(const std::string& chemin, bool* pasUnFichier)
{
    if (pasUnFichier) *pasUnFichier = false;
    std::FILE* f = _wfopen(versUtf16(chemin).c_str(), L"rb");
    if (!f) return nullptr;
    struct _stat64 etat;
    if (_fstat64(_fileno(f), &etat) == 0 && (etat.st_mode & _S_IFMT) == _S_IFREG) return f;
    std::fclose(f);
    if (pasUnFichier) *pasUnFichier = true;
    return nullptr;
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

SansPreselection::SansPreselection(const std::string&) {}
SansPreselection::~SansPreselection() {}
int SansPreselection::agir(void*) { return 0; }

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

void positionALEcran(Fl_Window* fenetre, int& x, int& y)
{
    x = fenetre->x();
    y = fenetre->y();
    if (!fenetre->shown()) return;
    Window enfant;
    XTranslateCoordinates(fl_display, fl_xid(fenetre), RootWindow(fl_display, fl_screen), 0, 0, &x, &y,
                          &enfant);
}

void copierPressePapiers(const std::string& texte)
{
    // Destination 1 is the clipboard; 0 would be the mouse's PRIMARY selection.
    // The toolkit keeps its own copy and serves it to whoever asks.
    Fl::copy(texte.data(), static_cast<int>(texte.size()), 1);
}

std::FILE* ouvrirEnLecture(const std::string& chemin, bool* pasUnFichier)
{
    if (pasUnFichier) *pasUnFichier = false;
    // POSIX names are bytes: UTF-8 as it is. O_NONBLOCK: opening a FIFO, or a
    // device that waits for a line, returns at once; fstat then tells.
    const int fd = open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat etat;
    const bool lu = fstat(fd, &etat) == 0;
    if (!lu || !S_ISREG(etat.st_mode)) {
        if (pasUnFichier) *pasUnFichier = lu;
        close(fd);
        return nullptr;
    }
    std::FILE* f = nullptr;
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

namespace {

// The GLib and GTK 2 functions the Open dialog is asked through. The toolkit
// loads GTK itself, its symbols global, when a chooser is built: they are
// looked up by name, and are all null where GTK is not loaded.
struct ListeGtk {
    void* donnee;
    ListeGtk* suivant;
    ListeGtk* precedent;
};
struct Gtk {
    unsigned (*g_idle_add_full)(int, int (*)(void*), void*, void (*)(void*));
    int (*g_source_remove)(unsigned);
    ListeGtk* (*gtk_window_list_toplevels)();
    void (*g_list_free)(ListeGtk*);
    unsigned long (*gtk_file_chooser_get_type)();
    int (*g_type_check_instance_is_a)(void*, unsigned long);
    int (*gtk_widget_get_visible)(void*);
    int (*gtk_file_chooser_get_action)(void*);
    void (*gtk_file_chooser_unselect_all)(void*);
    int (*gtk_file_chooser_select_filename)(void*, const char*);
};

template <typename F>
bool lier(F& f, const char* nom)
{
    f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, nom));
    return f != nullptr;
}

// Null where GTK is not loaded.
const Gtk* gtk()
{
    static Gtk g;
    const bool trouve = lier(g.g_idle_add_full, "g_idle_add_full") && lier(g.g_source_remove, "g_source_remove")
                        && lier(g.gtk_window_list_toplevels, "gtk_window_list_toplevels")
                        && lier(g.g_list_free, "g_list_free")
                        && lier(g.gtk_file_chooser_get_type, "gtk_file_chooser_get_type")
                        && lier(g.g_type_check_instance_is_a, "g_type_check_instance_is_a")
                        && lier(g.gtk_widget_get_visible, "gtk_widget_get_visible")
                        && lier(g.gtk_file_chooser_get_action, "gtk_file_chooser_get_action")
                        && lier(g.gtk_file_chooser_unselect_all, "gtk_file_chooser_unselect_all")
                        && lier(g.gtk_file_chooser_select_filename, "gtk_file_chooser_select_filename");
    return trouve ? &g : nullptr;
}

} // namespace

SansPreselection::SansPreselection(const std::string& dossier)
{
    const Gtk* g = gtk();
    if (!g) return;
    std::random_device alea;
    struct stat etat;
    do absent = cheminDans(dossier, ".stdcurve-nothing-" + std::to_string(alea()));
    while (lstat(absent.c_str(), &etat) == 0);
    // Before anything else in the dialog's own event loop: before the
    // listing of its folder, whose results come at the default priority.
    constexpr int PRIORITE_HAUTE = -100;    // G_PRIORITY_HIGH
    source = g->g_idle_add_full(PRIORITE_HAUTE, agir, this, nullptr);
}

SansPreselection::~SansPreselection()
{
    if (source && !fait) gtk()->g_source_remove(source);
}

// Runs once, in the first turn of the dialog's loop, on every Open dialog shown.
int SansPreselection::agir(void* donnee)
{
    SansPreselection* moi = static_cast<SansPreselection*>(donnee);
    moi->fait = true;
    const Gtk* g = gtk();
    constexpr int OUVRIR = 0;    // GTK_FILE_CHOOSER_ACTION_OPEN
    ListeGtk* fenetres = g->gtk_window_list_toplevels();
    for (ListeGtk* l = fenetres; l; l = l->suivant) {
        void* w = l->donnee;
        if (!g->g_type_check_instance_is_a(w, g->gtk_file_chooser_get_type()) || !g->gtk_widget_get_visible(w)
            || g->gtk_file_chooser_get_action(w) != OUVRIR)
            continue;
        g->gtk_file_chooser_unselect_all(w);
        g->gtk_file_chooser_select_filename(w, moi->absent.c_str());
    }
    g->g_list_free(fenetres);
    return 0;    // done: the source goes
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
