// A clipboard owner that answers late, as a busy program does: takes the
// CLIPBOARD selection with the text given, prints "ready", and answers each
// request of a paste only after the given number of seconds. Prints
// "answered" each time it has handed the text over; ends when another
// program takes the clipboard.
//
//     proprietaire_lent TEXT SECONDS
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct Atomes {
    Atom clipboard, targets, utf8, texte;
};

// Writes the answer into the requestor's property; false when the target is
// not one we serve (the request is then refused).
bool ecrireReponse(Display* d, const XSelectionRequestEvent& r, const Atomes& a, const std::string& texte)
{
    const Atom propriete = r.property != None ? r.property : r.target;
    if (r.target == a.targets) {
        const Atom offerts[] = {a.targets, a.utf8, XA_STRING, a.texte};
        XChangeProperty(d, r.requestor, propriete, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offerts), 4);
        return true;
    }
    if (r.target == a.utf8 || r.target == XA_STRING || r.target == a.texte) {
        const Atom type = r.target == a.texte ? a.utf8 : r.target;
        XChangeProperty(d, r.requestor, propriete, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(texte.data()),
                        static_cast<int>(texte.size()));
        return true;
    }
    return false;
}

void repondre(Display* d, const XSelectionRequestEvent& r, bool servi)
{
    XEvent e = {};
    e.xselection.type = SelectionNotify;
    e.xselection.display = d;
    e.xselection.requestor = r.requestor;
    e.xselection.selection = r.selection;
    e.xselection.target = r.target;
    e.xselection.property = servi ? (r.property != None ? r.property : r.target) : None;
    e.xselection.time = r.time;
    XSendEvent(d, r.requestor, False, NoEventMask, &e);
    XFlush(d);
}

// A requestor that went away meanwhile makes its answer fail: that is no
// reason to stop serving the others.
int ignorerErreur(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEXT SECONDS\n", argv[0]);
        return 2;
    }
    const std::string texte = argv[1];
    const auto delai = std::chrono::duration<double>(std::atof(argv[2]));

    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    XSetErrorHandler(ignorerErreur);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atomes a = {XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "TARGETS", False),
                      XInternAtom(d, "UTF8_STRING", False), XInternAtom(d, "TEXT", False)};
    XSetSelectionOwner(d, a.clipboard, w, CurrentTime);
    if (XGetSelectionOwner(d, a.clipboard) != w) return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionClear) break;
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        std::this_thread::sleep_for(delai);
        const bool servi = ecrireReponse(d, r, a, texte);
        repondre(d, r, servi);
        if (servi && r.target != a.targets) {
            std::printf("answered\n");
            std::fflush(stdout);
        }
    }
    XCloseDisplay(d);
    return 0;
}
