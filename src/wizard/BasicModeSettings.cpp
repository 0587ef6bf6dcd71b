// The wizard's controls filled from the watermark settings when it opens, and written back and
// saved on Save.
#include "wizard/BasicModeWindow.h"

#include "engine/AppValues.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/forms/FontRows.h"
#include "platform/forms/FormWidgets.h"
#include "settings/GetFolderItemModule.h"
#include "settings/SavedSetups.h"
#include "settings/SupportFolder.h"
#include "setupwindows/SavedSetupSave.h"
#include "wizard/BasicModeControls.h"

#include <QCheckBox>
#include <QDateTime>
#include <QRadioButton>
#include <QSlider>

using namespace BasicModeControls;

namespace {

const QString kOpenFailed = QStringLiteral("Error in watermark open");
const QString kSaveFailed = QStringLiteral("Error in Save Button in watermark");
const QString kSqlDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Lowers the window's guard on every way out, before a failure's message is shown.
class LowerOnExit {
  public:
    explicit LowerOnExit(bool& flag) : m_flag(flag) {}
    ~LowerOnExit() { m_flag = false; }
    LowerOnExit(const LowerOnExit&) = delete;
    LowerOnExit& operator=(const LowerOnExit&) = delete;

  private:
    bool& m_flag;
};

// The picture the setup reader loads for an overlay path: nothing for an empty path or a file that
// is not there or that no reader decodes.
PicturePtr OverlayOfPath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const FolderItemPtr file = GetFolderItemModule::GetFolderItemFromAbsolutePath(path);
    return file && file->Exists() ? OpenPictureCascade(file) : nullptr;
}

} // namespace

void BasicModeWindow::LoadControls()
{
    using namespace WaterVars;
    WindowOpening = true;
    const bool loaded = CatchAll(kOpenFailed, [this] {
        const LowerOnExit lower(WindowOpening);

        // Text 1, with both size lists and the scale of both lines.
        Forms::SetText(get<QLineEdit>("WaterField"), W1Text);
        SelectFontRow(get<QComboBox>("FontsPop"), W1FontName, W1Font);
        get<Forms::BevelButton>("BoldBox")->setChecked(W1Bold);
        get<Forms::BevelButton>("UnderlineBox")->setChecked(W1Underline);
        get<Forms::BevelButton>("ItalicBox")->setChecked(W1Italic);
        get<Forms::Rectangle>("Rectangle1")->SetFillColor(W1Color);
        SetRow(get<QComboBox>("PopupMenu1"), W1Position);
        Forms::SetText(get<QLineEdit>("TransField"), Str(W1Transparency));
        get<QSlider>("Slider3")->setValue(W1Transparency);
        // Each size by its number, the row only where no row has it.
        SelectSizeRow(get<QComboBox>("SizePop"), W1Size, W1SizeList);
        SelectSizeRow(get<QComboBox>("SizePop2"), W2Size, W2SizeList);
        SetRow(get<QComboBox>("ScalePop1"), W1ScalePop);
        SetRow(get<QComboBox>("ScalePop11"), W2ScalePop);

        // Text 2.
        Forms::SetText(get<QLineEdit>("WaterField2"), W2Text);
        SelectFontRow(get<QComboBox>("FontsPop2"), W2FontName, W2Font);
        get<Forms::BevelButton>("BoldBox2")->setChecked(W2Bold);
        get<Forms::BevelButton>("UnderlineBox2")->setChecked(W2Underline);
        get<Forms::BevelButton>("ItalicBox2")->setChecked(W2Italic);
        get<Forms::Rectangle>("Rectangle2")->SetFillColor(W2Color);
        SetRow(get<QComboBox>("PopupMenu2"), W2Position);
        Forms::SetText(get<QLineEdit>("TransField2"), Str(W2Transparency));
        get<QSlider>("Slider4")->setValue(W2Transparency);

        // Brightness or transparency.
        get<QRadioButton>(W1Type ? "RadioButton3" : "RadioButton4")->setChecked(true);
        ShowMode(W1Type);

        // The overlay picture: its path only; the picture itself shows once one is chosen here.
        get<QCheckBox>("ImgScale")->setChecked(WiScale);
        SetRow(get<QComboBox>("ImgScalePop"), WiScalePop);
        Forms::SetText(get<QLineEdit>("WIPathText"), WiPath);
        SetRow(get<QComboBox>("ImgPosPop"), WIposition);

        // File-property dates that are still empty become now, both the same moment.
        const QString now = QDateTime::currentDateTime().toString(kSqlDateTime);
        if (nonvisual_modified.isEmpty())
            nonvisual_modified = now;
        if (nonvisual_created.isEmpty())
            nonvisual_created = now;

        ShowColorControls(get<QRadioButton>("RadioButton4")->isChecked());
        return true;
    });
    if (!loaded)
        return;
    WindowDoneOpening = true;
    updatecanvas();
}

void BasicModeWindow::ControlsToSettings(bool withSizeRows)
{
    using namespace WaterVars;
    // Text 1. A size or font list without a chosen row keeps the setup's values.
    auto* sizes1 = get<QComboBox>("SizePop");
    auto* fonts1 = get<QComboBox>("FontsPop");
    W1Text = Forms::Text(get<QLineEdit>("WaterField"));
    // A list left as loaded keeps the stored value: "Arial" stays "Arial", a size no row has stays.
    W1Size = ChosenSize(sizes1, W1Size);
    if (withSizeRows)
        W1SizeList = RowOr(sizes1, W1SizeList);
    if (fonts1->currentIndex() >= 0) {
        W1Font = fonts1->currentIndex();
        W1FontName = ChosenFontName(fonts1, W1FontName);
    }
    W1Bold = get<Forms::BevelButton>("BoldBox")->isChecked();
    W1Underline = get<Forms::BevelButton>("UnderlineBox")->isChecked();
    W1Italic = get<Forms::BevelButton>("ItalicBox")->isChecked();
    W1Color = get<Forms::Rectangle>("Rectangle1")->FillColor();
    W1Position = RowOr(get<QComboBox>("PopupMenu1"), W1Position);
    W1Transparency = Level(get<QLineEdit>("TransField"));
    W1Type = get<QRadioButton>("RadioButton3")->isChecked();
    W1ScalePop = RowOr(get<QComboBox>("ScalePop1"), W1ScalePop);

    // Text 2.
    auto* sizes2 = get<QComboBox>("SizePop2");
    auto* fonts2 = get<QComboBox>("FontsPop2");
    W2Text = Forms::Text(get<QLineEdit>("WaterField2"));
    W2Size = ChosenSize(sizes2, W2Size);
    if (withSizeRows)
        W2SizeList = RowOr(sizes2, W2SizeList);
    if (fonts2->currentIndex() >= 0) {
        W2Font = fonts2->currentIndex();
        W2FontName = ChosenFontName(fonts2, W2FontName);
    }
    W2Bold = get<Forms::BevelButton>("BoldBox2")->isChecked();
    W2Underline = get<Forms::BevelButton>("UnderlineBox2")->isChecked();
    W2Italic = get<Forms::BevelButton>("ItalicBox2")->isChecked();
    W2Color = get<Forms::Rectangle>("Rectangle2")->FillColor();
    W2Position = RowOr(get<QComboBox>("PopupMenu2"), W2Position);
    W2Transparency = Level(get<QLineEdit>("TransField2"));
    W2ScalePop = RowOr(get<QComboBox>("ScalePop11"), W2ScalePop);

    // The overlay's scaling and place; its path and picture are for the caller.
    WiScale = get<QCheckBox>("ImgScale")->isChecked();
    WiScalePop = RowOr(get<QComboBox>("ImgScalePop"), WiScalePop);
    WIposition = RowOr(get<QComboBox>("ImgPosPop"), WIposition);
}

void BasicModeWindow::SaveAllControls()
{
    using namespace WaterVars;
    CatchAll(kSaveFailed, [this] {
        ControlsToSettings(true);

        // The overlay picture. The picture follows its path as the setup reader would load it, so
        // that marking in this run uses the picture just chosen: the one decoded when it was
        // chosen, the one already loaded when the path is unchanged.
        const QString path = Forms::Text(get<QLineEdit>("WIPathText"));
        if (iWipicture && path == m_chosenPath)
            WIpicture = iWipicture;
        else if (path != WiPath)
            WIpicture = OverlayOfPath(path);
        WiPath = path;

        // Where the setup goes.
        if (get<QCheckBox>("DefaultSetupBox")->isChecked()) {
            App::WMName = kDefaultSetupName;
            SavedSetupsSave(App::WMName);
        }
        if (App::WMfilePath.isEmpty()) {
            // The user names the setup there; the wizard does not wait, and the window stays
            // open when the wizard closes (it is not the wizard's child).
            SavedSetupSave& saveWindow = Forms::Instance<SavedSetupSave>();
            saveWindow.Show();
            saveWindow.LoadSaved();
        }
        if (!App::WMName.isEmpty() && App::WMName.compare(kDefaultSetupName, Qt::CaseInsensitive) != 0)
            SavedSetupsSave(App::WMName);
        WMNotEmpty = true;
    });
}
