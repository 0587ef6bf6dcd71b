// The wizard's preview: the controls written into the settings for the moment of one render, the
// rendered picture shown on all four pages, and the warning line under the pages.
#include "wizard/BasicModeWindow.h"

#include "engine/Renderer.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/forms/FormWidgets.h"
#include "settings/GetFolderItemModule.h"
#include "settings/Prefs.h"
#include "wizard/BasicModeControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <type_traits>
#include <utility>

using namespace BasicModeControls;

namespace {

const QString kUpdateFailed = QStringLiteral("Error in watermark updatecanvas");
const QString kWarningFailed = QStringLiteral("error in BasicModeWindow.updatecanvas");
const QString kText1Transparent = QStringLiteral("Text 1 is fully transparent, decrease transparency");
const QString kText2Transparent = QStringLiteral("Text 2 is fully transparent, decrease transparency");
const QString kNoWarning = QStringLiteral(" ");

// The colour of the preview where nothing is drawn.
constexpr Color kPreviewBackground = 0x996633;
// A level above this draws nothing of a text line in transparency mode.
constexpr double kFullyTransparent = 250;
constexpr int kPreviewCanvases = 4;

// The 55 settings a preview saves before it writes the controls into them, in the order they are
// put back. The overlay's anchor point is not among them: it keeps the preview's.
// clang-format off
#define INKVANE_PREVIEW_VALUES(X)                                                                    \
    X(W1Text) X(W1Size) X(W1Font) X(W1FontName) X(W1Bold) X(W1Underline) X(W1Italic) X(W1Color)       \
    X(W1Position) X(W1Rotation) X(W1Transparency) X(W1PicX) X(W1PicY) X(W1Custom) X(W1Type) X(W1Scale) \
    X(W1ScalePop) X(w1Shadow) X(W1Bevel) X(W1Emboss) X(w1BevelColor)                                 \
    X(W2Text) X(W2Size) X(W2Font) X(W2FontName) X(W2Bold) X(W2Underline) X(W2Italic) X(W2Color)       \
    X(W2Position) X(W2Rotation) X(W2Transparency) X(W2PicX) X(W2PicY) X(W2Custom) X(W2Scale)          \
    X(W2ScalePop) X(w2Shadow) X(w2bevel) X(w2emboss) X(w2bevelcolor)                                  \
    X(PicX) X(PicY) X(PicX2) X(PicY2)                                                                 \
    X(WICustom) X(WIPicX) X(WIPicY) X(WiPath) X(WIpicture) X(WITransparency) X(WIposition) X(WiScale) \
    X(WiScalePop) X(wiInvert)
// clang-format on

// Copies the settings when made and puts them back when it goes, however the preview ends,
// failures included: no value of the controls stays in the settings. The overlay picture comes
// back as the same object.
class PreviewValues {
  public:
    PreviewValues() = default;
    ~PreviewValues()
    {
#define INKVANE_PUT_BACK(name) WaterVars::name = std::move(m_##name);
        INKVANE_PREVIEW_VALUES(INKVANE_PUT_BACK)
#undef INKVANE_PUT_BACK
    }
    PreviewValues(const PreviewValues&) = delete;
    PreviewValues& operator=(const PreviewValues&) = delete;

  private:
#define INKVANE_KEEP(name) std::remove_cvref_t<decltype(WaterVars::name)> m_##name = WaterVars::name;
    INKVANE_PREVIEW_VALUES(INKVANE_KEEP)
#undef INKVANE_KEEP
};

#undef INKVANE_PREVIEW_VALUES

} // namespace

void BasicModeWindow::updatecanvas()
{
    using namespace WaterVars;
    CatchAll(kUpdateFailed, [this] {
        {
            const PreviewValues saved;

            // Text 1. A size or font list without a chosen row keeps the setup's values.
            auto* fonts1 = get<QComboBox>("FontsPop");
            W1Text = Forms::Text(get<QLineEdit>("WaterField"));
            W1Size = SizeOr(get<QComboBox>("SizePop"), W1Size);
            if (fonts1->currentIndex() >= 0) {
                W1Font = fonts1->currentIndex();
                W1FontName = fonts1->currentText();
            }
            W1Bold = get<Forms::BevelButton>("BoldBox")->isChecked();
            W1Underline = get<Forms::BevelButton>("UnderlineBox")->isChecked();
            W1Italic = get<Forms::BevelButton>("ItalicBox")->isChecked();
            W1Color = get<Forms::Rectangle>("Rectangle1")->FillColor();
            W1Position = RowOr(get<QComboBox>("PopupMenu1"), W1Position);
            W1Transparency = Level(get<QLineEdit>("TransField"));
            W1ScalePop = RowOr(get<QComboBox>("ScalePop1"), W1ScalePop);
            W1Scale = W1ScalePop > 0;
            W1Type = get<QRadioButton>("RadioButton3")->isChecked();

            // Text 2.
            auto* fonts2 = get<QComboBox>("FontsPop2");
            W2Text = Forms::Text(get<QLineEdit>("WaterField2"));
            W2Size = SizeOr(get<QComboBox>("SizePop2"), W2Size);
            if (fonts2->currentIndex() >= 0) {
                W2Font = fonts2->currentIndex();
                W2FontName = fonts2->currentText();
            }
            W2Bold = get<Forms::BevelButton>("BoldBox2")->isChecked();
            W2Underline = get<Forms::BevelButton>("UnderlineBox2")->isChecked();
            W2Italic = get<Forms::BevelButton>("ItalicBox2")->isChecked();
            W2Color = get<Forms::Rectangle>("Rectangle2")->FillColor();
            W2Position = RowOr(get<QComboBox>("PopupMenu2"), W2Position);
            W2Transparency = Level(get<QLineEdit>("TransField2"));
            W2ScalePop = RowOr(get<QComboBox>("ScalePop11"), W2ScalePop);
            W2Scale = W2ScalePop > 0;

            // The overlay: the picture chosen in this window, at the picture row's level.
            WiPath = Forms::Text(get<QLineEdit>("WIPathText"));
            WIpicture = iWipicture;
            WiScale = get<QCheckBox>("ImgScale")->isChecked();
            WiScalePop = RowOr(get<QComboBox>("ImgScalePop"), WiScalePop);
            WITransparency = get<QSlider>("ImgTranSlider")->value();
            WIposition = RowOr(get<QComboBox>("ImgPosPop"), WIposition);

            // Tokens are filled from the options' sample picture when it is there; without it the
            // lines show as typed.
            const FolderItemPtr sample = GetFolderItemModule::GetFolderItemFromAbsolutePath(Prefs::defaultImagePath);
            if (sample && sample->Exists()) {
                W1Text = Prefs::CreateNewDesc(sample, W1Text);
                W2Text = Prefs::CreateNewDesc(sample, W2Text);
            }

            auto* first = get<Forms::Canvas>("PreviewCanvas", 0);
            const PicturePtr plain = Picture::Make(first->width(), first->height());
            Graphics& g = plain->Graphics();
            g.ForeColor = kPreviewBackground;
            g.FillRect(0, 0, plain->Width(), plain->Height());

            // One render, shown on every page.
            first->SetBackdrop(WaterMarkImg(plain, nullptr));
            for (int index = 1; index < kPreviewCanvases; ++index)
                get<Forms::Canvas>("PreviewCanvas", index)->SetBackdrop(first->Backdrop());
        }
        updatecanvasExtra();
    });
}

void BasicModeWindow::updatecanvasExtra()
{
    if (WindowOpening)
        return;
    CatchAll(kWarningFailed, [this] {
        auto* line = get<QLabel>("msgField");
        Forms::SetText(line, kNoWarning);
        const bool transparency = get<QRadioButton>("RadioButton3")->isChecked();
        auto shows = [this](const char* field) { return !Forms::Text(get<QLineEdit>(field)).trimmed().isEmpty(); };
        if (transparency && Val(Forms::Text(get<QLineEdit>("TransField"))) > kFullyTransparent && shows("WaterField"))
            Forms::SetText(line, kText1Transparent);
        if (transparency && Val(Forms::Text(get<QLineEdit>("TransField2"))) > kFullyTransparent && shows("WaterField2"))
            Forms::SetText(line, kText2Transparent);
    });
}
