// Real camera photos that no one here made: orientations, known values, broken files.
#include "metadata/IPTCpicture.h"

#include "common/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

DictionaryPtr Read(const QString& relative)
{
    IPTCpicture reader;
    reader.ProcessHeader(FolderItem::Make(test::CorpusPath(relative)));
    return reader.imgEXIF;
}

TEST(MetadataCorpus, EightOrientations)
{
    const char* const texts[] = {"Normal (0 deg)",     "Mirrored",   "Upsidedown",          "Upsidedown Mirrored",
                                 "90 deg CW Mirrored", "90 deg CCW", "90 deg CCW Mirrored", "90 deg CW"};
    test::MessageRecorder messages;
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const QString path = test::CorpusPath(QString("orientation/landscape_%1.jpg").arg(i));
        ASSERT_TRUE(QFile::exists(path));
        IPTCpicture reader;
        EXPECT_EQ(reader.ProcessHeader_orienation(FolderItem::Make(path)), texts[i - 1]);
        // The full reading gives the same text.
        const DictionaryPtr exif = Read(QString("orientation/landscape_%1.jpg").arg(i));
        ASSERT_TRUE(exif);
        EXPECT_EQ(exif->Text("Orientation"), texts[i - 1]);
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(MetadataCorpus, CameraValues)
{
    struct Expected {
        const char* file;
        const char* key;
        QString value;
    };
    const Expected cases[] = {
        {"Canon_40D.jpg", "Make", "Canon"},
        {"Canon_40D.jpg", "Model", "Canon EOS 40D"},
        {"Canon_40D.jpg", "FNumber", "f 7.1"},
        {"Canon_40D.jpg", "ExposureTime", "1/160 sec"},
        {"Canon_40D.jpg", "ISOSpeedRatings", "100"},
        {"Canon_40D.jpg", "FocalLength", "135 mm"},
        {"Canon_40D.jpg", "DateTimeOriginal", "2008:05:30 15:56:01"},
        {"Canon_40D.jpg", "ExifImageWidth", "100 pixels"},
        {"Canon_40D.jpg", "InteroperabilityIndex", "R98"},
        {"Nikon_D70.jpg", "Make", "NIKON CORPORATION"},
        {"Nikon_D70.jpg", "FNumber", "f 9"},
        {"Nikon_D70.jpg", "AperatureValue", "f 9"},
        {"Nikon_D70.jpg", "ShutterSpeedValue", "1/200 sec"},
        {"Nikon_D70.jpg", "ExposureBiasValue", "-1 EV"},
        {"Nikon_D70.jpg", "MeteringMode", "Center Weighted Average"},
        {"Nikon_D70.jpg", "Flash", "No Flash"},
        // An XMP segment before the EXIF segment, IPTC after it.
        {"xmp/BlueSquare.jpg", "Caption",
         "XMPFiles BlueSquare test file, created in Photoshop CS2, saved as .psd, .jpg, and .tif."},
        {"xmp/BlueSquare.jpg", "ObjectName", "Blue Square Test File - .jpg"},
        {"xmp/BlueSquare.jpg", "Keywords", ".jpg"},
        // The sub-directory's offset stored as text: the main image's tags are kept.
        {"tests/30-type_error.jpg", "Software", "Adobe Photoshop Elements 7.0"},
        {"tests/30-type_error.jpg", "CopyrightNotice", "Francisco Gonzalez"},
        {"hdr/canon_hdr_NO.jpg", "Orientation", "90 deg CCW"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.key);
        const DictionaryPtr exif = Read(c.file);
        ASSERT_TRUE(exif);
        EXPECT_TRUE(exif->HasKey(c.key));
        EXPECT_EQ(exif->Text(c.key), c.value);
    }
}

TEST(MetadataCorpus, EveryFileIsReadWithoutAMessage)
{
    test::MessageRecorder messages;
    QDirIterator files(test::CorpusPath(), {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        SCOPED_TRACE(path.toStdString());
        IPTCpicture reader;
        reader.ProcessHeader(FolderItem::Make(path));
        // Every one is a JPEG file whose segments are whole: each reading finishes.
        EXPECT_TRUE(reader.imgEXIF);
        IPTCpicture orientation;
        orientation.ProcessHeader_orienation(FolderItem::Make(path));
        ++count;
    }
    EXPECT_GE(count, 30);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(MetadataCorpus, XmpWithoutExif)
{
    for (const char* file : {"invalid/image00971.jpg", "invalid/image01551.jpg"}) {
        SCOPED_TRACE(file);
        const DictionaryPtr exif = Read(file);
        ASSERT_TRUE(exif);
        EXPECT_FALSE(exif->HasKey("Orientation"));
        EXPECT_FALSE(exif->HasKey("unknown tag"));
    }
}

} // namespace

namespace
{

// Every key with its text, in a form that compares whole.
QStringList Entries(const DictionaryPtr& dictionary)
{
    QStringList entries;
    if (!dictionary)
        return entries;
    for (const QString& key : dictionary->Keys())
        entries << key + "=" + dictionary->Text(key);
    entries.sort();
    return entries;
}

// The JPEG standard lets fill bytes FF stand before any marker; exiftool and libjpeg read past them.
TEST(MetadataCorpus, FillBytesBeforeTheExifSegmentHideNothing)
{
    QFile original(test::CorpusPath("Canon_40D.jpg"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const qsizetype app1 = bytes.indexOf(QByteArray("\xFF\xE1", 2));
    ASSERT_EQ(app1, 20);
    const QStringList expected = Entries(Read("Canon_40D.jpg"));
    ASSERT_TRUE(expected.contains("Make=Canon"));

    QTemporaryDir dir;
    for (int fill : {1, 2, 7}) {
        SCOPED_TRACE(fill);
        const QString path = dir.filePath(QString("fill%1.jpg").arg(fill));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(app1) + QByteArray(fill, '\xFF') + bytes.mid(app1));
        out.close();
        IPTCpicture reader;
        reader.ProcessHeader(FolderItem::Make(path));
        EXPECT_EQ(Entries(reader.imgEXIF), expected);
        IPTCpicture orientation;
        EXPECT_EQ(orientation.ProcessHeader_orienation(FolderItem::Make(path)),
                  IPTCpicture().ProcessHeader_orienation(FolderItem::Make(test::CorpusPath("Canon_40D.jpg"))));
    }
}

// What the decoder passes over before a segment - stray bytes right after the start of image or
// after another segment, a restart marker or TEM with stray bytes behind it - hides nothing either:
// the photo's metadata, its orientation among them, are read as the decoder reads its picture and
// the metadata copy carries them, so that a preview stands as its output will.
TEST(MetadataCorpus, WhatTheDecoderPassesOverBeforeASegmentHidesNothing)
{
    const QString photo = test::CorpusPath("hdr/canon_hdr_NO.jpg");
    QFile original(photo);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // A comment ahead of the EXIF segment, which comes first in the camera's file.
    const QByteArray bytes = original.readAll().insert(2, QByteArray("\xFF\xFE\x00\x04hi", 6));
    const qsizetype app1 = bytes.indexOf(QByteArray("\xFF\xE1", 2));
    ASSERT_EQ(app1, 8);
    const QStringList expected = Entries(Read("hdr/canon_hdr_NO.jpg"));
    ASSERT_TRUE(expected.contains("Make=Canon"));
    const QString orientation = IPTCpicture().ProcessHeader_orienation(FolderItem::Make(photo));
    ASSERT_EQ(orientation, "90 deg CCW");

    const struct {
        const char* what;
        qsizetype at;
        QByteArray inserted;
    } cases[] = {
        {"stray bytes after the start of image", 2, "junkjunk"},
        {"stray bytes before the EXIF segment", app1, QByteArray("\0\x01\x02", 3)},
        {"a restart marker and stray bytes", app1, QByteArray("\xFF\xD5\x00\x12junk", 8)},
        {"TEM and stray bytes", app1, QByteArray("\xFF\x01junk", 6)},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("odd.jpg");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(c.at) + c.inserted + bytes.mid(c.at));
        out.close();
        IPTCpicture reader;
        reader.ProcessHeader(FolderItem::Make(path));
        EXPECT_EQ(Entries(reader.imgEXIF), expected);
        EXPECT_EQ(IPTCpicture().ProcessHeader_orienation(FolderItem::Make(path)), orientation);
    }
}

} // namespace
