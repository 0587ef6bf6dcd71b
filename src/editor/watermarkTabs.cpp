// The editor's working pages: both text lines, the overlay picture, the four border strips, the
// frame and matte, and the file dates. The handlers change controls; the preview borrows them
// for one render and Save writes them back. Only the frame page's values stay in the settings
// at once, through the preview.
#include "editor/watermark.h"

#include "engine/FrameVars.h"
#include "engine/PictureOps.h"
#include "engine/Tokens.h"
#include "platform/files/CatchAll.h"
#include "platform/files/FolderItem.h"
#include "platform/files/Num.h"
#include "platform/files/SqlDateTime.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FontRows.h"
#include "platform/forms/FormWidgets.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using Forms::Canvas;
using Forms::Rectangle;

namespace {

// The picker title, the failure and bad-date messages, and the name of the folder under the
// support folder that holds the frame pictures.
const QString kSelectColor = QStringLiteral("Select a Color");
const QString kUnableToOpen = QStringLiteral("unable to open picture");
const QString kFontsFailed = QStringLiteral("Error in watermark fonts");
const QString kStyleFailed = QStringLiteral("Error in Watermark2 Bold");
const QString kFrameImagesFolder = QStringLiteral("Frame images");
const QString kCreatedDateWrong =
    QStringLiteral("The created date needs to be a correct date. Please try again using the calendar");
const QString kModifiedDateWrong =
    QStringLiteral("The modified date needs to be a correct date. Please try again using the calendar");
// The strips' picker starts on cyan 0.35, magenta 0.9, yellow 0.6.
const Color kStripStartColor = RGB(166, 26, 102);

// The colour the picker leaves: the chosen one, or the start colour when cancelled.
std::optional<Color> PickColor(Color start, QObject* parent)
{
    // The picker opens on start converted to a QColor. A cancel gives no value, and each caller
    // then leaves its swatch as it was.
    const std::optional<QColor> chosen = Dialogs::Instance().ChooseColor(ToQColor(start), kSelectColor, parent);
    if (!chosen)
        return std::nullopt;
    return FromQColor(*chosen);
}

FolderItemPtr FrameImagesFolder()
{
    // Throws when no support folder is set; inside CatchAll that becomes a message, and nothing
    // below runs.
    if (!Prefs::appStoreFolder)
        throw RuntimeError("no support folder");
    // Only builds the path. The folder need not exist; callers check for it or create it.
    return FolderItem::Make(QDir(Prefs::appStoreFolder->AbsolutePath()).filePath(kFrameImagesFolder));
}

} // namespace

// Text lines ------------------------------------------------------------------------------------

void watermark::RedrawUnlessOpening()
{
    // While the window fills its controls, change handlers fire without redrawing, so opening does
    // not render once per control.
    if (!WindowOpening)
        updatecanvas();
}

void watermark::FieldToSlider(const char* field, const char* slider, int offset)
{
    // The field's value plus the offset gives the slider value. Rotation "-45" with offset 90 sets
    // the slider to 45, and Slider1_ValueChanged turns 45 back into "-45". setValue clamps to the
    // slider's range and sends no change when the value is unchanged.
    get<QSlider>(slider)->setValue(ToInt32(Val(get<QLineEdit>(field)->text()) + offset));
}

void watermark::SliderToField(const char* slider, const char* field, int offset, const QString& failText)
{
    if (WindowOpening)
        return;
    CatchAll(failText, [&] {
        // The slider value less the offset: a rotation slider at 180 writes 90 into the field, and
        // the redraw follows the write.
        Forms::SetText(get<QLineEdit>(field), Str(get<QSlider>(slider)->value() - offset));
        updatecanvas();
    });
}

void watermark::FillFontList(const char* name)
{
    CatchAll(kFontsFailed, [&] {
        // Rows are appended to whatever the menu already holds, on every opening.
        auto* list = get<QComboBox>(name);
        // Filled at once: no event reaches a half-filled list.
        for (const QString& family : FontFamilies())
            Forms::AddRow(list, family);
    });
}

void watermark::PickSwatchColor(const char* swatch)
{
    auto* rectangle = get<Rectangle>(swatch);
    // The swatch takes the chosen colour and a cancel keeps the old one, but the preview is
    // redrawn either way.
    if (const std::optional<Color> c = PickColor(rectangle->FillColor(), this))
        rectangle->SetFillColor(*c);
    updatecanvas();
}

void watermark::AppendCopyright(const char* field)
{
    CatchAll(kStyleFailed, [&] {
        auto* line = get<QLineEdit>(field);
        Forms::SetText(line, line->text() + QStringLiteral("\u00A9"));
        RedrawUnlessOpening();
    });
}

void watermark::EffectChanged(const char* menu, const char* bevelSwatch)
{
    // While opening, neither the redraw nor the swatch's visibility change runs, so the swatch
    // keeps its initial visibility.
    if (WindowOpening)
        return;
    updatecanvas();
    // The bevel colour swatch shows only for row 2 of the effect menu; every other row hides it.
    control(bevelSwatch).widget()->setVisible(get<QComboBox>(menu)->currentIndex() == 2);
}

void watermark::WaterField_TextChange(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::WaterField2_TextChange(const Forms::Control&)
{
    RedrawUnlessOpening();
}

void watermark::RotationText_LostFocus(const Forms::Control&)
{
    // Leaving the field pushes its value to the slider, whose handler does the redraw.
    if (!WindowOpening)
        FieldToSlider("RotationText", "Slider1", 90);
}
void watermark::RotationText2_LostFocus(const Forms::Control&)
{
    if (!WindowOpening)
        FieldToSlider("RotationText2", "Slider2", 90);
}
bool watermark::RotationText_KeyDown(const Forms::Control&, const QString& key)
{
    // Only the first line's Enter is wrapped in CatchAll; a throw in the second line's handler
    // leaves that handler.
    CatchAll(QStringLiteral("Error in rotationText keydown"), [&] {
        if (key == QStringLiteral("\r"))
            FieldToSlider("RotationText", "Slider1", 90);
    });
    // Returns false for every key, Enter included.
    return false;
}
bool watermark::RotationText2_KeyDown(const Forms::Control&, const QString& key)
{
    if (key == QStringLiteral("\r"))
        FieldToSlider("RotationText2", "Slider2", 90);
    return false;
}
void watermark::TransField_LostFocus(const Forms::Control&)
{
    // The transparency fields use offset 0, so the field and the slider hold the same number.
    if (!WindowOpening)
        FieldToSlider("TransField", "Slider3", 0);
}
void watermark::TransField2_LostFocus(const Forms::Control&)
{
    if (!WindowOpening)
        FieldToSlider("TransField2", "Slider4", 0);
}
bool watermark::TransField_KeyDown(const Forms::Control&, const QString& key)
{
    if (key == QStringLiteral("\r"))
        FieldToSlider("TransField", "Slider3", 0);
    return false;
}
bool watermark::TransField2_KeyDown(const Forms::Control&, const QString& key)
{
    if (key == QStringLiteral("\r"))
        FieldToSlider("TransField2", "Slider4", 0);
    return false;
}
void watermark::Slider1_ValueChanged(const Forms::Control&)
{
    SliderToField("Slider1", "RotationText", 90, QStringLiteral("error in slider1"));
}
void watermark::Slider2_ValueChanged(const Forms::Control&)
{
    SliderToField("Slider2", "RotationText2", 90, QStringLiteral("error in slider2"));
}
void watermark::Slider3_ValueChanged(const Forms::Control&)
{
    SliderToField("Slider3", "TransField", 0, QStringLiteral("error in slider3"));
}
void watermark::Slider4_ValueChanged(const Forms::Control&)
{
    SliderToField("Slider4", "TransField2", 0, QStringLiteral("error in slider4"));
}

// Each opening adds the installed font families again.
void watermark::FontsPop_Open(const Forms::Control&)
{
    FillFontList("FontsPop");
}
void watermark::FontsPop2_Open(const Forms::Control&)
{
    FillFontList("FontsPop2");
}
void watermark::FontsPop_Change(const Forms::Control&)
{
    // Only redraws, under the font error text.
    CatchAll(kFontsFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::FontsPop2_Change(const Forms::Control&)
{
    CatchAll(kFontsFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::SizePop_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::SizePop2_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::PopupMenu1_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::PopupMenu2_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::BoldBox_Action(const Forms::Control&)
{
    CatchAll(kStyleFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::BoldBox2_Action(const Forms::Control&)
{
    CatchAll(kStyleFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::ItalicBox_Action(const Forms::Control&)
{
    CatchAll(QStringLiteral("Error in Watermark italic"), [this] { RedrawUnlessOpening(); });
}
void watermark::ItalicBox2_Action(const Forms::Control&)
{
    CatchAll(QStringLiteral("Error in Watermark2 italic"), [this] { RedrawUnlessOpening(); });
}
void watermark::UnderlineBox_Action(const Forms::Control&)
{
    CatchAll(kStyleFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::UnderlineBox2_Action(const Forms::Control&)
{
    CatchAll(kStyleFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::w1TileBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::w2TileBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::ScalePop1_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::ScalePop2_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::w1specialPop_Change(const Forms::Control&)
{
    EffectChanged("w1specialPop", "RectangleBevel1");
}
void watermark::w2specialPop_Change(const Forms::Control&)
{
    EffectChanged("w2specialPop", "RectangleBevel2");
}

void watermark::ColorButton_Action(const Forms::Control&)
{
    // Rectangle1 is the first line's colour swatch; it goes through the same picker path as the
    // other swatches.
    CatchAll(QStringLiteral("Error in ColorButton"), [this] { PickSwatchColor("Rectangle1"); });
}
void watermark::ColorButton2_Action(const Forms::Control&)
{
    CatchAll(QStringLiteral("Error in ColorButton2"), [this] { PickSwatchColor("Rectangle2"); });
}
bool watermark::Rectangle1_MouseDown(const Forms::Control&, int, int)
{
    // Returns true for every press on the swatch; the release then clicks ColorButton.
    return true;
}
void watermark::Rectangle1_MouseUp(const Forms::Control&, int, int)
{
    // click() runs ColorButton_Action as a button press would, so the swatch opens the same
    // picker.
    get<QPushButton>("ColorButton")->click();
}
bool watermark::RectangleBevel1_MouseDown(const Forms::Control&, int, int)
{
    return true;
}
bool watermark::RectangleBevel2_MouseDown(const Forms::Control&, int, int)
{
    return true;
}
// The bevel swatches have no button of their own; the release opens the picker on the swatch
// itself.
void watermark::RectangleBevel1_MouseUp(const Forms::Control&, int, int)
{
    CatchAll(QStringLiteral("Error in ColorButton"), [this] { PickSwatchColor("RectangleBevel1"); });
}
void watermark::RectangleBevel2_MouseUp(const Forms::Control&, int, int)
{
    CatchAll(QStringLiteral("Error in ColorButton"), [this] { PickSwatchColor("RectangleBevel2"); });
}
void watermark::CopyrightButton1_Action(const Forms::Control&)
{
    AppendCopyright("WaterField");
}
void watermark::BevelButton1_Action(const Forms::Control&)
{
    // Adds the sign to the second line's field.
    AppendCopyright("WaterField2");
}

// The overlay picture -----------------------------------------------------------------------------

void watermark::imgSelectButton_Action(const Forms::Control&)
{
    CatchAll(QStringLiteral("Error in add image button"), [this] {
        Dialogs::FileRequest request;
        request.parent = this;
        const QString path = Dialogs::Instance().OpenFile(request);
        // An empty path means the dialog was cancelled.
        if (path.isEmpty())
            return;
        const FolderItemPtr file = FolderItem::Make(path);
        // A path that no longer exists is dropped without a message.
        if (!file->Exists())
            return;
        // Decoded aside: a file no reader opens changes nothing.
        const PicturePtr picture = OpenPictureCascade(file);
        // Null means no reader decoded the file; the old picture, thumbnail and path stay.
        if (!picture) {
            MsgBox(kUnableToOpen);
            return;
        }
        // The chosen picture goes into iWipicture, not into the borrowed WIpicture setting.
        iWipicture = picture;
        // The thumbnail on Canvas2 is scaled from the new picture before the path field is set.
        get<Canvas>("Canvas2")->SetBackdrop(WaterVars::ScaleImg(iWipicture, 120, 0));
        Forms::SetText(get<QLineEdit>("wiPathText"), file->AbsolutePath());
        updatecanvas();
    });
}

void watermark::PushButton5_Action(const Forms::Control&)
{
    // Clears the picture, its thumbnail and the path, then redraws without the picture.
    iWipicture = nullptr;
    get<Canvas>("Canvas2")->SetBackdrop(nullptr);
    Forms::SetText(get<QLineEdit>("wiPathText"), QString());
    updatecanvas();
}

void watermark::ImgTranSlider_ValueChanged(const Forms::Control&)
{
    if (WindowOpening)
        return;
    CatchAll(QStringLiteral("error in slider5"), [this] {
        auto* thumbnail = get<Canvas>("Canvas2");
        // The thumbnail is rebuilt only while one is shown, so with no picture chosen, ScaleImg is
        // not called.
        if (thumbnail->Backdrop())
            thumbnail->SetBackdrop(WaterVars::ScaleImg(iWipicture, 120, 0));
        // Label1 shows the slider's number as it moves.
        Forms::SetText(get<QLabel>("Label1"), Str(get<QSlider>("ImgTranSlider")->value()));
        updatecanvas();
    });
}

void watermark::ImgPosPop_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::CustomBox3_Action(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::ImgScale_Action(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::ImgScalePop_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::wiTileBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::wiInvertBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening();
}

// Border strips ----------------------------------------------------------------------------------

void watermark::SwitchStrip(const QString& side)
{
    // Names are built from the side: "Top" reads BorderTopBox and switches BorderTopBoxtext1
    // through BorderTopHeighttext.
    const bool on = get<QCheckBox>("Border" + side + "Box")->isChecked();
    for (const char* suffix : {"Boxtext1", "Boxtext2", "Boxtext3", "ColorBox", "ColorBoxbutton", "Heighttext"})
        control("Border" + side + suffix).widget()->setEnabled(on);
}

void watermark::StripBoxChanged(const QString& side)
{
    // The controls are switched before the redraw.
    SwitchStrip(side);
    RedrawUnlessOpening();
}

void watermark::PickStripColor(const QString& side)
{
    // Starts on the strips' own colour; a cancelled picker leaves the swatch.
    if (const std::optional<Color> c = PickColor(kStripStartColor, this))
        get<Rectangle>("Border" + side + "ColorBox")->SetFillColor(*c);
    // The picker always opens on kStripStartColor, not on the swatch's current colour, and the
    // preview is redrawn even after a cancel.
    updatecanvas();
}

void watermark::BorderTopBox_Action(const Forms::Control&)
{
    StripBoxChanged("Top");
}
void watermark::BorderLeftBox_Action(const Forms::Control&)
{
    StripBoxChanged("Left");
}
void watermark::BorderRightBox_Action(const Forms::Control&)
{
    StripBoxChanged("Right");
}
void watermark::BorderBottomBox_Action(const Forms::Control&)
{
    StripBoxChanged("Bottom");
}
void watermark::BorderTopHeighttext_TextChange(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::BorderLeftHeighttext_TextChange(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::BorderRightHeighttext_TextChange(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::BorderBottomHeighttext_TextChange(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::BorderTopColorBoxbutton_Action(const Forms::Control&)
{
    PickStripColor("Top");
}
void watermark::BorderLeftColorBoxbutton_Action(const Forms::Control&)
{
    PickStripColor("Left");
}
void watermark::BorderRightColorBoxbutton_Action(const Forms::Control&)
{
    PickStripColor("Right");
}
void watermark::BorderBottomColorBoxbutton_Action(const Forms::Control&)
{
    PickStripColor("Bottom");
}

// Frame ------------------------------------------------------------------------------------------

void watermark::SwitchFrame()
{
    // These controls all follow ShowFrameBox; singleImageTileRadio1 is not among them.
    const bool on = get<QCheckBox>("ShowFrameBox")->isChecked();
    for (const char* name : {"bTransSlider", "borderRect", "bWidthSlider1", "MatteWidthSlider11", "MatteFillRect",
                             "singleImageScaleRadio1"})
        control(name).widget()->setEnabled(on);
    // The index picks a control in the FrameTypeRadio array, rows 0 and 1.
    get<QRadioButton>("FrameTypeRadio", 0)->setEnabled(on);
    get<QRadioButton>("FrameTypeRadio", 1)->setEnabled(on);
    get<QGroupBox>("frameGroupbox")->setEnabled(on);
    // The four framestatic labels, indices 0 to 3.
    for (int i = 0; i < 4; ++i)
        get<QLabel>("framestatic", i)->setEnabled(on);
    for (const char* name : {"singleImageButton", "SingleImagePopup", "BorderColorButton", "MatteColorButton1"})
        control(name).widget()->setEnabled(on);
}

void watermark::FollowBoxes()
{
    // Brings the enabled states in line with the boxes without redrawing, so it can run while the
    // window fills.
    for (const char* side : {"Top", "Left", "Right", "Bottom"})
        SwitchStrip(side);
    SwitchFrame();
}

void watermark::ShowFrameBox_Action(const Forms::Control&)
{
    // Enables the controls first, then redraws.
    SwitchFrame();
    RedrawUnlessOpening();
}

void watermark::FrameTypeRadio_Action(const Forms::Control&)
{
    // Checks WindowDoneOpening, a separate flag from the WindowOpening that RedrawUnlessOpening
    // reads.
    if (WindowDoneOpening)
        updatecanvas();
}
void watermark::singleImageScaleRadio1_Action(const Forms::Control&)
{
    if (WindowDoneOpening)
        updatecanvas();
}
void watermark::singleImageTileRadio1_Action(const Forms::Control&)
{
    if (WindowDoneOpening)
        updatecanvas();
}
void watermark::bWidthSlider1_ValueChanged(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::MatteWidthSlider11_ValueChanged(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::bTransSlider_ValueChanged(const Forms::Control&)
{
    RedrawUnlessOpening();
}

void watermark::BorderColorButton_Action(const Forms::Control&)
{
    // No picker opens while the window fills.
    if (!WindowOpening)
        PickSwatchColor("borderRect");
}
void watermark::MatteColorButton1_Action(const Forms::Control&)
{
    if (!WindowOpening)
        PickSwatchColor("MatteFillRect");
}
bool watermark::borderRect_MouseDown(const Forms::Control&, int, int)
{
    return true;
}
void watermark::borderRect_MouseUp(const Forms::Control&, int, int)
{
    get<QPushButton>("BorderColorButton")->click();
}
bool watermark::MatteFillRect_MouseDown(const Forms::Control&, int, int)
{
    return true;
}
void watermark::MatteFillRect_MouseUp(const Forms::Control&, int, int)
{
    get<QPushButton>("MatteColorButton1")->click();
}

void watermark::SingleImagePopup_Open(const Forms::Control&)
{
    CatchAll(QStringLiteral("error in BorduroWin.SingleImagePopup"), [this] {
        // With no support folder, the throw shows the message; a missing Frame images folder
        // leaves the list as it is.
        const FolderItemPtr folder = FrameImagesFolder();
        if (!QFileInfo(folder->AbsolutePath()).isDir())
            return;
        auto* list = get<QComboBox>("SingleImagePopup");
        // Every file, by name with letter case ignored; filled at once.
        const QStringList names =
            QDir(folder->AbsolutePath())
                .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        // Only files are listed, hidden and system ones included, and directories are skipped.
        // Rows are added after any already there.
        for (const QString& name : names)
            Forms::AddRow(list, name);
    });
}

void watermark::SingleImagePopup_Change(const Forms::Control& c)
{
    if (WindowOpening)
        return;
    const FolderItemPtr folder = FrameImagesFolder();
    if (!QFileInfo(folder->AbsolutePath()).isDir())
        QDir().mkpath(folder->AbsolutePath());
    const QString row = c.as<QComboBox>()->currentText();
    // "none" in any letter case, such as "None", clears both the frame picture and its path.
    if (row.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) {
        FrameVars::Single_image_frame = nullptr;
        FrameVars::Single_image_frame_path = nullptr;
    } else {
        const FolderItemPtr file = FolderItem::Make(QDir(folder->AbsolutePath()).filePath(row));
        // Stored straight into FrameVars, so the frame picture takes effect without Save.
        FrameVars::Single_image_frame = PictureOpen(file);
        FrameVars::Single_image_frame_path = file;
        // Choosing a picture also selects the second frame type radio.
        if (!get<QRadioButton>("FrameTypeRadio", 1)->isChecked())
            get<QRadioButton>("FrameTypeRadio", 1)->setChecked(true);
    }
    updatecanvas();
}

void watermark::singleImageButton_Action(const Forms::Control&)
{
    Dialogs::FileRequest request;
    request.parent = this;
    const QString path = Dialogs::Instance().OpenFile(request);
    // A cancel or a vanished file keeps the current frame picture, but the preview is redrawn
    // either way.
    if (!path.isEmpty()) {
        const FolderItemPtr file = FolderItem::Make(path);
        if (file->Exists()) {
            FrameVars::Single_image_frame = PictureOpen(file);
            FrameVars::Single_image_frame_path = file;
        }
    }
    updatecanvas();
}

// File dates -------------------------------------------------------------------------------------

void watermark::CheckDate(const char* field, const QString& message)
{
    if (WindowOpening)
        return;
    auto* date = get<QLineEdit>(field);
    // Any text that FromSqlDateTime does not turn into a valid date-time shows the message.
    if (FromSqlDateTime(date->text()).isValid())
        return;
    MsgBox(message);
    // Given back by code: that is no LostFocus of the field the focus leaves.
    date->setFocus(Qt::OtherFocusReason);
}

void watermark::fNonvisual_created_LostFocus(const Forms::Control&)
{
    CheckDate("fNonvisual_created", kCreatedDateWrong);
}
void watermark::fNonvisual_modified_LostFocus(const Forms::Control&)
{
    CheckDate("fNonvisual_modified", kModifiedDateWrong);
}
