/*
 * Builds the main window's toolbar from the kItems table, in table order. Each button becomes an
 * action with a caption, a tooltip and an icon converted for display. The space item becomes a
 * fixed-width empty widget. Every item, the space included, takes its table name as its object
 * name and is kept in m_items, which Item searches by name.
 */
#include "app/Toolbar1.h"

#include "platform/forms/BundlePictures.h"
#include "platform/forms/FormWidgets.h"

#include <QAction>
#include <QWidget>
#include <functional>

namespace {

enum class Style { Button = 0, Space = 6 };

// `icon` is called only for button items, so the space item's null function is never used.
struct ItemDef {
    const char* name;
    Style style;
    const char* caption;
    const char* helpTag;
    PicturePtr (*icon)();
};

// In the order the toolbar shows them.
const ItemDef kItems[] = {
    {"ToolItemNew", Style::Button, "New", "Create a new watermark", &BarPage1},
    {"ToolItemSave", Style::Button, "Save", "Save your watermark", &BarSave1},
    {"ToolItemLoad", Style::Button, "Load", "Load a watermark", &BarFolder1},
    {"ToolItemImport", Style::Button, "iPhoto Import", "Import from iPhoto", &iPhoto_import},
    {"ToolItemPref", Style::Button, "Preferences", "Open preferences", &BarAdvanced1},
    {"ToolItemConfig", Style::Button, "Configure", "Configure your watermark", &BarPictures1},
    {"ToolItem6", Style::Space, "Untitled", "", nullptr},
    {"ToolItemHelp", Style::Button, "Help", "Open Help", &BarHelp1},
};

// The space item: a gap that keeps Help apart from the other items.
constexpr int kSpaceWidth = 24;

} // namespace

Toolbar1::Toolbar1(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    for (const ItemDef& def : kItems) {
        QAction* item = nullptr;
        if (def.style == Style::Space) {
            auto* gap = new QWidget(this);
            gap->setFixedWidth(kSpaceWidth);
            item = addWidget(gap);
            item->setText(QString::fromLatin1(def.caption));
        } else {
            item = addAction(QString::fromLatin1(def.caption));
            item->setToolTip(QString::fromLatin1(def.helpTag));
            // An icon function that returns no picture leaves that button with text only.
            if (const PicturePtr icon = def.icon())
                item->setIcon(QPixmap::fromImage(Forms::DisplayImage(*icon)));
        }
        item->setObjectName(QString::fromLatin1(def.name));
        m_items << item;
    }
}

QAction* Toolbar1::Item(const QString& name) const
{
    for (QAction* item : m_items) {
        // Letter case is ignored, so "toolitemhelp" finds Help; the first match in table order is
        // returned.
        if (item->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}
