/*
 * Keeps named watermark setups as files in the setup folder and binds one of them to the current
 * setup. Each operation runs inside CatchAll with its own report text, so a thrown error (a
 * refused name, a failed write) ends only that operation. Operations that list, save or delete in
 * the folder call CheckForWatermarkFolder first, which may create it. Saving goes through
 * WriteCurrentSetup, which builds the text with WaterVars::CreateSaveSettingXML. The shared state
 * is SavedSetupList, App::WMName and App::WMfilePath, which SavedSetupsSave,
 * SavedSetupsLoadIndividual and the dialog save update before the file is written or read.
 */
#include "settings/SavedSetups.h"

#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/forms/Dialogs.h"
#include "settings/AppSettings.h"
#include "settings/GetFolderItemModule.h"
#include "settings/Prefs.h"
#include "settings/SettingsFiles.h"
#include "settings/SetupFile.h"
#include "settings/SupportFolder.h"

#include <QFile>
#include <algorithm>

namespace {

const QString kFolderNotWriteable =
    QStringLiteral("unable to open watermark folder, make sure writeable,  aborting");
const QString kCheckFailed = QStringLiteral("Error in CheckForWatermarkFolder");
const QString kListFailed = QStringLiteral("error in SavedSetupLoad");
const QString kSaveFailed = QStringLiteral("error in WaterVars.savedsetupsSave");
const QString kLoadFailed = QStringLiteral("error in WaterVars.savedSetupLoadIndividual");
const QString kDeleteFailed = QStringLiteral("error in WaterVars.savedsetupsDeleteIndividual");
const QString kDialogSaveFailed = QStringLiteral("Error in SavePref Prefs");
const QString kCurrentSaveFailed = QStringLiteral("Error in PrefsSaveAllXML");
const QString kUnableToWrite = QStringLiteral("PrefsSaveAllXML unable to write to ");
const QString kSaveDialogTitle = QStringLiteral("Save your watermark");
const QString kSaveDialogPrompt = QStringLiteral("Enter a name for this watermark");
const QString kWindowTitlePrefix = QStringLiteral("Inkvane - ");

// A name is a file name in the setup folder: "/" would reach other folders ("../x") and NUL cut
// the name short.
void RefuseForeignName(const QString& name)
{
    // The throw ends the whole operation inside its CatchAll, which reports it; each caller checks
    // the name before it changes anything.
    if (name.contains(u'/') || name.contains(QChar(0)))
        throw RuntimeError("a setup name may not hold \"/\" or NUL");
}

QString LastDotField(const QString& name)
{
    // Without a dot, lastIndexOf gives -1 and the whole name comes back: "a.b.ikvss" yields
    // "ikvss", "photo" yields "photo".
    return name.mid(name.lastIndexOf(u'.') + 1);
}

bool HasSetupExtension(const QString& name)
{
    // Letter case is ignored, so "x.IKVSS" counts; a bare name equal to the extension, with no
    // dot, counts too.
    return LastDotField(name).compare(kSetupExtension, Qt::CaseInsensitive) == 0;
}

// The owner may write the file again (a file made read-only is replaced all the same).
void AllowOwnerWrite(const FolderItem& file)
{
    if (file.Exists() && !file.IsWriteable())
        QFile::setPermissions(file.AbsolutePath(), QFile::permissions(file.AbsolutePath()) | QFile::WriteOwner);
}

// Writes the current setup into the file; an empty text (a failed build, already reported) leaves
// the file as it was. Answers whether it wrote.
bool WriteCurrentSetup(const FolderItem& file)
{
    const QString text = WaterVars::CreateSaveSettingXML();
    if (text.isEmpty())
        return false;
    // WriteSettingsFile throws on failure, so true means the text reached the file; the throw goes
    // to the caller's CatchAll.
    WriteSettingsFile(file, text);
    return true;
}

} // namespace

namespace WaterVars {

bool CheckForWatermarkFolder()
{
    return CatchAll(kCheckFailed, [] {
        const FolderItemPtr folder = SetupFolder();
        if (folder->Exists())
            return true;
        if (folder->IsWriteable()) {
            folder->CreateAsFolder();
            return true;
        }
        // Only this path shows the user a message; callers simply stop on false.
        MsgBox(kFolderNotWriteable);
        return false;
    });
}

void SavedSetupsLoad()
{
    CatchAll(kListFailed, [] {
        const FolderItemPtr folder = SetupFolder();
        if (!CheckForWatermarkFolder())
            return;
        // The list is cleared only once the folder is usable, so a folder that is missing and
        // cannot be made keeps the old rows.
        SavedSetupList.clear();
        QStringList names = folder->ChildNames();
        // A directory listing has no order of its own; people look for setups by name.
        std::stable_sort(names.begin(), names.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        const QString extension = u'.' + kSetupExtension;
        for (const QString& name : names) {
            // Subfolders are skipped even when their name ends in the extension.
            if (folder->Child(name)->Directory())
                continue;
            if (!HasSetupExtension(name))
                continue;
            // The first ".ikvss" is found, not the last: "a.ikvss.ikvss" lists as "a". A bare
            // "ikvss" passes the extension test but holds no ".ikvss", so it is listed whole.
            const qsizetype at = name.indexOf(extension, 0, Qt::CaseInsensitive);
            const QString setup = at < 0 ? name : name.left(at);
            // A nameless ".ikvss" left from earlier would be a blank row that every list chooses.
            if (setup.trimmed().isEmpty())
                continue;
            SavedSetupList.append(setup);
        }
    });
}

bool NamesASetup(const QString& name)
{
    // The extension and its dot are cut off before the blank test: " .IKVSS" leaves " ", which is
    // blank, so the result is false. For a bare "ikvss" the length is -1, left returns the whole
    // text, and the result is true.
    return !(HasSetupExtension(name) ? name.left(name.size() - kSetupExtension.size() - 1) : name).trimmed().isEmpty();
}

void SavedSetupsSave(const QString& name)
{
    CatchAll(kSaveFailed, [&] {
        // A setup that no list could show by name is not made: nothing changes.
        if (!NamesASetup(name))
            return;
        RefuseForeignName(name);
        const FolderItemPtr folder = SetupFolder();
        if (!CheckForWatermarkFolder())
            return;
        // A name already ending in the extension is the file name as it stands; otherwise the
        // extension is added, so "Beach" becomes "Beach.ikvss".
        const FolderItemPtr file = folder->Child(HasSetupExtension(name) ? name : name + u'.' + kSetupExtension);
        App::WMfilePath = file->AbsolutePath();
        // The name goes on the list as given, at the end and even if it is already there;
        // SavedSetupsLoad later restores name order and strips the extension. Both this and
        // WMfilePath are set before the write runs.
        SavedSetupList.append(name);
        WriteCurrentSetup(*file);
    });
}

void SavedSetupsLoadIndividual(const QString& name)
{
    CatchAll(kLoadFailed, [&] {
        RefuseForeignName(name);
        // The extension is always added here, and the folder is not checked first; a missing file
        // just returns.
        const FolderItemPtr file = SetupFolder()->Child(name + u'.' + kSetupExtension);
        if (!file->Exists())
            return;
        App::WMfilePath = file->AbsolutePath();
        // WMName takes the file name with its extension. Both values are set before the load reads
        // the file.
        App::WMName = file->Name();
        App::PrefsLoadAllXML1(file);
    });
}

void SavedSetupsDeleteIndividual(const QString& name)
{
    CatchAll(kDeleteFailed, [&] {
        RefuseForeignName(name);
        const FolderItemPtr folder = SetupFolder();
        if (!CheckForWatermarkFolder())
            return;
        const FolderItemPtr file = folder->Child(name + u'.' + kSetupExtension);
        if (!file->Exists())
            return;
        file->Delete();
        // The list is read again from the folder, so the deleted setup drops out.
        SavedSetupsLoad();
    });
}

} // namespace WaterVars

namespace App {

void PrefsSaveAllXML()
{
    CatchAll(kDialogSaveFailed, [] {
        Dialogs::FileRequest request;
        request.title = kSaveDialogTitle;
        request.prompt = kSaveDialogPrompt;
        // With no current setup name, the dialog proposes kDefaultSetupName.
        request.defaultName = WMName.isEmpty() ? kDefaultSetupName : WMName;
        // The setup folder is spelt "watermark"; a case-sensitive file system has no "WaterMark".
        request.startFolder = SetupFolder()->AbsolutePath();
        const QString chosen = Dialogs::Instance().SaveFile(request);
        // An empty answer means the dialog was cancelled; nothing changes.
        if (chosen.isEmpty())
            return;
        const FolderItemPtr file = FolderItem::Make(chosen);
        WMName = file->Name();
        // The title hook may be unset; then only the stored name and path change.
        if (SetMainWindowTitle)
            SetMainWindowTitle(kWindowTitlePrefix + WMName);
        WMfilePath = file->AbsolutePath();
        AllowOwnerWrite(*file);
        WriteCurrentSetup(*file);
    });
}

void PrefsSaveAllXML1()
{
    CatchAll(kCurrentSaveFailed, [] {
        // With no current file, the save falls back to the dialog, which then sets the current
        // file.
        if (WMfilePath.isEmpty()) {
            PrefsSaveAllXML();
            return;
        }
        const FolderItemPtr file = GetFolderItemModule::GetFolderItemFromAbsolutePath(WMfilePath);
        // A stored path whose folder cannot be found saves nothing and shows nothing.
        if (!file)
            return;
        AllowOwnerWrite(*file);
        // This message follows only an empty build; a failed write throws to CatchAll instead.
        if (!WriteCurrentSetup(*file))
            MsgBox(kUnableToWrite + file->AbsolutePath());
    });
}

} // namespace App
