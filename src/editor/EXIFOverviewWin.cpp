/*
 * Shows a dictionary as a two-column list of names and values in a modal window, and lets the two
 * watermark text lines be edited through EditTextWin. ShowMetadata fills the shared window's rows
 * first, then makes them editable and shows the window. m_editable makes rows added after that
 * point editable as well.
 */
#include "editor/EXIFOverviewWin.h"

#include "editor/EditTextWin.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

const QString kEditFailed = QStringLiteral("error in EXIFOverviewWin");
// The first column takes this share of the list's width, the second the rest.
constexpr int kNameColumnPercent = 35;
// Thin dotted lines across and down.
const QString kGridLines = QStringLiteral(
    "QTreeView::item { border-right: 1px dotted palette(mid); border-bottom: 1px dotted palette(mid); }");

} // namespace

void EXIFOverviewWin::ShowMetadata(const Dictionary& metadata, QWidget* caller)
{
    auto& window = Forms::ModalInstance<EXIFOverviewWin>(caller);
    for (const QString& name : metadata.Keys())
        window.AddRow(name, metadata.Text(name));
    window.SetCellsEditable();
    window.ShowModal();
}

std::vector<Forms::Binding> EXIFOverviewWin::Handlers()
{
    return {FORMS_HANDLER(PushButton1_Action), FORMS_HANDLER(PushButton2_Action), FORMS_HANDLER(PushButton3_Action)};
}

// The list's look that the form table does not hold.
void EXIFOverviewWin::Event_Open()
{
    auto* list = get<QTreeWidget>("ListBox1");
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setStyleSheet(kGridLines);
    list->header()->setSectionsClickable(false);
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    list->header()->setStretchLastSection(true);
    // The first column gets 35 percent of the viewport, e.g. 140 of 400 pixels; the last one
    // stretches over the rest, and both can still be dragged.
    list->header()->resizeSection(0, list->viewport()->width() * kNameColumnPercent / 100);
}

void EXIFOverviewWin::AddRow(const QString& name, const QString& value)
{
    auto* list = get<QTreeWidget>("ListBox1");
    auto* row = new QTreeWidgetItem(QStringList{name, value});
    if (m_editable)
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    list->addTopLevelItem(row);
}

void EXIFOverviewWin::SetCellsEditable()
{
    m_editable = true;
    auto* list = get<QTreeWidget>("ListBox1");
    // An edit starts on a double click, on the platform's edit key, or on a click on a cell that
    // is already selected.
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
}

void EXIFOverviewWin::PushButton1_Action(const Forms::Control&)
{
    close();
}

void EXIFOverviewWin::PushButton2_Action(const Forms::Control&)
{
    // EditLine hands back the text passed in when the editor is left without storing, so
    // cancelling keeps the line as it was.
    CatchAll(kEditFailed, [this] { WaterVars::W1Text = EditTextWin::EditLine(WaterVars::W1Text, this); });
}

void EXIFOverviewWin::PushButton3_Action(const Forms::Control&)
{
    CatchAll(kEditFailed, [this] { WaterVars::W2Text = EditTextWin::EditLine(WaterVars::W2Text, this); });
}
