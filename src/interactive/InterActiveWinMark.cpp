// The window's ways out of one photo's turn: Cancel skips it, WaterMark writes the placements into
// the settings and marks the photo; Configure goes to the editor and comes back; "Meta Data" lists
// the photo's metadata.
#include "interactive/InterActiveWin.h"
#include "interactive/InterActiveWinParts.h"

#include "batch/Flows.h"
#include "editor/EXIFOverviewWin.h"
#include "editor/watermark.h"
#include "engine/WaterVars.h"
#include "metadata/IPTCpicture.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QProgressBar>

namespace {

const QString kMarkFailed = QStringLiteral("Error in watermark updatecanvas");
const QString kConfigFailed = QStringLiteral("error in config");
const QString kMetadataFailed = QStringLiteral("error in view button in InterActiveWin");

constexpr int kTurnCount = 4;
constexpr int kHalfWay = 40;
constexpr int kDone = 100;

// A preview point in full-image pixels, as decimal text.
QString FullImageText(int32_t previewPoint, double reciprocal)
{
    return Str(double(previewPoint) * reciprocal);
}

void ShowProgress(QProgressBar* bar, int value)
{
    bar->setValue(value);
    bar->repaint();
}

} // namespace

std::function<EXIFOverviewWin*(QWidget*)> InterActiveLinks::MetadataOverview = [](QWidget* caller) {
    return &Forms::ModalInstance<EXIFOverviewWin>(caller);
};

namespace InterActiveParts {

bool StoreWindowPoints(const InterActiveWin& w, Places places)
{
    if (!w.FullPic)
        return false;
    if (!(w.CurrentScale > 0))
        throw RuntimeError("the preview has no scale to turn its points into full-image pixels");
    const double reciprocal = 1.0 / w.CurrentScale;
    if (places == Places::Write) {
        WaterVars::PicX = w.fPic1X;
        WaterVars::PicY = w.fPic1Y;
        WaterVars::PicX2 = w.fPic2X;
        WaterVars::PicY2 = w.fPic2Y;
        WaterVars::PicX3 = w.fPic3X;
        WaterVars::PicY3 = w.fPic3Y;
        WaterVars::W1Position = w.f1POS;
        WaterVars::W2Position = w.f2POS;
        WaterVars::WIposition = w.f3POS;
    }
    WaterVars::W1Custom = w.f1custom;
    WaterVars::W1PicX = FullImageText(w.fPic1X, reciprocal);
    WaterVars::W1PicY = FullImageText(w.fPic1Y, reciprocal);
    WaterVars::W2Custom = w.f2custom;
    WaterVars::W2PicX = FullImageText(w.fPic2X, reciprocal);
    WaterVars::W2PicY = FullImageText(w.fPic2Y, reciprocal);
    WaterVars::WICustom = w.f3custom;
    WaterVars::WIPicX = FullImageText(w.fPic3X, reciprocal);
    WaterVars::WIPicY = FullImageText(w.fPic3Y, reciprocal);
    return true;
}

} // namespace InterActiveParts

// ---- Canvas, Cancel and WaterMark ---------------------------------------------------------------

// Cancel: the photo is skipped. What the controls wrote into the settings at once stays there.
void InterActiveWin::PushButton5_Action(const Forms::Control&)
{
    close();
}

void InterActiveWin::MarkButton_Action(const Forms::Control&)
{
    // Nothing shown, nothing to mark: the window goes as Cancel lets it go.
    if (!FullPic) {
        close();
        return;
    }
    CatchAll(kMarkFailed, [&] {
        auto* progress = get<QProgressBar>("ProgressBar1");
        progress->setVisible(true);
        ShowProgress(progress, 0);

        LoadCurrentToSaved();
        InterActiveParts::StoreWindowPoints(*this, InterActiveParts::Places::Write);
        ShowProgress(progress, kHalfWay);

        // The quarter turn shown; with "0" marking takes the photo's own orientation.
        int32_t turn = 0;
        for (int member = 0; member < kTurnCount; ++member) {
            if (get<QAbstractButton>("ROTBevel", member)->isChecked())
                turn = member;
        }
        const FolderItemPtr source = FilePath;
        if (!source)
            throw RuntimeError("the window has no photo to mark");
        const QPointer<InterActiveWin> self(this);
        // The turn is this photo's alone: a mark made later (another drop, a folder run, the
        // editor's preview) reads its own photo's orientation again.
        WaterVars::WRotation = turn;
        const auto upright = qScopeGuard([] { WaterVars::WRotation = 0; });
        WaterVars::MarkImg(source, fExportFile, false);
        if (!self)
            return;
        ShowProgress(progress, kDone);
        close();
    });
}

// ---- Configure ----------------------------------------------------------------------------------

void InterActiveWin::ConfigButton_Action(const Forms::Control&)
{
    const QPointer<InterActiveWin> self(this);
    CatchAll(kConfigFailed, [&] {
        LoadCurrentToSaved();
        InterActiveParts::StoreWindowPoints(*this, InterActiveParts::Places::Write);
        Forms::ModalInstance<watermark>().ShowModal();
        if (!self || IsClosed())
            return;
        // Saved or cancelled, the editor left the settings as the window should now show them.
        LoadSavedToCurrent();
        if (!self || IsClosed())
            return;
        UpdateScreenInterActive();
    });
}

// ---- Metadata -----------------------------------------------------------------------------------

void InterActiveWin::EXIFBevel_Action(const Forms::Control&)
{
    const QPointer<InterActiveWin> self(this);
    CatchAll(kMetadataFailed, [&] {
        if (FilePath) {
            IPTCpicture reader;
            reader.ProcessHeader(FilePath);
            if (const DictionaryPtr metadata = reader.imgEXIF) {
                const QPointer<EXIFOverviewWin> overview(InterActiveLinks::MetadataOverview(this));
                if (!overview)
                    throw RuntimeError("no metadata overview");
                // Entry k of the dictionary becomes row k of the empty list.
                const QStringList names = metadata->Keys();
                for (const QString& name : names) {
                    overview->AddRow(name, metadata->Text(name));
                    QCoreApplication::processEvents();
                    // Either window closed meanwhile: the fill ends without touching it again.
                    if (!self || IsClosed())
                        return;
                    if (!overview || overview->IsClosed())
                        return UpdateScreenInterActive();
                }
                // Both columns editable; nothing reads the edits back.
                overview->SetCellsEditable();
                overview->ShowModal();
                if (!self || IsClosed())
                    return;
            }
        }
        UpdateScreenInterActive();
    });
}
