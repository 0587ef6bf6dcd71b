#include "settings/OptionsFile.h"

#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/SharedTexts.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"
#include "settings/SettingsFiles.h"
#include "settings/SettingsText.h"
#include "settings/SupportFolder.h"

#include <QDebug>
#include <array>
#include <vector>

namespace {

const QString kEntryFailed = QStringLiteral("Error in CreateSaveSettingXML");
// The options loader reports with the setup loader's text.
const QString kLoadFailed = QStringLiteral("Error in PrefsLoadAllXML1");
const QString kSaveFailed = QStringLiteral("Error in PREFSPrefssaveallxml1");
const QString& kReadDenied = SharedTexts::kReadPermissionDenied;

// The twenty entries in file order. Four keys end with a blank, in both tags; files in use have
// them, so the blank is part of the key.
const std::vector<SettingEntry>& OptionEntries()
{
    static const std::vector<SettingEntry> entries = {
        {"WaterVars.IKVScale", &WaterVars::IKVScale},
        {"WaterVars.IKVscaleSize", &WaterVars::IKVscaleSize},
        {"WaterVars.IKVScaleSide", &WaterVars::IKVScaleSide},
        {"WaterVars.IKVThumbs", &WaterVars::IKVThumbs},
        {"WaterVars.IKVThumbsSize", &WaterVars::IKVThumbsSize},
        {"WaterVars.IKVThumbsSide", &WaterVars::IKVThumbsSide},
        {"prefs.PreviewAfterCreation ", &Prefs::PreviewAfterCreation},
        {"ImgQualPop", &Prefs::ImgQualPop},
        {"WaterVars.OrginalDPI", &Prefs::OrginalDPI},
        {"prefs.defaultImagePath ", &Prefs::defaultImagePath},
        {"prefs.SavedLandscape ", &Prefs::SavedLandscape},
        {"prefs.SavedPortrait ", &Prefs::SavedPortrait},
        {"interactivemode", &Prefs::InteractiveMode},
        {"renameimage", &Prefs::renameimage},
        {"renameImageBefore", &Prefs::renameImageBefore},
        {"renameimageafter", &Prefs::renameimageafter},
        {"renameimagenumbering", &Prefs::renameimagenumbering},
        {"renameimagenumber", &Prefs::renameimagenumber},
        {"KeepOrginals", &Prefs::KeepOrginals},
        {"WaterVars.DoNotCopyMetadata", &WaterVars::DoNotCopyMetadata},
    };
    return entries;
}

FolderItemPtr OptionsFile()
{
    return Deref(Prefs::appStoreFolder).Child(kOptionsFileName);
}

} // namespace

namespace Prefs {

int32_t QualityOfRow(int32_t row)
{
    static constexpr std::array<int32_t, 6> kQualities = {25, 35, 60, 75, 85, 100};
    return row >= 0 && row < static_cast<int32_t>(kQualities.size()) ? kQualities[row] : 60;
}

} // namespace Prefs

namespace App {

QString PREFSCreateSaveSettingXML()
{
    return CatchAll(kEntryFailed, [] {
        QString text;
        for (const SettingEntry& entry : OptionEntries())
            text += App::XMLCreateName(entry.key, SettingText(entry.value)) + App::KCr;
        return text;
    });
}

void PREFSPrefssaveallxml1()
{
    CatchAll(kSaveFailed, [] {
        const FolderItemPtr file = OptionsFile();
        const QString text = PREFSCreateSaveSettingXML();
        // A failed build has already been reported; it must not empty the stored options.
        if (text.isEmpty())
            return;
        WriteSettingsFile(*file, text);
    });
}

void PREFSCreateLoadSettingXML(const QString& key, const QString& value)
{
    CatchAll(kEntryFailed, [&] {
        for (const SettingEntry& entry : OptionEntries()) {
            if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
                SetSetting(entry.value, value);
                return;
            }
        }
    });
}

void PREFprefsLoadAllXML1()
{
    CatchAll(kLoadFailed, [] {
        const FolderItemPtr file = OptionsFile();
        if (!file->Exists())
            return;
        if (!file->IsReadable()) {
            qCWarning(ProgramLog).noquote() << file->Name() + kReadDenied;
            return;
        }
        const QString text = ReadSettingsFile(*file);
        SkippedEntries skipped(file->AbsolutePath());
        ScanSettingXML(
            text, [](const QString& key, const QString& value) { PREFSCreateLoadSettingXML(key, value); },
            [&skipped](const QString& key) { skipped.Add(key); });
        // The quality follows the stored row, as the options window shows it; otherwise a stored
        // "LossLess (100%)" would be ignored until the row was chosen again.
        Prefs::ImageQuality = Prefs::QualityOfRow(Prefs::ImgQualPop);
    });
}

} // namespace App
