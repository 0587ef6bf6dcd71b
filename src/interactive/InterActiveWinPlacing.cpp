// Placing the watermark's items: the position grid and its keys, the choice of item, and the nudges
// by the arrow buttons and the arrow keys.
#include "interactive/InterActiveWin.h"
#include "interactive/InterActiveWinParts.h"

#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using InterActiveParts::kGridSize;

namespace {

const QString kGridFailed = QStringLiteral("Error in BevelButton1 in interactiveWin");
const QString kArrowFailed = QStringLiteral("Error in UpButton in InterActiveWin");
const QString kKeyDownFailed = QStringLiteral("error in Keydown");

// The keys of the grid places 0-8, laid out like the grid on the keyboard: Q W E / A S D / Z X C,
// column by column as the places are numbered.
const QString kGridKeys = QStringLiteral("qazwsxedc");
const QString kGridLetters = QStringLiteral("QAZWSXEDC");
// A nudge moves 3 preview pixels, 13 with Shift.
constexpr int kShortStep = 3;
constexpr int kLongStep = 13;
// The characters of the arrow keys.
constexpr ushort kLeftCode = 28;
constexpr ushort kRightCode = 29;
constexpr ushort kUpCode = 30;
constexpr ushort kDownCode = 31;

} // namespace

// ---- Grid and item choice -----------------------------------------------------------------------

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
