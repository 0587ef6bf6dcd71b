// The preview refresh: the current watermark drawn on the preview at the window's placements with
// every borrowed setting put back, the canvas that shows it, and the scroll bars that move it.
#include "interactive/InterActiveWin.h"
#include "interactive/InterActiveWinParts.h"

#include "engine/Renderer.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Num.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

using InterActiveParts::kGridSize;
using InterActiveParts::Pixels;
using InterActiveParts::TakeSize;

namespace {

// The texts CatchAll shows when the preview render, the refresh or either scroll bar handler
// fails.
const QString kRenderFailed = QStringLiteral("Error in watermark updatecanvas");
const QString kRefreshFailed = QStringLiteral("Error in UpdateInterActive");
const QString kScrollBar1Failed = QStringLiteral("error in scrollBar1");
const QString kScrollBar2Failed = QStringLiteral("error in scrollBar2");

// Every setting a refresh changes for its render, put back however the render ends, so that the
// templates keep their tokens and the image watermark its own size.
class RenderSettings {
  public:
    // Takes a copy of each setting that UpdateInterActive changes, before it changes any of them,
    // so the destructor can put all of them back when `saved` leaves scope, whether the render
    // returns or throws.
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
    // The settings go back to their state before the render, while the window's own fields keep
    // what the render computed; a refresh therefore leaves the shared settings as it found them.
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
    // Const, so the snapshot cannot change between construction and restore.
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
    // The image watermark as it was before the render, so the scaled preview copy is dropped when
    // the settings are restored.
    const PicturePtr m_wiPicture;
    const int32_t m_rotation;
    const QString m_w1Text, m_w2Text;
};

// Clears the pending move when a refresh ends, however it ends.
class ClearMove {
  public:
    // Holds references to the window's pending move, so it must not outlive TempX and TempY.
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

} // namespace

// ---- Rendering the preview ----------------------------------------------------------------------

PicturePtr InterActiveWin::UpdateInterActive(int32_t dx, int32_t dy, const PicturePtr& base)
{
    // While the window is still opening, the preview is the photo as given, with nothing drawn on
    // it.
    if (!WindowNotOpening)
        return base;
    return CatchAll(kRenderFailed, [&]() -> PicturePtr {
        const RenderSettings saved;

        // A value of kGridSize (9) means no grid button is checked; otherwise the first checked
        // button from 0 to 8 wins.
        int pressed = kGridSize;
        for (int member = 0; member < kGridSize; ++member) {
            if (get<QAbstractButton>("BevelButton1", member)->isChecked()) {
                pressed = member;
                break;
            }
        }
        // With no grid place checked, every item becomes custom, selected or not.
        if (pressed == kGridSize) {
            f1custom = true;
            f2custom = true;
            f3custom = true;
        }

        const bool all = get<QRadioButton>("AllButton")->isChecked();
        // Binds each item's window fields to its settings. The flag is held by value, so it is
        // taken after the step above may have set it.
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
        // Only selected items take the pressed place and the move. For example, with Text 1
        // selected, a refresh with dx 3 and dy 0 adds 3 to fPic1X only. Every item then writes its
        // place, point and flag into the settings, so the render draws all three at the window's
        // placements.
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

        // The size popups' choices take effect in this render only, because `saved` restores
        // W1Size and W2Size afterwards.
        TakeSize(get<QComboBox>("PopupMenu1"), WaterVars::W1Size, WaterVars::W1SizeList);
        TakeSize(get<QComboBox>("PopupMenu2"), WaterVars::W2Size, WaterVars::W2SizeList);

        // The image watermark at the preview's scale, drawn from a copy of the one in the settings.
        if (const PicturePtr own = WaterVars::WIpicture) {
            // A copy of the image watermark sized by CurrentScale, so it matches the scaled
            // preview; the original picture is left untouched.
            const PicturePtr scaled = Picture::Make(ScaledSide(own->Width(), CurrentScale, SideRounding::Nearest),
                                                    ScaledSide(own->Height(), CurrentScale, SideRounding::Nearest));
            scaled->Transparent = 1;
            scaled->Graphics().DrawPicture(*own, 0, 0, scaled->Width(), scaled->Height(), 0, 0, own->Width(),
                                           own->Height());
            WaterVars::WIpicture = scaled;
        }

        // The preview is drawn unturned, whatever rotation the settings hold.
        WaterVars::WRotation = 0;
        // The templates are expanded for this photo only while WaterMarkImg runs, then put back at
        // once; on a throw, the destructor of `saved` puts them back instead.
        const QString line1 = WaterVars::W1Text;
        const QString line2 = WaterVars::W2Text;
        WaterVars::W1Text = Prefs::CreateNewDesc(FilePath, line1);
        WaterVars::W2Text = Prefs::CreateNewDesc(FilePath, line2);
        const PicturePtr result = WaterVars::WaterMarkImg(base, nullptr);
        WaterVars::W1Text = line1;
        WaterVars::W2Text = line2;

        // The settings' points after the render are copied into the window fields before `saved`
        // restores the settings. The next nudge starts from these points.
        fPic1X = WaterVars::PicX;
        fPic1Y = WaterVars::PicY;
        fPic2X = WaterVars::PicX2;
        fPic2Y = WaterVars::PicY2;
        fPic3X = WaterVars::PicX3;
        fPic3Y = WaterVars::PicY3;

        // Each custom item is listed with its point as the settings hold it, for example "Text 1
        // Custom (12,40) ".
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

// Each refresh draws on the unmarked InterActivePic, so marks never pile up; the result goes to
// InterActivePic2, which Canvas1_Paint draws.
void InterActiveWin::UpdateScreenInterActive()
{
    // The pending nudge is zeroed however the refresh ends, including the early return below, so a
    // nudge moves the item only once.
    const ClearMove clear(TempX, TempY);
    CatchAll(kRefreshFailed, [&] {
        if (!InterActivePic)
            return;
        InterActivePic2 = UpdateInterActive(TempX, TempY, InterActivePic);
        get<QWidget>("Canvas1")->repaint();
    });
}

// ---- Canvas -------------------------------------------------------------------------------------

void InterActiveWin::Canvas1_Paint(const Forms::Control&, Graphics& g, const QRect&)
{
    // Drawn at the offset the scroll bars keep in Jleft and Jtop.
    if (InterActivePic2)
        g.DrawPicture(*InterActivePic2, Jleft, Jtop);
}

// A press changes nothing: the scroll bars keep their last values, so the next scroll moves the
// preview by the bar's own step.
bool InterActiveWin::Canvas1_MouseDown(const Forms::Control&, int, int)
{
    return true;
}

// ---- Scroll bars --------------------------------------------------------------------------------

void InterActiveWin::ScrollBar1_ValueChanged(const Forms::Control& bar)
{
    // Moves the preview against the bar. For example, a bar moved from 10 to 25 gives a shift of
    // -15: Jtop drops by 15 and the canvas content scrolls up 15 pixels. The same value as before
    // changes nothing.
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

// The horizontal counterpart, using oldX and Jleft. For example, a bar moved from 0 to 8 shifts
// the picture 8 pixels left.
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
