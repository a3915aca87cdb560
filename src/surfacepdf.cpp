// The PDF surface: a graphics driver that writes libharu page operators.
// Coordinates are the toolkit's (origin top left, y down, one unit a point at
// scale 1); each call maps them onto the page, whose origin is bottom left.
#include "surfacepdf.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// ------------------------------------------------------------ text encoding

namespace {

// The code points of Windows-1252 bytes 0x80 to 0x9F; 0 where none.
const unsigned short cp1252Haut[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Maps one code point to its Windows-1252 byte. ASCII and 0xA0 to 0xFF keep their value; the rest
// is looked up by table position, so 0x2014 at index 23 gives 0x80 + 23 = 0x97. The table's zeros
// cannot match, since code 0 has already returned, so 0x81 ends as a question mark.
char octetCp1252(unsigned code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (int i = 0; i < 32; ++i)
        if (cp1252Haut[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

// longueur counts bytes, not characters, and the text needs no terminator. Measuring and drawing
// both convert through here, so a width is that of the bytes really written.
std::string versCp1252(const char* utf8, int longueur)
{
    std::string texte;
    const char* fin = utf8 + longueur;
    for (const char* p = utf8; p < fin;) {
        int lus = 0;
        const unsigned code = fl_utf8decode(p, fin, &lus);
        texte += octetCp1252(code);
        // The step is at least one byte, so the loop ends even if the decoder reports no length.
        p += lus > 0 ? lus : 1;
    }
    return texte;
}

// ------------------------------------------------------------ the driver

namespace {

struct Point {
    double x, y;
};

// A rectangle in page units measured from the top left of the page.
struct Cadre {
    double x, y, w, h;
};

// The result holds a value even when the rectangles do not meet: it is then a rectangle of zero
// size. That matters on the clip stack, where an empty optional means no clip at all, while a
// zero-size rectangle hides everything. {0, 0, 100, 50} with {80, 20, 40, 60} gives {80, 20, 20,
// 30}.
std::optional<Cadre> intersection(const Cadre& a, const Cadre& b)
{
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return Cadre{x0, y0, 0, 0};
    return Cadre{x0, y0, x1 - x0, y1 - y0};
}

// The base-14 font for each of the toolkit's standard faces.
const char* nomPolice(Fl_Font face)
{
    // The order follows the toolkit's face numbers, so entries cannot be moved. The two screen
    // faces, 13 and 14, share Courier, and a face outside 0 to 15 falls back to Helvetica.
    static const char* const noms[] = {
        "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
        "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
        "Symbol", "Courier", "Courier-Bold", "ZapfDingbats",
    };
    return face >= 0 && face < 16 ? noms[face] : noms[0];
}

// Declared ahead because the constructor below passes it to the library, while its body needs the
// complete class.
void noterErreur(HPDF_STATUS, HPDF_STATUS, void* donnees);

} // namespace

// Draws on the page in hand, and ignores drawing while page is null. Shapes go through tracer and
// remplir, which convert with versPage at the moment of writing, so origin, scale and translations
// act on what is drawn after they change.
class PilotePdf : public Fl_Graphics_Driver {
public:
    PilotePdf(double largeur, double hauteur, int marge)
        : largeurPage(largeur), hauteurPage(hauteur), marge(marge)
    {
        // The driver itself is handed over as the error handler's data, so its address must stay
        // the same as long as the document lives. It is held by pointer in the surface for its
        // whole life.
        doc = HPDF_New(noterErreur, this);
        if (!doc) echec = true;
    }

    ~PilotePdf() override
    {
        // Pages and fonts belong to the document and go with it; page and police are borrowed
        // pointers.
        if (doc) HPDF_Free(doc);
    }

    const char* class_name() override { return "PilotePdf"; }

    bool echec = false;
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    double largeurPage, hauteurPage;
    int marge;
    double echelleX = 1.0, echelleY = 1.0;
    int origineX = 0, origineY = 0;
    std::vector<Point> translations;

    // Starts a page with no clip, no translation, origin zero and scale 1. The previous page must
    // have gone through finirPage, because clipActif is reset here without a restore. If the page
    // cannot be added, page is null and start_page reports it.
    void nouvellePage()
    {
        if (!doc) return;
        page = HPDF_AddPage(doc);
        if (!page) return;
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(largeurPage));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(hauteurPage));
        cadres.clear();
        clipActif = false;
        translations.clear();
        origineX = origineY = 0;
        echelleX = echelleY = 1.0;
        // A new PDF page starts with the format's own default colour and line, so the driver's
        // current ones are written to it.
        appliquerEtat();
    }

    void finirPage()
    {
        // Balances the save made by appliquerClip, so that the page does not end with a graphics
        // state still open.
        if (page && clipActif) HPDF_Page_GRestore(page);
        clipActif = false;
        cadres.clear();
        page = nullptr;
    }

    // ---- the toolkit's drawing calls

    void color(Fl_Color c) override
    {
        // The base class keeps the colour too, so the toolkit can read back the current one.
        // Fl::get_color then resolves an index of the colour map to red, green and blue.
        Fl_Graphics_Driver::color(c);
        Fl::get_color(c, rouge, vert, bleu);
        appliquerCouleur();
    }

    void color(uchar r, uchar g, uchar b) override
    {
        Fl_Graphics_Driver::color(fl_rgb_color(r, g, b));
        rouge = r; vert = g; bleu = b;
        appliquerCouleur();
    }

    void line_style(int style, int largeur, char*) override
    {
        // The low byte holds the dash pattern; the cap and join bits above it are dropped. A width
        // of 0, the toolkit's default line, becomes 1.
        styleTrait = style & 0xFF;
        epaisseur = largeur > 0 ? largeur : 1;
        appliquerTrait();
    }

    void rect(int x, int y, int w, int h) override
    {
        if (w <= 0 || h <= 0) return;
        // The outline runs through the centres of the border pixels: rect(10, 20, 5, 4) goes from
        // 10.5, 20.5 to 14.5, 23.5, and a stroke one unit wide then covers exactly 10 to 15 and 20
        // to 24.
        tracer({{x + 0.5, y + 0.5}, {x + w - 0.5, y + 0.5},
                {x + w - 0.5, y + h - 0.5}, {x + 0.5, y + h - 0.5}}, true);
    }

    void rectf(int x, int y, int w, int h) override
    {
        if (w <= 0 || h <= 0 || !page) return;
        const Point a = versPage(x, y);
        const Point b = versPage(x + w, y + h);
        // PDF wants the lower left corner and a positive height, and y grows upwards there, so b.y
        // is the smaller one. On a page 842 high without margin at scale 1, rectf(10, 20, 30, 5)
        // has a.y = 822 and b.y = 817: a rectangle at 10, 817, 5 high.
        HPDF_Page_Rectangle(page, r(a.x), r(b.y), r(b.x - a.x), r(a.y - b.y));
        HPDF_Page_Fill(page);
    }

    void point(int x, int y) override { rectf(x, y, 1, 1); }

    void xyline(int x, int y, int x1) override { line(x, y, x1, y); }
    void xyline(int x, int y, int x1, int y2) override { line(x, y, x1, y, x1, y2); }
    void xyline(int x, int y, int x1, int y2, int x3) override
    {
        // The segments form a single path, so the corners are joined and a dash pattern runs on
        // around them.
        tracer({c(x, y), c(x1, y), c(x1, y2), c(x3, y2)}, false);
    }
    void yxline(int x, int y, int y1) override { line(x, y, x, y1); }
    void yxline(int x, int y, int y1, int x2) override { line(x, y, x, y1, x2, y1); }
    void yxline(int x, int y, int y1, int x2, int y3) override
    {
        tracer({c(x, y), c(x, y1), c(x2, y1), c(x2, y3)}, false);
    }

    void line(int x, int y, int x1, int y1) override { tracer({c(x, y), c(x1, y1)}, false); }
    void line(int x, int y, int x1, int y1, int x2, int y2) override
    {
        tracer({c(x, y), c(x1, y1), c(x2, y2)}, false);
    }

    void loop(int x0, int y0, int x1, int y1, int x2, int y2) override
    {
        tracer({c(x0, y0), c(x1, y1), c(x2, y2)}, true);
    }
    void loop(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) override
    {
        tracer({c(x0, y0), c(x1, y1), c(x2, y2), c(x3, y3)}, true);
    }
    void polygon(int x0, int y0, int x1, int y1, int x2, int y2) override
    {
        // Fills use the corners as given, without the half-pixel shift that strokes get.
        remplir({{double(x0), double(y0)}, {double(x1), double(y1)}, {double(x2), double(y2)}});
    }
    void polygon(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) override
    {
        remplir({{double(x0), double(y0)}, {double(x1), double(y1)},
                 {double(x2), double(y2)}, {double(x3), double(y3)}});
    }

    // Vertices of fl_begin_line() ... fl_end_*(), through the toolkit's matrix.
    void begin_points() override { commencer(Forme::Points); }
    void begin_line() override { commencer(Forme::Ligne); }
    void begin_loop() override { commencer(Forme::Boucle); }
    void begin_polygon() override { commencer(Forme::Polygone); }
    void begin_complex_polygon() override { commencer(Forme::Polygone); }
    void gap() override {}
    void vertex(double x, double y) override
    {
        // The toolkit's matrix is applied here and the page mapping later, in chemin. Points that
        // arrive through transformed_vertex have already been through the matrix and must not pass
        // it twice.
        sommets.push_back({transform_x(x, y), transform_y(x, y)});
    }
    void transformed_vertex(double x, double y) override { sommets.push_back({x, y}); }
    void curve(double x0, double y0, double x1, double y1, double x2, double y2,
               double x3, double y3) override
    {
        // Samples the cubic Bézier curve at 17 values of t, both ends included. At t = 0.5 the
        // weights are 0.125, 0.375, 0.375 and 0.125, which add up to 1.
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
            vertex(a * x0 + b * x1 + d * x2 + e * x3, a * y0 + b * y1 + d * y2 + e * y3);
        }
    }
    void circle(double x, double y, double rayon) override
    {
        const double cx = transform_x(x, y), cy = transform_y(x, y);
        const double rx = transform_dx(rayon, 0), ry = transform_dy(0, rayon);
        // Adds 32 vertices, 11.25 degrees apart, to the shape begun. The first is not repeated at
        // the end: closing the ring is left to end_loop or end_polygon.
        for (int i = 0; i < 32; ++i) {
            const double a = i * 2 * M_PI / 32;
            sommets.push_back({cx + rx * std::cos(a), cy + std::fabs(ry) * std::sin(a)});
        }
    }
    void arc(double x, double y, double rayon, double debut, double fin) override
    {
        // Segments span less than 10 degrees, with two at least: from 0 to 90 gives n = 10, hence
        // 11 vertices 9 degrees apart. The sine is subtracted below because y points down while
        // angles turn counterclockwise.
        const int n = std::max(2, static_cast<int>(std::fabs(fin - debut) / 10) + 1);
        for (int i = 0; i <= n; ++i) {
            const double a = (debut + (fin - debut) * i / n) * M_PI / 180;
            vertex(x + rayon * std::cos(a), y - rayon * std::sin(a));
        }
    }
    void arc(int x, int y, int w, int h, double a1, double a2) override
    {
        // Builds its own list of points, so a shape being collected in sommets is left untouched.
        tracer(ellipse(x, y, w, h, a1, a2, false), false);
    }
    void pie(int x, int y, int w, int h, double a1, double a2) override
    {
        remplir(ellipse(x, y, w, h, a1, a2, true));
    }
    void end_points() override
    {
        for (const Point& p : sommets) point(static_cast<int>(p.x), static_cast<int>(p.y));
        sommets.clear();
    }
    void end_line() override { tracerSommets(false); }
    void end_loop() override { tracerSommets(true); }
    void end_polygon() override { remplir(sommets); sommets.clear(); }
    void end_complex_polygon() override { end_polygon(); }

    // ---- clipping, kept as a stack of page rectangles; "none" lifts it

    void push_clip(int x, int y, int w, int h) override
    {
        // Clips are stored in page units, so a later change of origin, scale or translation does
        // not move them. Each entry is already cut by the one beneath it, so a pop has nothing to
        // recompute. Above a lifted clip, the new rectangle stands alone.
        Cadre nouveau = versPage(x, y, w, h);
        if (!cadres.empty() && cadres.back()) nouveau = *intersection(*cadres.back(), nouveau);
        cadres.push_back(nouveau);
        appliquerClip();
    }
    void push_no_clip() override
    {
        // The empty entry lifts the clip while the earlier ones stay below it, ready for pop_clip.
        cadres.push_back(std::nullopt);
        appliquerClip();
    }
    void pop_clip() override
    {
        // A pop on an empty stack is tolerated; the clip is then simply absent.
        if (!cadres.empty()) cadres.pop_back();
        appliquerClip();
    }
    int not_clipped(int x, int y, int w, int h) override
    {
        if (cadres.empty() || !cadres.back()) return 1;
        const Cadre i = *intersection(*cadres.back(), versPage(x, y, w, h));
        return i.w > 0 && i.h > 0;
    }
    int clip_box(int x, int y, int w, int h, int& X, int& Y, int& W, int& H) override
    {
        X = x; Y = y; W = w; H = h;
        if (cadres.empty() || !cadres.back()) return 0;
        const Cadre i = *intersection(*cadres.back(), versPage(x, y, w, h));
        const Point haut = depuisPage(i.x, i.y);
        const Point bas = depuisPage(i.x + i.w, i.y + i.h);
        // The box is rounded inwards to whole units: edges at 10.4 and 20.6 give X = 11 and W = 20
        // - 11 = 9. The 1e-9 absorbs rounding error from the conversion, so that 10.0000000001
        // remains 10 instead of becoming 11.
        X = static_cast<int>(std::ceil(haut.x - 1e-9));
        Y = static_cast<int>(std::ceil(haut.y - 1e-9));
        W = std::max(0, static_cast<int>(std::floor(bas.x + 1e-9)) - X);
        H = std::max(0, static_cast<int>(std::floor(bas.y + 1e-9)) - Y);
        return X != x || Y != y || W != w || H != h;
    }

    // ---- text

    void font(Fl_Font face, Fl_Fontsize taille) override
    {
        // The base class records face and size; size() is read from it when text is measured and
        // written. Without a document police is null, which makes widths zero and leaves text
        // undrawn.
        Fl_Graphics_Driver::font(face, taille);
        police = doc ? HPDF_GetFont(doc, nomPolice(face), "WinAnsiEncoding") : nullptr;
    }

    double width(const char* texte, int n) override
    {
        if (!police) return 0;
        const std::string t = versCp1252(texte, n);
        const HPDF_TextWidth l = HPDF_Font_TextWidth(
            police, reinterpret_cast<const HPDF_BYTE*>(t.data()), static_cast<HPDF_UINT>(t.size()));
        // The library gives widths in thousandths of the font size: 500 at size 12 is 6 units. The
        // page scale is left out, as the toolkit lays text out in its own units.
        return l.width * size() / 1000.0;
    }

    double width(unsigned int code) override
    {
        char utf8[8];
        const int n = fl_utf8encode(code, utf8);
        return width(utf8, n);
    }

    int height() override
    {
        if (!police) return size();
        // The font's descent is negative, so subtracting it adds the part below the baseline. An
        // ascent of 718 and a descent of -207 at size 12 give 11.1, rounded up to 12.
        return static_cast<int>(std::ceil(
            (HPDF_Font_GetAscent(police) - HPDF_Font_GetDescent(police)) * size() / 1000.0));
    }

    int descent() override
    {
        if (!police) return 0;
        return static_cast<int>(std::ceil(-HPDF_Font_GetDescent(police) * size() / 1000.0));
    }

    void text_extents(const char* texte, int n, int& dx, int& dy, int& w, int& h) override
    {
        dx = 0;
        w = static_cast<int>(std::ceil(width(texte, n)));
        h = height();
        // The box comes from the font's metrics, not from the glyphs' ink. dy is its top relative
        // to the baseline, hence negative: a descent of 3 and a height of 12 give -9.
        dy = descent() - h;
    }

    void draw(const char* texte, int n, int x, int y) override { ecrire(texte, n, x, y, 0); }
    void draw(int angle, const char* texte, int n, int x, int y) override
    {
        ecrire(texte, n, x, y, angle);
    }
    void rtl_draw(const char* texte, int n, int x, int y) override
    {
        // Here x is the right end of the text, so the start is found by stepping back its width.
        ecrire(texte, n, x - width(texte, n), y, 0);
    }

private:
    enum class Forme { Aucune, Points, Ligne, Boucle, Polygone };

    uchar rouge = 0, vert = 0, bleu = 0;
    int styleTrait = FL_SOLID;
    int epaisseur = 1;
    HPDF_Font police = nullptr;
    // The top entry is the clip in force. An empty stack or an empty optional on top both mean no
    // clip.
    std::vector<std::optional<Cadre>> cadres;
    // True while the page has a graphics-state save to undo; saves and restores are paired through
    // it.
    bool clipActif = false;
    Forme forme = Forme::Aucune;
    // The vertices of the shape begun, in toolkit coordinates after the matrix and before the page
    // mapping.
    std::vector<Point> sommets;

    static HPDF_REAL r(double v) { return static_cast<HPDF_REAL>(v); }

    // A pixel's centre: where the toolkit's one-pixel lines run.
    static Point c(int x, int y) { return {x + 0.5, y + 0.5}; }

    // The origin and the translations in force add up in toolkit units; the scale is applied to
    // their sum.
    double decalageX() const
    {
        double d = origineX;
        for (const Point& t : translations) d += t.x;
        return d;
    }
    double decalageY() const
    {
        double d = origineY;
        for (const Point& t : translations) d += t.y;
        return d;
    }

    // Toolkit coordinates to PDF points (origin bottom left), and to the
    // page's top-left-based units of the clip stack.
    Point versPage(double x, double y) const
    {
        // The margin is not scaled. With a height of 842, a margin of 36, scale 0.5 and no shift,
        // y = 100 lands at 842 - (36 + 50) = 756. This form, with two arguments, measures y from
        // the bottom; the one with four measures it from the top.
        return {marge + echelleX * (decalageX() + x),
                hauteurPage - (marge + echelleY * (decalageY() + y))};
    }
    Cadre versPage(int x, int y, int w, int h) const
    {
        return {marge + echelleX * (decalageX() + x), marge + echelleY * (decalageY() + y),
                echelleX * w, echelleY * h};
    }
    Point depuisPage(double x, double y) const
    {
        // Inverse of the four-argument versPage, so y must be measured from the top of the page.
        // Neither scale may be zero.
        return {(x - marge) / echelleX - decalageX(), (y - marge) / echelleY - decalageY()};
    }

    void appliquerCouleur()
    {
        if (!page) return;
        // PDF keeps separate colours for strokes and fills where the toolkit has one, so both are
        // set. Text takes the fill colour.
        HPDF_Page_SetRGBStroke(page, rouge / 255.0f, vert / 255.0f, bleu / 255.0f);
        HPDF_Page_SetRGBFill(page, rouge / 255.0f, vert / 255.0f, bleu / 255.0f);
    }

    void appliquerTrait()
    {
        if (!page) return;
        // Dashes grow with the line: width 2 at scale 0.5 makes a unit of 1 point, so FL_DASH is 3
        // on and 1 off. An empty pattern means a solid line.
        const double unite = epaisseur * echelleX;
        HPDF_Page_SetLineWidth(page, r(unite));
        if (styleTrait == FL_DASH) poserTirets(HPDF_Page_SetDash, page, {3 * unite, unite});
        else if (styleTrait == FL_DOT) poserTirets(HPDF_Page_SetDash, page, {unite, unite});
        else poserTirets(HPDF_Page_SetDash, page, {});
    }

    // libharu 2.3 (Debian's) takes dash lengths as integers, 2.4 as reals:
    // the overload that matches the library's function is the one called.
    static void poserTirets(HPDF_STATUS (*f)(HPDF_Page, const HPDF_UINT16*, HPDF_UINT, HPDF_UINT),
                            HPDF_Page p, std::vector<double> longueurs)
    {
        std::vector<HPDF_UINT16> motif;
        // Rounding alone could give a zero length on thin lines, hence the minimum of 1: a unit of
        // 0.4 turns 1.2 and 0.4 into 1 and 1.
        for (double l : longueurs) motif.push_back(static_cast<HPDF_UINT16>(std::max(1.0, std::round(l))));
        f(p, motif.empty() ? nullptr : motif.data(), static_cast<HPDF_UINT>(motif.size()), 0);
    }
    static void poserTirets(HPDF_STATUS (*f)(HPDF_Page, const HPDF_REAL*, HPDF_UINT, HPDF_REAL),
                            HPDF_Page p, std::vector<double> longueurs)
    {
        std::vector<HPDF_REAL> motif(longueurs.begin(), longueurs.end());
        f(p, motif.empty() ? nullptr : motif.data(), static_cast<HPDF_UINT>(motif.size()), 0);
    }

    // What a graphics-state restore undoes.
    void appliquerEtat()
    {
        appliquerCouleur();
        appliquerTrait();
    }

    // One graphics-state level holds the clip in force: lifting or changing
    // it restores the state and clips afresh.
    void appliquerClip()
    {
        if (!page) return;
        // A PDF clip can only be narrowed within a state level, so the old one is removed by going
        // back to the state saved before it.
        if (clipActif) HPDF_Page_GRestore(page);
        clipActif = false;
        if (!cadres.empty() && cadres.back()) {
            const Cadre& k = *cadres.back();
            HPDF_Page_GSave(page);
            // The rectangle is turned over for the bottom-left origin: on a page 842 high, k.y =
            // 100 and k.h = 50 put its lower edge at 692.
            HPDF_Page_Rectangle(page, r(k.x), r(hauteurPage - k.y - k.h), r(k.w), r(k.h));
            HPDF_Page_Clip(page);
            // Ends the path without painting it; the clip takes effect from here.
            HPDF_Page_EndPath(page);
            clipActif = true;
        }
        // Comes last, because the restore brought back the colour and line of the time of the
        // save. The font needs no such care, since ecrire sets it with each text.
        appliquerEtat();
    }

    // Leaves the path open: the caller must stroke or fill it before any other kind of operator is
    // written.
    void chemin(const std::vector<Point>& points)
    {
        bool premier = true;
        for (const Point& p : points) {
            const Point q = versPage(p.x, p.y);
            if (premier) HPDF_Page_MoveTo(page, r(q.x), r(q.y));
            else HPDF_Page_LineTo(page, r(q.x), r(q.y));
            premier = false;
        }
    }

    void tracer(const std::vector<Point>& points, bool ferme)
    {
        if (!page || points.size() < 2) return;
        chemin(points);
        if (ferme) HPDF_Page_ClosePathStroke(page);
        else HPDF_Page_Stroke(page);
    }

    // Fewer than three points enclose no area and are ignored. The list is left as it is, so
    // end_polygon clears sommets itself.
    void remplir(const std::vector<Point>& points)
    {
        if (!page || points.size() < 3) return;
        chemin(points);
        HPDF_Page_ClosePath(page);
        HPDF_Page_Fill(page);
    }

    void commencer(Forme f)
    {
        forme = f;
        sommets.clear();
    }

    void tracerSommets(bool ferme)
    {
        tracer(sommets, ferme);
        sommets.clear();
    }

    // The toolkit's arcs: angles counterclockwise from 3 o'clock, in degrees.
    static std::vector<Point> ellipse(int x, int y, int w, int h, double a1, double a2, bool part)
    {
        std::vector<Point> points;
        const double cx = x + w / 2.0, cy = y + h / 2.0;
        // The centre comes first for a pie; closing the path in remplir then draws both straight
        // sides.
        if (part) points.push_back({cx, cy});
        // A full turn gives n = 37, so 38 points with the last falling on the first.
        const int n = std::max(2, static_cast<int>(std::fabs(a2 - a1) / 10) + 1);
        for (int i = 0; i <= n; ++i) {
            const double a = (a1 + (a2 - a1) * i / n) * M_PI / 180;
            points.push_back({cx + w / 2.0 * std::cos(a), cy - h / 2.0 * std::sin(a)});
        }
        return points;
    }

    void ecrire(const char* texte, int n, double x, double y, int angle)
    {
        if (!page || !police || n <= 0) return;
        const std::string t = versCp1252(texte, n);
        const Point p = versPage(x, y);
        const double a = angle * M_PI / 180;
        HPDF_Page_BeginText(page);
        // Font and matrix are set inside the text object, for this text alone. The size follows
        // the vertical scale.
        HPDF_Page_SetFontAndSize(page, police, r(size() * echelleY));
        // A rotation about the start of the baseline, counterclockwise in degrees. No sign is
        // reversed, as y already points up here: 90 degrees gives 0, 1, -1, 0 and the text runs
        // upwards.
        HPDF_Page_SetTextMatrix(page, r(std::cos(a)), r(std::sin(a)), r(-std::sin(a)),
                                r(std::cos(a)), r(p.x), r(p.y));
        HPDF_Page_ShowText(page, t.c_str());
        HPDF_Page_EndText(page);
    }
};

namespace {

// libharu reports every failure here and goes on; the document is then refused.
void noterErreur(HPDF_STATUS, HPDF_STATUS, void* donnees)
{
    // The mark is not taken back, so a single failure makes document() return nothing, even if
    // later calls succeed.
    static_cast<PilotePdf*>(donnees)->echec = true;
}

} // namespace

// ------------------------------------------------------------ the surface

SurfacePdf::SurfacePdf(double largeur, double hauteur, int marge)
    : pilote(new PilotePdf(largeur, hauteur, marge))
{
    driver(pilote);
}

SurfacePdf::~SurfacePdf()
{
    // The display must be current again before the driver goes, or the next drawing call would
    // reach a deleted object.
    if (Fl_Surface_Device::surface() == this) Fl_Display_Device::display_device()->set_current();
    delete pilote;
}

// Sends the toolkit's drawing to this surface. The page count and range are not used, and 1
// reports a document that has already failed.
int SurfacePdf::start_job(int, int*, int*)
{
    set_current();
    return pilote->echec ? 1 : 0;
}

int SurfacePdf::start_page()
{
    pilote->nouvellePage();
    set_current();
    // These follow set_current so that they reach this driver. Each page thus starts in black with
    // a solid line, whatever the last one ended with.
    fl_color(FL_BLACK);
    fl_line_style(FL_SOLID);
    return pilote->page ? 0 : 1;
}

int SurfacePdf::printable_rect(int* w, int* h)
{
    // The size is in toolkit units, so it grows as the scale shrinks: a width of 595 with margins
    // of 36 at scale 0.5 gives 523 / 0.5 = 1046. Fractions are cut off.
    if (w) *w = static_cast<int>((pilote->largeurPage - 2 * pilote->marge) / pilote->echelleX);
    if (h) *h = static_cast<int>((pilote->hauteurPage - 2 * pilote->marge) / pilote->echelleY);
    return 0;
}

void SurfacePdf::margins(int* gauche, int* haut, int* droite, int* bas)
{
    for (int* m : {gauche, haut, droite, bas})
        if (m) *m = pilote->marge;
}

void SurfacePdf::origin(int x, int y)
{
    pilote->origineX = x;
    pilote->origineY = y;
    // The driver's copy places the drawing; the surface's own offsets are kept equal to it.
    x_offset = x;
    y_offset = y;
}

void SurfacePdf::origin(int* x, int* y)
{
    if (x) *x = pilote->origineX;
    if (y) *y = pilote->origineY;
}

// As the toolkit's printers do, a new scale puts the origin back at the top
// left of the printable area.
void SurfacePdf::scale(float sx, float sy)
{
    pilote->echelleX = sx;
    // A zero sy stands for the same scale on both axes: scale(0.5, 0) halves both.
    pilote->echelleY = sy != 0.0f ? sy : sx;
    origin(0, 0);
}

void SurfacePdf::translate(int x, int y)
{
    // Translations nest: each adds to those before it, and untranslate takes back the latest.
    pilote->translations.push_back({double(x), double(y)});
}

void SurfacePdf::untranslate()
{
    if (!pilote->translations.empty()) pilote->translations.pop_back();
}

int SurfacePdf::end_page()
{
    pilote->finirPage();
    return 0;
}

void SurfacePdf::end_job()
{
    // The document stays in the driver, so document() can be called after the job has ended.
    Fl_Display_Device::display_device()->set_current();
}

void SurfacePdf::titre(const std::string& texte)
{
    if (!pilote->doc) return;
    const std::string t = versCp1252(texte.data(), static_cast<int>(texte.size()));
    HPDF_SetInfoAttr(pilote->doc, HPDF_INFO_TITLE, t.c_str());
    HPDF_SetInfoAttr(pilote->doc, HPDF_INFO_CREATOR, "stdcurve");
}

// The whole PDF as bytes, or an empty vector on any failure noted, so a caller never gets a
// partial file.
std::vector<unsigned char> SurfacePdf::document()
{
    std::vector<unsigned char> octets;
    HPDF_Doc doc = pilote->doc;
    if (!doc || pilote->echec || HPDF_SaveToStream(doc) != HPDF_OK) return {};
    octets.resize(HPDF_GetStreamSize(doc));
    HPDF_UINT32 lus = 0;
    while (lus < octets.size()) {
        HPDF_UINT32 n = static_cast<HPDF_UINT32>(octets.size()) - lus;
        // n goes in as the room left and comes back as the bytes read. It is added before the
        // status is looked at, because the end of the stream may come with the last bytes.
        const HPDF_STATUS s = HPDF_ReadFromStream(doc, octets.data() + lus, &n);
        lus += n;
        // Stopping on zero bytes keeps the loop from running on without progress; the length check
        // below then refuses a short read.
        if (s == HPDF_STREAM_EOF || n == 0) break;
        if (s != HPDF_OK) return {};
    }
    if (pilote->echec || lus != octets.size()) return {};
    return octets;
}
