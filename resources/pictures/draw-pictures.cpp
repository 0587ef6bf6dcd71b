// Draws the program's bundle pictures (icons, logo, drop button, sample image) into the folder
// given as the first argument. They are plain vector drawings made for this program; the PNG and
// JPEG files beside this source are its output and are what the build uses. To draw them again:
//
//   g++ -std=c++20 -fPIC draw-pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw-pictures
//   QT_QPA_PLATFORM=offscreen /tmp/draw-pictures resources/pictures
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Most of these colours are shared by several pictures, so one change here recolours each icon
// that uses it. kAmberDark is used only by the folder.
const QColor kInk(0x24, 0x4E, 0x7A);    // deep blue of the brand
const QColor kInkLight(0x3F, 0x86, 0xC4);
const QColor kAmber(0xF2, 0xA9, 0x3B);
const QColor kAmberDark(0xC9, 0x82, 0x1C);
const QColor kGrey(0x6B, 0x72, 0x7B);
const QColor kPaper(0xFB, 0xFB, 0xF8);
const QColor kGreen(0x3E, 0xA6, 0x5A);

// Set by main from the first argument before any Save call. Save joins it to the name with '/', so
// an empty value would write to "/name".
QString g_folder;

// The ".jpg" ending picks JPEG at quality 90, and any other name is saved as PNG with the default
// compression (-1). A failed write prints one line to stderr, and the remaining pictures are still
// drawn.
void Save(const QImage& image, const QString& name)
{
    const QString path = g_folder + '/' + name;
    const bool jpeg = name.endsWith(".jpg");
    if (!image.save(path, jpeg ? "JPEG" : "PNG", jpeg ? 90 : -1))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// A transparent picture of the given size, drawn by `draw` with antialiasing on.
QImage Draw(int width, int height, const std::function<void(QPainter&)>& draw)
{
    // The image is filled transparent first, so every pixel the drawing leaves alone stays fully
    // transparent in the PNG.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    // The painter is ended before the conversion, so every drawing call has reached the pixels
    // that are copied and returned.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A small landscape photograph: sky, sun, two hills.
void Landscape(QPainter& p, const QRectF& r)
{
    // save and restore keep the caller's clip, pen and brush. The clip keeps the sky and hills
    // inside r, even under a caller's rotation.
    p.save();
    p.setClipRect(r);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0x8C, 0xC8, 0xF0));
    sky.setColorAt(1, QColor(0xDC, 0xF0, 0xFF));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    // Vertical positions scale with the height and horizontal ones with the width, so the scene
    // stretches to any rectangle. For example, at 90 pixels tall the sun has radius 11.7 and its
    // centre sits 27 below the top.
    const double s = r.height();
    p.drawEllipse(QPointF(r.left() + r.width() * 0.74, r.top() + s * 0.3), s * 0.13, s * 0.13);
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + s * 0.62);
    // The control point at 36% of the height pulls the back hill's curve upward. The path is
    // closed implicitly back to the bottom-left when it is filled.
    back.quadTo(r.left() + r.width() * 0.3, r.top() + s * 0.36, r.left() + r.width() * 0.62, r.top() + s * 0.66);
    back.lineTo(r.right(), r.top() + s * 0.58);
    back.lineTo(r.right(), r.bottom());
    p.setBrush(QColor(0x5D, 0xA3, 0x6A));
    p.drawPath(back);
    // The front hill is drawn after the back one, so it covers the back hill's lower part.
    QPainterPath front;
    front.moveTo(r.left(), r.bottom());
    front.lineTo(r.left(), r.top() + s * 0.82);
    front.quadTo(r.left() + r.width() * 0.55, r.top() + s * 0.6, r.right(), r.top() + s * 0.8);
    front.lineTo(r.right(), r.bottom());
    p.setBrush(QColor(0x3B, 0x7D, 0x4A));
    p.drawPath(front);
    p.restore();
}

// A photograph with a white border and a soft outline.
void Photo(QPainter& p, const QRectF& r, double border)
{
    // A 1-pixel black pen at alpha 90 gives a soft outline, and the white fill becomes the border
    // around the inset scene. For example, 118×90 with border 5 leaves a 108×80 landscape. The pen
    // and brush are left set, so callers set their own afterwards.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    Landscape(p, r.adjusted(border, border, -border, -border));
}

// The brand mark: an ink drop crossed by a vane arrow.
void Mark(QPainter& p, const QPointF& c, double size, const QColor& color)
{
    p.save();
    p.translate(c);
    // The drop is laid out in 100-unit coordinates around c. It spans y −46 to 48 and x −34 to 34,
    // so size 74 makes it about 70 pixels tall.
    p.scale(size / 100.0, size / 100.0);
    QPainterPath drop;
    drop.moveTo(0, -46);
    drop.cubicTo(14, -22, 34, -2, 34, 16);
    drop.cubicTo(34, 36, 18, 48, 0, 48);
    drop.cubicTo(-18, 48, -34, 36, -34, 16);
    drop.cubicTo(-34, -2, -14, -22, 0, -46);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(drop);
    // The vane: an arrow across the drop, cut out of it.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    QPainterPath arrow;
    arrow.moveTo(-24, 18);
    arrow.lineTo(14, 18);
    arrow.lineTo(14, 8);
    arrow.lineTo(30, 22);
    arrow.lineTo(14, 36);
    arrow.lineTo(14, 26);
    arrow.lineTo(-24, 26);
    arrow.closeSubpath();
    // Under DestinationOut only the brush's alpha matters: wherever the arrow falls, the
    // destination is erased. In the logo this cuts a transparent arrow through both the drop and
    // the tile beneath it.
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.restore();
}

QImage Logo()
{
    return Draw(128, 128, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 128);
        g.setColorAt(0, kInkLight);
        g.setColorAt(1, kInk);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(6, 6, 116, 116), 26, 26);
        // A translucent white band (alpha 40) over the top 52 pixels of the tile lightens its
        // upper part.
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(6, 6, 116, 52), 26, 26);
        Mark(p, QPointF(64, 60), 74, Qt::white);
        QFont font("DejaVu Sans");
        // The pixel size keeps the label the same size whatever the screen's DPI. The text is
        // centred in a 22-pixel band below the mark.
        font.setPixelSize(17);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(6, 96, 116, 22), Qt::AlignCenter, "Inkvane");
    });
}

QImage MainButton()
{
    return Draw(540, 160, [](QPainter& p) {
        // The zone is inset by 3 pixels, so the 2.5-pixel dashed outline is not cut at the image's
        // edges.
        const QRectF zone(3, 3, 534, 154);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF3, 0xF7, 0xFB));
        p.drawRoundedRect(zone, 16, 16);
        QPen dash(kInkLight, 2.5, Qt::DashLine);
        // Dash lengths are counted in pen widths, so {4, 3} gives 10-pixel dashes and 7.5-pixel
        // gaps.
        dash.setDashPattern({4, 3});
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(zone, 16, 16);

        // Left: a photo; middle: the arrow; right: the same photo, marked.
        p.save();
        p.translate(34, 28);
        // The rotation turns about the photo's top-left corner, because the translate comes first.
        p.rotate(-4);
        Photo(p, QRectF(0, 0, 118, 90), 5);
        p.restore();

        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        QPainterPath arrow;
        // The shaft spans y 66 to 86 and the head spans y 54 to 98, so both are centred on y 76,
        // level with the photos.
        arrow.moveTo(172, 66);
        arrow.lineTo(204, 66);
        arrow.lineTo(204, 54);
        arrow.lineTo(228, 76);
        arrow.lineTo(204, 98);
        arrow.lineTo(204, 86);
        arrow.lineTo(172, 86);
        arrow.closeSubpath();
        p.drawPath(arrow);

        p.save();
        p.translate(246, 26);
        p.rotate(3);
        Photo(p, QRectF(0, 0, 118, 90), 5);
        QFont stamp("DejaVu Sans");
        stamp.setPixelSize(14);
        stamp.setBold(true);
        p.setFont(stamp);
        p.setPen(QColor(255, 255, 255, 210));
        // The stamp is drawn inside the same transform, so it tilts with the right-hand photo. It
        // sits in the photo's lower part, within the 5-pixel border.
        p.drawText(QRectF(5, 52, 108, 30), Qt::AlignCenter, QString::fromUtf8("\u00A9 My Photo"));
        p.restore();

        QFont title("DejaVu Sans");
        title.setPixelSize(18);
        title.setBold(true);
        p.setFont(title);
        p.setPen(kInk);
        // The title is bottom-aligned in a box ending at y 98, and the hint below is top-aligned
        // from y 104. The 6-pixel gap holds however many lines the title wraps to.
        p.drawText(QRectF(382, 28, 148, 70), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                   "Drop photos or folders here");
        QFont hint("DejaVu Sans");
        hint.setPixelSize(12);
        p.setFont(hint);
        p.setPen(kGrey);
        p.drawText(QRectF(382, 104, 148, 36), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   "or click to choose an image or a folder");
    });
}

QImage Page()
{
    return Draw(32, 32, [](QPainter& p) {
        // The page's top-right corner is cut from (20,3) to (26,9), and the fold triangle fills
        // that cut.
        QPainterPath page;
        page.moveTo(7, 3);
        page.lineTo(20, 3);
        page.lineTo(26, 9);
        page.lineTo(26, 29);
        page.lineTo(7, 29);
        page.closeSubpath();
        p.setPen(QPen(kGrey, 1.2));
        p.setBrush(kPaper);
        p.drawPath(page);
        QPainterPath fold;
        fold.moveTo(20, 3);
        fold.lineTo(20, 9);
        fold.lineTo(26, 9);
        p.setBrush(QColor(0xDD, 0xDF, 0xE2));
        p.drawPath(fold);
        p.setPen(QPen(QColor(0xB8, 0xBE, 0xC6), 1.4));
        for (int y : {13, 17, 21})
            p.drawLine(QPointF(10, y), QPointF(22, y));
        // A green plus badge of radius 7 overlaps the page's lower-right corner.
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(23, 24), 7, 7);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(23, 20.5), QPointF(23, 27.5));
        p.drawLine(QPointF(19.5, 24), QPointF(26.5, 24));
    });
}

QImage SaveIcon()
{
    return Draw(32, 32, [](QPainter& p) {
        p.setPen(QPen(kInk.darker(130), 1.2));
        p.setBrush(kInkLight);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 5.5, 14, 9));
        p.setBrush(QColor(0xC9, 0xD3, 0xDD));
        p.drawRect(QRectF(10, 19, 12, 8));
        p.setBrush(kInk);
        p.drawRect(QRectF(18, 20.5, 2.5, 5));
        p.setPen(QPen(QColor(0xB8, 0xBE, 0xC6), 1));
        p.drawLine(QPointF(11, 8.5), QPointF(21, 8.5));
        p.drawLine(QPointF(11, 11.5), QPointF(21, 11.5));
    });
}

QImage Folder()
{
    return Draw(32, 32, [](QPainter& p) {
        p.setPen(QPen(kAmberDark, 1.2));
        p.setBrush(kAmberDark.lighter(115));
        QPainterPath back;
        back.moveTo(3, 8);
        back.lineTo(12, 8);
        back.lineTo(15, 11);
        back.lineTo(29, 11);
        back.lineTo(29, 27);
        back.lineTo(3, 27);
        back.closeSubpath();
        p.drawPath(back);
        // The gradient spans y 13 to 27, the height of the slanted front panel, which is drawn
        // over the tabbed back panel.
        QLinearGradient g(0, 13, 0, 27);
        g.setColorAt(0, kAmber.lighter(115));
        g.setColorAt(1, kAmber);
        p.setBrush(g);
        QPainterPath front;
        front.moveTo(3, 27);
        front.lineTo(6, 14);
        front.lineTo(31, 14);
        front.lineTo(28, 27);
        front.closeSubpath();
        p.drawPath(front);
    });
}

QImage Help()
{
    return Draw(32, 32, [](QPainter& p) {
        // The gradient is centred up and left of the circle's centre, which gives a highlight on
        // the upper-left.
        QRadialGradient g(QPointF(13, 11), 18);
        g.setColorAt(0, kInkLight.lighter(120));
        g.setColorAt(1, kInk);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        QFont font("DejaVu Sans");
        font.setPixelSize(19);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "?");
    });
}

QImage Pictures()
{
    return Draw(32, 32, [](QPainter& p) {
        p.save();
        // Translating, rotating and translating back turns the back photo by 10 degrees about the
        // icon's centre. The front photo is drawn upright on top of it.
        p.translate(16, 16);
        p.rotate(-10);
        p.translate(-16, -16);
        Photo(p, QRectF(4, 5, 22, 17), 1.5);
        p.restore();
        Photo(p, QRectF(7, 10, 23, 18), 1.5);
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(7, 13, 23, 14), Qt::AlignCenter, QString::fromUtf8("\u00A9"));
    });
}

QImage Advanced()
{
    return Draw(32, 32, [](QPainter& p) {
        QPainterPath gear;
        const int teeth = 8;
        const QPointF c(16, 16);
        // The gear takes 16 steps of π/8 each, alternating radius 13.5 (a tooth) and 10.5 (a gap).
        // Each flat arc covers ±0.28 of a step, about 12.6°, and the slanted edges join them.
        for (int i = 0; i < teeth * 2; ++i) {
            const double a0 = (i - 0.28) * M_PI / teeth;
            const double a1 = (i + 0.28) * M_PI / teeth;
            const double r = (i % 2 == 0) ? 13.5 : 10.5;
            const QPointF p0 = c + QPointF(r * std::cos(a0), r * std::sin(a0));
            const QPointF p1 = c + QPointF(r * std::cos(a1), r * std::sin(a1));
            if (i == 0)
                gear.moveTo(p0);
            else
                gear.lineTo(p0);
            gear.lineTo(p1);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(c, 4.5, 4.5);
        QLinearGradient g(0, 3, 0, 29);
        g.setColorAt(0, QColor(0x9A, 0xA3, 0xAD));
        g.setColorAt(1, QColor(0x55, 0x5D, 0x66));
        p.setPen(QPen(QColor(0x44, 0x4A, 0x52), 1));
        p.setBrush(g);
        // The hole is subtracted from the path rather than painted over, so the centre stays
        // transparent.
        p.drawPath(gear.subtracted(hole));
    });
}

QImage Import()
{
    return Draw(32, 32, [](QPainter& p) {
        Photo(p, QRectF(3, 3, 24, 19), 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(23, 23), 8, 8);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(23, 18.5), QPointF(23, 27));
        p.drawLine(QPointF(19.5, 23.5), QPointF(23, 27));
        p.drawLine(QPointF(26.5, 23.5), QPointF(23, 27));
    });
}

// A nudge arrow pointing up, turned by `degrees`.
QImage Arrow(int degrees)
{
    // At 0 degrees the arrow points up. Qt's rotation is clockwise on screen, so 90 points right,
    // 180 down and 270 left, as the file names in main say.
    return Draw(24, 24, [degrees](QPainter& p) {
        p.translate(12, 12);
        p.rotate(degrees);
        QPainterPath arrow;
        arrow.moveTo(0, -9);
        arrow.lineTo(8, 1);
        arrow.lineTo(3, 1);
        arrow.lineTo(3, 9);
        arrow.lineTo(-3, 9);
        arrow.lineTo(-3, 1);
        arrow.lineTo(-8, 1);
        arrow.closeSubpath();
        p.setPen(QPen(kInk.darker(120), 1));
        p.setBrush(kInkLight);
        p.drawPath(arrow);
    });
}

// A 3 x 3 grid with the cell at (column, row) filled: the place of a watermark item.
QImage Grid(int column, int row)
{
    return Draw(24, 24, [column, row](QPainter& p) {
        p.setPen(QPen(kGrey, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 2.5, 19, 19));
        p.setPen(QPen(QColor(0xC4, 0xC9, 0xCF), 1));
        for (double v : {8.83, 15.17}) {
            p.drawLine(QPointF(v, 3), QPointF(v, 21));
            p.drawLine(QPointF(3, v), QPointF(21, v));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        // The 19-pixel frame is split into thirds of about 6.33 pixels, and the divider lines at
        // 8.83 and 15.17 are 2.5 plus one and two thirds. The filled cell is one pixel smaller
        // than its third. For example, column 2 spans x 15.67 to 21.0, inside the frame.
        const double cell = 19.0 / 3.0;
        p.drawRect(QRectF(3 + column * cell, 3 + row * cell, cell - 1, cell - 1));
    });
}

// The sample picture of an image watermark: the brand mark on a light card.
QImage ImageOnImage()
{
    // The image is opaque RGB32 because it is saved as JPEG, which holds no alpha.
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Landscape(p, QRectF(0, 0, 120, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    // The translucent card spans 34 to 86 across and 14 to 76 down, with its centre at (60,45).
    // The mark sits 2 pixels higher, at (60,43).
    p.drawRoundedRect(QRectF(34, 14, 52, 62), 8, 8);
    Mark(p, QPointF(60, 43), 44, kInk);
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is made before drawing, since the text drawing needs fonts.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw-pictures <folder>\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Whether the folder was made is not checked. If it cannot be made, each Save reports its own
    // failed write.
    QDir().mkpath(g_folder);

    Save(ImageOnImage(), "IKVimageonimage.jpg");
    Save(Logo(), "IKVLogo.png");
    Save(Arrow(0), "newupPict.png");
    Save(Arrow(90), "newrightPict.png");
    Save(Arrow(180), "newdownPict.png");
    Save(Arrow(270), "newleftPict.png");
    // The prefix gives the row first (T, M, B for rows 0, 1, 2) and the column second (L, M, R for
    // columns 0, 1, 2).
    Save(Grid(0, 0), "TLPict.png");
    Save(Grid(1, 0), "TMPict.png");
    Save(Grid(2, 0), "TRPict.png");
    Save(Grid(0, 1), "MLPict.png");
    Save(Grid(1, 1), "MMPict.png");
    Save(Grid(2, 1), "MRPict.png");
    Save(Grid(0, 2), "BLPict.png");
    Save(Grid(1, 2), "BMPict.png");
    Save(Grid(2, 2), "BRPict.png");
    Save(MainButton(), "IKV_MainButton.png");
    Save(Advanced(), "advanced.png");
    Save(Folder(), "folder.png");
    Save(Help(), "help.png");
    Save(SaveIcon(), "save.png");
    Save(Pictures(), "pictures.png");
    Save(Page(), "page.png");
    Save(Import(), "iPhoto_import.png");
    // The exit status is 0 even when some pictures could not be written.
    return 0;
}
