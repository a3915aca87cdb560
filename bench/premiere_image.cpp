// Launches a program and measures, from outside it, how long it takes to put
// its first frame on the screen and how much memory it held by then.
//
// The observer is an X client of its own that acts as the window manager of a
// private X server: the program's request to map a top-level window comes to
// it, and it attaches a damage record (the X DAMAGE extension) to the window
// before mapping it, so the server reports every drawing into the window the
// moment it executes it, from the very first. The first frame is the first
// drawing into a mapped top-level window: a double-buffered toolkit window
// reaches the server as one copy of its whole back buffer, and the server
// paints nothing itself into a window without a background, so that report
// marks the frame complete. The time runs from just before the launch to the
// receipt of that report. Polling the window from outside (xdotool, xwininfo)
// would only see the map, tens of milliseconds early or late.
//
// The memory is the process's peak resident set (VmHWM) read a short while
// after the first frame, before the program is terminated.
//
// Usage: premiere_image PROGRAM [ARGUMENTS...]
// Prints one line: the milliseconds to the first frame and the peak resident
// set in KiB. Fails when no frame comes within 20 seconds.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

using Horloge = std::chrono::steady_clock;

// The DAMAGE extension spoken directly: two requests and one event.
xcb_extension_t extensionDamage = {"DAMAGE", 0};
constexpr uint8_t DAMAGE_QUERY_VERSION = 0;
constexpr uint8_t DAMAGE_CREATE = 1;
constexpr uint8_t DAMAGE_NOTIFY = 0;               // offset from the extension's first event
constexpr uint8_t DAMAGE_RAW_RECTANGLES = 0;       // a report for every drawing

struct RequeteVersion {
    uint8_t majeur, mineur;
    uint16_t longueur;
    uint32_t versionMajeure, versionMineure;
};

struct RequeteCreation {
    uint8_t majeur, mineur;
    uint16_t longueur;
    uint32_t damage;
    uint32_t dessinable;
    uint8_t niveau;
    uint8_t bourrage[3];
};

// Sends one request of the extension; xcb fills in the opcodes and the length.
template <typename Requete>
unsigned envoyer(xcb_connection_t* c, uint8_t code, Requete& r, bool sansReponse)
{
    xcb_protocol_request_t entete = {2, &extensionDamage, code, sansReponse};
    iovec parties[4];
    parties[2].iov_base = &r;
    parties[2].iov_len = sizeof r;
    parties[3].iov_base = nullptr;
    parties[3].iov_len = 0;
    return xcb_send_request(c, 0, parties + 2, &entete);
}

bool activerDamage(xcb_connection_t* c)
{
    RequeteVersion r{};
    r.versionMajeure = 1;
    r.versionMineure = 1;
    xcb_generic_error_t* erreur = nullptr;
    void* reponse = xcb_wait_for_reply(c, envoyer(c, DAMAGE_QUERY_VERSION, r, false), &erreur);
    const bool ok = reponse != nullptr && erreur == nullptr;
    std::free(reponse);
    std::free(erreur);
    return ok;
}

void suivreDessins(xcb_connection_t* c, xcb_window_t fenetre)
{
    RequeteCreation r{};
    r.damage = xcb_generate_id(c);
    r.dessinable = fenetre;
    r.niveau = DAMAGE_RAW_RECTANGLES;
    envoyer(c, DAMAGE_CREATE, r, true);
    xcb_flush(c);
}

// The process's peak resident set in KiB, from the kernel's own account.
long picResident(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string ligne;
    while (std::getline(f, ligne)) {
        if (ligne.rfind("VmHWM:", 0) == 0) return std::stol(ligne.substr(6));
    }
    return -1;
}

pid_t lancer(char** argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The measurement is this program's only output.
        const int nulle = open("/dev/null", O_WRONLY);
        if (nulle >= 0) dup2(nulle, STDOUT_FILENO);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

// Maps a window that its program asked to map, once its drawings are watched.
void montrer(xcb_connection_t* c, xcb_window_t fenetre)
{
    suivreDessins(c, fenetre);
    xcb_map_window(c, fenetre);
    xcb_flush(c);
}

// A window manager grants every move and resize asked for.
void configurer(xcb_connection_t* c, const xcb_configure_request_event_t* cr)
{
    uint32_t valeurs[7];
    int n = 0;
    const uint16_t m = cr->value_mask;
    if (m & XCB_CONFIG_WINDOW_X) valeurs[n++] = static_cast<uint32_t>(cr->x);
    if (m & XCB_CONFIG_WINDOW_Y) valeurs[n++] = static_cast<uint32_t>(cr->y);
    if (m & XCB_CONFIG_WINDOW_WIDTH) valeurs[n++] = cr->width;
    if (m & XCB_CONFIG_WINDOW_HEIGHT) valeurs[n++] = cr->height;
    if (m & XCB_CONFIG_WINDOW_BORDER_WIDTH) valeurs[n++] = cr->border_width;
    if (m & XCB_CONFIG_WINDOW_SIBLING) valeurs[n++] = cr->sibling;
    if (m & XCB_CONFIG_WINDOW_STACK_MODE) valeurs[n++] = cr->stack_mode;
    xcb_configure_window(c, cr->window, m, valeurs);
    xcb_flush(c);
}

// Waits for the first drawing into a mapped top-level window; false when the
// program ends or nothing is drawn before the deadline.
bool attendrePremiereImage(xcb_connection_t* c, uint8_t premierEvenement, pid_t pid,
                           Horloge::time_point limite)
{
    std::set<xcb_window_t> montrees;
    pollfd attente = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (Horloge::now() < limite) {
        xcb_generic_event_t* e;
        while ((e = xcb_poll_for_event(c)) != nullptr) {
            const uint8_t type = e->response_type & 0x7f;
            bool fini = false;
            if (type == XCB_MAP_REQUEST) {
                const xcb_window_t f = reinterpret_cast<xcb_map_request_event_t*>(e)->window;
                montrer(c, f);
                montrees.insert(f);
            } else if (type == XCB_CONFIGURE_REQUEST) {
                configurer(c, reinterpret_cast<xcb_configure_request_event_t*>(e));
            } else if (type == premierEvenement + DAMAGE_NOTIFY) {
                uint32_t dessinable;
                std::memcpy(&dessinable, reinterpret_cast<char*>(e) + 4, sizeof dessinable);
                fini = montrees.count(dessinable) > 0;
            }
            std::free(e);
            if (fini) return true;
        }
        if (xcb_connection_has_error(c)) return false;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        poll(&attente, 1, 50);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "premiere_image: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &extensionDamage);
    if (damage == nullptr || !damage->present || !activerDamage(c)) {
        std::fprintf(stderr, "premiere_image: the X server has no DAMAGE extension\n");
        return 2;
    }
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Only one client may redirect the root's children: the server refuses
    // when a window manager already runs.
    const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_generic_error_t* refus = xcb_request_check(
        c, xcb_change_window_attributes_checked(c, racine, XCB_CW_EVENT_MASK, &masque));
    if (refus != nullptr) {
        std::free(refus);
        std::fprintf(stderr, "premiere_image: needs an X server without a window manager\n");
        return 2;
    }

    const Horloge::time_point debut = Horloge::now();
    const pid_t pid = lancer(argv + 1);
    const bool vue = attendrePremiereImage(c, damage->first_event, pid,
                                           debut + std::chrono::seconds(20));
    const Horloge::time_point image = Horloge::now();

    // A moment for whatever the program still does once it is on screen.
    usleep(200000);
    const long memoire = picResident(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    if (!vue || memoire < 0) {
        std::fprintf(stderr, "premiere_image: %s drew no window\n", argv[1]);
        return 1;
    }
    std::printf("%.3f %ld\n",
                std::chrono::duration<double, std::milli>(image - debut).count(), memoire);
    return 0;
}
