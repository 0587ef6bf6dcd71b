/*
 * Maps each setup key to the module value it carries, in two fixed tables (one for the watermark,
 * one for the frame), and turns them into settings text and back. Saving writes every entry of
 * both tables in table order, watermark entries first. Loading goes through PrefsLoadAllXML1: it
 * reads the file, applies the load defaults, then scans the text and hands every pair to both
 * tables' loaders. Each loader finds its entry through a case-folded index built once from its
 * table, so only entries marked readBack can change a value. The two picture entries go through
 * their own functions, which also open the picture the path names.
 */
#include "settings/SetupFile.h"

#include "engine/FrameVars.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/AppSettings.h"
#include "settings/GetFolderItemModule.h"
#include "settings/Prefs.h"
#include "settings/SettingsFiles.h"
#include "settings/SettingsText.h"

#include <QHash>
#include <vector>

namespace {

const QString kEntryFailed = QStringLiteral("Error in CreateSaveSettingXML");
const QString kLoadFailed = QStringLiteral("Error in PrefsLoadAllXML1");
const QString kFramePrefix = QStringLiteral("FM.");

using Entry = SettingEntry;

// Table order is file order on save. The index takes the first readBack entry of each key, so a
// key listed twice is read into that first entry's value.
const std::vector<Entry>& WatermarkEntries()
{
    using namespace WaterVars;
    static const std::vector<Entry> entries = {
        {"W1Text", &W1Text},
        {"w1size", &W1Size},
        {"w1sizelist", &W1SizeList},
        {"W1Font", &W1Font},
        {"w1FontName", &W1FontName},
        {"W1Bold", &W1Bold},
        {"W1Underline", &W1Underline},
        {"W1Italic", &W1Italic},
        {"W1Color", &W1Color},
        {"W1Position", &W1Position},
        {"W1Rotation", &W1Rotation},
        {"W1Transparency", &W1Transparency},
        {"W1PicX", &W1PicX},
        {"W1PicY", &W1PicY},
        {"W1Custom", &W1Custom},
        {"W1Type", &W1Type},
        {"WaterVars.w1scale", &W1Scale},
        {"WaterVars.W1ScalePop", &W1ScalePop},
        {"w1Shadow", &w1Shadow},
        {"W1Bevel", &W1Bevel},
        {"w1BevelColor", &w1BevelColor},
        {"W1Emboss", &W1Emboss},
        {"W2Text", &W2Text},
        {"w2size", &W2Size},
        {"w2sizelist", &W2SizeList},
        {"W2Font", &W2Font},
        {"w2FontName", &W2FontName},
        {"W2Bold", &W2Bold},
        {"W2Underline", &W2Underline},
        {"W2Italic", &W2Italic},
        {"W2Color", &W2Color},
        {"W2Position", &W2Position},
        {"W2Rotation", &W2Rotation},
        {"W2Transparency", &W2Transparency},
        {"W2PicX", &W2PicX},
        {"W2PicY", &W2PicY},
        {"W2Custom", &W2Custom},
        {"WaterVars.w2scale", &W2Scale},
        {"WaterVars.W2ScalePop", &W2ScalePop},
        {"w2Shadow", &w2Shadow},
        {"W2Bevel", &w2bevel},
        {"w2BevelColor", &w2bevelcolor},
        {"W2Emboss", &w2emboss},
        {"WiCustom", &WICustom},
        {"WiPicX", &WIPicX},
        {"WiPicY", &WIPicY},
        {"WiPath", &WiPath},
        {"WiPosition", &WIposition},
        {"WaterVars.wiscale", &WiScale},
        {"WaterVars.WiScalePop", &WiScalePop},
        {"wiInvert", &wiInvert},
        {"BorderTop", &BorderTop},
        {"BorderTopColor", &BorderTopColor},
        {"BorderTopHeight", &BorderTopHeight},
        {"BorderRight", &BorderRight},
        {"BorderRightColor", &BorderRightColor},
        {"BorderRightHeight", &BorderRightHeight},
        {"BorderLeft", &BorderLeft},
        {"BorderLeftColor", &BorderLeftColor},
        {"BorderLeftHeight", &BorderLeftHeight},
        {"BorderBottom", &BorderBottom},
        {"BorderBottomColor", &BorderBottomColor},
        {"BorderBottomHeight", &BorderBottomHeight},
        {"OrginalDPI", &Prefs::OrginalDPI},
        // The horizontal resolution is written twice and the vertical one not at all; files in
        // use have this shape, so it stays.
        {"OrginalDPIHorz", &Prefs::OrginalDPIHorz},
        {"OrginalDPIHorz", &Prefs::OrginalDPIHorz},
        {"w1tile", &w1tile},
        {"w2tile", &w2tile},
        {"witile", &witile},
        // The file-property options travel with a setup but are set per run, never by a load.
        {"nonvisual_only", &nonvisual_only, false},
        {"nonvisual_createdbox", &nonvisual_createdbox, false},
        {"nonvisual_created", &nonvisual_created, false},
        {"nonvisual_modifiedbox", &nonvisual_modifiedbox, false},
        {"nonvisual_modified", &nonvisual_modified, false},
        {"nonvisual_commentbox", &nonvisual_commentbox, false},
        {"nonvisual_comment", &nonvisual_comment, false},
        {"showframe", &ShowFrame},
    };
    return entries;
}

const std::vector<Entry>& FrameEntries()
{
    using namespace FrameVars;
    // Each key is kFramePrefix plus the value's name, e.g. "FM.Matte_color". No watermark key
    // starts with "FM." in any letter case, so the watermark and frame loaders never match the
    // same pair.
    static const std::vector<Entry> entries = {
        {kFramePrefix + "Frame_border", &Frame_border},
        {kFramePrefix + "Frame_border_color", &Frame_border_color},
        {kFramePrefix + "Frame_border_width", &Frame_border_width},
        {kFramePrefix + "Frame_transparency", &Frame_transparency},
        {kFramePrefix + "Frame_Type", &Frame_Type},
        {kFramePrefix + "Matte_color", &Matte_color},
        {kFramePrefix + "Matte_width", &Matte_width},
        {kFramePrefix + "Single_image_frame_path", &Single_image_frame_path},
    };
    return entries;
}

// Key (case-folded) -> the first entry read back under it. Pairs of a large file are looked up,
// not compared with every key.
QHash<QString, const Entry*> ReaderIndex(const std::vector<Entry>& entries)
{
    QHash<QString, const Entry*> index;
    // Entries with readBack false are left out, so their keys are written on save but ignored on
    // load and by HoldsSetupEntry. Of the two "OrginalDPIHorz" entries only the first is indexed;
    // both point at the same value.
    for (const Entry& entry : entries)
        if (entry.readBack && !index.contains(entry.key.toCaseFolded()))
            index.insert(entry.key.toCaseFolded(), &entry);
    return index;
}

const QHash<QString, const Entry*>& WatermarkIndex()
{
    // The index holds addresses into the static table, which is never changed after its first
    // build, so they stay valid for the whole run.
    static const QHash<QString, const Entry*> index = ReaderIndex(WatermarkEntries());
    return index;
}

const QHash<QString, const Entry*>& FrameIndex()
{
    static const QHash<QString, const Entry*> index = ReaderIndex(FrameEntries());
    return index;
}

QString WriteEntries(const std::vector<Entry>& entries)
{
    QString text;
    // Every entry is written whether or not it is read back, so the doubled key appears twice in a
    // saved setup. A file item entry is written as its path by SettingText.
    for (const Entry& entry : entries)
        text += WaterVars::XMLCreateName(entry.key, SettingText(entry.value)) + App::KCr;
    return text;
}

// The framework's file item for an absolute POSIX path: nothing when the text is no absolute path
// or its folder does not exist.
FolderItemPtr GetFolderItem(const QString& path)
{
    // Examples: "pics/a.png" gives nothing. "/a/b.png" gives nothing when the item for /a does not
    // report being a directory.
    if (!path.startsWith(u'/'))
        return nullptr;
    auto item = FolderItem::Make(path);
    const FolderItemPtr parent = item->Parent();
    if (parent && !parent->Directory())
        return nullptr;
    return item;
}

void LoadWatermarkPicture(const QString& path)
{
    // WiPath takes the text as read, empty or not, before any check. The file is opened only when
    // it exists; otherwise WIpicture stays empty.
    WaterVars::WiPath = path;
    // A setup without a usable image watermark leaves none behind from the setup loaded before.
    WaterVars::WIpicture.reset();
    if (path.isEmpty())
        return;
    const FolderItemPtr file = GetFolderItemModule::GetFolderItemFromAbsolutePath(path);
    if (file && file->Exists())
        WaterVars::WIpicture = OpenPictureCascade(file);
}

void LoadFramePicture(const QString& path)
{
    // An empty path keeps the frame picture that is already chosen.
    if (path.isEmpty())
        return;
    const FolderItemPtr file = GetFolderItem(path);
    // Stored before the check, so a text naming no file leaves Single_image_frame_path null while
    // Single_image_frame keeps its earlier picture.
    FrameVars::Single_image_frame_path = file;
    // A text that names no file fails the entry; the frame picture stays as it was.
    if (!file)
        throw NilObjectException();
    FrameVars::Single_image_frame = PictureOpen(file);
}

} // namespace

namespace WaterVars {

QString CreateSaveSettingXML()
{
    // The frame entries follow the watermark ones, built by FrameVars::CreateSaveSettingXML under
    // its own CatchAll.
    return CatchAll(kEntryFailed, [] { return WriteEntries(WatermarkEntries()) + FrameVars::CreateSaveSettingXML(); });
}

void CreateLoadSettingXML(const QString& key, const QString& value)
{
    CatchAll(kEntryFailed, [&] {
        const Entry* entry = WatermarkIndex().value(key.toCaseFolded(), nullptr);
        if (!entry)
            return;
        // WiPath is singled out by its address, since its entry is a plain QString like the texts.
        // Routing it to LoadWatermarkPicture opens the picture as well as storing the path.
        if (std::get_if<QString*>(&entry->value) && std::get<QString*>(entry->value) == &WiPath)
            LoadWatermarkPicture(value);
        else
            SetSetting(entry->value, value);
    });
}

} // namespace WaterVars

namespace FrameVars {

QString CreateSaveSettingXML()
{
    return CatchAll(kEntryFailed, [] { return WriteEntries(FrameEntries()); });
}

void CreateLoadSettingXML(const QString& key, const QString& value)
{
    // A throw from one pair, such as LoadFramePicture's NilObjectException, ends here under
    // kEntryFailed, so the scan calling this goes on to the next pair.
    CatchAll(kEntryFailed, [&] {
        const Entry* entry = FrameIndex().value(key.toCaseFolded(), nullptr);
        if (!entry)
            return;
        // Any file-item entry, such as Single_image_frame_path, goes to LoadFramePicture, since
        // SetSetting never sets file items.
        if (std::holds_alternative<FolderItemPtr*>(entry->value))
            LoadFramePicture(value);
        else
            SetSetting(entry->value, value);
    });
}

} // namespace FrameVars

namespace App {

bool HoldsSetupEntry(const QString& text)
{
    bool found = false;
    // The whole text is scanned even after a match; found only ever turns true. Keys of entries
    // not read back do not count: a text holding only "<nonvisual_only>1</nonvisual_only>" gives
    // false.
    ScanSettingXML(text, [&found](const QString& key, const QString&) {
        const QString folded = key.toCaseFolded();
        found = found || WatermarkIndex().contains(folded) || FrameIndex().contains(folded);
    });
    return found;
}

void PrefsLoadAllXML1(const FolderItemPtr& file)
{
    CatchAll(kLoadFailed, [&] {
        // The text is read before any value changes. An unreadable or oversized file throws here
        // and leaves every value as it was, PreviewAfterCreation included, since the defaults
        // below are not reached.
        const QString text = ReadSettingsFile(Deref(file));

        CreateLoadSettingXMLDefault();
        // Reports the skipped keys when it goes out of scope at the end of this lambda, after the
        // scan has applied every other pair.
        SkippedEntries skipped(file->AbsolutePath());
        ScanSettingXML(
            text,
            [](const QString& key, const QString& value) {
                // Every pair goes to both loaders. Each ignores keys outside its own table, so one
                // pair changes at most one value.
                WaterVars::CreateLoadSettingXML(key, value);
                FrameVars::CreateLoadSettingXML(key, value);
            },
            [&skipped](const QString& key) { skipped.Add(key); });
    });
}

} // namespace App
