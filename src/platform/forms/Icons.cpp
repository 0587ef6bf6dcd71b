/*
 * Builds icons from the desktop's icon theme and draws them through the imaging kit's Graphics as
 * a picture with a mask. A type and creator pair is looked up in the small table below. A file
 * gets the theme icon of its MIME type, or the generic icon of that type when the theme lacks the
 * specific one. The program's own executable gets the application's window icon instead. Drawing
 * renders a pixmap at the box size, splits its colour from its transparency, and hands both to
 * Picture.
 */
#include "platform/forms/Icons.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>

namespace {

struct SystemIcon {
    const char* type;
    const char* creator;
    const char* themeName;
};

// The system icons the program asks for by code, with their names in the freedesktop icon theme.
constexpr SystemIcon kSystemIcons[] = {
    {"caut", "macs", "dialog-warning"},
};

} // namespace

// A pair not in the table leaves m_icon null, so Valid() is false.
IconMBS::IconMBS(const QString& type, const QString& creator)
{
    for (const auto& icon : kSystemIcons) {
        if (type == QLatin1String(icon.type) && creator == QLatin1String(icon.creator)) {
            m_icon = QIcon::fromTheme(QString::fromLatin1(icon.themeName));
            return;
        }
    }
}

IconMBS::IconMBS(const FolderItemPtr& file)
{
    if (!file || !file->Exists())
        return;
    const FolderItemPtr self = ApplicationFileMBS();
    // Compared through QFileInfo, so two spellings of the same path count as the same file.
    if (self && QFileInfo(self->AbsolutePath()) == QFileInfo(file->AbsolutePath())) {
        // Without a GUI application there is no window icon to take, and the icon stays null.
        if (qGuiApp)
            m_icon = QGuiApplication::windowIcon();
        return;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file->AbsolutePath());
    // Null when the theme has neither the specific nor the generic icon.
    m_icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
}

void IconMBS::DrawIcon(Graphics& g, int x, int y, int width, int height) const
{
    if (m_icon.isNull() || width <= 0 || height <= 0)
        return;
    // The theme may hand back a pixmap of a nearby size; the scaling below makes it exactly the
    // box. For example, a 48x48 pixmap for a 32x32 box is smoothed down to 32x32, with the aspect
    // ratio ignored.
    QImage image = m_icon.pixmap(QSize(width, height)).toImage();
    if (image.isNull())
        return;
    if (image.size() != QSize(width, height))
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // ARGB32 so that each scan line can be read as QRgb values that carry alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The icon's colours without its transparency, and the transparency as the picture's mask, so
    // that what lies beneath shows through where the icon is see-through.
    QImage colours(image.size(), QImage::Format_RGB32);
    QImage levels(image.size(), QImage::Format_RGB32);
    for (int row = 0; row < image.height(); ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        auto* colour = reinterpret_cast<QRgb*>(colours.scanLine(row));
        auto* level = reinterpret_cast<QRgb*>(levels.scanLine(row));
        for (int col = 0; col < image.width(); ++col) {
            // The inverse of alpha, written as a grey level: an opaque pixel (alpha 255) gives 0,
            // a fully clear one (alpha 0) gives 255.
            const int through = 255 - qAlpha(in[col]);
            // Alpha is forced full, so the colour image carries no transparency of its own.
            colour[col] = in[col] | 0xFF000000u;
            level[col] = qRgb(through, through, through);
        }
    }
    auto picture = Picture::FromImage(std::move(colours));
    picture->SetMask(Picture::FromImage(std::move(levels)));
    g.DrawPicture(*picture, x, y);
}

FolderItemPtr ApplicationFileMBS()
{
    const QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        return nullptr;
    return FolderItem::Make(path);
}
