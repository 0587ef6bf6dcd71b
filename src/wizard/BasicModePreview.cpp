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

            // The size lists' rows are left alone: the preview does not keep them, so they would
            // stay. Only the preview sets the scale flags and the overlay's level from the controls.
            ControlsToSettings(false);
            W1Scale = W1ScalePop > 0;
            W2Scale = W2ScalePop > 0;
            WITransparency = get<QSlider>("ImgTranSlider")->value();
            // The overlay: the picture chosen in this window.
            WiPath = Forms::Text(get<QLineEdit>("WIPathText"));
            WIpicture = iWipicture;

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
