// The interactive window's opening and fitting: its handler table and own events, loading a photo
// into the preview, the quarter turns, the scale and the scroll bars, and the starters of a run. The
// preview refresh is in InterActiveWinPreview.cpp, the grid, nudges and keys in
// InterActiveWinPlacing.cpp, the style controls in InterActiveWinStyle.cpp, the saved-setup bar in
// InterActiveWinSetups.cpp, and Cancel, WaterMark, Configure and metadata in InterActiveWinMark.cpp.
#include "interactive/InterActiveWin.h"
#include "interactive/InterActiveWinParts.h"

#include "batch/CameraRaw.h"
#include "batch/PhotoOrientation.h"
#include "engine/Orientation.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "platform/files/SharedTexts.h"
#include "platform/forms/ScreenPlacement.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Imaging.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

using InterActiveParts::kGridSize;
using InterActiveParts::Pixels;
using InterActiveParts::PreviewPoint;

namespace {

const QString kNoSource = QStringLiteral("error opening interactive mode");
const QString kLoadFailed = QStringLiteral("Error in InterActiveWin.open)");
const QString kOpenFailed = QStringLiteral("error in InterActiveWin.open");
const QString kResizeFailed = QStringLiteral("error in resized interactivewin");
const QString kScaleFailed = QStringLiteral("error in Updatescale in Interactivewin");
const QString kScrollbarsFailed = QStringLiteral("error in updatescrollBars");
const QString kResetScrollsFailed = QStringLiteral("Error in ResetScrolls");
const QString kScaleDownFailed = QStringLiteral("error in scaledownButton");
const QString kScaleUpFailed = QStringLiteral("error in scaleupButton");

// Room the window keeps around the canvas: its width less 30 and, when loading, its height less
// 150; a resize keeps 162 below.
constexpr int kSideRoom = 30;
constexpr int kLoadRoom = 150;
constexpr int kResizeRoom = 162;
constexpr int kCanvasLeft = 15;
// The group boxes of the top band show from these window widths up.
constexpr int kBorderGroupWidth = 1021;
constexpr int kSavedGroupWidth = 826;
constexpr int kBrightnessGroupWidth = 706;
constexpr int kTurnCount = 4;

const QString kTurnFailed = QStringLiteral("Error in ROTBevel in interactiveWin");

// The scale as the read-out shows it: a whole percentage ("25%").
QString Percent(double scale)
{
    return Str(Pixels(scale * 100.0)) + QStringLiteral("%");
}

// The preview's size for a photo of width x height at `scale`: its height rounded, its width
// following the photo's proportions and cut to a whole pixel, neither less than one pixel. Loading,
// turning and fitting the canvas all size the preview by this one rule, so a preview exactly as
// wide as its canvas needs no bar.
QSize PreviewSize(int width, int height, double scale)
{
    const int32_t previewHeight = ScaledSide(height, scale, SideRounding::Nearest);
    const int previewWidth = static_cast<int>(ScaledSide(width, previewHeight, height));
    return {previewWidth, previewHeight};
}

// The picture turned by the quarter-turn code.
PicturePtr Upright(const PicturePtr& picture, int32_t turn)
{
    switch (turn) {
    case 1:
        return Rotate90MBS(picture);
    case 2:
        return Rotate180MBS(picture);
    case 3:
        return Rotate270MBS(picture);
    default:
        return picture;
    }
}

// The readers in turn, the general decoder last; camera raw (told by its last extension) goes
// straight to it, so the photo is developed rather than taken from the small preview a TIFF or
// JPEG reader finds inside the raw file.
PicturePtr DecodeSource(const FolderItemPtr& source)
{
    if (IsCameraRawName(Deref(source).Name()))
        return CIImageMBS(source).RenderPicture(0, 0, false);
    PicturePtr picture = PictureOpen(source);
    if (!picture)
        picture = OpenAsJPEGMBS(source, true);
    if (!picture) {
        if (TiffPictureMBSPtr tiff = OpenAsTiffMBS(source, false); tiff && tiff->Pict)
            picture = tiff->Pict;
    }
    if (!picture) {
        if (PNGPictureMBSPtr png = OpenAsPNGMBS(source, 0.0f, false); png && png->Pict)
            picture = png->Pict;
    }
    if (!picture)
        picture = CIImageMBS(source).RenderPicture(0, 0, false);
    return picture;
}

} // namespace

namespace InterActiveParts {

int32_t Pixels(double value)
{
    return ToInt32(std::round(value));
}

int32_t PreviewPoint(const QString& stored, double scale)
{
    return Pixels(Val(stored) * scale);
}

} // namespace InterActiveParts

std::vector<Forms::Binding> InterActiveWin::Handlers()
{
    return {FORMS_HANDLER(BevelButton1_MouseEnter),
            FORMS_HANDLER(BevelButton1_MouseExit),
            FORMS_HANDLER(BevelButton1_Action),
            FORMS_HANDLER(Text1button_Action),
            FORMS_HANDLER(text2Button_Action),
            FORMS_HANDLER(Image1button_GotFocus),
            FORMS_HANDLER(Image1button_Action),
            FORMS_HANDLER(AllButton_GotFocus),
            FORMS_HANDLER(AllButton_Action),
            FORMS_HANDLER(ScrollBar1_ValueChanged),
            FORMS_HANDLER(ScrollBar2_ValueChanged),
            FORMS_HANDLER(PopupMenu1_Open),
            FORMS_HANDLER(PopupMenu1_Change),
            FORMS_HANDLER(PopupMenu2_Open),
            FORMS_HANDLER(PopupMenu2_Change),
            FORMS_HANDLER(Slider1_Open),
            FORMS_HANDLER(Slider1_ValueChanged),
            FORMS_HANDLER(Slider2_Open),
            FORMS_HANDLER(Slider2_ValueChanged),
            FORMS_HANDLER(BoldBox1_Open),
            FORMS_HANDLER(BoldBox1_Action),
            FORMS_HANDLER(ItalicBox1_Open),
            FORMS_HANDLER(ItalicBox1_Action),
            FORMS_HANDLER(UnderlineBox1_Open),
            FORMS_HANDLER(UnderlineBox1_Action),
            FORMS_HANDLER(Boldbox2_Open),
            FORMS_HANDLER(Boldbox2_Action),
            FORMS_HANDLER(ItalicBox2_Open),
            FORMS_HANDLER(ItalicBox2_Action),
            FORMS_HANDLER(UnderlineBox2_Open),
            FORMS_HANDLER(UnderlineBox2_Action),
            FORMS_HANDLER(Canvas1_Paint),
            FORMS_HANDLER(Canvas1_MouseDown),
            FORMS_HANDLER(PushButton5_Action),
            FORMS_HANDLER(MarkButton_Action),
            FORMS_HANDLER(ScaleDownButton_Action),
            FORMS_HANDLER(ScaleUpButton_Action),
            FORMS_HANDLER(ConfigButton_Action),
            FORMS_HANDLER(ROTBevel_Action),
            FORMS_HANDLER(UpButton_Action),
            FORMS_HANDLER(RightButton_Action),
            FORMS_HANDLER(LeftButton_Action),
            FORMS_HANDLER(DownButton_Action),
            FORMS_HANDLER(EXIFBevel_Action),
            FORMS_HANDLER(BrightSlider1_Open),
            FORMS_HANDLER(BrightSlider1_ValueChanged),
            FORMS_HANDLER(BrightSlider2_Open),
            FORMS_HANDLER(BrightSlider2_ValueChanged),
            FORMS_HANDLER(RadioBightness_Open),
            FORMS_HANDLER(RadioBightness_Action),
            FORMS_HANDLER(RadioTrans_Open),
            FORMS_HANDLER(RadioTrans_Action),
            FORMS_HANDLER(CheckBoxTop_Open),
            FORMS_HANDLER(CheckBoxTop_Action),
            FORMS_HANDLER(CheckBoxBottom_Open),
            FORMS_HANDLER(CheckBoxBottom_Action),
            FORMS_HANDLER(CheckBoxRight_Open),
            FORMS_HANDLER(CheckBoxRight_Action),
            FORMS_HANDLER(CheckBoxLeft_Open),
            FORMS_HANDLER(CheckBoxLeft_Action),
            FORMS_HANDLER(SavedSetupsButton_Action),
            FORMS_HANDLER(PopupMenu3SS_Change),
            FORMS_HANDLER(BevelSave_Open),
            FORMS_HANDLER(BevelSave_Action),
            FORMS_HANDLER(BevelLoad_Open),
            FORMS_HANDLER(BevelLoad_Action),
            FORMS_HANDLER(BevelNew_Open),
            FORMS_HANDLER(BevelNew_Action)};
}

// ---- The window's own events --------------------------------------------------------------------

void InterActiveWin::Event_Open()
{
    CatchAll(kOpenFailed, [&] {
        // The turn buttons show down only as code sets them; member 0 starts down.
        for (int member = 0; member < kTurnCount; ++member)
            get<QAbstractButton>("ROTBevel", member)->setCheckable(true);
        ShowTurnDown(0);
        // Keys reach the window whichever of its controls has the focus.
        qApp->installEventFilter(this);

        showMaximized();
        // A window manager maximises after the window shows: the first photo is fitted to the
        // window the user will see, not to the size it starts at.
        WaitUntilMaximized(this);
        if (InterActivePic2) {
            auto* canvas = get<QWidget>("Canvas1");
            const int width = Content()->width() - kSideRoom;
            const int height = Content()->height() - kLoadRoom;
            if (InterActivePic2->Width() >= width)
                canvas->resize(width, canvas->height());
            if (InterActivePic2->Height() >= height)
                canvas->resize(canvas->width(), height);
        }
    });
}

void InterActiveWin::Event_Close()
{
    FilePath = nullptr;
}

void InterActiveWin::Event_Resized()
{
    CatchAll(kResizeFailed, [&] {
        const int width = Content()->width();
        const int height = Content()->height();
        get<QGroupBox>("GroupOtherBox")->setVisible(width >= kBorderGroupWidth);
        get<QGroupBox>("GroupBoxSaved")->setVisible(width >= kSavedGroupWidth);
        get<QGroupBox>("GroupBrightnessBox")->setVisible(width >= kBrightnessGroupWidth);
        if (!InterActivePic2)
            return;
        auto* canvas = get<QWidget>("Canvas1");
        canvas->resize(std::min(InterActivePic2->Width(), width - kSideRoom),
                       std::min(InterActivePic2->Height(), height - kResizeRoom));
        canvas->update();
        UpdateScale();
        ResetScrolls();
        UpdateScrollbars();
    });
}

// ---- Loading an image ---------------------------------------------------------------------------

void InterActiveWin::fLoadImage(const FolderItemPtr& source, const FolderItemPtr& destination)
{
    FilePath = source;
    fExportFile = destination;
    const QPointer<InterActiveWin> self(this);
    CatchAll(kLoadFailed, [&] {
        if (!source || !source->Exists()) {
            MsgBox(kNoSource);
            return;
        }
        // The photo's turn stays with the window: the settings' turn is for the mark being made,
        // and a photo only looked at here must not turn the next one marked.
        const int32_t turn = WaterVars::GetOrientation(source, false);
        PicturePtr decoded = DecodeSource(source);
        if (!decoded) {
            MsgBox(SharedTexts::kUnableToOpenPicture, LastDecodeRefusal());
            return;
        }
        // Stood upright as marking stands it: a mirrored orientation (which has no rotation code)
        // is mirrored first, so what the preview shows on a corner lands on that corner.
        WaterVars::UprightTransform upright{turn, false};
        if (upright.turn == 0)
            upright = WaterVars::ReadUprightTransform(source);
        FullPic = WaterVars::StandUpright(decoded, upright);
        decoded = nullptr;

        // The preview fills the canvas height; its width follows the photo and may run past the
        // canvas, where the horizontal bar takes over.
        const int w = FullPic->Width();
        const int h = FullPic->Height();
        const int limitHeight = Content()->height() - kLoadRoom;
        const int limitWidth = Content()->width() - kSideRoom;
        const int previewHeight = h < limitHeight ? h : limitHeight;
        CurrentScale = h == 0 ? 0.0 : double(previewHeight) / double(h);
        const int previewWidth = PreviewSize(w, h, CurrentScale).width();
        auto* canvas = get<QWidget>("Canvas1");
        // Anchored right, the canvas would start wherever the window's width left it.
        canvas->setGeometry(kCanvasLeft, canvas->y(), previewWidth < limitWidth ? previewWidth : limitWidth,
                            previewHeight);
        const PicturePtr preview = ScaleMBS(FullPic, previewWidth, previewHeight);

        InterActivePic = preview;
        InterActivePic2 = preview;
        Forms::SetText(get<QLineEdit>("ScaleText"), Percent(CurrentScale));

        for (int member = 0; member < kGridSize; ++member)
            get<QAbstractButton>("BevelButton1", member)->setChecked(false);
        get<QAbstractButton>("BevelButton1", WaterVars::W1Position)->setChecked(true);
        get<QRadioButton>("Text1button")->setChecked(true);

        f1POS = WaterVars::W1Position;
        f2POS = WaterVars::W2Position;
        f3POS = WaterVars::WIposition;
        fPic1X = PreviewPoint(WaterVars::W1PicX, CurrentScale);
        fPic1Y = PreviewPoint(WaterVars::W1PicY, CurrentScale);
        fPic2X = PreviewPoint(WaterVars::W2PicX, CurrentScale);
        fPic2Y = PreviewPoint(WaterVars::W2PicY, CurrentScale);
        fPic3X = PreviewPoint(WaterVars::WIPicX, CurrentScale);
        fPic3Y = PreviewPoint(WaterVars::WIPicY, CurrentScale);
        TempX = 0;
        TempY = 0;

        LoadSavedToCurrent();
        // Closed while the setup list was filled: nothing more to show.
        if (!self || IsClosed())
            return;
        WindowNotOpening = true;
        UpdateScreenInterActive();
        UpdateScrollbars();
        UpdateScale();
    });
}

// ---- Scale and scroll bars ----------------------------------------------------------------------

void InterActiveWin::UpdateScale()
{
    CatchAll(kScaleFailed, [&] {
        const Picture& full = Deref(FullPic);
        const QSize scaled = PreviewSize(full.Width(), full.Height(), CurrentScale);
        int32_t scaledWidth = scaled.width();
        int32_t scaledHeight = scaled.height();
        if (get<QAbstractButton>("ROTBevel", 1)->isChecked() || get<QAbstractButton>("ROTBevel", 3)->isChecked())
            std::swap(scaledWidth, scaledHeight);

        auto* canvas = get<QWidget>("Canvas1");
        const int canvasWidth = canvas->width();
        const int canvasHeight = canvas->height();
        auto* vertical = get<QScrollBar>("ScrollBar1");
        auto* horizontal = get<QScrollBar>("ScrollBar2");
        vertical->setValue(0);
        horizontal->setValue(0);
        Jtop = 0;
        Jleft = 0;

        if (canvasWidth < scaledWidth) {
            horizontal->setVisible(true);
        } else {
            canvas->resize(scaledWidth, canvas->height());
            horizontal->setVisible(false);
        }
        if (canvasHeight < scaledHeight) {
            vertical->setVisible(true);
        } else {
            canvas->resize(canvas->width(), scaledHeight);
            vertical->setVisible(false);
        }
        Forms::SetText(get<QLineEdit>("ScaleText"), Percent(CurrentScale));
    });
}

void InterActiveWin::UpdateScrollbars()
{
    CatchAll(kScrollbarsFailed, [&] {
        const QRect canvas = get<QWidget>("Canvas1")->geometry();
        auto* vertical = get<QScrollBar>("ScrollBar1");
        auto* horizontal = get<QScrollBar>("ScrollBar2");
        if (vertical->height() != canvas.height() || vertical->x() != canvas.left() + canvas.width())
            vertical->setGeometry(canvas.left() + canvas.width(), canvas.top(), vertical->width(), canvas.height());
        if (horizontal->width() != canvas.width() || horizontal->y() != canvas.top() + canvas.height())
            horizontal->setGeometry(kCanvasLeft, canvas.top() + canvas.height(), canvas.width(), horizontal->height());
        // Both ranges on every call: a preview that changed size on an unchanged canvas must still
        // be reachable in full.
        const Picture& preview = Deref(InterActivePic2);
        vertical->setMaximum(std::max(0, preview.Height() - canvas.height()));
        horizontal->setMaximum(std::max(0, preview.Width() - canvas.width()));
    });
}

void InterActiveWin::ResetScrolls()
{
    CatchAll(kResetScrollsFailed, [&] {
        TempX = 0;
        TempY = 0;
        auto* canvas = get<QWidget>("Canvas1");
        canvas->move(kCanvasLeft, canvas->y());
        Jleft = 0;
        oldX = 0;
        Jtop = 0;
        oldY = 0;
        get<QScrollBar>("ScrollBar1")->setValue(0);
        get<QScrollBar>("ScrollBar2")->setValue(0);
        TempX = 0;
        TempY = 0;
    });
}

void InterActiveWin::ShowTurnDown(int member)
{
    m_turnDown = member;
    for (int i = 0; i < kTurnCount; ++i)
        get<QAbstractButton>("ROTBevel", i)->setChecked(i == member);
}

// ---- The starters ------------------------------------------------------------------------------

void InteractiveOpen(const FolderItemPtr& source)
{
    Forms::Instance<InterActiveWin>().fLoadImage(source, nullptr);
}

void InteractiveMarkModal(const FolderItemPtr& source, const FolderItemPtr& output)
{
    // Modal from its first show: a window a drop left open is closed first (its photo was not
    // marked), and each photo of the run gets a window of its own.
    InterActiveWin& window = Forms::ModalInstance<InterActiveWin>();
    // Closed while it was built: the file is skipped.
    if (window.IsClosed())
        return;
    const QPointer<InterActiveWin> self(&window);
    window.Show();
    window.fLoadImage(source, output);
    // Closed while loading: the file is skipped.
    if (self && !self->IsClosed())
        self->ShowModal();
}

// ---- The hidden scale steps ---------------------------------------------------------------------

void InterActiveWin::ScaleDownButton_Action(const Forms::Control&)
{
    CatchAll(kScaleDownFailed, [&] {
        if (CurrentScale > 0.5)
            CurrentScale -= 0.5;
        UpdateScale();
        UpdateScreenInterActive();
        UpdateScale();
    });
}

void InterActiveWin::ScaleUpButton_Action(const Forms::Control&)
{
    CatchAll(kScaleUpFailed, [&] {
        CurrentScale += 0.5;
        UpdateScale();
        UpdateScreenInterActive();
        UpdateScale();
    });
}

// ---- Quarter turns ------------------------------------------------------------------------------

void InterActiveWin::ROTBevel_Action(const Forms::Control& pressed)
{
    const int turn = pressed.index;
    if (!WindowNotOpening) {
        ShowTurnDown(m_turnDown);
        return;
    }
    CatchAll(kTurnFailed, [&] {
        for (int member = 0; member < kTurnCount; ++member) {
            if (member != turn) {
                auto* button = get<QAbstractButton>("ROTBevel", member);
                button->setChecked(false);
                button->repaint();
            }
        }
        const Picture& full = Deref(FullPic);
        auto* canvas = get<QWidget>("Canvas1");
        // Fitted to the height loading uses, not to the canvas an earlier turn cut down: every
        // press of a member gives the same preview.
        const int fitHeight = std::min(full.Height(), Content()->height() - kLoadRoom);
        CurrentScale = full.Height() == 0 ? 0.0 : double(fitHeight) / double(full.Height());
        const int fitWidth = PreviewSize(full.Width(), full.Height(), CurrentScale).width();
        canvas->resize(fitWidth, canvas->height());
        const PicturePtr base = fitHeight < full.Height() ? ScaleMBS(FullPic, fitWidth, fitHeight) : FullPic;
        m_turnDown = turn;
        get<QAbstractButton>("ROTBevel", turn)->setChecked(true);
        InterActivePic = Upright(base, turn);
        UpdateScreenInterActive();
        if (InterActivePic2) {
            canvas->resize(std::min(InterActivePic2->Width(), Content()->width() - kSideRoom),
                           std::min(InterActivePic2->Height(), Content()->height() - kResizeRoom));
            ResetScrolls();
            UpdateScrollbars();
        }
        UpdateScale();
    });
}
