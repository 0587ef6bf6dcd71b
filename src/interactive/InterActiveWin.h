#pragma once
// The interactive window "Interactive Mode": one photo shown as a preview scaled to the window,
// with the current watermark drawn on it at the window's own placements, before that photo is
// marked. Every starter of an interactive run (a drop, the source chooser, the import window, the
// folder flow) reaches it through the flow hooks that start-up installs.
//
// Points are kept in preview pixels; CurrentScale (preview size / full size) converts them. The
// settings hold full-image pixels: loading multiplies the stored points by the scale.
#include "platform/files/FolderItem.h"
#include "platform/forms/Forms.h"
#include "platform/imaging/Picture.h"

#include <QSet>
#include <QString>
#include <functional>

class QComboBox;
class QKeyEvent;
class QSlider;

const Forms::FormDef& InterActiveWinForm();

// The starters of an interactive run, as start-up installs them in the flow hooks.
// A single file (a drop, the source chooser): loaded into the shared window, which stays open on
// its own; returns at once.
void InteractiveOpen(const FolderItemPtr& source);
// A file of a folder run or of an import: shown, loaded, and waited for (application-modal) until
// the window closes, marked or skipped.
void InteractiveMarkModal(const FolderItemPtr& source, const FolderItemPtr& output);

class InterActiveWin : public Forms::Window {
  public:
    InterActiveWin() : Forms::Window(InterActiveWinForm()) {}

    // Loads `source` into the window; `destination` is the file marking will write, or nothing
    // (marking asks for one then). Never closes the window; failures are shown and leave it open.
    void fLoadImage(const FolderItemPtr& source, const FolderItemPtr& destination);

    // Renders the current watermark with the window's placements onto `base` and gives the result;
    // the settings come back as they were, but for the two size-list indexes.
    PicturePtr UpdateInterActive(int32_t dx, int32_t dy, const PicturePtr& base);
    // Redraws the preview with the pending move, then clears the move.
    void UpdateScreenInterActive();
    // Fits the canvas to the preview at the current scale, shows or hides the scroll bars, shows
    // the scale.
    void UpdateScale();
    // Puts the scroll bars along the canvas and gives them their ranges.
    void UpdateScrollbars();
    // Returns the view to the unscrolled state.
    void ResetScrolls();
    // Nudges the selected items 3 preview pixels (13 with Shift) and puts them at their own points.
    void MoveUp();
    void MoveDown();
    void MoveRight();
    void MoveLeft();

    // The style controls into the settings (WaterMark and Configure call it before they write
    // the points).
    void LoadCurrentToSaved();
    // The style controls, the points and the custom flags from the settings; the grid places stay.
    void ResetControls();

    // The state shared by the window's handlers. Public for the token editor (FilePath) and for
    // the tests that check what a load or a refresh left behind.
    PicturePtr InterActivePic;      // the upright source scaled to the preview, without watermark
    int32_t fPic1X = 0, fPic1Y = 0; // points of line 1, line 2 and the image watermark, preview pixels
    int32_t fPic2X = 0, fPic2Y = 0;
    int32_t fPic3X = 0, fPic3Y = 0;
    int32_t f1POS = 0, f2POS = 0, f3POS = 0; // grid places 0-8 (9: none pressed)
    int32_t TempX = 0, TempY = 0;            // pending move, preview pixels
    PicturePtr FullPic;                      // the upright source at full size
    double CurrentScale = 0;                 // preview size / full size
    int32_t Jleft = 0, Jtop = 0;             // where the canvas draws the preview's top-left corner
    int32_t oldX = 0, oldY = 0;              // last values of the horizontal and vertical bar
    PicturePtr InterActivePic2;              // the rendered preview the canvas paints
    FolderItemPtr fExportFile;
    FolderItemPtr FilePath;
    bool WindowNotOpening = false; // true once an image was loaded; the change handlers wait for it
    bool f1custom = false, f2custom = false, f3custom = false;
    FolderItemPtr PathToWatermark;

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;
    void Event_Close() override;
    void Event_Resized() override;
    bool Event_KeyDown(const QString& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void LoadInteractiveSavedPopup();
    void LoadSavedToCurrent();

  private:
    // Position grid, item choice and scroll bars.
    void BevelButton1_MouseEnter(const Forms::Control&);
    void BevelButton1_MouseExit(const Forms::Control&);
    void BevelButton1_Action(const Forms::Control&);
    void Text1button_Action(const Forms::Control&);
    void text2Button_Action(const Forms::Control&);
    void Image1button_GotFocus(const Forms::Control&);
    void Image1button_Action(const Forms::Control&);
    void AllButton_GotFocus(const Forms::Control&);
    void AllButton_Action(const Forms::Control&);
    void ScrollBar1_ValueChanged(const Forms::Control&);
    void ScrollBar2_ValueChanged(const Forms::Control&);
    // Text style.
    void PopupMenu1_Open(const Forms::Control&);
    void PopupMenu1_Change(const Forms::Control&);
    void PopupMenu2_Open(const Forms::Control&);
    void PopupMenu2_Change(const Forms::Control&);
    void Slider1_Open(const Forms::Control&);
    void Slider1_ValueChanged(const Forms::Control&);
    void Slider2_Open(const Forms::Control&);
    void Slider2_ValueChanged(const Forms::Control&);
    void BoldBox1_Open(const Forms::Control&);
    void BoldBox1_Action(const Forms::Control&);
    void ItalicBox1_Open(const Forms::Control&);
    void ItalicBox1_Action(const Forms::Control&);
    void UnderlineBox1_Open(const Forms::Control&);
    void UnderlineBox1_Action(const Forms::Control&);
    void Boldbox2_Open(const Forms::Control&);
    void Boldbox2_Action(const Forms::Control&);
    void ItalicBox2_Open(const Forms::Control&);
    void ItalicBox2_Action(const Forms::Control&);
    void UnderlineBox2_Open(const Forms::Control&);
    void UnderlineBox2_Action(const Forms::Control&);
    // Canvas, Cancel and WaterMark.
    void Canvas1_Paint(const Forms::Control&, Graphics& g, const QRect& area);
    bool Canvas1_MouseDown(const Forms::Control&, int x, int y);
    void PushButton5_Action(const Forms::Control&);
    void MarkButton_Action(const Forms::Control&);
    // Everything else.
    void ScaleDownButton_Action(const Forms::Control&);
    void ScaleUpButton_Action(const Forms::Control&);
    void ConfigButton_Action(const Forms::Control&);
    void ROTBevel_Action(const Forms::Control&);
    void UpButton_Action(const Forms::Control&);
    void RightButton_Action(const Forms::Control&);
    void LeftButton_Action(const Forms::Control&);
    void DownButton_Action(const Forms::Control&);
    void EXIFBevel_Action(const Forms::Control&);
    void BrightSlider1_Open(const Forms::Control&);
    void BrightSlider1_ValueChanged(const Forms::Control&);
    void BrightSlider2_Open(const Forms::Control&);
    void BrightSlider2_ValueChanged(const Forms::Control&);
    void RadioBightness_Open(const Forms::Control&);
    void RadioBightness_Action(const Forms::Control&);
    void RadioTrans_Open(const Forms::Control&);
    void RadioTrans_Action(const Forms::Control&);
    void CheckBoxTop_Open(const Forms::Control&);
    void CheckBoxTop_Action(const Forms::Control&);
    void CheckBoxBottom_Open(const Forms::Control&);
    void CheckBoxBottom_Action(const Forms::Control&);
    void CheckBoxRight_Open(const Forms::Control&);
    void CheckBoxRight_Action(const Forms::Control&);
    void CheckBoxLeft_Open(const Forms::Control&);
    void CheckBoxLeft_Action(const Forms::Control&);
    void SavedSetupsButton_Action(const Forms::Control&);
    void PopupMenu3SS_Change(const Forms::Control&);
    void BevelSave_Open(const Forms::Control&);
    void BevelSave_Action(const Forms::Control&);
    void BevelLoad_Open(const Forms::Control&);
    void BevelLoad_Action(const Forms::Control&);
    void BevelNew_Open(const Forms::Control&);
    void BevelNew_Action(const Forms::Control&);

    void SizeChanged(const QComboBox* popup, int32_t& size);
    void RotationChanged(const QSlider* slider, int32_t& rotation);
    void StyleChanged(const Forms::Control& button, bool& flag, const QString& failText);
    void GuardedChange(const std::function<void()>& write);
    void Nudge(int towardsX, int towardsY);
    void ArrowClicked(void (InterActiveWin::*move)());
    bool KeyFilter(QKeyEvent* event);

    // The quarter-turn member shown down; the turn buttons show down only as code sets them.
    void ShowTurnDown(int member);
    int m_turnDown = 0;
    bool m_shift = false;   // Shift held at the key or click that nudges
    QSet<int> m_arrowsDown; // arrow keys pressed and not yet released
};
