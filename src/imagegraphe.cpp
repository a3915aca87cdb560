// A display driver that scales every drawing call before the toolkit's own
// driver carries it out, on an offscreen twice the widget's size.
#include "imagegraphe.h"

#include "plateforme.h"

#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Coordinates x become f × (x − x0): the widget's corner lands on the
// offscreen's. Fonts are chosen f times larger while the size the widget
// reads (fl_size) and every measure it takes (fl_width, fl_height) stay in
// its own units, so that its layout is unchanged.
class PiloteAgrandi : public PiloteEcran {
public:
    PiloteAgrandi(int facteur, int x0, int y0) : f(facteur), x0(x0), y0(y0) {}

    void rect(int x, int y, int w, int h) override
    {
        if (w <= 0 || h <= 0) return;
        rectf(x, y, w, 1);
        rectf(x, y + h - 1, w, 1);
        rectf(x, y, 1, h);
        rectf(x + w - 1, y, 1, h);
    }
    void rectf(int x, int y, int w, int h) override
    {
        PiloteEcran::rectf(X(x), Y(y), w * f, h * f);
    }
    void point(int x, int y) override { rectf(x, y, 1, 1); }
    void xyline(int x, int y, int x1) override { line(x, y, x1, y); }
    void xyline(int x, int y, int x1, int y2) override { line(x, y, x1, y, x1, y2); }
    void xyline(int x, int y, int x1, int y2, int x3) override
    {
        line(x, y, x1, y, x1, y2);
        line(x1, y2, x3, y2);
    }
    void yxline(int x, int y, int y1) override { line(x, y, x, y1); }
    void yxline(int x, int y, int y1, int x2) override { line(x, y, x, y1, x2, y1); }
    void yxline(int x, int y, int y1, int x2, int y3) override
    {
        line(x, y, x, y1, x2, y1);
        line(x2, y1, x2, y3);
    }
    // A one-pixel line becomes f pixels wide, centred on the enlarged pixel.
    void line(int x, int y, int x1, int y1) override
    {
        PiloteEcran::line(C(x, x0), C(y, y0), C(x1, x0), C(y1, y0));
    }
    void line(int x, int y, int x1, int y1, int x2, int y2) override
    {
        PiloteEcran::line(C(x, x0), C(y, y0), C(x1, x0), C(y1, y0), C(x2, x0), C(y2, y0));
    }
    void loop(int a, int b, int c, int d, int e, int g) override
    {
        PiloteEcran::loop(C(a, x0), C(b, y0), C(c, x0), C(d, y0), C(e, x0), C(g, y0));
    }
    void loop(int a, int b, int c, int d, int e, int g, int h, int i) override
    {
        PiloteEcran::loop(C(a, x0), C(b, y0), C(c, x0), C(d, y0), C(e, x0), C(g, y0),
                          C(h, x0), C(i, y0));
    }
    void polygon(int a, int b, int c, int d, int e, int g) override
    {
        PiloteEcran::polygon(X(a), Y(b), X(c), Y(d), X(e), Y(g));
    }
    void polygon(int a, int b, int c, int d, int e, int g, int h, int i) override
    {
        PiloteEcran::polygon(X(a), Y(b), X(c), Y(d), X(e), Y(g), X(h), Y(i));
    }
    void vertex(double x, double y) override
    {
        PiloteEcran::transformed_vertex(f * (transform_x(x, y) - x0), f * (transform_y(x, y) - y0));
    }
    void transformed_vertex(double x, double y) override
    {
        PiloteEcran::transformed_vertex(f * (x - x0), f * (y - y0));
    }
    void line_style(int style, int largeur, char* tirets) override
    {
        PiloteEcran::line_style(style | FL_CAP_SQUARE, f * std::max(largeur, 1), tirets);
    }

    void push_clip(int x, int y, int w, int h) override
    {
        PiloteEcran::push_clip(X(x), Y(y), w * f, h * f);
    }
    int not_clipped(int x, int y, int w, int h) override
    {
        return PiloteEcran::not_clipped(X(x), Y(y), w * f, h * f);
    }
    int clip_box(int x, int y, int w, int h, int& X0, int& Y0, int& W, int& H) override
    {
        const int r = PiloteEcran::clip_box(X(x), Y(y), w * f, h * f, X0, Y0, W, H);
        X0 = X0 / f + x0; Y0 = Y0 / f + y0; W /= f; H /= f;
        return r;
    }

    void font(Fl_Font face, Fl_Fontsize taille) override
    {
        PiloteEcran::font(face, taille * f);
        Fl_Graphics_Driver::font(face, taille);
    }
    // Windows' driver measures a text glyph by glyph through width(unsigned):
    // those inner measures stay enlarged, and the text's is divided once.
    double width(const char* texte, int n) override
    {
        dansUneMesure = true;
        const double l = PiloteEcran::width(texte, n);
        dansUneMesure = false;
        return l / f;
    }
    double width(unsigned int c) override
    {
        return dansUneMesure ? PiloteEcran::width(c) : PiloteEcran::width(c) / f;
    }
    int height() override { return PiloteEcran::height() / f; }
    int descent() override { return PiloteEcran::descent() / f; }
    void text_extents(const char* t, int n, int& dx, int& dy, int& w, int& h) override
    {
        PiloteEcran::text_extents(t, n, dx, dy, w, h);
        dx /= f; dy /= f; w /= f; h /= f;
    }
    void draw(const char* texte, int n, int x, int y) override
    {
        if (dejaAgrandi) PiloteEcran::draw(texte, n, x, y);
        else PiloteEcran::draw(texte, n, X(x), Y(y));
    }
    // The toolkit turns the font of the size it has on record, which is the
    // widget's: the enlarged size goes on record for the turned text. X11's
    // driver then draws through draw() above with coordinates already enlarged.
    void draw(int angle, const char* texte, int n, int x, int y) override
    {
        const Fl_Font face = Fl_Graphics_Driver::font();
        const Fl_Fontsize taille = Fl_Graphics_Driver::size();
        PiloteEcran::font(face, taille * f);
        dejaAgrandi = true;
        PiloteEcran::draw(angle, texte, n, X(x), Y(y));
        dejaAgrandi = false;
        Fl_Graphics_Driver::font(face, taille);
    }
    void rtl_draw(const char* texte, int n, int x, int y) override
    {
        PiloteEcran::rtl_draw(texte, n, X(x), Y(y));
    }

private:
    int f, x0, y0;
    bool dejaAgrandi = false;
    bool dansUneMesure = false;

    int X(int x) const { return f * (x - x0); }
    int Y(int y) const { return f * (y - y0); }
    int C(int v, int o) const { return f * (v - o) + f / 2; }
};

} // namespace

ImageRgb imageAgrandie(Fl_Widget* w, int facteur)
{
    ImageRgb image;
    image.largeur = w->w() * facteur;
    image.hauteur = w->h() * facteur;
    Fl_Surface_Device* avant = Fl_Surface_Device::surface();
    {
        Fl_Image_Surface surface(image.largeur, image.hauteur);
        PiloteAgrandi pilote(facteur, w->x(), w->y());
        surface.driver(&pilote);
        surface.set_current();
        // A colour first: Windows' driver keeps the pen it replaces in the colour's record.
        fl_color(FL_BLACK);
        fl_line_style(FL_SOLID);
        w->draw();
        fl_line_style(0);
        std::unique_ptr<Fl_RGB_Image> rgb(surface.image());
        const unsigned char* donnees = reinterpret_cast<const unsigned char*>(rgb->data()[0]);
        image.pixels.assign(donnees, donnees + image.largeur * image.hauteur * 3);
    }
    avant->set_current();
    return image;
}

std::vector<unsigned char> png(const ImageRgb& image)
{
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    p.width = static_cast<png_uint_32>(image.largeur);
    p.height = static_cast<png_uint_32>(image.hauteur);
    p.format = PNG_FORMAT_RGB;
    png_alloc_size_t taille = 0;
    const png_int_32 pas = image.largeur * 3;
    if (!png_image_write_to_memory(&p, nullptr, &taille, 0, image.pixels.data(), pas, nullptr))
        return {};
    std::vector<unsigned char> octets(taille);
    if (!png_image_write_to_memory(&p, octets.data(), &taille, 0, image.pixels.data(), pas, nullptr))
        return {};
    octets.resize(taille);
    return octets;
}
