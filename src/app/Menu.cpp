/*
 * Holds the program's one set of menus, built on first use from MenuTable. Every window's menu bar
 * shows those same QMenu objects. Choosing an item calls Choose with the item's name, which quits
 * for a Quit item and otherwise runs the handler registered under that name by AddMenuHandler.
 * Items are enabled or disabled again when the menus are built, when a handler is registered,
 * before a menu opens, and when a Control-key shortcut is about to be matched. An event filter on
 * the whole application gives every shown Forms::Window the command-key actions, and it holds
 * those keys back while a modal window is open.
 */
#include "app/Menu.h"

#include "platform/forms/Forms.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace
{

// Set by the first Instance call and cleared by the post routine that deletes the menu.
Menu* g_instance = nullptr;

QAction::MenuRole RoleOf(MenuItemKind kind)
{
    switch (kind) {
    case MenuItemKind::Quit:
        return QAction::QuitRole;
    case MenuItemKind::Preferences:
        return QAction::PreferencesRole;
    case MenuItemKind::About:
        return QAction::AboutRole;
    default:
        // Qt would otherwise move items to the application menu by guessing from their captions.
        return QAction::NoRole;
    }
}

// Runs a command as the event loop would: what escapes it goes to the unhandled-error path.
bool Guarded(const std::function<bool()>& body)
{
    try {
        return body();
    } catch (...) {
        Forms::ReportUnhandled(std::current_exception());
    }
    return false;
}

} // namespace

Menu& Menu::Instance()
{
    if (!g_instance) {
        g_instance = new Menu();
        // Build runs after the constructor, so the application event filter is already in place
        // when the actions are made.
        g_instance->Build();
        // Released while the application object still runs: the menus are widgets.
        qAddPostRoutine([] {
            delete g_instance;
            g_instance = nullptr;
        });
    }
    return *g_instance;
}

Menu::Menu()
{
    // A filter on the application object sees events for every object in the program.
    qApp->installEventFilter(this);
}

Menu::~Menu()
{
    // The menus were made without a parent, so they are deleted here. Their actions are parented
    // to the menus and go with them.
    for (QMenu* menu : m_menus)
        delete menu;
}

void Menu::Build()
{
    // m_items keeps the address of each item definition, so the table MenuTable returns must
    // outlive the menu.
    for (const MenuDef& menuDef : MenuTable()) {
        auto* menu = new QMenu(menuDef.text);
        menu->setObjectName(menuDef.name);
        menu->menuAction()->setObjectName(menuDef.name);
        m_menus.push_back(menu);
        // Enabled states are recomputed every time any menu is about to open.
        QObject::connect(menu, &QMenu::aboutToShow, this, [this] { UpdateItems(); });
        for (const MenuItemDef& def : menuDef.items) {
            auto* action = new QAction(menu);
            action->setObjectName(def.name);
            // A caption of "-" makes a separator, which gets no text and no role and is skipped by
            // ApplyAutoEnable.
            if (def.text == QLatin1String("-")) {
                action->setSeparator(true);
            } else {
                action->setText(def.text);
                action->setMenuRole(RoleOf(def.kind));
            }
            if (!def.shortcut.isEmpty()) {
                // PortableText parses key names such as "Ctrl+S" in their English form.
                action->setShortcut(QKeySequence(def.shortcut, QKeySequence::PortableText));
                // A shown-only key belongs to the menu itself, never to a window or a text field.
                action->setShortcutContext(def.shortcutShownOnly ? Qt::WidgetShortcut : Qt::ApplicationShortcut);
                // Only these actions are added to windows by AttachTo.
                if (!def.shortcutShownOnly)
                    m_commandKeys.push_back(action);
            }
            const QString name = def.name;
            // The name is copied into the lambda, so it does not depend on the definition's
            // storage.
            QObject::connect(action, &QAction::triggered, this, [this, name] { Choose(name); });
            menu->addAction(action);
            m_items.push_back({&def, action});
        }
    }
    // Items start disabled until their handlers are registered, except Quit items marked for
    // auto-enable.
    ApplyAutoEnable();
}

void Menu::Install(Forms::Window& window)
{
    Menu& menu = Instance();
    // Each window gets a new bar over the shared menus; then the command keys are attached and the
    // enabled states refreshed.
    window.SetMenuBar(menu.MakeBar(&window));
    menu.AttachTo(&window);
    menu.UpdateItems();
}

QMenuBar* Menu::MakeBar(QWidget* parent) const
{
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("MenuBar"));
    for (QMenu* menu : m_menus)
        bar->addMenu(menu);
    return bar;
}

// Case-insensitive linear search; the first match wins, and nullptr means no item has that name.
QAction* Menu::Item(const QString& name) const
{
    for (const Entry& entry : m_items) {
        if (entry.def->name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.action;
    }
    return nullptr;
}

QMenu* Menu::SubMenu(const QString& name) const
{
    for (QMenu* menu : m_menus) {
        if (menu->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return menu;
    }
    return nullptr;
}

void Menu::AddMenuHandler(const QString& name, Handler handler, std::function<bool()> ready)
{
    // Handlers are keyed by lower-case name, so "Save" and "save" share one entry. Registering
    // again replaces the entry in place.
    const QString key = name.toLower();
    Bound bound{std::move(handler), std::move(ready)};
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(), [&](const auto& h) { return h.first == key; });
    if (it != m_handlers.end())
        it->second = std::move(bound);
    else
        m_handlers.emplace_back(key, std::move(bound));
    // The enabled states follow the new handler at once, without waiting for a menu to open.
    ApplyAutoEnable();
}

const Menu::Bound* Menu::Find(const QString& name) const
{
    const QString key = name.toLower();
    for (const auto& [bound, command] : m_handlers) {
        if (bound == key)
            return &command;
    }
    return nullptr;
}

// An item not marked for auto-enable stays disabled even when it has a handler. A Quit item needs
// no handler. An unset ready check counts as ready; with one set, a handler whose check returns
// false leaves the item disabled.
bool Menu::CanRun(const MenuItemDef& def) const
{
    if (!def.autoEnable)
        return false;
    if (def.kind == MenuItemKind::Quit)
        return true;
    const Bound* bound = Find(def.name);
    return bound && bound->handler && (!bound->ready || bound->ready());
}

void Menu::ApplyAutoEnable()
{
    for (const Entry& entry : m_items) {
        if (!entry.action->isSeparator())
            entry.action->setEnabled(CanRun(*entry.def));
    }
}

void Menu::UpdateItems()
{
    ApplyAutoEnable();
    // The hook runs after the automatic pass, so whatever it enables or disables wins.
    if (EnableMenuItems)
        EnableMenuItems();
}

bool Menu::Choose(const QString& name)
{
    for (const Entry& entry : m_items) {
        // Quit items are matched first, by kind and name, so a handler registered under a Quit
        // item's name never runs from here.
        if (entry.def->kind == MenuItemKind::Quit && entry.def->name.compare(name, Qt::CaseInsensitive) == 0) {
            return Guarded([] {
                if (QuitApplication) {
                    QuitApplication();
                } else {
                    QApplication::closeAllWindows();
                    QCoreApplication::quit();
                }
                return true;
            });
        }
    }
    const Bound* bound = Find(name);
    // Returns false when nothing is registered under the name, or the registered handler is empty.
    if (!bound || !bound->handler)
        return false;
    const Handler handler = bound->handler; // a command may rebind while it runs
    return Guarded(handler);
}

void Menu::AttachTo(QWidget* window)
{
    // QWidget does not add an action it already has, so a window shown again does not get its keys
    // twice.
    window->addActions(QList<QAction*>(m_commandKeys.begin(), m_commandKeys.end()));
}

bool Menu::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Every window of the program answers the command keys, with or without a menu bar.
        if (auto* window = dynamic_cast<Forms::Window*>(watched); window && window->isWindow())
            AttachTo(window);
        break;
    case QEvent::ShortcutOverride:
        // The framework brought the items up to date before it looked a command key up.
        if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)
            UpdateItems();
        break;
    case QEvent::Shortcut:
        // A modal window is answered first: a command behind it would open a second modal loop.
        if (QApplication::activeModalWidget() &&
            std::find(m_commandKeys.begin(), m_commandKeys.end(), watched) != m_commandKeys.end())
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
