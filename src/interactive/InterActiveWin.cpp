#include "interactive/InterActiveWin.h"

#include "batch/CameraRaw.h"
#include "batch/PhotoOrientation.h"
#include "engine/Orientation.h"
#include "engine/Renderer.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/forms/FontRows.h"
#include "platform/forms/FormWidgets.h"
#include "platform/forms/ScreenPlacement.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Imaging.h"
#include "platform/files/Num.h"
#include "platform/files/SharedTexts.h"
#include "settings/SavedSetups.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <cmath>

namespace {

const QString kNoSource = QStringLiteral("error opening interactive mode");
const QString kLoadFailed = QStringLiteral("Error in InterActiveWin.open)");
const QString kOpenFailed = QStringLiteral("error in InterActiveWin.open");
const QString kResizeFailed = QStringLiteral("error in resized interactivewin");
const QString kRenderFailed = QStringLiteral("Error in watermark updatecanvas");
const QString kRefreshFailed = QStringLiteral("Error in UpdateInterActive");
const QString kScaleFailed = QStringLiteral("error in Updatescale in Interactivewin");
const QString kScrollbarsFailed = QStringLiteral("error in updatescrollBars");
const QString kResetScrollsFailed = QStringLiteral("Error in ResetScrolls");
const QString kSetupListFailed = QStringLiteral("error in SavedSetupLoad.open");
const QString kLoadSavedFailed = QStringLiteral("error in InterActiveWin.loadsavedToCurrent");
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
constexpr int kGridSize = 9;
constexpr int kTurnCount = 4;

const QString kGridFailed = QStringLiteral("Error in BevelButton1 in interactiveWin");
const QString kScrollBar1Failed = QStringLiteral("error in scrollBar1");
const QString kScrollBar2Failed = QStringLiteral("error in scrollBar2");
const QString kBoldFailed = QStringLiteral("Error in Watermark2 Bold");
const QString kItalicFailed = QStringLiteral("Error in Watermark italic");
const QString kArrowFailed = QStringLiteral("Error in UpButton in InterActiveWin");
const QString kKeyDownFailed = QStringLiteral("error in Keydown");
const QString kTurnFailed = QStringLiteral("Error in ROTBevel in interactiveWin");
const QString kBrightnessCaption = QStringLiteral("Brightness");
const QString kTransparencyCaption = QStringLiteral("Transparency");

// The keys of the grid places 0-8, laid out like the grid on the keyboard: Q W E / A S D / Z X C,
// column by column as the places are numbered.
const QString kGridKeys = QStringLiteral("qazwsxedc");
const QString kGridLetters = QStringLiteral("QAZWSXEDC");
// Slider 90 is level text.
constexpr int kLevel = 90;
// A nudge moves 3 preview pixels, 13 with Shift.
constexpr int kShortStep = 3;
constexpr int kLongStep = 13;
// The characters of the arrow keys.
constexpr ushort kLeftCode = 28;
constexpr ushort kRightCode = 29;
constexpr ushort kUpCode = 30;
constexpr ushort kDownCode = 31;

// A computed pixel value: rounded to the nearest whole pixel.
int32_t Pixels(double value)
{
    return ToInt32(std::round(value));
}

// The scale as the read-out shows it: a whole percentage ("25%").
QString Percent(double scale)
{
    return Str(Pixels(scale * 100.0)) + QStringLiteral("%");
}

// A stored custom point (full-image pixels) as a point on the preview.
int32_t PreviewPoint(const QString& stored, double scale)
{
    return Pixels(Val(stored) * scale);
}

// The preview's size for a photo of width x height at `scale`: its height rounded, its width
// following the photo's proportions and cut to a whole pixel. Loading, turning and fitting the
// canvas all size the preview by this one rule, so a preview exactly as wide as its canvas needs no
// bar.
QSize PreviewSize(int width, int height, double scale)
{
    const int32_t previewHeight = Pixels(height * scale);
    const int previewWidth = height == 0 ? 0 : static_cast<int>(int64_t(width) * previewHeight / height);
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

// Every setting a refresh changes for its render, put back however the render ends, so that the
// templates keep their tokens and the image watermark its own size.
class RenderSettings {
  public:
    RenderSettings()
        : m_w1Position(WaterVars::W1Position), m_w1PicX(WaterVars::W1PicX), m_w1PicY(WaterVars::W1PicY),
          m_w1Custom(WaterVars::W1Custom), m_w2Position(WaterVars::W2Position), m_w2PicX(WaterVars::W2PicX),
          m_w2PicY(WaterVars::W2PicY), m_w2Custom(WaterVars::W2Custom), m_wiPicX(WaterVars::WIPicX),
          m_wiPicY(WaterVars::WIPicY), m_wiPosition(WaterVars::WIposition), m_wiCustom(WaterVars::WICustom),
          m_picX(WaterVars::PicX), m_picY(WaterVars::PicY), m_picX2(WaterVars::PicX2), m_picY2(WaterVars::PicY2),
          m_picX3(WaterVars::PicX3), m_picY3(WaterVars::PicY3), m_w1Size(WaterVars::W1Size),
          m_w2Size(WaterVars::W2Size), m_wiPicture(WaterVars::WIpicture), m_rotation(WaterVars::WRotation),
          m_w1Text(WaterVars::W1Text), m_w2Text(WaterVars::W2Text)
    {
    }
    ~RenderSettings()
    {
        WaterVars::W1Position = m_w1Position;
        WaterVars::W1PicX = m_w1PicX;
        WaterVars::W1PicY = m_w1PicY;
        WaterVars::W1Custom = m_w1Custom;
        WaterVars::W2Position = m_w2Position;
        WaterVars::W2PicX = m_w2PicX;
        WaterVars::W2PicY = m_w2PicY;
        WaterVars::W2Custom = m_w2Custom;
        WaterVars::WIPicX = m_wiPicX;
        WaterVars::WIPicY = m_wiPicY;
        WaterVars::WIposition = m_wiPosition;
        WaterVars::WICustom = m_wiCustom;
        WaterVars::PicX = m_picX;
        WaterVars::PicY = m_picY;
        WaterVars::PicX2 = m_picX2;
        WaterVars::PicY2 = m_picY2;
        WaterVars::PicX3 = m_picX3;
        WaterVars::PicY3 = m_picY3;
        WaterVars::W1Size = m_w1Size;
        WaterVars::W2Size = m_w2Size;
        WaterVars::WIpicture = m_wiPicture;
        WaterVars::WRotation = m_rotation;
        WaterVars::W1Text = m_w1Text;
        WaterVars::W2Text = m_w2Text;
    }
    RenderSettings(const RenderSettings&) = delete;
    RenderSettings& operator=(const RenderSettings&) = delete;

  private:
    const int32_t m_w1Position;
    const QString m_w1PicX, m_w1PicY;
    const bool m_w1Custom;
    const int32_t m_w2Position;
    const QString m_w2PicX, m_w2PicY;
    const bool m_w2Custom;
    const QString m_wiPicX, m_wiPicY;
    const int32_t m_wiPosition;
    const bool m_wiCustom;
    const int32_t m_picX, m_picY, m_picX2, m_picY2, m_picX3, m_picY3;
    const int32_t m_w1Size, m_w2Size;
    const PicturePtr m_wiPicture;
    const int32_t m_rotation;
    const QString m_w1Text, m_w2Text;
};

// Clears the pending move when a refresh ends, however it ends.
class ClearMove {
  public:
    ClearMove(int32_t& x, int32_t& y) : m_x(x), m_y(y) {}
    ~ClearMove()
    {
        m_x = 0;
        m_y = 0;
    }
    ClearMove(const ClearMove&) = delete;
    ClearMove& operator=(const ClearMove&) = delete;

  private:
    int32_t& m_x;
    int32_t& m_y;
};

// A size popup's size and row into the settings; a popup left without a row (a stored row out of
// range) keeps the stored size and row, so the line is not drawn at size 0.
// The size a popup shows: while it shows the row the stored size chose, that size stays (one no row
// has included).
void TakeSize(const QComboBox* popup, int32_t& size, int32_t& row)
{
    if (popup->currentIndex() < 0)
        return;
    size = ChosenSize(popup, size);
    row = popup->currentIndex();
}

// The row of the stored size by its number, else by its row.
void ChooseRow(QComboBox* popup, int32_t size, int32_t row)
{
    SelectSizeRow(popup, size, row);
}

} // namespace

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
        WaterVars::WRotation = WaterVars::GetOrientation(source, false);
        PicturePtr decoded = DecodeSource(source);
        if (!decoded) {
            MsgBox(SharedTexts::kUnableToOpenPicture);
            return;
        }
        // Stood upright as marking stands it: a mirrored orientation (which has no rotation code)
        // is mirrored first, so what the preview shows on a corner lands on that corner.
        WaterVars::UprightTransform upright{WaterVars::WRotation, false};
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

// ---- Rendering the preview ----------------------------------------------------------------------

PicturePtr InterActiveWin::UpdateInterActive(int32_t dx, int32_t dy, const PicturePtr& base)
{
    if (!WindowNotOpening)
        return base;
    return CatchAll(kRenderFailed, [&]() -> PicturePtr {
        const RenderSettings saved;

        int pressed = kGridSize;
        for (int member = 0; member < kGridSize; ++member) {
            if (get<QAbstractButton>("BevelButton1", member)->isChecked()) {
                pressed = member;
                break;
            }
        }
        if (pressed == kGridSize) {
            f1custom = true;
            f2custom = true;
            f3custom = true;
        }

        const bool all = get<QRadioButton>("AllButton")->isChecked();
        struct Item {
            bool selected;
            int32_t& position;
            int32_t& x;
            int32_t& y;
            bool custom;
            int32_t& positionSetting;
            QString& xSetting;
            QString& ySetting;
            bool& customSetting;
        };
        Item items[] = {
            {all || get<QRadioButton>("Text1button")->isChecked(), f1POS, fPic1X, fPic1Y, f1custom,
             WaterVars::W1Position, WaterVars::W1PicX, WaterVars::W1PicY, WaterVars::W1Custom},
            {all || get<QRadioButton>("text2Button")->isChecked(), f2POS, fPic2X, fPic2Y, f2custom,
             WaterVars::W2Position, WaterVars::W2PicX, WaterVars::W2PicY, WaterVars::W2Custom},
            {all || get<QRadioButton>("Image1button")->isChecked(), f3POS, fPic3X, fPic3Y, f3custom,
             WaterVars::WIposition, WaterVars::WIPicX, WaterVars::WIPicY, WaterVars::WICustom},
        };
        for (Item& item : items) {
            if (item.selected) {
                item.position = pressed;
                if (dx != 0 || dy != 0) {
                    item.x += dx;
                    item.y += dy;
                }
            }
            item.positionSetting = item.position;
            item.xSetting = Str(item.x);
            item.ySetting = Str(item.y);
            item.customSetting = item.custom;
        }

        TakeSize(get<QComboBox>("PopupMenu1"), WaterVars::W1Size, WaterVars::W1SizeList);
        TakeSize(get<QComboBox>("PopupMenu2"), WaterVars::W2Size, WaterVars::W2SizeList);

        // The image watermark at the preview's scale, drawn from a copy of the one in the settings.
        if (const PicturePtr own = WaterVars::WIpicture) {
            const PicturePtr scaled =
                Picture::Make(Pixels(own->Width() * CurrentScale), Pixels(own->Height() * CurrentScale));
            scaled->Transparent = 1;
            scaled->Graphics().DrawPicture(*own, 0, 0, scaled->Width(), scaled->Height(), 0, 0, own->Width(),
                                           own->Height());
            WaterVars::WIpicture = scaled;
        }

        WaterVars::WRotation = 0;
        const QString line1 = WaterVars::W1Text;
        const QString line2 = WaterVars::W2Text;
        WaterVars::W1Text = Prefs::CreateNewDesc(FilePath, line1);
        WaterVars::W2Text = Prefs::CreateNewDesc(FilePath, line2);
        const PicturePtr result = WaterVars::WaterMarkImg(base, nullptr);
        WaterVars::W1Text = line1;
        WaterVars::W2Text = line2;

        fPic1X = WaterVars::PicX;
        fPic1Y = WaterVars::PicY;
        fPic2X = WaterVars::PicX2;
        fPic2Y = WaterVars::PicY2;
        fPic3X = WaterVars::PicX3;
        fPic3Y = WaterVars::PicY3;

        QString custom;
        if (WaterVars::W1Custom)
            custom += "Text 1 Custom (" + WaterVars::W1PicX + "," + WaterVars::W1PicY + ") ";
        if (WaterVars::W2Custom)
            custom += "Text 2 Custom (" + WaterVars::W2PicX + "," + WaterVars::W2PicY + ") ";
        if (WaterVars::WICustom)
            custom += "Image 1 Custom (" + WaterVars::WIPicX + "," + WaterVars::WIPicY + ") ";
        Forms::SetText(get<QLabel>("CustomText"), custom);
        return result;
    });
}

void InterActiveWin::UpdateScreenInterActive()
{
    const ClearMove clear(TempX, TempY);
    CatchAll(kRefreshFailed, [&] {
        if (!InterActivePic)
            return;
        InterActivePic2 = UpdateInterActive(TempX, TempY, InterActivePic);
        get<QWidget>("Canvas1")->repaint();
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

// ---- Settings and controls ----------------------------------------------------------------------

void InterActiveWin::LoadCurrentToSaved()
{
    WaterVars::W1Type = get<QRadioButton>("RadioTrans")->isChecked();
    WaterVars::BorderBottom = get<QCheckBox>("CheckBoxBottom")->isChecked();
    WaterVars::BorderLeft = get<QCheckBox>("CheckBoxLeft")->isChecked();
    WaterVars::BorderTop = get<QCheckBox>("CheckBoxTop")->isChecked();
    WaterVars::BorderRight = get<QCheckBox>("CheckBoxRight")->isChecked();
    WaterVars::W1Transparency = get<QSlider>("BrightSlider1")->value();
    WaterVars::W2Transparency = get<QSlider>("BrightSlider2")->value();
    WaterVars::W1Rotation = get<QSlider>("Slider1")->value() - 90;
    WaterVars::W2Rotation = get<QSlider>("Slider2")->value() - 90;
    TakeSize(get<QComboBox>("PopupMenu1"), WaterVars::W1Size, WaterVars::W1SizeList);
    TakeSize(get<QComboBox>("PopupMenu2"), WaterVars::W2Size, WaterVars::W2SizeList);
    WaterVars::W1Bold = get<QAbstractButton>("BoldBox1")->isChecked();
    WaterVars::W2Bold = get<QAbstractButton>("Boldbox2")->isChecked();
    WaterVars::W1Italic = get<QAbstractButton>("ItalicBox1")->isChecked();
    WaterVars::W2Italic = get<QAbstractButton>("ItalicBox2")->isChecked();
    WaterVars::W1Underline = get<QAbstractButton>("UnderlineBox1")->isChecked();
    WaterVars::W2Underline = get<QAbstractButton>("UnderlineBox2")->isChecked();
}

void InterActiveWin::ResetControls()
{
    WindowNotOpening = false;
    get<QRadioButton>("RadioBightness")->setChecked(!WaterVars::W1Type);
    get<QRadioButton>("RadioTrans")->setChecked(WaterVars::W1Type);
    get<QCheckBox>("CheckBoxBottom")->setChecked(WaterVars::BorderBottom);
    get<QCheckBox>("CheckBoxLeft")->setChecked(WaterVars::BorderLeft);
    get<QCheckBox>("CheckBoxTop")->setChecked(WaterVars::BorderTop);
    get<QCheckBox>("CheckBoxRight")->setChecked(WaterVars::BorderRight);
    get<QSlider>("BrightSlider1")->setValue(WaterVars::W1Transparency);
    get<QSlider>("BrightSlider2")->setValue(WaterVars::W2Transparency);
    get<QSlider>("Slider1")->setValue(WaterVars::W1Rotation + 90);
    get<QSlider>("Slider2")->setValue(WaterVars::W2Rotation + 90);
    // The settings hold full-image pixels.
    fPic1X = PreviewPoint(WaterVars::W1PicX, CurrentScale);
    fPic1Y = PreviewPoint(WaterVars::W1PicY, CurrentScale);
    f1custom = WaterVars::W1Custom;
    fPic2X = PreviewPoint(WaterVars::W2PicX, CurrentScale);
    fPic2Y = PreviewPoint(WaterVars::W2PicY, CurrentScale);
    f2custom = WaterVars::W2Custom;
    fPic3X = PreviewPoint(WaterVars::WIPicX, CurrentScale);
    fPic3Y = PreviewPoint(WaterVars::WIPicY, CurrentScale);
    f3custom = WaterVars::WICustom;
    ChooseRow(get<QComboBox>("PopupMenu1"), WaterVars::W1Size, WaterVars::W1SizeList);
    ChooseRow(get<QComboBox>("PopupMenu2"), WaterVars::W2Size, WaterVars::W2SizeList);
    get<QAbstractButton>("BoldBox1")->setChecked(WaterVars::W1Bold);
    get<QAbstractButton>("Boldbox2")->setChecked(WaterVars::W2Bold);
    get<QAbstractButton>("ItalicBox1")->setChecked(WaterVars::W1Italic);
    get<QAbstractButton>("ItalicBox2")->setChecked(WaterVars::W2Italic);
    get<QAbstractButton>("UnderlineBox1")->setChecked(WaterVars::W1Underline);
    get<QAbstractButton>("UnderlineBox2")->setChecked(WaterVars::W2Underline);
    WindowNotOpening = true;
}

void InterActiveWin::LoadInteractiveSavedPopup()
{
    const QPointer<InterActiveWin> self(this);
    CatchAll(kSetupListFailed, [&] {
        WaterVars::SavedSetupsLoad();
        auto* popup = get<QComboBox>("PopupMenu3SS");
        popup->clear();
        const QStringList names = WaterVars::SavedSetupList;
        for (const QString& name : names) {
            Forms::AddRow(popup, name);
            QCoreApplication::processEvents();
            // Closed meanwhile: its controls are no longer to be touched.
            if (!self || IsClosed())
                return;
        }
        popup->setCurrentIndex(popup->count() > 0 ? 0 : -1);
    });
}

void InterActiveWin::LoadSavedToCurrent()
{
    CatchAll(kLoadSavedFailed, [&] {
        ResetControls();
        LoadInteractiveSavedPopup();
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
    InterActiveWin& window = Forms::Instance<InterActiveWin>();
    const QPointer<InterActiveWin> self(&window);
    window.Show();
    window.fLoadImage(source, output);
    // Closed while loading: the file is skipped.
    if (self && !self->IsClosed())
        self->ShowModal();
}

// ---- Canvas -------------------------------------------------------------------------------------

void InterActiveWin::Canvas1_Paint(const Forms::Control&, Graphics& g, const QRect&)
{
    if (InterActivePic2)
        g.DrawPicture(*InterActivePic2, Jleft, Jtop);
}

// A press changes nothing: the scroll bars keep their last values, so the next scroll moves the
// preview by the bar's own step.
bool InterActiveWin::Canvas1_MouseDown(const Forms::Control&, int, int)
{
    return true;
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

// ---- Grid, item choice and scroll bars ----------------------------------------------------------

void InterActiveWin::BevelButton1_MouseEnter(const Forms::Control& member)
{
    Forms::SetText(get<QLabel>("ShortCutText"), kGridLetters.mid(member.index, 1));
}

void InterActiveWin::BevelButton1_MouseExit(const Forms::Control&)
{
    Forms::SetText(get<QLabel>("ShortCutText"), QString());
}

void InterActiveWin::BevelButton1_Action(const Forms::Control& clicked)
{
    CatchAll(kGridFailed, [&] {
        for (int member = 0; member < kGridSize; ++member) {
            auto* button = get<QAbstractButton>("BevelButton1", member);
            button->setChecked(member == clicked.index);
            button->repaint();
        }
        // Back to a grid place: the selected items leave their own points.
        if (get<QRadioButton>("Text1button")->isChecked()) {
            f1custom = false;
            WaterVars::W1Custom = false;
        }
        if (get<QRadioButton>("text2Button")->isChecked()) {
            f2custom = false;
            WaterVars::W2Custom = false;
        }
        if (get<QRadioButton>("Image1button")->isChecked()) {
            f3custom = false;
            WaterVars::WICustom = false;
        }
        if (get<QRadioButton>("AllButton")->isChecked()) {
            f1custom = f2custom = f3custom = false;
            WaterVars::W1Custom = WaterVars::W2Custom = WaterVars::WICustom = false;
        }
        UpdateScreenInterActive();
    });
}

// Choosing an item does nothing at once: the next render, nudge or grid click reads the choice.
void InterActiveWin::Text1button_Action(const Forms::Control&) {}
void InterActiveWin::text2Button_Action(const Forms::Control&) {}
void InterActiveWin::Image1button_GotFocus(const Forms::Control&) {}
void InterActiveWin::Image1button_Action(const Forms::Control&) {}
void InterActiveWin::AllButton_GotFocus(const Forms::Control&) {}
void InterActiveWin::AllButton_Action(const Forms::Control&) {}

void InterActiveWin::ScrollBar1_ValueChanged(const Forms::Control& bar)
{
    CatchAll(kScrollBar1Failed, [&] {
        const int value = bar.as<QScrollBar>()->value();
        if (value == oldY)
            return;
        const int shift = oldY - value;
        Jtop += shift;
        oldY = value;
        get<QWidget>("Canvas1")->scroll(0, shift);
    });
}

void InterActiveWin::ScrollBar2_ValueChanged(const Forms::Control& bar)
{
    CatchAll(kScrollBar2Failed, [&] {
        const int value = bar.as<QScrollBar>()->value();
        if (value == oldX)
            return;
        const int shift = oldX - value;
        Jleft += shift;
        oldX = value;
        get<QWidget>("Canvas1")->scroll(shift, 0);
    });
}

// ---- Text style ---------------------------------------------------------------------------------

void InterActiveWin::PopupMenu1_Open(const Forms::Control& popup)
{
    ChooseRow(popup.as<QComboBox>(), WaterVars::W1Size, WaterVars::W1SizeList);
}

void InterActiveWin::PopupMenu1_Change(const Forms::Control& popup)
{
    SizeChanged(popup.as<QComboBox>(), WaterVars::W1Size);
}

void InterActiveWin::PopupMenu2_Open(const Forms::Control& popup)
{
    ChooseRow(popup.as<QComboBox>(), WaterVars::W2Size, WaterVars::W2SizeList);
}

void InterActiveWin::PopupMenu2_Change(const Forms::Control& popup)
{
    SizeChanged(popup.as<QComboBox>(), WaterVars::W2Size);
}

void InterActiveWin::SizeChanged(const QComboBox* popup, int32_t& size)
{
    if (!WindowNotOpening || popup->currentIndex() < 0)
        return;
    size = ToInt32(Val(popup->currentText()));
    UpdateScreenInterActive();
    UpdateScale();
}

void InterActiveWin::Slider1_Open(const Forms::Control& slider)
{
    slider.as<QSlider>()->setValue(WaterVars::W1Rotation + kLevel);
}

void InterActiveWin::Slider1_ValueChanged(const Forms::Control& slider)
{
    RotationChanged(slider.as<QSlider>(), WaterVars::W1Rotation);
}

void InterActiveWin::Slider2_Open(const Forms::Control& slider)
{
    slider.as<QSlider>()->setValue(WaterVars::W2Rotation + kLevel);
}

void InterActiveWin::Slider2_ValueChanged(const Forms::Control& slider)
{
    RotationChanged(slider.as<QSlider>(), WaterVars::W2Rotation);
}

void InterActiveWin::RotationChanged(const QSlider* slider, int32_t& rotation)
{
    if (!WindowNotOpening)
        return;
    rotation = slider->value() - kLevel;
    UpdateScreenInterActive();
    UpdateScale();
}

void InterActiveWin::StyleChanged(const Forms::Control& button, bool& flag, const QString& failText)
{
    CatchAll(failText, [&] {
        if (!WindowNotOpening)
            return;
        flag = button.as<QAbstractButton>()->isChecked();
        UpdateScreenInterActive();
    });
}

void InterActiveWin::BoldBox1_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W1Bold);
}
void InterActiveWin::BoldBox1_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W1Bold, kBoldFailed);
}
void InterActiveWin::ItalicBox1_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W1Italic);
}
void InterActiveWin::ItalicBox1_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W1Italic, kItalicFailed);
}
void InterActiveWin::UnderlineBox1_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W1Underline);
}
void InterActiveWin::UnderlineBox1_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W1Underline, kBoldFailed);
}
void InterActiveWin::Boldbox2_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W2Bold);
}
void InterActiveWin::Boldbox2_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W2Bold, kBoldFailed);
}
void InterActiveWin::ItalicBox2_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W2Italic);
}
void InterActiveWin::ItalicBox2_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W2Italic, kItalicFailed);
}
void InterActiveWin::UnderlineBox2_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W2Underline);
}
void InterActiveWin::UnderlineBox2_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W2Underline, kBoldFailed);
}

// ---- Nudges and keys ----------------------------------------------------------------------------

void InterActiveWin::MoveUp()
{
    Nudge(0, -1);
}

void InterActiveWin::MoveDown()
{
    Nudge(0, 1);
}

void InterActiveWin::MoveRight()
{
    Nudge(1, 0);
}

void InterActiveWin::MoveLeft()
{
    Nudge(-1, 0);
}

void InterActiveWin::Nudge(int towardsX, int towardsY)
{
    // The selection leaves its grid place for its own point; nothing is cleared here.
    if (get<QRadioButton>("Text1button")->isChecked())
        f1custom = true;
    else if (get<QRadioButton>("text2Button")->isChecked())
        f2custom = true;
    else if (get<QRadioButton>("Image1button")->isChecked())
        f3custom = true;
    else
        f1custom = f2custom = f3custom = true;
    const int step = m_shift ? kLongStep : kShortStep;
    TempX += towardsX * step;
    TempY += towardsY * step;
    UpdateScreenInterActive();
}

void InterActiveWin::ArrowClicked(void (InterActiveWin::*move)())
{
    CatchAll(kArrowFailed, [&] {
        m_shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        (this->*move)();
    });
}

void InterActiveWin::UpButton_Action(const Forms::Control&)
{
    ArrowClicked(&InterActiveWin::MoveUp);
}
void InterActiveWin::RightButton_Action(const Forms::Control&)
{
    ArrowClicked(&InterActiveWin::MoveRight);
}
void InterActiveWin::LeftButton_Action(const Forms::Control&)
{
    ArrowClicked(&InterActiveWin::MoveLeft);
}
void InterActiveWin::DownButton_Action(const Forms::Control&)
{
    ArrowClicked(&InterActiveWin::MoveDown);
}

bool InterActiveWin::Event_KeyDown(const QString& key)
{
    try {
        const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
        if (code == kRightCode || m_arrowsDown.contains(Qt::Key_Right))
            MoveRight();
        else if (code == kLeftCode || m_arrowsDown.contains(Qt::Key_Left))
            MoveLeft();
        else if (code == kUpCode || m_arrowsDown.contains(Qt::Key_Up))
            MoveUp();
        else if (code == kDownCode || m_arrowsDown.contains(Qt::Key_Down))
            MoveDown();
        else if (const int place = key.size() == 1 ? kGridKeys.indexOf(key.toLower()) : -1; place >= 0) {
            // Unlike a click, the key leaves the custom flags: a nudged item stays where it is.
            for (int member = 0; member < kGridSize; ++member)
                get<QAbstractButton>("BevelButton1", member)->setChecked(false);
            get<QAbstractButton>("BevelButton1", place)->setChecked(true);
            UpdateScreenInterActive();
        }
        return true;
    } catch (...) {
        MsgBox(kKeyDownFailed);
        return false;
    }
}

bool InterActiveWin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && KeyFilter(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return Forms::Window::eventFilter(watched, event);
}

bool InterActiveWin::KeyFilter(QKeyEvent* event)
{
    static const QList<int> kArrows = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    const bool arrow = kArrows.contains(event->key());
    if (event->type() == QEvent::KeyRelease) {
        if (arrow && !event->isAutoRepeat())
            m_arrowsDown.remove(event->key());
        return false;
    }
    // Menu shortcuts keep working; Return and Enter press WaterMark.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        get<QPushButton>("MarkButton")->click();
        return true;
    }
    if (arrow && !event->isAutoRepeat())
        m_arrowsDown.insert(event->key());
    m_shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const QString key = Forms::KeyText(event);
    if (key.isEmpty() && !arrow)
        return false; // a modifier alone
    return Event_KeyDown(key);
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

// ---- Transparency, drawing mode and border strips -----------------------------------------------

void InterActiveWin::GuardedChange(const std::function<void()>& write)
{
    if (!WindowNotOpening)
        return;
    write();
    UpdateScreenInterActive();
    UpdateScale();
}

void InterActiveWin::BrightSlider1_Open(const Forms::Control& c)
{
    c.as<QSlider>()->setValue(WaterVars::W1Transparency);
}
void InterActiveWin::BrightSlider1_ValueChanged(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::W1Transparency = c.as<QSlider>()->value(); });
}
void InterActiveWin::BrightSlider2_Open(const Forms::Control& c)
{
    c.as<QSlider>()->setValue(WaterVars::W2Transparency);
}
void InterActiveWin::BrightSlider2_ValueChanged(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::W2Transparency = c.as<QSlider>()->value(); });
}

void InterActiveWin::RadioBightness_Open(const Forms::Control& c)
{
    c.as<QRadioButton>()->setChecked(!WaterVars::W1Type);
}
void InterActiveWin::RadioTrans_Open(const Forms::Control& c)
{
    c.as<QRadioButton>()->setChecked(WaterVars::W1Type);
}

void InterActiveWin::RadioBightness_Action(const Forms::Control& c)
{
    if (!c.as<QRadioButton>()->isChecked())
        return;
    get<QGroupBox>("GroupBrightnessBox")->setTitle(kBrightnessCaption);
    GuardedChange([] { WaterVars::W1Type = false; });
}

void InterActiveWin::RadioTrans_Action(const Forms::Control& c)
{
    if (!c.as<QRadioButton>()->isChecked())
        return;
    get<QGroupBox>("GroupBrightnessBox")->setTitle(kTransparencyCaption);
    GuardedChange([] { WaterVars::W1Type = true; });
}

void InterActiveWin::CheckBoxTop_Open(const Forms::Control& c)
{
    c.as<QCheckBox>()->setChecked(WaterVars::BorderTop);
}
void InterActiveWin::CheckBoxTop_Action(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::BorderTop = c.as<QCheckBox>()->isChecked(); });
}
void InterActiveWin::CheckBoxBottom_Open(const Forms::Control& c)
{
    c.as<QCheckBox>()->setChecked(WaterVars::BorderBottom);
}
void InterActiveWin::CheckBoxBottom_Action(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::BorderBottom = c.as<QCheckBox>()->isChecked(); });
}
void InterActiveWin::CheckBoxRight_Open(const Forms::Control& c)
{
    c.as<QCheckBox>()->setChecked(WaterVars::BorderRight);
}
void InterActiveWin::CheckBoxRight_Action(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::BorderRight = c.as<QCheckBox>()->isChecked(); });
}
void InterActiveWin::CheckBoxLeft_Open(const Forms::Control& c)
{
    c.as<QCheckBox>()->setChecked(WaterVars::BorderLeft);
}
void InterActiveWin::CheckBoxLeft_Action(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::BorderLeft = c.as<QCheckBox>()->isChecked(); });
}

// Cancel, WaterMark, Configure and metadata: InterActiveWinMark.cpp; the saved-setup bar:
// InterActiveWinSetups.cpp.
