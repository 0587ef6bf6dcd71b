// The wizard's navigation and the handlers of its page controls. Loading, saving and the preview
// are in BasicModeSettings.cpp and BasicModePreview.cpp.
#include "wizard/BasicModeWindow.h"

#include "engine/PictureOps.h"
#include "engine/Tokens.h"
#include "platform/files/CatchAll.h"
#include "platform/imaging/Color.h"
#include "platform/forms/Dialogs.h"
#include "platform/files/FolderItem.h"
#include "platform/forms/FontRows.h"
#include "platform/forms/FormWidgets.h"
#include "platform/files/Messages.h"
#include "platform/files/Num.h"
#include "platform/files/SharedTexts.h"
#include "settings/GetFolderItemModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>

namespace {

const QString kNextCaption = QStringLiteral("Next");
const QString kSaveCaption = QStringLiteral("Save");
constexpr int kLastPage = 3;

const QString kResizedFailed = QStringLiteral("Error in BasicModeWindow.resized");
const QString kFontsFailed = QStringLiteral("Error in watermark fonts");
const QString kBold2Failed = QStringLiteral("Error in Watermark2 Bold");
const QString kItalicFailed = QStringLiteral("Error in Watermark italic");
const QString kItalic2Failed = QStringLiteral("Error in Watermark2 italic");
const QString kAddImageFailed = QStringLiteral("Error in add image button");
const QString kColorButtonFailed = QStringLiteral("Error in ColorButton");
const QString kColorButton2Failed = QStringLiteral("Error in ColorButton2");
const QString kBrightnessFailed = QStringLiteral("Error in Brightness button");
const QString kTransparencyFailed = QStringLiteral("Error in transparency button");
const QString kSlider3Failed = QStringLiteral("error in slider3");
const QString kSlider4Failed = QStringLiteral("error in slider4");
const QString kSlider5Failed = QStringLiteral("error in slider5");

const QString kSelectColorPrompt = QStringLiteral("Select a Color");
const QString kCopyrightSign = QStringLiteral("©");
const QString kBrightnessWord = QStringLiteral("Brightness");
const QString kTransparencyWord = QStringLiteral("Transparency");
const QString kReturnKey = QStringLiteral("\r");

// The longer side of the small copy of the overlay picture on page 1.
constexpr int32_t kSmallPictureSide = 120;

// The colour controls of both text lines, used only in brightness mode.
const char* const kColorControls[] = {"ColorText1", "Rectangle1", "ColorButton",
                                      "ColorText2", "Rectangle2", "ColorButton2"};

} // namespace

std::vector<Forms::Binding> BasicModeWindow::Handlers()
{
    return {FORMS_HANDLER(TabPanel1_Change),
            FORMS_HANDLER(NextButton_Action),
            FORMS_HANDLER(Backbutton_Action),
            FORMS_HANDLER(CancelButton_Action),
            FORMS_HANDLER(WaterField_TextChange),
            FORMS_HANDLER(WaterField2_TextChange),
            FORMS_HANDLER(WIPathText_TextChange),
            FORMS_HANDLER(SelectImageButton_Action),
            FORMS_HANDLER(CopyrightButton1_Action),
            FORMS_HANDLER(CopyrightButton11_Action),
            FORMS_HANDLER(ColorButton_Action),
            FORMS_HANDLER(ColorButton2_Action),
            FORMS_HANDLER(Rectangle1_MouseDown),
            FORMS_HANDLER(Rectangle1_MouseUp),
            FORMS_HANDLER(BoldBox_Action),
            FORMS_HANDLER(ItalicBox_Action),
            FORMS_HANDLER(UnderlineBox_Action),
            FORMS_HANDLER(BoldBox2_Action),
            FORMS_HANDLER(ItalicBox2_Action),
            FORMS_HANDLER(UnderlineBox2_Action),
            FORMS_HANDLER(FontsPop_Open),
            FORMS_HANDLER(FontsPop_Change),
            FORMS_HANDLER(FontsPop2_Open),
            FORMS_HANDLER(FontsPop2_Change),
            FORMS_HANDLER(SizePop_Change),
            FORMS_HANDLER(SizePop2_Change),
            FORMS_HANDLER(RadioButton4_Action),
            FORMS_HANDLER(RadioButton3_Action),
            FORMS_HANDLER(TransField_LostFocus),
            FORMS_HANDLER(TransField_KeyDown),
            FORMS_HANDLER(TransField2_LostFocus),
            FORMS_HANDLER(TransField2_KeyDown),
            FORMS_HANDLER(TransField3_LostFocus),
            FORMS_HANDLER(TransField3_KeyDown),
            FORMS_HANDLER(Slider3_ValueChanged),
            FORMS_HANDLER(Slider4_ValueChanged),
            FORMS_HANDLER(ImgTranSlider_ValueChanged),
            FORMS_HANDLER(ScalePop1_Change),
            FORMS_HANDLER(ScalePop11_Change),
            FORMS_HANDLER(ImgScale_Action),
            FORMS_HANDLER(ImgScalePop_Change),
            FORMS_HANDLER(PopupMenu1_Change),
            FORMS_HANDLER(PopupMenu2_Change),
            FORMS_HANDLER(ImgPosPop_Change)};
}

// ---- Pages and navigation ----------------------------------------------------------------------

void BasicModeWindow::Event_Open()
{
    // The page 4 preview grows over the default box when the window grows; the box stays on top,
    // where it can still be read and ticked.
    auto* defaultBox = get<QCheckBox>("DefaultSetupBox");
    defaultBox->setAutoFillBackground(true);
    defaultBox->raise();
    LoadControls();
}

void BasicModeWindow::Event_Resized()
{
    if (WindowOpening)
        return;
    CatchAll(kResizedFailed, [this] { updatecanvas(); });
}

void BasicModeWindow::TabPanel1_Change(const Forms::Control& control)
{
    const int page = control.as<QStackedWidget>()->currentIndex();
    get<QPushButton>("Backbutton")->setVisible(page > 0);
    // Every page but the last gives the button back its "Next": after Back from the last page,
    // Next steps on again instead of saving from page 3.
    Forms::SetText(get<QPushButton>("NextButton"), page == kLastPage ? kSaveCaption : kNextCaption);
}

void BasicModeWindow::NextButton_Action(const Forms::Control& control)
{
    if (Forms::Text(control.object).compare(kSaveCaption, Qt::CaseInsensitive) == 0) {
        // Reports its own failures; the wizard closes whatever the save did.
        SaveAllControls();
        close();
        return;
    }
    auto* pages = get<QStackedWidget>("TabPanel1");
    pages->setCurrentIndex(pages->currentIndex() + 1);
}

void BasicModeWindow::Backbutton_Action(const Forms::Control&)
{
    auto* pages = get<QStackedWidget>("TabPanel1");
    pages->setCurrentIndex(pages->currentIndex() - 1);
}

void BasicModeWindow::CancelButton_Action(const Forms::Control&)
{
    close();
}

// ---- Page 1: text lines and the overlay picture --------------------------------------------------

void BasicModeWindow::RedrawUnlessOpening(const QString& failText)
{
    if (WindowOpening)
        return;
    if (failText.isEmpty())
        updatecanvas();
    else
        CatchAll(failText, [this] { updatecanvas(); });
}

void BasicModeWindow::WaterField_TextChange(const Forms::Control&)
{
    if (WindowDoneOpening)
        updatecanvas();
}

void BasicModeWindow::WaterField2_TextChange(const Forms::Control&)
{
    if (WindowDoneOpening)
        updatecanvas();
}

void BasicModeWindow::WIPathText_TextChange(const Forms::Control&)
{
    if (WindowDoneOpening)
        updatecanvas();
}

void BasicModeWindow::SelectImageButton_Action(const Forms::Control&)
{
    CatchAll(kAddImageFailed, [this] {
        auto* pathField = get<QLineEdit>("WIPathText");
        Dialogs::FileRequest request;
        // The dialog starts in the folder of the picture shown, when there is one.
        if (const FolderItemPtr shown = GetFolderItemModule::GetFolderItemFromAbsolutePath(Forms::Text(pathField)))
            if (const FolderItemPtr folder = shown->Parent())
                request.startFolder = folder->AbsolutePath();
        request.parent = this;
        const QString chosen = Dialogs::Instance().OpenFile(request);
        if (chosen.isEmpty())
            return;
        const FolderItemPtr file = FolderItem::Make(chosen);
        if (!file->Exists())
            return;
        // Decoded into a local picture first: a file that no reader decodes changes nothing, so
        // the picture chosen before, its path and its small copy all stay.
        const PicturePtr picture = OpenPictureCascade(file);
        if (!picture) {
            MsgBox(SharedTexts::kUnableToOpenPicture);
            return;
        }
        iWipicture = picture;
        m_chosenPath = file->AbsolutePath();
        get<Forms::Canvas>("Canvas2")->SetBackdrop(WaterVars::ScaleImg(iWipicture, kSmallPictureSide, 0));
        {
            // The one redraw below covers the new path.
            const QSignalBlocker quiet(pathField);
            Forms::SetText(pathField, m_chosenPath);
        }
        updatecanvas();
    });
}

void BasicModeWindow::AppendCopyright(const char* field)
{
    CatchAll(kBold2Failed, [this, field] {
        auto* line = get<QLineEdit>(field);
        {
            // The field's own change handler would redraw even while the window is opening.
            const QSignalBlocker quiet(line);
            Forms::SetText(line, Forms::Text(line) + kCopyrightSign);
        }
        if (!WindowOpening)
            updatecanvas();
    });
}

void BasicModeWindow::CopyrightButton11_Action(const Forms::Control&)
{
    AppendCopyright("WaterField");
}

void BasicModeWindow::CopyrightButton1_Action(const Forms::Control&)
{
    AppendCopyright("WaterField2");
}

void BasicModeWindow::ChooseColor(const char* swatchName)
{
    auto* swatch = get<Forms::Rectangle>(swatchName);
    const std::optional<QColor> chosen =
        Dialogs::Instance().ChooseColor(ToQColor(swatch->FillColor()), kSelectColorPrompt, this);
    if (chosen)
        swatch->SetFillColor(FromQColor(*chosen));
    updatecanvas();
}

void BasicModeWindow::ColorButton_Action(const Forms::Control&)
{
    CatchAll(kColorButtonFailed, [this] { ChooseColor("Rectangle1"); });
}

void BasicModeWindow::ColorButton2_Action(const Forms::Control&)
{
    CatchAll(kColorButton2Failed, [this] { ChooseColor("Rectangle2"); });
}

bool BasicModeWindow::Rectangle1_MouseDown(const Forms::Control&, int, int)
{
    return true;
}

void BasicModeWindow::Rectangle1_MouseUp(const Forms::Control&, int, int)
{
    get<QPushButton>("ColorButton")->click();
}

void BasicModeWindow::BoldBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening(kBold2Failed);
}

void BasicModeWindow::ItalicBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening(kItalicFailed);
}

void BasicModeWindow::UnderlineBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening(kBold2Failed);
}

void BasicModeWindow::BoldBox2_Action(const Forms::Control&)
{
    RedrawUnlessOpening(kBold2Failed);
}

void BasicModeWindow::ItalicBox2_Action(const Forms::Control&)
{
    RedrawUnlessOpening(kItalic2Failed);
}

void BasicModeWindow::UnderlineBox2_Action(const Forms::Control&)
{
    RedrawUnlessOpening(kBold2Failed);
}

void BasicModeWindow::FillFontList(const Forms::Control& control)
{
    // Filled in one go, without yielding: events let through meanwhile would reach a window whose
    // controls are not loaded yet.
    CatchAll(kFontsFailed, [&control] {
        auto* list = control.as<QComboBox>();
        for (const QString& family : FontFamilies())
            Forms::AddRow(list, family);
    });
}

void BasicModeWindow::FontsPop_Open(const Forms::Control& control)
{
    FillFontList(control);
}

void BasicModeWindow::FontsPop2_Open(const Forms::Control& control)
{
    FillFontList(control);
}

void BasicModeWindow::FontsPop_Change(const Forms::Control&)
{
    RedrawUnlessOpening(kFontsFailed);
}

void BasicModeWindow::FontsPop2_Change(const Forms::Control&)
{
    RedrawUnlessOpening(kFontsFailed);
}

void BasicModeWindow::SizePop_Change(const Forms::Control&)
{
    RedrawUnlessOpening({});
}

void BasicModeWindow::SizePop2_Change(const Forms::Control&)
{
    RedrawUnlessOpening({});
}

// ---- Page 2: brightness or transparency ----------------------------------------------------------

void BasicModeWindow::ShowMode(bool transparency)
{
    const QString word = transparency ? kTransparencyWord : kBrightnessWord;
    Forms::SetText(get<QLabel>("TransTextField"), word);
    Forms::SetText(get<QLabel>("TransText2Field"), word);
}

void BasicModeWindow::ShowColorControls(bool visible)
{
    for (const char* name : kColorControls)
        get<QWidget>(name)->setVisible(visible);
}

void BasicModeWindow::RadioButton4_Action(const Forms::Control&)
{
    if (!WindowDoneOpening)
        return;
    CatchAll(kBrightnessFailed, [this] {
        updatecanvas();
        ShowMode(false);
        ShowColorControls(get<QRadioButton>("RadioButton4")->isChecked());
    });
}

void BasicModeWindow::RadioButton3_Action(const Forms::Control&)
{
    if (!WindowDoneOpening)
        return;
    CatchAll(kTransparencyFailed, [this] {
        updatecanvas();
        ShowMode(true);
        ShowColorControls(get<QRadioButton>("RadioButton4")->isChecked());
    });
}

// The slider takes the leading number of the field's text (0 when there is none), limited to its
// range. When that leaves the slider where it was, its change handler does not run, so the field is
// given the slider's value here: a field never shows a level other than the slider's.
void BasicModeWindow::LevelToSlider(const char* fieldName, const char* sliderName)
{
    auto* field = get<QLineEdit>(fieldName);
    auto* slider = get<QSlider>(sliderName);
    const int before = slider->value();
    slider->setValue(ToInt32(Val(Forms::Text(field))));
    if (slider->value() == before && Forms::Text(field) != Str(before)) {
        Forms::SetText(field, Str(before));
        RedrawUnlessOpening({});
    }
}

void BasicModeWindow::TransField_LostFocus(const Forms::Control&)
{
    if (!WindowOpening)
        LevelToSlider("TransField", "Slider3");
}

void BasicModeWindow::TransField2_LostFocus(const Forms::Control&)
{
    if (!WindowOpening)
        LevelToSlider("TransField2", "Slider4");
}

void BasicModeWindow::TransField3_LostFocus(const Forms::Control&)
{
    if (!WindowOpening)
        LevelToSlider("TransField3", "ImgTranSlider");
}

// Return in a level field sets its slider and goes no further: it does not also press Next.
bool BasicModeWindow::TransField_KeyDown(const Forms::Control&, const QString& key)
{
    if (key != kReturnKey)
        return false;
    LevelToSlider("TransField", "Slider3");
    return true;
}

bool BasicModeWindow::TransField2_KeyDown(const Forms::Control&, const QString& key)
{
    if (key != kReturnKey)
        return false;
    LevelToSlider("TransField2", "Slider4");
    return true;
}

bool BasicModeWindow::TransField3_KeyDown(const Forms::Control&, const QString& key)
{
    if (key != kReturnKey)
        return false;
    LevelToSlider("TransField3", "ImgTranSlider");
    return true;
}

void BasicModeWindow::SliderToLevel(const char* sliderName, const char* fieldName, const QString& failText)
{
    if (WindowOpening)
        return;
    CatchAll(failText, [this, sliderName, fieldName] {
        // The field first: the preview reads the text lines' levels from it.
        Forms::SetText(get<QLineEdit>(fieldName), Str(get<QSlider>(sliderName)->value()));
        updatecanvas();
    });
}

void BasicModeWindow::Slider3_ValueChanged(const Forms::Control&)
{
    SliderToLevel("Slider3", "TransField", kSlider3Failed);
}

void BasicModeWindow::Slider4_ValueChanged(const Forms::Control&)
{
    SliderToLevel("Slider4", "TransField2", kSlider4Failed);
}

// The small picture on page 1 does not show the level, so it is not made again here.
void BasicModeWindow::ImgTranSlider_ValueChanged(const Forms::Control&)
{
    SliderToLevel("ImgTranSlider", "TransField3", kSlider5Failed);
}

// ---- Page 3: scaling -------------------------------------------------------------------------

void BasicModeWindow::ScalePop1_Change(const Forms::Control&)
{
    RedrawUnlessOpening({});
}

void BasicModeWindow::ScalePop11_Change(const Forms::Control&)
{
    RedrawUnlessOpening({});
}

void BasicModeWindow::ImgScale_Action(const Forms::Control&)
{
    RedrawUnlessOpening({});
}

void BasicModeWindow::ImgScalePop_Change(const Forms::Control& control)
{
    if (WindowOpening)
        return;
    {
        // One redraw for both changes.
        auto* box = get<QCheckBox>("ImgScale");
        const QSignalBlocker quiet(box);
        box->setChecked(control.as<QComboBox>()->currentIndex() > 0);
    }
    updatecanvas();
}

// ---- Page 4: placement -------------------------------------------------------------------------

void BasicModeWindow::PopupMenu1_Change(const Forms::Control&)
{
    RedrawUnlessOpening({});
}

void BasicModeWindow::PopupMenu2_Change(const Forms::Control&)
{
    RedrawUnlessOpening({});
}

void BasicModeWindow::ImgPosPop_Change(const Forms::Control&)
{
    RedrawUnlessOpening({});
}
