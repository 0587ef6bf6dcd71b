// The editor's picture pages: "Image 1" (the overlay picture), "Image Borders" (the four border
// strips) and "Frames" (the frame and matte with their pictures), and the colour pickers of their
// swatches, which the text pages use too. The handlers change controls; the preview borrows them for
// one render and Save writes them back. Only the frame page's values stay in the settings at once,
// through the preview.
#include "editor/watermark.h"

#include "engine/FrameVars.h"
#include "engine/PictureOps.h"
#include "engine/Tokens.h"
#include "platform/files/CatchAll.h"
#include "platform/files/FolderItem.h"
#include "platform/files/Num.h"
#include "platform/forms/Dialogs.h"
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

// Title shown on the colour picker that PickSwatchColor and PickStripColor open.
const QString kSelectColor = QStringLiteral("Select a Color");
const QString kUnableToOpen = QStringLiteral("unable to open picture");
// Name of the subfolder, under the application's store folder, that holds the ready-made frame
// pictures listed in SingleImagePopup.
const QString kFrameImagesFolder = QStringLiteral("Frame images");
// The strips' picker starts on cyan 0.35, magenta 0.9, yellow 0.6.
const Color kStripStartColor = RGB(166, 26, 102);

// The colour the picker leaves: the chosen one, or the start colour when cancelled.
std::optional<Color> PickColor(Color start, QObject* parent)
{
    const std::optional<QColor> chosen = Dialogs::Instance().ChooseColor(ToQColor(start), kSelectColor, parent);
    // The dialog gives nothing back when it is cancelled; callers then leave their swatch as it
    // was.
    if (!chosen)
        return std::nullopt;
    return FromQColor(*chosen);
}

// Builds the path only and never creates the folder; SingleImagePopup_Change creates it when
// missing.
FolderItemPtr FrameImagesFolder()
{
    // With no store folder set this throws, so callers either run inside CatchAll or let the error
    // leave the handler.
    if (!Prefs::appStoreFolder)
        throw RuntimeError("no support folder");
    return FolderItem::Make(QDir(Prefs::appStoreFolder->AbsolutePath()).filePath(kFrameImagesFolder));
}

} // namespace

// Colours ----------------------------------------------------------------------------------------

void watermark::PickSwatchColor(const char* swatch)
{
    // The swatch is found by its control name, such as "borderRect" or "MatteFillRect", and the
    // picker opens on its current fill.
    auto* rectangle = get<Rectangle>(swatch);
    if (const std::optional<Color> c = PickColor(rectangle->FillColor(), this))
        rectangle->SetFillColor(*c);
    // The preview is redrawn even when the picker was cancelled.
    updatecanvas();
}

// The overlay picture -----------------------------------------------------------------------------

void watermark::imgSelectButton_Action(const Forms::Control&)
{
    // Any error thrown inside is caught and reported under this message, so a failed load leaves
    // the page as it was.
    CatchAll(QStringLiteral("Error in add image button"), [this] {
        Dialogs::FileRequest request;
        request.parent = this;
        const QString path = Dialogs::Instance().OpenFile(request);
        // An empty path means the file dialog was cancelled.
        if (path.isEmpty())
            return;
        const FolderItemPtr file = FolderItem::Make(path);
        if (!file->Exists())
            return;
        // Decoded aside: a file no reader opens changes nothing.
        const PicturePtr picture = OpenPictureCascade(file);
        if (!picture) {
            MsgBox(kUnableToOpen);
            return;
        }
        // The full picture is kept for rendering; only the thumbnail on Canvas2 is a scaled copy.
        iWipicture = picture;
        get<Canvas>("Canvas2")->SetBackdrop(WaterVars::ScaleImg(iWipicture, 120, 0));
        Forms::SetText(get<QLineEdit>("wiPathText"), file->AbsolutePath());
        updatecanvas();
    });
}

// Removes the overlay picture: the stored picture, the thumbnail and the shown path are all
// cleared before the preview is redrawn.
void watermark::PushButton5_Action(const Forms::Control&)
{
    iWipicture = nullptr;
    get<Canvas>("Canvas2")->SetBackdrop(nullptr);
    Forms::SetText(get<QLineEdit>("wiPathText"), QString());
    updatecanvas();
}

void watermark::ImgTranSlider_ValueChanged(const Forms::Control&)
{
    // Slider changes fired while the window is still being filled are ignored.
    if (WindowOpening)
        return;
    CatchAll(QStringLiteral("error in slider5"), [this] {
        auto* thumbnail = get<Canvas>("Canvas2");
        // The thumbnail is rebuilt only when one is shown, so with no picture loaded ScaleImg is
        // never called on an empty picture.
        if (thumbnail->Backdrop())
            thumbnail->SetBackdrop(WaterVars::ScaleImg(iWipicture, 120, 0));
        // Label1 shows the slider's current value as text.
        Forms::SetText(get<QLabel>("Label1"), Str(get<QSlider>("ImgTranSlider")->value()));
        updatecanvas();
    });
}

// The option handlers on this page only ask for a redraw; RedrawUnlessOpening skips it while the
// window is opening.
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
    // Control names are built from the side, so for "Top" this reads BorderTopBox and toggles
    // BorderTopBoxtext1 through BorderTopHeighttext.
    const bool on = get<QCheckBox>("Border" + side + "Box")->isChecked();
    for (const char* suffix : {"Boxtext1", "Boxtext2", "Boxtext3", "ColorBox", "ColorBoxbutton", "Heighttext"})
        control("Border" + side + suffix).widget()->setEnabled(on);
}

void watermark::StripBoxChanged(const QString& side)
{
    // The strip's controls are switched first, so they match the box before the preview is
    // redrawn.
    SwitchStrip(side);
    RedrawUnlessOpening();
}

void watermark::PickStripColor(const QString& side)
{
    // Starts on the strips' own colour; a cancelled picker leaves the swatch.
    if (const std::optional<Color> c = PickColor(kStripStartColor, this))
        get<Rectangle>("Border" + side + "ColorBox")->SetFillColor(*c);
    // As with the other swatches, the preview is redrawn even after a cancel.
    updatecanvas();
}

// Each side's checkbox, height field and colour button forwards its side name to the shared strip
// helpers.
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
    // Every frame control follows the ShowFrameBox checkbox: both FrameTypeRadio buttons, the
    // frame group box and the four framestatic labels by index 0 to 3.
    const bool on = get<QCheckBox>("ShowFrameBox")->isChecked();
    for (const char* name : {"bTransSlider", "borderRect", "bWidthSlider1", "MatteWidthSlider11", "MatteFillRect",
                             "singleImageScaleRadio1"})
        control(name).widget()->setEnabled(on);
    get<QRadioButton>("FrameTypeRadio", 0)->setEnabled(on);
    get<QRadioButton>("FrameTypeRadio", 1)->setEnabled(on);
    get<QGroupBox>("frameGroupbox")->setEnabled(on);
    for (int i = 0; i < 4; ++i)
        get<QLabel>("framestatic", i)->setEnabled(on);
    for (const char* name : {"singleImageButton", "SingleImagePopup", "BorderColorButton", "MatteColorButton1"})
        control(name).widget()->setEnabled(on);
}

// Brings the enabled state of all four strips and the frame controls into line with their
// checkboxes in one call.
void watermark::FollowBoxes()
{
    for (const char* side : {"Top", "Left", "Right", "Bottom"})
        SwitchStrip(side);
    SwitchFrame();
}

void watermark::ShowFrameBox_Action(const Forms::Control&)
{
    SwitchFrame();
    RedrawUnlessOpening();
}

void watermark::FrameTypeRadio_Action(const Forms::Control&)
{
    // These radio handlers check WindowDoneOpening rather than WindowOpening, so they redraw only
    // once that flag is set.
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
    // The colour buttons do nothing while the window is opening, so no picker pops up then.
    if (!WindowOpening)
        PickSwatchColor("borderRect");
}
void watermark::MatteColorButton1_Action(const Forms::Control&)
{
    if (!WindowOpening)
        PickSwatchColor("MatteFillRect");
}
// A press on the border swatch returns true and does nothing else; the release does the work.
bool watermark::borderRect_MouseDown(const Forms::Control&, int, int)
{
    return true;
}
void watermark::borderRect_MouseUp(const Forms::Control&, int, int)
{
    // Clicking the swatch presses BorderColorButton, so it goes through the same WindowOpening
    // check and picker.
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
    // A missing store folder throws inside FrameImagesFolder and is caught and reported here.
    CatchAll(QStringLiteral("error in BorduroWin.SingleImagePopup"), [this] {
        const FolderItemPtr folder = FrameImagesFolder();
        // When the frame pictures folder does not exist the list is left untouched.
        if (!QFileInfo(folder->AbsolutePath()).isDir())
            return;
        auto* list = get<QComboBox>("SingleImagePopup");
        // Every file, by name with letter case ignored; filled at once.
        const QStringList names =
            QDir(folder->AbsolutePath())
                .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        // Rows are added to whatever the list already holds; nothing here clears it first.
        for (const QString& name : names)
            Forms::AddRow(list, name);
    });
}

void watermark::SingleImagePopup_Change(const Forms::Control& c)
{
    if (WindowOpening)
        return;
    // Unlike the Open handler this one has no CatchAll, so a throw from FrameImagesFolder leaves
    // the handler.
    const FolderItemPtr folder = FrameImagesFolder();
    if (!QFileInfo(folder->AbsolutePath()).isDir())
        QDir().mkpath(folder->AbsolutePath());
    const QString row = c.as<QComboBox>()->currentText();
    // A row reading "none", in any letter case, removes the single frame picture and its path from
    // FrameVars.
    if (row.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) {
        FrameVars::Single_image_frame = nullptr;
        FrameVars::Single_image_frame_path = nullptr;
    } else {
        // The chosen row is taken as a file name inside the frame pictures folder, for example
        // "oak.png" becomes that folder's path plus "/oak.png".
        const FolderItemPtr file = FolderItem::Make(QDir(folder->AbsolutePath()).filePath(row));
        FrameVars::Single_image_frame = PictureOpen(file);
        FrameVars::Single_image_frame_path = file;
        // Picking a picture also selects the second frame type, index 1, so the preview draws the
        // picture frame.
        if (!get<QRadioButton>("FrameTypeRadio", 1)->isChecked())
            get<QRadioButton>("FrameTypeRadio", 1)->setChecked(true);
    }
    updatecanvas();
}

// Sets the frame picture from any file on disk rather than from the frame pictures folder, writing
// straight into FrameVars like the popup does.
void watermark::singleImageButton_Action(const Forms::Control&)
{
    Dialogs::FileRequest request;
    request.parent = this;
    const QString path = Dialogs::Instance().OpenFile(request);
    // A cancelled dialog or a missing file leaves the current frame picture; the preview is
    // redrawn either way.
    if (!path.isEmpty()) {
        const FolderItemPtr file = FolderItem::Make(path);
        if (file->Exists()) {
            FrameVars::Single_image_frame = PictureOpen(file);
            FrameVars::Single_image_frame_path = file;
        }
    }
    updatecanvas();
}
