/*
 * Shows and edits the output options held in WaterVars and Prefs. Event_Open copies those values
 * into the controls with their signals held back, then runs the enabling and quality handlers once
 * for the filled state. SaveButton_Action copies every control back, calls
 * App::PREFSPrefssaveallxml1 and closes; CancelButton_Action only closes. Prefs::ImageQuality is
 * the one value changed while the window is open, by the quality popup's handler, so Cancel does
 * not undo it.
 */
#include "setupwindows/OptionsWindow.h"

#include "batch/OutputNames.h"
#include "engine/WaterVars.h"
#include "platform/files/FileType.h"
#include "platform/files/Num.h"
#include "platform/forms/Dialogs.h"
#include "settings/AppSettings.h"
#include "settings/OptionsFile.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace
{

const QString kDefaultImageTitle = QStringLiteral("Select the default image file");
const QString kJpegTypeName = QStringLiteral("image/jpeg");
const QString kCounterPattern = QStringLiteral("0000");

// The six controls that follow the rename box.
const char* const kRenameGroup[] = {"rename1",
                                    "rename2",
                                    "renameimageafterfield",
                                    "RenameImageBeforefield",
                                    "RenameImageNumberingBox1",
                                    "renameimagenumberingField"};

// The number a text field holds, as every size and counter is read: its leading number, 0 when
// there is none, no range check.
int32_t NumberIn(const QLineEdit* field)
{
    return ToInt32(Val(field->text()));
}

// The dialog filter of a registered file type: its name and its extensions.
QStringList FilterOf(const QString& typeName)
{
    // An unknown type name, or one without extensions, gives an empty filter list. Extensions are
    // split on ";" with empty parts dropped, and each is prefixed with "*": Name "JPEG" with
    // Extensions ".jpg;.jpeg;" gives "JPEG (*.jpg *.jpeg)".
    const FileTypePtr type = FileType::ByName(typeName);
    if (!type || type->Extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : type->Extensions.split(u';', Qt::SkipEmptyParts))
        patterns << u'*' + extension;
    return {type->Name + QStringLiteral(" (") + patterns.join(u' ') + u')'};
}

} // namespace

std::vector<Forms::Binding> OptionsWindow::Handlers()
{
    return {FORMS_HANDLER(SaveButton_Action),          FORMS_HANDLER(CancelButton_Action),
            FORMS_HANDLER(ScaleBox1_Action),           FORMS_HANDLER(ThumbBox_Action),
            FORMS_HANDLER(RenameImageBox_Action),      FORMS_HANDLER(fImgQualPop_Change),
            FORMS_HANDLER(fDefaultImageButton_Action), FORMS_HANDLER(renameimagenumberingField_LostFocus)};
}

void OptionsWindow::Event_Open()
{
    auto* scaleBox = get<QCheckBox>("ScaleBox1");
    auto* thumbBox = get<QCheckBox>("ThumbBox");
    auto* renameBox = get<QCheckBox>("RenameImageBox");
    auto* qualityPop = get<QComboBox>("fImgQualPop");
    {
        // The controls take the values without their handlers firing one by one; the handlers that
        // follow the filled state run once afterwards.
        const QSignalBlocker quiet1(scaleBox), quiet2(thumbBox), quiet3(renameBox), quiet4(qualityPop);

        scaleBox->setChecked(WaterVars::IKVScale);
        Forms::SetText(get<QLineEdit>("ScaleField1"), Str(WaterVars::IKVscaleSize));
        get<QComboBox>("ScalePop")->setCurrentIndex(WaterVars::IKVScaleSide);

        thumbBox->setChecked(WaterVars::IKVThumbs);
        Forms::SetText(get<QLineEdit>("ThumbField"), Str(WaterVars::IKVThumbsSize));
        get<QComboBox>("ThumbPop")->setCurrentIndex(WaterVars::IKVThumbsSide);

        get<QCheckBox>("PreviewBox")->setChecked(Prefs::PreviewAfterCreation);
        qualityPop->setCurrentIndex(Prefs::ImgQualPop);
        get<QCheckBox>("DPIbox")->setChecked(Prefs::OrginalDPI);
        Forms::SetText(get<QLineEdit>("fDefaultImagePath"), Prefs::defaultImagePath);

        // The rename group is enabled here and again by RenameImageBox_Action below, both from the
        // same value.
        SetRenameGroupEnabled(Prefs::renameimage);
        renameBox->setChecked(Prefs::renameimage);
        // The texts as they go into file names.
        Forms::SetText(get<QLineEdit>("RenameImageBeforefield"), OutputNames::RenamingText(Prefs::renameImageBefore));
        Forms::SetText(get<QLineEdit>("renameimageafterfield"), OutputNames::RenamingText(Prefs::renameimageafter));
        Forms::SetText(get<QLineEdit>("renameimagenumberingField"), Str(Prefs::renameimagenumber));
        get<QCheckBox>("RenameImageNumberingBox1")->setChecked(Prefs::renameimagenumbering);

        get<QCheckBox>("DoNotCopyMetaBox")->setChecked(WaterVars::DoNotCopyMetadata);
        get<QCheckBox>("KeepOrginalsBox")->setChecked(Prefs::KeepOrginals);
    }
    ScaleBox1_Action(control("ScaleBox1"));
    ThumbBox_Action(control("ThumbBox"));
    RenameImageBox_Action(control("RenameImageBox"));
    // fImgQualPop_Change recomputes Prefs::ImageQuality from the stored row. A quality value that
    // disagrees with ImgQualPop is therefore replaced each time the window opens.
    fImgQualPop_Change(control("fImgQualPop"));
}

void OptionsWindow::SaveButton_Action(const Forms::Control&)
{
    WaterVars::IKVScale = get<QCheckBox>("ScaleBox1")->isChecked();
    // No range check: a field reading "abc" stores 0 as the scale size.
    WaterVars::IKVscaleSize = NumberIn(get<QLineEdit>("ScaleField1"));
    WaterVars::IKVScaleSide = get<QComboBox>("ScalePop")->currentIndex();

    WaterVars::IKVThumbs = get<QCheckBox>("ThumbBox")->isChecked();
    WaterVars::IKVThumbsSize = NumberIn(get<QLineEdit>("ThumbField"));
    WaterVars::IKVThumbsSide = get<QComboBox>("ThumbPop")->currentIndex();

    Prefs::PreviewAfterCreation = get<QCheckBox>("PreviewBox")->isChecked();
    Prefs::ImgQualPop = get<QComboBox>("fImgQualPop")->currentIndex();
    Prefs::OrginalDPI = get<QCheckBox>("DPIbox")->isChecked();
    // Stored as the field reads, whether or not a file is there.
    Prefs::defaultImagePath = Forms::Text(get<QLineEdit>("fDefaultImagePath"));

    Prefs::renameimage = get<QCheckBox>("RenameImageBox")->isChecked();
    // The same RenamingText that Event_Open applied for display is applied again on the way back
    // into Prefs.
    Prefs::renameImageBefore = OutputNames::RenamingText(Forms::Text(get<QLineEdit>("RenameImageBeforefield")));
    Prefs::renameimageafter = OutputNames::RenamingText(Forms::Text(get<QLineEdit>("renameimageafterfield")));
    // Read as a number, so a padded text such as "0007" is stored as 7.
    Prefs::renameimagenumber = NumberIn(get<QLineEdit>("renameimagenumberingField"));
    Prefs::renameimagenumbering = get<QCheckBox>("RenameImageNumberingBox1")->isChecked();
    Prefs::KeepOrginals = get<QCheckBox>("KeepOrginalsBox")->isChecked();
    WaterVars::DoNotCopyMetadata = get<QCheckBox>("DoNotCopyMetaBox")->isChecked();

    // Reports its own failure; the values above stay in effect all the same.
    App::PREFSPrefssaveallxml1();
    close();
}

void OptionsWindow::CancelButton_Action(const Forms::Control&)
{
    close();
}

void OptionsWindow::ScaleBox1_Action(const Forms::Control& control)
{
    const bool on = control.as<QCheckBox>()->isChecked();
    // The label, size field and side popup follow the box. Their values are still read and saved
    // by SaveButton_Action while disabled.
    for (const char* name : {"ScaleBox1text", "ScaleField1", "ScalePop"})
        get<QWidget>(name)->setEnabled(on);
}

void OptionsWindow::ThumbBox_Action(const Forms::Control& control)
{
    const bool on = control.as<QCheckBox>()->isChecked();
    // The two labels, size field and side popup follow the box in the same way.
    for (const char* name : {"ThumbBoxtext1", "ThumbBoxtext2", "ThumbField", "ThumbPop"})
        get<QWidget>(name)->setEnabled(on);
}

void OptionsWindow::RenameImageBox_Action(const Forms::Control& control)
{
    SetRenameGroupEnabled(control.as<QCheckBox>()->isChecked());
}

void OptionsWindow::SetRenameGroupEnabled(bool enabled)
{
    // The rename box itself is not in the group, so it stays usable while the group is off.
    for (const char* name : kRenameGroup)
        get<QWidget>(name)->setEnabled(enabled);
}

void OptionsWindow::fImgQualPop_Change(const Forms::Control& control)
{
    // Takes effect at once, not on Save: the row is mapped through Prefs::QualityOfRow, while
    // Prefs::ImgQualPop itself changes only on Save.
    Prefs::ImageQuality = Prefs::QualityOfRow(control.as<QComboBox>()->currentIndex());
}

void OptionsWindow::fDefaultImageButton_Action(const Forms::Control&)
{
    auto* field = get<QLineEdit>("fDefaultImagePath");
    Dialogs::FileRequest request;
    request.title = kDefaultImageTitle;
    // The dialog starts from the current field text. An empty result leaves the field unchanged.
    request.startFolder = Forms::Text(field);
    request.filters = FilterOf(kJpegTypeName);
    request.parent = this;
    const QString chosen = Dialogs::Instance().OpenFile(request);
    // Written as an absolute path; it reaches Prefs::defaultImagePath only on Save.
    if (!chosen.isEmpty())
        Forms::SetText(field, FolderItem(chosen).AbsolutePath());
}

void OptionsWindow::renameimagenumberingField_LostFocus(const Forms::Control& control)
{
    auto* field = control.as<QLineEdit>();
    // On losing focus, the field is rewritten as its leading number put through Format with
    // kCounterPattern. The value reaches Prefs::renameimagenumber only on Save.
    Forms::SetText(field, Format(Val(field->text()), kCounterPattern));
}
