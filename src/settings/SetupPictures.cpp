#include "settings/SetupPictures.h"

#include <QImageReader>

namespace {

// Qt's readers cover JPEG (damaged files give what decodes), TIFF and PNG until the imaging kit's
// own decoders are in place; then the cascade below tries them one by one.
PicturePtr ReadWithQt(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return Picture::FromImage(std::move(image));
}

} // namespace

PicturePtr OpenAsPicture(const FolderItem& file)
{
    if (!file.Exists() || file.Directory())
        return nullptr;
    return ReadWithQt(file.AbsolutePath());
}

PicturePtr OpenWatermarkPicture(const FolderItem& file)
{
    return OpenAsPicture(file);
}
